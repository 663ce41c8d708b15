// Contacts that a read could not bring whole, against the simulated agent
// with the phone's store read back after each step: a contact cut off by a
// hang-up is not kept, one that lacks a field is marked and read again, and
// no write deletes on the phone a field the read did not bring; a read that
// ends early leaves the speed dials as they were.

#include "ContactsPhoneStore.h"
#include "n7650pbkReadRig.h"

#include "contacts/ContactsProgressTexts.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using namespace AgentRequest;

const QString kNewCompany = QStringLiteral("ООО Новый");
const QString kNewLastName = QStringLiteral("Петров");

// The contacts phone with two more values of contact 12 that the agent
// hands over as files (three with its picture); without 13 and 14, and each
// file one chunk long, so that a sweep over every request stays short.
PhoneDescription ThreeFilesPhone()
{
    PhoneDescription phone = ContactsPhone();
    AddFileValuesOfContact12(phone);
    phone.contacts.entries.removeIf([](const SimContact &c) { return c.id == 13 || c.id == 14; });
    return phone;
}

class ContactsReadInPartTest : public SimSessionRig
{
protected:
    void TearDown() override
    {
        SimSessionRig::TearDown();
        book.reset();
    }

    void OnLinkLost() override
    {
        if (book)
            book->DetachTransport();
    }

    // A new simulator on `phone` and a new, empty contacts service on it.
    void Begin(PhoneDescription phone)
    {
        TearDown();
        sim.reset();
        link.reset();
        ASSERT_NO_FATAL_FAILURE(StartSession(std::move(phone)));
        book = std::make_unique<T7650Phonebook>();
        book->SetOwner(nullptr, &sys);
        sys.GetModelNumberByUID();
        book->AttachTransport(link.get(), qint32(sys.ModelNumber));
        SettleSession();
    }

    // The phone back on a new link after a hang-up; the service keeps what
    // it holds.
    void Reconnect()
    {
        ASSERT_NO_FATAL_FAILURE(ReopenSession());
        book->AttachTransport(link.get(), qint32(sys.ModelNumber));
        SettleSession();
    }

    TSymbianPhonebookEntry *Entry(qint32 id) const
    {
        const int index = book->IndexOfID(id);
        return index >= 0 ? book->GetEntry(index) : nullptr;
    }

    // The n-th ReadContactField (from 1) of a full read that field `field`
    // of contact `id` is.
    int FieldRequestOf(qint32 id, int field) const
    {
        const PhoneDescription phone = sim->Phone();
        int before = int(phone.contacts.templateContact.fields.size());
        for (const SimContact &contact : phone.contacts.entries) {
            if (contact.id == quint32(id))
                return before + field + 1;
            before += int(contact.fields.size());
        }
        return 0;
    }

    void ExpectNoneKeptInPart() const { ExpectNoContactKeptInPart(*book, sim->Phone()); }

    std::unique_ptr<T7650Phonebook> book;
};

TEST_F(ContactsReadInPartTest, AHangUpAtEveryRequestOfAReadKeepsNoContactInPartAndTheNextWriteDeletesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Begin(ThreeFilesPhone()));
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    sim->ClearRequests();
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    const QList<TAgentRequest> order = RequestKeys();
    ASSERT_EQ(CountOf(OpenFileForRead), 3);

    std::printf("hang-up sweep: request index -> request, read result, contact 12 after the read, write result\n");
    for (int n = 0; n < order.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_NO_FATAL_FAILURE(Begin(ThreeFilesPhone()));
        const TPhoneStore before = StoreOf(sim->Phone());
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        const TSymbianPhonebookEntry *cached = Entry(12);

        sim->HangUpAfter(n);
        const qint32 read = book->ReadFromPhone(0, false);
        EXPECT_FALSE(book->Transport() && book->Transport()->Busy);
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        ExpectNoneKeptInPart();
        EXPECT_EQ(book->ContactsReadInPart, 0);
        for (int i = 0; i < book->Count(); ++i)
            EXPECT_EQ(book->GetEntry(i)->PhoneStorage(), 0) << "no contact of the computer's own";
        TSymbianPhonebookEntry *petr = Entry(12);
        const char *kept = !petr ? "gone" : petr == cached ? "cached copy" : "read again";

        ASSERT_NO_FATAL_FAILURE(Edit(petr, QStringLiteral("Firma"), kNewCompany));
        const qint32 written = book->WriteToPhone(true, 0, false);
        EXPECT_EQ(written, 1);
        EXPECT_EQ(StoreOf(sim->Phone()), WithText(before, 12, QStringLiteral("Firma"), kNewCompany));
        EXPECT_TRUE(RequestsOf(ClearSpeedDial).isEmpty());
        std::printf("  %3d -> %d/%d, read %d, %s, write %d\n", n, order.at(n).Group, order.at(n).Command, read,
                    kept, written);
    }
}

TEST_F(ContactsReadInPartTest, AContactReadWithoutAFieldIsMarkedReadAgainAndLosesNothingOnTheNextWrite)
{
    struct Case
    {
        const char *what;
        int unreadField;  // of contact 12
        bool chunk;       // the fault is a file chunk's, else the field's
        bool refuse;      // refused, else the reply lost on the line
        bool reopen = false;  // the header that opens it again for its file refused
    };
    const Case cases[] = {
        {"a refused field", 3, false, true},
        {"a field reply lost on the line", 3, false, false},
        {"an error reply to the picture's file chunk", 4, true, true},
        // Its end went out behind its fields, and 13 opened: the file is
        // fetched with 12 open again (the fifth header of the read).
        {"a refused header that opens it again for its picture's file", 4, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Begin(ContactsPhone()));
        const TPhoneStore before = StoreOf(sim->Phone());
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        const qint32 count = book->Count();
        if (c.reopen)
            sim->RefuseRequest(ReadContactHeader, H("ffff"), 5);
        else if (c.chunk)
            sim->RefuseRequest(ReadFileChunk, QByteArray(65535, '\xEE'));
        else if (c.refuse)
            sim->RefuseRequest(ReadContactField, H("ffee"), FieldRequestOf(12, c.unreadField));
        else
            sim->LoseReplyAt(ReadContactField, FieldRequestOf(12, c.unreadField));

        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        // The copy read in part takes the whole one's place: no second one
        // stays on the computer to be written to the phone.
        EXPECT_EQ(book->Count(), count);
        for (int i = 0; i < book->Count(); ++i)
            EXPECT_EQ(book->GetEntry(i)->PhoneStorage(), 0);
        TSymbianPhonebookEntry *petr = Entry(12);
        ASSERT_NE(petr, nullptr);
        EXPECT_EQ(petr->UnreadFields, QList<qint32>{c.unreadField});
        EXPECT_EQ(book->ContactsReadInPart, 1);
        EXPECT_FALSE(Entry(11)->ReadInPart());
        // The mark survives the cache.
        TSymbianPhonebookEntry reloaded;
        reloaded.LoadFromString(petr->SaveToString());
        EXPECT_EQ(reloaded.UnreadFields, petr->UnreadFields);

        // An edit of another field goes to the phone; the field the read
        // did not bring stays there.
        ASSERT_NO_FATAL_FAILURE(Edit(petr, QStringLiteral("Nachname"), kNewLastName));
        EXPECT_EQ(book->WriteToPhone(true, 0, false), 1);
        EXPECT_TRUE(RequestsOf(DeleteContactField).isEmpty());
        EXPECT_EQ(StoreOf(sim->Phone()), WithText(before, 12, QStringLiteral("Nachname"), kNewLastName));
        EXPECT_TRUE(Entry(12)->ReadInPart());

        // The fast read reads it again, and then it is whole.
        sim->ClearRequests();
        ASSERT_EQ(book->ReadFromPhone(0, true), 0);
        QList<qint32> readWithFields;
        qint32 open = -1;
        for (const SimFrame &f : sim->Requests()) {
            if (f.Request() == ReadContactHeader)
                open = GetBE32(f.payload, 1);
            if (f.Request() == ReadContactField && !readWithFields.contains(open))
                readWithFields.append(open);
        }
        EXPECT_TRUE(readWithFields.contains(12));
        EXPECT_FALSE(readWithFields.contains(11));
        ASSERT_NE(Entry(12), nullptr);
        EXPECT_FALSE(Entry(12)->ReadInPart());
        EXPECT_EQ(book->ContactsReadInPart, 0);
        ExpectNoneKeptInPart();
        // The whole copy takes the place of the one read in part.
        EXPECT_EQ(book->Count(), count);
        for (int i = 0; i < book->Count(); ++i)
            EXPECT_EQ(book->GetEntry(i)->PhoneStorage(), 0);
    }
}

TEST_F(ContactsReadInPartTest, AValueFileReceivedWholeIsKeptWhenTheAgentCannotDeleteIt)
{
    ASSERT_NO_FATAL_FAILURE(Begin(ContactsPhone()));
    // KErrInUse, and then a reply lost on the line.
    sim->RefuseRequest(AgentRequest::DeleteFile, H("ffe4"));
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    ExpectNoneKeptInPart();
    EXPECT_EQ(book->ContactsReadInPart, 0);

    sim->LoseReplyAt(AgentRequest::DeleteFile);
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    ExpectNoneKeptInPart();
    EXPECT_EQ(book->ContactsReadInPart, 0);
}

TEST_F(ContactsReadInPartTest, AHangUpWhileAValueFileIsFetchedKeepsTheCachedContact)
{
    ASSERT_NO_FATAL_FAILURE(Begin(ThreeFilesPhone()));
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    const TSymbianPhonebookEntry *cached = Entry(12);
    const TPhoneStore before = StoreOf(sim->Phone());
    for (const TAgentRequest at : {OpenFileForRead, ReadFileChunk, CloseFile}) {
        SCOPED_TRACE(at.Command);
        sim->HangUpAt(at, 2);
        EXPECT_GT(book->ReadFromPhone(0, false), 0);
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        EXPECT_EQ(Entry(12), cached);
        ExpectNoneKeptInPart();
        // The fast read does not take the old copy for the phone's.
        sim->ClearRequests();
        ASSERT_EQ(book->ReadFromPhone(0, true), 0);
        ExpectNoneKeptInPart();
        cached = Entry(12);
    }
    ASSERT_NO_FATAL_FAILURE(Edit(Entry(12), QStringLiteral("Nachname"), kNewLastName));
    EXPECT_EQ(book->WriteToPhone(true, 0, false), 1);
    EXPECT_EQ(StoreOf(sim->Phone()), WithText(before, 12, QStringLiteral("Nachname"), kNewLastName));
}

TEST_F(ContactsReadInPartTest, AHangUpWhenAContactIsOpenedAgainForItsFilesKeepsItsCachedCopy)
{
    ASSERT_NO_FATAL_FAILURE(Begin(ContactsPhone()));
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    const TSymbianPhonebookEntry *cached = Entry(12);
    const QByteArray record = cached->SaveToString();
    // 12's end and 13's header went out behind its fields: the fifth header
    // opens 12 again for its file, and the line goes with it.
    sim->HangUpAt(ReadContactHeader, 5);
    EXPECT_GT(book->ReadFromPhone(0, false), 0);
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    EXPECT_EQ(Entry(12), cached);
    EXPECT_EQ(Entry(12)->SaveToString(), record);
    EXPECT_EQ(book->ContactsReadInPart, 0);
}

TEST_F(ContactsReadInPartTest, AReadCancelledHalfWayLeavesTheSpeedDialsAndTheNextWriteClearsNone)
{
    for (const int cancelAt : {2, 3, 4}) {
        SCOPED_TRACE(cancelAt);
        ASSERT_NO_FATAL_FAILURE(Begin(ContactsPhone()));
        const TPhoneStore before = StoreOf(sim->Phone());
        ASSERT_EQ(book->ReadFromPhone(0, false), 0);
        const qint32 count = book->Count();

        TPBCallbacks callbacks;
        callbacks.OnProgress = [cancelAt](IPhone *, int, int, qint32, qint32 index, qint32, bool &cancel) {
            cancel = index == cancelAt;
        };
        EXPECT_EQ(book->ReadFromPhone(0, false, callbacks), -pbInterrupted);
        EXPECT_EQ(book->Count(), count);
        for (int position = 1; position <= 9; ++position)
            EXPECT_FALSE(book->SpeedDialChanged(position)) << position;
        ASSERT_NE(book->GetSpeedDial(2), nullptr);
        EXPECT_EQ(book->GetSpeedDial(2)->Entry(), Entry(11));
        ASSERT_NE(book->GetSpeedDial(5), nullptr);
        EXPECT_EQ(book->GetSpeedDial(5)->Entry(), Entry(12));

        ASSERT_NO_FATAL_FAILURE(Edit(Entry(11), QStringLiteral("E-Mail"), QStringLiteral("anna@example.com")));
        sim->ClearRequests();
        EXPECT_EQ(book->WriteToPhone(true, 0, false), 1);
        EXPECT_TRUE(RequestsOf(ClearSpeedDial).isEmpty());
        EXPECT_TRUE(RequestsOf(AgentRequest::SetSpeedDial).isEmpty());
        EXPECT_EQ(StoreOf(sim->Phone()), WithText(before, 11, QStringLiteral("E-Mail"), QStringLiteral("anna@example.com")));
    }
}

TEST(ContactsReadInPartText, TheReadsResultNamesTheContactsNotReadWhole)
{
    EXPECT_EQ(WithReadInPartText(QString(), 0), QString());
    EXPECT_EQ(WithReadInPartText(QStringLiteral("Error"), 0), QStringLiteral("Error"));
    const QString two = WithReadInPartText(QString(), 2);
    EXPECT_TRUE(two.startsWith(QStringLiteral("2 contact(s) could not be read whole"))) << two.toStdString();
    EXPECT_TRUE(WithReadInPartText(QStringLiteral("Error"), 1).startsWith(QStringLiteral("Error.\n1 contact(s)")));
}

TEST(ContactsReadInPartRecord, ARecordWithoutTheMarkReadsAsWhole)
{
    TSymbianPhonebookEntry entry;
    entry.SetID(12);
    entry.UnreadFields = {TSymbianPhonebookEntry::AllFieldsUnread};
    const QByteArray marked = entry.SaveToString();
    entry.UnreadFields.clear();
    const QByteArray whole = entry.SaveToString();
    EXPECT_FALSE(QByteArray::fromBase64(whole).contains("Unread"));

    TSymbianPhonebookEntry loaded;
    loaded.LoadFromString(marked);
    EXPECT_TRUE(loaded.ReadInPart());
    EXPECT_TRUE(loaded.FieldUnread(7));
    loaded.LoadFromString(whole);
    EXPECT_FALSE(loaded.ReadInPart());
}

} // namespace
