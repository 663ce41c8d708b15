// The contacts service's writing requests one by one: the payload each one
// sends and what it makes of the agent's reply, answered by hand so that the
// bytes are the agent's as documented, whatever the simulated database does.

#include "n7650pbkReadRig.h"

#include "link/core/Converters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace AgentRequest;

// The upload tests expect this exact path, both as the counted name in the payload and as the
// place where the simulated phone holds the bytes.
const QString kTempFile = QStringLiteral("C:\\System\\Apps\\ZDLAgent\\TempPic.jpg");

// One row of the status table: a call on the phonebook, the request it must raise and the exact
// bytes that request must carry.
struct StatusCase
{
    const char *what;
    TAgentRequest request;
    std::function<int(T7650Phonebook &)> send;
    QByteArray payload;
};

// Replaces the simulator's answer for chosen requests only. The others, such as those of a file
// upload, still go to the simulator, which is why FileOnPhone can show the uploaded bytes.
class PhonebookWriteRequestTest : public PhonebookRig
{
protected:
    void SetUp() override { Begin(); }

    // Answers `request` with `reply` and keeps what it was sent.
    void Expect(TAgentRequest request, const QByteArray &reply)
    {
        // The reply is captured by value because the handler runs long after Expect has returned.
        // The tests call Expect again for the same request to change its answer.
        sim->On(request, [this, reply](const SimRequest &rq, SimReply &rp) {
            sent.append(rq.payload);
            rp.payload = reply;
        });
    }

    // Payloads in order of arrival, from requests set up through Expect only. It grows across
    // calls, so tests either clear it or look at the last entry.
    QList<QByteArray> sent;
};

TEST_F(PhonebookWriteRequestTest, StatusRequestsSendTheirIdsAndAnswerTheStatusByte)
{
    // Identifiers travel as four bytes, high byte first, so group 101 ends in 65 hex. Field
    // indexes and the speed dial numbers take two bytes each.
    const QList<StatusCase> cases = {
        {"join a group", AddContactToGroup, [](T7650Phonebook &b) { return b.AddToGroup(11, 101); },
         H("0000000b 00000065")},
        {"leave a group", RemoveContactFromGroup, [](T7650Phonebook &b) { return b.RemoveFromGroup(11, 101); },
         H("0000000b 00000065")},
        {"pack", CompactContactsDatabase, [](T7650Phonebook &b) { return b.CompactDatabase(); }, QByteArray()},
        {"rename a group", RenameCallerGroup,
         [](T7650Phonebook &b) { return b.RenameCallerGroup(102, QStringLiteral("Kollegen")); },
         H("00000066") + CountedU(QStringLiteral("Kollegen"))},
        {"set a speed dial", AgentRequest::SetSpeedDial,
         [](T7650Phonebook &b) { return b.SetSpeedDial(12, 2, 5); }, H("0000000c 0002 0005")},
        {"clear a speed dial", ClearSpeedDial, [](T7650Phonebook &b) { return b.ClearSpeedDial(12, 5); },
         H("0000000c 0005")},
        {"open a contact", OpenContactForEdit, [](T7650Phonebook &b) { return b.OpenContactForEdit(13); },
         H("0000000d")},
        {"delete a field", DeleteContactField, [](T7650Phonebook &b) { return b.DeleteField(3); }, H("0003")},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The status word's low byte, as the agent's negative codes end in.
        for (const auto &[reply, status] : {std::pair{H("0000"), 0}, std::pair{H("ffec"), 20}}) {
            // Emptied on each pass so that the comparison below also proves that the call sent its
            // request exactly once. An empty payload still counts as one entry.
            sent.clear();
            Expect(c.request, reply);
            // ffec is -20 as a signed word, and the call gives it back as positive 20.
            EXPECT_EQ(c.send(book), status);
            EXPECT_EQ(sent, QList<QByteArray>{c.payload});
        }
        // No reply is the link's own failure.
        sim->On(c.request, [](const SimRequest &, SimReply &rp) { rp.NoReply(); });
        // A short wait keeps the unanswered calls from holding up the test for the full default
        // timeout.
        book.Timeout = 300;
        // Compacting is left out here, so this table says nothing about what it returns when no
        // reply comes.
        if (c.request != CompactContactsDatabase) {
            EXPECT_EQ(c.send(book), pbNoReply);
        }
        // The same phonebook serves the next row, which must start with the normal timeout again.
        book.Timeout = T7650Phonebook::DefaultTimeout;
    }
}

TEST_F(PhonebookWriteRequestTest, NewContactsAndGroupsAnswerTheirIdentifiers)
{
    Expect(CreateContact, H("00000010"));
    qint32 id = -1;
    EXPECT_EQ(book.CreateContact(id), 0);
    EXPECT_EQ(id, 16);
    // A zero identifier means that no contact was made: the call returns 1 and overwrites the 16
    // left from the call before.
    Expect(CreateContact, H("00000000"));
    EXPECT_EQ(book.CreateContact(id), 1);
    EXPECT_EQ(id, 0);

    Expect(CreateCallerGroup, H("00000067"));
    EXPECT_EQ(book.CreateCallerGroup(QStringLiteral("Freunde"), id), 0);
    EXPECT_EQ(id, 103);
    // The name travels without a length.
    EXPECT_EQ(sent.last(), CountedU(QStringLiteral("Freunde")).mid(2));
    // One byte is too short for a four-byte identifier, so this too counts as a failure.
    Expect(CreateCallerGroup, H("00"));
    EXPECT_EQ(book.CreateCallerGroup(QStringLiteral("Freunde"), id), 1);
}

TEST_F(PhonebookWriteRequestTest, ACommitAnswersTheNewTimeAndStringUid)
{
    const QByteArray time = H("07d7 04 02 12 15 00");  // 2007-04-02 18:21:00
    const QByteArray uid = CountedU(QStringLiteral("a1f3-16"));
    struct CommitCase
    {
        const char *what;
        QByteArray reply;
        int status;
        bool hasTime;
        QString uid;
    };
    // The time and the UID are each optional after the status. In the fourth row the count claims
    // 255 characters but only one follows: the UID is dropped, while the status and the time
    // before it still stand.
    const QList<CommitCase> cases = {
        {"status, time and UID", H("0000") + time + H("00") + uid, 0, true, QStringLiteral("a1f3-16")},
        {"status and time", H("0000") + time + H("00"), 0, true, QString()},
        {"status alone", H("0000"), 0, false, QString()},
        {"a UID whose count runs past the reply", H("0000") + time + H("00 00ff 0041"), 0, true, QString()},
        {"a refusal", H("ffec"), 20, false, QString()},
    };
    for (const CommitCase &c : cases) {
        SCOPED_TRACE(c.what);
        Expect(CommitContact, c.reply);
        // Both results start afresh for each row, so a value left from an earlier row can't pass
        // for one that was read from this reply.
        TDateTime modified = 0;
        QString stringUid;
        EXPECT_EQ(book.CommitContact(modified, stringUid), c.status);
        EXPECT_EQ(modified != 0, c.hasTime);
        if (c.hasTime) {
            EXPECT_EQ(modified, GetDateTime7(time, 1));
        }
        EXPECT_EQ(stringUid, c.uid);
        EXPECT_TRUE(sent.last().isEmpty());
    }
}

TEST_F(PhonebookWriteRequestTest, AnAddedFieldCarriesItsValueByKind)
{
    TPBNewField field;
    field.Label = QStringLiteral("Büro");
    field.FieldTypes = {0x1000130e, 0x100039da};
    field.VCardType = 0x1000402a;
    field.Attributes = {1, 0, 0, 0, 1};
    // The part that follows the value whatever its kind: a count of two field types, the types
    // themselves, the vCard type, then one byte for each of the five attributes.
    const QByteArray tail = H("0002 1000130e 100039da 1000402a 01 00 00 00 01");
    const QByteArray label = CountedU(QStringLiteral("Büro"));

    struct AddCase
    {
        const char *what;
        quint16 kind;
        QByteArray value;  // the value part of the payload
    };
    // Text, date-time and data are all filled in at once, so each row shows that ValueKind alone
    // picks what is sent.
    field.Text = QStringLiteral("+4930123456");
    field.DateTimeValue = GetDateTime7(H("07bc 06 0f 00 00 00"), 1);
    field.Data = QByteArray("\x01\x02\x03", 3);
    const QList<AddCase> cases = {
        {"text", TPBNewField::TextKind, CountedU(QStringLiteral("+4930123456"))},
        {"bytes", TPBNewField::BytesKind, H("0003 010203")},
        {"date-time", TPBNewField::DateTimeKind, H("0007 07bc 06 0f 00 00 00")},
        {"file", TPBNewField::FileKind, CountedU(kTempFile)},
    };
    for (const AddCase &c : cases) {
        SCOPED_TRACE(c.what);
        field.ValueKind = c.kind;
        Expect(AddContactField, H("0000 00000007"));
        qint32 id = 0;
        // Cleared on each pass, so after the loop the request list holds only the traffic of the
        // last row, the file upload checked below.
        sim->ClearRequests();
        EXPECT_EQ(book.AddField(field, id), 0);
        EXPECT_EQ(id, 7);
        EXPECT_EQ(sent.last(), BE16ToBytes(c.kind) + label + c.value + tail);
    }
    // The file goes up first, any older one of that name deleted.
    const QList<TAgentRequest> keys = RequestKeys();
    EXPECT_EQ(keys.first(), AgentRequest::DeleteFile);
    EXPECT_LT(keys.indexOf(CreateFileForWrite), keys.indexOf(AddContactField));
    EXPECT_EQ(FileOnPhone(kTempFile), field.Data);

    // A refusal gives no identifier.
    Expect(AddContactField, H("fffa 00000007"));
    // Starts at -1 so that the 0 expected below must have been written by the call, although the
    // reply carries a 7.
    qint32 id = -1;
    EXPECT_EQ(book.AddField(field, id), 6);
    EXPECT_EQ(id, 0);
}

TEST_F(PhonebookWriteRequestTest, DataThatCannotTravelWholeIsNotSent)
{
    Expect(AddContactField, H("0000 00000007"));
    Expect(UpdateContactField, H("0000"));
    TPBNewField field;
    // One byte over the limit, the smallest size that must be turned down.
    field.Data = QByteArray(T7650Phonebook::MaxFieldData + 1, 'd');
    qint32 id = 0;
    for (const quint16 kind : {TPBNewField::BytesKind, TPBNewField::FileKind}) {
        field.ValueKind = kind;
        EXPECT_EQ(book.AddField(field, id), pbFieldNotSent);
    }
    TPBFieldUpdate update;
    update.Data = field.Data;
    EXPECT_EQ(book.UpdateField(update), pbFieldNotSent);
    EXPECT_TRUE(sent.isEmpty());
    // The size is checked before anything goes out, so not even the deletion or creation of the
    // temporary file reaches the phone.
    EXPECT_EQ(sim->RequestCount(), 0);

    // Nor without a place on the phone to put the file.
    book.SetOwner(nullptr, nullptr);
    // Well within the limit, and the kind is still FileKind from the loop, so only the missing
    // owner can stop this one.
    field.Data = "small";
    EXPECT_EQ(book.AddField(field, id), pbFieldNotSent);
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(PhonebookWriteRequestTest, AnUpdateSendsThePresentPartsWithTheDataBehindTheText)
{
    Expect(UpdateContactField, H("0000"));
    TPBFieldUpdate update;
    update.Index = 4;
    // An attribute set to 0 differs from one left unset: it still raises its presence flag and
    // sends its value byte.
    update.Attributes[0] = 0;
    update.Attributes[1] = 1;
    EXPECT_EQ(book.UpdateField(update), 0);
    // After the index and a zero byte come eleven presence flags. Only the seventh and eighth are
    // set, for the first two attributes, whose values 00 and 01 close the payload.
    EXPECT_EQ(sent.last(), H("0004 00 00 00 00 00 00 00 01 01 00 00 00 00 01"));

    update.Label = QStringLiteral("Mobil");
    update.Text = QStringLiteral("+49");
    update.Data = QByteArray("jpeg");
    update.DateTimeValue = GetDateTime7(H("07d7 04 02 12 15 00"), 1);
    update.UidsToAdd = QList<qint32>{0x101f4cf1};
    update.UidsToRemove = QList<qint32>{0x10006646, 0x10003e70};
    update.VCardType = 0x1000402a;
    update.Attributes = {0, 1, 1, 0};
    EXPECT_EQ(book.UpdateField(update), 0);
    // All eleven flags are set, and the values follow in a fixed order. The data appears only as
    // the counted name of the uploaded file, and each UID list is led by its two-byte count.
    const QByteArray expected = H("0004 00") + H("01 01 01 01 01 01 01 01 01 01 01") +
                                CountedU(QStringLiteral("Mobil")) +
                                CountedU(QStringLiteral("+49")) + CountedU(kTempFile) +
                                H("0007 07d7 04 02 12 15 00") + H("0001 101f4cf1") + H("0002 10006646 10003e70") +
                                H("1000402a") + H("00 01 01 00");
    EXPECT_EQ(sent.last(), expected);
    EXPECT_EQ(FileOnPhone(kTempFile), QByteArray("jpeg"));
}

} // namespace
