// The yardstick of StartupFirstPaint_bench: a bare Qt main window with the
// program's frame (the main window's place and size at a first start, and
// its caption), nothing else.
// With "--text" it also shows one line in its status bar, so the bench can
// tell what the first text of any window costs (the font system's set-up)
// from what the program adds on top of it.
//
// With "--parts" it is a plain Qt program of the parts the program's first
// frame shows, made the plain way: a splash with its texts and progress bar
// painted first, then the main window's splitter with the bold panel
// caption, the folder combo box and the tree with its root row, the empty
// section page, and the status bar with its two buttons, text panels and two
// level bars. What is left between this and the program is the program's
// own start-up work, not Qt's widgets.

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

namespace {

std::unique_ptr<QWidget> ShowSplash()
{
    auto splash = std::make_unique<QWidget>(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setFixedSize(420, 230);
    splash->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(splash.get());
    layout->setContentsMargins(24, 20, 24, 16);
    auto *product = new QLabel(QStringLiteral("Zandrel II"));
    QFont big = product->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    for (const char *text : {"for Symbian OS smartphones", "Phone manager for Symbian OS smartphones.",
                             "Copyright (c) Kestar Software. All rights reserved.", "Loading..."})
        layout->addWidget(new QLabel(QString::fromLatin1(text)));
    auto *progress = new QProgressBar;
    progress->setTextVisible(false);
    layout->addWidget(progress);
    layout->addWidget(new QLabel(QStringLiteral("Version: 2.0")));
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    return splash;
}

void AddParts(QMainWindow &window)
{
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setHandleWidth(4);
    splitter->setChildrenCollapsible(false);

    auto *explorer = new QFrame;
    auto *explorerLayout = new QVBoxLayout(explorer);
    explorerLayout->setSpacing(0);
    explorerLayout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Phone explorer (tm)"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Mid);
    caption->setForegroundRole(QPalette::BrightText);
    caption->setMargin(4);
    explorerLayout->addWidget(caption);
    auto *folderBar = new QFrame;
    folderBar->setFixedHeight(25);
    auto *folderLayout = new QHBoxLayout(folderBar);
    folderLayout->setContentsMargins(2, 2, 2, 2);
    auto *folders = new QComboBox;
    folders->addItem(QStringLiteral("My Phones"));
    folderLayout->addWidget(folders);
    explorerLayout->addWidget(folderBar);
    auto *tree = new QTreeView;
    tree->setHeaderHidden(true);
    auto *model = new QStandardItemModel(tree);
    model->appendRow(new QStandardItem(QStringLiteral("My Phones")));
    tree->setModel(model);
    explorerLayout->addWidget(tree, 1);
    splitter->addWidget(explorer);

    auto *pages = new QStackedWidget;
    auto *noSection = new QLabel(QStringLiteral("No active section selected."));
    noSection->setAlignment(Qt::AlignCenter);
    noSection->setForegroundRole(QPalette::PlaceholderText);
    pages->addWidget(noSection);
    splitter->addWidget(pages);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    window.setCentralWidget(splitter);

    QStatusBar *status = window.statusBar();
    for (const char *tip : {"Kestar Software on the web", "Connection status"}) {
        auto *button = new QToolButton;
        button->setAutoRaise(true);
        button->setToolTip(QString::fromLatin1(tip));
        status->addWidget(button);
    }
    for (int width : {150, 120, 150, 100}) {
        auto *panel = new QLabel;
        panel->setMinimumWidth(width);
        status->addWidget(panel);
    }
    for (int i = 0; i < 2; ++i) {
        status->addWidget(new QLabel);
        auto *level = new QProgressBar;
        level->setFixedSize(32, 10);
        level->setTextVisible(false);
        status->addWidget(level);
    }
    for (int width : {80, 90}) {
        auto *panel = new QLabel;
        panel->setMinimumWidth(width);
        status->addWidget(panel);
    }
    status->addWidget(new QLabel, 1);
    splitter->setSizes({265, window.width() - 265 - splitter->handleWidth()});
}

// The program's frame at a first start, which each of the bench's runs is
// (a fresh program folder): 80% of the screen's available area, at least
// 1100 by 768 pixels, at most that area, centred in it. A window of another
// size paints another number of pixels, which on an X server with a large
// screen weighs more than the widgets do.
QRect FirstStartFrame()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize share(qRound(available.width() * 0.8), qRound(available.height() * 0.8));
    QRect frame(QPoint(), share.expandedTo(QSize(1100, 768)).boundedTo(available.size()));
    frame.moveCenter(available.center());
    return frame;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool parts = app.arguments().contains(QStringLiteral("--parts"));
    std::unique_ptr<QWidget> splash;
    if (parts)
        splash = ShowSplash();
    QMainWindow window;
    window.setGeometry(FirstStartFrame());
    window.setWindowTitle(QStringLiteral("Zandrel II for Symbian OS phones"));
    if (parts)
        AddParts(window);
    else if (app.arguments().contains(QStringLiteral("--text")))
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    return app.exec();
}
