// The progress window, its global routines and the animation it shows.

#include "shell/controls/Wait2.h"

#include "ui_Wait2.h"

#include "shell/controls/FramePacer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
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

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

// The pointer empties itself when the window is deleted, by whatever route; the null checks in the
// routines below rely on that.
QPointer<TWaitForm2> WaitForm2;
bool ReadingAllPhoneData = false;

namespace {

// The folder-scan page's height (pixels); the other parts take theirs from
// the form.
constexpr int FoldersPageHeight = 140;

// Empties itself when the main window is destroyed, after which ApplicationMainForm falls back to
// its search.
QPointer<QWidget> RegisteredMainForm;

bool QtSaysProgramIsActive()
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// The bar's range, keeping its position inside it as the platform's bars do.
void SetBarRange(QProgressBar *bar, int min, int max)
{
    // A reversed range shrinks to the single value min: 10 and 5 give 10..10.
    if (max < min)
        max = min;
    // Read before setRange, which resets the bar when its value falls outside the new range.
    const int position = bar->value();
    bar->setRange(min, max);
    // A bar that has had no value yet reports one below its minimum; the clamp lifts it to min. A
    // bar at 80 given the range 0..50 ends at 50.
    bar->setValue(std::clamp(position, min, max));
}

// The two ends differ: a position above the maximum leaves the bar where it was, while one below
// the minimum is raised to it, since QProgressBar ignores values outside its range.
void SetBarPosition(QProgressBar *bar, int position)
{
    if (position > bar->maximum())
        return;
    bar->setValue(std::max(position, bar->minimum()));
}

// A count of the folder scan plus what the scan found since.
void AddToCount(QLabel *label, qint64 found)
{
    // The label's text is itself the running total: "7" with 3 found becomes "10". Text that is
    // not a number counts as 0, so the labels must hold plain digits without group separators.
    label->setText(QString::number(label->text().toLongLong() + found));
}

} // namespace

// ------------------------------------------------------------ the animation

TProgressAnimation::TProgressAnimation(QWidget *parent) : TProgressAnimation(akRead, parent) {}

TProgressAnimation::TProgressAnimation(TKind kind, QWidget *parent) : QWidget(parent), timer_(new QTimer(this))
{
    // The frame after the last is the first again: with 15 frames, 14 is followed by 0.
    connect(timer_, &QTimer::timeout, this, [this] { SetFrame((frame_ + 1) % FrameCount()); });
    SetKind(kind);
}

void TProgressAnimation::SetKind(TKind kind)
{
    // Set first, because FrameCount and sizeHint both answer by kind_.
    kind_ = kind;
    frame_ = 0;
    // One round takes 15 * 70 = 1050 ms for the ring and 25 * 60 = 1500 ms for the sheet. A
    // running timer keeps running at the new interval.
    timer_->setInterval(kind == akRead ? 70 : 60);
    setFixedSize(sizeHint());
    update();
}

int TProgressAnimation::FrameCount() const
{
    return kind_ == akRead ? 15 : 25;
}

void TProgressAnimation::SetFrame(int frame)
{
    // A frame outside the picture is pulled to its nearest end, so 99 becomes 14 for the ring.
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
        // In the 32-pixel square this gives 12; with the dots' own radius of 2.5 the ring reaches
        // 14.5 of the 16 pixels available.
        const double radius = std::min(width(), height()) / 2.0 - 4;
        for (int i = 0; i < count; ++i) {
            // The quarter turn taken off puts dot 0 at the top, and as y grows downwards the dots
            // run clockwise.
            const double angle = 2 * std::numbers::pi * i / count - std::numbers::pi / 2;
            // How many steps dot i trails the bright one. Adding count keeps the remainder from
            // going negative: at frame 2, dot 14 gives (2 - 14 + 15) % 15 = 3.
            const int behind = (frame_ - i + count) % count;
            QColor dot = ink;
            // The bright dot and the four behind it fade from 1.0 through 0.82, 0.64 and 0.46 to
            // 0.28; the rest stay at 0.12.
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
    // Runs from 0 at the first frame to exactly 1 at the last, hence the division by 24 rather
    // than 25.
    const double step = double(frame_) / (FrameCount() - 1);
    const double x = 40 + step * (232 - 40);
    // Half a sine wave makes the arc: the sheet starts at y 20, is highest at frame 12 (x 136, y
    // 3) and is back at 20 over the bin.
    const double y = 20 - std::sin(step * std::numbers::pi) * 17;
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(x - 7, y, 14, 18));
}

// ---------------------------------------------------------------- the window

namespace {

// Qt offers a factory the object with its class name; a null answer leaves the object to the other
// factories.
QAccessibleInterface *ProgressWindowAccessible(const QString &className, QObject *object)
{
    auto *window = qobject_cast<QWidget *>(object);
    if (!window || !window->isWindow())
        return nullptr;
    if (className == QLatin1String("TWaitForm2") || className == QLatin1String("TWaitAnimForm"))
        return new QAccessibleWidget(window, QAccessible::Dialog);
    return nullptr;
}

} // namespace

void MakeProgressWindowsAccessible()
{
    // The static's initialiser runs once per program, so a second progress window does not install
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ProgressWindowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

TWaitForm2::TWaitForm2(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TWaitForm2>()), fullTextFrame_(new QTimer(this))
{
    pacer_ = new TFramePacer(this);
    ui_->setupUi(this);
    fullTextFrame_->setSingleShot(true);
    fullTextFrame_->setTimerType(Qt::PreciseTimer);
    connect(fullTextFrame_, &QTimer::timeout, this, [this] { ShowFullText(); });
    MakeProgressWindowsAccessible();
    // Taken while the window still has the form's width and before the first UpdateLayout, which
    // fixes the window to this value.
    formWidth_ = width();

    // Turning the page changes the height needed, so callers that switch pages need not call
    // UpdateLayout themselves.
    connect(ui_->NBPages, &QStackedWidget::currentChanged, this, [this] { UpdateLayout(); });

    // Key preview: Esc reaches the window whichever of its parts has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    UpdateLayout();
}

// Defined here, where the form's generated class is known; the header only declares it, and
// unique_ptr needs the full type to delete it.
TWaitForm2::~TWaitForm2() = default;

void TWaitForm2::UpdateLayout()
{
    ui_->PanelCurrent->setVisible(ShowCurrent);
    ui_->PanelLog->setVisible(ShowLog);
    // The form gives each panel one fixed height; the window is as tall as
    // the panels shown and keeps the form's width.
    int pages = FoldersPageHeight;
    // Page 0 holds the bars, and its height depends on ShowCurrent; the folder page has its one
    // constant height.
    if (ui_->NBPages->currentIndex() == 0)
        pages = ui_->PanelFull->maximumHeight() + (ShowCurrent ? ui_->PanelCurrent->maximumHeight() : 0);
    ui_->NBPages->setFixedHeight(pages);
    // isVisibleTo asks whether the Esc panel would show along with the window. isVisible would be
    // false while the window is hidden, and the layout made then would lack the panel's height.
    const int height = pages + (ShowLog ? ui_->PanelLog->maximumHeight() : 0)
                       + (ui_->PanelEsc->isVisibleTo(this) ? ui_->PanelEsc->maximumHeight() : 0);
    setFixedSize(formWidth_, height);
    update();
}

// The setters end here, and this is where Esc and the close command get through during a long
// operation. Handlers run inside processEvents may change the window's state or free it, so a
// caller that touches members afterwards must check first.
bool TWaitForm2::Refresh(QWidget *widget)
{
    const QPointer<TWaitForm2> self(this);
    // Tells FreeWaitForm that a method of this window is still on the stack, so that it postpones
    // the deletion. It is a count because an event handled here can call Refresh again.
    ++busy_;
    QCoreApplication::processEvents();
    if (!self)
        return false;
    // An operation reports every entry: the change shows with the next frame
    // rather than costing a paint of its own.
    widget->update();
    // Reached only while the window is alive; on the early return above, busy_ has gone with it.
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
    SetBarRange(ui_->pbFull, min, max);
    Refresh(ui_->pbFull);
}

void TWaitForm2::SetCurrentRange(int min, int max)
{
    SetBarRange(ui_->pbCurrent, min, max);
    Refresh(ui_->pbCurrent);
}

void TWaitForm2::SetFullMax(int max)
{
    // A maximum below the minimum takes the minimum down with it: 10..100 given 5 becomes 5..5,
    // where SetBarRange alone would have raised the maximum to 10.
    SetBarRange(ui_->pbFull, std::min(ui_->pbFull->minimum(), max), max);
    Refresh(ui_->pbFull);
}

void TWaitForm2::SetCurrentMax(int max)
{
    SetBarRange(ui_->pbCurrent, std::min(ui_->pbCurrent->minimum(), max), max);
    Refresh(ui_->pbCurrent);
}

int TWaitForm2::GetFullMax() const
{
    return ui_->pbFull->maximum();
}

void TWaitForm2::SetFullPosition(int position)
{
    SetBarPosition(ui_->pbFull, position);
    Refresh(ui_->pbFull);
}

void TWaitForm2::SetCurrentPosition(int position)
{
    SetBarPosition(ui_->pbCurrent, position);
    Refresh(ui_->pbCurrent);
}

void TWaitForm2::SetFullText(const QString &text)
{
    // Stored before any waiting, so that a delayed ShowFullText picks up the newest text; texts
    // replaced within the frame are never put on the label.
    fullText_ = text;
    // The line names every entry, and a new text lays the window out anew:
    // the label takes the newest text once a frame.
    if (fullTextShown_.isValid() && fullTextShown_.elapsed() < TFramePacer::FrameMs) {
        // One shot serves all the texts that arrive before it fires. If the last text was shown 5
        // ms ago, it waits FrameMs - 5.
        if (!fullTextFrame_->isActive())
            fullTextFrame_->start(int(TFramePacer::FrameMs - fullTextShown_.elapsed()));
    } else {
        ShowFullText();
    }
    Refresh(ui_->lblFullText);
}

void TWaitForm2::ShowFullText()
{
    // A shot still pending would only show the same text again.
    fullTextFrame_->stop();
    // Restarts the clock that SetFullText measures the frame by. Until the first call it is
    // invalid, and so the first text shows at once.
    fullTextShown_.start();
    ui_->lblFullText->setText(fullText_);
    // A screen reader names a bar by the line above it.
    ui_->pbFull->setAccessibleName(fullText_);
}

void TWaitForm2::SetCurrentText(const QString &text)
{
    ui_->lblCurrentText->setText(text);
    ui_->pbCurrent->setAccessibleName(text);
    Refresh(ui_->lblCurrentText);
}

QString TWaitForm2::GetFullText() const
{
    return fullText_;
}

void TWaitForm2::ShowStopHint(bool shown)
{
    ui_->LabelStop->setVisible(shown);
}

int TWaitForm2::FullBarWidth() const
{
    return ui_->pbFull->width();
}

void TWaitForm2::BeginFolderScan()
{
    // When this changes the page, currentChanged runs UpdateLayout and the window takes the folder
    // page's height.
    ui_->NBPages->setCurrentIndex(1);
    // The folder of an earlier scan is not one this scan has reached.
    ui_->lbDirName->clear();
    ui_->ProgressGIF->SetFrame(0);
    ui_->ProgressGIF->Start();
    ui_->lbDirsCount->setText(QStringLiteral("0"));
    ui_->lbFilesCount->setText(QStringLiteral("0"));
}

// The two numbers are what was found since the last call, not totals. Unlike the bar setters this
// runs no pending events, so an Esc waiting in the queue is not noticed here.
void TWaitForm2::ShowFolderScan(const QString &folder, int foldersFound, int filesFound)
{
    ui_->lbDirName->setText(folder);
    AddToCount(ui_->lbDirsCount, foldersFound);
    AddToCount(ui_->lbFilesCount, filesFound);
}

void TWaitForm2::StopFolderScan()
{
    ui_->ProgressGIF->Stop();
}

void TWaitForm2::ShowBarsPage()
{
    ui_->NBPages->setCurrentIndex(0);
}

void TWaitForm2::HideForm()
{
    if (!Locked)
        hide();
}

void TWaitForm2::ResetToNew()
{
    // Calls hide directly rather than HideForm, so a locked window is hidden as well.
    hide();
    Cancelled = false;
    ShowCurrent = false;
    ShowLog = false;
    Locked = false;
    OperationText.clear();
    for (QProgressBar *bar : {ui_->pbFull, ui_->pbCurrent}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    fullText_.clear();
    // Called directly rather than through SetFullText, so the label empties now and a delayed text
    // is dropped.
    ShowFullText();
    ui_->lblCurrentText->clear();
    ui_->lbLog->clear();
    ui_->lbDirName->clear();
    ui_->lbDirsCount->setText(QStringLiteral("0"));
    ui_->lbFilesCount->setText(QStringLiteral("0"));
    ui_->ProgressGIF->SetFrame(0);
    ui_->AnimatedImage1->SetFrame(0);
    ui_->LabelStop->show();
    ui_->PanelEsc->show();
    ui_->NBPages->setCurrentIndex(0);
    // Needed even after setCurrentIndex, which signals nothing when page 0 was already shown,
    // while the panel flags may have changed.
    UpdateLayout();
}

void TWaitForm2::ShowWindow()
{
    // Only a hidden window is centred; one in sight stays where the user moved it.
    if (!isVisible())
        CenterOnScreen(this);
    show();
    raise();
}

// True means the key was used up. SetCancelled runs pending events, so the window may be gone on
// return and callers must not touch it then.
bool TWaitForm2::HandleKeyRelease(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    SetCancelled(true);
    return true;
}

bool TWaitForm2::event(QEvent *event)
{
    return (pacer_ && pacer_->Filter(event)) || QWidget::event(event);
}

bool TWaitForm2::eventFilter(QObject *watched, QEvent *event)
{
    // Swallowing the release here keeps it from also travelling up from the child to
    // keyReleaseEvent.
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
    // SetCancelled runs pending events, which may free the window; the members below are read only
    // if it survived.
    const QPointer<TWaitForm2> self(this);
    SetCancelled(true);
    // The last step counts as the end: with the range 0..100 the window hides from 99 on.
    if (self && !Locked && ui_->pbFull->value() >= ui_->pbFull->maximum() - 1)
        hide();
}

void TWaitForm2::showEvent(QShowEvent *event)
{
    Cancelled = false;
    ui_->AnimatedImage1->Start();
    QWidget::showEvent(event);
}

// Stops both pictures so that no timer runs for a hidden window. showEvent starts AnimatedImage1
// again; ProgressGIF starts with BeginFolderScan.
void TWaitForm2::hideEvent(QHideEvent *event)
{
    ui_->AnimatedImage1->Stop();
    ui_->ProgressGIF->Stop();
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
    // A missing main window does not forbid showing; the answer then rests on ProgramIsActive
    // alone.
    if (QWidget *main = ApplicationMainForm(); main && (!main->isVisible() || main->isMinimized()))
        return false;
    return ProgramIsActive && ProgramIsActive();
}

void CenterOnScreen(QWidget *window)
{
    QScreen *screen = nullptr;
    if (QWidget *main = ApplicationMainForm())
        screen = main->screen();
    // Without a main window the primary screen serves; with no screen at all the window stays
    // where it is.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // On an available area of 1920 by 1040 at the origin, a window of 400 by 200 goes to (959 -
    // 200, 519 - 100) = (759, 419).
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
    // The events just run may have freed the window, so it is looked for again and made anew if
    // need be.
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
    // The window exists after a successful ShowWaitForm, and neither setter runs pending events,
    // so the pointer holds for both calls.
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

// Lighter than ResetToNew: visibility, the flags, the log and the page stay as they are.
void ResetWaitForm()
{
    if (!WaitForm2)
        return;
    for (QProgressBar *bar : {WaitForm2->ui_->pbFull, WaitForm2->ui_->pbCurrent}) {
        bar->setValue(bar->minimum());
        // The range comes before the position, since a bar with the range 5..50 would ignore a
        // value of 0.
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    WaitForm2->fullText_.clear();
    WaitForm2->ShowFullText();
    WaitForm2->ui_->lblCurrentText->clear();
    // Comes last because it runs pending events, after which the window may be gone.
    WaitForm2->Refresh(WaitForm2);
}

void FreeWaitForm()
{
    if (!WaitForm2)
        return;
    // Deleting now would pull the window away from under its own method, which is waiting for
    // processEvents to return. It is hidden at once and freed later from the event loop.
    if (WaitForm2->busy_ > 0) {
        WaitForm2->hide();
        WaitForm2->deleteLater();
        return;
    }
    delete WaitForm2.data();
}
