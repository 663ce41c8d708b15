// "Add to Contacts" against the simulated agent: a number added to a picked
// contact from a received message reaches the phone with the next write of
// the changed contacts.

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "contacts/PhonebookEntry.h"
#include "link/phone/PhoneServiceFactories.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/Messages.h"
#include "windows/phonebook/UpdateSelect.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

class MessagesContactsLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterContactsService();
        RegisterMessagesService();
        RegisterMessagesWindow();
        services.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Yes); };
        ShowMainWindow(true, false);
        sim = std::make_unique<PhoneSim>(
            PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/everysection.json")));
        StartSim();
        ASSERT_TRUE(WaitFor([&] { return Connected(kIMEI); }));
        phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
    }

    void TearDown() override
    {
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

    // Whether the simulated phone's contact holds a field of that text.
    bool PhoneContactHolds(quint32 id, const QString &text)
    {
        return sim->WithPhone([&](PhoneDescription &p) {
            const SimContact *contact = p.contacts.Find(id);
            if (!contact)
                return false;
            for (const SimContactField &field : contact->fields) {
                QString value;
                for (qsizetype i = 0; i + 1 < field.value.size(); i += 2)
                    value.append(QChar(quint16((quint8(field.value[i]) << 8) | quint8(field.value[i + 1]))));
                if (value == text)
                    return true;
            }
            return false;
        });
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
};

} // namespace

TEST_F(MessagesContactsLinkTest, UpdateExistingReachesThePhoneWithTheNextWriteOfChangedContacts)
{
    auto *contacts = phone->Service<IContactsService>();
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->ReadFromPhone(0, false, {}), 0);
    ASSERT_GT(contacts->Contacts().Count(), 0);
    TMessagesForm *window = ShowNode(phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    window->ReadButtonLeftClick(window->Action("ReadAllInfoItem"));
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    const QModelIndex row = window->FindListNode(PhoneMessages(*phone)->FindEntry(0x100100));
    ASSERT_TRUE(row.isValid());
    window->MessageList()->setCurrentIndex(row);
    ASSERT_TRUE(window->Action("UpdateExistingContactItem")->isEnabled());

    TSymbianPhonebookEntry *picked = nullptr;
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<TUpdateSelectForm *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->ContactsTree->setCurrentItem(picker->ContactsTree->topLevelItem(0));
        picker->SetDetailIndex(7);
        picked = picker->SelectedEntry;
        picker->accept();
    });
    window->Action("UpdateExistingContactItem")->trigger();
    ASSERT_NE(picked, nullptr);
    const quint32 id = quint32(picked->ID());
    EXPECT_FALSE(PhoneContactHolds(id, QStringLiteral("+358401234567")));

    // Only the changed contact travels.
    ASSERT_EQ(contacts->WriteToPhone(true, 0, false, {}), 1);
    EXPECT_TRUE(PhoneContactHolds(id, QStringLiteral("+358401234567")));
}
