// The file manager against the simulated agent over a pseudo-terminal: reads
// that keep or drop local copies, the kind filter and the IsRead marks, a
// card exchange, the folder and file operations, the busy rule, and
// downloads that leave no half-made file.

#include "FilesTestSupport.h"

#include "link/core/Converters.h"
#include "link/phone/SystemTestRig.h"
#include "link/store/UnfinishedLists.h"
#include "phonesim/SimBytes.h"
#include "phonesim/SimFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Paths in failure messages as text.
namespace {

const char kPhoneJson[] = R"({
  "folders": [ "C:\\Nokia\\Images\\Empty\\" ],
  "files": [
    { "path": "C:\\Nokia\\Images\\a.jpg", "text": "aaaaa" },
    { "path": "C:\\Nokia\\Images\\b.jpg", "text": "bbbbb" },
    { "path": "C:\\Nokia\\Images\\c.jpg", "text": "ccccc" },
    { "path": "C:\\Nokia\\Sounds\\Digital\\ring.mp3", "text": "ring" },
    { "path": "C:\\Data\\Docs\\Sub\\deep.txt", "text": "deep" },
    { "path": "C:\\Data\\Docs\\note.txt", "text": "note" },
    { "path": "C:\\Data\\big.bin", "size": 5000, "modified": "2007-01-02T03:04:05" },
    { "path": "E:\\Images\\card.jpg", "text": "card" }
  ]
})";

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FileManagerSimTest : public SystemTestRig
{
protected:
    FileManagerSimTest() : SystemTestRig(PhoneDescription::FromJson(QByteArray(kPhoneJson))) {}

    void SetUp() override
    {
        SystemTestRig::SetUp();
        AttachQuietly();
        ASSERT_TRUE(sys.ScanMemoryCard(QChar(), false));
        ASSERT_TRUE(cache.isValid());
        phone.System = &sys;
        phone.Cache = cache.path();
        phone.CardId = [this] { return owner.CardId; };
        phone.CardLetter = [this] { return owner.CardLetter; };
        files.SetPhone(&phone);
        ASSERT_TRUE(sim.WaitForIdle(3000));
        sim.ClearRequests();
    }

    void ReadAllFolders() { ASSERT_TRUE(files.ReadTree(files.Root(), 0, true, true, {})); }

    TFileTreeItem *Node(const char *path) { return files.FindItem(QString::fromLatin1(path)); }

    QString FilesFolder() const { return QDir(cache.path()).filePath(QStringLiteral("Files")); }

    // A local copy and thumbnail of the node, as a download leaves them.
    void GiveLocalCopy(TFileTreeItem *node, const QByteArray &bytes)
    {
        QDir().mkpath(FilesFolder());
        const QString name = node->GetName();
        node->Entry()->LocalPath = QDir(FilesFolder()).filePath(name);
        node->Entry()->ThumbnailPath = QDir(FilesFolder()).filePath(GetThumbnailName(name));
        ASSERT_TRUE(WriteFile(node->Entry()->LocalPath, bytes));
        ASSERT_TRUE(WriteFile(node->Entry()->ThumbnailPath, "thumb"));
    }

    // The masks the folder listings (1/51) asked for.
    QStringList ListedMasks() const
    {
        QStringList masks;
        for (const SimFrame &f : RequestsOf(AgentRequest::GetDirEntryCount))
            masks << SimBytes::GetUCS2(f.payload, 0, f.payload.size());
        return masks;
    }

    QStringList PathsOf(TAgentRequest request) const
    {
        QStringList paths;
        for (const SimFrame &f : RequestsOf(request))
            paths << SimBytes::GetUCS2(f.payload, 0, f.payload.size());
        return paths;
    }

    void RemoveFromPhone(const QString &path)
    {
        sim.WithPhone([&](PhoneDescription &p) {
            p.files.removeIf([&](const PhoneFile &f) { return f.path.compare(path, Qt::CaseInsensitive) == 0; });
        });
    }

    QByteArray PhoneContent(const QString &path) const
    {
        const PhoneDescription p = sim.Phone();
        const PhoneFile *file = p.File(path);
        return file ? file->Content() : QByteArray("<missing>");
    }

    // The cable plugged in again after a hang-up: a new link to the same
    // phone, as a connection gives it.
    void Reconnect()
    {
        link->OnDisconnect = nullptr;
        link->Close();
        sys.Attach(nullptr);
        ASSERT_TRUE(sim.Start(kComNumber)) << sim.LastError().toStdString();
        link = std::make_unique<TComReader>();
        link->SetPortNumber(kComNumber);
        ASSERT_TRUE(link->Open(false));
        AttachQuietly();
    }

    // The phone's files in the folder, by name.
    QStringList PhoneNamesIn(const QString &folder) const
    {
        QStringList names;
        for (const PhoneFile &file : sim.Phone().files)
            if (file.path.startsWith(folder, Qt::CaseInsensitive) && !file.path.endsWith(QLatin1Char('\\'))
                && !file.path.mid(folder.size()).contains(QLatin1Char('\\')))
                names << file.path.mid(folder.size());
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    QTemporaryDir cache;
    FakeFilesPhone phone;
    TFileManager files;
};

TEST_F(FileManagerSimTest, AChangedFolderKeepsTheLocalCopiesThatStillMatch)
{
    ReadAllFolders();
    TFileTreeItem *a = Node("c:\\nokia\\images\\a.jpg");
    TFileTreeItem *b = Node("c:\\nokia\\images\\b.jpg");
    TFileTreeItem *c = Node("c:\\nokia\\images\\c.jpg");
    ASSERT_TRUE(a && b && c);
    GiveLocalCopy(a, "aaaaa");
    GiveLocalCopy(b, "bbbbb");
    GiveLocalCopy(c, "ccccc");
    const QString aLocal = a->Entry()->LocalPath, aThumb = a->Entry()->ThumbnailPath;
    const QString bLocal = b->Entry()->LocalPath, bThumb = b->Entry()->ThumbnailPath;
    const QString cLocal = c->Entry()->LocalPath, cThumb = c->Entry()->ThumbnailPath;

    sim.WithPhone([](PhoneDescription &p) { StoreSimFile(p, "C:\\Nokia\\Images\\b.jpg", "bbbbbbb", QDateTime()); });
    RemoveFromPhone(QStringLiteral("C:\\Nokia\\Images\\c.jpg"));

    ASSERT_TRUE(files.ScanFolder(Node("c:\\nokia\\images\\"), false, true, 0, {}, true));

    a = Node("c:\\nokia\\images\\a.jpg");
    b = Node("c:\\nokia\\images\\b.jpg");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Entry()->LocalPath, aLocal);
    EXPECT_EQ(a->Entry()->ThumbnailPath, aThumb);
    EXPECT_TRUE(QFileInfo::exists(aLocal) && QFileInfo::exists(aThumb));
    EXPECT_TRUE(b->Entry()->LocalPath.isEmpty());
    EXPECT_TRUE(b->Entry()->ThumbnailPath.isEmpty());
    EXPECT_EQ(b->Entry()->Size, 7);
    EXPECT_FALSE(QFileInfo::exists(bLocal) || QFileInfo::exists(bThumb));
    EXPECT_EQ(Node("c:\\nokia\\images\\c.jpg"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(cLocal) || QFileInfo::exists(cThumb));
    // The subfolder stays a node.
    EXPECT_NE(Node("c:\\nokia\\images\\empty\\"), nullptr);
}

TEST_F(FileManagerSimTest, AReadCutByAHangUpKeepsTheFolderAsItWas)
{
    ReadAllFolders();
    TFileTreeItem *a = Node("c:\\nokia\\images\\a.jpg");
    GiveLocalCopy(a, "aaaaa");
    const QString local = a->Entry()->LocalPath;
    const int children = Node("c:\\nokia\\images\\")->GetChildCount();

    sim.HangUpAt(AgentRequest::GetDirEntry, 2);
    EXPECT_FALSE(files.ScanFolder(Node("c:\\nokia\\images\\"), false, true, 0, {}, true));
    EXPECT_EQ(Node("c:\\nokia\\images\\")->GetChildCount(), children);
    ASSERT_NE(Node("c:\\nokia\\images\\a.jpg"), nullptr);
    EXPECT_EQ(Node("c:\\nokia\\images\\a.jpg")->Entry()->LocalPath, local);
    EXPECT_TRUE(QFileInfo::exists(local));
}

// A reply lost while the link stays up says nothing of the entry it was
// about: whichever entry of the listing it is, the folder keeps every file
// and local copy it had, and the read is no whole one.
TEST_F(FileManagerSimTest, AReadThatLostAnEntrysReplyKeepsTheFolderAsItWas)
{
    ReadAllFolders();
    TFileTreeItem *a = Node("c:\\nokia\\images\\a.jpg");
    GiveLocalCopy(a, "aaaaa");
    const QString local = a->Entry()->LocalPath;
    const int children = Node("c:\\nokia\\images\\")->GetChildCount();
    ASSERT_GT(children, 1);

    for (int lost = 1; lost <= children; ++lost) {
        SCOPED_TRACE(lost);
        sim.LoseReplyAt(AgentRequest::GetDirEntry, lost);
        EXPECT_FALSE(files.ScanFolder(Node("c:\\nokia\\images\\"), false, true, 0, {}, true));
        EXPECT_EQ(Node("c:\\nokia\\images\\")->GetChildCount(), children);
        ASSERT_NE(Node("c:\\nokia\\images\\a.jpg"), nullptr);
        EXPECT_EQ(Node("c:\\nokia\\images\\a.jpg")->Entry()->LocalPath, local);
        EXPECT_TRUE(QFileInfo::exists(local));
    }
    // The listing whole again, everything is as before.
    EXPECT_TRUE(files.ScanFolder(Node("c:\\nokia\\images\\"), false, true, 0, {}, true));
    EXPECT_EQ(Node("c:\\nokia\\images\\")->GetChildCount(), children);
    EXPECT_TRUE(QFileInfo::exists(local));
}

TEST_F(FileManagerSimTest, ReadingByKindSkipsWhatWasReadUnlessForced)
{
    const auto soundsListed = [this] {
        return int(ListedMasks().filter(QStringLiteral("C:\\Nokia\\Sounds\\"), Qt::CaseInsensitive).size());
    };
    ASSERT_TRUE(files.ReadTree(files.Root(), pmkSounds, true, false, {}));
    EXPECT_EQ(soundsListed(), 2);
    EXPECT_TRUE(ListedMasks().filter(QStringLiteral("Images"), Qt::CaseInsensitive).isEmpty());
    EXPECT_NE(Node("c:\\nokia\\sounds\\digital\\ring.mp3"), nullptr);
    EXPECT_GT(files.FoldersScanned(), 0);
    EXPECT_GT(files.EntriesSeen(), 0);

    sim.ClearRequests();
    ASSERT_TRUE(files.ReadTree(files.Root(), pmkSounds, true, false, {}));
    EXPECT_EQ(soundsListed(), 0);

    sim.ClearRequests();
    ASSERT_TRUE(files.ReadTree(files.Root(), pmkSounds, true, true, {}));
    EXPECT_EQ(soundsListed(), 2);

    // A cancel from the progress stops the read.
    sim.ClearRequests();
    QStringList reported;
    const TReadTreeProgress cancelAtSecond = [&](const QString &folder, int, bool &cancel, int kind, int) {
        reported << folder;
        EXPECT_EQ(kind, pmkSounds);
        cancel = reported.size() == 2;
    };
    EXPECT_FALSE(files.ReadTree(files.Root(), pmkSounds, true, true, cancelAtSecond));
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(ListedMasks().size(), 1);
}

// A card put in another's place is read into a drive node of its own; the
// old card's node keeps what was read of that card and is not read again.
TEST_F(FileManagerSimTest, AnExchangedCardIsReadApartAndTheOldCardsListingIsKept)
{
    ReadAllFolders();
    ASSERT_NE(Node("e:\\images\\card.jpg"), nullptr);
    const quint32 oldCard = Node("e:\\")->VolumeId;
    ASSERT_NE(oldCard, 0u);
    sim.WithPhone([](PhoneDescription &p) {
        std::optional<PhoneDrive> card = EjectMemoryCard(p);
        card->uniqueId = 0x0BADCAFE;
        InsertMemoryCard(p, *card);
        StoreSimFile(p, "E:\\Images\\other.jpg", "other", QDateTime());
    });
    ASSERT_TRUE(sys.ScanMemoryCard(QChar(), false));
    sim.ClearRequests();

    ASSERT_TRUE(files.ReadTree(files.Root(), 0, true, true, {}));
    EXPECT_FALSE(ListedMasks().filter(QRegularExpression(QStringLiteral("^[eE]:"))).isEmpty());
    EXPECT_FALSE(ListedMasks().filter(QRegularExpression(QStringLiteral("^[cC]:"))).isEmpty());
    EXPECT_NE(files.Root()->FindDescendant(QStringLiteral("e:\\images\\other.jpg"), 0x0BADCAFE), nullptr);
    EXPECT_EQ(files.Root()->FindDescendant(QStringLiteral("e:\\images\\other.jpg"), oldCard), nullptr);
    EXPECT_NE(files.Root()->FindDescendant(QStringLiteral("e:\\images\\card.jpg"), oldCard), nullptr);
    // Paths on the card stand for the card in the phone.
    EXPECT_EQ(files.CardVolumeId, 0x0BADCAFEu);
    EXPECT_NE(Node("e:\\images\\other.jpg"), nullptr);
}

TEST_F(FileManagerSimTest, CopyingOntoAnExistingNameNeedsOverwrite)
{
    ReadAllFolders();
    TFileTreeItem *source = Node("c:\\nokia\\images\\a.jpg");
    TFileTreeItem *docs = Node("c:\\data\\docs\\");
    ASSERT_TRUE(source && docs);
    GiveLocalCopy(source, "aaaaa");

    int status = -1;
    TFileTreeItem *copy = files.CopyFile(source, docs, false, QString(), true, status);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\a.jpg")), "aaaaa");
    EXPECT_EQ(copy->Parent(), docs);
    // The copy has its own local files.
    EXPECT_NE(copy->Entry()->LocalPath, source->Entry()->LocalPath);
    EXPECT_EQ(ReadAll(copy->Entry()->LocalPath), "aaaaa");
    EXPECT_EQ(QFileInfo(copy->Entry()->LocalPath).absolutePath(), QFileInfo(FilesFolder()).absoluteFilePath());
    EXPECT_EQ(ReadAll(copy->Entry()->ThumbnailPath), "thumb");

    sim.WithPhone([](PhoneDescription &p) { StoreSimFile(p, "C:\\Nokia\\Images\\a.jpg", "AAAAAAA", QDateTime()); });
    sim.ClearRequests();
    EXPECT_EQ(files.CopyFile(source, docs, false, QString(), true, status), nullptr);
    EXPECT_EQ(status, 11);
    EXPECT_TRUE(RequestsOf(AgentRequest::CopyFile).isEmpty());
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\a.jpg")), "aaaaa");

    copy = files.CopyFile(source, docs, true, QString(), true, status);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\a.jpg")), "AAAAAAA");
    EXPECT_EQ(copy->Entry()->Size, 7);
    int named = 0;
    for (int i = 0; i < docs->GetChildCount(); ++i)
        named += docs->GetChild(i)->GetName().compare(QStringLiteral("a.jpg"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(named, 1);

    // Onto itself, even with overwrite, nothing is deleted.
    EXPECT_EQ(files.CopyFile(source, Node("c:\\nokia\\images\\"), true, QString(), true, status), nullptr);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Nokia\\Images\\a.jpg")), "AAAAAAA");

    EXPECT_EQ(files.CopyFile(source, source, false, QString(), true, status), nullptr);
    EXPECT_EQ(status, fsTargetNotFolder);
}

TEST_F(FileManagerSimTest, MovingHandsTheLocalCopyOver)
{
    ReadAllFolders();
    TFileTreeItem *source = Node("c:\\nokia\\images\\b.jpg");
    GiveLocalCopy(source, "bbbbb");
    const QString local = source->Entry()->LocalPath;
    int status = -1;
    TFileTreeItem *moved = files.MoveFile(source, Node("e:\\images\\"), false, QStringLiteral("moved.jpg"), true, status);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(moved->Entry()->LocalPath, local);
    EXPECT_EQ(Node("c:\\nokia\\images\\b.jpg"), nullptr);
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\moved.jpg")), "bbbbb");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Nokia\\Images\\b.jpg")), "<missing>");
}

TEST_F(FileManagerSimTest, AMoveThatReplacesKeepsTheOldFileUntilTheNewOneIsInPlace)
{
    sim.WithPhone([](PhoneDescription &p) { StoreSimFile(p, "C:\\Nokia\\Images\\Old\\a.jpg", "old", QDateTime()); });
    ReadAllFolders();
    const QString target = QStringLiteral("C:\\Nokia\\Images\\Old\\a.jpg");
    sim.RefuseRequest(AgentRequest::MoveFile, BE16ToBytes(quint16(-14)));
    int status = 0;
    EXPECT_EQ(files.MoveFile(Node("c:\\nokia\\images\\a.jpg"), Node("c:\\nokia\\images\\old\\"), true, QString(),
                             true, status),
              nullptr);
    EXPECT_EQ(status, 14);
    EXPECT_EQ(PhoneContent(target), "old");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Nokia\\Images\\a.jpg")), "aaaaa");
    EXPECT_EQ(PhoneNamesIn(QStringLiteral("C:\\Nokia\\Images\\Old\\")), QStringList{"a.jpg"});
    EXPECT_NE(Node("c:\\nokia\\images\\old\\a.jpg"), nullptr);

    TFileTreeItem *moved = files.MoveFile(Node("c:\\nokia\\images\\a.jpg"), Node("c:\\nokia\\images\\old\\"),
                                          true, QString(), true, status);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(PhoneContent(target), "aaaaa");
    EXPECT_EQ(PhoneNamesIn(QStringLiteral("C:\\Nokia\\Images\\Old\\")), QStringList{"a.jpg"});
    EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty());
}

TEST_F(FileManagerSimTest, RenamingAFolderMovesItsSubtree)
{
    ReadAllFolders();
    ASSERT_EQ(files.RenameFolder(Node("c:\\data\\docs\\"), QStringLiteral("Papers"), true), 0);
    EXPECT_EQ(Node("c:\\data\\docs\\"), nullptr);
    // In the phone's spelling, drive letter and all.
    for (const char *path : {"C:\\Data\\Papers\\", "C:\\Data\\Papers\\Sub\\", "C:\\Data\\Papers\\Sub\\deep.txt",
                             "C:\\Data\\Papers\\note.txt"}) {
        const TFileTreeItem *node = files.FindItem(QString::fromLatin1(path));
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(node->GetPath(), QString::fromLatin1(path));
    }
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Papers\\Sub\\deep.txt")), "deep");

    // A file named without any "." takes the folder form.
    TFileTreeItem *note = Node("c:\\data\\papers\\note.txt");
    ASSERT_EQ(files.RenameFile(note, QStringLiteral("README"), true), 0);
    EXPECT_EQ(note->GetPath(), QStringLiteral("C:\\Data\\Papers\\README\\"));
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Papers\\README")), "note");

    // A name that is no plain name is refused before the phone is asked.
    sim.ClearRequests();
    EXPECT_EQ(files.RenameFile(Node("c:\\data\\papers\\sub\\deep.txt"), QStringLiteral("..\\x"), true), fsBadName);
    EXPECT_TRUE(RequestsOf(AgentRequest::RenameFile).isEmpty());
}

TEST_F(FileManagerSimTest, DeletingAPictureDeletesThePhonesThumbnailToo)
{
    struct Row
    {
        qint32 model;
        const char *file;
        const char *thumbnail;
    };
    const Row rows[] = {
        {7650, "C:\\Nokia\\Images\\a.jpg", "C:\\Nokia\\Images\\_PAlbTN\\a.jpg"},
        {6600, "C:\\Nokia\\Images\\b.jpg", "C:\\Nokia\\Images\\Images_tn\\b.jpg"},
        {7650, "C:\\Data\\Docs\\note.txt", nullptr},
    };
    ReadAllFolders();
    for (const Row &row : rows) {
        phone.Model = row.model;
        TFileTreeItem *node = files.FindItem(QString::fromLatin1(row.file));
        ASSERT_NE(node, nullptr) << row.file;
        GiveLocalCopy(node, "x");
        const QString local = node->Entry()->LocalPath;
        sim.ClearRequests();
        EXPECT_EQ(files.DeleteFile(node, true), 0);
        QStringList expected{QString::fromLatin1(row.file)};
        if (row.thumbnail)
            expected << QString::fromLatin1(row.thumbnail);
        EXPECT_EQ(PathsOf(AgentRequest::DeleteFile), expected);
        EXPECT_EQ(files.FindItem(QString::fromLatin1(row.file)), nullptr);
        EXPECT_FALSE(QFileInfo::exists(local));
        EXPECT_EQ(PhoneContent(QString::fromLatin1(row.file)), "<missing>");
    }
}

TEST_F(FileManagerSimTest, FoldersAreCreatedAndDeleted)
{
    ReadAllFolders();
    TFileTreeItem *data = Node("c:\\data\\");
    int status = -1;
    TFileTreeItem *made = files.CreateFolder(data, QStringLiteral("New"), true, status);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(made->GetPath(), QStringLiteral("C:\\Data\\New\\"));
    EXPECT_FALSE(made->IsRead);
    EXPECT_EQ(PathsOf(AgentRequest::CreateFolder), QStringList{"C:\\Data\\New\\"});
    // Already there is as good as made.
    EXPECT_EQ(files.CreateFolder(data, QStringLiteral("Docs"), true, status), Node("c:\\data\\docs\\"));
    EXPECT_EQ(status, 11);

    files.SpecialFolders().Add(QStringLiteral("c:\\data\\docs\\"), 2);
    EXPECT_EQ(files.DeleteFolder(Node("c:\\data\\docs\\"), true), 0);
    EXPECT_EQ(Node("c:\\data\\docs\\"), nullptr);
    EXPECT_EQ(files.SpecialFolders().IndexOf(QStringLiteral("c:\\data\\docs\\")), -1);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\note.txt")), "<missing>");
}

// A name that is no single component of a path ("..", ".", one holding a
// separator) never reaches the phone: on a phone that resolves "..", a
// folder made so and deleted later would take its parent's parent along.
TEST_F(FileManagerSimTest, ANameThatIsNoSingleComponentNeverReachesThePhone)
{
    ReadAllFolders();
    sim.ClearRequests();
    const char *const names[] = {"..", ".", "a\\b", "a/b", "/..", "..\\x", "C:"};
    for (const char *raw : names) {
        const QString name = QString::fromLatin1(raw);
        TFileTreeItem *images = Node("c:\\nokia\\images\\");
        TFileTreeItem *empty = Node("c:\\nokia\\images\\empty\\");
        TFileTreeItem *file = Node("c:\\nokia\\images\\a.jpg");
        ASSERT_TRUE(images && empty && file);
        int status = 0;
        EXPECT_EQ(files.CreateFolder(images, name, true, status), nullptr) << raw;
        EXPECT_EQ(status, fsBadName) << raw;
        EXPECT_EQ(files.RenameFolder(empty, name, true), fsBadName) << raw;
        EXPECT_EQ(files.RenameFile(file, name, true), fsBadName) << raw;
        EXPECT_EQ(files.CopyFile(file, empty, false, name, true, status), nullptr) << raw;
        EXPECT_EQ(status, fsBadName) << raw;
    }
    EXPECT_TRUE(sim.WaitForIdle(3000));
    EXPECT_EQ(sim.RequestCount(), 0) << PathsOf(AgentRequest::CreateFolder).join(u' ').toStdString();
    EXPECT_NE(Node("c:\\nokia\\images\\empty\\"), nullptr);
}

// A deleted folder takes the local copies and thumbnails of every file
// below it along; those of other folders stay.
TEST_F(FileManagerSimTest, ADeletedFolderTakesItsLocalCopiesAlong)
{
    ReadAllFolders();
    GiveLocalCopy(Node("c:\\data\\docs\\note.txt"), "note");
    GiveLocalCopy(Node("c:\\data\\docs\\sub\\deep.txt"), "deep");
    GiveLocalCopy(Node("c:\\nokia\\images\\a.jpg"), "aaaaa");
    const QString note = Node("c:\\data\\docs\\note.txt")->Entry()->LocalPath;
    const QString deepThumb = Node("c:\\data\\docs\\sub\\deep.txt")->Entry()->ThumbnailPath;
    const QString kept = Node("c:\\nokia\\images\\a.jpg")->Entry()->LocalPath;

    EXPECT_EQ(files.DeleteFolder(Node("c:\\data\\docs\\"), true), 0);
    EXPECT_FALSE(QFileInfo::exists(note));
    EXPECT_FALSE(QFileInfo::exists(deepThumb));
    EXPECT_EQ(QDir(FilesFolder()).entryList(QDir::Files), (QStringList{QFileInfo(kept).fileName(),
                                                                        GetThumbnailName(QStringLiteral("a.jpg"))}));
}

// A tree read that reads nothing (a folder read before, not forced) sends
// nothing: not even the special folders' and memory card's end steps.
TEST_F(FileManagerSimTest, ATreeReadThatReadsNothingSendsNothing)
{
    ReadAllFolders();
    sim.ClearRequests();
    ASSERT_TRUE(files.ReadTree(Node("c:\\data\\"), 0, true, false, {}));
    EXPECT_EQ(sim.RequestCount(), 0);
    ASSERT_TRUE(files.ReadTree(files.Root(), 0, true, false, {}));
    EXPECT_EQ(sim.RequestCount(), 0);
}

TEST_F(FileManagerSimTest, ABusyLinkRefusesEveryOperationWithoutARequest)
{
    ReadAllFolders();
    TFileTreeItem *file = Node("c:\\nokia\\images\\a.jpg");
    TFileTreeItem *folder = Node("c:\\data\\docs\\");
    const QString local = QDir(cache.path()).filePath(QStringLiteral("up.txt"));
    ASSERT_TRUE(WriteFile(local, "up"));
    ASSERT_TRUE(sim.WaitForIdle(3000));
    sim.ClearRequests();
    link->Busy = true;

    int status = 0;
    const auto failedWith255 = [&status] { return status == 255; };
    struct Row
    {
        const char *name;
        std::function<bool()> refused;
    };
    const Row rows[] = {
        {"ScanDrives", [&] { return !files.ScanDrives(true); }},
        {"ReadFolder", [&] { return !files.ReadFolder(folder); }},
        {"ReadTree", [&] { return !files.ReadTree(files.Root(), 0, true, true, {}); }},
        {"ReadTreeByMask", [&] { return !files.ReadTreeByMask(folder, 1, true, true, {}); }},
        {"ScanFolder", [&] { return !files.ScanFolder(folder, true, true, 0, {}, true); }},
        {"ScanFolderByMask", [&] { return !files.ScanFolderByMask(folder, true, true, 1, {}, true); }},
        {"StatFile", [&] { return !files.StatFile(file->GetPath(), true); }},
        {"CreateFolder", [&] { return !files.CreateFolder(folder, "x", true, status) && failedWith255(); }},
        {"DeleteFolder", [&] { return files.DeleteFolder(folder, true) == 255; }},
        {"RenameFolder", [&] { return files.RenameFolder(folder, "y", true) == 255; }},
        {"RenameFile", [&] { return files.RenameFile(file, "y.jpg", true) == 255; }},
        {"DeleteFile", [&] { return files.DeleteFile(file, true) == 255; }},
        {"DownloadFile", [&] { return !files.DownloadFile(file, status, true, {}) && failedWith255(); }},
        {"CopyFile", [&] { return !files.CopyFile(file, folder, true, {}, true, status); }},
        {"MoveFile", [&] { return !files.MoveFile(file, folder, true, {}, true, status); }},
        {"UploadFile", [&] { return !files.UploadFile(folder, "up.txt", true, {}, status, local); }},
    };
    for (const Row &row : rows) {
        status = 0;
        EXPECT_TRUE(row.refused()) << row.name;
        EXPECT_TRUE(link->Busy) << row.name;
    }
    EXPECT_TRUE(sim.WaitForIdle(1000));
    EXPECT_EQ(sim.RequestCount(), 0);
    EXPECT_EQ(Node("c:\\nokia\\images\\a.jpg"), file);
    EXPECT_EQ(Node("c:\\data\\docs\\"), folder);
    link->Busy = false;
}

TEST_F(FileManagerSimTest, ADownloadIsTrueOnceTheWholeFileArrived)
{
    ReadAllFolders();
    struct Row
    {
        const char *path;
        QByteArray content;
        bool dated;
    };
    const Row rows[] = {
        {"c:\\data\\big.bin", PhoneContent(QStringLiteral("C:\\Data\\big.bin")), true},
        // The phone gave no date: the file is whole all the same.
        {"c:\\nokia\\images\\a.jpg", "aaaaa", false},
    };
    for (const Row &row : rows) {
        TFileTreeItem *node = Node(row.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Entry()->Date != 0, row.dated) << row.path;
        int status = -1;
        EXPECT_TRUE(files.DownloadFile(node, status, true, {})) << row.path;
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadAll(node->Entry()->LocalPath), row.content);
        if (row.dated) {
            EXPECT_EQ(QFileInfo(node->Entry()->LocalPath).lastModified().date(), QDate(2007, 1, 2));
        }
    }
    // A second download replaces the first copy.
    TFileTreeItem *node = Node("c:\\nokia\\images\\a.jpg");
    const QString first = node->Entry()->LocalPath;
    int status = -1;
    ASSERT_TRUE(files.DownloadFile(node, status, true, {}));
    EXPECT_FALSE(QFileInfo::exists(first) && first != node->Entry()->LocalPath);
    EXPECT_EQ(QDir(FilesFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(FileManagerSimTest, AnUploadOverAFileLeavesItAsItWasUntilTheNewOneIsWhole)
{
    // The agent writes into the file it creates, as the phone does: an
    // upload straight over the old file would take it away with any fault.
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    ReadAllFolders();
    const QString phonePath = QStringLiteral("C:\\Data\\big.bin");
    const QByteArray old = PhoneContent(phonePath);
    const QString local = QDir(cache.path()).filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(local, QByteArray(20000, 'n')));
    const QString upload = TFileManager::UploadTempName(phonePath);
    const struct
    {
        const char *Fault;
        std::function<void()> Arm;
        int Status;
    } faults[] = {
        {"disk full at the third block",
         [&] { sim.RefuseRequest(AgentRequest::WriteFileBlock, BE16ToBytes(quint16(SimErrDiskFull)), 3); }, 26},
        {"cancel at the second block", [] {}, fsCancelled},
    };
    for (const auto &fault : faults) {
        TFileTreeItem *folder = Node("c:\\data\\");
        TFileTreeItem *oldNode = Node("c:\\data\\big.bin");
        ASSERT_NE(oldNode, nullptr) << fault.Fault;
        GiveLocalCopy(oldNode, "old copy");
        const QString oldCopy = oldNode->Entry()->LocalPath;
        fault.Arm();
        const TFilePartProgress progress = [&](const QString &, qint32 part, qint32, quint8, bool &cancel) {
            cancel = fault.Status == fsCancelled && part == 2;
        };
        int status = 0;
        EXPECT_EQ(files.UploadFile(folder, QStringLiteral("big.bin"), true, progress, status, local), nullptr)
            << fault.Fault;
        EXPECT_EQ(status, fault.Status) << fault.Fault;
        EXPECT_EQ(PhoneContent(phonePath), old) << fault.Fault;
        EXPECT_EQ(PhoneContent(upload), "<missing>") << fault.Fault;
        EXPECT_EQ(Node("c:\\data\\big.bin"), oldNode) << fault.Fault;
        EXPECT_EQ(ReadAll(oldCopy), "old copy") << fault.Fault;
    }

    // A whole new file takes the old one's place, node and local copy.
    int status = -1;
    TFileTreeItem *node = files.UploadFile(Node("c:\\data\\"), QStringLiteral("big.bin"), true, {}, status, local);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PhoneContent(phonePath), QByteArray(20000, 'n'));
    EXPECT_EQ(PhoneContent(upload), "<missing>");
    EXPECT_EQ(Node("c:\\data\\big.bin"), node);
    EXPECT_EQ(node->Entry()->Size, 20000);
    EXPECT_EQ(ReadAll(node->Entry()->LocalPath), QByteArray(20000, 'n'));
}

TEST_F(FileManagerSimTest, AnUploadCutByAHangUpLeavesThePhonesFileAsItWas)
{
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    ReadAllFolders();
    const QString phonePath = QStringLiteral("C:\\Data\\big.bin");
    const QByteArray old = PhoneContent(phonePath);
    const QString local = QDir(cache.path()).filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(local, QByteArray(20000, 'n')));
    sim.HangUpAt(AgentRequest::WriteFileBlock, 3);
    int status = 0;
    EXPECT_EQ(files.UploadFile(Node("c:\\data\\"), QStringLiteral("big.bin"), true, {}, status, local), nullptr);
    EXPECT_NE(status, 0);
    EXPECT_EQ(PhoneContent(phonePath), old);
    EXPECT_NE(Node("c:\\data\\big.bin"), nullptr);
}

TEST_F(FileManagerSimTest, AReplaceRefusedOrCutAtARenameLeavesTheOldFileOrTheNewOneWhole)
{
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    ReadAllFolders();
    const QString phonePath = QStringLiteral("C:\\Data\\big.bin");
    const QByteArray old = PhoneContent(phonePath);
    const QByteArray written(20000, 'n');
    const QString local = QDir(cache.path()).filePath(QStringLiteral("big.bin"));
    ASSERT_TRUE(WriteFile(local, written));
    const QStringList before = PhoneNamesIn(QStringLiteral("C:\\Data\\"));
    // The first rename sets the old file aside, the second gives the new
    // one its name.
    const QByteArray accessDenied = BE16ToBytes(quint16(-21));
    const struct
    {
        const char *Fault;
        std::function<void()> Arm;
        TReplaceOutcome Outcome;
        QByteArray Holds; // under the name, once the next connection settled it
        // What that settle tells; none for a write that left nothing.
        std::optional<TUploadSettleNote::TKind> Found;
    } faults[] = {
        {"the old file refused its new name", [&] { sim.RefuseRequest(AgentRequest::RenameFile, accessDenied, 1); },
         TReplaceOutcome::Kept, old, std::nullopt},
        {"the new file refused the name", [&] { sim.RefuseRequest(AgentRequest::RenameFile, accessDenied, 2); },
         TReplaceOutcome::Kept, old, std::nullopt},
        {"the cable pulled as the old file was set aside", [&] { sim.HangUpAt(AgentRequest::RenameFile, 1); },
         TReplaceOutcome::Pending, old, std::nullopt},
        // The program cannot tell these two apart until the phone is back:
        // either may have happened.
        {"the cable pulled as the new file was named", [&] { sim.HangUpAt(AgentRequest::RenameFile, 2); },
         TReplaceOutcome::MayBeReplaced, old, TUploadSettleNote::OldFileBack},
        {"the new file named as the cable went", [&] { sim.DropReplyAt(AgentRequest::RenameFile, 2); },
         TReplaceOutcome::MayBeReplaced, written, TUploadSettleNote::NewFileKept},
    };
    for (const auto &fault : faults) {
        TFileTreeItem *oldNode = Node("c:\\data\\big.bin");
        ASSERT_NE(oldNode, nullptr) << fault.Fault;
        GiveLocalCopy(oldNode, "old copy");
        fault.Arm();
        int status = 0;
        TReplaceOutcome outcome = TReplaceOutcome::Kept;
        EXPECT_EQ(files.UploadFile(Node("c:\\data\\"), QStringLiteral("big.bin"), true, {}, status, local, true,
                                   &outcome),
                  nullptr)
            << fault.Fault;
        EXPECT_NE(status, fsDone) << fault.Fault;
        EXPECT_EQ(outcome, fault.Outcome) << fault.Fault;
        if (fault.Outcome == TReplaceOutcome::Kept) {
            // The phone's file and what the program knows of it stay.
            EXPECT_EQ(PhoneContent(phonePath), old) << fault.Fault;
            EXPECT_EQ(Node("c:\\data\\big.bin"), oldNode) << fault.Fault;
            EXPECT_EQ(ReadAll(oldNode->Entry()->LocalPath), "old copy") << fault.Fault;
        } else {
            ASSERT_NO_FATAL_FAILURE(Reconnect()) << fault.Fault;
            files.SettleUnfinishedUploads();
        }
        const QList<TUploadSettleNote> notes = files.TakeSettleNotes();
        if (fault.Found) {
            ASSERT_EQ(notes.size(), 1) << fault.Fault;
            EXPECT_EQ(notes.first().Kind, *fault.Found) << fault.Fault;
            EXPECT_EQ(notes.first().Target, phonePath) << fault.Fault;
        } else {
            EXPECT_TRUE(notes.isEmpty()) << fault.Fault;
        }
        EXPECT_EQ(PhoneContent(phonePath), fault.Holds) << fault.Fault;
        EXPECT_EQ(PhoneNamesIn(QStringLiteral("C:\\Data\\")), before) << fault.Fault;
        EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty()) << fault.Fault;
    }
}

TEST_F(FileManagerSimTest, AnUploadLeavesTheUsersFilesOfItsWorkingNamesAlone)
{
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "C:\\Data\\Docs\\note.txt.new", "mine", QDateTime());
        StoreSimFile(p, "C:\\Data\\Docs\\note.txt.old", "also mine", QDateTime());
    });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("note.txt"));
    ASSERT_TRUE(WriteFile(local, "new note"));

    int status = -1;
    ASSERT_NE(files.UploadFile(Node("c:\\data\\docs\\"), QStringLiteral("note.txt"), true, {}, status, local),
              nullptr);

    EXPECT_EQ(status, fsDone);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\note.txt")), "new note");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\note.txt.new")), "mine");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\note.txt.old")), "also mine");
    EXPECT_EQ(PhoneNamesIn(QStringLiteral("C:\\Data\\Docs\\")),
              (QStringList{"note.txt", "note.txt.new", "note.txt.old"}));
}

// The phone may answer whether it holds a name with neither "there" nor
// "not found" (a file in use, a folder it will not show): such a name may
// be the user's file, so the upload never writes, renames or at the next
// connection deletes under it; a target it would not answer for ends the
// upload with the phone's reason.
TEST_F(FileManagerSimTest, ANameThePhoneWouldNotAnswerForIsNeverTakenForFree)
{
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "C:\\Data\\Docs\\Big.png", "old picture", QDateTime());
        StoreSimFile(p, "C:\\Data\\Docs\\Big.png.new", "mine", QDateTime());
        StoreSimFile(p, "C:\\Data\\Docs\\Big.png.old", "also mine", QDateTime());
    });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("Big.png"));
    ASSERT_TRUE(WriteFile(local, "new picture"));
    const QString folder = QStringLiteral("C:\\Data\\Docs\\");
    const QStringList before = PhoneNamesIn(folder);
    const SimHandler exists = sim.Handler(AgentRequest::FileExists);
    const struct
    {
        const char *Refused; // the one name whose check the phone refuses
        qint16 Code;
        bool CutAtSetAside; // the cable pulled as the old file is set aside
        int Status;
        QByteArray Holds; // under Big.png at the end
    } cases[] = {
        {"Big.png.new", SimErrInUse, false, fsDone, "new picture"},
        {"Big.png.new", SimErrAccessDenied, false, fsDone, "new picture"},
        {"Big.png.old", SimErrInUse, true, fsNoReply, "old picture"},
        {"Big.png", SimErrInUse, false, 14, "old picture"},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.Refused) + " " + std::to_string(c.Code);
        sim.WithPhone(
            [](PhoneDescription &p) { StoreSimFile(p, "C:\\Data\\Docs\\Big.png", "old picture", QDateTime()); });
        auto refusals = std::make_shared<int>(1);
        const QString refused = folder + QString::fromLatin1(c.Refused);
        sim.On(AgentRequest::FileExists, [&, refusals, refused, code = c.Code](const SimRequest &rq, SimReply &rp) {
            const QString path = SimBytes::GetUCS2(rq.payload, 0, rq.payload.size());
            if (*refusals > 0 && path.compare(refused, Qt::CaseInsensitive) == 0) {
                --*refusals;
                Status(rp, code);
                return;
            }
            exists(rq, rp);
        });
        if (c.CutAtSetAside)
            sim.HangUpAt(AgentRequest::RenameFile, 1);
        TFileTreeItem *target = Node("c:\\data\\docs\\");
        ASSERT_NE(target, nullptr) << label;
        int status = -1;
        files.UploadFile(target, QStringLiteral("Big.png"), true, {}, status, local);
        EXPECT_EQ(status, c.Status) << label;
        if (c.CutAtSetAside) {
            ASSERT_NO_FATAL_FAILURE(Reconnect()) << label;
            files.SettleUnfinishedUploads();
            ReadAllFolders();
        }
        EXPECT_EQ(PhoneContent(folder + "Big.png"), c.Holds) << label;
        EXPECT_EQ(PhoneContent(folder + "Big.png.new"), "mine") << label;
        EXPECT_EQ(PhoneContent(folder + "Big.png.old"), "also mine") << label;
        EXPECT_EQ(PhoneNamesIn(folder), before) << label;
        EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty()) << label;
    }
}

TEST_F(FileManagerSimTest, WhatACutUploadLeftGoesAtTheNextConnection)
{
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("up.bin"));
    ASSERT_TRUE(WriteFile(local, QByteArray(20000, 'n')));
    const QString partial = TFileManager::UploadTempName(QStringLiteral("C:\\Data\\up.bin"));
    sim.HangUpAt(AgentRequest::WriteFileBlock, 3);
    int status = 0;
    EXPECT_EQ(files.UploadFile(Node("c:\\data\\"), QStringLiteral("up.bin"), true, {}, status, local), nullptr);
    ASSERT_NE(PhoneContent(partial), "<missing>");

    // Not while the link is away.
    files.SettleUnfinishedUploads();
    EXPECT_EQ(files.UnfinishedUploads().Load().size(), 1);

    ASSERT_NO_FATAL_FAILURE(Reconnect());
    files.SettleUnfinishedUploads();

    EXPECT_EQ(PhoneContent(partial), "<missing>");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\up.bin")), "<missing>");
    EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty());
}

TEST_F(FileManagerSimTest, APartialUploadTheAgentStillHoldsOpenIsAbortedThenDeleted)
{
    // The program was killed in the middle of the blocks: the agent keeps
    // the transfer open, and with it the half file.
    sim.WithPhone([](PhoneDescription &p) { p.uploadsInPlace = true; });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("up.bin"));
    ASSERT_TRUE(WriteFile(local, QByteArray(20000, 'n')));
    const QString partial = TFileManager::UploadTempName(QStringLiteral("C:\\Data\\up.bin"));
    sim.HangUpAt(AgentRequest::WriteFileBlock, 3);
    int status = 0;
    EXPECT_EQ(files.UploadFile(Node("c:\\data\\"), QStringLiteral("up.bin"), true, {}, status, local), nullptr);
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    ASSERT_NE(PhoneContent(partial), "<missing>");

    // Still listed while the phone will not let it go.
    sim.RefuseRequest(AgentRequest::AbortFileWrite, BE16ToBytes(quint16(SimErrInUse)));
    files.SettleUnfinishedUploads();
    EXPECT_NE(PhoneContent(partial), "<missing>");
    EXPECT_EQ(files.UnfinishedUploads().Load().size(), 1);

    sim.ClearRequests();
    files.SettleUnfinishedUploads();
    EXPECT_EQ(PhoneContent(partial), "<missing>");
    EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty());
    const QList<SimFrame> abort = RequestsOf(AgentRequest::AbortFileWrite);
    ASSERT_EQ(abort.size(), 1);
}

TEST_F(FileManagerSimTest, OnlyLeftoversNamedAsTheProgramNamesThemAreSettled)
{
    // The list comes with the cache folder, which a whole-phone archive
    // may bring from anywhere: only its working names are settled, and
    // only from a list kept for this phone in this folder.
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "C:\\Nokia\\Installs\\Game.sis", "game", QDateTime());
        StoreSimFile(p, "C:\\Data\\Docs\\note.txt.old", "mine", QDateTime());
        StoreSimFile(p, "C:\\Data\\big.bin.new", "left", QDateTime());
        StoreSimFile(p, "C:\\Data\\Docs\\a.new", "a", QDateTime());
    });
    const struct
    {
        const char *Path, *Target;
    } lines[] = {
        {"C:\\Nokia\\Installs\\Game.sis", ""},               // not a temporary name
        {"C:\\Data\\Docs\\note.txt", "C:\\Data\\big.bin"},     // not set aside beside its target
        {"C:\\Data\\Docs\\note.txt.old", "C:\\Data\\note.txt"}, // another folder than its target's
        {"C:\\Data\\Docs\\*.new", ""},                      // a pattern
        {"C:\\Data\\..\\Data\\Docs\\a.new", ""},            // a way out of the folder
        {"C:\\Data\\big.bin.new", ""},                       // the program's own
    };
    QByteArray text;
    for (const auto &line : lines)
        text += WideStrToHex(QString::fromLatin1(line.Path)) + '\t' + WideStrToHex(QString::fromLatin1(line.Target))
            + "\r\n";
    text += "garbage\r\n";
    const QString list = QDir(cache.path()).filePath(QStringLiteral("UnfinishedUploads.dat"));
    const QStringList before = PhoneNamesIn(QStringLiteral("C:\\Data\\Docs\\"));

    // Not kept for this phone in this folder (no owner line, another
    // phone's, or this folder's own before it was copied or archived): not
    // even the program's own names are settled.
    const QByteArray owner = UnfinishedListOwner(QString(), cache.path());
    for (const QByteArray &foreign : {QByteArray(), UnfinishedListOwnerLine(UnfinishedListOwner(
                                                        QStringLiteral("350123451234560"), cache.path()))
                                                        + "\r\n",
                                      UnfinishedListOwnerLine(owner + "0") + "\r\n"}) {
        ASSERT_TRUE(WriteFile(list, foreign + text));
        files.SettleUnfinishedUploads();
        EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\big.bin.new")), "left") << foreign.toStdString();
        EXPECT_FALSE(QFileInfo::exists(list));
    }

    ASSERT_TRUE(WriteFile(list, UnfinishedListOwnerLine(owner) + "\r\n" + text));
    files.SettleUnfinishedUploads();

    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Nokia\\Installs\\Game.sis")), "game");
    EXPECT_EQ(PhoneNamesIn(QStringLiteral("C:\\Data\\Docs\\")), before);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\note.txt")), "<missing>");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\big.bin.new")), "<missing>");
    // The other lines are dropped, not kept for a later connection.
    EXPECT_FALSE(QFileInfo::exists(list));
}

TEST_F(FileManagerSimTest, AnUploadThatMayNotReplaceLeavesAFileOfItsNameAlone)
{
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("source.txt"));
    ASSERT_TRUE(WriteFile(local, "new"));
    int status = 0;
    EXPECT_EQ(files.UploadFile(Node("c:\\data\\docs\\"), QStringLiteral("note.txt"), true, {}, status, local,
                               false),
              nullptr);
    EXPECT_EQ(status, fsAlreadyExists);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\note.txt")), "note");
    EXPECT_TRUE(RequestsOf(AgentRequest::CreateFileForWrite).isEmpty());

    // A name the phone cannot take is refused before anything is sent.
    sim.ClearRequests();
    for (const char *name : {"a:b.txt", "a\\b.txt"}) {
        EXPECT_EQ(files.UploadFile(Node("c:\\data\\docs\\"), QString::fromLatin1(name), true, {}, status, local),
                  nullptr);
        EXPECT_EQ(status, fsBadName) << name;
    }
    EXPECT_EQ(sim.RequestCount(), 0);
}

TEST_F(FileManagerSimTest, AHangUpDuringADownloadLeavesNoFile)
{
    ReadAllFolders();
    TFileTreeItem *node = Node("c:\\data\\big.bin");
    GiveLocalCopy(node, "old");
    const QString old = node->Entry()->LocalPath;
    sim.HangUpAt(AgentRequest::ReadFileBlock, 3);
    int status = 0;
    EXPECT_FALSE(files.DownloadFile(node, status, true, {}));
    EXPECT_NE(status, 0);
    EXPECT_EQ(node->Entry()->LocalPath, old);
    EXPECT_EQ(ReadAll(old), "old");
    QStringList left = QDir(FilesFolder()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QFileInfo(old).fileName(), QFileInfo(node->Entry()->ThumbnailPath).fileName()}));
}

TEST_F(FileManagerSimTest, LocalCopiesOfStrangePhoneNamesStayInTheFilesFolder)
{
    struct Row
    {
        const char *nodePath;
        const char *phonePath;
    };
    const Row rows[] = {
        {"C:\\Data\\..\\..\\x", "C:\\Data\\..\\..\\x"},
        {"C:\\Data\\../../y", "C:\\Data\\..\\..\\y"},
        {"C:\\Data\\..", "C:\\Data\\.."},
    };
    ReadAllFolders();
    for (const Row &row : rows) {
        sim.WithPhone([&](PhoneDescription &p) { StoreSimFile(p, QString::fromLatin1(row.phonePath), "xyz", QDateTime()); });
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = QString::fromLatin1(row.nodePath);
        entry->Size = 3;
        TFileTreeItem *node = Node("c:\\data\\")->InsertFile(std::move(entry), 0, true);
        ASSERT_NE(node, nullptr);
        int status = -1;
        ASSERT_TRUE(files.DownloadFile(node, status, true, {})) << row.nodePath;
        const QFileInfo local(node->Entry()->LocalPath);
        EXPECT_EQ(local.absolutePath(), QFileInfo(FilesFolder()).absoluteFilePath()) << row.nodePath;
        EXPECT_EQ(ReadAll(local.absoluteFilePath()), "xyz");
    }
    // Nothing landed beside or above the cache folder.
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(FileManagerSimTest, AnUploadBringsTheFileIntoTheTreeWithItsLocalCopy)
{
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("source.txt"));
    ASSERT_TRUE(WriteFile(local, "uploaded"));
    int status = -1;
    TFileTreeItem *node = files.UploadFile(Node("c:\\data\\docs\\"), QStringLiteral("up.txt"), true, {}, status, local);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(node->GetPath(), QStringLiteral("C:\\Data\\Docs\\up.txt"));
    EXPECT_EQ(node->Entry()->Size, 8);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Docs\\up.txt")), "uploaded");
    EXPECT_EQ(ReadAll(node->Entry()->LocalPath), "uploaded");
    EXPECT_EQ(QFileInfo(node->Entry()->LocalPath).absolutePath(), QFileInfo(FilesFolder()).absoluteFilePath());

    // Into a folder the phone does not have yet: it is made first.
    TFileTreeItem *fresh = Node("c:\\data\\")->AddPath(QStringLiteral("C:\\Data\\Fresh\\"), 0);
    ASSERT_NE(files.UploadFile(fresh, QStringLiteral("f.txt"), true, {}, status, local), nullptr);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Fresh\\f.txt")), "uploaded");

    EXPECT_EQ(files.UploadFile(node, QStringLiteral("x.txt"), true, {}, status, local), nullptr);
    EXPECT_EQ(status, fsTargetNotFolder);
}

} // namespace

// Another memory card in the same phone may hold files of the user's under
// the names a cut write left on the first: the next connection settles a
// file only on the card it was written to, and tells of the others.
TEST_F(FileManagerSimTest, WhatACutWriteLeftOnACardIsSettledOnlyOnThatCard)
{
    sim.WithPhone([](PhoneDescription &p) { StoreSimFile(p, "E:\\Images\\Sunset.png", "old sunset", QDateTime()); });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("Sunset.png"));
    ASSERT_TRUE(WriteFile(local, "new sunset"));
    const QString target = QStringLiteral("E:\\Images\\Sunset.png");
    const struct
    {
        const char *Write;
        std::function<void()> Run;
        qsizetype Lines;
    } writes[] = {
        {"a new image written onto the card",
         [&] {
             int status = 0;
             files.UploadFile(Node("e:\\images\\"), QStringLiteral("Sunset.png"), true, {}, status, local);
         },
         2},
        {"a move onto the card",
         [&] {
             int status = 0;
             TReplaceOutcome outcome = TReplaceOutcome::Kept;
             files.MoveFile(Node("c:\\nokia\\images\\a.jpg"), Node("e:\\images\\"), true,
                            QStringLiteral("Sunset.png"), true, status, outcome);
         },
         1},
    };
    const QList<PhoneFile> users = {
        {QStringLiteral("E:\\Images\\Sunset.png"), "user's", {}, {}, 0},
        {QStringLiteral("E:\\Images\\Sunset.png.old"), "user's old", {}, {}, 0},
        {QStringLiteral("E:\\Images\\Sunset.png.new"), "user's new", {}, {}, 0},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.Write);
        // Cut as the old file was to be set aside.
        sim.HangUpAt(AgentRequest::RenameFile, 1);
        write.Run();
        ASSERT_EQ(files.UnfinishedUploads().Load().size(), write.Lines);

        // The user's other card goes in before the phone is connected again.
        std::optional<PhoneCard> written;
        sim.WithPhone([&](PhoneDescription &p) {
            written = TakeOutMemoryCard(p);
            PhoneCard other{written->drive, users};
            other.drive.uniqueId = 0x0BADCAFE;
            PutInMemoryCard(p, other);
        });
        ASSERT_TRUE(written);
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        files.SettleUnfinishedUploads();
        for (const PhoneFile &file : users)
            EXPECT_EQ(PhoneContent(file.path), file.data) << file.path.toStdString();
        EXPECT_EQ(files.UnfinishedUploads().Load().size(), write.Lines);
        const QList<TUploadSettleNote> notes = files.TakeSettleNotes();
        EXPECT_EQ(notes.size(), write.Lines);
        for (const TUploadSettleNote &note : notes) {
            EXPECT_EQ(note.Kind, TUploadSettleNote::OtherVolume);
            EXPECT_EQ(note.Target, target);
        }

        // The card written to comes back: what the cut left goes.
        sim.WithPhone([&](PhoneDescription &p) {
            TakeOutMemoryCard(p);
            PutInMemoryCard(p, *written);
        });
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        files.SettleUnfinishedUploads();
        EXPECT_EQ(PhoneContent(target), "old sunset");
        EXPECT_EQ(PhoneNamesIn(QStringLiteral("E:\\Images\\")), (QStringList{"card.jpg", "Sunset.png"}));
        EXPECT_TRUE(files.UnfinishedUploads().Load().isEmpty());
        EXPECT_TRUE(files.TakeSettleNotes().isEmpty());
    }
}

// A list of an older program run names no volume: its lines are settled
// on the phone's own drives, while on a memory card, which may have been
// changed since, the file is left as it is, told, and no longer listed.
TEST_F(FileManagerSimTest, AnOlderListsLineOnACardLeavesTheFileAndTellsOfIt)
{
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "E:\\Images\\Sunset.png", "user's", QDateTime());
        StoreSimFile(p, "E:\\Images\\Sunset.png.old", "user's old", QDateTime());
        StoreSimFile(p, "C:\\Data\\big.bin.new", "left", QDateTime());
    });
    const QByteArray owner = UnfinishedListOwner(QString(), cache.path());
    const QByteArray text = UnfinishedListOwnerLine(owner) + "\r\n"
        + WideStrToHex(QStringLiteral("E:\\Images\\Sunset.png.old")) + '\t'
        + WideStrToHex(QStringLiteral("E:\\Images\\Sunset.png")) + "\r\n"
        + WideStrToHex(QStringLiteral("C:\\Data\\big.bin.new")) + "\t\r\n";
    const QString list = QDir(cache.path()).filePath(QStringLiteral("UnfinishedUploads.dat"));
    ASSERT_TRUE(WriteFile(list, text));

    files.SettleUnfinishedUploads();

    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\Sunset.png")), "user's");
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\Sunset.png.old")), "user's old");
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\big.bin.new")), "<missing>");
    EXPECT_FALSE(QFileInfo::exists(list));
    const QList<TUploadSettleNote> notes = files.TakeSettleNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().Kind, TUploadSettleNote::UnprovenVolume);
    EXPECT_EQ(notes.first().Path, QStringLiteral("E:\\Images\\Sunset.png.old"));
}

namespace {

// The card's files, by path: what a card change must leave alone.
QMap<QString, QByteArray> CardFiles(const PhoneDescription &p)
{
    QMap<QString, QByteArray> files;
    for (const PhoneFile &file : p.files)
        if (file.path.startsWith(QLatin1String("E:"), Qt::CaseInsensitive))
            files.insert(file.path, file.Content());
    return files;
}

} // namespace

// A camera names every card's pictures alike: a step by the path of a file
// or folder listed from one card, with another card put in since, would act
// on that card's file of the same name. Each is refused before anything is
// sent to the card, and either card keeps every file.
TEST_F(FileManagerSimTest, AStepOnWhatWasListedFromACardIsRefusedWhileAnotherCardIsIn)
{
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "E:\\Images\\Photo0001.png", "card A's photo", QDateTime());
        StoreSimFile(p, "E:\\Images\\Holiday\\Beach.png", "card A's beach", QDateTime());
    });
    ReadAllFolders();
    const QString local = QDir(cache.path()).filePath(QStringLiteral("Photo0001.png"));
    ASSERT_TRUE(WriteFile(local, "from the computer"));
    const auto photo = [this] { return Node("e:\\images\\photo0001.png"); };
    const auto holiday = [this] { return Node("e:\\images\\holiday\\"); };
    const auto images = [this] { return Node("e:\\images\\"); };
    const struct
    {
        const char *Step;
        std::function<int()> Run;
    } steps[] = {
        {"delete a file", [&] { return files.DeleteFile(photo(), true); }},
        {"delete a folder", [&] { return files.DeleteFolder(holiday(), true); }},
        {"rename a file", [&] { return files.RenameFile(photo(), QStringLiteral("Photo0002.png"), true); }},
        {"rename a folder", [&] { return files.RenameFolder(holiday(), QStringLiteral("Trip"), true); }},
        {"read a file",
         [&] {
             int status = fsDone;
             files.DownloadFile(photo(), status, true, {});
             return status;
         }},
        {"write over a file",
         [&] {
             int status = fsDone;
             files.UploadFile(images(), QStringLiteral("Photo0001.png"), true, {}, status, local);
             return status;
         }},
        {"copy over a file",
         [&] {
             int status = fsDone;
             files.CopyFile(Node("c:\\nokia\\images\\a.jpg"), images(), true, QStringLiteral("Photo0001.png"), true,
                            status);
             return status;
         }},
        {"move a file off the card",
         [&] {
             int status = fsDone;
             files.MoveFile(photo(), Node("c:\\data\\"), true, QString(), true, status);
             return status;
         }},
        {"make a folder",
         [&] {
             int status = fsDone;
             files.CreateFolder(images(), QStringLiteral("Holiday"), true, status);
             return status;
         }},
        {"read a folder",
         [&] { return files.ScanFolder(holiday(), false, true, 0, {}, true) ? fsDone : fsOtherCard; }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Step);
        // Card A, as it was listed, is the card the tree shows.
        ASSERT_TRUE(sys.ScanMemoryCard(QChar(), false));
        files.FollowMemoryCard();
        ASSERT_NE(photo(), nullptr);
        ASSERT_NE(holiday(), nullptr);

        // Card B goes in, with the same names, and no poll has seen it yet.
        std::optional<PhoneCard> cardA;
        sim.WithPhone([&](PhoneDescription &p) {
            cardA = TakeOutMemoryCard(p);
            PhoneCard cardB{cardA->drive,
                            {{QStringLiteral("E:\\Images\\Photo0001.png"), "card B's photo", {}, {}, 0},
                             {QStringLiteral("E:\\Images\\Holiday\\Beach.png"), "card B's beach", {}, {}, 0}}};
            cardB.drive.uniqueId = 0x0BADCAFE;
            PutInMemoryCard(p, cardB);
        });
        ASSERT_TRUE(cardA);
        const QMap<QString, QByteArray> cardB = CardFiles(sim.Phone());

        EXPECT_EQ(step.Run(), fsOtherCard);
        EXPECT_EQ(CardFiles(sim.Phone()), cardB);
        // The file service knows the card in the phone now.
        EXPECT_EQ(owner.CardId, 0x0BADCAFEu);

        sim.WithPhone([&](PhoneDescription &p) {
            TakeOutMemoryCard(p);
            PutInMemoryCard(p, *cardA);
        });
        EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\Photo0001.png")), "card A's photo");
        EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\Holiday\\Beach.png")), "card A's beach");
    }
    // On the card it was listed from, the step is done.
    ASSERT_TRUE(sys.ScanMemoryCard(QChar(), false));
    files.FollowMemoryCard();
    EXPECT_EQ(files.DeleteFile(photo(), true), fsDone);
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\Photo0001.png")), "<missing>");
}

// A write cut in the seconds after a card change is listed under the card
// in the phone, read at the write, not under the card an earlier read
// kept: the old card, put back, keeps the user's own "X.old".
TEST_F(FileManagerSimTest, ACutWriteAfterACardChangeIsListedUnderTheCardWrittenTo)
{
    sim.WithPhone([](PhoneDescription &p) {
        StoreSimFile(p, "E:\\Images\\X.png", "card A's X", QDateTime());
        StoreSimFile(p, "E:\\Images\\X.png.old", "card A's own old X", QDateTime());
    });
    ReadAllFolders();
    std::optional<PhoneCard> cardA;
    sim.WithPhone([&](PhoneDescription &p) {
        cardA = TakeOutMemoryCard(p);
        PhoneCard cardB{cardA->drive, {{QStringLiteral("E:\\Images\\X.png"), "card B's X", {}, {}, 0}}};
        cardB.drive.uniqueId = 0x0BADCAFE;
        PutInMemoryCard(p, cardB);
    });
    ASSERT_TRUE(cardA);
    const QString local = QDir(cache.path()).filePath(QStringLiteral("X.png"));
    ASSERT_TRUE(WriteFile(local, "new X"));
    // Cut as card B's file was to be set aside.
    sim.HangUpAt(AgentRequest::RenameFile, 1);
    files.UploadFileTo(QStringLiteral("E:\\Images\\X.png"), local, true, {});
    const QList<TUnfinishedUpload> listed = files.UnfinishedUploads().Load();
    ASSERT_FALSE(listed.isEmpty());
    for (const TUnfinishedUpload &file : listed)
        EXPECT_EQ(file.VolumeId, 0x0BADCAFEu) << file.Path.toStdString();

    // Card A back: nothing of it is settled, and the user hears why.
    sim.WithPhone([&](PhoneDescription &p) {
        TakeOutMemoryCard(p);
        PutInMemoryCard(p, *cardA);
    });
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    files.SettleUnfinishedUploads();
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\X.png")), "card A's X");
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\Images\\X.png.old")), "card A's own old X");
    EXPECT_EQ(files.UnfinishedUploads().Load().size(), listed.size());
    for (const TUploadSettleNote &note : files.TakeSettleNotes())
        EXPECT_EQ(note.Kind, TUploadSettleNote::OtherVolume);
}

// Two cards' cut writes of one name are two files: the record of one
// never drops the other's.
TEST_F(FileManagerSimTest, CutWritesOfOneNameOnTwoCardsAreListedApart)
{
    TUnfinishedUploads unfinished = files.UnfinishedUploads();
    const QString aside = TFileManager::SetAsideName(QStringLiteral("E:\\Images\\Sunset.png"));
    const TUnfinishedUpload onA{aside, QStringLiteral("E:\\Images\\Sunset.png"), 0x5EC0A};
    const TUnfinishedUpload onB{aside, QStringLiteral("E:\\Images\\Sunset.png"), 0x0BADCAFE};
    unfinished.Remember(onA);
    unfinished.Remember(onB);
    QList<TUnfinishedUpload> listed = unfinished.Load();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).VolumeId, onA.VolumeId);
    EXPECT_EQ(listed.at(1).VolumeId, onB.VolumeId);

    // The write on card B settled: card A's record stays.
    unfinished.Forget({onB});
    listed = unfinished.Load();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).VolumeId, onA.VolumeId);
}

// A rename whose answer the link lost: the phone may have carried it out or
// not. It is listed before it is sent, so that the next connection, after
// a restart too, lists the folder again and the tree holds the name the
// phone holds; a folder under its new name shows what it holds.
TEST_F(FileManagerSimTest, ARenameWhoseAnswerWasLostIsSettledByThePhonesListingAfterARestart)
{
    const struct
    {
        const char *Case;
        const char *Old;
        const char *NewName;
        // The phone carried the rename out and only its answer was lost.
        bool Done;
        // What the tree holds afterwards, and what it no longer holds.
        const char *Held;
        const char *Gone;
    } renames[] = {
        {"a folder renamed", "c:\\data\\docs\\", "Papers", true, "c:\\data\\papers\\sub\\deep.txt",
         "c:\\data\\docs\\"},
        {"a folder the cut came before", "c:\\nokia\\sounds\\", "Tunes", false, "c:\\nokia\\sounds\\digital\\ring.mp3",
         "c:\\nokia\\tunes\\"},
        {"a file renamed", "c:\\nokia\\images\\b.jpg", "beach.jpg", true, "c:\\nokia\\images\\beach.jpg",
         "c:\\nokia\\images\\b.jpg"},
    };
    const QString listing = QDir(cache.path()).filePath(QStringLiteral("Files/Files.dat"));
    for (const auto &rename : renames) {
        SCOPED_TRACE(rename.Case);
        ReadAllFolders();
        TFileTreeItem *node = Node(rename.Old);
        ASSERT_NE(node, nullptr);
        if (rename.Done)
            sim.DropReplyAt(AgentRequest::RenameFile);
        else
            sim.HangUpAt(AgentRequest::RenameFile);
        const int status = node->GetKind() == tikFile ? files.RenameFile(node, S(rename.NewName), true)
                                                      : files.RenameFolder(node, S(rename.NewName), true);
        ASSERT_EQ(status, fsNoReply);
        EXPECT_EQ(files.RenamesInDoubt().Load().size(), 1);

        // The program ends and starts again with the listing it saved.
        ASSERT_TRUE(files.SaveListing(listing));
        TFileManager restarted;
        restarted.SetPhone(&phone);
        ASSERT_TRUE(restarted.LoadListing(listing, false));
        ASSERT_NO_FATAL_FAILURE(Reconnect());
        restarted.SettleRenamesInDoubt();

        EXPECT_NE(restarted.FindItem(S(rename.Held)), nullptr);
        EXPECT_EQ(restarted.FindItem(S(rename.Gone)), nullptr);
        EXPECT_TRUE(restarted.RenamesInDoubt().Load().isEmpty());
        ASSERT_TRUE(restarted.SaveListing(listing));
        ASSERT_TRUE(files.LoadListing(listing, false));
    }
}
