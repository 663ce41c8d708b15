#pragma once
// The messages window over a phone that arrives through the simulated agent
// (tools/phonesim/phones/messages.json), read whole and shown by folder in
// the main window, for the commands that talk to the phone.

#include "link/phone/PhoneServiceFactories.h"
#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageOpenCommands.h"
#include "windows/messages/Messages.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

inline const QString kSimWindowIMEI = QStringLiteral("356789012345678");
// A short message in the Inbox, from "+358401234567".
inline constexpr qint32 kInboxSms = 0x100100;

class MessagesSimWindowRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        ShowMainWindow(true, false);
        sim = std::make_unique<PhoneSim>(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/messages.json")));
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return Connected(kSimWindowIMEI); }));
        phone = phones.GetPhone(phones.IndexOfIMEI(kSimWindowIMEI));
        optionsBefore = OptionsModel().SMS;
    }

    void TearDown() override
    {
        delete TShortMessageEditForm::Instance();
        OptionsModel().SMS = optionsBefore;
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkMessaging, {});
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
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

    // Every folder's information read, then the folder shown.
    TMessagesForm *FolderList(qint32 folderId)
    {
        TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
        if (!window)
            return nullptr;
        window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
        return ShowNode(window->FindFolderNode(folderId));
    }
    TMessagesForm *InboxList() { return FolderList(msgInboxId); }

    void Focus(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(PhoneMessages(*phone)->FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->selectionModel()->setCurrentIndex(
            row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // The answer made by the window's item, or by the editor's button after
    // the list opened the message read-only.
    TShortMessageEditForm *Answer(TMessagesForm &window, qint32 id, bool forward, bool fromEditor)
    {
        delete TShortMessageEditForm::Instance();
        Focus(window, id);
        if (!fromEditor) {
            window.Action(forward ? "ForwardItem" : "ReplySenderItem")->trigger();
        } else {
            window.OpenCommands().MsgFilesGridDblClick();
            TShortMessageEditForm *viewer = TShortMessageEditForm::Instance();
            if (!viewer || viewer->GetEditMode() != TShortMessageEditForm::ViewMode)
                return nullptr;
            viewer->Action(forward ? "btnForward" : "btnReply")->trigger();
        }
        return TShortMessageEditForm::Instance();
    }

    static QString Text(TShortMessageEditForm &editor)
    {
        return editor.findChild<QPlainTextEdit *>(QStringLiteral("MessageText"))->toPlainText();
    }
    static QString To(TShortMessageEditForm &editor)
    {
        return editor.findChild<QLineEdit *>(QStringLiteral("EditTo"))->text();
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
    TSMSPage optionsBefore;
};

