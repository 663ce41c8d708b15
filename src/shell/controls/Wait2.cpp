// The progress window, its global routines and the animation it shows.

#include "shell/controls/Wait2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

QPointer<TWaitForm2> WaitForm2;
bool ReadingAllPhoneData = false;

namespace {

// Heights of the window's parts (pixels).
constexpr int FormWidth = 485;
constexpr int FullHeight = 65;
constexpr int CurrentHeight = 75;
constexpr int LogHeight = 156;
constexpr int EscHeight = 16;
constexpr int FoldersPageHeight = 140;

QPointer<QWidget> RegisteredMainForm;

bool QtSaysProgramIsActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// A top-aligned panel of a fixed height.
QWidget *MakePanel(QWidget *parent, int height, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedHeight(height);
    return panel;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, Qt::Alignment alignment, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Operation texts carry names from the phone: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

QProgressBar *MakeBar(QWidget *parent, const char *name)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedHeight(16);
    return bar;
}

// The bar's range, keeping its position inside it as the platform's bars do.
void SetBarRange(QProgressBar *bar, int min, int max)
{
    if (max < min)
        max = min;
    const int position = bar->value();
    bar->setRange(min, max);
    bar->setValue(std::clamp(position, min, max));
}

void SetBarPosition(QProgressBar *bar, int position)
{
    if (position > bar->maximum())
        return;
    bar->setValue(std::max(position, bar->minimum()));
}

} // namespace

// ------------------------------------------------------------ the animation

TProgressAnimation::TProgressAnimation(TKind kind, QWidget *parent)
    : QWidget(parent), kind_(kind), timer_(new QTimer(this))
{
    timer_->setInterval(kind == akRead ? 70 : 60);
    connect(timer_, &QTimer::timeout, this, [this] { SetFrame((frame_ + 1) % FrameCount()); });
    setFixedSize(sizeHint());
}

int TProgressAnimation::FrameCount() const
{
    return kind_ == akRead ? 15 : 25;
}

void TProgressAnimation::SetFrame(int frame)
{
    frame_ = std::clamp(frame, 0, FrameCount() - 1);
    update();
}

void TProgressAnimation::Start()
{
    timer_->start();
}

void TProgressAnimation::Stop()
{
    timer_->stop();
}

bool TProgressAnimation::Animating() const
{
    return timer_->isActive();
}

QSize TProgressAnimation::sizeHint() const
{
    return kind_ == akRead ? QSize(32, 32) : QSize(272, 48);
}

void TProgressAnimation::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::Highlight);
    if (kind_ == akRead) {
        // A ring of dots; the bright one runs round.
        const int count = FrameCount();
        const QPointF centre = QRectF(rect()).center();
        const double radius = std::min(width(), height()) / 2.0 - 4;
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * std::numbers::pi * i / count - std::numbers::pi / 2;
            const int behind = (frame_ - i + count) % count;
            QColor dot = ink;
            dot.setAlphaF(behind < 5 ? 1.0 - behind * 0.18 : 0.12);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 2.5, 2.5);
        }
        return;
    }
    // A folder on the left, the waste bin on the right, a sheet flying over.
    const QColor line = palette().color(QPalette::WindowText);
    painter.setPen(line);
    painter.setBrush(QColor(240, 200, 80));
    painter.drawRect(QRectF(8, 20, 44, 26));
    painter.setBrush(palette().color(QPalette::Button));
    QPainterPath bin;
    bin.moveTo(222, 18);
    bin.lineTo(262, 18);
    bin.lineTo(256, 46);
    bin.lineTo(228, 46);
    bin.closeSubpath();
    painter.drawPath(bin);
    const double step = double(frame_) / (FrameCount() - 1);
    const double x = 40 + step * (232 - 40);
    const double y = 20 - std::sin(step * std::numbers::pi) * 17;
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(x - 7, y, 14, 18));
}

// ---------------------------------------------------------------- the window

TWaitForm2::TWaitForm2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WaitForm2"));
    setWindowTitle(tr("Wait please ..."));
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    NBPages = new QStackedWidget(this);
    NBPages->setObjectName(QStringLiteral("NBPages"));
    layout->addWidget(NBPages);

    // Page 0: the overall line and the current-item line.
    auto *filesPage = new QWidget(NBPages);
    auto *filesLayout = new QVBoxLayout(filesPage);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->setSpacing(0);
    PanelFull = MakePanel(filesPage, FullHeight, "PanelFull");
    AnimatedImage1 = new TProgressAnimation(TProgressAnimation::akRead, PanelFull);
    AnimatedImage1->setObjectName(QStringLiteral("AnimatedImage1"));
    lblFullText = MakeLabel(PanelFull, QString(), Qt::AlignCenter, "lblFullText");
    lblFullText->setFixedHeight(42);
    lblFullText->setWordWrap(true);
    pbFull = MakeBar(PanelFull, "pbFull");
    {
        auto *row = new QHBoxLayout(PanelFull);
        row->setContentsMargins(8, 2, 8, 4);
        row->addWidget(AnimatedImage1, 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(lblFullText);
        column->addWidget(pbFull);
        row->addLayout(column, 1);
    }
    PanelCurrent = MakePanel(filesPage, CurrentHeight, "PanelCurrent");
    lblCurrentText = MakeLabel(PanelCurrent, QString(), Qt::AlignCenter, "lblCurrentText");
    lblCurrentText->setFixedHeight(42);
    lblCurrentText->setWordWrap(true);
    pbCurrent = MakeBar(PanelCurrent, "pbCurrent");
    {
        auto *column = new QVBoxLayout(PanelCurrent);
        column->setContentsMargins(48, 4, 8, 8);
        column->setSpacing(2);
        column->addWidget(lblCurrentText);
        column->addWidget(pbCurrent);
    }
    filesLayout->addWidget(PanelFull);
    filesLayout->addWidget(PanelCurrent);
    filesLayout->addStretch(1);
    NBPages->addWidget(filesPage);

    // Page 1: the scan of the phone's folders.
    auto *foldersPage = new QWidget(NBPages);
    auto *foldersLayout = new QVBoxLayout(foldersPage);
    foldersLayout->setContentsMargins(0, 0, 0, 0);
    ProcessPanel = new QWidget(foldersPage);
    ProcessPanel->setObjectName(QStringLiteral("ProcessPanel"));
    foldersLayout->addWidget(ProcessPanel);
    lbLoading = MakeLabel(ProcessPanel, tr("Reading information..."), Qt::AlignLeft | Qt::AlignVCenter, "lbLoading");
    ProgressGIF = new TProgressAnimation(TProgressAnimation::akRead, ProcessPanel);
    ProgressGIF->setObjectName(QStringLiteral("ProgressGIF"));
    lbDirName = MakeLabel(ProcessPanel, QString(), Qt::AlignLeft | Qt::AlignVCenter, "lbDirName");
    lbDirsCount = MakeLabel(ProcessPanel, QStringLiteral("0"), Qt::AlignLeft | Qt::AlignVCenter, "lbDirsCount");
    lbFilesCount = MakeLabel(ProcessPanel, QStringLiteral("0"), Qt::AlignLeft | Qt::AlignVCenter, "lbFilesCount");
    {
        auto *grid = new QGridLayout(ProcessPanel);
        grid->setContentsMargins(8, 8, 8, 8);
        grid->addWidget(ProgressGIF, 0, 0, Qt::AlignLeft);
        grid->addWidget(lbLoading, 0, 1);
        const Qt::Alignment captions = Qt::AlignRight | Qt::AlignVCenter;
        grid->addWidget(MakeLabel(ProcessPanel, tr(" Path:"), captions, "PathCaption"), 1, 0);
        grid->addWidget(lbDirName, 1, 1);
        grid->addWidget(MakeLabel(ProcessPanel, tr(" Folders:"), captions, "FoldersCaption"), 2, 0);
        grid->addWidget(lbDirsCount, 2, 1);
        grid->addWidget(MakeLabel(ProcessPanel, tr(" Files:"), captions, "FilesCaption"), 3, 0);
        grid->addWidget(lbFilesCount, 3, 1);
        grid->setColumnStretch(1, 1);
    }
    NBPages->addWidget(foldersPage);
    connect(NBPages, &QStackedWidget::currentChanged, this, [this] { UpdateLayout(); });

    PanelLog = MakePanel(this, LogHeight, "PanelLog");
    lbLog = new QListWidget(PanelLog);
    lbLog->setObjectName(QStringLiteral("lbLog"));
    {
        auto *box = new QVBoxLayout(PanelLog);
        box->setContentsMargins(8, 2, 8, 2);
        box->addWidget(lbLog);
    }
    layout->addWidget(PanelLog);

    PanelEsc = MakePanel(this, EscHeight, "PanelEsc");
    LabelStop = MakeLabel(PanelEsc, tr("Press <Esc> to stop the process"), Qt::AlignCenter, "LabelStop");
    {
        auto *box = new QVBoxLayout(PanelEsc);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(LabelStop);
    }
    layout->addWidget(PanelEsc);

    // Key preview: Esc reaches the window whichever of its parts has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    UpdateLayout();
}

TWaitForm2::~TWaitForm2() = default;

void TWaitForm2::UpdateLayout()
{
    PanelCurrent->setVisible(ShowCurrent);
    PanelLog->setVisible(ShowLog);
    int pages = FoldersPageHeight;
    if (NBPages->currentIndex() == 0)
        pages = FullHeight + (ShowCurrent ? CurrentHeight : 0);
    NBPages->setFixedHeight(pages);
    const int height = pages + (ShowLog ? LogHeight : 0) + (PanelEsc->isVisibleTo(this) ? EscHeight : 0);
    setFixedSize(FormWidth, height);
    update();
}

bool TWaitForm2::Refresh(QWidget *widget)
{
    const QPointer<TWaitForm2> self(this);
    ++busy_;
    QCoreApplication::processEvents();
    if (!self)
        return false;
    if (widget->isVisible())
        widget->repaint();
    --busy_;
    return true;
}

void TWaitForm2::SetShowCurrent(bool value)
{
    ShowCurrent = value;
    UpdateLayout();
}

void TWaitForm2::SetShowLog(bool value)
{
    ShowLog = value;
    UpdateLayout();
}

void TWaitForm2::SetCancelled(bool value)
{
    Cancelled = value;
    Refresh(this);
}

void TWaitForm2::SetLocked(bool value)
{
    Locked = value;
}

void TWaitForm2::SetFullRange(int min, int max)
{
    SetBarRange(pbFull, min, max);
    Refresh(pbFull);
}

void TWaitForm2::SetCurrentRange(int min, int max)
{
    SetBarRange(pbCurrent, min, max);
    Refresh(pbCurrent);
}

void TWaitForm2::SetFullMax(int max)
{
    SetBarRange(pbFull, std::min(pbFull->minimum(), max), max);
    Refresh(pbFull);
}

void TWaitForm2::SetCurrentMax(int max)
{
    SetBarRange(pbCurrent, std::min(pbCurrent->minimum(), max), max);
    Refresh(pbCurrent);
}

int TWaitForm2::GetFullMax() const
{
    return pbFull->maximum();
}

void TWaitForm2::SetFullPosition(int position)
{
    SetBarPosition(pbFull, position);
    Refresh(pbFull);
}

void TWaitForm2::SetCurrentPosition(int position)
{
    SetBarPosition(pbCurrent, position);
    Refresh(pbCurrent);
}

void TWaitForm2::SetFullText(const QString &text)
{
    lblFullText->setText(text);
    Refresh(lblFullText);
}

void TWaitForm2::SetCurrentText(const QString &text)
{
    lblCurrentText->setText(text);
    Refresh(lblCurrentText);
}

QString TWaitForm2::GetFullText() const
{
    return lblFullText->text();
}

void TWaitForm2::HideForm()
{
    if (!Locked)
        hide();
}

void TWaitForm2::ResetToNew()
{
    hide();
    Cancelled = false;
    ShowCurrent = false;
    ShowLog = false;
    Locked = false;
    OperationText.clear();
    for (QProgressBar *bar : {pbFull, pbCurrent}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    lblFullText->clear();
    lblCurrentText->clear();
    lbLog->clear();
    lbDirName->clear();
    lbDirsCount->setText(QStringLiteral("0"));
    lbFilesCount->setText(QStringLiteral("0"));
    ProgressGIF->SetFrame(0);
    AnimatedImage1->SetFrame(0);
    LabelStop->show();
    PanelEsc->show();
    NBPages->setCurrentIndex(0);
    UpdateLayout();
}

void TWaitForm2::ShowWindow()
{
    if (!isVisible())
        CenterOnScreen(this);
    show();
    raise();
}

bool TWaitForm2::HandleKeyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    SetCancelled(true);
    return true;
}

bool TWaitForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && HandleKeyRelease(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TWaitForm2::keyReleaseEvent(QKeyEvent *event)
{
    if (!HandleKeyRelease(event))
        QWidget::keyReleaseEvent(event);
}

void TWaitForm2::closeEvent(QCloseEvent *event)
{
    // The operation that reports into the window decides when to stop and
    // hides the window itself; the close command only asks it to stop. At
    // the end of the range the window goes out of sight, but stays alive.
    event->ignore();
    const QPointer<TWaitForm2> self(this);
    SetCancelled(true);
    if (self && !Locked && pbFull->value() >= pbFull->maximum() - 1)
        hide();
}

void TWaitForm2::showEvent(QShowEvent *event)
{
    Cancelled = false;
    AnimatedImage1->Start();
    QWidget::showEvent(event);
}

void TWaitForm2::hideEvent(QHideEvent *event)
{
    AnimatedImage1->Stop();
    ProgressGIF->Stop();
    QWidget::hideEvent(event);
}

// --------------------------------------------------------- global routines

bool (*ProgramIsActive)() = &QtSaysProgramIsActive;

void SetApplicationMainForm(QWidget *form)
{
    RegisteredMainForm = form;
}

QWidget *ApplicationMainForm()
{
    if (RegisteredMainForm)
        return RegisteredMainForm;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(window))
            return window;
    return nullptr;
}

bool ProgressWindowMayShow()
{
    if (QWidget *main = ApplicationMainForm(); main && (!main->isVisible() || main->isMinimized()))
        return false;
    return ProgramIsActive && ProgramIsActive();
}

void CenterOnScreen(QWidget *window)
{
    QScreen *screen = nullptr;
    if (QWidget *main = ApplicationMainForm())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

bool CreateWaitForm()
{
    if (WaitForm2)
        return false;
    try {
        WaitForm2 = new TWaitForm2;
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

bool ShowWaitForm()
{
    if (!WaitForm2)
        CreateWaitForm();
    if (!WaitForm2)
        return false;
    QCoreApplication::processEvents();
    if (!WaitForm2 && !CreateWaitForm())
        return false;
    // A new operation starts: a stop asked of an earlier one that ended with
    // the window out of sight must not stop this one.
    if (!WaitForm2->isVisible())
        WaitForm2->Cancelled = false;
    if (ProgressWindowMayShow())
        WaitForm2->ShowWindow();
    return true;
}

bool ShowWaitFormEx(bool showCurrent, bool showLog)
{
    if (!ShowWaitForm())
        return false;
    WaitForm2->SetShowCurrent(showCurrent);
    WaitForm2->SetShowLog(showLog);
    return true;
}

void HideWaitForm()
{
    if (WaitForm2)
        WaitForm2->HideForm();
}

bool RecreateWaitForm()
{
    if (WaitForm2) {
        WaitForm2->ResetToNew();
        return true;
    }
    return CreateWaitForm();
}

void ResetWaitForm()
{
    if (!WaitForm2)
        return;
    for (QProgressBar *bar : {WaitForm2->pbFull, WaitForm2->pbCurrent}) {
        bar->setValue(bar->minimum());
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    WaitForm2->lblFullText->clear();
    WaitForm2->lblCurrentText->clear();
    WaitForm2->Refresh(WaitForm2);
}

void FreeWaitForm()
{
    if (!WaitForm2)
        return;
    if (WaitForm2->busy_ > 0) {
        WaitForm2->hide();
        WaitForm2->deleteLater();
        return;
    }
    delete WaitForm2.data();
}
