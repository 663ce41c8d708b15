// "Messages.dat": every field round-trips, damaged lines and cut files are
// absorbed, moved cache folders re-root the downloaded copies, and stored
// paths never steer a delete outside the phone's "Messages" folder.

#include "MessagesTestSupport.h"

#include "services/messages/MessagesPhoneService.h"

#include "link/core/Converters.h"
#include "support/CacheSaveHold.h"
#include "support/FailDevice.h"
#include "support/Golden.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// EXPECT and not ASSERT: ASSERT leaves with a plain return, which does not compile in a function
// with a result. A failed save thus marks the test and still hands back what was written so far.
QByteArray Saved(const T7650Messages &messages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(messages.SaveToDevice(buffer));
    return buffer.data();
}

// Reads from memory, so there is no file to set aside; the tests about set-aside copies go through
// a load from disk instead. A false result means that something was damaged, and the tree may
// still hold what could be read.
bool Load(T7650Messages &messages, const QByteArray &content, QString *error = nullptr)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return messages.LoadFromDevice(buffer, error);
}

QByteArray Hex(const QString &text)
{
    return WideStrToHex(text);
}

// One line of the file with the given fields (1-based); the others empty.
QByteArray Line(const QMap<int, QByteArray> &fields)
{
    QByteArray line;
    // Each field ends in a tab, the last one too, and value() gives nothing for a field not named:
    // {{1, "0"}} becomes a zero, 35 tabs and the line end.
    for (int i = 1; i <= 35; ++i)
        line += fields.value(i) + '\t';
    return line + "\r\n";
}

// A line that loads without complaint, in which a test then breaks or fills single fields. As the
// tests below use them, 3 holds the parent, 5 the children with a comma after each, 7 the
// downloaded flag, 8 the id, 15 the date in days, 26 the MTM and 28 the path of the local copy in
// hex. The date 39000.5 is noon of its day.
QMap<int, QByteArray> SmsFields(qint32 id)
{
    return {{1, "0"},  {2, "0"},  {3, "4098"}, {4, "0"},  {6, "2"},  {7, "0"},  {8, QByteArray::number(id)},
            {9, "1"},  {10, "0"}, {11, "0"},   {12, "0"}, {13, "0"}, {14, "1"}, {15, "39000.5"},
            {16, "10"}, {25, "268439402"}, {26, "268439596"}, {30, "0"}, {32, "0"}};
}

class MessagesFile : public ::testing::Test
{
protected:
    // DataDir has to be set before a load, since the paths of downloaded copies are checked
    // against the folder derived from it. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        messages.DataDir = dir.path();
        messages.ModelNumber = 6620;
    }

    // Declared before `messages`, so the folder is removed only after the tree is destroyed.
    QTemporaryDir dir;
    T7650Messages messages;
};

} // namespace

// The values are ones that a careless format would break: negative ids, tabs, quotes and line ends
// in the text of a tab-separated file, non-Latin scripts, an empty item amid a list and all 256
// byte values. The trees must agree field by field, and the second save must give the first one's
// bytes.
TEST_F(MessagesFile, EveryFieldRoundTrips)
{
    messages.CreateStandardFolders();
    auto e = MakeEntry(-5, msgInboxId, mekMessage, mmkBio, QStringLiteral("Детали\t\"q\""));
    e->State = 1;
    e->MarkedDeleted = true;
    e->ChildCount = 65535;
    e->Children.Add(-1);
    e->Children.Add(70000);
    e->FolderKind = 10;
    e->Downloaded = true;
    // Still read after the entry has moved into the tree, so the test counts on the tree keeping
    // the very object it is handed and not a copy.
    TBasicMessage &m = e->Message;
    m.UnreadFlag = true;
    m.EntryFlag2 = true;
    m.EntryFlag4 = true;
    m.Priority = 2;
    // 0.5625 of a day is 13:30, and being 9/16 it is exact in binary; the comparison below allows
    // no tolerance.
    m.Date = 39233.5625;
    m.Size = -7;
    m.Description = QStringLiteral("件名 \r\n line");
    m.Body = QStringLiteral("Ünïcödé body ✓");
    m.ToList = {QStringLiteral("a@例え.jp"), QString(), QStringLiteral("+358 40")};
    m.CcList = {QStringLiteral("c")};
    m.BccList = {QStringLiteral("б")};
    m.From = QStringLiteral("Отправитель");
    m.Subject = QStringLiteral("Σ");
    m.PhoneFolder = QStringLiteral("C:\\Мail\\");
    // Has to lie in the tree's own folder, because a load does not keep a path elsewhere as it
    // stands.
    m.LocalFile = messages.MessagesDir() + QStringLiteral("pic.jpg");
    m.MimeType = QStringLiteral("image/jpeg");
    m.Bio.BioUid = qint32(0x1000552F);
    for (int b = 0; b < 256; ++b)
        m.Bio.BioData.append(char(b));
    m.SendingState = 9;
    e->LinkedIds.Add(3);
    e->LinkedTo = -2;
    e->Expanded = true;
    messages.AddOrUpdateEntry(std::move(e), false);
    const QByteArray file = Saved(messages);

    T7650Messages loaded;
    loaded.DataDir = messages.DataDir;
    ASSERT_TRUE(Load(loaded, file));
    ASSERT_EQ(loaded.GetCount(), messages.GetCount());
    const TMessageData &r = *loaded.GetEntry(loaded.GetCount() - 1);
    const TMessageData &o = *messages.GetEntry(messages.GetCount() - 1);
    EXPECT_EQ(r.State, o.State);
    EXPECT_EQ(r.MarkedDeleted, o.MarkedDeleted);
    EXPECT_EQ(r.ParentId, o.ParentId);
    EXPECT_EQ(r.ChildCount, o.ChildCount);
    EXPECT_EQ(r.Children.Values(), o.Children.Values());
    EXPECT_EQ(r.FolderKind, o.FolderKind);
    EXPECT_EQ(r.Downloaded, o.Downloaded);
    EXPECT_EQ(r.LinkedIds.Values(), o.LinkedIds.Values());
    EXPECT_EQ(r.LinkedTo, o.LinkedTo);
    EXPECT_EQ(r.Expanded, o.Expanded);
    const TBasicMessage &rm = r.Message;
    EXPECT_EQ(rm.Id, m.Id);
    EXPECT_EQ(rm.UnreadFlag, m.UnreadFlag);
    EXPECT_EQ(rm.EntryFlag2, m.EntryFlag2);
    EXPECT_EQ(rm.EntryFlag3, m.EntryFlag3);
    EXPECT_EQ(rm.EntryFlag4, m.EntryFlag4);
    EXPECT_EQ(rm.EntryFlag5, m.EntryFlag5);
    EXPECT_EQ(rm.Priority, m.Priority);
    EXPECT_EQ(rm.Date, m.Date);
    EXPECT_EQ(rm.Size, m.Size);
    EXPECT_EQ(rm.Description, m.Description);
    EXPECT_EQ(rm.Details, m.Details);
    EXPECT_EQ(rm.Body, m.Body);
    EXPECT_EQ(rm.ToList, m.ToList);
    EXPECT_EQ(rm.CcList, m.CcList);
    EXPECT_EQ(rm.BccList, m.BccList);
    EXPECT_EQ(rm.From, m.From);
    EXPECT_EQ(rm.Subject, m.Subject);
    EXPECT_EQ(rm.EntryTypeUid, m.EntryTypeUid);
    EXPECT_EQ(rm.MtmUid, m.MtmUid);
    EXPECT_EQ(rm.PhoneFolder, m.PhoneFolder);
    EXPECT_EQ(rm.LocalFile, m.LocalFile);
    EXPECT_EQ(rm.MimeType, m.MimeType);
    EXPECT_EQ(rm.Bio.BioUid, m.Bio.BioUid);
    EXPECT_EQ(rm.Bio.BioData.toHex(), m.Bio.BioData.toHex());
    EXPECT_EQ(rm.SendingState, m.SendingState);
    // Loading marks the entries as saved; saving them again changes nothing.
    EXPECT_TRUE(loaded.IsSaved());
    EXPECT_EQ(Saved(loaded), file);
}

// Of the eleven lines seven are dropped. The one that lists itself as a child is kept but counts
// as damaged, which makes the eight in the error text. An empty MTM and a date with a decimal
// comma are no damage. The good line stands last, to show that the load got past all the others.
TEST_F(MessagesFile, ADamagedLineIsSkippedAndTheLoadGoesOn)
{
    QMap<int, QByteArray> twoDigitState = SmsFields(0x100);
    twoDigitState[1] = "10";
    QMap<int, QByteArray> noMtm = SmsFields(0x101);
    noMtm[26] = "";
    QMap<int, QByteArray> badUnread = SmsFields(0x102);
    badUnread[9] = "x";
    QMap<int, QByteArray> badBioUid = SmsFields(0x107);
    badBioUid[30] = "x";
    badBioUid[31] = Hex(QStringLiteral("AB"));
    QMap<int, QByteArray> commaDate = SmsFields(0x103);
    commaDate[15] = "39000,25";
    QMap<int, QByteArray> badLinked = SmsFields(0x104);
    badLinked[34] = "x";
    QMap<int, QByteArray> badExpanded = SmsFields(0x105);
    badExpanded[35] = "x";
    QMap<int, QByteArray> badHex = SmsFields(0x108);
    // "Hi" is proper hex, but the G behind it is no hex digit: the whole line goes, not just the
    // end of the field.
    badHex[17] = Hex(QStringLiteral("Hi")) + "0G";
    QMap<int, QByteArray> badChildren = SmsFields(0x109);
    badChildren[5] = "12,x3,";
    QMap<int, QByteArray> ownChild = SmsFields(0x10A);
    ownChild[5] = QByteArray::number(0x10A) + ',';
    const QByteArray content = Line(twoDigitState) + Line(noMtm) + Line(badUnread) + Line(badBioUid) + Line(commaDate)
                               + Line(badLinked) + Line(badExpanded) + Line(badHex) + Line(badChildren)
                               + Line(ownChild) + Line(SmsFields(0x106));
    QString error;
    EXPECT_FALSE(Load(messages, content, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("8 of 11 lines"))) << error.toStdString();
    for (qint32 id : {0x100, 0x102, 0x107, 0x104, 0x105, 0x108, 0x109})
        EXPECT_EQ(messages.FindEntry(id), nullptr) << id;
    // An entry listed as its own child is taken without that child.
    ASSERT_NE(messages.FindEntry(0x10A), nullptr);
    EXPECT_EQ(messages.FindEntry(0x10A)->Children.Count(), 0);
    ASSERT_NE(messages.FindEntry(0x101), nullptr);
    EXPECT_EQ(messages.FindEntry(0x101)->Message.MtmUid, 0);
    ASSERT_NE(messages.FindEntry(0x103), nullptr);
    EXPECT_EQ(messages.FindEntry(0x103)->Message.Date, 39000.25);
    // A damaged line does not end the load.
    EXPECT_NE(messages.FindEntry(0x106), nullptr);
    // No line describes the inbox; the load adds the standard folders itself.
    EXPECT_NE(messages.FindEntry(msgInboxId), nullptr);
}

namespace {

// The files kept aside beside `fileName`.
QStringList SetAside(const QString &fileName)
{
    const QFileInfo info(fileName);
    // QDir::System makes the listing include what is neither a regular file nor a folder, such as
    // the named pipe that one test puts in the cache's place; without it that entry would not be
    // found.
    return info.dir().entryList({info.fileName() + QStringLiteral(".*.err")}, QDir::Files | QDir::System);
}

} // namespace

TEST_F(MessagesFile, ACacheThatDoesNotReadWholeIsSetAsideAndWhatReadsIsShown)
{
    // `lost` names the messages that cannot be read back from each file. In the first file the
    // damage costs no message; in the UTF-16 one all four are gone, while the standard folders
    // checked below are still there.
    const QList<qint32> messageIds{0x100100, 0x100101, 0x100102, 0x100103};
    const struct {
        const char *file;
        QList<qint32> lost;
    } cases[] = {
        {"byte-in-first-line.dat", {}},
        {"byte-in-last-line.dat", {0x100103}},
        {"cut.dat", {0x100103}},
        {"utf16.dat", messageIds},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a folder of its own, so the count of set-aside files starts from none.
        const QTemporaryDir phone;
        const QString cache = TMessagesPhoneService::CacheFileName(phone.path());
        const QByteArray original =
            ReadTestFile(TestDataPath(QStringLiteral("services/messages/unreadable/") + QLatin1String(c.file)));
        ASSERT_FALSE(original.isEmpty());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
        WriteFile(cache, original);

        TMessagesPhoneService service;
        service.LoadFromDisk(phone.path());
        const T7650Messages &loaded = service.Messages();
        for (qint32 id : messageIds)
            EXPECT_EQ(loaded.FindEntry(id) != nullptr, !c.lost.contains(id)) << id;
        for (qint32 id : {msgRootId, msgLocalServiceId, msgInboxId, msgSentId})
            EXPECT_NE(loaded.FindEntry(id), nullptr) << id;
        // The file is kept as it was, under its own name no more.
        EXPECT_FALSE(QFileInfo::exists(cache));
        const QStringList kept = SetAside(cache);
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = QFileInfo(cache).dir().filePath(kept.first());
        EXPECT_EQ(ReadTestFile(keptPath), original);

        // What was read is saved; the file set aside stays as it was.
        QString error;
        EXPECT_TRUE(service.SaveToDisk(phone.path(), false, &error)) << error.toStdString();
        EXPECT_EQ(ReadTestFile(keptPath), original);
        // The second start reads the file just saved, not the damaged one: it must find the same
        // messages, set nothing more aside and regard the tree as saved.
        TMessagesPhoneService again;
        again.LoadFromDisk(phone.path());
        for (qint32 id : messageIds)
            EXPECT_EQ(again.Messages().FindEntry(id) != nullptr, !c.lost.contains(id)) << id;
        EXPECT_EQ(SetAside(cache).size(), 1);
        EXPECT_TRUE(again.Messages().IsSaved());
    }
}

TEST_F(MessagesFile, AnInboxThatIsItsOwnParentHoldsEachMessageOnce)
{
    const auto load = [](T7650Messages &into, const QString &name) {
        into.ModelNumber = 6620;
        return into.LoadFromDisk(TestDataPath(QStringLiteral("services/messages/") + name));
    };
    // The undamaged tree is the yardstick: the repaired inbox must have the same children and
    // message count, and the tree as many entries. It can be loaded in place, because a file that
    // reads whole is not moved.
    T7650Messages whole;
    ASSERT_TRUE(load(whole, QStringLiteral("tree.dat")));
    // A copy: the load sets the damaged file aside.
    const QString copy = dir.filePath(QStringLiteral("Messages.dat"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("services/messages/unreadable/inbox-own-parent.dat")), copy));
    messages.ModelNumber = 6620;
    EXPECT_FALSE(messages.LoadFromDisk(copy));
    const TMessageData *inbox = messages.FindEntry(msgInboxId);
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->ParentId, msgLocalServiceId);
    EXPECT_EQ(inbox->Children.Values(), whole.FindEntry(msgInboxId)->Children.Values());
    EXPECT_EQ(messages.CountFolderMessages(msgInboxId, false), whole.CountFolderMessages(msgInboxId, false));
    EXPECT_EQ(messages.GetCount(), whole.GetCount());
    EXPECT_EQ(SetAside(copy).size(), 1);
}

namespace {

// The ids met on a walk from the root down the folders' child lists, each
// time it is met: a tree meets each once.
QList<qint32> WalkFromRoot(const T7650Messages &messages)
{
    QList<qint32> met;
    QList<qint32> pending{msgRootId};
    // The cap of ten times the entry count ends the walk when child lists run in a circle; without
    // it a broken tree would hang the test instead of failing it. An id is noted before it is
    // looked up, so a child without an entry counts as met.
    while (!pending.isEmpty() && met.size() < 10 * messages.GetCount()) {
        const qint32 id = pending.takeFirst();
        met << id;
        if (const TMessageData *entry = messages.FindEntry(id))
            pending << entry->Children.Values();
    }
    return met;
}

// The cache at `name` among the unreadable ones, loaded from a copy in
// `phone`'s cache folder.
void LoadCopy(TMessagesPhoneService &service, const QTemporaryDir &phone, const QString &name)
{
    // A failed ASSERT leaves only this helper, and the test goes on with a service that has loaded
    // nothing. The file is copied because loading a damaged cache moves it to another name, which
    // would take it out of the test data.
    const QString cache = TMessagesPhoneService::CacheFileName(phone.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("services/messages/unreadable/") + name), cache));
    service.SetModelNumber(6620);
    service.LoadFromDisk(phone.path());
}

} // namespace

// A damaged root line: the root comes back with every entry the file puts
// below it (the phone's SMS, MMS and mail services beside the local one),
// so the folders show what was read, and the next save writes them back
// into its line.
TEST_F(MessagesFile, ARootPutBackHoldsTheEntriesReadBelowIt)
{
    const QList<qint32> rootChildren{msgLocalServiceId, 0x100000, 0x100001, 0x100002};
    const QTemporaryDir phone;
    TMessagesPhoneService service;
    LoadCopy(service, phone, QStringLiteral("root-line-damaged.dat"));
    const TMessageData *root = service.Messages().FindEntry(msgRootId);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Children.Values(), rootChildren);
    EXPECT_EQ(root->ChildCount, rootChildren.size());
    // 0x100200 is not among the root's own children, so the walk reaches it only through one of
    // them: the levels below the root are connected too.
    EXPECT_TRUE(WalkFromRoot(service.Messages()).contains(0x100200));
    const QString cache = TMessagesPhoneService::CacheFileName(phone.path());
    EXPECT_EQ(SetAside(cache).size(), 1);

    QString error;
    ASSERT_TRUE(service.SaveToDisk(phone.path(), false, &error)) << error.toStdString();
    TMessagesPhoneService again;
    again.SetModelNumber(6620);
    again.LoadFromDisk(phone.path());
    ASSERT_NE(again.Messages().FindEntry(msgRootId), nullptr);
    EXPECT_EQ(again.Messages().FindEntry(msgRootId)->Children.Values(), rootChildren);
    EXPECT_TRUE(again.Messages().IsSaved());
    EXPECT_EQ(SetAside(cache).size(), 1);
}

// Two folders that hold each other (A in B, B in A, A listed in "My
// folders"): the circle is cut where the walk from the root meets A again,
// A's parent becomes the folder that lists it, and every message is met
// once. The file is set aside as damaged.
TEST_F(MessagesFile, TwoFoldersHoldingEachOtherAreCutApart)
{
    const qint32 a = 0x100300;
    const qint32 b = 0x100301;
    const QTemporaryDir phone;
    TMessagesPhoneService service;
    LoadCopy(service, phone, QStringLiteral("two-folder-cycle.dat"));
    const T7650Messages &loaded = service.Messages();
    ASSERT_NE(loaded.FindEntry(a), nullptr);
    ASSERT_NE(loaded.FindEntry(b), nullptr);
    const QList<qint32> met = WalkFromRoot(loaded);
    for (const qint32 id : {a, b, 0x100310, 0x100311})
        EXPECT_EQ(met.count(id), 1) << id;
    // As many different ids as steps means that no entry at all was met twice, not just the four
    // named above.
    EXPECT_EQ(QSet<qint32>(met.cbegin(), met.cend()).size(), met.size());
    EXPECT_EQ(loaded.FindEntry(a)->ParentId, msgMyFoldersId);
    EXPECT_EQ(loaded.FindEntry(b)->ParentId, a);
    // B keeps its own message and loses only the link back to A, and its child count follows the
    // shortened list.
    EXPECT_EQ(loaded.FindEntry(b)->Children.Values(), QList<qint32>{0x100311});
    EXPECT_EQ(loaded.FindEntry(b)->ChildCount, 1);
    EXPECT_FALSE(loaded.IsSaved());
    EXPECT_EQ(SetAside(TMessagesPhoneService::CacheFileName(phone.path())).size(), 1);

    // The same bytes are loaded straight from a device to see the false result and the error text,
    // which the load through the service above does not show here. A device load leaves the test
    // data in place, so no copy is needed.
    T7650Messages direct;
    direct.DataDir = phone.path();
    direct.ModelNumber = 6620;
    QString error;
    QFile file(TestDataPath(QStringLiteral("services/messages/unreadable/two-folder-cycle.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(direct.LoadFromDevice(file, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(MessagesFile, ACacheNamedByWhatIsNotAFileBlocksNothing)
{
    const QTemporaryDir phone;
    const QString cache = TMessagesPhoneService::CacheFileName(phone.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
    // Opening a pipe for reading normally waits until someone opens it for writing, which nobody
    // does here: a load that simply opened the cache would never come back.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cache).constData(), 0600), 0);
    TMessagesPhoneService service;
    service.LoadFromDisk(phone.path());
    EXPECT_NE(service.Messages().FindEntry(msgInboxId), nullptr);
    EXPECT_EQ(SetAside(cache).size(), 1);
}

// A cache that is a link, wherever it leads, is set aside like a damaged
// one, and the save writes a file of its own, never through the link.
TEST_F(MessagesFile, ACacheThatIsALinkIsSetAsideAndNeverWrittenThrough)
{
    const QTemporaryDir phone;
    const QTemporaryDir elsewhere;
    const QString cache = TMessagesPhoneService::CacheFileName(phone.path());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cache).path()));
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    // A file that reads whole as an empty tree.
    WriteFile(target, QByteArray());
    // The link stands at the cache's name and points at an empty file, which would read without
    // damage. If it is set aside, that is for being a link and for nothing else.
    ASSERT_TRUE(QFile::link(target, cache));

    TMessagesPhoneService service;
    service.LoadFromDisk(phone.path());
    EXPECT_NE(service.Messages().FindEntry(msgInboxId), nullptr);
    EXPECT_EQ(SetAside(cache).size(), 1);
    QString error;
    EXPECT_TRUE(service.SaveToDisk(phone.path(), false, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_FALSE(QFileInfo(cache).isSymLink());
    TMessagesPhoneService again;
    again.LoadFromDisk(phone.path());
    EXPECT_TRUE(again.Messages().IsSaved());
}

TEST_F(MessagesFile, AMissingFileGivesTheStandardFolders)
{
    // Even the folder is missing. That counts as a first start and not as damage, so the result is
    // true.
    EXPECT_TRUE(messages.LoadFromDisk(dir.filePath(QStringLiteral("none/Messages.dat"))));
    EXPECT_EQ(messages.GetCount(), 7);
}

TEST_F(MessagesFile, AFileCutAtEveryByteLoads)
{
    const QByteArray content = ReadTestFile(TestDataPath(QStringLiteral("services/messages/tree.dat")));
    ASSERT_FALSE(content.isEmpty());
    // The range includes both ends, so the empty and the whole file are tried as well. Whether a
    // load succeeds depends on where the cut falls, so its result is ignored; only the root has to
    // be there each time.
    for (qsizetype n = 0; n <= content.size(); ++n) {
        T7650Messages cut;
        cut.DataDir = messages.DataDir;
        Load(cut, content.left(n));
        ASSERT_NE(cut.FindEntry(msgRootId), nullptr) << n;
    }
}

TEST_F(MessagesFile, AMovedCacheFolderReRootsTheCopies)
{
    // The old folder is learned from the first path, here /home/old/Phones/123/Messages/, and
    // replaced by the present one, so a.jpg and b[2].gif move over. The Windows path names another
    // folder and is dropped, yet the load still counts as whole. Loaded alone further down, that
    // same line is the first, and c.amr is placed.
    QMap<int, QByteArray> first = SmsFields(0x200);
    first[28] = Hex(QStringLiteral("/home/old/Phones/123/Messages/a.jpg"));
    first[7] = "1";
    QMap<int, QByteArray> second = SmsFields(0x201);
    second[28] = Hex(QStringLiteral("/home/old/Phones/123/Messages/b[2].gif"));
    QMap<int, QByteArray> windows = SmsFields(0x202);
    windows[28] = Hex(QStringLiteral("C:\\Data\\123\\Messages\\c.amr"));
    ASSERT_TRUE(Load(messages, Line(first) + Line(second) + Line(windows)));
    const QString folder = messages.MessagesDir();
    EXPECT_EQ(messages.FindEntry(0x200)->Message.LocalFile, folder + QStringLiteral("a.jpg"));
    EXPECT_TRUE(messages.FindEntry(0x200)->Downloaded);
    EXPECT_EQ(messages.FindEntry(0x201)->Message.LocalFile, folder + QStringLiteral("b[2].gif"));
    // Another old folder than the first one's: it cannot be placed, so it goes.
    EXPECT_TRUE(messages.FindEntry(0x202)->Message.LocalFile.isEmpty());

    T7650Messages fromWindows;
    fromWindows.DataDir = messages.DataDir;
    ASSERT_TRUE(Load(fromWindows, Line(windows)));
    EXPECT_EQ(fromWindows.FindEntry(0x202)->Message.LocalFile, folder + QStringLiteral("c.amr"));
}

TEST_F(MessagesFile, StoredPathsOutsideTheFolderAreDroppedAndNeverDeleted)
{
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    // The folder must exist: a path that climbs out of it by ".." resolves on disk only through a
    // real folder. Without it a delete would fail by itself and the test would prove nothing.
    ASSERT_TRUE(QDir().mkpath(messages.MessagesDir()));

    // A relative path, two absolute ones outside the folder, and two that begin with the right
    // folder but climb out of it by "..", which a mere comparison of the beginning would let
    // through.
    const QString paths[] = {QStringLiteral("../../x"), QStringLiteral("/etc/passwd"), victim,
                             messages.MessagesDir() + QStringLiteral("../victim.txt"),
                             messages.MessagesDir() + QStringLiteral("sub/../../victim.txt")};
    for (const QString &path : paths) {
        QMap<int, QByteArray> fields = SmsFields(0x300);
        fields[7] = "1";
        fields[28] = Hex(path);
        T7650Messages loaded;
        loaded.DataDir = messages.DataDir;
        ASSERT_TRUE(Load(loaded, Line(fields)));
        const TMessageData *entry = loaded.FindEntry(0x300);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->Message.LocalFile.isEmpty()) << path.toStdString();
        // Field 7 said downloaded, but without a path there is no copy, so the flag falls with it.
        EXPECT_FALSE(entry->Downloaded) << path.toStdString();

        // Even a path set after loading steers no delete.
        loaded.FindEntry(0x300)->Message.LocalFile = path;
        loaded.RemoveEntryAt(loaded.IndexOfEntry(loaded.FindEntry(0x300)));
        EXPECT_TRUE(QFile::exists(victim)) << path.toStdString();
    }

    // A copy in the folder itself goes with its entry.
    const QString own = messages.MessagesDir() + QStringLiteral("own.jpg");
    QFile ownFile(own);
    ASSERT_TRUE(ownFile.open(QIODevice::WriteOnly));
    ownFile.close();
    // The counterpart to the loop above: a tree that never deleted anything would pass there, but
    // not here.
    auto entry = MakeEntry(0x301, msgInboxId, mekAttachment);
    entry->Message.LocalFile = own;
    messages.RemoveEntryAt(messages.AddOrUpdateEntry(std::move(entry), false));
    EXPECT_FALSE(QFile::exists(own));
}

TEST_F(MessagesFile, AFailedWriteIsReported)
{
    ASSERT_TRUE(messages.LoadFromDisk(TestDataPath(QStringLiteral("services/messages/tree.dat"))));
    FailDevice device(100);
    QString error;
    EXPECT_FALSE(messages.SaveToDevice(device, &error));
    EXPECT_FALSE(error.isEmpty());

    // A folder that cannot be made (a file stands in its place, which stops
    // root as well) is reported, and the good file stays as it was.
    const QString target = dir.filePath(QStringLiteral("Messages.dat"));
    ASSERT_TRUE(messages.SaveToDisk(target));
    const QByteArray before = ReadTestFile(target);
    EXPECT_FALSE(messages.SaveToDisk(target + QStringLiteral("/Messages.dat"), &error));
    EXPECT_EQ(ReadTestFile(target), before);
}

TEST_F(MessagesFile, AChangeWhileTheFileIsWrittenStaysToBeSaved)
{
    ASSERT_TRUE(messages.LoadFromDisk(TestDataPath(QStringLiteral("services/messages/tree.dat"))));
    const QByteArray loaded = Saved(messages);
    // The user deletes a message and empties the tree while the file waits
    // to be written.
    TCacheSaveHold hold;
    bool saving = false;
    bool changedDuringTheSave = false;
    // The context of the timer. If an ASSERT ends the test before the timer fires, `test` is
    // destroyed and the call is dropped, instead of running with references to locals that are
    // gone.
    const QObject test;
    // A timer of zero fires only once events are handled, which has to happen inside SaveToDisk
    // while the hold keeps the file waiting; `saving` records that it was so. Release comes last,
    // because it lets the write go on and the changes must be made before that.
    QTimer::singleShot(0, &test, [&] {
        changedDuringTheSave = saving;
        messages.MarkDeleted(messages.GetCount() - 1);
        messages.Clear();
        hold.Release();
    });
    const QString target = dir.filePath(QStringLiteral("Messages.dat"));
    saving = true;
    QString error;
    ASSERT_TRUE(messages.SaveToDisk(target, &error)) << error.toStdString();
    saving = false;
    EXPECT_TRUE(changedDuringTheSave);
    // The file holds the tree as it was when the save began.
    EXPECT_EQ(ReadTestFile(target), loaded);
    // The end of the save must not bring the cleared entries back.
    EXPECT_EQ(messages.GetCount(), 0);
}

TEST_F(MessagesFile, ASaveTheTreeDoesNotOutliveStillWritesTheFileWhole)
{
    // The tree goes (its phone is closed, the program ends) while its file
    // waits to be written.
    auto tree = std::make_unique<T7650Messages>();
    tree->DataDir = dir.path();
    ASSERT_TRUE(tree->LoadFromDisk(TestDataPath(QStringLiteral("services/messages/tree.dat"))));
    const QByteArray loaded = Saved(*tree);
    TCacheSaveHold hold;
    const QObject test;
    // The tree is destroyed from within its own SaveToDisk, so after the wait that method may not
    // touch a member any more; what it writes has to be held apart from the tree.
    QTimer::singleShot(0, &test, [&] {
        tree.reset();
        hold.Release();
    });
    const QString target = dir.filePath(QStringLiteral("Messages.dat"));
    // `tree` becomes null during the call, so the plain pointer is taken beforehand. After the
    // call it points to a destroyed object and is not used again.
    const T7650Messages *const saving = tree.get();
    QString error;
    EXPECT_TRUE(saving->SaveToDisk(target, &error)) << error.toStdString();
    // The file is compared only once no save is pending, as the writing does not depend on the
    // tree's life.
    Zandrel::WaitForPendingCacheSaves();
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(ReadTestFile(target), loaded);
}

class MessagesFileGolden : public GoldenTest
{
};

TEST_P(MessagesFileGolden, LoadThenSaveGivesTheReference)
{
    T7650Messages messages;
    // A fixed folder in place of a temporary one: stored paths are re-rooted under it and end up
    // in the saved bytes, which must equal the reference on every run.
    messages.DataDir = QStringLiteral("/nonexistent");
    // The input is loaded in place, so only files that read whole belong in this folder; a damaged
    // one would be renamed within the test data.
    ASSERT_TRUE(messages.LoadFromDisk(GetParam().input));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(messages.SaveToDevice(buffer));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), buffer.data(), GoldenForm::Text));
}

ZANDREL_GOLDEN_ROWS(MessagesFileGolden, "services/messages", "*.dat");

// What a load of a damaged file keeps is saved so that it reads back whole:
// else every start tells the same damage again and sets one more copy aside.
TEST_F(MessagesFile, WhatIsSavedAfterADamagedLoadReadsBackWhole)
{
    const qint32 a = 0x100400;
    const qint32 b = 0x100401;
    QMap<int, QByteArray> ownParent = SmsFields(a);
    ownParent[3] = QByteArray::number(a);
    // A names B as its parent and B names A, so neither hangs below a folder.
    QMap<int, QByteArray> aUnderB = SmsFields(a);
    aUnderB[3] = QByteArray::number(b);
    QMap<int, QByteArray> bUnderA = SmsFields(b);
    bUnderA[3] = QByteArray::number(a);
    QMap<int, QByteArray> badUnread = SmsFields(0x100402);
    badUnread[9] = "x";
    QMap<int, QByteArray> ownChild = SmsFields(0x100403);
    ownChild[5] = QByteArray::number(0x100403) + ',';

    struct TCase
    {
        const char *name;
        QByteArray content;
    };
    QList<TCase> cases{
        {"a message that is its own parent", Line(ownParent) + Line(SmsFields(b))},
        {"two messages each the other's parent", Line(aUnderB) + Line(bUnderA)},
        {"a damaged line", Line(badUnread) + Line(SmsFields(b))},
        {"a message that is its own child", Line(ownChild)},
    };
    for (const char *file : {"byte-in-first-line.dat", "byte-in-last-line.dat", "cut.dat", "inbox-own-parent.dat",
                             "root-line-damaged.dat", "two-folder-cycle.dat", "utf16.dat"})
        cases.append({file, ReadTestFile(TestDataPath(QStringLiteral("services/messages/unreadable/") + QLatin1String(file)))});
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.content.isEmpty());
        T7650Messages damaged;
        damaged.DataDir = dir.path();
        EXPECT_FALSE(Load(damaged, c.content));
        const QByteArray saved = Saved(damaged);
        T7650Messages again;
        again.DataDir = dir.path();
        QString error;
        EXPECT_TRUE(Load(again, saved, &error)) << error.toStdString();
        // Equal bytes mean that the first save already had the repaired form, so a later load and
        // save has nothing left to change.
        EXPECT_EQ(Saved(again), saved);
    }
}
