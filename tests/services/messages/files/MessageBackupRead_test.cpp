// Reading the message backup file back: what survives a write and a read,
// what is deliberately not read back, and that a cut or damaged file ends
// the read at its damage, keeping the lines before it and no cut entry.

#include "MessagesTestSupport.h"

#include "services/messages/files/MessageBackup.h"
#include "services/messages/model/MessageFolderShape.h"
#include "support/Golden.h"
#include "support/OutsideFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The id that BackupSms gives unless told otherwise, and the one the tests look an entry up by
// after a read. It shows as plain decimal in field 8 of the written line.
constexpr qint32 backupSmsId = 1048577;

// An unread SMS in the Inbox as the phone reports one.
std::unique_ptr<TMessageData> BackupSms(qint32 id = backupSmsId)
{
    auto e = MakeEntry(id, msgInboxId, mekMessage, mmkSms, QStringLiteral("Ann"));
    TBasicMessage &m = e->Message;
    m.UnreadFlag = true;
    m.Priority = 1;
    m.Date = 39203.5;
    m.Size = 120;
    m.Description = QStringLiteral("Hi");
    m.Body = QStringLiteral("Hi");
    m.ToList = {QStringLiteral("+456")};
    m.From = QStringLiteral("+123");
    // Comes out as field 6 of the line, the lone 2 near the start of the layout pinned below.
    e->FolderKind = 2;
    return e;
}

QByteArray BackupOf(const T7650Messages &messages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because an ASSERT can stand only in a function that returns nothing.
    // After a failed write the helper still hands back whatever bytes were written.
    EXPECT_TRUE(SaveMessagesBackup(messages, buffer));
    return buffer.data();
}

// Reads the bytes as a backup into the target, which keeps what it already held, so calling this
// twice on one target tests a merge. The bytes come by value because QBuffer needs an array it may
// change; the caller's copy stays as it was. With no messagesDir given, the reader gets an empty
// folder name.
bool LoadBackupBytes(T7650Messages &target, QByteArray bytes, QString *error = nullptr,
                     TBackupMergeMode mode = bmUpdate, const QString &messagesDir = QString())
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return LoadMessagesBackup(target, buffer, mode, messagesDir, {}, error);
}

// Writes a tree of one SMS and no folders, so the file is a single line whose parent, the Inbox,
// has no line of its own. The change runs before the entry joins the tree; with none given the
// plain SMS is written.
QByteArray SmsBackup(const std::function<void(TMessageData &)> &change = {})
{
    T7650Messages messages;
    auto e = BackupSms();
    if (change)
        change(*e);
    messages.AddOrUpdateEntry(std::move(e), false);
    return BackupOf(messages);
}

TEST(MessageBackupRead, TheWrittenSmsLineIsTheAgreedLayout)
{
    // Each field ends in a TAB, the last one too, which makes 34 TABs before the CR LF. Texts are
    // written as four hex digits per UTF-16 unit: 0048 0069 is "Hi". The recipient list ends its
    // one number with 000D 000A, a CR LF in the same hex form, so it cannot be taken for the end
    // of the line. The two long numbers near the end are 0x10000F6A and 0x1000102C in decimal.
    const QByteArray expected = "0\t0\t4098\t0\t\t2\t0\t1048577\t1\t0\t0\t0\t0\t1\t39203.5\t120\t00480069\t"
                                "0041006E006E\t00480069\t002B003400350036000D000A\t\t\t002B003100320033\t\t"
                                "268439402\t268439596\t\t\t\t\t0\t\t0\t0\t\r\n";
    EXPECT_EQ(SmsBackup(), expected);
}

// Each row changes the SMS before writing and checks the entry read back.
struct TRoundTripCase
{
    const char *Name;
    // May be left empty, as the plain SMS row does. Check may not: the loop calls it for each row.
    std::function<void(TMessageData &)> Change;
    std::function<void(const TMessageData &)> Check;
};

QByteArray AllBytes()
{
    QByteArray bytes;
    // The counter is an int because a char could not reach 256 to end the loop. The 256 values
    // include NUL, TAB, CR and LF, the last three being the bytes that end fields and lines in the
    // file.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

TEST(MessageBackupRead, EntriesSurviveAWriteAndARead)
{
    const TRoundTripCase cases[] = {
        {"texts with TAB, CR and LF",
         [](TMessageData &e) {
             // TAB, CR and LF would end a field or a line if they were written as they are. The é
             // adds a character outside ASCII.
             e.Message.Body = S("a\tb\rc\nd é");
             e.Message.Details = QStringLiteral("x\ty");
             // Two entries, the first with a TAB inside: the list must come back as the same two,
             // neither joined nor split at the TAB.
             e.Message.CcList = {QStringLiteral("c\t1"), QStringLiteral("c2")};
         },
         [](const TMessageData &e) {
             EXPECT_EQ(e.Message.Body, S("a\tb\rc\nd é"));
             EXPECT_EQ(e.Message.Details, QStringLiteral("x\ty"));
             EXPECT_EQ(e.Message.CcList, QStringList({QStringLiteral("c\t1"), QStringLiteral("c2")}));
         }},
        {"linked ids, and the sending state they carry",
         [](TMessageData &e) {
             e.LinkedIds.Add(5);
             e.LinkedIds.Add(7);
             e.Message.SendingState = 9;
         },
         [](const TMessageData &e) {
             EXPECT_EQ(e.LinkedIds.GetCommaText(), QStringLiteral("5,7,"));
             EXPECT_EQ(e.Message.SendingState, 9);
         }},
        {"a sent message's state, with no linked ids", [](TMessageData &e) { e.Message.SendingState = 8; },
         [](const TMessageData &e) { EXPECT_EQ(e.Message.SendingState, 8); }},
        {"every BIO byte", [](TMessageData &e) { e.Message.Bio.BioData = AllBytes(); },
         [](const TMessageData &e) { EXPECT_EQ(e.Message.Bio.BioData, AllBytes()); }},
        {"the join owner and expanded mark stay behind",
         [](TMessageData &e) {
             // Both values are written, in the last two fields of the line, so it is the read that
             // must leave them out. They come back as 0 and false.
             e.LinkedTo = 4711;
             e.Expanded = true;
         },
         [](const TMessageData &e) {
             EXPECT_EQ(e.LinkedTo, 0);
             EXPECT_FALSE(e.Expanded);
         }},
        {"the plain SMS", {},
         [](const TMessageData &e) {
             // The parent id comes back although the file has no line for the Inbox: a message
             // does not need its folder in the file to be read.
             EXPECT_EQ(e.ParentId, msgInboxId);
             EXPECT_TRUE(e.Message.UnreadFlag);
             EXPECT_EQ(e.Message.Date, 39203.5);
             EXPECT_EQ(e.Message.ToList, QStringList{QStringLiteral("+456")});
             EXPECT_EQ(e.Message.From, QStringLiteral("+123"));
         }},
    };
    for (const TRoundTripCase &c : cases) {
        SCOPED_TRACE(c.Name);
        T7650Messages target;
        QString error;
        ASSERT_TRUE(LoadBackupBytes(target, SmsBackup(c.Change), &error)) << error.toStdString();
        ASSERT_EQ(target.GetCount(), 1);
        // The count was asserted just before, so a file that gave no entry ends the test there and
        // this lookup is not reached with an empty tree.
        c.Check(*target.FindEntry(backupSmsId));
    }
}

// German writes a decimal comma and US English a decimal point, so one of the two spellings is
// foreign to each locale. A read that followed the default locale would fail or misread 39203,5
// under en_US, where the comma groups digits.
TEST(MessageBackupRead, ADateReadsWithEitherSeparatorInAnyLocale)
{
    const QLocale before;
    for (const char *locale : {"de_DE", "en_US"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        for (const QByteArray &date : {QByteArray("39203,5"), QByteArray("39203.5")}) {
            T7650Messages target;
            // The swap finds its text only if the writer uses a point whatever the default locale
            // is, which is already changed when SmsBackup runs here.
            ASSERT_TRUE(LoadBackupBytes(target, SmsBackup().replace("39203.5", date)));
            EXPECT_EQ(target.FindEntry(backupSmsId)->Message.Date, 39203.5) << locale << date.constData();
        }
    }
    QLocale::setDefault(before);
}

TEST(MessageBackupRead, AShortLineLeavesTheLaterFieldsEmpty)
{
    QList<QByteArray> fields = SmsBackup().split('\t');
    // Keeps fields 1 to 26, up to the second of the two long type numbers. The join puts a TAB
    // between the fields, and the line below adds the one after the last field with the line end,
    // so the line is short but whole. The sending state stood in field 31 and reads as 0.
    fields = fields.mid(0, 26);
    fields.last() += "\t\r\n";
    T7650Messages target;
    ASSERT_TRUE(LoadBackupBytes(target, fields.join('\t')));
    const TMessageData &e = *target.FindEntry(backupSmsId);
    EXPECT_EQ(e.Message.Description, QStringLiteral("Hi"));
    EXPECT_TRUE(e.Message.PhoneFolder.isEmpty());
    EXPECT_TRUE(e.Message.MimeType.isEmpty());
    EXPECT_EQ(e.Message.SendingState, 0);
}

TEST(MessageBackupRead, MergeModesUpdateOrAddDiskCopies)
{
    const QByteArray file = SmsBackup();
    T7650Messages target;
    ASSERT_TRUE(LoadBackupBytes(target, file));
    // The second read of the same file finds the id already there and updates that entry, so the
    // count stays 1 and State stays 0.
    ASSERT_TRUE(LoadBackupBytes(target, file));
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.GetEntry(0)->State, 0);

    // The same id no longer matches the entry already held: a second one is added after it, with
    // State 1 to mark it as the local copy.
    ASSERT_TRUE(LoadBackupBytes(target, file, nullptr, bmAddAsLocal));
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetEntry(1)->State, 1);
}

// Two lines for one entry: the later one is the entry, its linked ids and
// its sending state together, whatever the earlier one held,
// so that the entry is written back as it was read.
TEST(MessageBackupRead, ALaterLineOfAnEntryBringsItsLinkedIdsWithItsSendingState)
{
    const auto joined = [](TMessageData &e) {
        e.LinkedIds.Add(5);
        e.LinkedIds.Add(7);
        e.Message.SendingState = 9;
    };
    const struct
    {
        const char *Name;
        // Every written line ends in CR LF, so two backups put end to end make one file with two
        // lines for the same id.
        QByteArray File;
        QString LinkedIds;
        int SendingState;
    } cases[] = {
        {"joined after plain", SmsBackup() + SmsBackup(joined), QStringLiteral("5,7,"), 9},
        {"plain after joined", SmsBackup(joined) + SmsBackup(), QString(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        T7650Messages target;
        QString error;
        ASSERT_TRUE(LoadBackupBytes(target, c.File, &error)) << error.toStdString();
        ASSERT_EQ(target.GetCount(), 1);
        const TMessageData &e = *target.GetEntry(0);
        EXPECT_EQ(e.LinkedIds.GetCommaText(), c.LinkedIds);
        EXPECT_EQ(e.Message.SendingState, c.SendingState);

        // Written once, read and written again, the bytes must not change. A state that no longer
        // fitted its linked ids would show here as a difference.
        const QByteArray written = BackupOf(target);
        T7650Messages reread;
        ASSERT_TRUE(LoadBackupBytes(reread, written));
        EXPECT_EQ(BackupOf(reread), written);
    }
}

TEST(MessageBackupRead, ProgressCountsTheLines)
{
    T7650Messages messages;
    messages.AddOrUpdateEntry(BackupSms(1), false);
    messages.AddOrUpdateEntry(BackupSms(2), false);
    QByteArray bytes = BackupOf(messages);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<QPair<int, int>> seen;
    T7650Messages target;
    ASSERT_TRUE(LoadMessagesBackup(target, buffer, bmUpdate, QString(),
                                   [&seen](int count, int position) { seen.append({count, position}); }));
    // The count of lines comes first, then how many are done. Two lines make three calls: one at 0
    // before the first line, then one after each.
    EXPECT_EQ(seen, (QList<QPair<int, int>>{{2, 0}, {2, 1}, {2, 2}}));
}

TEST(MessageBackupRead, OnlyACopyInTheMessagesFolderIsKept)
{
    const QString dir = QStringLiteral("/data/phone/Messages");
    // The fourth path starts with the folder's name but leaves it through "..", so comparing the
    // beginning of the path is not enough. The last one stays inside but one level down, and is
    // dropped as well: a copy must lie directly in the folder.
    const struct
    {
        QString Path;
        bool Kept;
    } cases[] = {
        {QStringLiteral("/data/phone/Messages/1048577.txt"), true},
        {QStringLiteral("../../x"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("/data/phone/Messages/../Contacts.dat"), false},
        {QStringLiteral("/data/phone/Messages/sub/1.txt"), false},
    };
    for (const auto &c : cases) {
        T7650Messages target;
        const QByteArray file = SmsBackup([&c](TMessageData &e) {
            e.Message.LocalFile = c.Path;
            e.Downloaded = true;
        });
        ASSERT_TRUE(LoadBackupBytes(target, file, nullptr, bmUpdate, dir));
        const TMessageData &e = *target.FindEntry(backupSmsId);
        EXPECT_EQ(e.Message.LocalFile, c.Kept ? c.Path : QString()) << c.Path.toStdString();
        // The mark follows the path. An entry whose path is dropped also reads as not downloaded,
        // though the file said it was.
        EXPECT_EQ(e.Downloaded, c.Kept) << c.Path.toStdString();
    }
}

// The target holds one entry beforehand; the lines of the file before the
// damage follow it, none after.
void ExpectMergedBefore(const T7650Messages &target, const QList<qint32> &merged)
{
    QList<qint32> ids;
    for (int i = 0; i < target.GetCount(); ++i)
        ids.append(target.GetEntry(i)->Message.Id);
    // Compares the whole list in order, so an entry too many, one missing and one out of place all
    // fail. 99 comes first because the callers add it before the read.
    EXPECT_EQ(ids, QList<qint32>{99} + merged);
}

TEST(MessageBackupRead, ACutFileKeepsTheWholeLinesBeforeTheCut)
{
    T7650Messages messages;
    messages.AddOrUpdateEntry(MakeEntry(msgInboxId, 4096, mekFolder, 0, QStringLiteral("Inbox")), false);
    AddChild(messages, BackupSms());
    auto mms = MakeEntry(7, msgInboxId, mekMessage, mmkMms, QStringLiteral("Bob"));
    mms->Message.Bio.BioData = QByteArray("\x01\x80\xff", 3);
    AddChild(messages, std::move(mms));
    const QByteArray file = BackupOf(messages);
    const QList<qint32> ids{msgInboxId, backupSmsId, 7};

    // Tries each length short of the whole file, the empty one included. The three entries are
    // written in the order they were added, so the number of line ends in a part tells which ids
    // must have been merged.
    for (qsizetype cut = 0; cut < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        T7650Messages target;
        target.AddOrUpdateEntry(BackupSms(99), false);
        QString error;
        const QByteArray part = file.left(cut);
        // A cut between CR and LF is still a cut line. One byte short of the whole file, the part
        // holds two full line ends, so the read fails and leaves 99, the Inbox and the SMS,
        // without the MMS. An empty file is no error.
        const bool atLineEnd = cut == 0 || part.endsWith("\r\n");
        EXPECT_EQ(LoadBackupBytes(target, part, &error), atLineEnd);
        EXPECT_EQ(error.isEmpty(), atLineEnd);
        ExpectMergedBefore(target, ids.mid(0, part.count("\r\n")));
    }
}

TEST(MessageBackupRead, ABadNumberNamesItsPlaceAndKeepsTheLinesBefore)
{
    T7650Messages messages;
    for (qint32 id : {1, 2, 3})
        messages.AddOrUpdateEntry(BackupSms(id), false);
    // Splitting at LF leaves the CR on each line and an empty piece after the last, so joining
    // with LF gives the file back byte for byte, apart from the one field changed.
    QList<QByteArray> lines = BackupOf(messages).split('\n');
    QList<QByteArray> fields = lines[2].split('\t');
    fields[15] = "12x";
    lines[2] = fields.join('\t');

    T7650Messages target;
    target.AddOrUpdateEntry(BackupSms(99), false);
    QString error;
    EXPECT_FALSE(LoadBackupBytes(target, lines.join('\n'), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 3, field 16"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("12x"))) << error.toStdString();
    ExpectMergedBefore(target, {1, 2});
}

// Folder trees of every shape a file can describe: what a phone can hold
// reads, what would send a walk round for ever or down past any phone's
// folders is refused, with the folder or depth named.
TEST(MessageBackupRead, FoldersThatNoPhoneHoldsAreAnError)
{
    constexpr qint32 firstFolder = 0x2000;
    // A chain of `levels` folders below the root, each inside the one before.
    const auto chain = [](T7650Messages &messages, int levels) {
        messages.AddOrUpdateEntry(MakeEntry(msgRootId, 0, mekRoot), false);
        qint32 parent = msgRootId;
        for (int level = 0; level < levels; ++level) {
            // Each folder is named after its level, counted from 0, and the faults expected below
            // quote these names.
            AddChild(messages, MakeEntry(firstFolder + level, parent, mekFolder, 0, QString::number(level)));
            parent = firstFolder + level;
        }
    };
    // Adds to the folder's list alone and leaves the child's own parent id as it was. This is how
    // the rows below build trees whose lists and parent ids disagree.
    const auto list = [](T7650Messages &messages, qint32 folder, qint32 child) {
        messages.FindEntry(folder)->Children.Add(child);
    };
    struct ShapeCase
    {
        const char *name;
        std::function<void(T7650Messages &)> make;
        const char *fault; // empty: the file reads
    };
    const QList<ShapeCase> cases{
        {"as deep as a phone goes", [&](T7650Messages &m) { chain(m, MaxMessageFolderDepth); }, ""},
        {"one level deeper", [&](T7650Messages &m) { chain(m, MaxMessageFolderDepth + 1); }, "more than 64 levels"},
        {"a folder listing itself",
         [&](T7650Messages &m) {
             chain(m, 2);
             list(m, firstFolder + 1, firstFolder + 1);
         },
         ""},
        {"a folder listed by two folders",
         [&](T7650Messages &m) {
             // Folder "2" is listed by "1", its parent, and by "0". Two ways lead to it but none
             // leads back up, so the file reads.
             chain(m, 3);
             list(m, firstFolder, firstFolder + 2);
         },
         ""},
        {"a folder listing its parent",
         [&](T7650Messages &m) {
             // "0" lists "1" and "1" lists "0": a walk down would go round between them. The error
             // names the folder whose list closes the loop, then the one it leads back to.
             chain(m, 2);
             list(m, firstFolder + 1, firstFolder);
         },
         "\"1\" lists \"0\""},
        {"a folder listing the root",
         [&](T7650Messages &m) {
             chain(m, 3);
             list(m, firstFolder + 2, msgRootId);
         },
         "\"2\" lists"},
        {"a deep folder reached first by a short way",
         [&](T7650Messages &m) {
             // The short way comes first, so the long way finds the deep
             // folder's levels already counted.
             chain(m, MaxMessageFolderDepth + 1);
             TMessageData *root = m.FindEntry(msgRootId);
             // Emptied so that the new folder can be put ahead of the chain; the chain's first
             // folder is listed again after it.
             root->Children.Clear();
             AddChild(m, MakeEntry(firstFolder - 1, msgRootId, mekFolder, 0, QStringLiteral("short way")));
             root->Children.Add(firstFolder);
             // The chain runs from "0" to "64", and the short way lists "62". By that way "64" is
             // 4 levels down; by the chain it is 65, one too many. A walk that counted a folder's
             // depth at its first visit and then skipped it would let this file through.
             list(m, firstFolder - 1, firstFolder + MaxMessageFolderDepth - 2);
         },
         "levels"},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        T7650Messages messages;
        c.make(messages);
        T7650Messages target;
        QString error;
        EXPECT_EQ(LoadBackupBytes(target, BackupOf(messages), &error), QByteArray(c.fault).isEmpty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << error.toStdString();
    }
}

// A folder that lists itself, twice: it is read without itself, and what
// was read is written as the next read takes it.
TEST(MessageBackupRead, AFolderListingItselfTwiceIsReadWithoutItself)
{
    constexpr qint32 folder = 0x2000;
    T7650Messages messages;
    messages.AddOrUpdateEntry(MakeEntry(msgRootId, 0, mekRoot), false);
    AddChild(messages, MakeEntry(folder, msgRootId, mekFolder, 0, QStringLiteral("Work")));
    messages.FindEntry(folder)->Children.Add(folder);
    messages.FindEntry(folder)->Children.Add(folder);
    T7650Messages target;
    QString error;
    ASSERT_TRUE(LoadBackupBytes(target, BackupOf(messages), &error)) << error.toStdString();
    ASSERT_NE(target.FindEntry(folder), nullptr);
    // Listed twice, so taking out just the first mention would leave the second to be found here.
    // ChildCount must agree with the emptied list.
    EXPECT_EQ(target.FindEntry(folder)->Children.IndexOf(folder), -1);
    EXPECT_EQ(target.FindEntry(folder)->ChildCount, 0);
    const QByteArray written = BackupOf(target);
    T7650Messages again;
    ASSERT_TRUE(LoadBackupBytes(again, written, &error)) << error.toStdString();
    EXPECT_EQ(BackupOf(again), written);
}

// Many folders each listed by two others: read once each, not once per way
// down, so a file of a few kilobytes cannot hold the read for ever.
TEST(MessageBackupRead, FoldersListedByManyFoldersAreReadOnce)
{
    T7650Messages messages;
    messages.AddOrUpdateEntry(MakeEntry(msgRootId, 0, mekRoot), false);
    // Both folders of a level are listed by both folders of the level above, so the number of ways
    // down doubles with each level. After 64 levels there are 128 folders but about 2 to the 64th
    // ways to the bottom. At the first level both list calls fall on the root, which therefore
    // lists its two folders twice.
    QList<qint32> above{msgRootId};
    for (int level = 0; level < MaxMessageFolderDepth; ++level) {
        const QList<qint32> here{0x3000 + 2 * level, 0x3001 + 2 * level};
        for (qint32 id : here) {
            AddChild(messages, MakeEntry(id, above.first(), mekFolder, 0, QString::number(id)));
            messages.FindEntry(above.last())->Children.Add(id);
        }
        above = here;
    }
    T7650Messages target;
    QString error;
    // No time is measured: a read that followed each way down would not come back, and the test
    // would hang here. The depth is exactly the largest allowed, so the file must read.
    EXPECT_TRUE(LoadBackupBytes(target, BackupOf(messages), &error)) << error.toStdString();
}

TEST(MessageBackupRead, TheFolderLoopFixtureIsAnError)
{
    QFile file(TestDataPath(QStringLiteral("services/messages/hostile/folder-cycle.qsb")));
    T7650Messages target;
    QString error;
    // This form of the read takes a device that is already open; the one that takes a path opens
    // the file itself.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(LoadMessagesBackup(target, file, bmUpdate, QString(), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"B\" lists \"A\""))) << error.toStdString();
}

// Hand-made backups read and written again: pins the layout in both
// directions, and what a read drops (the join owner, the expanded mark, a
// downloaded-copy path outside the Messages folder).
class MessageBackupGolden : public GoldenTest
{
};

TEST_P(MessageBackupGolden, ReadThenWriteGivesTheReference)
{
    T7650Messages messages;
    QString error;
    // A copy's path is kept only if it lies in the folder given here. A fixed folder name keeps
    // the result the same on every machine.
    ASSERT_TRUE(LoadMessagesBackup(messages, GetParam().input, bmUpdate, QStringLiteral("/nonexistent/Messages"), {},
                                   &error))
        << error.toStdString();
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), BackupOf(messages), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(MessageBackupGolden, "services/messages", "*.qsb");

} // namespace

// A backup file the user picks is opened without waiting on what is no
// file: the read comes back at once and says so.
TEST(MessageBackupRead, WhatIsNoFileIsRefusedAtOnceWithAWord)
{
    ExpectNoFileRefusedAtOnce(
        [](const QString &path) {
            T7650Messages target;
            QString error;
            // An empty answer means the file was read, any other is the error text. A refusal
            // without a text would therefore look like a success to the check, which is how the
            // test demands a word.
            return LoadMessagesBackup(target, path, bmUpdate, QString(), {}, &error) ? QString() : error;
        },
        QStringLiteral("messages.qsb"));
}
