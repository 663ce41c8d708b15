// Messages as text files: the block of each kind of message pinned by golden
// files (one JSON description of the messages per case, the file's bytes in
// the reference), the proposed names, the quoting of address lists, and the
// writers' failures.

#include "link/core/DateTimeValue.h"
#include "services/messages/files/MessageSaveText.h"
#include "services/messages/phone/n7650msg.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A missing key or a value that is not an array gives an empty list, so a case may leave out "cc"
// or "bcc". An item that is not a string stays in the list as an empty one.
QStringList SaveTextStrings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// Qt takes an ISO text without an offset as local time, so the date comes back digit for digit in
// the proposed file names.
TDateTime SaveTextDate(const char *iso)
{
    return EncodeDateTime(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

// The messages a case describes, in the tree of `messages`; the loaded bytes
// of their parts in `bytes`.
QList<const TMessageData *> LoadSaveTextCase(const QString &path, T7650Messages &messages,
                                             QHash<qint32, QByteArray> &bytes)
{
    const QJsonObject root = QJsonDocument::fromJson(ReadFile(path)).object();
    QList<const TMessageData *> list;
    // Raised before each use, so the first message gets 0x100001. Messages, joined messages and
    // parts draw on the same counter, because entries refer to each other by id and none may
    // repeat.
    qint32 nextId = 0x100000;
    // The tree takes over the entry, and AddOrUpdateEntry answers with the index that GetEntry
    // turns into the stored object. The pointers collected in `list` belong to `messages` and are
    // good only while it lives.
    const auto add = [&](std::unique_ptr<TMessageData> entry) {
        return messages.GetEntry(messages.AddOrUpdateEntry(std::move(entry), false));
    };
    for (const QJsonValue &value : root.value(QStringLiteral("messages")).toArray()) {
        const QJsonObject m = value.toObject();
        auto entry = std::make_unique<TMessageData>();
        TBasicMessage &message = entry->Message;
        message.Id = ++nextId;
        message.SetEntryKind(mekMessage);
        message.SetMtmKind(m.value(QStringLiteral("mtm")).toInt());
        message.From = m.value(QStringLiteral("from")).toString();
        message.ToList = SaveTextStrings(m.value(QStringLiteral("to")));
        message.CcList = SaveTextStrings(m.value(QStringLiteral("cc")));
        message.BccList = SaveTextStrings(m.value(QStringLiteral("bcc")));
        message.Subject = m.value(QStringLiteral("subject")).toString();
        message.Details = m.value(QStringLiteral("details")).toString();
        message.Description = m.value(QStringLiteral("description")).toString();
        message.Date = EncodeDateTime(
            QDateTime::fromString(m.value(QStringLiteral("date")).toString(), Qt::ISODate));
        message.Size = m.value(QStringLiteral("size")).toInt();
        message.Body = m.value(QStringLiteral("body")).toString();
        // The joined messages enter the tree before the message that lists them, with the link set
        // both ways: LinkedTo here, LinkedIds there. `message` refers to the entry still held in
        // this scope, so its id can be read until the entry is handed over below.
        for (const QJsonValue &linkedValue : m.value(QStringLiteral("linked")).toArray()) {
            auto linked = std::make_unique<TMessageData>();
            linked->Message.Id = ++nextId;
            linked->Message.SetEntryKind(mekMessage);
            linked->Message.SetMtmKind(mmkSms);
            linked->Message.Body = linkedValue.toObject().value(QStringLiteral("body")).toString();
            linked->Message.Size = linkedValue.toObject().value(QStringLiteral("size")).toInt();
            linked->LinkedTo = message.Id;
            entry->LinkedIds.Add(add(std::move(linked))->Message.Id);
        }
        for (const QJsonValue &partValue : m.value(QStringLiteral("parts")).toArray()) {
            auto part = std::make_unique<TMessageData>();
            part->Message.Id = ++nextId;
            part->ParentId = message.Id;
            part->Message.SetEntryKind(mekAttachment);
            part->Message.MimeType = partValue.toObject().value(QStringLiteral("mime")).toString();
            // Keyed by the part's id, because the writer asks for the bytes with the part in hand.
            // This has to run before the part is moved into the tree.
            bytes.insert(part->Message.Id,
                         QByteArray::fromHex(partValue.toObject().value(QStringLiteral("hex")).toString().toLatin1()));
            entry->Children.Add(add(std::move(part))->Message.Id);
        }
        list.append(add(std::move(entry)));
    }
    return list;
}

TMessageTextBlockOptions BritishDates()
{
    TMessageTextBlockOptions options;
    options.Locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    return options;
}

class MessageSaveTextGolden : public GoldenTest
{
};

// The file "Single file" writes for the case's messages.
TEST_P(MessageSaveTextGolden, WritesTheMessagesAsOneTextFile)
{
    T7650Messages messages;
    QHash<qint32, QByteArray> bytes;
    const QList<const TMessageData *> list = LoadSaveTextCase(GetParam().input, messages, bytes);
    // A missing or malformed description parses to an empty object and so to no messages; that
    // should fail here and not as a difference in the text.
    ASSERT_FALSE(list.isEmpty());
    const TPartBytes partBytes = [&bytes](const TMessageData &part) { return bytes.value(part.Message.Id); };
    const QString text = MessagesFileText(list, messages, partBytes, BritishDates());
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), SavedTextBytes(text), GoldenForm::Text));
}

// The next test loads joined-sms.json from this folder by name and expects sizes from it, so a
// change to that case touches both.
ZANDREL_GOLDEN_ROWS(MessageSaveTextGolden, "services/messages/savetext", "*.json");

// The editor counts the joined messages in the size; the window does not.
TEST(MessageSaveText, EditorSizeSumsTheJoinedMessages)
{
    T7650Messages messages;
    QHash<qint32, QByteArray> bytes;
    const auto list =
        LoadSaveTextCase(TestDataPath(QStringLiteral("services/messages/savetext/joined-sms.json")), messages, bytes);
    ASSERT_EQ(list.size(), 1);
    TMessageTextBlockOptions editor = BritishDates();
    // The message itself is 140 bytes; with its joined messages counted it is 340, so those add
    // 200 between them.
    editor.SizeWithLinked = true;
    EXPECT_TRUE(MessageTextBlock(*list.first(), messages, {}, editor).contains(S("Size:\t340 bytes\r\n")));
    EXPECT_TRUE(MessageTextBlock(*list.first(), messages, {}, BritishDates()).contains(S("Size:\t140 bytes\r\n")));
}

TEST(MessageSaveText, PicksTheEncodingOfTheWholeFile)
{
    struct Case
    {
        const char *text;
        QByteArray bytes;
    };
    // Text that fits Windows-1252 is written in it without a mark, one byte per character: é as
    // E9, € as 80. Otherwise the file is UTF-8 behind the mark EF BB BF. The last literal is split
    // because C, a and f are hex digits and would be read as part of the escape before them.
    const Case cases[] = {
        {"Caf\xC3\xA9 5 \xE2\x82\xAC", QByteArray("Caf\xE9 5 \x80")},
        {"\xD0\x9F\xD1\x80\xD0\xB8", QByteArray("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8")},
        // One character outside Windows-1252 makes the whole file UTF-8.
        {"Caf\xC3\xA9 \xD0\x9F", QByteArray("\xEF\xBB\xBF" "Caf\xC3\xA9 \xD0\x9F")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SavedTextBytes(S(c.text)), c.bytes) << c.text;
}

// An item with a space, comma, quote or tab is put in quotes, and a quote inside it is doubled. A
// lone empty item is written as "" to differ from the empty list; beside another item the comma
// already shows it, as in ,x.
TEST(MessageSaveText, QuotesAddressListItemsThatNeedIt)
{
    const struct
    {
        QStringList items;
        const char *text;
    } cases[] = {
        {{}, ""},
        {{S("")}, "\"\""},
        {{S("+123"), S("+456")}, "+123,+456"},
        {{S("Ann Lee <123>")}, "\"Ann Lee <123>\""},
        {{S("a,b"), S("say \"hi\""), S("tab\there")}, "\"a,b\",\"say \"\"hi\"\"\",\"tab\there\""},
        {{S(""), S("x")}, ",x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CommaText(c.items), S(c.text)) << c.text;
}

// CleanFileName puts one underscore for each of nine characters, so a/b:c becomes a_b_c and keeps
// its length. StripNameSeparators drops its characters outright, turning Lee/B into LeeB, but
// leaves spaces and the dot.
TEST(MessageSaveText, ProposesTheDetailsWithTheDateAsName)
{
    EXPECT_EQ(MessageTextFileName(S("a/b:c"), SaveTextDate("2007-05-01T13:45:10")),
              S("a_b_c {2007-05-01-13-45-10}.txt"));
    EXPECT_EQ(MessageTextFileName(S("Ann"), SaveTextDate("2006-03-05T14:07:09")), S("Ann {2006-03-05-14-07-09}.txt"));
    EXPECT_EQ(CleanFileName(S("\"*/:<>?\\|ok")), S("_________ok"));
    EXPECT_EQ(StripNameSeparators(S("Ann, Lee/B;<x>\\y.jpg")), S("Ann LeeBxy.jpg"));
}

TEST(MessageSaveText, SavesOnlyTheFirstPlainTextPartWithoutItsMark)
{
    // The length is given because the bytes hold NULs, at which a plain literal would end. The
    // mark FF FE makes the rest UTF-16 with the low byte first and is left out of the text;
    // without a mark, a byte such as E9 is one character.
    EXPECT_EQ(DecodeSavedPartText(QByteArray("\xFF\xFEH\0i\0", 6)), S("Hi"));
    EXPECT_EQ(DecodeSavedPartText(QByteArray("Caf\xE9")), S("Caf\xC3\xA9"));
}

TEST(MessageSaveText, AFileIsWholeOrNotThereAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    const TDateTime date = SaveTextDate("2007-05-01T13:45:10");
    ASSERT_TRUE(WriteTextFile(S("Message type:\tShort message\r\n"), path, date));
    EXPECT_EQ(ReadFile(path), QByteArray("Message type:\tShort message\r\n"));
    // The file takes the message's date as its modification time.
    EXPECT_EQ(QFileInfo(path).lastModified(), DecodeDateTime(date));

    // Nothing to write is a failure, and the old file stays.
    EXPECT_FALSE(WriteStringToFile(QByteArray(), path));
    EXPECT_FALSE(WriteTextFile(QString(), path));
    EXPECT_FALSE(WriteStringToFile("x", dir.filePath(QStringLiteral("missing/m.txt"))));
    EXPECT_EQ(ReadFile(path), QByteArray("Message type:\tShort message\r\n"));

    FailDevice disk(5);
    QString reason;
    EXPECT_FALSE(WriteSavedText(disk, S("Message type"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

} // namespace
