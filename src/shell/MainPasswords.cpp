// The main window's "Phone access" commands: the phone's access password
// and its lock. The password is kept as its digest only (PasswordMD); what
// the user types is never kept, logged or shown.

#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "shell/PasswordDlg.h"
#include "shell/PhonePsw.h"
#include "shell/PhoneTree.h"
#include "shell/WindowMessages.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace {

// Asks for a new password twice; its digest, or false on Cancel or while
// the dialog is already open.
bool AskNewPassword(QWidget *owner, const QString &alias, QString &digest)
{
    digest.clear();
    if (PhonePswForm)
        return false;
    QPointer<TPhonePswForm> dialog = new TPhonePswForm(owner);
    dialog->setWindowTitle(TMainForm::tr("Phone access password") + QStringLiteral(": ") + alias);
    const bool given = dialog->exec() == QDialog::Accepted && dialog;
    if (given)
        digest = PasswordMD(dialog->EnteredPassword());
    delete dialog.data();
    return given;
}

// Asks for the current password; its digest, or false on Cancel or while
// the dialog is already open.
bool AskCurrentPassword(QWidget *owner, const QString &alias, QString &digest)
{
    digest.clear();
    if (PasswordDlg)
        return false;
    QString password;
    if (!PasswordQuery(owner, alias, password))
        return false;
    digest = PasswordMD(password);
    return true;
}

// The password is the key of the phone's cache files: they are written
// under the new one at once, with the phone's basic information that names
// it, so the next start reads them with the password it finds. Files not
// loaded yet are read under the old key first, else they would stay under
// it. False, with the old password back in place and on disk, when they
// could not be written.
bool KeepPassword(IPhone &phone, const QString &digest, QString &error)
{
    const QString old = phone.GetPassword();
    try {
        if (phone.HasDataDir() && !phone.IsDataLoaded())
            phone.LoadData(false);
    } catch (...) {
        // Nothing loaded is nothing to write again: the save below skips it.
        CallLogger.Log("Changing the password: the phone's data could not be loaded");
    }
    phone.SetPassword(digest);
    if (phone.GetPassword() != digest) {
        // A phone that keeps no password must not be reported as locked.
        error = QCoreApplication::translate("TMainForm", "This phone cannot keep a password.");
        return false;
    }
    // A phone whose data was never loaded has only its basic information
    // to write, and says so with an empty error.
    if (phone.SaveToDisk(true) || phone.LastSaveError().isEmpty())
        return true;
    error = phone.LastSaveError();
    phone.SetPassword(old);
    phone.SaveToDisk(true);
    return false;
}

} // namespace

bool TMainForm::ConfirmCurrentPassword(const IPhone *phone)
{
    QString digest;
    if (!AskCurrentPassword(this, phone->GetAlias(), digest) || phone_ != phone)
        return false;
    if (digest != phone->GetPassword()) {
        ShowError(tr("Invalid password!"));
        return false;
    }
    return true;
}

void TMainForm::PhoneSetPasswordItemClick()
{
    IPhone *phone = phone_;
    if (!phone)
        return;
    if (phone->HasPassword()) {
        PhoneChangePasswordItemClick();
        return;
    }
    QString digest;
    if (!AskNewPassword(this, phone->GetAlias(), digest) || phone_ != phone)
        return;
    QString error;
    if (!KeepPassword(*phone, digest, error)) {
        ShowError(tr("The password could not be set: ") + error);
        return;
    }
    phone->SetLocked(false);
    ShowMessageBox(QMessageBox::Information, tr("Password is set successfully"), QMessageBox::Ok);
    UpdateStatusBar();
}

void TMainForm::PhoneChangePasswordItemClick()
{
    IPhone *phone = phone_;
    if (!phone || !phone->HasPassword())
        return;
    if (!ConfirmCurrentPassword(phone))
        return;
    // The old password stays until the new one is confirmed: cancelling the
    // new-password dialog must not leave the phone open to anyone.
    QString newDigest;
    if (!AskNewPassword(this, phone->GetAlias(), newDigest) || phone_ != phone)
        return;
    QString error;
    if (!KeepPassword(*phone, newDigest, error)) {
        ShowError(tr("The password could not be changed: ") + error);
        return;
    }
    phone->SetLocked(false);
    ShowMessageBox(QMessageBox::Information, tr("Password is set successfully"), QMessageBox::Ok);
    UpdateStatusBar();
}

void TMainForm::PhoneRemovePasswordItemClick()
{
    IPhone *phone = phone_;
    if (!phone || !phone->HasPassword())
        return;
    if (!ConfirmCurrentPassword(phone))
        return;
    QString error;
    if (!KeepPassword(*phone, QString(), error)) {
        ShowError(tr("The password could not be removed: ") + error);
        return;
    }
    phone->SetLocked(false);
    ShowMessageBox(QMessageBox::Information, tr("Password is removed successfully"), QMessageBox::Ok);
    UpdateStatusBar();
}

void TMainForm::PhoneAccessLockItemClick()
{
    IPhone *phone = phone_;
    if (!phone || !phone->HasPassword() || phone->IsLocked())
        return;
    phone->SetLocked(true);
    UpdateStatusBar();
    // The phone's own node takes the focus, so no section window of the
    // phone stays open on its data.
    if (TTreeNode *node = PhoneNode(phone)) {
        const TNodeRef ref = MakeNodeRef(PhoneTree->Nodes(), services_.Phones, node);
        SendWindowMessage(this, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
        ProcessPending();
    }
}
