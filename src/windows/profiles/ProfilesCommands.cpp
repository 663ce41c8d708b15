// The profiles window's commands: reading and writing the phone, the
// profile files, copying to another phone and the reports' selection.

#include "windows/profiles/ProfilesForm.h"

#include "link/phone/EntryTexts.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneErrorTexts.h"
#include "platform/DesktopFileReads.h"
#include "platform/Exception.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "services/profiles/ProfilesProgressTexts.h"
#include "services/profiles/SymbianProfileTypes.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "ui_ProfilesForm.h"
#include "windows/profiles/ProfileCopy.h"
#include "windows/profiles/ProfilesGridModel.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

// `count` is the number of profiles the operation dealt with, `skipped` the names of those it
// passed over. Two skipped out of five read as "2 of 5 profiles could not be read: A, B".
QString SkippedProfilesText(bool writing, const QStringList &skipped, int count)
{
    const QString names = skipped.join(QStringLiteral(", "));
    // A single profile takes the verb in the singular (German "konnte").
    if (skipped.size() == 1) {
        return (writing ? TProfilesForm::tr("1 of %1 profiles could not be written: %2")
                        : TProfilesForm::tr("1 of %1 profiles could not be read: %2"))
            .arg(count)
            .arg(names);
    }
    // The names go in last: arg() replaces the lowest placeholder left in the text, so a "%1"
    // inside a profile's name would be filled by a later arg().
    return (writing ? TProfilesForm::tr("%1 of %2 profiles could not be written: %3")
                    : TProfilesForm::tr("%1 of %2 profiles could not be read: %3"))
        .arg(skipped.size())
        .arg(count)
        .arg(names);
}

// WriteToPhone adds this to its success text and to its text about skipped profiles, but not to
// the text of a failed write.
QString PartlyWrittenProfilesText(const QStringList &profiles)
{
    return TProfilesForm::tr("Of %1 only the settings changed here were written: the others were not read from "
                             "the phone and stay as the phone has them.")
        .arg(profiles.join(QStringLiteral(", ")));
}

// The write's own wording for profiles reported as KeptBeside; ReadFromPhone uses
// BothChangedProfilesText for the same report.
QString BothChangedAtWriteText(const QStringList &profiles)
{
    return TProfilesForm::tr("Changed both here and on the phone: %1. The phone's copy was kept; your changes stay "
                             "marked here and the next write sends them.")
        .arg(profiles.join(QStringLiteral(", ")));
}

namespace {

// Keeps the shell's busy phase and the hourglass for one phone operation,
// whatever way it ends.
class TProfilesBusyPhase
{
public:
    explicit TProfilesBusyPhase(IShellHost &host) : host_(host)
    {
        host_.BeginBusy(true);
        // Qt keeps override cursors on a stack, so this call needs exactly one
        // restoreOverrideCursor, which the destructor makes.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Undoes the constructor's two steps in reverse order, also when an exception leaves the
    // block.
    ~TProfilesBusyPhase()
    {
        QGuiApplication::restoreOverrideCursor();
        host_.EndBusy();
    }
    // A copy would restore the cursor and end the busy phase a second time.
    TProfilesBusyPhase(const TProfilesBusyPhase &) = delete;
    TProfilesBusyPhase &operator=(const TProfilesBusyPhase &) = delete;

private:
    IShellHost &host_;
};

} // namespace

void TProfilesForm::ShowError(const QString &text)
{
    host_.ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

// A result other than 0 is a failed read; with 0 there may still be profiles that were passed
// over, and these are named from LastSkipped.
void TProfilesForm::ReadFromPhone()
{
    // A name being typed is the user's edit: the read keeps it as such.
    ui_->EditPanel->TakeTypedName();
    if (!profiles_ || !IsPhoneConnected())
        return;
    if (Phone()->IsBusy()) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        return;
    }
    {
        TProfilesBusyPhase busy(host_);
        const int result = profiles_->ReadFromPhone(0, true, host_.EntryCallbacks(ProfileEntryTexts()));
        if (result != 0)
            ShowError(tr("Error reading profiles: "));
        else if (!profiles_->LastSkipped.isEmpty())
            ShowError(SkippedProfilesText(false, profiles_->LastSkipped, profiles_->LastCount));
    }
    // Runs after a failed or partial read too, so that grid and edit panel show what profiles_
    // holds now and not profiles the read may have replaced. It moves the focus to the first row.
    RefillGrid();
    // Said whatever else the read met: these profiles did come in.
    const QStringList bothChanged = profiles_->CopiesReport.Names(TCopyDone::KeptBeside);
    if (!bothChanged.isEmpty())
        host_.ShowMessageBox(QMessageBox::Information, BothChangedProfilesText(bothChanged), QMessageBox::Ok);
}

// Sends the changed profiles or all of them and ends in one message: some skipped, success, or
// failure with the best reason to be had.
void TProfilesForm::WriteToPhone(bool changedOnly)
{
    ui_->EditPanel->TakeTypedName();
    // With no change to send, a write of changes ends silently; a full write goes on regardless.
    if (!profiles_ || (changedOnly && !profiles_->IsChanged()))
        return;
    if (!IsPhoneConnected()) {
        ShowError(tr("Phone is not connected"));
        return;
    }
    if (Phone()->IsBusy()) {
        ShowError(tr("The program is checking connection. Please repeat later."));
        return;
    }
    // Some failures never reach the finish callback that sets the error
    // text: an old text would be taken for this write's, none for success.
    host_.ClearLastOperationError();
    int result = 0;
    QString error;
    {
        // The block ends the busy phase before the message boxes below, so none of them opens
        // under the hourglass.
        TProfilesBusyPhase busy(host_);
        try {
            result = profiles_->WriteToPhone(changedOnly, 0, true, host_.EntryCallbacks(ProfileEntryTexts()));
        } catch (...) {
            error = Zandrel::CurrentExceptionMessage();
            // A result other than 0 keeps the write out of the success branches even if the
            // exception carried no text.
            result = -1;
        }
        // An exception's own text goes before the host's last error.
        if (error.isEmpty())
            error = host_.LastOperationError();
    }
    RefillGrid();
    // A profile sent only as changed here did reach the phone: no failure.
    const QString partly = profiles_->LastPartlyWritten.isEmpty()
                               ? QString()
                               : QStringLiteral("\n\n") + PartlyWrittenProfilesText(profiles_->LastPartlyWritten);
    // Those settled as a read settles them are among the profiles not
    // written; what became of the user's changes is said beside.
    const QStringList keptBeside = profiles_->CopiesReport.Names(TCopyDone::KeptBeside);
    const QString bothChanged =
        keptBeside.isEmpty() ? QString() : QStringLiteral("\n\n") + BothChangedAtWriteText(keptBeside);
    // A profile passed over after "Ignore" leaves the result 0.
    if (result == 0 && error.isEmpty() && !profiles_->LastSkipped.isEmpty()) {
        // Shown as an error although the result is 0, because the phone lacks some of the profiles
        // that were to be written.
        ShowError(SkippedProfilesText(true, profiles_->LastSkipped, profiles_->LastCount) + partly + bothChanged);
        return;
    }
    if (result == 0 && error.isEmpty()) {
        host_.ShowMessageBox(QMessageBox::Information, tr("Profiles are written successfully") + partly,
                             QMessageBox::Ok);
        return;
    }
    // From here the reason is looked for in steps, each tried only while the text is still empty:
    // the text for the result code, then for an abort the profile it stopped at, and last the bare
    // number. A result of 7 that nothing explains ends the message with "7", so it never closes
    // without a reason.
    if (error.isEmpty())
        error = ProfileEntryTexts().ResultText(profWrite, result, Phone());
    if (error.isEmpty() && result == profAbort)
        error = StoppedWriteText();
    if (error.isEmpty())
        error = QString::number(result);
    ShowError(tr("Error writing profiles: ") + error + bothChanged);
}

// Names the profile at which an aborted write stopped, or returns an empty text when no failure
// was recorded, which makes WriteToPhone fall back to the number. A missing reply counts as a lost
// connection only if the phone is no longer connected; otherwise the status is worded as the
// phone's error. The casts there restore the sign of the status byte: 252 becomes -4.
QString TProfilesForm::StoppedWriteText() const
{
    const TNokiaProfiles::TFailure &failure = profiles_->LastFailure;
    if (failure.Name.isEmpty())
        return QString();
    // No answer from a phone that has gone: the settings sent before the
    // line dropped may have reached it.
    if (failure.Status == profNoReply && !(Phone() && Phone()->IsConnected()))
        return tr("The connection was lost at \"%1\"; some of its settings may have been written. The profiles "
                  "after it were not written.")
            .arg(failure.Name);
    // The agent's status byte holds the phone's (negative) error code.
    return tr("The phone did not take \"%1\": %2. The profiles after it were not written.")
        .arg(failure.Name, PhoneErrorText(qint8(quint8(failure.Status))));
}

namespace {

QString ProfileFilesFilter()
{
    // QFileDialog separates its filters by ";;".
    return TProfilesForm::tr("Kestar Profile files (*.pfl)") + QStringLiteral(";;")
           + TProfilesForm::tr("All files (*.*)");
}

// Why the bytes are no profile file: a line the profile line does not read.
// Empty when every line reads.
QString DamagedProfileLine(const QByteArray &bytes)
{
    // A text that ends in a line feed splits into one empty piece too many: "a\nb\n" gives "a",
    // "b" and "". That last piece is dropped, while an empty line further up is still checked as a
    // profile.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (int k = 0; k < lines.size(); ++k) {
        QByteArray line = lines[k];
        if (line.endsWith('\r'))
            line.chop(1);
        // Each line is parsed into a throwaway profile, so a bad line is found before the window's
        // own profiles are touched. Lines are counted from 1, as the message shows them.
        TProfile scratch(k + 1, 0);
        if (!scratch.LoadFromString(QString::fromLatin1(line)))
            return TProfilesForm::tr("line %1 is not a profile").arg(k + 1);
    }
    return {};
}

} // namespace

// Only asks for the file. LoadProfilesFile does the loading and reports errors, and works without
// the dialog.
void TProfilesForm::LoadFromFile()
{
    if (!profiles_)
        return;
    QFileDialog dialog(this, tr("Load Profiles from file"), QString(), ProfileFilesFilter());
    dialog.setObjectName(QStringLiteral("LoadProfilesDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("pfl"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        LoadProfilesFile(dialog.selectedFiles().constFirst());
}

void TProfilesForm::SaveToFile()
{
    if (!profiles_)
        return;
    QFileDialog dialog(this, tr("Save Profiles"), QString(), ProfileFilesFilter());
    dialog.setObjectName(QStringLiteral("SaveProfilesDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without an extension: "backup" is saved as "backup.pfl".
    dialog.setDefaultSuffix(QStringLiteral("pfl"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveProfilesFile(dialog.selectedFiles().constFirst());
}

// Checks the whole file before it loads anything: on false the profiles are as they were and the
// user has seen the reason.
bool TProfilesForm::LoadProfilesFile(const QString &fileName)
{
    if (!profiles_)
        return false;
    // A profile file is five short lines; a huge file is no profile file.
    constexpr qint64 maxBytes = 1 << 20;
    // Carries the outcome through the steps: once one of them sets it, the line check is skipped
    // and the load refused.
    QString reason;
    QByteArray bytes;
    QFile file(fileName);
    if (Zandrel::OpenOutsideFileForReading(file, &reason)) {
        // The limit is 1,048,576 bytes; a file of exactly that size is still read whole.
        if (file.size() > maxBytes)
            reason = tr("the file is too large");
        else
            bytes = file.read(maxBytes);
    }
    if (reason.isEmpty())
        reason = DamagedProfileLine(bytes);
    if (!reason.isEmpty()) {
        ShowError(tr("Error loading %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char(' ') + reason);
        return false;
    }
    // The window takes no input until the new profiles are loaded and the grid and edit panel have
    // been filled from them.
    setEnabled(false);
    profiles_->LoadFromBytes(bytes, false);
    RefillGrid();
    setEnabled(true);
    return true;
}

// The typed name is taken first, so that the file holds it even if the user has not left the
// field.
bool TProfilesForm::SaveProfilesFile(const QString &fileName)
{
    ui_->EditPanel->TakeTypedName();
    if (!profiles_)
        return false;
    setEnabled(false);
    QString reason;
    const bool saved = profiles_->SaveToFile(fileName, &reason);
    // Enabled again before either message appears, whether or not the save worked.
    setEnabled(true);
    if (!saved) {
        ShowError(tr("Error saving %1 :").arg(QDir::toNativeSeparators(fileName)) + QLatin1Char(' ') + reason);
        return false;
    }
    host_.ShowMessageBox(QMessageBox::Information, tr("Profiles were saved successfully"), QMessageBox::Ok);
    return true;
}

// Runs when a phone's profiles are taken up, when a new phone connects and each time the menu
// opens. UpdateButtons enables the copy button by whether this menu has entries, so the menu must
// be filled before that call.
void TProfilesForm::BuildCopyToPhoneMenu()
{
    // Deletes the old items, which the menu owns, and their connections with them.
    CopyToPhoneMenu->clear();
    const IPhoneList *phones = host_.Services().Phones;
    if (!phones || !profiles_)
        return;
    for (int i = 0; i < phones->Count(); ++i) {
        IPhone *other = phones->GetPhone(i);
        if (!other || other == Phone())
            continue;
        const TNokiaProfiles *theirs = PhoneProfiles(*other);
        // Phones without profiles, or whose profiles have a platform class other than 0, are not
        // offered as targets.
        if (!theirs || theirs->GetPlatformClass() != 0)
            continue;
        QAction *item = CopyToPhoneMenu->addAction(other->GetAlias() + QStringLiteral(" [") + other->GetPhoneModel()
                                                   + QLatin1Char(']'));
        // The phone may be forgotten before the item is chosen: it is found
        // again by its IMEI.
        const QString imei = other->GetIMEI();
        // With the window as context object, the connection ends when the window does. If the
        // phone is no longer in the list, choosing the item does nothing.
        connect(item, &QAction::triggered, this, [this, imei] {
            const IPhoneList *known = host_.Services().Phones;
            const int at = known ? known->IndexOfIMEI(imei) : -1;
            if (at >= 0)
                CopyProfiles(known->GetPhone(at));
        });
    }
}

void TProfilesForm::CopyProfiles(IPhone *target)
{
    ui_->EditPanel->TakeTypedName();
    // The target's profiles are looked up at this moment; a null target or one without profiles
    // ends the copy before the dialog is built.
    TNokiaProfiles *theirs = target ? PhoneProfiles(*target) : nullptr;
    if (!profiles_ || !theirs)
        return;
    TProfileCopyForm dialog(this);
    dialog.setWindowTitle(tr("Copy Profile(s) to %1").arg(target->GetAlias()));
    const TProfile *current = CurrentProfile();
    // The focused profile's id is handed to the dialog, or 255 when no profile is focused.
    dialog.SetProfiles(profiles_, theirs, current ? current->Id : 255);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Counts the copies that CopyProfileTo reports as done, so the number shown can be lower than
    // the number chosen. The selection holds indexes into profiles_, not profile ids.
    int copied = 0;
    for (int index : dialog.Selection())
        if (CopyProfileTo(*profiles_, index, *theirs))
            ++copied;
    host_.ShowMessageBox(QMessageBox::Information, ProfilesCopiedText(copied), QMessageBox::Ok);
}

void TProfilesForm::BuildReportMenus()
{
    // Without a report module the menus stay empty and their buttons off.
    const TReportMenusOffered offered =
        ::BuildReportMenus(this, {.Export = PopupExport, .Print = PopupPrint}, {rsProfiles},
                           [this](bool, const void *report, ReportSectionId section, TReportSource &source) {
                               ReportCallback(report, section, source);
                           });
    // Answers the two report rules and returns nullopt for the rest, which belong to
    // UpdateButtons. The offer is a local value and is therefore captured by copy.
    ActionsTable->FollowRules([offered](int rule) -> std::optional<bool> {
        switch (rule) {
        case prExports: return offered.Exports;
        case prPrints: return offered.Prints;
        default: return std::nullopt;
        }
    });
}

void TProfilesForm::ReportCallback(const void *, int, TReportSource &source) const
{
    source.Phone = Phone();
    source.SortKeys.clear();
    // The filter may outlive the window. The guarded pointer turns null when the window is
    // destroyed, and the filter then rejects its rows instead of reaching a dead object.
    const QPointer<const TProfilesForm> self(this);
    source.Filter = [self](const void *item) {
        return self && self->ExportRowFilter(static_cast<const TProfile *>(item));
    };
}

// Decides whether a report includes a profile. Fewer than two selected rows mean no deliberate
// choice, since the focused row is normally selected anyway, and the report takes the whole grid.
// With five rows, one selected gives five profiles and two selected give those two.
bool TProfilesForm::ExportRowFilter(const TProfile *profile) const
{
    // The row is found by comparing pointers, so a profile that the grid does not show keeps -1
    // and is left out.
    int row = -1;
    for (int i = 0; i < Rows->rowCount(); ++i)
        if (Rows->ProfileAt(i) == profile)
            row = i;
    if (!profile || row < 0)
        return false;
    const QModelIndexList selected = ui_->ProfilesGrid->selectionModel()->selectedRows();
    if (selected.size() < 2)
        return true;
    return std::any_of(selected.begin(), selected.end(), [row](const QModelIndex &at) { return at.row() == row; });
}
