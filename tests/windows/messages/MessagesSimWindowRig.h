#pragma once
// The messages window in the real main window over a phone that arrives
// through the simulated agent. The rigs built on it choose the phone; this
// one registers the section, keeps every message box's text (answered with
// `boxAnswer`) and puts back the messages options and the editor a test
// leaves behind.

#include "link/phone/PhoneServiceFactories.h"
#include "link/transport/AgentRequests.h"
#include "options/OptionsModel.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/Messages.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QMessageBox>

#include <algorithm>
#include <vector>

// The entry types and the SMS transport that a simulated phone's entries
// carry, for the entries a test places in its store.
inline constexpr quint32 kSimFolderType = 0x10000F69;
inline constexpr quint32 kSimMessageType = 0x10000F6A;
inline constexpr quint32 kSimSmsMtm = 0x1000102C;

class MessagesSimWindowRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
        RegisterMessagesWindow();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(boxAnswer);
        };
        ShowMainWindow(true, false);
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

    // The phone of `description` arriving through the simulated agent;
    // false when it did not connect.
    bool Arrive(const PhoneDescription &description)
    {
        sim = std::make_unique<PhoneSim>(description);
        StartSim();
        if (!WaitFor([&] { return Connected(description.identity.imei); }))
            return false;
        phone = phones.GetPhone(phones.IndexOfIMEI(description.identity.imei));
        return phone != nullptr;
    }
    // The phone of a file of tools/phonesim/phones, as it stands.
    bool Arrive(const char *phoneFile)
    {
        return Arrive(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/") + QLatin1String(phoneFile)));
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

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
    QStringList boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Yes;
    TSMSPage optionsBefore;
};
