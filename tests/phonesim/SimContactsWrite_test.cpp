// Writing the simulated contacts database: a bare client sends hand-built
// write requests and checks, through the reading requests, that the phone
// serves back what was written.

#include "phonesim/PhoneSim.h"
#include "RawClient.h"
#include "support/AgentRequestPrinter.h"
#include "support/BytesByHand.h"

#include <gtest/gtest.h>

#include <array>

namespace {


// The high byte goes first whatever the byte order of the host, so 0x07d8 travels as 07 d8.
QByteArray BE16(quint16 value)
{
    return QByteArray(1, char(value >> 8)) + char(value & 0xFF);
}

QByteArray BE32(quint32 value)
{
    // The casts keep 16 bits of each half: 0x1000137c becomes 1000 and then 137c.
    return BE16(quint16(value >> 16)) + BE16(quint16(value));
}

// A UID list travels as a 16-bit count followed by four bytes for each UID. An empty list is just
// 0000, so a field without UIDs still carries its count.
QByteArray Uids(std::initializer_list<quint32> uids)
{
    QByteArray bytes = BE16(quint16(uids.size()));
    for (quint32 uid : uids)
        bytes += BE32(uid);
    return bytes;
}

// An AddContactField payload; `value` is the value part as it travels.
QByteArray AddField(quint16 kind, const QString &label, const QByteArray &value, std::initializer_list<quint32> uids,
                    quint32 vcard, const char *attributes = "0000000001")
{
    // The parts have no tags, so their order is the format: kind, counted label, value, UIDs,
    // vCard type, attributes. The attributes are five bytes; the first four come back as the
    // field's flags when it is read, while the fifth is not served.
    return BE16(kind) + CountedU(label) + value + Uids(uids) + BE32(vcard) + H(attributes);
}

// Kind 1 marks a text value, which travels counted like the label. A text field is served back
// under the same kind, see TextField.
QByteArray AddText(const QString &label, const QString &text, std::initializer_list<quint32> uids, quint32 vcard,
                   const char *attributes = "0000000001")
{
    return AddField(1, label, CountedU(text), uids, vcard, attributes);
}

// An UpdateContactField payload: the index, the spare byte, the presence
// bytes (label, text, date-time, UIDs added, UIDs removed, vCard type,
// attributes A to D, data) and the parts as they travel.
QByteArray Update(quint16 index, const char *presence, const QByteArray &parts)
{
    // There are eleven presence bytes, and a part travels only where its byte is 01. "0101"
    // followed by nine zero bytes promises a label and a text, so `parts` must hold exactly those
    // two, in that order.
    return BE16(index) + H("00") + H(presence) + parts;
}

// A field as ReadContactField answers it, with a text value.
QByteArray TextField(quint32 id, const QByteArray &uidsHex, const char *vcardHex, const char *flags,
                     const QString &label, const QString &text)
{
    // UIDs and the vCard type are served as eight hex digits of text each, although they are
    // written as four binary bytes. The count therefore comes from the text length:
    // "1000130E10003E71" has 16 characters, which gives 2. The flags are binary, and 0001 is the
    // text kind.
    return BE32(id) + BE16(quint16(uidsHex.size() / 8)) + uidsHex + vcardHex + H(flags) + CountedU(label) + H("0001") +
           CountedU(text);
}

// The numbers here are what the expected replies are built on. The highest identifier is group 20,
// so the next one created is 21. The clock shows up in commits as 07d8 02 03 04 05 06, contact 11
// has a string UID and contact 12 has neither a UID nor fields. Speed dial 2 starts out with
// contact 12.
const char *const kPhone = R"({
  "identity": { "clock": "2008-02-03T04:05:06" },
  "contacts": {
    "groups": [ { "id": 20, "name": "Family" } ],
    "speedDials": [ { "position": 2, "contact": 12, "number": "+4930" } ],
    "entries": [
      { "id": 11, "modified": "2007-05-31T14:30:00", "groups": [20], "uid": "u11",
        "fields": [
          { "uids": ["0x1000137c"], "vcard": "0x1000402e", "label": "First name", "value": "Anna" },
          { "uids": ["0x1000130e", "0x10003e71"], "vcard": "0x1000402a", "label": "Mobile", "value": "+4917012" },
          { "uids": ["0x1000401c"], "vcard": "0x10004025", "label": "Note", "value": "hello" } ] },
      { "id": 12 }
    ]
  }
})";

// The fields of contact 11 as described.
const QByteArray kAnna = TextField(0, "1000137C", "1000402E", "00000000", u"First name"_qs, u"Anna"_qs);
// The two UIDs are joined without a separator, as they travel; TextField derives the count of 2
// from the 16 digits.
const QByteArray kMobile =
    TextField(1, "1000130E10003E71", "1000402A", "00000000", u"Mobile"_qs, u"+4917012"_qs);
const QByteArray kNote = TextField(2, "1000401C", "10004025", "00000000", u"Note"_qs, u"hello"_qs);

// The same path serves as upload target, as the value named in the field request and as the path
// the phone serves back.
const QString kTempPic = u"C:\\System\\Apps\\ZDLAgent\\TempPic.jpg"_qs;

// One step of a scripted session for Run: what to send and the exact reply payload expected.
// `what` is the text that names the step when it fails.
struct Exchange
{
    const char *what;
    TAgentRequest request;
    QByteArray payload;
    QByteArray reply;
};

// GoogleTest builds a new fixture for each test, so a test starts with an unchanged phone, a
// closed database and a sequence number of 0. Within one test the session state carries over from
// request to request.
class SimContactsWriteTest : public ::testing::Test
{
protected:
    // The simulator has to be started before its path is opened. A fatal failure here keeps the
    // test body from running against a missing client.
    void SetUp() override
    {
        sim = std::make_unique<PhoneSim>(PhoneDescription::FromJson(QByteArray(kPhone), u"write"_qs));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        client = std::make_unique<RawClient>(sim->SlavePath());
        ASSERT_TRUE(client->IsOpen());
    }

    // Sends one request and waits for its reply, so requests do not overlap. A missing reply turns
    // into a readable text that matches no expected payload, instead of an access to an empty
    // optional.
    QByteArray Payload(TAgentRequest request, const QByteArray &payload = {})
    {
        EXPECT_TRUE(client->Write(MakeFrame(request, ++sequence, payload)));
        const auto reply = client->ReadFrame(Deadline);
        return reply ? reply->payload : QByteArray("(no reply)");
    }

    // The steps run in order and build on each other. A mismatch is recorded without stopping, so
    // later failures may be consequences of the first one. Both sides are compared as spaced hex
    // to make a difference readable.
    void Run(const QList<Exchange> &exchanges)
    {
        for (const Exchange &e : exchanges) {
            SCOPED_TRACE(e.what);
            EXPECT_EQ(Payload(e.request, e.payload).toHex(' '), e.reply.toHex(' '));
        }
    }

    // The contact's fields as ReadContactField serves them, up to the
    // "no such field" reply.
    QList<QByteArray> Fields(quint32 contact)
    {
        QList<QByteArray> fields;
        // Reading the header is what opens the contact for ReadContactField. A refusal is a bare
        // two-byte status such as ffff, whereas a real header is longer, so the size tells them
        // apart.
        if (Payload(AgentRequest::ReadContactHeader, BE32(contact)).size() <= 2)
            return {"(no contact)"};
        // The bound keeps the loop finite should the end reply not come; the contacts in these
        // tests have far fewer fields.
        for (quint16 i = 0; i < 100; ++i) {
            const QByteArray field = Payload(AgentRequest::ReadContactField, BE16(i));
            // A served field begins with its four-byte identifier, so the two bytes 0001 cannot be
            // mistaken for one.
            if (field == H("0001"))
                break;
            fields.append(field);
        }
        Payload(AgentRequest::EndReadContact);
        return fields;
    }

    // Uploads a file as the desktop does before it names it in a field.
    void Upload(const QString &path, const QByteArray &bytes)
    {
        // The result is ignored because on a first upload there is no file to delete. Later
        // uploads to the same path start from a clean file this way.
        Payload(AgentRequest::DeleteFile, U(path));
        ASSERT_EQ(Payload(AgentRequest::CreateFileForWrite, U(path)), H("0000"));
        // A block is a 16-bit byte count followed by the bytes. The whole file goes in one block,
        // so this helper suits contents below 64 KB.
        ASSERT_EQ(Payload(AgentRequest::WriteFileBlock, BE16(quint16(bytes.size())) + bytes), H("0000"));
        Payload(AgentRequest::CloseFile);
    }

    QByteArray Download(const QString &path)
    {
        // A distinct text stands for a file that cannot be opened, so that it is not confused with
        // an empty one.
        if (Payload(AgentRequest::OpenFileForRead, U(path)) != H("0000"))
            return "(not there)";
        // One chunk is read, which is enough for the few bytes these tests upload.
        const QByteArray bytes = Payload(AgentRequest::ReadFileChunk, BE16(1));
        Payload(AgentRequest::CloseFile);
        return bytes;
    }

    // Members are destroyed in reverse order, so the client goes before the simulator it is
    // connected to.
    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<RawClient> client;
    // Payload increments this before use, so the first frame of a test carries 1.
    quint16 sequence = 0;
};

// Follows one contact from creation to reading. CreateContact answers the identifier, the edit
// requests then work on the contact opened last, and the commit makes the fields visible to the
// reading requests.
TEST_F(SimContactsWriteTest, ACreatedContactIsListedAndServedBack)
{
    using namespace AgentRequest;
    // The phone makes up a string UID for a contact that has none, and it ends in the contact's
    // identifier, here 21.
    const QString uid = u"0352099001761481-21"_qs;
    // Identifiers are shared between contacts and groups: 11, 12 and 20 are taken, so the new
    // contact is 21 (0x15). In the list reply the first 0003 is where the next page would start,
    // the second is the count, and 01 marks the last page. In the information reply the contact
    // count has gone from 2 to 3.
    Run({
        {"open", OpenContactsDatabase, {}, H("0000")},
        {"create: after every contact and group identifier", CreateContact, {}, BE32(21)},
        {"open for changes", OpenContactForEdit, BE32(21), H("0000")},
        {"first field: its index", AddContactField,
         AddText(u"Vorname"_qs, u"Zoë"_qs, {0x1000137c}, 0x1000402e), H("0000") + BE32(0)},
        {"second field, hidden and private", AddContactField,
         AddText(QString(), u"+4930123"_qs, {0x1000130e, 0x10003e71}, 0x1000402a, "0001010001"), H("0000") + BE32(1)},
        {"commit: the phone's clock and a new string UID", CommitContact, {},
         H("0000 07d8 02 03 04 05 06 00") + CountedU(uid)},
        {"listed after the others", ReadContactIDs, H("0000"), H("0000 0003 0003 01 0000000b 0000000c 00000015")},
        {"counted", ReadContactsDatabaseInfo, {}, H("00000000 0001 00000003")},
        {"header: time, no groups, two fields, the string UID", ReadContactHeader, BE32(21),
         H("0000 07d8 02 03 04 05 06 00 00 00 0000 0002") + CountedU(uid)},
    });
    // The second field was sent with attributes 00 01 01 00 01 and comes back with 00 01 01 00.
    // Its empty label is still served as a counted text.
    EXPECT_EQ(Fields(21), (QList<QByteArray>{
                              TextField(0, "1000137C", "1000402E", "00000000", u"Vorname"_qs, u"Zoë"_qs),
                              TextField(1, "1000130E10003E71", "1000402A", "00010100", QString(), u"+4930123"_qs),
                          }));

    // A contact that has a string UID keeps it.
    Payload(OpenContactForEdit, BE32(11));
    // Committing without an edit still stamps the contact with the phone's clock.
    EXPECT_EQ(Payload(CommitContact), H("0000 07d8 02 03 04 05 06 00") + CountedU(u"u11"_qs));
}

// Each case edits contact 11, commits and compares the complete field list, so a change that
// spills over into a neighbouring field is noticed as well.
TEST_F(SimContactsWriteTest, FieldChangesAreServedAfterTheCommit)
{
    using namespace AgentRequest;
    struct Case
    {
        const char *what;
        QList<Exchange> edits;
        QList<QByteArray> fields;  // contact 11's fields afterwards
    };
    // In the UID case 1000137c is both added and removed and ends up gone, so removal wins within
    // one update. A date-time is written with kind 4 but served with kind 3, and giving a
    // date-time to a text field changes its served kind from 1 to 3. The fields have no
    // identifiers of their own, so after a deletion the note is served with identifier 1 instead
    // of 2. An update cut short promises a label and a text but carries one, and even the label it
    // does carry is not applied.
    const QList<Case> cases = {
        {"text and label of field 1",
         {{"update", UpdateContactField, Update(1, "0101000000000000000000", CountedU(u"Work"_qs) + CountedU(u"+4930999"_qs)),
           H("0000")}},
         {kAnna, TextField(1, "1000130E10003E71", "1000402A", "00000000", u"Work"_qs, u"+4930999"_qs), kNote}},
        {"deleting field 1 of 3 moves field 2 to index 1",
         {{"delete", DeleteContactField, H("0001"), H("0000")}},
         {kAnna, TextField(1, "1000401C", "10004025", "00000000", u"Note"_qs, u"hello"_qs)}},
        {"UIDs added and removed, vCard type, attributes A to D",
         {{"update", UpdateContactField,
           Update(0, "0000000101010101010100", Uids({0x10003e71, 0x1000137c}) + Uids({0x1000137c}) + BE32(0x1000402a) + H("01000101")),
           H("0000")}},
         {TextField(0, "10003E71", "1000402A", "01000101", u"First name"_qs, u"Anna"_qs), kMobile, kNote}},
        {"a date-time in place of a text",
         {{"update", UpdateContactField, Update(2, "0000010000000000000000", H("0007 07d1 02 03 04 05 06")), H("0000")}},
         {kAnna, kMobile, BE32(2) + H("0001") + "1000401C" + "10004025" + H("00000000") + CountedU(u"Note"_qs) +
                              H("0003 0007 07d1 02 03 04 05 06")}},
        {"a date-time field and a bytes field added",
         {{"date-time", AddContactField, AddField(4, u"Birthday"_qs, H("0007 07c2 0c 18 00 00 00"), {0x1000137e}, 0x10004024),
           H("0000") + BE32(3)},
          {"bytes", AddContactField, AddField(2, QString(), H("0003 00ff 7f"), {}, 0), H("0000") + BE32(4)}},
         {kAnna, kMobile, kNote,
          BE32(3) + H("0001") + "1000137E" + "10004024" + H("00000000") + CountedU(u"Birthday"_qs) +
              H("0003 0007 07c2 0c 18 00 00 00"),
          BE32(4) + H("0000") + "00000000" + H("00000000 0000 0002 0003 00ff 7f")}},
        {"refused requests change nothing",
         {{"update past the last field", UpdateContactField, Update(3, "0100000000000000000000", CountedU(u"X"_qs)), H("fffa")},
          {"delete past the last field", DeleteContactField, H("0003"), H("fffa")},
          {"update cut short", UpdateContactField, Update(0, "0101000000000000000000", CountedU(u"X"_qs)), H("fffa")},
          {"add cut short", AddContactField, AddText(u"X"_qs, u"Y"_qs, {}, 0).chopped(1), H("fffa")},
          {"add of an unknown value kind", AddContactField, AddField(7, QString(), H("0000"), {}, 0), H("fffa")},
          {"date-time of the wrong length", AddContactField, AddField(4, QString(), H("0006 07c2 0c 18 00 00"), {}, 0),
           H("fffa")}},
         {kAnna, kMobile, kNote}},
    };
    ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
    // The lambda returns the contact by value, so this copy is not affected by the edits that
    // follow.
    const SimContact original = sim->WithPhone([](PhoneDescription &p) { return *p.contacts.Find(11); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Restored before the contact is opened, so that the edit starts from the three described
        // fields and the cases do not depend on their order.
        sim->WithPhone([&](PhoneDescription &p) { *p.contacts.Find(11) = original; });
        ASSERT_EQ(Payload(OpenContactForEdit, BE32(11)), H("0000"));
        Run(c.edits);
        // Just the status is compared here; the stamp and the string UID behind it are covered by
        // other tests.
        ASSERT_EQ(Payload(CommitContact).left(2), H("0000"));
        const QList<QByteArray> fields = Fields(11);
        // The sizes must match before the loop indexes both lists. Being fatal, this check ends
        // the whole test and not just the current case.
        ASSERT_EQ(fields.size(), c.fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].toHex(' '), c.fields[i].toHex(' ')) << "field " << i;
    }
}

// The field request carries a path, and the phone takes the contents from the file found there.
// Reading the field gives a path again, from which the contents are downloaded separately.
TEST_F(SimContactsWriteTest, AFileValueComesFromTheUploadedFileAndIsServedAsAFile)
{
    using namespace AgentRequest;
    const QByteArray picture = H("ffd8ffe0 0010") + "JFIF";
    ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
    // The agent's folder is there although the phone lists nothing in it.
    Upload(kTempPic, picture);

    // The refused second field leaves no trace: the contact is later served with one field.
    // Contact 12 had no string UID, so the commit gives it one ending in 12.
    Run({
        {"open", OpenContactForEdit, BE32(12), H("0000")},
        {"a file value", AddContactField,
         AddField(5, QString(), CountedU(kTempPic), {0x10005dd1, 0x10004027}, 0x10004027), H("0000") + BE32(0)},
        {"a file that is not there", AddContactField, AddField(5, QString(), CountedU(u"C:\\Nothing.jpg"_qs), {}, 0),
         H("ffff")},
        {"commit", CommitContact, {}, H("0000 07d8 02 03 04 05 06 00") + CountedU(u"0352099001761481-12"_qs)},
    });
    // Two UIDs, the vCard type, no flags, an empty label (0000), then kind 5 with the counted path
    // in place of the picture's bytes.
    const QByteArray served = BE32(0) + H("0002") + "10005DD1" + "10004027" + "10004027" + H("00000000 0000 0005") +
                              CountedU(kTempPic);
    EXPECT_EQ(Fields(12), QList<QByteArray>{served});
    // Follows the reading of the field, whose value names this path.
    EXPECT_EQ(Download(kTempPic), picture);

    // A new picture replaces the value; the data part travels right after
    // the text part, before the attributes.
    const QByteArray second = "second picture";
    // Upload deletes the first picture before writing, so the old contents cannot show through.
    Upload(kTempPic, second);
    // The presence bytes 01 00 00 00 00 00 00 01 00 00 01 announce the label, attribute B and the
    // data. The data's byte is the last one, yet its part comes second, ahead of the attribute's
    // 01.
    Run({
        {"open", OpenContactForEdit, BE32(12), H("0000")},
        {"label, data, attribute B", UpdateContactField,
         Update(0, "0100000000000001000001", CountedU(u"Photo"_qs) + CountedU(kTempPic) + H("01")), H("0000")},
    });
    // Deleting the upload before the commit shows that the contents were taken when the field
    // request was handled. If the phone looked for the file at the commit or later, the download
    // at the end would fail.
    Payload(DeleteFile, U(kTempPic));
    EXPECT_EQ(Payload(CommitContact).left(2), H("0000"));
    // Attribute B is the second flag byte, hence 00010000. The UIDs and the vCard type had no
    // presence byte set and stay as they were.
    EXPECT_EQ(Fields(12), QList<QByteArray>{BE32(0) + H("0002") + "10005DD1" + "10004027" + "10004027" +
                                             H("00010000") + CountedU(u"Photo"_qs) + H("0005") + CountedU(kTempPic)});
    EXPECT_EQ(Download(kTempPic), second);
}

// Membership is checked through the contact's header, which lists its group identifiers, and group
// names through ReadCallerGroupName.
TEST_F(SimContactsWriteTest, CallerGroupsAreCreatedRenamedJoinedAndLeft)
{
    using namespace AgentRequest;
    // The new group takes 21 and the contact created after it 22, from the same numbering. Joining
    // twice succeeds but lists the group once: the header counts 2 groups, 20 and 21. The header's
    // time stays at 2007-05-31 14:30, so joining and leaving do not stamp the contact.
    // CreateCallerGroup takes the bare name while RenameCallerGroup takes a counted one; a count
    // of 0x10 with a single character behind it is refused.
    Run({
        {"open", OpenContactsDatabase, {}, H("0000")},
        {"create", CreateCallerGroup, U(u"Friends"_qs), BE32(21)},
        {"listed", ReadCallerGroupIDs, {}, H("00000014 00000015")},
        {"named", ReadCallerGroupName, BE32(21), H("0000") + CountedU(u"Friends"_qs)},
        {"rename", RenameCallerGroup, BE32(21) + CountedU(u"Близкие"_qs), H("0000")},
        {"renamed", ReadCallerGroupName, BE32(21), H("0000") + CountedU(u"Близкие"_qs)},
        {"join", AddContactToGroup, BE32(11) + BE32(21), H("0000")},
        {"join twice", AddContactToGroup, BE32(11) + BE32(21), H("0000")},
        {"member of both", ReadContactHeader, BE32(11),
         H("0000 07d7 05 1f 0e 1e 00 00 00 00 0002 00000014 00000015 0003") + CountedU(u"u11"_qs)},
        {"leave", RemoveContactFromGroup, BE32(11) + BE32(20), H("0000")},
        {"member of one", ReadContactHeader, BE32(11),
         H("0000 07d7 05 1f 0e 1e 00 00 00 00 0001 00000015 0003") + CountedU(u"u11"_qs)},
        {"counted", ReadContactsDatabaseInfo, {}, H("00000000 0002 00000002")},
        {"a new contact comes after the group", CreateContact, {}, BE32(22)},
        {"join: unknown contact", AddContactToGroup, BE32(99) + BE32(21), H("ffff")},
        {"join: unknown group", AddContactToGroup, BE32(11) + BE32(99), H("ffff")},
        {"join: the template", AddContactToGroup, BE32(0) + BE32(21), H("ffff")},
        {"leave: unknown group", RemoveContactFromGroup, BE32(11) + BE32(99), H("ffff")},
        {"rename: unknown group", RenameCallerGroup, BE32(99) + CountedU(u"X"_qs), H("ffff")},
        {"rename: name cut short", RenameCallerGroup, BE32(21) + H("0010") + U(u"X"_qs), H("fffa")},
    });
}

// A binding names a contact, a field index and a position, and the phone answers a later read with
// the text of that field.
TEST_F(SimContactsWriteTest, SpeedDialsAreBoundAndFreed)
{
    using namespace AgentRequest;
    // Field 1 of contact 11 is the mobile number and field 2 the note, which is why position 2
    // reads "hello" afterwards. Rebinding takes position 2 from contact 12 without freeing it
    // first, but freeing requires the contact that holds the position. The number is served as
    // single bytes without a count. Positions 0 and 10 lie just outside the range, and field 3 is
    // one past the last.
    Run({
        {"open", OpenContactsDatabase, {}, H("0000")},
        {"bind 5 to the mobile number", SetSpeedDial, BE32(11) + BE16(1) + BE16(5), H("0000")},
        {"bound", ReadSpeedDial, BE16(5), H("0000 0000000b") + "+4917012"},
        {"bind 2 anew", SetSpeedDial, BE32(11) + BE16(2) + BE16(2), H("0000")},
        {"bound anew", ReadSpeedDial, BE16(2), H("0000 0000000b") + "hello"},
        {"free: held by another contact", ClearSpeedDial, BE32(12) + BE16(5), H("ffff")},
        {"still bound", ReadSpeedDial, BE16(5), H("0000 0000000b") + "+4917012"},
        {"free", ClearSpeedDial, BE32(11) + BE16(5), H("0000")},
        {"free now", ReadSpeedDial, BE16(5), H("0002")},
        {"free a free position", ClearSpeedDial, BE32(11) + BE16(5), H("0000")},
        {"bind: position 0", SetSpeedDial, BE32(11) + BE16(1) + BE16(0), H("fffa")},
        {"bind: position 10", SetSpeedDial, BE32(11) + BE16(1) + BE16(10), H("fffa")},
        {"bind: unknown contact", SetSpeedDial, BE32(99) + BE16(0) + BE16(3), H("ffff")},
        {"bind: no such field", SetSpeedDial, BE32(11) + BE16(3) + BE16(3), H("fffa")},
        {"free: position 10", ClearSpeedDial, BE32(11) + BE16(10), H("fffa")},
        {"nothing bound by the refusals", ReadSpeedDial, BE16(3), H("0002")},
    });
}

// Two states are needed for writing: an open database, without which the answer is ffee, and for
// field requests and commits a contact opened for changes, without which it is ffff.
TEST_F(SimContactsWriteTest, WritesNeedTheOpenDatabaseAndFieldRequestsAnOpenContact)
{
    using namespace AgentRequest;
    // Both payloads are well formed, so a refusal can come from the state of the session and not
    // from the request.
    const QByteArray text = AddText(u"X"_qs, u"Y"_qs, {}, 0);
    const QByteArray label = Update(0, "0100000000000000000000", CountedU(u"X"_qs));
    // The two creating requests answer an identifier and no status, so a refusal shows as
    // identifier 0. The contacts and groups named here exist on the phone.
    const QList<Exchange> closed = {
        {"create contact: identifier 0", CreateContact, {}, BE32(0)},
        {"create group: identifier 0", CreateCallerGroup, U(u"G"_qs), BE32(0)},
        {"open for changes", OpenContactForEdit, BE32(11), H("ffee")},
        {"add field", AddContactField, text, H("ffee")},
        {"update field", UpdateContactField, label, H("ffee")},
        {"delete field", DeleteContactField, H("0000"), H("ffee")},
        {"commit", CommitContact, {}, H("ffee")},
        {"rename group", RenameCallerGroup, BE32(20) + CountedU(u"G"_qs), H("ffee")},
        {"join", AddContactToGroup, BE32(11) + BE32(20), H("ffee")},
        {"leave", RemoveContactFromGroup, BE32(11) + BE32(20), H("ffee")},
        {"bind speed dial", SetSpeedDial, BE32(11) + BE16(0) + BE16(3), H("ffee")},
        {"free speed dial", ClearSpeedDial, BE32(12) + BE16(2), H("ffee")},
        {"pack", CompactContactsDatabase, {}, H("ffee")},
    };
    {
        SCOPED_TRACE("never opened");
        Run(closed);
    }
    {
        SCOPED_TRACE("a phone that refuses to open it");
        // A failed opening has to leave the database closed, so the same list of refusals is
        // expected again.
        sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = true; });
        ASSERT_EQ(Payload(OpenContactsDatabase), H("0001"));
        Run(closed);
        // Undone so that the opening for the next part of the test succeeds.
        sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = false; });
    }
    // The same requests as above, now with the database open: the status changes from ffee to ffff
    // because what is lacking is the contact.
    const QList<Exchange> noContact = {
        {"add field", AddContactField, text, H("ffff")},
        {"update field", UpdateContactField, label, H("ffff")},
        {"delete field", DeleteContactField, H("0000"), H("ffff")},
        {"commit", CommitContact, {}, H("ffff")},
    };
    ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
    {
        SCOPED_TRACE("none opened");
        Run(noContact);
    }
    {
        SCOPED_TRACE("an unknown contact asked for");
        // A failed OpenContactForEdit leaves no contact to work on.
        ASSERT_EQ(Payload(OpenContactForEdit, BE32(99)), H("ffff"));
        Run(noContact);
    }
    {
        SCOPED_TRACE("the last one committed");
        ASSERT_EQ(Payload(OpenContactForEdit, BE32(11)), H("0000"));
        // The commit ends the edit, so another change needs OpenContactForEdit again.
        ASSERT_EQ(Payload(CommitContact).left(2), H("0000"));
        Run(noContact);
    }
    {
        SCOPED_TRACE("a contact read is not open for changes");
        // Reading and editing keep separate track of their contact; opening one for reading does
        // not let field changes through.
        ASSERT_EQ(Payload(ReadContactHeader, BE32(11)).left(2), H("0000"));
        Run(noContact);
    }
    // After all the refusals and one commit without edits, the fields are still the described
    // ones.
    EXPECT_EQ(Fields(11), (QList<QByteArray>{kAnna, kMobile, kNote}));
}

// Edits are kept apart from the stored contact until the commit. Each case deletes a field, does
// something else in place of the commit and checks that contact 11 still has its three fields.
TEST_F(SimContactsWriteTest, ChangesNotCommittedAreDropped)
{
    using namespace AgentRequest;
    struct Case
    {
        const char *what;
        TAgentRequest instead;  // sent in place of the commit
        QByteArray payload;
        QByteArray commit;      // what a commit answers afterwards
    };
    // After contact 12 is opened, the commit succeeds because it applies to contact 12; the
    // deletion made in contact 11 is lost. The other two cases close the database, so the commit
    // finds it closed.
    const QList<Case> cases = {
        {"another contact opened for changes", OpenContactForEdit, BE32(12), H("0000")},
        {"the database closed", CloseContactsDatabase, {}, H("ffee")},
        {"a new session", Handshake, QByteArray("token"), H("ffee")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
        ASSERT_EQ(Payload(OpenContactForEdit, BE32(11)), H("0000"));
        // Must succeed, or there would be no pending change whose loss could be shown.
        ASSERT_EQ(Payload(DeleteContactField, H("0000")), H("0000"));
        Payload(c.instead, c.payload);
        EXPECT_EQ(Payload(CommitContact).left(2), c.commit);
        // Two of the cases leave the database closed, and Fields needs it open. Opening it once
        // more in the first case, where it is still open, is answered with 0000 too.
        ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
        EXPECT_EQ(Fields(11), (QList<QByteArray>{kAnna, kMobile, kNote}));
    }
}

TEST_F(SimContactsWriteTest, ACommitStampsTheContactUnlessThePhoneKeepsItsStamp)
{
    using namespace AgentRequest;
    // Taken once before the loop, so that the second round starts with the described stamp and all
    // three fields.
    const SimContact original = sim->WithPhone([](PhoneDescription &p) { return *p.contacts.Find(11); });
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "a phone that keeps the stamp" : "a phone that stamps a change");
        // Contact, setting and stamp are handled in one call, so `before` is the described time,
        // 2007-05-31 14:30.
        const QDateTime before = sim->WithPhone([&](PhoneDescription &p) {
            *p.contacts.Find(11) = original;
            p.contacts.keepStampOnCommit = keep;
            return p.contacts.Find(11)->modified;
        });
        ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
        ASSERT_EQ(Payload(OpenContactForEdit, BE32(11)), H("0000"));
        ASSERT_EQ(Payload(DeleteContactField, H("0002")), H("0000"));
        ASSERT_EQ(Payload(CommitContact).left(2), H("0000"));
        const QDateTime after = sim->WithPhone([](PhoneDescription &p) { return p.contacts.Find(11)->modified; });
        // The phone's clock is in 2008, so a stamped contact must differ from `before`, while one
        // that keeps its stamp must equal it.
        EXPECT_EQ(after == before, keep);
        // Either way the deletion itself is stored: three fields less one.
        EXPECT_EQ(Fields(11).size(), 2);
    }
}

// Stands for a phone whose contact identifiers change between sessions, so that a program can
// recognise a contact only by its string UID.
TEST_F(SimContactsWriteTest, APhoneThatNumbersItsContactsAnewKeepsTheirUidsAndSpeedDials)
{
    using namespace AgentRequest;
    // Contacts 11 and 12 become 500 and 501.
    sim->WithPhone([](PhoneDescription &p) { p.contacts.Renumber(500); });
    ASSERT_EQ(Payload(OpenContactsDatabase), H("0000"));
    EXPECT_EQ(Fields(11), QList<QByteArray>{"(no contact)"});
    EXPECT_EQ(Fields(500), (QList<QByteArray>{kAnna, kMobile, kNote}));
    sim->WithPhone([](PhoneDescription &p) {
        EXPECT_EQ(p.contacts.Find(500)->uid, QStringLiteral("u11"));
        // The assertion guards the dereference below it. It leaves just the lambda, which is
        // possible because the lambda returns nothing.
        ASSERT_NE(p.contacts.SpeedDial(2), nullptr);
        // Position 2 was bound to contact 12 and has to follow it to its new identifier.
        EXPECT_EQ(p.contacts.SpeedDial(2)->contact, 501u);
    });
}

// The phone remembers whether something was written since the last packing, and answers 0001 when
// there is nothing to pack.
TEST_F(SimContactsWriteTest, PackingIsRequiredOnlyAfterAWrite)
{
    using namespace AgentRequest;
    // CreateContact counts as a write by itself, without a commit. Packing clears the mark, a
    // refused rename does not set it, and a successful one does.
    Run({
        {"open", OpenContactsDatabase, {}, H("0000")},
        {"nothing written yet", CompactContactsDatabase, {}, H("0001")},
        {"create", CreateContact, {}, BE32(21)},
        {"packed", CompactContactsDatabase, {}, H("0000")},
        {"nothing written since", CompactContactsDatabase, {}, H("0001")},
        {"a refused write", RenameCallerGroup, BE32(99) + CountedU(u"X"_qs), H("ffff")},
        {"still nothing written", CompactContactsDatabase, {}, H("0001")},
        {"rename", RenameCallerGroup, BE32(20) + CountedU(u"X"_qs), H("0000")},
        {"packed again", CompactContactsDatabase, {}, H("0000")},
    });
}

TEST_F(SimContactsWriteTest, WriteRequestsAreLoggedAndCanBeOverridden)
{
    using namespace AgentRequest;
    // Checks that the simulator has a handler for these requests before one of them is replaced
    // below.
    for (TAgentRequest request : {AddContactToGroup, RemoveContactFromGroup, CompactContactsDatabase,
                                  CreateCallerGroup, RenameCallerGroup, SetSpeedDial, ClearSpeedDial,
                                  OpenContactForEdit, CommitContact, DeleteContactField, AddContactField,
                                  CreateContact, UpdateContactField})
        EXPECT_TRUE(sim->Handles(request)) << ::testing::PrintToString(request);

    // The override takes the place of the built-in handling. -21 as an unsigned 16-bit value is
    // 0xffeb, the status expected below.
    sim->On(AddContactField, [](const SimRequest &, SimReply &rp) { rp.BE16(quint16(-21)); });
    const QByteArray add = AddText(u"Extra"_qs, u"x"_qs, {}, 0);
    Payload(OpenContactsDatabase);
    // Drops the opening request from the log, so that the three requests of the session sit at
    // indexes 0 to 2.
    sim->ClearRequests();
    Run({
        {"open", OpenContactForEdit, BE32(11), H("0000")},
        {"refused by the override", AddContactField, add, H("ffeb")},
        {"commit", CommitContact, {}, H("0000 07d8 02 03 04 05 06 00") + CountedU(u"u11"_qs)},
    });
    // The log is read once the simulator has finished with the requests.
    ASSERT_TRUE(sim->WaitForIdle(Deadline));
    const QList<SimFrame> log = sim->Requests();
    // Fatal, since the checks below index the log.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[1].group, AddContactField.Group);
    EXPECT_EQ(log[1].command, AddContactField.Command);
    // An overridden request is logged too, with its payload as it was sent.
    EXPECT_EQ(log[1].payload, add);
    // The commit succeeded, yet no field was added, because the override answered without touching
    // the contact.
    EXPECT_EQ(Fields(11), (QList<QByteArray>{kAnna, kMobile, kNote}));
}

} // namespace
