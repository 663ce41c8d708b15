// The progress window: its lines, Esc and the close command, ranges and
// texts, the rule for appearing, and its life across operations.

#include "shell/controls/Wait2.h"

#include "support/HandTickClock.h"
#include "support/widgets/FormControl.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Gives each test a visible main window and a newly made progress window. WaitForm2, the
// registered main form and ProgramIsActive are globals, so whatever is set up here has to be
// undone before the next test.
class WaitForm2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ProgramIsActive is a plain function pointer, which a lambda without captures converts
        // to. Answering true makes the outcome independent of which program is in front on the
        // machine running the tests.
        savedActive_ = ProgramIsActive;
        ProgramIsActive = [] { return true; };
        main_ = new QMainWindow;
        main_->resize(400, 300);
        main_->show();
        SetApplicationMainForm(main_);
        // A fatal failure here keeps the test body from running, so the tests can use WaitForm2
        // without checking it first. TearDown still runs.
        ASSERT_TRUE(CreateWaitForm());
    }

    void TearDown() override
    {
        // The progress window goes first, and any deletion put off with deleteLater is carried out
        // while the main window still exists. Only then is the main window unregistered and
        // deleted.
        FreeWaitForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetApplicationMainForm(nullptr);
        delete main_;
        ProgramIsActive = savedActive_;
        ReadingAllPhoneData = false;
    }

    // Sends both halves of the keystroke, so a test does not depend on whether the press or the
    // release is acted on.
    static void SendEscape(QWidget *target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    // The close command of the window (its system menu, Alt+F4).
    static bool SendClose(QWidget *window)
    {
        // An event starts out accepted, so a false result means the window refused it. Sending the
        // event directly also leaves out the hiding that QWidget::close() does itself; a window
        // that disappears was hidden by its own handling.
        QCloseEvent close;
        QCoreApplication::sendEvent(window, &close);
        return close.isAccepted();
    }

    // Searches the window WaitForm2 points to at the moment of the call, so there must be one. A
    // pointer obtained here must not be used once that window is freed.
    template <class T>
    static T *Part(const char *name)
    {
        return FormControl<T>(*WaitForm2, name);
    }
    // The position is mapped to the window, so parts with different parents can be compared.
    static int Top(const char *part) { return Part<QWidget>(part)->mapTo(WaitForm2, QPoint(0, 0)).y(); }

    QMainWindow *main_ = nullptr;
    bool (*savedActive_)() = nullptr;
};

} // namespace

TEST_F(WaitForm2Test, ShowsTheLinesTheOperationAsksFor)
{
    EXPECT_FALSE(CreateWaitForm()); // there is one already
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    TWaitForm2 *form = WaitForm2;
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wait please ..."));
    EXPECT_FALSE(Part<QWidget>("PanelCurrent")->isVisible());
    EXPECT_FALSE(Part<QWidget>("PanelLog")->isVisible());
    const QLabel *stop = Part<QLabel>("LabelStop");
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(stop->text(), QStringLiteral("Press <Esc> to stop the process"));
    // 65 for the page with the bars and 16 for the line about Esc, 81 in all; the hidden panels
    // take no room.
    EXPECT_EQ(form->height(), 65 + 16);

    ASSERT_TRUE(ShowWaitFormEx(true, true));
    EXPECT_TRUE(form->ShowCurrent && form->ShowLog);
    EXPECT_TRUE(Part<QWidget>("PanelCurrent")->isVisible());
    EXPECT_TRUE(Part<QWidget>("PanelLog")->isVisible());
    EXPECT_LT(Top("PanelFull"), Top("PanelCurrent"));
    EXPECT_LT(Top("PanelCurrent"), Top("PanelLog"));
    EXPECT_LT(Top("PanelLog"), Top("PanelEsc"));
    // Each optional panel adds its own height: 75 for the current item and 156 for the log, 312
    // with both. Below, the window shrinks again to 156 with only the current item and to 237 with
    // only the log.
    EXPECT_EQ(form->height(), 65 + 75 + 156 + 16);

    ShowWaitFormEx(true, false);
    EXPECT_EQ(form->height(), 65 + 75 + 16);
    ShowWaitFormEx(false, true);
    EXPECT_LT(Top("PanelFull"), Top("PanelLog"));
    EXPECT_EQ(form->height(), 65 + 156 + 16);

    // The folder-scan page takes its own height.
    QStackedWidget *pages = Part<QStackedWidget>("NBPages");
    // A QStackedWidget normally makes room for its largest page; this one has to follow the page
    // in front, 140 and then 65 again.
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->height(), 140);
    pages->setCurrentIndex(0);
    EXPECT_EQ(pages->height(), 65);
}

TEST_F(WaitForm2Test, EscapeAsksToStopAndTheWindowStays)
{
    ASSERT_TRUE(ShowWaitFormEx(false, true));
    EXPECT_FALSE(WaitForm2->Cancelled);
    // A key other than Esc must leave the request unset.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(WaitForm2, &other);
    EXPECT_FALSE(WaitForm2->Cancelled);

    SendEscape(Part<QListWidget>("lbLog")); // whichever part has the focus
    EXPECT_TRUE(WaitForm2->Cancelled);
    EXPECT_TRUE(WaitForm2->isVisible());

    // Cleared by hand, so that the second Esc, sent to the window itself, has to set it again.
    WaitForm2->SetCancelled(false);
    SendEscape(WaitForm2);
    EXPECT_TRUE(WaitForm2->Cancelled);

    // The operation ends; the next one starts without the old request.
    HideWaitForm();
    EXPECT_FALSE(WaitForm2->isVisible());
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_TRUE(WaitForm2->isVisible());
    EXPECT_FALSE(WaitForm2->Cancelled);
}

// The rows fit one rule: closing hides the window only when it is not locked and the position is
// at least the maximum less one. So 98 of 100 stays and 99 of 100 goes, and 0 of 1 goes because 0
// is already 1 - 1. In every row the request to stop is set and the window stays alive.
TEST_F(WaitForm2Test, CloseCommandOnlyAsksToStopAndNeverFreesTheWindow)
{
    const struct
    {
        int Position, Max;
        bool Locked;
        bool StaysVisible;
    } cases[] = {
        {50, 100, false, true},
        {98, 100, false, true},
        {99, 100, false, false},
        {100, 100, false, false},
        {100, 100, true, true},
        {0, 1, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Position << " of " << c.Max << (c.Locked ? " locked" : ""));
        // Puts back the range and position of the row before; the show that follows has to clear
        // its stop request.
        ResetWaitForm();
        ASSERT_TRUE(ShowWaitFormEx(false, false));
        // A QPointer turns null when its object is destroyed, which is how the check after the
        // close command would notice a freed window.
        const QPointer<TWaitForm2> operation = WaitForm2; // what a running operation reports into
        operation->SetFullRange(0, c.Max);
        operation->SetFullPosition(c.Position);
        operation->SetLocked(c.Locked);

        EXPECT_FALSE(SendClose(operation));
        // Work that the close command may have queued gets its turn before the checks.
        QCoreApplication::processEvents();
        ASSERT_TRUE(operation);
        EXPECT_EQ(WaitForm2, operation);
        EXPECT_TRUE(operation->Cancelled);
        EXPECT_EQ(operation->isVisible(), c.StaysVisible);

        // The operation goes on reporting until it sees the request.
        operation->SetFullText(QStringLiteral("still reporting"));
        operation->SetFullPosition(c.Max);
        // Hiding has no effect on a locked window, so the lock must come off first or the locked
        // row would leave the window up for the next one.
        operation->SetLocked(false);
        HideWaitForm();
    }
    // The next operation gets the same window, shown and not cancelled.
    const QPointer<TWaitForm2> before = WaitForm2;
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_EQ(WaitForm2, before);
    EXPECT_TRUE(WaitForm2->isVisible());
    EXPECT_FALSE(WaitForm2->Cancelled);
}

// The lock holds against both ways of hiding, the free function and the window's own method. Once
// it is off, hiding is asked for again.
TEST_F(WaitForm2Test, LockedWindowStaysUp)
{
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    WaitForm2->SetLocked(true);
    HideWaitForm();
    EXPECT_TRUE(WaitForm2->isVisible());
    WaitForm2->HideForm();
    EXPECT_TRUE(WaitForm2->isVisible());
    WaitForm2->SetLocked(false);
    HideWaitForm();
    EXPECT_FALSE(WaitForm2->isVisible());
}

TEST_F(WaitForm2Test, RangesPositionsAndTexts)
{
    ASSERT_TRUE(ShowWaitFormEx(true, false));
    TWaitForm2 *form = WaitForm2;
    QProgressBar *full = Part<QProgressBar>("pbFull");
    QProgressBar *current = Part<QProgressBar>("pbCurrent");
    form->SetFullRange(0, 100);
    form->SetFullPosition(40);
    form->SetFullPosition(150); // above the maximum: dropped, not clipped
    EXPECT_EQ(full->value(), 40);
    // Raising the maximum keeps the value at 40, and the 150 that was dropped before now fits.
    form->SetFullMax(200);
    EXPECT_EQ(form->GetFullMax(), 200);
    EXPECT_EQ(full->value(), 40);
    form->SetFullPosition(150);
    EXPECT_EQ(full->value(), 150);
    // Here the value is clipped: 150 lies outside 0 to 120 and becomes 120. A plain QProgressBar
    // would reset itself when its value falls outside a new range.
    form->SetRange(0, 120); // the same operation
    EXPECT_EQ(form->GetFullMax(), 120);
    EXPECT_EQ(full->value(), 120);

    form->SetCurrentRange(5, 10);
    form->SetCurrentPosition(7);
    EXPECT_EQ(current->value(), 7);
    form->SetCurrentPosition(11);
    EXPECT_EQ(current->value(), 7);
    form->SetCurrentMax(8);
    EXPECT_EQ(current->maximum(), 8);

    // Texts are plain: names from the phone are never read as markup.
    const QString text = QStringLiteral("Reading <b>Bob & Co</b>\r\nEntry 3 of 9");
    form->SetFullText(text);
    form->SetCurrentText(QStringLiteral("<i>item</i>"));
    EXPECT_EQ(form->GetFullText(), text);
    const QLabel *currentLine = Part<QLabel>("lblCurrentText");
    // Left at its default format, a QLabel guesses from the text whether it is rich text, so the
    // tags above could be taken as markup.
    EXPECT_EQ(Part<QLabel>("lblFullText")->textFormat(), Qt::PlainText);
    EXPECT_EQ(currentLine->textFormat(), Qt::PlainText);

    // Both bars return to 0 to 100 at 0, including the current one, whose range began at 5, and
    // the texts are emptied.
    ResetWaitForm();
    for (QProgressBar *bar : {full, current}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->value(), 0);
    }
    EXPECT_TRUE(form->GetFullText().isEmpty());
    EXPECT_TRUE(currentLine->text().isEmpty());
}

TEST_F(WaitForm2Test, AFolderScanCountsOnItsOwnPageAndStartsAfresh)
{
    ASSERT_TRUE(ShowWaitFormEx(true, false));
    TWaitForm2 *form = WaitForm2;
    const QStackedWidget *pages = Part<QStackedWidget>("NBPages");
    TProgressAnimation *animation = Part<TProgressAnimation>("ProgressGIF");
    const QLabel *folder = Part<QLabel>("lbDirName");
    const QLabel *folders = Part<QLabel>("lbDirsCount");
    const QLabel *files = Part<QLabel>("lbFilesCount");
    // The second scan begins where the first one stopped.
    for (int scan = 1; scan <= 2; ++scan) {
        // On the second pass the labels still hold the last folder, 3 and 10, and the animation
        // stands at frame 5. The checks below pass only if beginning a scan clears all of it.
        form->BeginFolderScan();
        EXPECT_EQ(pages->currentIndex(), 1) << scan;
        EXPECT_TRUE(animation->Animating()) << scan;
        EXPECT_EQ(animation->Frame(), 0) << scan;
        EXPECT_EQ(folder->text(), QString()) << scan;
        EXPECT_EQ(folders->text(), QStringLiteral("0")) << scan;
        EXPECT_EQ(files->text(), QStringLiteral("0")) << scan;

        // The counts are added up while the folder name is replaced: 2 + 1 gives 3 folders and 7 +
        // 3 gives 10 files, under the name of the second folder.
        form->ShowFolderScan(QStringLiteral("C:\\Images"), 2, 7);
        form->ShowFolderScan(QStringLiteral("C:\\Sounds"), 1, 3);
        EXPECT_EQ(folder->text(), QStringLiteral("C:\\Sounds"));
        EXPECT_EQ(folders->text(), QStringLiteral("3"));
        EXPECT_EQ(files->text(), QStringLiteral("10"));

        // Leaves the animation away from frame 0, so that the next pass shows it being rewound.
        animation->SetFrame(5);
        form->StopFolderScan();
        EXPECT_FALSE(animation->Animating());
        EXPECT_EQ(pages->currentIndex(), 1) << "the counts stay in sight";
    }
    // Stopping a scan does not bring the bars back; that takes this separate call.
    form->ShowBarsPage();
    EXPECT_EQ(pages->currentIndex(), 0);
}

// Counts the paints a widget gets.
class TPaintCounter : public QObject
{
public:
    // The counter watches as an event filter, so the widget needs no subclass. Qt drops a filter
    // by itself when the filter object is destroyed.
    explicit TPaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Returning false passes the event on, so the widget still paints as usual.
        return false;
    }
};

TEST_F(WaitForm2Test, ABurstOfProgressPaintsOncePerFrameAndEndsOnTheLastState)
{
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    TWaitForm2 *form = WaitForm2;
    form->SetFullRange(0, 2000);
    // Gets the painting caused by showing the window out of the way before the counters are
    // attached.
    QCoreApplication::processEvents();
    QProgressBar *fullBar = Part<QProgressBar>("pbFull");
    QLabel *fullLine = Part<QLabel>("lblFullText");
    const TPaintCounter bar(fullBar);
    const TPaintCounter line(fullLine);
    // With the tick clock standing still, every paint after the first waits
    // for the end of a frame, however long the burst takes.
    THandTickClock clock;
    auto *frameTimer = form->findChild<QTimer *>(QStringLiteral("FrameTimer"));
    ASSERT_NE(frameTimer, nullptr);
    // Counts the frames that end during the burst, since real time still passes and a slow machine
    // may see several.
    int frameEnds = 0;
    QObject::connect(frameTimer, &QTimer::timeout, [&] { ++frameEnds; });
    // An entry operation's report for every entry, as fast as it comes.
    for (int entry = 1; entry <= 2000; ++entry) {
        // The loop never runs the event loop itself, so any paint counted during it comes from
        // within these two calls.
        form->SetFullText(QStringLiteral("Reading contact %1 of 2000").arg(entry));
        form->SetFullPosition(entry);
    }
    // One paint may come at once and one more for each frame that ended: with no frame ended, the
    // 2000 reports may cause a single paint.
    EXPECT_LE(bar.Paints, frameEnds + 1);
    EXPECT_LE(line.Paints, frameEnds + 1);

    // The frame after the burst shows where it ended.
    const int barBefore = bar.Paints;
    // Both waiting loops share these two seconds, so a last frame that never comes fails the test
    // instead of hanging it.
    const QDeadlineTimer deadline(2000);
    while (fullLine->text() != QStringLiteral("Reading contact 2000 of 2000") && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(fullLine->text(), QStringLiteral("Reading contact 2000 of 2000"));
    EXPECT_EQ(form->GetFullText(), QStringLiteral("Reading contact 2000 of 2000"));
    // The label may already be right while the bar's paint is still due, so the bar is waited for
    // separately.
    while (bar.Paints == barBefore && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_GT(bar.Paints, barBefore);
    EXPECT_EQ(fullBar->value(), 2000);
}

TEST_F(WaitForm2Test, StaysHiddenWhileTheProgramIsNotInFront)
{
    // The main window minimised.
    main_->showMinimized();
    // Showing reports success even though the window stays out of sight. The result therefore does
    // not tell whether it is visible.
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    EXPECT_FALSE(WaitForm2->isVisible());
    WaitForm2->SetFullRange(0, 10);
    WaitForm2->SetFullPosition(5);
    // Progress is taken while the window is hidden, so the bar is right should it appear later.
    EXPECT_EQ(Part<QProgressBar>("pbFull")->value(), 5);
    WaitForm2->SetCancelled(true);
    EXPECT_TRUE(WaitForm2->Cancelled);

    // A stop asked of an earlier operation does not stop the next one, even
    // when its window stays out of sight.
    HideWaitForm();
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    EXPECT_FALSE(WaitForm2->isVisible());
    EXPECT_FALSE(WaitForm2->Cancelled);

    // Another program in the foreground.
    main_->showNormal();
    ProgramIsActive = [] { return false; };
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_FALSE(WaitForm2->isVisible());
    ProgramIsActive = [] { return true; };
    // The window appears on the next call to show it, once the program is in front again.
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_TRUE(WaitForm2->isVisible());
}

// The second show comes while the window is up and locked, and the request survives. After
// HideWaitForm, by contrast, the next show clears it; otherwise a nested step would swallow the
// user's Esc.
TEST_F(WaitForm2Test, NestedShowKeepsTheOuterStopRequest)
{
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    WaitForm2->SetLocked(true);
    SendEscape(WaitForm2);
    ASSERT_TRUE(ShowWaitFormEx(true, false)); // a nested step shows the window again
    EXPECT_TRUE(WaitForm2->Cancelled);
    WaitForm2->SetLocked(false);
}

TEST_F(WaitForm2Test, RecreatingKeepsTheWindowThatOperationsHold)
{
    ASSERT_TRUE(ShowWaitFormEx(true, true));
    const QPointer<TWaitForm2> held = WaitForm2;
    // These pointers are used again after the window is re-created, which works only because the
    // same window and its parts are kept.
    QListWidget *log = Part<QListWidget>("lbLog");
    QStackedWidget *pages = Part<QStackedWidget>("NBPages");
    const QProgressBar *full = Part<QProgressBar>("pbFull");
    held->SetLocked(true);
    held->SetFullRange(0, 10);
    held->SetFullPosition(7);
    held->SetFullText(QStringLiteral("text"));
    log->addItem(QStringLiteral("line"));
    held->OperationText = QStringLiteral("heading");
    pages->setCurrentIndex(1);

    // The window is reset in place: lock, texts, log, page and optional panels all return to their
    // starting state. It is hidden even though it was locked, which HideWaitForm would not do.
    ASSERT_TRUE(RecreateWaitForm());
    ASSERT_TRUE(held);
    EXPECT_EQ(WaitForm2, held);
    EXPECT_FALSE(held->isVisible());
    EXPECT_FALSE(held->Locked || held->Cancelled || held->ShowCurrent || held->ShowLog);
    EXPECT_TRUE(held->OperationText.isEmpty());
    EXPECT_EQ(full->maximum(), 100);
    EXPECT_EQ(full->value(), 0);
    EXPECT_EQ(log->count(), 0);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(held->height(), 65 + 16);

    // Without a window, re-creating makes one.
    FreeWaitForm();
    // Freeing clears WaitForm2 at once, without waiting for the event loop.
    EXPECT_FALSE(WaitForm2);
    ASSERT_TRUE(RecreateWaitForm());
    EXPECT_TRUE(WaitForm2);
}

TEST_F(WaitForm2Test, FreedFromInsideItsOwnUpdateWithoutHarm)
{
    ASSERT_TRUE(ShowWaitFormEx(false, false));
    // Shut-down reached from an event that runs while the window updates.
    QTimer::singleShot(0, qApp, [] { FreeWaitForm(); });
    const QDeadlineTimer deadline(5000);
    // The loop itself delivers only deferred deletions, so the timer can fire only from event
    // handling inside SetFullText. The window is then freed while its own method is still running
    // and must survive until that method returns. WaitForm2 becoming null ends the loop; the
    // deadline ends it if the timer never fires.
    while (WaitForm2 && !deadline.hasExpired()) {
        WaitForm2->SetFullText(QStringLiteral("working"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(WaitForm2);
    // The next operation makes a new window.
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_TRUE(WaitForm2 && WaitForm2->isVisible());
}

TEST_F(WaitForm2Test, FindsTheMainWindowWithoutRegistration)
{
    // With nothing registered, the main window has to be found by other means.
    SetApplicationMainForm(nullptr);
    EXPECT_EQ(ApplicationMainForm(), main_);
    // A hidden main window keeps the progress window hidden too, just as a minimised one does.
    main_->hide();
    ASSERT_TRUE(ShowWaitForm());
    EXPECT_FALSE(WaitForm2->isVisible());
}

TEST_F(WaitForm2Test, AScreenReaderSeesTheWindowAndWhatItsBarsMeasure)
{
    ASSERT_TRUE(ShowWaitFormEx(true, true));
    WaitForm2->SetFullText(QStringLiteral("Reading contacts (3 of 9)"));
    WaitForm2->SetCurrentText(QStringLiteral("Anna Berg"));
    // Lets text that is waiting for the end of a frame reach the window before it is queried.
    QApplication::processEvents();

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(WaitForm2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Wait please ..."));
    // A bar's accessible name is the text line that belongs to it, so a screen reader says what is
    // being measured and not just a percentage.
    const struct
    {
        QProgressBar *bar;
        const char *name;
    } bars[] = {{Part<QProgressBar>("pbFull"), "Reading contacts (3 of 9)"},
                {Part<QProgressBar>("pbCurrent"), "Anna Berg"}};
    for (const auto &b : bars) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(b.bar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
        EXPECT_EQ(bar->text(QAccessible::Name), QString::fromUtf8(b.name));
    }
}
