// One contact, one copy, against the simulated agent: a phone contact is
// the computer's copy of its id while the string UID proves it (also after
// the user moved it to the computer and back, or the phone numbered its
// contacts anew); two copies with the same content agree, whatever their
// stamps say; and a phone that keeps a contact's stamp when it changes the
// contact still keeps its change from a write.

#include "ContactsPhoneStore.h"
#include "n7650pbkReadRig.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/transport/AgentRequests.h"
#include "link/transport/ComReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace AgentRequest;

const QString kEmail = QStringLiteral("E-Mail");
const QString kMobile = QStringLiteral("Mobil");

// The value of the field `label` of the phone's contact `id`.
QString PhoneText(const PhoneDescription &phone, quint32 id, const QString &label)
{
    const SimContact *contact = phone.contacts.Find(id);
    for (int i = 0; contact && i < contact->fields.size(); ++i) {
        if (contact->fields[i].label == label)
            return UCS2ToWideStr(contact->fields[i].value);
    }
    return QString();
}

// The phone's contact of that string UID.
SimContact *PhoneContactOf(PhoneDescription &phone, const QString &uid)
{
    for (SimContact &contact : phone.contacts.entries) {
        if (contact.uid == uid)
            return &contact;
    }
    return nullptr;
}

// The value of the computer's copy's field `label`.
QString TextOf(const TSymbianPhonebookEntry *entry, const QString &label)
{
    const TSymbianPhoneNumber *field = FieldLabelled(entry, label);
    return field ? field->ValueText() : QString();
}

void SetPhoneText(SimContact &contact, const QString &label, const QString &text)
{
    for (SimContactField &field : contact.fields) {
        if (field.label == label)
            field.value = U(text);
    }
}

// A contact with a first and last name and a mobile number.
SimContact Person(quint32 id, const QString &first, const QString &last, const QString &mobile, const QString &uid)
{
    SimContact contact;
    contact.id = id;
    contact.modified = QDateTime(QDate(2007, 5, 1), QTime(12, 0), Qt::UTC);
    contact.uid = uid;
    contact.fields = {SimContactField::Text({0x1000137d}, 0x1000402e, QStringLiteral("Nachname"), last),
                      SimContactField::Text({0x1000137c}, 0x1000402e, QStringLiteral("Vorname"), first),
                      SimContactField::Text({0x1000130e, 0x10003e71}, 0x1000402a, kMobile, mobile)};
    return contact;
}

class ContactsIdentityTest : public PhonebookRig
{
protected:
    // The simulator on the phone, the service's pauses off, the phone's
    // contacts read; a phone started before goes first, with all the
    // service held of it.
    void Start(PhoneDescription phone = ContactsPhone())
    {
        if (sim) {
            TearDown();
            sim.reset();
            link.reset();
            book.DetachTransport();
            while (book.Count() > 0)
                book.DeleteEntry(0);
            book.TakeDeletedEntries();
            book.CallerGroupList().Clear();
            book.RebuildSpeedDials(true);
        }
        Begin(std::move(phone));
        book.WritePauses.AfterContactMs = 0;
        book.WritePauses.AfterBatchMs = 0;
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        sim->ClearRequests();
    }

    // The phone plugged in again after a broken line, on a new link.
    void Reconnect()
    {
        link->OnDisconnect = nullptr;
        link->Close();
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        link = std::make_unique<TComReader>();
        ASSERT_TRUE(link->OpenDevice(sim->SlavePath(), false));
        sys.Attach(link.get());
        book.AttachTransport(link.get(), book.ModelNumber());
        ASSERT_TRUE(sim->WaitForIdle(3000));
        sim->ClearRequests();
    }

    TSymbianPhonebookEntry *Entry(qint32 id) const
    {
        const int at = book.IndexOfID(id);
        return at >= 0 ? book.GetEntry(at) : nullptr;
    }

    // The computer's copies that hold the string UID.
    QList<TSymbianPhonebookEntry *> CopiesOf(const QString &uid) const
    {
        QList<TSymbianPhonebookEntry *> copies;
        for (int i = 0; i < book.Count(); ++i) {
            if (book.GetEntry(i)->StringUid == uid)
                copies.append(book.GetEntry(i));
        }
        return copies;
    }

    int PhoneContacts() const
    {
        return sim->WithPhone([](PhoneDescription &p) { return int(p.contacts.entries.size()); });
    }

    QList<quint32> Opened() const
    {
        QList<quint32> opened;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == OpenContactForEdit)
                opened.append(GetBE32(f.payload, 1));
        }
        return opened;
    }

    qsizetype Sent(TAgentRequest request) const
    {
        qsizetype count = 0;
        for (const SimFrame &f : sim->Requests())
            count += f.Request() == request ? 1 : 0;
        return count;
    }
};

const QString kAnnaUid = QStringLiteral("a1f3c2e0b5d94b7e-11");

// ---- moved to the computer and back -----------------------------------------

TEST_F(ContactsIdentityTest, AContactMovedToTheComputerAndBackIsWrittenOverItsOwnPhoneCopy)
{
    for (const bool smart : {false, true}) {
        SCOPED_TRACE(smart ? "a fast read between" : "a full read between");
        ASSERT_NO_FATAL_FAILURE(Start());
        const int held = book.Count();
        const int onPhone = PhoneContacts();
        TSymbianPhonebookEntry *anna = Entry(11);
        ASSERT_NE(anna, nullptr);
        anna->SetStorage(1);

        ASSERT_EQ(book.ReadFromPhone(0, smart), 0);
        // The phone's copy is the contact the user moved: no second one
        // comes in, and the user's move stands.
        EXPECT_EQ(book.Count(), held);
        EXPECT_EQ(CopiesOf(kAnnaUid), QList<TSymbianPhonebookEntry *>{anna});
        EXPECT_EQ(anna->ID(), 11);
        EXPECT_EQ(anna->PhoneStorage(), 1);
        EXPECT_TRUE(KeptBesideByRead(book).isEmpty());

        anna->SetStorage(0);
        Edit(anna, kEmail, QStringLiteral("anna@example.net"));
        sim->ClearRequests();
        EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
        EXPECT_EQ(Sent(CreateContact), 0);
        EXPECT_EQ(PhoneContacts(), onPhone);
        EXPECT_EQ(PhoneText(sim->Phone(), 11, kEmail), QStringLiteral("anna@example.net"));
        EXPECT_EQ(book.Count(), held);
    }
}

// ---- the same content is agreement -------------------------------------------

struct SameContentCase
{
    const char *what;
    // The phone gets the user's very change by itself; else the write that
    // sends it loses the commit's answer with the line.
    bool phoneMadeIt;
    // The step that meets the two copies: a read (fast), else a write.
    bool read;
};

TEST_F(ContactsIdentityTest, TwoCopiesWithTheSameContentAgreeAndNeitherIsKeptBeside)
{
    const SameContentCase cases[] = {
        {"the same change on both sides, then a read", true, true},
        {"the same change on both sides, then a write", true, false},
        {"a write whose commit answer was lost, then a read", false, true},
        {"a write whose commit answer was lost, then the next write", false, false},
    };
    const QString changed = QStringLiteral("anna@example.net");
    for (const SameContentCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start());
        const int held = book.Count();
        TSymbianPhonebookEntry *anna = Entry(11);
        Edit(anna, kEmail, changed);
        if (c.phoneMadeIt) {
            sim->WithPhone([&](PhoneDescription &p) {
                SimContact *onPhone = p.contacts.Find(11);
                SetPhoneText(*onPhone, kEmail, changed);
                onPhone->modified = onPhone->modified.addDays(1);
            });
        } else {
            sim->DropReplyAt(CommitContact);
            EXPECT_LT(book.WriteToPhone(true, 0, false), 0);
            ASSERT_NO_FATAL_FAILURE(Reconnect());
            ASSERT_EQ(PhoneText(sim->Phone(), 11, kEmail), changed);
        }
        sim->ClearRequests();

        if (c.read)
            ASSERT_EQ(book.ReadFromPhone(0, true), 0);
        else
            EXPECT_EQ(book.WriteToPhone(true, 0, false), 0);

        EXPECT_EQ(book.Count(), held);
        EXPECT_TRUE(c.read ? KeptBesideByRead(book).isEmpty() : KeptBesideByWrite(book).isEmpty());
        const QList<TSymbianPhonebookEntry *> copies = CopiesOf(kAnnaUid);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copies.first()->ID(), 11);
        EXPECT_EQ(TextOf(copies.first(), kEmail), changed);
        EXPECT_FALSE(copies.first()->Changed);
        EXPECT_EQ(Sent(CommitContact), 0);
    }
}

// ---- a stamp that does not move ----------------------------------------------

TEST_F(ContactsIdentityTest, AChangeThePhoneMadeUnderTheSameStampIsNeverWrittenOver)
{
    struct Case
    {
        const char *what;
        // The user's edit of Anna's mobile number; "Changed data only".
        bool edit;
        bool changedOnly;
    };
    const Case cases[] = {
        {"all contacts, no edit", false, false},
        {"the user's edit, changed data only", true, true},
        {"the user's edit, all contacts", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PhoneDescription phone = ContactsPhone();
        phone.contacts.keepStampOnCommit = true;
        ASSERT_NO_FATAL_FAILURE(Start(std::move(phone)));
        const int held = book.Count();
        TSymbianPhonebookEntry *anna = Entry(11);
        if (c.edit)
            Edit(anna, kMobile, QStringLiteral("+491709999999"));
        // Changed on the handset after the complete read; its stamp stays.
        sim->WithPhone([](PhoneDescription &p) {
            SetPhoneText(*p.contacts.Find(11), kEmail, QStringLiteral("anna@phone.example"));
        });
        const QStringList annaOnPhone = StoreOf(sim->Phone()).value(QStringLiteral("11"));

        EXPECT_EQ(book.WriteToPhone(c.changedOnly, 0, false), 0);
        EXPECT_EQ(StoreOf(sim->Phone()).value(QStringLiteral("11")), annaOnPhone);
        EXPECT_FALSE(Opened().contains(11u));
        if (c.edit) {
            EXPECT_EQ(book.Count(), held + 1);
            EXPECT_EQ(KeptBesideByWrite(book), QStringList{anna->GetDisplayName()});
            EXPECT_TRUE(anna->Changed);
        } else {
            EXPECT_EQ(book.Count(), held);
            EXPECT_TRUE(KeptBesideByWrite(book).isEmpty());
        }
    }
}

// ---- a phone that numbered its contacts anew ---------------------------------

struct RenumberedCase
{
    const char *what;
    // The phone gives its contacts new string UIDs as it numbers them anew.
    bool newUids;
    // A namesake made on the handset, listed before the others.
    bool namesakeOnPhone;
};

TEST_F(ContactsIdentityTest, NamesakesOnAPhoneThatNumberedItsContactsAnewAreNeverBoundCrosswise)
{
    const RenumberedCase cases[] = {
        {"the string UIDs kept", false, false},
        {"the string UIDs kept, a namesake made on the phone", false, true},
        {"new string UIDs, a namesake made on the phone", true, true},
    };
    const QString max = QStringLiteral("Max");
    const QString muster = QStringLiteral("Muster");
    for (const RenumberedCase &c : cases) {
        SCOPED_TRACE(c.what);
        PhoneDescription phone = ContactsPhone();
        // Two namesakes, written at the same minute.
        phone.contacts.entries.append(Person(21, max, muster, QStringLiteral("+491111"), QStringLiteral("uid-21")));
        phone.contacts.entries.append(Person(22, max, muster, QStringLiteral("+492222"), QStringLiteral("uid-22")));
        ASSERT_NO_FATAL_FAILURE(Start(std::move(phone)));
        const int held = book.Count();
        Edit(Entry(21), kMobile, QStringLiteral("+491111-new"));

        sim->WithPhone([&](PhoneDescription &p) {
            p.contacts.Renumber(500);
            if (c.newUids) {
                for (SimContact &contact : p.contacts.entries)
                    contact.uid = QStringLiteral("renumbered-%1").arg(contact.id);
            }
            if (c.namesakeOnPhone)
                p.contacts.entries.prepend(Person(400, max, muster, QStringLiteral("+493333"), QStringLiteral("uid-400")));
        });
        // Where each one is on the phone now: by its number.
        const auto phoneIdOf = [this](const QString &mobile) {
            return sim->WithPhone([&](PhoneDescription &p) {
                for (const SimContact &contact : p.contacts.entries) {
                    if (PhoneText(p, contact.id, kMobile) == mobile)
                        return qint32(contact.id);
                }
                return qint32(0);
            });
        };
        const qint32 first = phoneIdOf(QStringLiteral("+491111"));
        const qint32 second = phoneIdOf(QStringLiteral("+492222"));

        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        EXPECT_EQ(book.Count(), held + (c.namesakeOnPhone ? 1 : 0));
        EXPECT_TRUE(KeptBesideByRead(book).isEmpty());
        EXPECT_EQ(book.ContactsReport.Count(TCopyDone::BoundByName), 0);
        ASSERT_NE(Entry(first), nullptr);
        EXPECT_TRUE(Entry(first)->Changed);
        EXPECT_EQ(TextOf(Entry(first), kMobile), QStringLiteral("+491111-new"));
        ASSERT_NE(Entry(second), nullptr);
        EXPECT_FALSE(Entry(second)->Changed);
        EXPECT_EQ(TextOf(Entry(second), kMobile), QStringLiteral("+492222"));

        // The user's edit goes to its own contact, and no one's number is lost.
        EXPECT_EQ(book.WriteToPhone(true, 0, false), 1);
        EXPECT_EQ(PhoneText(sim->Phone(), quint32(first), kMobile), QStringLiteral("+491111-new"));
        EXPECT_EQ(PhoneText(sim->Phone(), quint32(second), kMobile), QStringLiteral("+492222"));
        if (c.namesakeOnPhone) {
            EXPECT_EQ(PhoneText(sim->Phone(), 400, kMobile), QStringLiteral("+493333"));
        }
    }
}

struct NameOnlyCase
{
    const char *what;
    // The string UIDs the phone gives as it numbers its contacts anew:
    // none, or new ones.
    bool noUids;
    // A namesake of Anna's made on the handset.
    bool namesake;
    // Anna's copy here is the phone's renumbered one, told by name alone.
    bool bound;
};

TEST_F(ContactsIdentityTest, AContactThatOnlyItsNameTiesToTheComputersIsBoundOnlyWhenAloneAndTheUserIsTold)
{
    const NameOnlyCase cases[] = {
        {"no string UIDs, one of the name on each side", true, false, true},
        {"no string UIDs, a namesake made on the phone", true, true, false},
        {"new string UIDs: another contact", false, false, false},
    };
    for (const NameOnlyCase &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Start());
        const int held = book.Count();
        TSymbianPhonebookEntry *anna = Entry(11);
        const QString name = anna->GetDisplayName();
        // Bound to its desktop card, which follows the contact's copy.
        anna->Desktop.Uid = QStringLiteral("desktop-anna");
        // Numbered anew, Anna changed on the handset under her old time.
        sim->WithPhone([&](PhoneDescription &p) {
            SimContact *onPhone = PhoneContactOf(p, kAnnaUid);
            SetPhoneText(*onPhone, kEmail, QStringLiteral("anna@phone.example"));
            p.contacts.Renumber(500);
            for (SimContact &contact : p.contacts.entries)
                contact.uid = c.noUids ? QString() : QStringLiteral("renumbered-%1").arg(contact.id);
            if (c.namesake) {
                SimContact other = *p.contacts.Find(500);
                other.id = 400;
                SetPhoneText(other, kEmail, QStringLiteral("other.anna@example.org"));
                p.contacts.entries.prepend(other);
            }
        });

        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
        ASSERT_NE(Entry(500), nullptr);
        EXPECT_EQ(TextOf(Entry(500), kEmail), QStringLiteral("anna@phone.example"));
        EXPECT_EQ(Entry(11), nullptr);
        EXPECT_EQ(book.Count(), held + (c.namesake ? 1 : 0));
        if (c.bound) {
            // The computer's copy took the phone's: the same contact still.
            EXPECT_EQ(Entry(500)->Desktop.Uid, QStringLiteral("desktop-anna"));
            EXPECT_EQ(book.ContactsReport.Names(TCopyDone::BoundByName), QStringList{name});
            EXPECT_TRUE(
                WithBoundByNameText(QString(), book.ContactsReport.Names(TCopyDone::BoundByName)).contains(name));
        } else {
            EXPECT_TRUE(Entry(500)->Desktop.Uid.isEmpty());
            EXPECT_EQ(book.ContactsReport.Count(TCopyDone::BoundByName), 0);
        }
        EXPECT_TRUE(KeptBesideByRead(book).isEmpty());
    }
}

} // namespace
