// The messages window's Read button: reading the folders' information (the
// message listing without bodies) from the phone.

#include "windows/messages/Messages.h"

#include "link/core/Guarded.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/MessagesReadStep.h"
#include "shell/ShellHost.h"
#include "shell/controls/WaitAnim.h"
#include "windows/messages/MessageFolderModel.h"

#include "ui_Messages.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QTreeView>

namespace {

// The wait window's text for each part of a folder read.
TFilePartProgress WaitWindowProgress()
{
    return [](const QString &folder, qint32 index, qint32 count, quint8 kind, bool &cancel) {
        if (WaitAnimForm) {
            index = std::max(index, 0);
            if (kind == 0)
                WaitAnimForm->SetWaitText(
                    QCoreApplication::translate("TMainForm", "Reading \"%1\" messages information... (%2 of %3)")
                        .arg(folder)
                        .arg(index)
                        .arg(count < 0 ? 1 : count));
            else if (kind == 1)
                WaitAnimForm->SetWaitText(
                    QCoreApplication::translate("TMainForm", "Reading \"%1\" files information... (%2)")
                        .arg(folder)
                        .arg(index));
        }
        QCoreApplication::processEvents();
        cancel = WaitAnimForm && WaitAnimForm->Cancelled;
    };
}

void ShowWaitText(const QString &text)
{
    if (!WaitAnimForm)
        return;
    WaitAnimForm->SetWaitText(text);
    WaitAnimForm->repaint();
}

} // namespace

void TMessagesForm::ReadButtonLeftClick(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    ReadInfoClick(item ? item->data().toInt() : 1);
}

void TMessagesForm::ReadInfoClick(int tag)
{
    if (!Phone || !Phone->IsConnected())
        return;
    try {
        switch (tag) {
        case 0: ReadMessagesInfo(msgLocalServiceId, true, false); break;
        case 1: ReadMessagesInfo(msgLocalServiceId, true, true); break;
        case 2:
            if (ViewPage == 1)
                ReadMessagesInfo(FolderId, false, false);
            else
                ReadFolderItemClick();
            break;
        default: break;
        }
    } catch (...) {
        TraceCaughtException("MessagesForm.ReadInfoClick");
    }
}

void TMessagesForm::ReadFolderItemClick()
{
    const TMessageData *folder = folderModel_->EntryOf(ui->MsgFoldersGrid->currentIndex());
    if (!folder)
        return;
    const int kind = folder->Message.GetEntryKind();
    if (kind == mekService || kind == mekFolder)
        ReadMessagesInfo(folder->Message.Id, false, false);
}

void TMessagesForm::ReadMessagesInfo(qint32 folderId, bool allFolders, bool newListing)
{
    if (!Phone || !Phone->IsConnected() || !Messages)
        return;
    const QString waitText =
        allFolders ? tr("Reading messages information... Wait, please.")
                   : tr("Scanning \"%1\" messages information...").arg(GetFolderName(folderId));
    reading_ = true;
    host_.BeginBusy(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWaitAnimForm::ShowForm();
    if (WaitAnimForm) {
        WaitAnimForm->SetAnimationKind(0);
        ShowWaitText(waitText);
    }
    const TFilePartProgress progress = WaitWindowProgress();
    TPhoneService *service = Phone->Service(TPhoneServiceRole::Messages);
    bool cancelled = false;
    bool ok = false;
    // The entries the phone listed that the read could not bring whole.
    int notReadWhole = 0;
    if (!allFolders) {
        ok = Messages->ReadFolder(folderId, progress, cancelled);
        notReadWhole = Messages->EntriesNotReadWhole;
        // The tree shows what the read brought, whole or not.
        if (Phone && service)
            Phone->UpdatePhoneTree(TTreeChange::Of(service));
    } else {
        // Folders the phone no longer lists end up only on the computer.
        QHash<qint32, quint8> formerStates;
        if (const TMessageData *local = Messages->FindEntry(msgLocalServiceId)) {
            for (qint32 id : local->Children.Values()) {
                if (TMessageData *folder = Messages->FindEntry(id)) {
                    formerStates.insert(id, folder->State);
                    folder->SetState(1);
                }
            }
        }
        QList<qint32> folders;
        ok = Messages->ReadFolderTree(folders);
        // Only a listing the phone gave whole tells which folders it no
        // longer holds.
        const bool listedWhole = ok && Messages->EntriesNotReadWhole == 0;
        notReadWhole = Messages->EntriesNotReadWhole;
        for (qsizetype i = 0; ok && i < folders.size(); ++i) {
            const qint32 id = folders.at(i);
            ShowWaitText(tr("Scanning \"%1\" messages information...").arg(GetFolderName(id)));
            ok = newListing ? Messages->ReadFolderNew(id, progress, cancelled)
                            : Messages->ReadFolder(id, progress, cancelled);
            notReadWhole += Messages->EntriesNotReadWhole;
        }
        // A folder the read found on the phone holds state 0 again. One
        // still marked is gone only when a whole listing left it out and the
        // read ended whole; any other (its own reply refused or lost, a read
        // cut off before it) keeps what it was.
        for (auto it = formerStates.cbegin(); it != formerStates.cend(); ++it) {
            TMessageData *folder = Messages ? Messages->FindEntry(it.key()) : nullptr;
            if (!folder || folder->State != 1)
                continue;
            if (!ok || !listedWhole || folders.contains(it.key()))
                folder->SetState(it.value());
        }
        if (ok && Phone && service)
            Phone->UpdatePhoneTree(TTreeChange::Of(service));
    }
    if (WaitAnimForm)
        WaitAnimForm->HideForm();
    QApplication::restoreOverrideCursor();
    if (!ok && !cancelled)
        host_.ShowMessageBox(QMessageBox::Critical, tr("Error reading messages"), QMessageBox::Ok);
    else if (ok && notReadWhole > 0)
        host_.ShowMessageBox(QMessageBox::Warning, MessagesNotReadWholeText(notReadWhole), QMessageBox::Ok);
    host_.EndBusy();
    reading_ = false;
    if (ViewPage == 0) {
        FillFolders(true);
    } else {
        FillMessages(true);
        ui->MsgFilesGrid->setFocus();
    }
}
