// The contacts service's reading requests against the simulated agent over a
// pseudo-terminal with the real serial link: what each request makes of
// good, refused, cut and odd replies.

#include "n7650pbkReadRig.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/DateTimeValue.h"
#include "link/transport/BasicReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

namespace {

using namespace AgentRequest;

// Checks the state right after construction, before a link is attached, so these values are the
// constructor's own defaults. DatabaseSize starts at -1, which can't be taken for a size of zero.
// FieldLabels() must return the address of the service's own list, not of a copy.
TEST(PhonebookServiceTest, IsTheContactsServiceAndForgetsADetachedLink)
{
    T7650Phonebook book;
    EXPECT_EQ(book.Role(), TPhoneServiceRole::Contacts);
    EXPECT_EQ(book.Timeout, 3000u);
    EXPECT_EQ(book.DatabaseSize, -1);
    EXPECT_FALSE(book.WasRead);
    EXPECT_EQ(book.FieldLabels(), &book.FieldLabelList());

    // A null transport is accepted and the model number is stored beside it, so the number can be
    // set and changed without a link.
    book.AttachTransport(nullptr, 52);
    EXPECT_EQ(book.ModelNumber(), 52);
    book.SetModelNumber(60);
    EXPECT_EQ(book.ModelNumber(), 60);
    book.DetachTransport();
    EXPECT_EQ(book.Transport(), nullptr);
}

// With no link attached, the requests must return at once with a result instead of using the
// missing transport. ReadCallerGroupIDs returns a bool, so for it the same outcome is plain false.
TEST(PhonebookServiceTest, RequestsWithoutALinkAnswerNoReply)
{
    T7650Phonebook book;
    QList<qint32> ids;
    TPBContactHeader header;
    TSymbianPhoneNumber field;
    QString text;
    qint32 value = 0;
    EXPECT_EQ(book.OpenDatabase(), pbNoReply);
    EXPECT_EQ(book.CloseDatabase(), pbNoReply);
    EXPECT_FALSE(book.ReadCallerGroupIDs(ids));
    EXPECT_EQ(book.ReadContactIDs(ids), pbNoReply);
    EXPECT_EQ(book.ReadContactHeader(1, header), pbNoReply);
    EXPECT_EQ(book.ReadField(0, field), pbNoReply);
    EXPECT_EQ(book.ReadCallerGroupName(1, text), pbNoReply);
    EXPECT_EQ(book.ReadSpeedDial(2, value, text), pbNoReply);
    EXPECT_EQ(book.ReadDatabaseInfo(value), pbNoReply);
    EXPECT_EQ(book.ReadDatabaseSize(value), pbNoReply);
}

// gtest builds a new fixture object for each test and SetUp calls Begin() before the body, so a
// test must set up its own canned replies and open the database itself where it needs it open.
class PhonebookRequestTest : public PhonebookRig
{
protected:
    void SetUp() override { Begin(); }
};

// One reply and its expected outcome: the raw payload, the value OpenDatabase returns and the
// state DatabaseOpen must then have. The text names the case when an expectation fails.
struct OpenCase
{
    const char *what;
    QByteArray reply;
    int result;
    bool open;
};

TEST_F(PhonebookRequestTest, OnlyTheOpenedAnswerOpensTheDatabase)
{
    // The status is a 16-bit number with the high byte first, and a full one is returned
    // unchanged, so 0007 gives 7. A single byte is too short to be a status and gives 1, even
    // though that byte is zero.
    const QList<OpenCase> cases = {
        {"opened", H("0000"), 0, true},
        {"not opened", H("0001"), 1, false},
        {"an answer the agent does not document", H("0007"), 7, false},
        {"a status byte alone", H("00"), 1, false},
    };
    for (const OpenCase &c : cases) {
        Answer(OpenContactsDatabase, c.reply);
        // The flag is preset to the opposite of what is expected, so the case passes only if
        // OpenDatabase itself writes it.
        book.DatabaseOpen = !c.open;
        EXPECT_EQ(book.OpenDatabase(), c.result) << c.what;
        EXPECT_EQ(book.DatabaseOpen, c.open) << c.what;
    }
    // A silent agent lets the request run into its timeout. The default of 3000 is cut to 100 so
    // that the test doesn't wait that long.
    sim->SetSilent(true);
    book.Timeout = 100;
    EXPECT_EQ(book.OpenDatabase(), pbNoReply);
}

TEST_F(PhonebookRequestTest, CloseReportsWhatThePhoneSays)
{
    ASSERT_EQ(book.OpenDatabase(), 0);
    EXPECT_EQ(book.CloseDatabase(), 0);
    EXPECT_FALSE(book.DatabaseOpen);
    // The close before this left DatabaseOpen false. The refusal sets it back to true, so the flag
    // follows the status in the reply and not merely the fact that a close was asked for.
    Answer(CloseContactsDatabase, H("0001"));
    EXPECT_EQ(book.CloseDatabase(), 1);
    EXPECT_TRUE(book.DatabaseOpen);
}

TEST_F(PhonebookRequestTest, CallerGroupIdentifiersAndNames)
{
    QList<qint32> ids;
    // Closed: the agent answers its status alone, which is no list.
    EXPECT_FALSE(book.ReadCallerGroupIDs(ids));
    // The same request now succeeds, so the list depends on the database having been opened first.
    ASSERT_EQ(book.OpenDatabase(), 0);
    ASSERT_TRUE(book.ReadCallerGroupIDs(ids));
    EXPECT_EQ(ids, (QList<qint32>{101, 102}));

    QString name;
    EXPECT_EQ(book.ReadCallerGroupName(102, name), 0);
    EXPECT_EQ(name, QStringLiteral("Коллеги"));
    // The name still holds the previous group's text here. An unknown identifier gives status 1
    // and must also clear it, or a caller would show the wrong name.
    EXPECT_EQ(book.ReadCallerGroupName(555, name), 1);
    EXPECT_TRUE(name.isEmpty());

    // A name longer than the reply is not read from beyond it.
    Answer(ReadCallerGroupName, H("0000 0010 0041"));
    // The reply has status 0, then a count of 0x0010, which promises 16 characters, but one
    // character follows. The good status doesn't count: the whole reply is treated as no reply.
    EXPECT_EQ(book.ReadCallerGroupName(101, name), pbNoReply);
    EXPECT_TRUE(name.isEmpty());

    // Identifiers take four bytes each. These six bytes hold 101 (0x65) and two bytes left over,
    // so the reply is refused as a whole. The two-byte status of a closed database fails in the
    // same way.
    Answer(ReadCallerGroupIDs, H("00000065 0000"));
    EXPECT_FALSE(book.ReadCallerGroupIDs(ids));
    // An empty payload is a list of no identifiers, so it succeeds and leaves the caller's list
    // empty.
    Answer(ReadCallerGroupIDs, QByteArray());
    EXPECT_TRUE(book.ReadCallerGroupIDs(ids));
    EXPECT_TRUE(ids.isEmpty());
}

// One run of paging: the replies in the order they are given, and what must come out of them.
// Comparing the start indexes shows how the requests went, which the collected identifiers alone
// wouldn't.
struct PageCase
{
    const char *what;
    QList<QByteArray> pages;  // answered in turn
    int result;
    QList<qint32> ids;
    QList<quint16> starts;    // the start indexes asked for
};

TEST_F(PhonebookRequestTest, ContactIdentifiersComePageByPage)
{
    // A page holds the status, the next index, the count, the last-page flag in one byte, then
    // four bytes per identifier. Status ffee is -18 as a signed 16-bit number and is returned as
    // 18. Identifiers of earlier good pages stay in the list after a failure, but a page with a
    // wrong count adds none. A next index equal to the one asked for, here 0, must end the paging,
    // or the same page would be requested forever.
    const QList<PageCase> cases = {
        {"the last-page flag ends the paging", {H("0000 0002 0002 01 0000000b 0000000c")}, 0, {11, 12}, {0}},
        {"without it the next page starts at the returned index",
         {H("0000 0005 0002 00 0000000b 0000000c"), H("0000 0006 0001 01 0000000d")}, 0, {11, 12, 13}, {0, 5}},
        {"a failed page ends with its status", {H("0000 0002 0001 00 0000000b"), H("ffee")}, 18, {11}, {0, 2}},
        {"a count larger than the reply fails", {H("0000 0002 0003 01 0000000b 0000000c")}, pbNoReply, {}, {0}},
        {"a page that does not move on fails", {H("0000 0000 0001 00 0000000b")}, pbNoReply, {11}, {0}},
    };
    for (const PageCase &c : cases) {
        // The counter is shared because the handler is a non-mutable lambda: it can't change a
        // captured int, but it can change the int a captured pointer leads to.
        auto turn = std::make_shared<int>(0);
        const QList<QByteArray> pages = c.pages;
        // Past the last page the handler repeats that page. A request too many therefore shows up
        // as an extra start index.
        sim->On(ReadContactIDs, [pages, turn](const SimRequest &, SimReply &reply) {
            reply.payload = pages.value(std::min<int>(*turn, int(pages.size()) - 1));
            ++*turn;
        });
        // Requests of the previous case would otherwise be counted among this case's start
        // indexes.
        sim->ClearRequests();
        QList<qint32> ids;
        EXPECT_EQ(book.ReadContactIDs(ids), c.result) << c.what;
        EXPECT_EQ(ids, c.ids) << c.what;
        QList<quint16> starts;
        // The start index is the first two payload bytes, high byte first. They go through quint8
        // because a plain char may be signed, and a byte of 0x80 or more would then spoil the
        // result.
        for (const SimFrame &f : sim->Requests())
            starts.append(quint16(quint8(f.payload.at(0)) << 8 | quint8(f.payload.at(1))));
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

TEST_F(PhonebookRequestTest, AContactHeaderAsThePhoneReportsIt)
{
    ASSERT_EQ(book.OpenDatabase(), 0);
    TPBContactHeader header;
    // A successful header read leaves the contact open on the service's side until EndReadContact
    // is called, so the two calls belong together.
    ASSERT_EQ(book.ReadContactHeader(11, header), 0);
    EXPECT_TRUE(book.ContactOpen);
    EXPECT_EQ(header.AccessCount, 7);
    EXPECT_EQ(header.LastModified, EncodeDateTime(QDate(2007, 4, 2), QTime(18, 21)));
    EXPECT_EQ(header.Groups, QList<qint32>{101});
    EXPECT_EQ(header.StringUid, QStringLiteral("a1f3c2e0b5d94b7e-11"));
    EXPECT_GT(header.FieldCount, 0);
    EXPECT_EQ(book.EndReadContact(), 0);
    EXPECT_FALSE(book.ContactOpen);

    // Failure reports: the status at position 7, or at 9 in a 10-byte reply.
    EXPECT_EQ(book.ReadContactHeader(999, header), 255);
    // Four bytes are too few for a header, so the reply is read as a failure report and its second
    // word, 0x12, becomes the result.
    Answer(ReadContactHeader, H("0000 0012"));
    EXPECT_EQ(book.ReadContactHeader(11, header), 0x12);
    // More groups than the reply carries.
    Answer(ReadContactHeader, H("0004 07d7 05 1f 0e 1e 00 00 00 00 0009 00000003 0001"));
    // The count 0009 calls for 36 bytes of identifiers, but six bytes are left. The one identifier
    // that is there, 3, must not be kept either.
    EXPECT_EQ(book.ReadContactHeader(11, header), pbNoReply);
    EXPECT_TRUE(header.Groups.isEmpty());
    // A string UID longer than the reply.
    Answer(ReadContactHeader, H("0004 07d7 05 1f 0e 1e 00 00 00 00 0000 0001 0040 0041"));
    // There are no groups here, so reading gets as far as the string's count. 0x0040 promises 64
    // characters and one follows.
    EXPECT_EQ(book.ReadContactHeader(11, header), pbNoReply);
}

// A 3/17 reply: identifier, UIDs, vCard type, flags, label, value kind and value.
QByteArray FieldReply(const QList<QByteArray> &uids, const QByteArray &flags, const QString &label, quint16 kind,
                      const QByteArray &value)
{
    // The UID count takes two bytes with the high one fixed at zero, so the helper can describe at
    // most 255 UIDs.
    QByteArray reply = H("00000063") + char(0) + char(uids.size());
    // UIDs are appended as they are given, as eight characters of text and not as four binary
    // bytes. This lets a test pass one that isn't a number.
    for (const QByteArray &uid : uids)
        reply += uid;
    // The vCard type is text like the UIDs, while the flags are raw bytes from the caller. The
    // kind is written as two bytes, high byte first.
    reply += "1000402A" + flags + CountedU(label) + char(kind >> 8) + char(kind & 0xFF);
    // The length counts bytes, not characters: a text of two 16-bit characters has length 4.
    reply += char(value.size() >> 8);
    reply += char(value.size() & 0xFF);
    return reply + value;
}

TEST_F(PhonebookRequestTest, FieldsByValueKind)
{
    // The two-byte count that CountedU puts in front is cut off, because FieldReply writes its own
    // length before the value.
    const QByteArray text = CountedU(QStringLiteral("Ян")).mid(2);
    // The kind in the reply and the resulting value type are different numberings: kind 1 becomes
    // type 0, kind 2 becomes 1. The unknown kind 7 is no error, but becomes type 4 with an empty
    // text. In the last case chopped(2) removes half of the four value bytes while the length
    // still says 4.
    struct Case
    {
        const char *what;
        QByteArray reply;
        int result;
        quint8 valueType;
        QString valueText;
    } cases[] = {
        {"text", FieldReply({"1000130E", "10003E71"}, H("00000000"), "Mobil", 1, text), 0, 0, QStringLiteral("Ян")},
        {"bytes", FieldReply({"1000130E"}, H("00000000"), "B", 2, H("0102")), 0, 1, QStringLiteral("\x01\x02")},
        {"a kind the program does not know", FieldReply({"1000130E"}, H("00000000"), "X", 7, H("ff")), 0, 4, {}},
        {"no such field", H("0001"), 1, 0, {}},
        {"more UIDs than the reply carries", H("00000063 0040") + "1000130E", pbNoReply, 0, {}},
        {"a value longer than the reply", FieldReply({}, H("00000000"), "L", 1, text).chopped(2), pbNoReply, 0, {}},
    };
    for (const Case &c : cases) {
        Answer(ReadContactField, c.reply);
        // A new field for each case keeps values of an earlier reply from passing as results of
        // this one.
        TSymbianPhoneNumber field;
        EXPECT_EQ(book.ReadField(3, field), c.result) << c.what;
        if (c.result != 0)
            continue;
        // The ID is the index passed to ReadField, 3, and not the identifier 0x63 that the reply
        // carries.
        EXPECT_EQ(field.ID(), 3) << c.what;
        EXPECT_EQ(field.ValueType(), c.valueType) << c.what;
        EXPECT_EQ(field.GetValueText(), c.valueText) << c.what;
    }
}

TEST_F(PhonebookRequestTest, AFieldsFlagsLabelTypesAndDate)
{
    // The year takes two bytes (07d1 is 2001), then month, day, hour, minute and second take one
    // each. The month counts from 1.
    const QByteArray date = H("07d1 02 03 04 05 06");
    Answer(ReadContactField,
           FieldReply({"10004034", "10004034", "10006646", "zzzzzzzz"}, H("01 00 01 01"), "Geb.urtstag", 3, date));
    TSymbianPhoneNumber field;
    ASSERT_EQ(book.ReadField(0, field), 0);
    // Duplicates once; a UID that is no number is taken as 0.
    EXPECT_EQ(field.FieldTypes().Values(), (QList<qint32>{0x10004034, 0x10006646, 0}));
    EXPECT_TRUE(field.VoiceDial());
    // The eight characters 1000402A in the reply are read as a hexadecimal number.
    EXPECT_EQ(field.VCardFieldType(), 0x1000402A);
    EXPECT_TRUE(field.Disabled());
    EXPECT_TRUE(field.Private());
    EXPECT_TRUE(field.ReadOnly());
    // The dot inside the label sent by the phone is dropped.
    EXPECT_EQ(field.FieldLabel(), QStringLiteral("Geburtstag"));
    EXPECT_EQ(field.ValueDateTime(), EncodeDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));

    // A date of nothing but zeros means that no date is set. The read still succeeds and the value
    // is 0.
    TSymbianPhoneNumber noDate;
    Answer(ReadContactField, FieldReply({"10004034"}, H("00000000"), "D", 3, H("0000 00 00 00 00 00")));
    ASSERT_EQ(book.ReadField(0, noDate), 0);
    EXPECT_EQ(noDate.ValueDateTime(), 0);
}

TEST_F(PhonebookRequestTest, AValueFileIsFetchedAndDeletedOnlyFromTheAgentsFolder)
{
    // Contact 12's picture: the agent writes it into its own folder.
    ASSERT_EQ(book.OpenDatabase(), 0);
    TPBContactHeader header;
    // ReadField takes a field index and no contact, so the header request has to choose contact 12
    // first.
    ASSERT_EQ(book.ReadContactHeader(12, header), 0);
    // From here on the log holds just what ReadField sends, so the DeleteFile count below belongs
    // to it.
    sim->ClearRequests();
    TSymbianPhoneNumber field;
    ASSERT_EQ(book.ReadField(4, field), 0);
    EXPECT_EQ(field.ValueType(), TSymbianPhoneNumber::DataValue);
    // FF D8 are the first bytes of a JPEG file, which shows that the value is the file's content
    // and not its path.
    EXPECT_TRUE(field.ValueData().startsWith("\xFF\xD8"));
    EXPECT_EQ(CountOf(DeleteFile), 1);

    // Anywhere else the file is the user's: fetched, kept on the phone.
    const QByteArray anna = sim->WithPhone([](PhoneDescription &p) {
        for (const auto &f : p.files)
            if (f.path.endsWith(QStringLiteral("anna.jpg")))
                return f.Content();
        return QByteArray();
    });
    // Without this check an empty picture would match an empty result below, and the loop would
    // prove nothing.
    ASSERT_FALSE(anna.isEmpty());
    // A path that only begins with the agent's folder climbs out of it.
    const QString climbing = sys.AgentFolder + QStringLiteral("..\\Shared\\anna.jpg");
    // The file is stored under exactly this unresolved path, so the simulated phone can deliver it
    // when the service asks for it.
    sim->WithPhone([&](PhoneDescription &p) {
        PhoneFile file;
        file.path = climbing;
        file.data = anna;
        p.files.append(file);
    });
    for (const QString &path : {QStringLiteral("C:\\Data\\Images\\anna.jpg"), climbing}) {
        // With kind 5 the value is a path, and ReadField fetches that file before it returns.
        Answer(ReadContactField, FieldReply({"10005DD1"}, H("00000000"), "Bild", 5, CountedU(path).mid(2)));
        sim->ClearRequests();
        TSymbianPhoneNumber outside;
        ASSERT_EQ(book.ReadField(0, outside), 0);
        EXPECT_EQ(outside.ValueData(), anna) << path.toStdString();
        EXPECT_EQ(CountOf(DeleteFile), 0) << path.toStdString();
    }
}

TEST_F(PhonebookRequestTest, SpeedDialsDatabaseInformationAndSize)
{
    ASSERT_EQ(book.OpenDatabase(), 0);
    qint32 contact = 0;
    QString number;
    EXPECT_EQ(book.ReadSpeedDial(2, contact, number), 0);
    EXPECT_EQ(contact, 11);
    EXPECT_EQ(number, QStringLiteral("+491701234567"));
    // A position within the range that yields no number gives 2, distinct from the 1 for a
    // position out of range.
    EXPECT_EQ(book.ReadSpeedDial(3, contact, number), 2);

    // Below the model's first position and past 9 nothing is sent.
    sim->ClearRequests();
    EXPECT_EQ(book.ReadSpeedDial(1, contact, number), 1);
    EXPECT_EQ(book.ReadSpeedDial(10, contact, number), 1);
    // Both refusals came from the service itself, as the agent received no request.
    EXPECT_EQ(sim->RequestCount(), 0);

    qint32 value = 0;
    // The result and the value go together here: 1 with 1 for the agent's own reply, and 0 with 0
    // for the canned one, which also overwrites the earlier value.
    EXPECT_EQ(book.ReadDatabaseInfo(value), 1);
    EXPECT_EQ(value, 1);
    Answer(ReadContactsDatabaseInfo, H("00000001 0002"));
    EXPECT_EQ(book.ReadDatabaseInfo(value), 0);
    EXPECT_EQ(value, 0);

    EXPECT_EQ(book.ReadDatabaseSize(value), 0);
    EXPECT_EQ(value, 49152);
    // A size of zero is a complete reply but gives result 1. Two bytes are too few for a size and
    // count as no reply.
    Answer(ReadContactsDatabaseSize, H("00000000"));
    EXPECT_EQ(book.ReadDatabaseSize(value), 1);
    Answer(ReadContactsDatabaseSize, H("0000"));
    EXPECT_EQ(book.ReadDatabaseSize(value), pbNoReply);
}

TEST(PhonebookServiceTest, ResultTexts)
{
    // The text for pbNotNow depends on the operation, so it is tried with all three. pbDone and
    // codes without a text of their own, such as 37 and -99, give an empty string and no general
    // message.
    const struct
    {
        int result;
        int operation;
        const char *text;
    } cases[] = {
        {pbNoMemory, pbOpRead, "No memory available"},
        {pbInterrupted, pbOpWrite, "Process was interrupted by user"},
        {pbNotNow, pbOpRead, "Can't read phonebook now"},
        {pbNotNow, pbOpWrite, "Can't write phonebook now"},
        {pbNotNow, pbOpDelete, "Can't delete from phonebook now"},
        {pbOpenDatabaseError, pbOpRead, "Error opening contacts database"},
        {pbReadContactsListError, pbOpRead, "Error reading contacts list"},
        {pbDeleteContactError, pbOpDelete, "Error deleting contact"},
        {pbDone, pbOpRead, ""},
        {37, pbOpRead, ""},
        {-99, pbOpRead, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PBResultText(c.result, c.operation), QString::fromUtf8(c.text)) << c.result;
}

} // namespace

TEST(PhonebookServiceTest, TellsThePhoneTreeItsGroupsAndWhatChanged)
{
    T7650Phonebook book;
    book.CallerGroupList().NewGroup(3, QStringLiteral("Family"), true);
    book.CallerGroupList().NewGroup(4, QStringLiteral("Work"), true);
    const QList<TServiceNode> nodes = book.CallerGroupNodes();
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes[0].Caption, QStringLiteral("Family"));
    // GetGroup takes a position in the list, not the group's number: position 0 is the group
    // numbered 3.
    TSymbianCallerGroup *family = book.CallerGroupList().GetGroup(0);
    EXPECT_EQ(nodes[0].Data.As<TSymbianCallerGroup>(), family);

    std::optional<TCallerGroupFacts> facts = book.GetCallerGroup(nodes[0].Data);
    // The optional must hold a value before it is dereferenced below, so a failure ends the test
    // here.
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->Number, 3);
    EXPECT_FALSE(facts->Changed);
    EXPECT_FALSE(book.CallerGroupsModified());
    family->SetName(QStringLiteral("Kin"));
    // The facts are asked for again because those taken before the renaming still describe the old
    // state.
    EXPECT_TRUE(book.GetCallerGroup(nodes[0].Data)->Changed);
    EXPECT_TRUE(book.CallerGroupsModified());
    // Changes to groups and to contacts are tracked apart, so renaming a group must not mark the
    // contacts as modified.
    EXPECT_FALSE(book.ContactsModified());

    // A node that outlived its group, or shows something else, is no group.
    book.CallerGroupList().Delete(1);
    // The node still carries its data after the group is deleted, and the lookup must notice that
    // instead of following it to a destroyed object. The next two lines try an object of another
    // type and an empty one.
    EXPECT_FALSE(book.GetCallerGroup(nodes[1].Data));
    EXPECT_FALSE(book.GetCallerGroup(TNodeObject::Of(&book)));
    EXPECT_FALSE(book.GetCallerGroup(TNodeObject()));
}

// A folder where a file of the contacts' cache goes (a home set up to
// fail): that file's save fails with its name, and every other file of
// the contacts is saved all the same.
TEST(PhonebookServiceTest, EachCacheFileIsSavedOnItsOwn)
{
    const QStringList files{QStringLiteral("PB.dat"), QStringLiteral("SpeedDials.dat"),
                            QStringLiteral("DefLabels.dat")};
    for (const QString &blocked : files) {
        SCOPED_TRACE(blocked.toStdString());
        // Each round gets its own empty folder, so files saved in an earlier round can't satisfy
        // the checks of this one.
        QTemporaryDir dir;
        // A folder with the file's name makes writing that file fail whatever rights the test runs
        // with.
        ASSERT_TRUE(QDir(dir.path()).mkdir(blocked));
        T7650Phonebook book;
        QString why;

        EXPECT_FALSE(book.SaveToDisk(dir.path(), true, &why));

        EXPECT_FALSE(why.isEmpty());
        // For PB.dat some reason is enough. For the other two the reason must contain the file's
        // name.
        if (blocked != files.first()) {
            EXPECT_TRUE(why.contains(blocked)) << why.toStdString();
        }
        // The failed save must leave the folder in place and not replace it with a file.
        EXPECT_TRUE(QFileInfo(dir.filePath(blocked)).isDir());
        // The other two must exist as regular files whichever one failed, so a failure may not end
        // the saving early.
        for (const QString &other : files) {
            if (other != blocked) {
                EXPECT_TRUE(QFileInfo(dir.filePath(other)).isFile()) << other.toStdString();
            }
        }
    }
}
