// "Add to Contacts" against the simulated agent: a number added to a picked
// contact from a received message reaches the phone with the next write of
// the changed contacts.

#include "MessagesSimWindowRig.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/Messages.h"
#include "windows/phonebook/dialogs/UpdateSelect.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

namespace {

class MessagesContactsLinkTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        // Registered after the rig took its list, so that its end takes
        // the contacts away again.
        RegisterContactsService();
        ASSERT_TRUE(Arrive("everysection.json"));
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
};

} // namespace

TEST_F(MessagesContactsLinkTest, UpdateExistingReachesThePhoneWithTheNextWriteOfChangedContacts)
{
    auto *contacts = phone->Service<IContactsService>();
    ASSERT_NE(contacts, nullptr);
    ASSERT_EQ(contacts->ReadFromPhone(0, false, {}), 0);
    ASSERT_GT(contacts->Contacts().Count(), 0);
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    const QModelIndex row = window->FindListNode(PhoneMessages(*phone)->FindEntry(0x100100));
    ASSERT_TRUE(row.isValid());
    window->MessageList()->setCurrentIndex(row);
    ASSERT_TRUE(window->Action("UpdateExistingContactItem")->isEnabled());

    TSymbianPhonebookEntry *picked = nullptr;
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<TUpdateSelectForm *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto *contacts = FormControl<QTreeWidget>(*picker, "ContactsTree");
        contacts->setCurrentItem(contacts->topLevelItem(0));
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
