#pragma once
// The shared progress window of every long phone operation (`TWaitForm2`,
// global `WaitForm2`) with its global routines, the rule for when progress
// windows may appear, and the small animated picture both progress windows
// show.
//
// How an operation uses it: ShowWaitFormEx (...) at the start; ranges, texts
// and positions as it goes; after each step it reads WaitForm2->Cancelled and
// stops when it is set; HideWaitForm () at the end and ResetWaitForm ()
// before the next operation. An operation whose nested steps would hide the
// window sets SetLocked (true) around them.
//
// Once created, the window lives until FreeWaitForm at the end of the
// program: the user's close command and RecreateWaitForm never free it, so
// an operation that still reports into it never meets a freed window.
// UI thread only.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QCloseEvent;
class QKeyEvent;
class QTimer;
class TFramePacer;
namespace Ui {
class TWaitForm2;
}

// A small looping animation: a ring of dots for reading (15 frames) or a sheet
// going into the waste bin for deleting (25 frames). Stopped at creation.
// Forms place it by its parent alone and pick the picture by the "kind"
// property.
class TProgressAnimation : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TKind kind READ Kind WRITE SetKind)

public:
    enum TKind { akRead, akDelete };
    Q_ENUM(TKind)

    explicit TProgressAnimation(QWidget *parent = nullptr);
    explicit TProgressAnimation(TKind kind, QWidget *parent = nullptr);

    TKind Kind() const { return kind_; }
    // Another picture: its own frame rate and size, from its first frame.
    void SetKind(TKind kind);
    int FrameCount() const;
    int Frame() const { return frame_; }
    void SetFrame(int frame);
    void Start();
    void Stop();
    bool Animating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TKind kind_ = akRead;
    int frame_ = 0;
    QTimer *timer_;
};

class TWaitForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TWaitForm2(QWidget *parent = nullptr);
    ~TWaitForm2() override;

    // State. Read freely; change through the Set methods, which keep the
    // window live.
    bool Cancelled = false; // the user asked to stop (Esc or the close command)
    bool ShowCurrent = false;
    bool ShowLog = false;
    bool Locked = false;    // the window may be neither hidden nor closed
    QString OperationText;  // heading of the running operation, kept by the progress callbacks

    void SetShowCurrent(bool value);
    void SetShowLog(bool value);
    void SetCancelled(bool value);
    void SetLocked(bool value);
    void SetFullRange(int min, int max);
    void SetRange(int min, int max) { SetFullRange(min, max); }
    void SetCurrentRange(int min, int max);
    void SetFullMax(int max);
    void SetCurrentMax(int max);
    int GetFullMax() const;
    // A position above the bar's maximum is dropped.
    void SetFullPosition(int position);
    void SetCurrentPosition(int position);
    // Plain text; a line break starts a second line. The overall line shows
    // a new text with the next frame; GetFullText has it at once.
    void SetFullText(const QString &text);
    void SetCurrentText(const QString &text);
    QString GetFullText() const;
    // The hint "Press <Esc> to stop the process"; an operation that cannot
    // stop hides it while it runs.
    void ShowStopHint(bool shown);
    // The overall bar's width in pixels, for an operation that makes each
    // of its steps a pixel of the bar.
    int FullBarWidth() const;

    // The folder scan on the window's second page. BeginFolderScan turns to
    // it with an empty folder line, both counts at 0 and its animation
    // running from the first frame; ShowFolderScan names the folder reached
    // and adds what was found there to the counts; StopFolderScan stops the
    // animation and keeps the page, counts in sight; ShowBarsPage turns back
    // to the bars.
    void BeginFolderScan();
    void ShowFolderScan(const QString &folder, int foldersFound, int filesFound);
    void StopFolderScan();
    void ShowBarsPage();

    // Hides the window unless it is locked.
    void HideForm();
    // Shows the panels ShowCurrent and ShowLog ask for, in the order overall
    // line, current line, log, Esc hint, and sizes the window to them.
    void UpdateLayout();

    // Back to the state of a new window (hidden, flags off, bars 0..100 at 0,
    // texts and log empty, page 0).
    void ResetToNew();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend void FreeWaitForm();
    friend bool ShowWaitForm();
    friend void ResetWaitForm();
    void ShowWindow();
    // Lets pending events run and has `widget` painted with the next frame.
    // False when the window was freed meanwhile.
    bool Refresh(QWidget *widget);
    bool HandleKeyRelease(QKeyEvent *event);
    void ShowFullText();

    std::unique_ptr<Ui::TWaitForm2> ui_;
    // Null until the constructor made it: making it, a child of this form,
    // already sends the form an event.
    TFramePacer *pacer_ = nullptr;
    QString fullText_;
    QTimer *fullTextFrame_;
    QElapsedTimer fullTextShown_;
    int formWidth_ = 0;
    int busy_ = 0; // depth of this window's own event processing
};

// The progress window; empty until created and after FreeWaitForm.
extern QPointer<TWaitForm2> WaitForm2;

// Set while the main window reads a whole phone; hidden progress windows are
// then not re-created on restore.
extern bool ReadingAllPhoneData;

// False when the window exists already; else creates it (hidden) and returns
// true, or false when that fails.
bool CreateWaitForm();
// Creates the window when absent, lets pending events run and shows it when
// ProgressWindowMayShow(); otherwise it stays hidden and still takes the
// updates. A window that was hidden starts the operation with Cancelled off.
// False only when no window could be made.
bool ShowWaitForm();
// ShowWaitForm, then SetShowCurrent and SetShowLog. The usual start of an
// operation.
bool ShowWaitFormEx(bool showCurrent, bool showLog);
// Hides the window unless it is absent or locked.
void HideWaitForm();
// Gives the program a window as new: an existing one is hidden and reset in
// place (ResetToNew), so code holding it goes on safely; an absent one is
// created.
bool RecreateWaitForm();
// Both bars back to 0..100 at 0, both texts empty; the window repainted.
void ResetWaitForm();
// Frees the window at the end of the program. Called while the window is
// inside its own event processing, it goes once that returns.
void FreeWaitForm();

// The program's main window, which progress windows follow: they appear only
// while it is visible and not minimised. The main window registers itself;
// without a registration the first top-level QMainWindow counts.
void SetApplicationMainForm(QWidget *form);

// Makes the progress windows dialogs of their own to a screen reader, as a
// sighted user sees them, rather than anonymous parts of the desktop. Each
// progress window calls it; calls after the first do nothing.
void MakeProgressWindowsAccessible();
QWidget *ApplicationMainForm();

// Whether the program is the one the user works with (its windows have the
// focus). Tests replace it to play another program in the foreground.
extern bool (*ProgramIsActive)();

// True when a progress window may appear now: the main window (when there is
// one) visible and not minimised, and the program active.
bool ProgressWindowMayShow();

// Moves `window` to the middle of the screen the main window is on.
void CenterOnScreen(QWidget *window);
