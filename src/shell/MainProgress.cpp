// The progress of the services' long operations (TShellProgress) and of
// switching and copying phone folders: how they report start, progress,
// per-entry errors and end into the shared progress window, and hand the
// user's stop request back.
//
// Every step on the progress window lets pending events run, and the window
// may be freed meanwhile (at the end of the program): the helpers below look
// it up afresh each time, so a callback that outlives it just does less.

#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/Phone.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/ShellProgress.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QVariant>

#include <utility>

#include <algorithm>

namespace {

// A read of thousands of entries reports every one; the window shows the
// count some twenty times a second, which is all an eye follows, so the
// texts and the event loop's pass cost the read nothing that shows on the
// line, and an operation that never waits on the link still serves the
// event loop within the 50 ms a pass may take.
constexpr qint64 EntryLineRefreshMs = 40;

// The progress window's property that keeps the phone being loaded, so that
// a phone's own steps land inside its share of the overall bar.
constexpr char LoadingPhoneTag[] = "Tag";

// The services report through these callbacks for the phone sessions only.
bool IsPhoneObject(const IPhone *sender)
{
    return sender && !sender->IsWinCE();
}

void FullRange(int min, int max)
{
    if (WaitForm2)
        WaitForm2->SetFullRange(min, max);
}

void FullMax(int max)
{
    if (WaitForm2)
        WaitForm2->SetFullMax(max);
}

void FullPosition(int position)
{
    if (WaitForm2)
        WaitForm2->SetFullPosition(position);
}

void FullText(const QString &text)
{
    if (WaitForm2)
        WaitForm2->SetFullText(text);
}

void CurrentRange(int min, int max)
{
    if (WaitForm2)
        WaitForm2->SetCurrentRange(min, max);
}

void CurrentMax(int max)
{
    if (WaitForm2)
        WaitForm2->SetCurrentMax(max);
}

void CurrentPosition(int position)
{
    if (WaitForm2)
        WaitForm2->SetCurrentPosition(position);
}

void CurrentText(const QString &text)
{
    if (WaitForm2)
        WaitForm2->SetCurrentText(text);
}

// Hands the user's stop request to the service; without a window there is
// none to read and the service's own value stands.
void TakeStop(bool &stop)
{
    if (WaitForm2)
        stop = WaitForm2->Cancelled;
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

} // namespace

// ---- the entry operations of the contacts, calendar, to-do and profiles services ----

TShellProgress::TShellProgress(TMainForm &form) : form_(form) {}

namespace {

// Traces a callback's entry and its exit under the service's name for it.
class TCallbackTrace
{
public:
    TCallbackTrace(const IEntryTexts &texts, const char *callback) : name_(texts.TraceName(callback))
    {
        if (!name_.isEmpty())
            CallLogger.Log(name_);
    }
    ~TCallbackTrace()
    {
        if (!name_.isEmpty())
            CallLogger.Log(QStringLiteral("Exit - ") + name_);
    }
    TCallbackTrace(const TCallbackTrace &) = delete;
    TCallbackTrace &operator=(const TCallbackTrace &) = delete;

private:
    QString name_;
};

} // namespace

void TShellProgress::Start(const IEntryTexts &texts, IPhone *sender, int memory, int operation, bool &goOn)
{
    const TCallbackTrace trace(texts, "StartRWProcess");
    if (!IsPhoneObject(sender))
        return;
    goOn = sender->IsConnected();
    if (!goOn)
        return;
    const QString text = texts.Heading(operation, memory);
    entryShown_.invalidate();
    CreateWaitForm();
    FullRange(0, 100);
    FullPosition(0);
    if (WaitForm2)
        WaitForm2->OperationText = text;
    FullText(text);
    ShowWaitFormEx(false, false);
}

void TShellProgress::Progress(const IEntryTexts &texts, int operation, qint32 total, qint32 position, qint32 count,
                              bool &stop)
{
    TakeStop(stop);
    // The first and the last entry always show; the waits of the link serve
    // the event loop between the lines shown.
    const bool last = position >= total;
    if (entryShown_.isValid() && !entryShown_.hasExpired(EntryLineRefreshMs) && !last)
        return;
    entryShown_.start();
    const QString line = texts.EntryLine(operation, position, total, count);
    if (WaitForm2)
        FullText(WaitForm2->OperationText + texts.LineSeparator() + line);
    if (WaitForm2 && total != WaitForm2->GetFullMax())
        FullMax(total);
    FullPosition(std::max(position, 0));
    ProcessMessages();
    TakeStop(stop);
}

void TShellProgress::EntryError(const IEntryTexts &texts, int operation, qint32 entry, qint32 &action)
{
    const TCallbackTrace trace(texts, "RWErrorProcess");
    const int answer = form_.ShowMessageBox(QMessageBox::Critical, texts.EntryError(operation, entry),
                                            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    switch (answer) {
    // A box closed without an answer must not retry: with the link gone the
    // same question would come back for ever.
    case QMessageBox::NoButton:
    case QMessageBox::Abort: action = phoneChoiceAbort; break;
    case QMessageBox::Retry: action = phoneChoiceRetry; break;
    case QMessageBox::Ignore: action = phoneChoiceIgnore; break;
    default: break;
    }
}

void TShellProgress::Finish(const IEntryTexts &texts, IPhone *sender, int operation, qint32 &result)
{
    const TCallbackTrace trace(texts, "FinishRWProcess");
    const QString text = texts.ResultText(operation, result, sender);
    form_.LastErrorText = text;
    // Contacts read in part are told, but the read itself went well.
    if (!text.isEmpty() && texts.ResultIsNotice(operation, result, sender))
        form_.ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok);
    else if (!text.isEmpty())
        form_.ShowError(text);
    // The whole-phone read keeps one window over all of its sections.
    if (!form_.KeepProgress)
        HideWaitForm();
}

TPhoneCallbacks TShellProgress::EntryCallbacks(const IEntryTexts &texts)
{
    // A service may outlive the window inside a wait.
    const QPointer<TMainForm> self(&form_);
    const IEntryTexts *shown = &texts;
    TPhoneCallbacks callbacks;
    callbacks.OnStart = [self, shown](IPhone *phone, int memory, int operation, bool &goOn) {
        if (self)
            self->Progress().Start(*shown, phone, memory, operation, goOn);
    };
    callbacks.OnProgress = [self, shown](IPhone *, int, int operation, qint32 total, qint32 index, qint32 added,
                                         bool &cancel) {
        if (self)
            self->Progress().Progress(*shown, operation, total, index, added, cancel);
    };
    callbacks.OnError = [self, shown](IPhone *, int, int operation, qint32 index, qint32 &action) {
        if (self)
            self->Progress().EntryError(*shown, operation, index, action);
    };
    callbacks.OnFinish = [self, shown](IPhone *phone, int, int operation, qint32 &result) {
        if (self)
            self->Progress().Finish(*shown, phone, operation, result);
    };
    return callbacks;
}

QString TShellProgress::LastErrorText() const
{
    return form_.LastErrorText;
}

// ---- what the steps of the whole-phone read do with the windows ----------------

void TShellProgress::ShowProgress(bool showCurrent)
{
    ShowWaitFormEx(showCurrent, false);
}

void TShellProgress::HideProgress()
{
    HideWaitForm();
}

void TShellProgress::LockProgress(bool locked)
{
    if (locked)
        CreateWaitForm();
    if (WaitForm2)
        WaitForm2->SetLocked(locked);
}

void TShellProgress::SetOverall(const QString &text, int position, int maximum)
{
    FullRange(0, maximum);
    FullPosition(position);
    if (!text.isNull())
        FullText(text);
}

void TShellProgress::ShowCurrent(bool shown)
{
    if (WaitForm2)
        WaitForm2->SetShowCurrent(shown);
}

void TShellProgress::SetCurrent(const QString &text, int position, int maximum)
{
    if (!text.isNull())
        CurrentText(text);
    // The maximum first: the bar drops a position beyond its old maximum.
    CurrentRange(0, maximum);
    CurrentPosition(position);
}

void TShellProgress::ClearCurrent()
{
    CurrentText(QString());
    CurrentRange(0, 100);
    CurrentPosition(0);
}

void TShellProgress::BeginFolderScan()
{
    CreateWaitForm();
    if (!WaitForm2)
        return;
    WaitForm2->BeginFolderScan();
    ShowWaitFormEx(true, false);
}

void TShellProgress::ShowFolderScan(const QString &folder, int foldersFound, int filesFound)
{
    if (WaitForm2)
        WaitForm2->ShowFolderScan(folder, foldersFound, filesFound);
}

void TShellProgress::EndFolderScan()
{
    if (!WaitForm2)
        return;
    WaitForm2->StopFolderScan();
    WaitForm2->ShowBarsPage();
    HideWaitForm();
}

void TShellProgress::ShowWait(const QString &text, bool stoppable)
{
    waitStopped_ = false;
    CreateWaitAnimForm();
    if (!WaitAnimForm)
        return;
    WaitAnimForm->ShowStopHint(stoppable);
    WaitAnimForm->SetWaitText(text);
    TWaitAnimForm::ShowForm();
}

void TShellProgress::SetWaitText(const QString &text)
{
    if (!WaitAnimForm)
        return;
    WaitAnimForm->SetWaitText(text);
    TWaitAnimForm::ShowForm();
}

void TShellProgress::HideWait()
{
    if (!WaitAnimForm)
        return;
    waitStopped_ = waitStopped_ || WaitAnimForm->Cancelled;
    WaitAnimForm->HideForm();
    // Other users of the window can stop.
    WaitAnimForm->ShowStopHint(true);
}

void TShellProgress::ServeEvents()
{
    ProcessMessages();
}

bool TShellProgress::Stopped()
{
    if (form_.StoppingForClose())
        return true;
    if (WaitAnimForm && WaitAnimForm->isVisible() && WaitAnimForm->Cancelled)
        waitStopped_ = true;
    return waitStopped_ || (WaitForm2 && WaitForm2->Cancelled);
}

void TShellProgress::Tell(const QString &text)
{
    if (!text.isEmpty())
        told_.append(text);
}

QStringList TShellProgress::TakeTold()
{
    return std::exchange(told_, {});
}

void TShellProgress::ClearStop()
{
    waitStopped_ = false;
    if (WaitForm2)
        WaitForm2->SetCancelled(false);
    if (WaitAnimForm)
        WaitAnimForm->SetCancelled(false);
}

// ---- the main window's side ----------------------------------------------------

TPhoneCallbacks TMainForm::EntryCallbacks(const IEntryTexts &texts)
{
    return Progress().EntryCallbacks(texts);
}

void TMainForm::LoadPhonesProgress(int index, int count, int step, int steps, const QString &, const QString &text)
{
    ProcessMessages();
    if (index != -1) {
        FullMax(count * TSymbianPhone::LoadSteps);
        FullPosition(index * TSymbianPhone::LoadSteps);
        FullText(FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Loading phone %d of %d")),
                                  {QString::number(index + 1), QString::number(count)}));
        if (WaitForm2)
            WaitForm2->setProperty(LoadingPhoneTag, index);
    }
    if (step != -1) {
        CurrentMax(steps);
        CurrentPosition(step);
        CurrentText(text);
        if (WaitForm2)
            FullPosition(step + WaitForm2->property(LoadingPhoneTag).toInt() * TSymbianPhone::LoadSteps);
    }
}

TLoadPhonesProgress TMainForm::LoadPhonesProgressEvent()
{
    const QPointer<TMainForm> self(this);
    // A phone's step names itself in the first text; the second is not shown.
    return [self](int index, int count, const QString &text, const QString &secondText, int steps, int step) {
        if (self)
            self->LoadPhonesProgress(index, count, step, steps, secondText, text);
    };
}
