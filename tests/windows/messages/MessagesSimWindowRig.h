#pragma once
// The messages window in the real main window over a phone that arrives
// through the simulated agent. The rigs built on it choose the phone; this
// one registers the window, keeps every message box's text (answered with
// `boxAnswer`) and puts back the messages options and the editor a test
// leaves behind.

#include "MessagesServiceSimRig.h"
#include "link/transport/AgentRequests.h"
#include "options/OptionsModel.h"
#include "shell/SectionSwitch.h"
#include "windows/messages/Messages.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QMessageBox>

// The entry types and the SMS transport that a simulated phone's entries
// carry, for the entries a test places in its store.
inline constexpr quint32 kSimFolderType = 0x10000F69;
inline constexpr quint32 kSimMessageType = 0x10000F6A;
inline constexpr quint32 kSimSmsMtm = 0x1000102C;

class MessagesSimWindowRig : public MessagesServiceSimRig
{
protected:
    void SetUp() override
    {
        MessagesServiceSimRig::SetUp();
        RegisterMessagesWindow();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(boxAnswer);
        };
        if (showMainWindowAtSetUp)
            ShowMainWindow(true, false);
        optionsBefore = OptionsModel().SMS;
    }

    void TearDown() override
    {
        delete TShortMessageEditForm::Instance();
        OptionsModel().SMS = optionsBefore;
        MessagesServiceSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
    }

    TMessagesForm *ShowNode(TTreeNode *node)
    {
        if (!node || !form->PhoneTree->FocusNode(node))
            return nullptr;
        form->SectionSwitcher->ChangeNodeTimerTimer();
        WaitFor([&] { return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm()) != nullptr; },
                5000);
        return qobject_cast<TMessagesForm *>(form->SectionSwitcher->ActiveSectionForm());
    }

    // Every folder's information read, then the folder's list shown.
    TMessagesForm *FolderList(qint32 folderId)
    {
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        return ShowNode(window->FindFolderNode(folderId));
    }
    TMessagesForm *InboxList() { return FolderList(msgInboxId); }

    T7650Messages &Messages() const { return *PhoneMessages(*phone); }

    QList<QByteArray> Payloads(TAgentRequest request) const
    {
        QList<QByteArray> payloads;
        for (const SimFrame &frame : sim->Requests()) {
            if (frame.Request() == request)
                payloads.append(frame.payload);
        }
        return payloads;
    }

    bool OnPhone(quint32 id)
    {
        return sim->WithPhone([id](PhoneDescription &p) { return p.messages.Find(id) != nullptr; });
    }

    // Cleared by a rig whose test shows the main window later itself.
    bool showMainWindowAtSetUp = true;
    QStringList boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Yes;
    TSMSPage optionsBefore;
};
