// The help window and the topics of the help contexts.

#include "shell/HelpViewer.h"

#include "shell/Localizer.h"
#include "shell/controls/WindowAccess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>

QPointer<THelpViewer> HelpViewer;

QString HelpAnchor(int context)
{
    // The contexts the windows and the menu give; the pages carry an anchor
    // of the same name for each.
    static const QHash<int, QString> anchors{
        {15100, QStringLiteral("virtual-com-ports")},
        {20500, QStringLiteral("options")},
        {31120, QStringLiteral("phone-access")},
        {31300, QStringLiteral("send-sms")},
        {41000, QStringLiteral("phonebook")},
        {41280, QStringLiteral("phonebook-find")},
        {41440, QStringLiteral("phonebook-csv-import")},
        {41500, QStringLiteral("contact-editor")},
        {42000, QStringLiteral("calendar")},
        {42100, QStringLiteral("calendar-entry-editor")},
        {43000, QStringLiteral("todo")},
        {43100, QStringLiteral("phones")},
        {43200, QStringLiteral("phone-information")},
        {44000, QStringLiteral("gallery")},
        {45500, QStringLiteral("profiles")},
        {45551, QStringLiteral("call-log")},
        {45552, QStringLiteral("call-log-filter")},
        {45561, QStringLiteral("applications")},
        {45562, QStringLiteral("applications-read")},
        {45563, QStringLiteral("applications-run")},
        {45565, QStringLiteral("applications-filter")},
        {46000, QStringLiteral("messages")},
        {46100, QStringLiteral("message-editor")},
        {46410, QStringLiteral("message-find")},
        {47100, QStringLiteral("backup")},
        {47200, QStringLiteral("reports")},
    };
    return anchors.value(context);
}

QString ProgramHelpFile()
{
    // A translation's pages sit in a folder named after its locale ("de_DE")
    // or its language ("de"); the English pages are the fallback.
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
    const QString locale = TLocalizer::InstalledLocale();
    for (const QString &folder : {locale + QLatin1Char('/'), locale.section(QLatin1Char('_'), 0, 0) + QLatin1Char('/'),
                                  QString()}) {
        const QString file = help + folder + QStringLiteral("zandrel.html");
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

THelpViewer::THelpViewer(QWidget *owner) : QWidget(owner, Qt::Window), home_(owner)
{
    setObjectName(QStringLiteral("HelpViewer"));
    SetAccessibleWindowRole(this, QAccessible::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 520);
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Retranslate();
    // The pages are the program's own and link only to each other.
    Browser->setOpenExternalLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    Browser->viewport()->installEventFilter(this);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

void THelpViewer::Retranslate()
{
    setWindowTitle(tr("Help"));
    Browser->setAccessibleName(tr("Help"));
}

void THelpViewer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    Retranslate();
    // The topic on show, in the pages of the new language where the program
    // has them.
    const QString pages = ProgramHelpFile();
    const QUrl shown = Browser->source();
    if (pages.isEmpty() || shown.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(QFileInfo(pages).absoluteFilePath());
    url.setFragment(shown.fragment());
    if (url == shown)
        return;
    Browser->setSource(url);
    LeaveRoomBelowTheEnd();
    if (!url.fragment().isEmpty())
        Browser->scrollToAnchor(url.fragment());
}

void THelpViewer::StayAbove(QWidget *modal)
{
    if (!modal || modal == modal_ || modal == this)
        return;
    if (modal_)
        modal_->removeEventFilter(this);
    modal_ = modal;
    modal->installEventFilter(this);
    MoveTo(modal);
}

void THelpViewer::MoveTo(QWidget *owner)
{
    if (parentWidget() == owner)
        return;
    // A new parent hides a window: it shows again where it was.
    const bool shown = isVisible();
    const QRect place = geometry();
    setParent(owner, windowFlags() | Qt::Window);
    setGeometry(place);
    if (shown)
        show();
}

bool THelpViewer::event(QEvent *event)
{
    // A dialog came while the help is open. Moved at once, the window would
    // be made anew while the application still tells its windows of the
    // dialog: it moves once that is done.
    if (event->type() == QEvent::WindowBlocked) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QWidget *modal = QApplication::activeModalWidget())
                    StayAbove(modal);
            },
            Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void THelpViewer::LeaveRoomBelowTheEnd()
{
    QTextFrame *page = Browser->document()->rootFrame();
    QTextFrameFormat format = page->frameFormat();
    const int room = Browser->viewport()->height();
    if (qRound(format.bottomMargin()) == room)
        return;
    format.setBottomMargin(room);
    page->setFrameFormat(format);
}

bool THelpViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Browser->viewport() && event->type() == QEvent::Resize)
        LeaveRoomBelowTheEnd();
    if (watched == modal_ && event->type() == QEvent::Hide) {
        // The modal closes: back to the window below it, which the user can
        // reach again (a modal under it, the program's main window).
        QWidget *modal = modal_;
        modal->removeEventFilter(this);
        modal_ = nullptr;
        QWidget *below = modal->parentWidget() ? modal->parentWidget()->window() : home_.data();
        if (QWidget *next = QApplication::activeModalWidget(); next && next != modal)
            below = next;
        if (below && below->testAttribute(Qt::WA_ShowModal) && below->isVisible()) {
            StayAbove(below);
        } else {
            MoveTo(below);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THelpViewer::ShowTopic(const QString &helpFile, int context)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    const QString anchor = HelpAnchor(context);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    Browser->setSource(url);
    LeaveRoomBelowTheEnd();
    // The same address again does not move the view: go to the topic anyway.
    if (anchor.isEmpty())
        Browser->verticalScrollBar()->setValue(0);
    else
        Browser->scrollToAnchor(anchor);
}

bool ShowHelpTopic(const QString &helpFile, int context, QWidget *owner)
{
    if (helpFile.isEmpty() || !QFileInfo(helpFile).isFile())
        return false;
    THelpViewer *viewer = HelpViewer;
    if (!viewer) {
        viewer = new THelpViewer(owner);
        HelpViewer = viewer;
    }
    if (QWidget *modal = QApplication::activeModalWidget())
        viewer->StayAbove(modal);
    // Shown first, so that the page is laid out at the window's size when
    // it scrolls to the topic.
    viewer->show();
    viewer->ShowTopic(helpFile, context);
    viewer->raise();
    viewer->activateWindow();
    return true;
}
