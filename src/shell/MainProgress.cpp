// The main window's progress callbacks: how the services' long operations
// report start, progress, per-entry errors and end into the shared progress
// window, and hand the user's stop request back.
//
// Every step on the progress window lets pending events run, and the window
// may be freed meanwhile (at the end of the program): the helpers below look
// it up afresh each time, so a callback that outlives it just does less.

#include "shell/Main.h"

#include "contacts/n7650pbk.h"
#include "link/core/TraceLog.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/Phone.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/ProgressTexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QVariant>

#include <algorithm>

namespace {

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

// A counter label of the folder scan plus what the scan found since.
void AddToCount(QLabel *label, qint32 found)
{
    if (label)
        label->setText(QString::number(label->text().toLongLong() + found));
}

} // namespace

// ---- the operations of the contacts, to-do and profiles services ----------------

namespace {

// The start shared by the three services: the heading over the overall bar,
// with the window showing neither the current line nor the log.
void StartOperation(TProgressFamily family, IPhone *sender, int memory, int operation, bool &goOn)
{
    if (!IsPhoneObject(sender))
        return;
    goOn = sender->IsConnected();
    if (!goOn)
        return;
    const QString text = ProgressOperationText(family, operation, ProgressMemoryText(family, memory));
    CreateWaitForm();
    FullRange(0, 100);
    FullPosition(0);
    if (WaitForm2)
        WaitForm2->OperationText = text;
    FullText(text);
    ShowWaitFormEx(false, false);
}

void ShowEntryProgress(TProgressFamily family, int operation, qint32 total, qint32 position, qint32 count,
                       bool &stop)
{
    if (family == TProgressFamily::Profiles)
        position = std::max(position, 0);
    const QString line = ProgressEntryText(family, operation, position, total, count);
    if (WaitForm2)
        FullText(WaitForm2->OperationText + u'\n' + line);
    if (WaitForm2 && total != WaitForm2->GetFullMax())
        FullMax(total);
    FullPosition(position);
    TakeStop(stop);
    ProcessMessages();
}

} // namespace

void TMainForm::PhonebookStartRWProcess(IPhone *sender, int memory, int operation, bool &goOn)
{
    StartOperation(TProgressFamily::Phonebook, sender, memory, operation, goOn);
}

void TMainForm::PhonebookRWProgress(IPhone *, int, int operation, qint32 total, qint32 position, qint32 count,
                                    bool &stop)
{
    ShowEntryProgress(TProgressFamily::Phonebook, operation, total, position, count, stop);
}

void TMainForm::PhonebookRWErrorProcess(IPhone *, int, int operation, qint32 entry, qint32 &action)
{
    AskEntryAction(ProgressEntryErrorText(TProgressFamily::Phonebook, operation, entry), action);
}

void TMainForm::PhonebookFinishRWProcess(IPhone *sender, int, int operation, qint32 &result)
{
    QString text = ProgressResultText(TProgressFamily::Phonebook, operation, result, sender != nullptr);
    // A write cut off by a pulled cable names the contact step that failed;
    // what the user needs to know is that the phone went and nothing is lost.
    if (!text.isEmpty() && operation != pbOpRead && result != pbInterrupted && sender && !sender->IsConnected())
        text = ProgressLinkLostText(text);
    FinishOperation(text);
}

void TMainForm::ToDoStartRWProcess(IPhone *sender, int memory, int operation, bool &goOn)
{
    CallLogger.Log("ToDoStartRWProcess");
    const auto exit = qScopeGuard([] { CallLogger.Log("Exit - ToDoStartRWProcess"); });
    StartOperation(TProgressFamily::ToDo, sender, memory, operation, goOn);
}

void TMainForm::ToDoRWErrorProcess(IPhone *, int, int operation, qint32 entry, qint32 &action)
{
    CallLogger.Log("ToDoRWErrorProcess");
    const auto exit = qScopeGuard([] { CallLogger.Log("Exit - ToDoRWErrorProcess"); });
    AskEntryAction(ProgressEntryErrorText(TProgressFamily::ToDo, operation, entry), action);
}

void TMainForm::ToDoFinishRWProcess(IPhone *sender, int, int operation, qint32 &result)
{
    CallLogger.Log("ToDoFinishRWProcess");
    const auto exit = qScopeGuard([] { CallLogger.Log("Exit - ToDoFinishRWProcess"); });
    FinishOperation(ProgressResultText(TProgressFamily::ToDo, operation, result, sender != nullptr));
}

void TMainForm::ProfilesStartRWProcess(IPhone *sender, int memory, int operation, bool &goOn)
{
    CallLogger.Log("ProfilesStartRWProcess");
    const auto exit = qScopeGuard([] { CallLogger.Log("Exit - ProfilesStartRWProcess"); });
    StartOperation(TProgressFamily::Profiles, sender, memory, operation, goOn);
}

void TMainForm::ProfilesRWProgress(IPhone *, int, int operation, qint32 total, qint32 position, qint32 count,
                                   bool &stop)
{
    ShowEntryProgress(TProgressFamily::Profiles, operation, total, position, count, stop);
}

void TMainForm::ProfilesRWErrorProcess(IPhone *, int, int operation, qint32 entry, qint32 &action)
{
    AskEntryAction(ProgressEntryErrorText(TProgressFamily::Profiles, operation, entry), action);
}

void TMainForm::ProfilesFinishRWProcess(IPhone *sender, int, int operation, qint32 &result)
{
    FinishOperation(ProgressResultText(TProgressFamily::Profiles, operation, result, sender != nullptr));
}

void TMainForm::AskEntryAction(const QString &text, qint32 &action)
{
    const int answer = ShowMessageBox(QMessageBox::Critical, text,
                                      QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    switch (answer) {
    // A box closed without an answer must not retry: with the link gone the
    // same question would come back for ever.
    case QMessageBox::NoButton:
    case QMessageBox::Abort: action = pbActionAbort; break;
    case QMessageBox::Retry: action = pbActionRetry; break;
    case QMessageBox::Ignore: action = pbActionIgnore; break;
    default: break;
    }
}

void TMainForm::FinishOperation(const QString &text)
{
    LastErrorText = text;
    if (!text.isEmpty())
        ShowError(text);
    // The whole-phone read keeps one window over all of its sections.
    if (!KeepProgress)
        HideWaitForm();
}

TPBCallbacks TMainForm::PhonebookCallbacks()
{
    // The contacts service may outlive the window inside a wait.
    const QPointer<TMainForm> self(this);
    TPBCallbacks callbacks;
    callbacks.OnProgress = [self](IPhone *phone, int memory, int operation, qint32 total, qint32 index,
                                  qint32 added, bool &cancel) {
        if (self)
            self->PhonebookRWProgress(phone, memory, operation, total, index, added, cancel);
    };
    callbacks.OnError = [self](IPhone *phone, int memory, int operation, qint32 index, qint32 &action) {
        if (self)
            self->PhonebookRWErrorProcess(phone, memory, operation, index, action);
    };
    callbacks.OnStart = [self](IPhone *phone, int memory, int operation, bool &continueOn) {
        if (self)
            self->PhonebookStartRWProcess(phone, memory, operation, continueOn);
    };
    callbacks.OnFinish = [self](IPhone *phone, int memory, int operation, qint32 &result) {
        if (self)
            self->PhonebookFinishRWProcess(phone, memory, operation, result);
    };
    return callbacks;
}

// ---- the other services' progress ----------------------------------------------

void TMainForm::LogReadProgress(qint32 total, qint32 index, qint32, bool skip, bool &stop)
{
    if (skip)
        return;
    FullRange(0, total);
    FullPosition(index);
    FullText(FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading log records (%d of %d)")),
                              {QString::number(index + 1), QString::number(total)}));
    TakeStop(stop);
}

void TMainForm::AppsReadProgress(qint32 position, const QString &name, bool &stop)
{
    FullMax(200);
    FullPosition(position);
    FullText(FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading applications:\n%s")), {name}));
    TakeStop(stop);
}

void TMainForm::CurrentItemProgress(const QString &text, qint32 position, qint32 maximum, qint32, bool &stop)
{
    if (position <= 0) {
        if (WaitForm2)
            WaitForm2->SetShowCurrent(false);
        return;
    }
    if (WaitForm2)
        WaitForm2->SetShowCurrent(true);
    CurrentText(text);
    // The maximum first: the bar drops a position beyond its old maximum.
    CurrentMax(maximum);
    CurrentPosition(position);
    TakeStop(stop);
}

void TMainForm::FolderScanProgress(const QString &folder, qint32 foldersFound, qint32 filesFound, qint32,
                                   bool &stop)
{
    if (WaitForm2) {
        WaitForm2->lbDirName->setText(folder);
        AddToCount(WaitForm2->lbDirsCount, foldersFound);
        AddToCount(WaitForm2->lbFilesCount, filesFound);
    }
    ProcessMessages();
    TakeStop(stop);
}

void TMainForm::MessagesInfoProgress(const QString &folderName, qint32 index, qint32 count, int kind, bool &stop)
{
    if (!WaitAnimForm)
        return;
    index = std::max(index, 0);
    if (kind == 0)
        WaitAnimForm->WaitLabel->setText(
            FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading \"%s\" messages information... (%d of %d)")),
                             {folderName, QString::number(index), QString::number(count < 0 ? 1 : count)}));
    else if (kind == 1)
        WaitAnimForm->WaitLabel->setText(
            FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading \"%s\" files information... (%d)")),
                             {folderName, QString::number(index)}));
    TWaitAnimForm::ShowForm();
    ProcessMessages();
    if (WaitAnimForm)
        stop = WaitAnimForm->Cancelled;
}

void TMainForm::MessagesReadProgress(const QString &, qint32 position, qint32 total, int kind, bool &stop)
{
    if (!WaitForm2)
        return;
    if (total < 0)
        total = 1;
    position = std::max(position, 0);
    FullRange(0, total);
    if (kind == 0)
        FullText(FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading messages (%d of %d)")),
                                  {QString::number(position), QString::number(total)}));
    else if (kind == 2)
        FullText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Deleting messages from Deleted Items.")));
    FullPosition(position);
    ProcessMessages();
    TakeStop(stop);
}

void TMainForm::MessagePartProgress(const QString &name, qint32 part, qint32 parts, int kind, bool &stop)
{
    if (!WaitForm2)
        return;
    if (parts < 0)
        parts = 1;
    part = std::max(part, 0);
    CurrentRange(0, parts);
    const char *format = nullptr;
    switch (kind) {
    case 0: format = QT_TRANSLATE_NOOP("TMainForm", "Reading file \"%s\", part %d of %d"); break;
    case 1: format = QT_TRANSLATE_NOOP("TMainForm", "Writing message \"%s\", part %d of %d"); break;
    case 2: format = QT_TRANSLATE_NOOP("TMainForm", "Deleting message \"%s\", part %d of %d"); break;
    default: break;
    }
    if (format)
        CurrentText(FillProgressText(Tr(format), {name, QString::number(part), QString::number(parts)}));
    CurrentPosition(part);
    if (WaitForm2)
        WaitForm2->repaint();
    ProcessMessages();
    TakeStop(stop);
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
