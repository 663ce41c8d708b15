// The simulated contacts database on the wire and in the description: a bare
// client sends hand-built contacts requests and checks every reply byte.

#include "phonesim/PhoneSim.h"
#include "RawClient.h"
#include "support/AgentRequestPrinter.h"
#include "support/BytesByHand.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {


// Built to reach each form of reply. A page of 2 splits the three contacts over two pages, the
// template has an identifier of its own, and contact 11 has a field for each value kind plus an
// unknown kind 7. Bytes and file values are given in base64, and UIDs may be numbers or hex
// strings: 4096 is served as 00001000.
const char *const kSmallPhone = R"({
  "identity": { "agentPath": "C:\\System\\Apps\\ZDLAgent\\ZDLAgent.app" },
  "contacts": {
    "pageSize": 2,
    "databaseSize": 123456,
    "template": { "id": 7, "fields": [
      { "uids": ["0x1000137c"], "vcard": "0x1000402e", "label": "First name", "value": "" } ] },
    "groups": [ { "id": 3, "name": "Family" }, { "id": 9, "name": "Работа" } ],
    "speedDials": [ { "position": 2, "contact": 11, "number": "+4917" } ],
    "entries": [
      { "id": 11, "accessCount": 4, "modified": "2007-05-31T14:30:00", "groups": [3, 9], "uid": "u1",
        "fields": [
          { "uids": ["0x1000137c"], "vcard": "0x1000402e", "label": "Fn", "value": "Ян" },
          { "fieldId": 42, "hidden": true, "readOnly": true, "kind": "bytes", "value": "AAEC" },
          { "private": true, "disabled": true, "kind": "dateTime", "value": "2001-02-03T04:05:06" },
          { "kind": "file", "fileName": "f.bin", "value": "aGk=" },
          { "uids": [4096, "0xabcdef01"], "kind": 7, "value": "/w==" } ] },
      { "id": 12, "markDeleted": true, "hidden": true },
      { "id": 13 }
    ]
  }
})";

// Parses the text anew on each call, so the caller gets a description of its own to change.
PhoneDescription SmallPhone()
{
    return PhoneDescription::FromJson(QByteArray(kSmallPhone), QStringLiteral("small"));
}

class SimContactsTest : public ::testing::Test
{
protected:
    // Separate from SetUp so that a test can start over with another phone. Starting comes before
    // connecting because the path belongs to the started simulator.
    void Begin(PhoneDescription phone)
    {
        sim = std::make_unique<PhoneSim>(std::move(phone));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        client = std::make_unique<RawClient>(sim->SlavePath());
        ASSERT_TRUE(client->IsOpen());
    }
    void SetUp() override { Begin(SmallPhone()); }

    // Returns the whole reply, for tests that check the group, the command or single reply
    // positions; Payload is the short form for the rest.
    std::optional<WireReply> Ask(TAgentRequest request, const QByteArray &payload = {})
    {
        EXPECT_TRUE(client->Write(MakeFrame(request, ++sequence, payload)));
        return client->ReadFrame(Deadline);
    }
    QByteArray Payload(TAgentRequest request, const QByteArray &payload = {})
    {
        const auto reply = Ask(request, payload);
        // The text in place of a missing reply matches no expected payload, so the comparison
        // fails with a clear value.
        return reply ? reply->payload : QByteArray("(no reply)");
    }

    // The simulator is declared first and therefore destroyed last, after the client connected to
    // it.
    std::unique_ptr<PhoneSim> sim;
    std::unique_ptr<RawClient> client;
    quint16 sequence = 0;
};

// One request of a session and the payload it must be answered with; `what` names the step in a
// failure.
struct Exchange
{
    const char *what;
    TAgentRequest request;
    QByteArray payload;
    QByteArray reply;
};

// Runs one session from a closed database through to a closed one. The order matters: the field
// requests refer to the contact whose header was read last.
TEST_F(SimContactsTest, AnswersEveryReadingRequestByteForByte)
{
    using namespace AgentRequest;
    // A list reply holds status, next start, count, last-page mark and identifiers: from start 2
    // it gives 0003, 0001, 01 and contact 13. A start of 9 is answered with next start 3 and no
    // contacts. The header begins with the access count, 4 for contact 11. Among a field's four
    // flags, hidden and read-only set the second and fourth, private and disabled the first and
    // third. The template is read under 0, although the information reply gives its identifier as
    // 7. A field past the end and a field without an open contact are both answered with 0001.
    const QList<Exchange> session = {
        {"a closed database is not ready", ReadContactIDs, H("0000"), H("ffee")},
        {"open: position 8 is 0", OpenContactsDatabase, {}, H("0000")},
        {"group identifiers", ReadCallerGroupIDs, {}, H("00000003 00000009")},
        {"group name", ReadCallerGroupName, H("00000009"), H("0000") + CountedU(QStringLiteral("Работа"))},
        {"unknown group", ReadCallerGroupName, H("00000004"), H("ffff")},
        {"first page", ReadContactIDs, H("0000"), H("0000 0002 0002 00 0000000b 0000000c")},
        {"last page", ReadContactIDs, H("0002"), H("0000 0003 0001 01 0000000d")},
        {"start past the end", ReadContactIDs, H("0009"), H("0000 0003 0000 01")},
        {"header", ReadContactHeader, H("0000000b"),
         H("0004 07d7 05 1f 0e 1e 00 00 00 00 0002 00000003 00000009 0005") + CountedU(QStringLiteral("u1"))},
        {"text field", ReadContactField, H("0000"),
         H("00000000 0001") + "1000137C" + "1000402E" + H("00000000") + CountedU(QStringLiteral("Fn")) + H("0001") +
             CountedU(QStringLiteral("Ян"))},
        {"bytes field with its own identifier and flags", ReadContactField, H("0001"),
         H("0000002a 0000") + "00000000" + H("00 01 00 01 0000 0002 0003 000102")},
        {"date-time field", ReadContactField, H("0002"),
         H("00000002 0000") + "00000000" + H("01 00 01 00 0000 0003 0007 07d1 02 03 04 05 06")},
        {"file field: a path in the agent's folder", ReadContactField, H("0003"),
         H("00000003 0000") + "00000000" + H("00000000 0000 0005") + CountedU(QStringLiteral("C:\\System\\Apps\\ZDLAgent\\f.bin"))},
        {"other kind: raw bytes", ReadContactField, H("0004"),
         H("00000004 0002") + "00001000" + "ABCDEF01" + "00000000" + H("00000000 0000 0007 0001 ff")},
        {"past the last field", ReadContactField, H("0005"), H("0001")},
        {"end of contact", EndReadContact, {}, H("0000")},
        {"no contact open", ReadContactField, H("0000"), H("0001")},
        {"deleted, hidden, no date", ReadContactHeader, H("0000000c"),
         H("0000 00000000000000 00 01 01 0000 0000 0000")},
        {"unknown contact", ReadContactHeader, H("00000063"), H("ffff")},
        {"template under 0", ReadContactHeader, H("00000000"), H("0000 00000000000000 00 00 00 0000 0001 0000")},
        {"template label", ReadContactField, H("0000"),
         H("00000000 0001") + "1000137C" + "1000402E" + H("00000000") + CountedU(QStringLiteral("First name")) + H("0001 0000")},
        {"speed dial", ReadSpeedDial, H("0002"), H("0000 0000000b") + "+4917"},
        {"free speed dial", ReadSpeedDial, H("0003"), H("0002")},
        {"no such position", ReadSpeedDial, H("000a"), H("fffa")},
        {"information: template, groups, contacts", ReadContactsDatabaseInfo, {}, H("00000007 0002 00000003")},
        {"size", ReadContactsDatabaseSize, {}, H("0001e240")},
        {"close: position 8 is 0", CloseContactsDatabase, {}, H("0000")},
        {"closed again", ReadCallerGroupIDs, {}, H("ffee")},
        {"closed: no header", ReadContactHeader, H("0000000b"), H("ffee")},
    };
    for (const Exchange &e : session) {
        SCOPED_TRACE(e.what);
        const auto reply = Ask(e.request, e.payload);
        // Fatal, because the lines below dereference the reply.
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->group, e.request.Group);
        // A reply carries the group of the request but a command of its own, derived from the
        // request's.
        EXPECT_EQ(reply->command, e.request.ReplyCommand());
        EXPECT_EQ(reply->payload.toHex(' '), e.reply.toHex(' '));
    }
}

TEST_F(SimContactsTest, NoSuchFieldIsAnEightByteReply)
{
    Payload(AgentRequest::OpenContactsDatabase);
    // Contact 13 is described without fields, so index 0 is already past the end.
    Payload(AgentRequest::ReadContactHeader, H("0000000d"));
    const auto reply = Ask(AgentRequest::ReadContactField, H("0000"));
    ASSERT_TRUE(reply);
    // Positions leave out the markers and the sequence: two bytes each for group, command, length
    // and status make 8.
    EXPECT_EQ(reply->positions.size(), 8);
    // The payload length sits at positions 5 and 6, and the payload starts at 7.
    EXPECT_EQ(reply->BE16At(5), 2);
    EXPECT_EQ(reply->BE16At(7), 1);
}

TEST_F(SimContactsTest, AFileValueCanBeDownloadedAndDeleted)
{
    // The folder comes from the described agentPath and the name from the field's fileName.
    const QString path = QStringLiteral("C:\\System\\Apps\\ZDLAgent\\f.bin");
    Payload(AgentRequest::OpenContactsDatabase);
    Payload(AgentRequest::ReadContactHeader, H("0000000b"));
    // Reads the file field of contact 11 before its file is asked for. The reply itself is
    // compared in the byte-for-byte test.
    Payload(AgentRequest::ReadContactField, H("0003"));

    EXPECT_EQ(Payload(AgentRequest::OpenFileForRead, U(path)), H("0000"));
    // The described value after base64 decoding.
    EXPECT_EQ(Payload(AgentRequest::ReadFileChunk, H("0001")), QByteArray("hi"));
    // Closing is answered with an empty payload, which differs from the text Payload returns for a
    // missing reply.
    EXPECT_EQ(Payload(AgentRequest::CloseFile), QByteArray());
    EXPECT_EQ(Payload(AgentRequest::DeleteFile, U(path)), H("0000"));
    // The deletion must be visible to later requests, not merely acknowledged.
    EXPECT_EQ(Payload(AgentRequest::FileExists, U(path)), H("ffff"));
}

TEST_F(SimContactsTest, APhoneThatRefusesToOpenAnswersOne)
{
    // Set after the start: WithPhone changes the description the running simulator works with.
    sim->WithPhone([](PhoneDescription &p) { p.contacts.refuseOpen = true; });
    EXPECT_EQ(Payload(AgentRequest::OpenContactsDatabase), H("0001"));
    // The refused opening leaves the database closed.
    EXPECT_EQ(Payload(AgentRequest::ReadContactIDs, H("0000")), H("ffee"));
}

// Checks the state both inside the phone and on the wire, so that a handshake cannot clear one
// without the other.
TEST_F(SimContactsTest, ANewSessionClosesTheDatabase)
{
    EXPECT_EQ(Payload(AgentRequest::OpenContactsDatabase), H("0000"));
    EXPECT_TRUE(sim->WithPhone([](PhoneDescription &p) { return p.contacts.databaseOpen; }));
    Payload(AgentRequest::Handshake, QByteArray("token"));
    EXPECT_FALSE(sim->WithPhone([](PhoneDescription &p) { return p.contacts.databaseOpen; }));
    EXPECT_EQ(Payload(AgentRequest::ReadContactIDs, H("0000")), H("ffee"));
}

// Walks a book of 10000 contacts the way a reading program does, taking the next start from each
// reply until a page is marked as the last.
TEST_F(SimContactsTest, PagesThroughAGeneratedBook)
{
    auto phone = PhoneDescription::FromJson(
        QByteArray(R"({"contacts": {"pageSize": 700, "generate": {"count": 10000, "fieldsPerContact": 5}}})"));
    // SetUp has already started the small phone. The client goes first, then the simulator it was
    // connected to, and Begin replaces both.
    client.reset();
    sim.reset();
    Begin(phone);
    Payload(AgentRequest::OpenContactsDatabase);
    QSet<quint32> ids;
    quint16 start = 0;
    int pages = 0;
    // The limit of 100 pages ends the loop even if no page is marked as the last.
    for (bool last = false; !last && pages < 100; ++pages) {
        const auto reply = Ask(AgentRequest::ReadContactIDs, QByteArray(1, char(start >> 8)) + char(start & 0xFF));
        ASSERT_TRUE(reply);
        // Position 7 begins the payload: status at 7, next start at 9, count at 11, last-page mark
        // at 13 and identifiers from 14 on.
        ASSERT_EQ(reply->BE16At(7), 0);
        const int count = reply->BE16At(11);
        last = reply->At(13) == 1;
        // Fourteen full pages cover 9800 contacts, which leaves 200 for the last.
        EXPECT_EQ(count, last ? 10000 % 700 : 700);
        // Seven bytes precede the identifiers, so a full page has 7 + 4 * 700 = 2807. Checking
        // this first keeps the positions read below within the reply.
        ASSERT_EQ(reply->payload.size(), 7 + 4 * count);
        for (int i = 0; i < count; ++i)
            ids.insert(quint32(reply->BE16At(14 + 4 * i)) << 16 | quint32(reply->BE16At(16 + 4 * i)));
        // The next start counts contacts, not pages: 700 after the first page and 10000 after the
        // last.
        EXPECT_EQ(reply->BE16At(9), start + count);
        start = quint16(reply->BE16At(9));
    }
    EXPECT_EQ(pages, 15);
    // As a set drops duplicates, reaching 10000 shows that no contact was skipped or listed twice.
    EXPECT_EQ(ids.size(), 10000);

    // The order of a QSet is unspecified, so this may be any contact of the book.
    const quint32 some = *ids.begin();
    QByteArray asked;
    // Shifts of 24, 16, 8 and 0 write the identifier with its high byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        asked.append(char(some >> shift));
    const auto header = Ask(AgentRequest::ReadContactHeader, asked);
    ASSERT_TRUE(header);
    // The group identifiers, four bytes each, stand between the group count and the field count.
    // With two groups the field count is at 21 + 8 = 29.
    const int groups = header->BE16At(19);
    EXPECT_EQ(header->BE16At(21 + 4 * groups), 5);
}

// --- The description's "contacts" section -------------------------------------

TEST(SimContactsBook, OlderFormsDescribeNoContacts)
{
    // A missing section, an array and null are all read as no contacts. A plain number in the same
    // place is refused, as the next test shows.
    for (const char *json : {R"({})", R"({"contacts": []})", R"({"contacts": [{"name": "A"}]})",
                             R"({"contacts": null})"}) {
        SCOPED_TRACE(json);
        const PhoneDescription phone = PhoneDescription::FromJson(QByteArray(json));
        EXPECT_TRUE(phone.contacts.entries.isEmpty());
        EXPECT_TRUE(phone.contacts.groups.isEmpty());
        EXPECT_TRUE(phone.contacts.speedDials.isEmpty());
        // The built-in template reports labels, so a reading program finds
        // the phone's field names.
        EXPECT_EQ(phone.contacts.templateContact.id, 0u);
        // Fatal, to protect the access to the first field.
        ASSERT_FALSE(phone.contacts.templateContact.fields.isEmpty());
        EXPECT_EQ(phone.contacts.templateContact.fields[0].label, QStringLiteral("First name"));
    }
}

// An error must lead the author of a description to the place of the mistake, so each case checks
// that the message contains the path of the field, with its index in the list.
TEST(SimContactsBook, MalformedSectionsNameTheField)
{
    struct Case
    {
        const char *contacts;
        const char *mentions;
    };
    // For a duplicate the later entry is named, and a contact that shares the template's
    // identifier is blamed rather than the template. In the last case three contacts from 3 on
    // would take 3, 4 and 5, and 5 is already described.
    const Case cases[] = {
        {R"(5)", "contacts: an object is expected"},
        {R"({"entries": [{"accessCount": 1}]})", "contacts.entries[0].id"},
        {R"({"entries": [{"id": 0}]})", "contacts.entries[0].id"},
        {R"({"entries": [{"id": 4}, {"id": 4}]})", "contacts.entries[1].id"},
        {R"({"template": {"id": 4}, "entries": [{"id": 4}]})", "contacts.entries[0].id"},
        {R"({"entries": [{"id": 4, "groups": [8]}]})", "contacts.entries[0].groups"},
        {R"({"entries": [{"id": 4, "fields": [{"kind": "words"}]}]})", "contacts.entries[0].fields[0].kind"},
        {R"({"entries": [{"id": 4, "fields": [{"uids": ["xyz"]}]}]})", "contacts.entries[0].fields[0].uids[0]"},
        {R"({"entries": [{"id": 4, "fields": [{"kind": 2, "value": "!!"}]}]})", "contacts.entries[0].fields[0].value"},
        {R"({"entries": [{"id": 4, "fields": [{"kind": 3, "value": "May"}]}]})", "contacts.entries[0].fields[0].value"},
        {R"({"entries": [{"id": 4, "fields": [{"kind": 5, "fileName": "a\\b"}]}]})",
         "contacts.entries[0].fields[0].fileName"},
        {R"({"entries": [{"id": 4, "fields": [{"hidden": "yes"}]}]})", "contacts.entries[0].fields[0].hidden"},
        {R"({"groups": [{"id": 1}, {"id": 1}]})", "contacts.groups[1]"},
        {R"({"speedDials": [{"position": 10, "contact": 1}]})", "contacts.speedDials[0].position"},
        {R"({"speedDials": [{"position": 0, "contact": 1}]})", "contacts.speedDials[0].position"},
        {R"({"speedDials": [{"position": 3, "contact": 1}, {"position": 3, "contact": 2}]})",
         "contacts.speedDials[1].position"},
        {R"({"speedDials": [{"position": 3}]})", "contacts.speedDials[0].contact"},
        {R"({"pageSize": 0})", "contacts.pageSize"},
        {R"({"pageSize": 20000})", "contacts.pageSize"},
        {R"({"generate": {"count": 70000}})", "contacts.generate.count"},
        {R"({"entries": [{"id": 5}], "generate": {"count": 3, "firstId": 3}})", "contacts.generate.firstId"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contacts);
        // The cases give just the section, so it is wrapped into a whole description here.
        const QByteArray json = QByteArray(R"({"contacts": )") + c.contacts + "}";
        try {
            PhoneDescription::FromJson(json, QStringLiteral("test.json"));
            // Reached when the description was accepted. An exception of another type is not
            // caught here and is reported by GoogleTest as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const EPhoneDescription &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("test.json: "))) << e.what();
            // Looks for the path anywhere in the message, so the wording around it can change
            // freely.
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.mentions))) << e.what();
        }
    }
}

// Group 5 and contact 40 are in the book before the generator runs, so the tests can see which
// groups it uses and where its numbering starts.
SimContactsBook Generated(quint32 seed, int count, int fields)
{
    SimContactsBook book;
    book.groups = {{5, QStringLiteral("Friends")}};
    book.entries = {SimContact{}};
    book.entries[0].id = 40;
    book.Generate({count, fields, 0, seed});
    return book;
}

// Turns a book into text so that two books can be compared in one step. A property takes part in
// the comparison only if it is written here, so one added to the generator should be added here
// too.
QByteArray Flatten(const SimContactsBook &book)
{
    QByteArray all;
    for (const SimContact &c : book.entries) {
        all += QByteArray::number(c.id) + ' ' + QByteArray::number(c.accessCount) + ' ' +
               c.modified.toString(Qt::ISODate).toLatin1() + ' ' + c.uid.toUtf8();
        for (quint32 g : c.groups)
            all += ' ' + QByteArray::number(g);
        for (const SimContactField &f : c.fields)
            all += ' ' + f.label.toUtf8() + '=' + f.value.toHex();
        all += '\n';
    }
    return all;
}

TEST(SimContactsBook, TheGeneratorIsDeterministicAndSized)
{
    const SimContactsBook a = Generated(1, 2000, 7);
    const SimContactsBook b = Generated(1, 2000, 7);
    EXPECT_EQ(Flatten(a), Flatten(b));
    // Another seed must change the contents, or the equality above would prove little.
    EXPECT_NE(Flatten(a), Flatten(Generated(2, 2000, 7)));

    // The 2000 generated contacts and the described one.
    ASSERT_EQ(a.entries.size(), 2001);
    QSet<quint32> ids;
    // Starts at 1 to pass over the described contact, which has no fields.
    for (qsizetype i = 1; i < a.entries.size(); ++i) {
        const SimContact &c = a.entries[i];
        EXPECT_EQ(c.fields.size(), 7);
        EXPECT_FALSE(c.fields[0].value.isEmpty());
        EXPECT_TRUE(c.modified.isValid());
        // A contact may have no group, but one it names must exist in the book.
        for (quint32 g : c.groups)
            EXPECT_EQ(g, 5u);
        ids.insert(c.id);
    }
    // No identifier was given out twice.
    EXPECT_EQ(ids.size(), 2000);
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 41u);  // after the described contacts

    // More fields than the kinds it knows repeat them; the 16-bit page
    // index bounds the book.
    EXPECT_EQ(Generated(1, 3, 25).entries[1].fields.size(), 25);
    // The generator cuts the number down, and the limit includes the described contact. The same
    // 70000 in a description is refused instead.
    EXPECT_EQ(Generated(1, 70000, 1).entries.size(), SimContactsBook::MaxContacts);

    // The database grows with what it holds unless its size is described.
    EXPECT_GT(Generated(1, 100, 5).DatabaseSize(), Generated(1, 10, 5).DatabaseSize());
}

TEST(SimContactsBook, TheExamplePhoneIsComplete)
{
    // The folder is a string literal supplied as a macro, joined with the file name at compile
    // time.
    const PhoneDescription phone = PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/contacts.json"));
    const SimContactsBook &book = phone.contacts;
    EXPECT_GE(book.groups.size(), 2);
    EXPECT_GE(book.speedDials.size(), 2);
    EXPECT_FALSE(book.templateContact.fields.isEmpty());
    // The phone's own labels (a picture field has none).
    EXPECT_GE(std::count_if(book.templateContact.fields.begin(), book.templateContact.fields.end(),
                            [](const SimContactField &f) { return !f.label.isEmpty(); }),
              5);
    // These two collect over the whole book: a single matching field anywhere is enough.
    bool nonLatin = false;
    bool picture = false;
    for (const SimContact &c : book.entries) {
        for (const SimContactField &f : c.fields) {
            QString text;
            // Text values are stored as big-endian UCS-2, so two bytes make a character: 04 2f
            // gives 0x042f. The kind is tested in the loop condition, which leaves `text` empty
            // for other kinds. Going through quint8 keeps bytes from 0x80 up from being
            // sign-extended.
            for (qsizetype i = 0; f.kind == SimValueText && i + 1 < f.value.size(); i += 2)
                text.append(QChar(char16_t(quint8(f.value[i]) << 8 | quint8(f.value[i + 1]))));
            // 0x24F is the end of the Latin Extended-B block, so accented Latin letters do not
            // count.
            nonLatin = nonLatin || std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() > 0x24F; });
            // A picture may be described as a text holding a file address. The prefix has 7
            // characters, and what follows must be a file the phone has.
            if (text.startsWith(QLatin1String("file://"))) {
                picture = true;
                EXPECT_TRUE(phone.File(text.mid(7))) << text.toStdString();
            }
        }
    }
    EXPECT_TRUE(nonLatin);
    EXPECT_TRUE(picture);
    // The example must not contain a speed dial that leads to a missing contact.
    for (const SimSpeedDial &dial : book.speedDials)
        EXPECT_TRUE(book.Find(dial.contact)) << dial.position;
}

} // namespace
