// The main window's operations on a phone as a whole: reading every section
// in one run, the backup that offers that read first, setting the phone's
// clock and handing the phone's cache folder to a virus scanner.

#include "shell/Main.h"
#include "ui_Main.h"

#include "link/core/DateTimeValue.h"
#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneSystemView.h"
#include "link/phone/ReadAllSteps.h"
#include "link/transport/BasicReader.h"
#include "platform/Exception.h"
#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <map>

namespace {

// Ends the whole-phone read at once with `Message` as its only error: the
// phone went away between two sections, or the user stopped a section.
struct TReadAllAbort
{
    QString Message;
};

// The message of the failure being handled (inside a catch block).
QString FailureMessage()
{
    try {
        throw;
    } catch (const TReadAllAbort &abort) {
        return abort.Message;
    } catch (...) {
        const QString message = Zandrel::CurrentExceptionMessage();
        return message.isEmpty() ? TMainForm::tr("Unknown error") : message;
    }
}

// One reason a line: a reason may end in a quoted name, and the next
// begins with one.
void AddReason(QString &errors, const QString &reason)
{
    if (!errors.isEmpty())
        errors += QLatin1Char('\n');
    errors += reason;
}

} // namespace

void TMainForm::ReadSteps(IPhone *phone, bool skipExtras, QString &errors)
{
    // A copy: a step may register another while it runs.
    const std::map<int, TReadAllStep> steps = ReadAllSteps();
    const QString interrupted = tr("Process was interrupted by user");
    TShellProgress &progress = Progress();
    progress.ClearStop();
    for (const auto &[number, step] : steps) {
        if (step.Extra && skipExtras)
            continue;
        // A stop that outlasts ClearStop (the program is closing) ends the
        // whole read, not only the step it came in.
        if (progress.Stopped())
            throw TReadAllAbort{interrupted};
        if (!phone->IsConnected())
            throw TReadAllAbort{tr("The phone was disconnected.")};
        if (step.Applies && !step.Applies(phone))
            continue;
        const QString prefix = ReadAllErrorPrefix(step);
        // The step shows its own items; until it names one, the line is
        // empty rather than the last item of the step before.
        progress.ClearCurrent();
        // Only what a step read whole is kept in its cache at once.
        bool whole = true;
        switch (step.Errors) {
        case TReadAllStep::LastError:
            // A step whose end callback is not reached leaves no text of an
            // earlier one behind.
            LastErrorText.clear();
            step.Read(progress, phone);
            if (LastErrorText == interrupted || progress.Stopped())
                throw TReadAllAbort{interrupted};
            if (!LastErrorText.isEmpty()) {
                AddReason(errors, prefix + LastErrorText);
                whole = false;
            }
            break;
        case TReadAllStep::CollectFailure:
            try {
                step.Read(progress, phone);
            } catch (...) {
                AddReason(errors, prefix + FailureMessage());
                whole = false;
            }
            if (progress.Stopped())
                throw TReadAllAbort{interrupted};
            break;
        case TReadAllStep::IgnoreFailure:
        case TReadAllStep::CollectFailureOfStep:
            try {
                step.Read(progress, phone);
            } catch (...) {
                const QString message = FailureMessage();
                CallLogger.Log(QStringLiteral("ReadAllPhoneData - step %1 failed: %2").arg(number).arg(message));
                if (step.Errors == TReadAllStep::CollectFailureOfStep)
                    AddReason(errors, prefix + message);
                whole = false;
            }
            // The user's stop ends only this step.
            if (progress.Stopped()) {
                whole = false;
                progress.ClearStop();
            }
            break;
        }
        TPhoneService *cache = whole && step.Cache ? step.Cache(phone) : nullptr;
        QString why;
        if (cache && !SaveReadAllCache(*phone, *cache, &why))
            AddReason(errors, prefix + (why.isEmpty() ? tr("The phone's data could not be saved.") : why));
    }
}

bool TMainForm::ReadAllPhoneData(IPhone *phone, bool skipExtras, bool silent)
{
    if (!phone)
        return false;
    // A phone that arrives during another whole-phone operation is not read
    // inside it: the inner read would give back what the outer one holds.
    if (WholePhoneRunning) {
        CallLogger.Log("Exit - ReadAllPhoneData - another whole-phone operation runs");
        return false;
    }
    ReadingAllPhoneData = true;
    const auto notReading = qScopeGuard([] { ReadingAllPhoneData = false; });
    CallLogger.Log("ReadAllPhoneData");

    if (!phone->IsConnected()) {
        ShowError(tr("Phone is not connected"));
        CallLogger.Log("Exit - ReadAllPhoneData - Not connected");
        return false;
    }
    if (phone->IsBusy()) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        CallLogger.Log("Exit - ReadAllPhoneData - Busy");
        return false;
    }
    if (!silent && phone->IsModified()
        && ShowMessageBox(QMessageBox::Question,
                          tr("A read keeps the changes you have not written to the phone yet; where the phone "
                             "changed the same entry too, yours is kept beside the phone's. Do you want to read "
                             "all data from the phone?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
               != QMessageBox::Yes) {
        CallLogger.Log("Exit - ReadAllPhoneData");
        return false;
    }
    // A section window of the phone may hold edits the read would overwrite
    // under it: the read starts from the phone's own page.
    if (TTreeNode *focused = PhoneTree->FocusedNode(); focused && PhoneTree->Nodes().GetNodeLevel(focused) > 1) {
        const TNodeRef ref = MakeNodeRef(PhoneTree->Nodes(), services_.Phones, phone->Nodes().PhoneNode);
        SendWindowMessage(this, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
        ProcessPending();
        if (ChangeNodeTimer->isActive())
            SectionSwitcher->ChangeNodeTimerTimer();
        // Until the phone information page exists, the phone node shows no
        // section window at all.
        const bool onPhonePage = SectionSwitcher->HasSectionForm(TSectionSwitcher::skPhoneInfo)
                                     ? activeSectionForm_
                                           && SectionSwitcher->ActiveSectionKey() == TSectionSwitcher::skPhoneInfo
                                     : !activeSectionForm_;
        if (!onPhonePage) {
            CallLogger.Log("ReadAllPhoneData - ActiveForm <> PhoneInfoForm");
            return false;
        }
    }

    CallLogger.Log("ReadAllPhoneData - Start");
    QString errors;
    bool failed = false;
    {
        // Everything the read takes is given back on every way out, in the
        // order the normal end gives it back.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PhoneTree->Nodes().BeginUpdate();
        BeginBusy(true);
        WholePhoneRunning = true;
        KeepProgress = true;
        // The services hide the progress window when they end; locked, it
        // stays up between the sections.
        CreateWaitForm();
        if (WaitForm2)
            WaitForm2->SetLocked(true);
        bool released = false;
        const auto release = [&] {
            if (released)
                return;
            released = true;
            ReadingAllPhoneData = false;
            if (!failed)
                CallLogger.Log("ReadAllPhoneData - all ok");
            KeepProgress = false;
            if (WaitForm2) {
                WaitForm2->SetLocked(false);
                WaitForm2->HideForm();
            }
            WholePhoneRunning = false;
            EndBusy();
            QApplication::restoreOverrideCursor();
            // Every section's nodes follow what was read.
            try {
                phone->UpdatePhoneTree();
            } catch (...) {
                CallLogger.Log(QStringLiteral("ReadAllPhoneData - UpdatePhoneTree: ")
                               + FailureMessage());
            }
            PhoneTree->Nodes().EndUpdate();
        };
        const auto releaseOnThrow = qScopeGuard(release);

        // Only what this run's steps tell is told at its end.
        Progress().TakeTold();
        try {
            ReadSteps(phone, skipExtras, errors);
        } catch (...) {
            failed = true;
            const QString message = FailureMessage();
            CallLogger.Log(QStringLiteral("ReadAllPhoneData - Exception : ") + message);
            errors = message;
        }
        release();
    }
    CallLogger.Log("ReadAllPhoneData - UPDATE_PHONE_STATUS");
    if (QWidget *section = activeSectionForm_; section && ui_->DataFormContainer->isEnabled()) {
        Guarded("ReadAllPhoneData - UPDATE_PHONE_STATUS", [&] { PostToSection(section, WM_UPDATE_PHONE_STATUS); });
    }
    if (!failed && !phone->SaveToDisk(false)) {
        // The phone stays unsaved, and the user learns why.
        const QString why = phone->LastSaveError();
        AddReason(errors, why.isEmpty() ? tr("The phone's data could not be saved.") : why);
    }
    const bool result = errors.isEmpty();

    if (WaitAnimForm)
        WaitAnimForm->HideForm();
    ReadingAllPhoneData = false;
    if (result) {
        if (!silent)
            ShowMessageBox(QMessageBox::Information, tr("All phone data is read successfully"), QMessageBox::Ok);
        if (isMinimized())
            showNormal();
    } else {
        ShowError(tr("The following errors are occured while reading phone data: \r%1").arg(errors));
    }
    // Entries whose unwritten changes the read kept beside the phone's copy
    // are named even to a read that asked no questions: the user alone can
    // choose between the two.
    const QStringList told = Progress().TakeTold();
    if (!told.isEmpty())
        ShowMessageBox(QMessageBox::Information, told.join(QStringLiteral("\n\n")), QMessageBox::Ok);
    CallLogger.Log("Exit - ReadAllPhoneData");
    return result;
}

void TMainForm::BackupPhone(IPhone *phone, bool silent)
{
    if (!phone)
        return;
    if (TTreeNode *node = PhoneNode(phone)) {
        PhoneTree->clearSelection();
        PhoneTree->FocusNode(node);
    }
    SectionSwitcher->ChangeNodeTimerTimer();
    int answer = QMessageBox::Yes;
    if (!silent)
        answer = ShowMessageBox(QMessageBox::Question,
                                tr("It's highly recommended that you read all phone's data before starting Backup "
                                   "process. Press Yes to read all phone's data. If you are sure you have actual "
                                   "data read you may press No. If you want to cancel Backup process, press Cancel"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    if (answer == QMessageBox::Yes)
        ReadAllPhoneData(phone, true, true);
    CallLogger.Log("BackupPhone");
    {
        WholePhoneRunning = true;
        DisableTreeEvents();
        const auto restore = qScopeGuard([this] {
            WholePhoneRunning = false;
            EnableTreeEvents();
        });
        if (services_.ExecuteBackupWizard)
            services_.ExecuteBackupWizard(*this, phone);
    }
    CallLogger.Log("Exit - BackupPhone");
}

bool TMainForm::SyncPhoneTime(IPhone *phone)
{
    IPhoneSystemView *system = phone ? phone->SystemView() : nullptr;
    TBasicReader *link = system ? system->Link() : nullptr;
    if (!link || link->Busy)
        return false;
    CallLogger.Log("SyncPhoneTime - Start");
    const auto end = qScopeGuard([] { CallLogger.Log("SyncPhoneTime - End"); });
    // Nothing else starts on the link for the one request.
    const TBusyGuard busy(link);

    const QDateTime now = services_.CurrentTime ? services_.CurrentTime() : QDateTime::currentDateTime();
    QDate date = now.date();
    int hour = now.time().hour();
    int minute = now.time().minute();
    const int second = now.time().second();
    // The phone shows minutes only: the nearest one, while the seconds go
    // as they are.
    if (second >= 30 && ++minute == 60) {
        minute = 0;
        if (++hour == 24) {
            hour = 0;
            date = date.addDays(1);
        }
    }
    // A phone that refuses the time is not reported as set.
    if (!system->SetPhoneClock(EncodeDateTime(date, QTime(hour, minute, second)))) {
        CallLogger.Log("SyncPhoneTime: the phone refused the time");
        return false;
    }
    CallLogger.Log("SyncPhoneTime: Success");
    return true;
}

void TMainForm::PhoneCheckAntivirusItemClick()
{
    IMainOptions *options = services_.Options;
    const QString path = options ? options->AntivirusPath() : QString();
    IPhone *phone = phone_;
    if (path.isEmpty() || !phone)
        return;
    if (!QFileInfo::exists(path)) {
        ShowError(tr("File not found") + QStringLiteral(": ") + path);
        return;
    }
    if (ShowMessageBox(QMessageBox::Question, tr("Check downloaded phone data with Antivirus (%1)?").arg(path),
                       QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // No shell: the scanner gets the folder as an argument of its own, and
    // nothing waits for it.
    const TAntivirusCommand command = options->AntivirusCommand(phone->GetDataDir());
    if (command.Program.isEmpty())
        return;
    if (!QProcess::startDetached(command.Program, command.Arguments, QFileInfo(command.Program).absolutePath())) {
        CallLogger.Log(QStringLiteral("PhoneCheckAntivirusItemClick - not started: ") + command.Program);
        ShowError(tr("The antivirus program could not be started: %1").arg(command.Program));
    }
}

void TMainForm::PhoneBackupItemClick()
{
    try {
        BackupPhone(phone_, false);
    } catch (...) {
        const QString message = FailureMessage();
        CallLogger.Log(QStringLiteral("Exception - BackupPhone: ") + message);
        ShowError(message);
    }
}
