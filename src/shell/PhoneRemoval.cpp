/*
 * Removes the current phone in two stages. The first asks the user, then disconnects the phone,
 * takes it out of the tree and the phone list and deletes its data folder, with the finder, tree
 * repainting and section changes held back meanwhile. Ownership moves from the list to a local
 * pointer and on to the form's phoneToFree_, so the object outlives the code that still uses it.
 * The second stage, after RemovePhoneTimer has been started, destroys the object and refreshes the
 * folder list.
 */
#include "shell/PhoneRemoval.h"

#include "link/core/Guarded.h"
#include "link/core/LocalFiles.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/PhoneFind.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "shell/WindowMessages.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <memory>

TPhoneRemoval::TPhoneRemoval(TMainForm &form) : form_(form)
{
}

void TPhoneRemoval::RemoveCurrentPhone()
{
    IPhone *phone = form_.phone_;
    // An active timer means an earlier phone still waits in phoneToFree_; a second removal now
    // would overwrite that pointer and destroy the phone early.
    if (form_.RemovePhoneTimer->isActive() || !phone || form_.treeEventsCount_ > 0 || form_.SectionSwitchRunning)
        return;
    if (!form_.AskWarning(
            tr("Removing the phone will erase its data from disk. Do you want to remove the current phone?")))
        return;
    CallLogger.Log("PhoneRemoveItemClick");
    TPhoneFinder *finder = form_.services_.Finder;
    if (finder)
        finder->SetActive(false);
    form_.PhoneTree->setUpdatesEnabled(false);
    form_.WholePhoneRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the try block so that a phone already taken from the list survives an
    // exception thrown later.
    std::unique_ptr<IPhone> toFree;
    bool busyTaken = false;
    bool failed = false;
    QString failure;
    try {
        form_.PhoneTree->clearFocus();
        form_.ProcessPending();
        phone->Disconnect();
        form_.PhoneTree->FocusNode(form_.PhoneTree->Nodes().RootNode());
        form_.BeginBusy(true);
        busyTaken = true;
        CallLogger.Log("PhoneRemoveItemClick - 1");
        TTreeNode *node = form_.PhoneNode(phone);
        if (node)
            form_.PhoneTree->Nodes().DeleteChildren(node);
        CallLogger.Log("PhoneRemoveItemClick - 2");
        if (node) {
            // Tree events are off only while the node itself goes; the scope guard turns them on
            // again even if DeleteNode throws.
            form_.DisableTreeEvents();
            const auto enable = qScopeGuard([this] { form_.EnableTreeEvents(); });
            form_.PhoneTree->Nodes().DeleteNode(node);
        }
        phone->SetTree(nullptr);
        CallLogger.Log("PhoneRemoveItemClick - 3");
        if (form_.phone_ == phone)
            form_.SetPhone(nullptr);
        phone->OnDisconnected = nullptr;
        // With an empty IMEI the list entry and the folder are both left alone, since nothing
        // identifies them.
        const QString imei = phone->GetIMEI();
        if (!imei.isEmpty()) {
            Guarded("PhoneRemoveItemClick - delete", [&] {
                const int index = form_.services_.Phones ? form_.services_.Phones->IndexOfIMEI(imei) : -1;
                if (index < 0)
                    CallLogger.Log(QStringLiteral("PhoneRemoveItemClick: Phone with IMEI=\"%1\" not found!").arg(imei));
                else
                    toFree = form_.services_.Phones->Delete(index);
                // Only the folder named by the phone's own valid IMEI
                // inside the folder of its kind; links are not followed.
                if (IsValidIMEI(imei)) {
                    // The raw pointer is still valid after Delete, because toFree now owns the
                    // object.
                    const QString folder = phone->GetDataDir();
                    const TPhoneFolderKind kind =
                        phone->IsWinCE() ? TPhoneFolderKind::WindowsMobile : TPhoneFolderKind::Symbian;
                    // absoluteFilePath does not resolve symbolic links, which is why the condition
                    // below tests for a link separately.
                    const QString expected = QFileInfo(PhoneDataFolder::PathOf(imei, kind)).absoluteFilePath();
                    if (!folder.isEmpty() && QFileInfo(folder).absoluteFilePath() == expected
                        && !QFileInfo(folder).isSymLink())
                        DeleteDirectory(folder, true);
                    else
                        CallLogger.Log("PhoneRemoveItemClick - folder not the phone's own");
                }
            });
        }
        CallLogger.Log("PhoneRemoveItemClick - 4");
        CallLogger.Log("PhoneRemoveItemClick - 5");
        if (form_.services_.MyPhonesForm)
            Guarded("MyPhonesForm",
                    [this] { form_.PostToSection(form_.services_.MyPhonesForm(), WM_UPDATE_PHONE_STATUS); });
        // Cleared before the call, so that an exception from here on cannot make the cleanup below
        // end the busy state twice.
        busyTaken = false;
        form_.EndBusy();
        CallLogger.Log("PhoneRemoveItemClick - 6");
        Guarded("PhoneRemoveItemClick - focus", [this] {
            form_.PhoneTree->FocusNode(form_.PhoneTree->Nodes().RootNode());
        });
    } catch (const std::exception &error) {
        failed = true;
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failed = true;
    }
    // True only when an exception struck between BeginBusy and the normal EndBusy.
    if (busyTaken) {
        CallLogger.Log("PhoneRemoveItemClick - 5");
        form_.EndBusy();
    }
    // From here the state set before the try block is restored, on success and failure alike.
    if (finder)
        finder->SetActive(true);
    QApplication::restoreOverrideCursor();
    form_.WholePhoneRunning = false;
    form_.PhoneTree->setUpdatesEnabled(true);
    if (failed) {
        CallLogger.Log(QStringLiteral("Exception - PhoneRemoveItemClick: %1").arg(failure));
        // The phone object stays with whoever still holds it.
        if (toFree)
            form_.phoneToFree_ = std::move(toFree);
        form_.ShowError(failure.isEmpty() ? tr("The phone could not be removed.") : failure);
        form_.UpdateStatusBar();
        return;
    }
    if (toFree) {
        form_.phoneToFree_ = std::move(toFree);
        form_.RemovePhoneTimer->start();
    }
    form_.UpdateStatusBar();
    CallLogger.Log("Exit - PhoneRemoveItemClick");
}

void TPhoneRemoval::FreeRemovedPhone()
{
    form_.RemovePhoneTimer->stop();
    // Destroys the phone, so no pointer to it may be used after this.
    form_.phoneToFree_.reset();
    form_.RefreshFolderList();
}
