// The system service's file commands end to end against the simulated
// agent: listings, downloads and uploads compared byte for byte, the file
// operations with the file tree kept in step, and the neighbouring commands.

#include "SystemTestRig.h"

#include "link/core/Converters.h"
#include "phonesim/SimFiles.h"
#include "support/SimCallbackScope.h"
#include "support/OutsideFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Raw string, so each doubled backslash is a JSON escape and the phone sees a single one. Folders
// follow from the file paths; Empty is named by itself because no file lies in it. In these tests
// attributes 2 shows up as hidden and 1 as read-only. Both uids are the same number, 0x10005901 =
// 268458241, written once as text and once as a number, so both spellings get read. Most tests
// count on these names, sizes and dates, so a change here means changing their expectations.
const char kPhoneJson[] = R"({
  "identity": { "clock": "2007-05-31T14:30:00" },
  "folders": [ "C:\\Data\\Empty\\" ],
  "files": [
    { "path": "C:\\Data\\notes.txt", "text": "hello", "modified": "2007-01-02T03:04:05" },
    { "path": "C:\\Data\\Images\\a.jpg", "size": 5000, "modified": "2006-11-12T13:14:15", "attributes": 2 },
    { "path": "C:\\Data\\Images\\b.png", "size": 10 },
    { "path": "C:\\Data\\Images\\Trip\\c.jpg", "size": 0 },
    { "path": "C:\\Locked\\ro.txt", "text": "keep", "attributes": 1 },
    { "path": "C:\\Apps\\game.sis", "size": 100 }
  ],
  "applications": [
    { "uid": "0x10005901", "title": "Clock", "path": "Z:\\System\\Apps\\Clock\\Clock.app" },
    { "uid": 268458241, "title": "Game", "path": "C:\\System\\Apps\\Game\\Game.app" }
  ]
})";

// The seed makes the bytes the same on every run, so a failure can be repeated. From 16 bytes up,
// eight of them are replaced by eight others, which keeps the size as asked; shorter arrays stay
// purely random.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(random.bounded(256));
    // The frame markers and the reset signal inside file data must pass too.
    if (size >= 16)
        bytes.replace(4, 8, "XXXXZZZZ");
    return bytes;
}

// Gives each test a fresh simulated phone built from kPhoneJson and already attached. The helpers
// go round the service: they look into the phone's own description or the log of requests, so a
// test can check what the service reports against what really happened.
class SystemFilesTest : public SystemTestRig
{
protected:
    SystemFilesTest() : SystemTestRig(PhoneDescription::FromJson(QByteArray(kPhoneJson))) {}

    void SetUp() override
    {
        // The rig is set up before attaching. Tests such as ChunkDownloadOfAMissingFileAsksNoChunk
        // compare the whole request log without clearing it first, so nothing done here may leave
        // a request in it.
        SystemTestRig::SetUp();
        AttachQuietly();
    }

    // Writes straight into the phone's description instead of using the upload under test, so a
    // download test does not depend on uploads working. The file gets a null modification time.
    void PutFile(const QString &path, const QByteArray &bytes)
    {
        sim.WithPhone([&](PhoneDescription &phone) { StoreSimFile(phone, path, bytes, QDateTime()); });
    }

    QByteArray PhoneContent(const QString &path) const
    {
        // The description is held in a local because the file pointer points into it; the content
        // has to be taken before it goes out of scope.
        const PhoneDescription phone = sim.Phone();
        const PhoneFile *file = phone.File(path);
        // The marker keeps a missing file apart from an empty one. With an empty result instead,
        // the zero-byte upload case would pass even if no file had been created.
        return file ? file->Content() : QByteArray("<missing>");
    }

    bool OnPhone(const QString &path) const { return sim.Phone().File(path) != nullptr; }

    // The sizes asked for by the block reads (1/79) since the log was cleared.
    QList<quint32> BlockSizesAsked() const
    {
        QList<quint32> sizes;
        // Positions in the payload count from 1: a written block has a two-byte header, yet its
        // length is read at position 1. So the offset of a block read is at 1 to 4 and the size
        // asked for at 5 to 8.
        for (const SimFrame &f : RequestsOf(AgentRequest::ReadFileBlock))
            sizes.append(quint32(GetBE32(f.payload, 5)));
        return sizes;
    }
};

} // namespace

TEST_F(SystemFilesTest, ListsAFolderWithFilesAndSubfolders)
{
    // The folder is given without a trailing backslash and must go out as a search for everything
    // in it, C:\Data\*. The count covers direct children only: Empty, Images and notes.txt, but
    // not the files inside Images.
    ASSERT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Data")), 3);
    EXPECT_EQ(RequestsOf(AgentRequest::GetDirEntryCount).value(0).payload, WideStrToUCS2(u"C:\\Data\\*"));
    struct Expected
    {
        const char *name;
        bool folder;
        qint64 size;
    };
    // Subfolders are expected before files, and a folder's size is 0. The order matters, since
    // entries are fetched by index from 0.
    const Expected expected[] = {{"Empty", true, 0}, {"Images", true, 0}, {"notes.txt", false, 5}};
    for (int i = 0; i < 3; ++i) {
        const std::unique_ptr<TMobileFile> entry = sys.GetDirEntry(i);
        ASSERT_TRUE(entry) << i;
        EXPECT_EQ(entry->Path, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(entry->IsFolder, expected[i].folder) << i;
        EXPECT_EQ(entry->Size, expected[i].size) << i;
    }
    // One index past the end may give either no object or one with an empty path; both count as no
    // entry.
    const std::unique_ptr<TMobileFile> past = sys.GetDirEntry(3);
    EXPECT_TRUE(!past || past->Path.isEmpty());
    sys.EndDirListing();

    // The same kind of listing with a trailing backslash. The first listing was ended before this
    // one is started, and index 0 now has to be Trip, not an entry left from C:\Data.
    ASSERT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Data\\Images\\")), 3);
    const std::unique_ptr<TMobileFile> trip = sys.GetDirEntry(0);
    const std::unique_ptr<TMobileFile> a = sys.GetDirEntry(1);
    ASSERT_TRUE(trip && a);
    EXPECT_EQ(trip->Path, QStringLiteral("Trip"));
    EXPECT_TRUE(trip->IsFolder);
    EXPECT_EQ(a->Path, QStringLiteral("a.jpg"));
    EXPECT_TRUE(a->IsHidden);
    EXPECT_FALSE(a->IsReadOnly);
    EXPECT_EQ(a->Size, 5000);
    EXPECT_EQ(DecodeDateTime(a->Date), QDateTime(QDate(2006, 11, 12), QTime(13, 14, 15)));
    sys.EndDirListing();
}

TEST_F(SystemFilesTest, ListingMasksAndFailures)
{
    // A path that already has a mask is sent as it stands, with no \* added. Only a.jpg matches:
    // c.jpg is in the Trip subfolder and b.png has another extension.
    EXPECT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Data\\Images\\*.jpg")), 1);
    EXPECT_EQ(RequestsOf(AgentRequest::GetDirEntryCount).value(0).payload, WideStrToUCS2(u"C:\\Data\\Images\\*.jpg"));
    EXPECT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Nowhere")), -1);
    sim.ClearRequests();
    // An empty path is turned down before anything is sent, which the request count proves. The
    // code -255 differs from the -1 that a missing folder gets.
    EXPECT_EQ(sys.GetDirEntryCount(QString()), -255);
    EXPECT_EQ(sim.RequestCount(), 0);

    // Any code with the sign bit is the phone's error, not a count.
    sim.On(AgentRequest::GetDirEntryCount, [](const SimRequest &, SimReply &rp) { rp.BE16(0xFFF4); });
    // The reply 0xFFF4 is read as a signed 16-bit word: 65524 - 65536 = -12. Read as unsigned it
    // would pass for a folder of 65524 entries.
    EXPECT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Data")), -12);
    // A reply cut short has no complete status word, so the count cannot be trusted and the result
    // is the service's own -255.
    sim.SetShortReplies(1);
    EXPECT_EQ(sys.GetDirEntryCount(QStringLiteral("C:\\Data")), -255);
}

TEST_F(SystemFilesTest, FileInformation)
{
    // The path is in lower case although the phone has C:\Data, so the lookup must ignore case.
    // The returned Path is the bare file name, not the full path that was asked for.
    const std::unique_ptr<TMobileFile> info = sys.GetFileInfo(QStringLiteral("c:\\data\\notes.txt"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Path, QStringLiteral("notes.txt"));
    EXPECT_EQ(info->Size, 5);
    EXPECT_FALSE(info->IsFolder);
    EXPECT_EQ(DecodeDateTime(info->Date), QDateTime(QDate(2007, 1, 2), QTime(3, 4, 5)));
    const std::unique_ptr<TMobileFile> locked = sys.GetFileInfo(QStringLiteral("C:\\Locked\\ro.txt"));
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->IsReadOnly);
    EXPECT_FALSE(sys.GetFileInfo(QStringLiteral("C:\\Data\\none.txt")));
}

// Fetches each file three ways: by blocks into an array, by blocks into a stream, and by numbered
// chunks. The sizes are picked around the 1024-byte border, where the last request is easiest to
// get wrong.
TEST_F(SystemFilesTest, DownloadsBringTheFileByteForByte)
{
    const QString name = QStringLiteral("C:\\Data\\blob.bin");
    struct Case
    {
        qsizetype size;
        QList<quint32> blocks;
        QList<quint16> chunks;
    };
    // Blocks are worked out from the known size, so 2048 bytes take two. Chunks are asked for
    // until one comes back short, so 2048 bytes take three, the last being empty, and an empty
    // file still takes one. With 3172 bytes the fourth chunk has only 100 bytes and ends the file,
    // so both ways need four.
    const Case cases[] = {
        {0, {}, {1}},
        {1024, {1024}, {1, 2}},
        {2048, {1024, 1024}, {1, 2, 3}},
        {3 * 1024 + 100, {1024, 1024, 1024, 100}, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = RandomBytes(c.size, quint32(c.size) + 1);
        PutFile(name, bytes);

        sim.ClearRequests();
        QList<qint32> parts;
        // The count passed to progress is the number of blocks, and kind is 0 for a download. For
        // an empty file progress must not be called, which the size of parts shows below.
        const TFilePartProgress progress = [&](const QString &file, qint32 part, qint32 count, quint8 kind, bool &) {
            EXPECT_EQ(file, name);
            EXPECT_EQ(count, c.blocks.size());
            EXPECT_EQ(kind, 0);
            parts.append(part);
        };
        // Starts with old content so that a download which adds to the array, or leaves it alone
        // for an empty file, is caught.
        QByteArray result("stale");
        ASSERT_TRUE(sys.DownloadFileByBlocks(name, c.size, result, true, progress)) << c.size;
        EXPECT_EQ(result, bytes) << c.size;
        EXPECT_EQ(BlockSizesAsked(), c.blocks) << c.size;
        EXPECT_EQ(parts.size(), c.blocks.size());
        // The file is checked for once per download. The stream download comes after this line, so
        // its own requests do not count here.
        EXPECT_EQ(RequestsOf(AgentRequest::FileExists).size(), 1);
        EXPECT_FALSE(link->Busy);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(sys.DownloadFileToStream(&buffer, name, true, nullptr, c.size), dsDone) << c.size;
        EXPECT_EQ(buffer.data(), bytes) << c.size;

        sim.ClearRequests();
        // The second argument is the expected number of parts, here the block count, and not the
        // number of chunk requests. It is 0 for the empty file, which must still come through.
        ASSERT_TRUE(sys.DownloadFile(name, qint32(c.blocks.size()), result, true, nullptr)) << c.size;
        EXPECT_EQ(result, bytes) << c.size;
        QList<quint16> chunks;
        for (const SimFrame &f : RequestsOf(AgentRequest::ReadFileChunk))
            chunks.append(GetBE16(f.payload, 1));
        EXPECT_EQ(chunks, c.chunks) << c.size;
        // The chunks have to lie between one open and one close; a download that ends without the
        // close would leave the file open on the phone.
        EXPECT_EQ(RequestKeys().first(), AgentRequest::OpenFileForRead);
        EXPECT_EQ(RequestKeys().last(), AgentRequest::CloseFile);
    }
}

TEST_F(SystemFilesTest, ChunkDownloadOfAMissingFileAsksNoChunk)
{
    QByteArray result("stale");
    // The open fails, so there is nothing to read and nothing to close: the open is the whole log.
    // The old content of the result must still be cleared, so that a caller cannot take it for the
    // file.
    EXPECT_FALSE(sys.DownloadFile(QStringLiteral("C:\\none.bin"), 1, result, true, nullptr));
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::OpenFileForRead});
}

TEST_F(SystemFilesTest, AChunkReplyLongerThanAskedOrInTheErrorFormFailsTheDownload)
{
    const QString name = QStringLiteral("C:\\Data\\blob.bin");
    const QByteArray bytes = RandomBytes(3 * 1024 + 100, 11);
    PutFile(name, bytes);
    struct Case
    {
        const char *what;
        QByteArray secondChunk;
    };
    const Case cases[] = {
        // The agent's error word padded out to the whole length field.
        {"the error form at full length", QByteArray(65535, '\xEE')},
        {"one byte more than a chunk", QByteArray(1025, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first chunk is answered properly and the second with these bytes. The download
        // therefore fails with 1024 good bytes in hand, and must drop them, close the file and
        // free the link.
        sim.RefuseRequest(AgentRequest::ReadFileChunk, c.secondChunk, 2);
        QByteArray result("stale");
        EXPECT_FALSE(sys.DownloadFile(name, 4, result, true, nullptr));
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(RequestKeys().last(), AgentRequest::CloseFile);
        EXPECT_FALSE(link->Busy);
        // A whole file is still read whole.
        sim.RefuseRequest(AgentRequest::ReadFileChunk, QByteArray(), 0);
        // Repeating the download on the same connection shows that the failed one left nothing
        // behind that disturbs the next.
        ASSERT_TRUE(sys.DownloadFile(name, 4, result, true, nullptr));
        EXPECT_EQ(result, bytes);
    }
}

TEST_F(SystemFilesTest, BlockSizeFollowsTheModel)
{
    const QString name = QStringLiteral("C:\\Data\\Images\\a.jpg");
    // The file is 5000 bytes: 4096 + 904 with the large block, 4 * 1024 + 904 with the small one
    // that model 73 gets. The model number is set between downloads, so the size has to be worked
    // out anew for each one.
    const std::pair<int, QList<quint32>> cases[] = {
        {6600, {4096, 904}}, {950, {4096, 904}}, {7650, {4096, 904}}, {73, {1024, 1024, 1024, 1024, 904}}};
    for (const auto &[model, blocks] : cases) {
        sys.ModelNumber = model;
        sim.ClearRequests();
        QByteArray result;
        ASSERT_TRUE(sys.DownloadFileByBlocks(name, 5000, result, true, nullptr)) << model;
        EXPECT_EQ(result, PhoneContent(name)) << model;
        EXPECT_EQ(BlockSizesAsked(), blocks) << model;
    }
}

TEST_F(SystemFilesTest, ABlockDownloadThatLosesTheLinkFailsAndLeavesNoFile)
{
    const QString name = QStringLiteral("C:\\Data\\blob.bin");
    PutFile(name, RandomBytes(5 * 1024, 7));
    // The service has to wait for an answer that will not come; the shorter time-out keeps the
    // test quick.
    sys.TimeOut = 400;
    // 1/85 and two blocks are answered, then the cable is pulled.
    sim.HangUpAfter(3);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("blob.bin"));
    QSaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(sys.DownloadFileToStream(&file, name, true, nullptr, 5 * 1024), dsFailed);
    // QSaveFile writes to a temporary file and puts it in place on commit. A refused commit means
    // the failed download cancelled the write; otherwise the two blocks that did arrive could have
    // ended up under the target name as if complete.
    EXPECT_FALSE(file.commit());
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a leftover temporary file is noticed.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The loss is reported once, not once for each failed request, and the service has let go of
    // the transport.
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(sys.Transport(), nullptr);
}

TEST_F(SystemFilesTest, EmptyOrShortBlocksFailTheDownload)
{
    const QString name = QStringLiteral("C:\\Data\\blob.bin");
    const QByteArray bytes = RandomBytes(3 * 1024, 3);
    PutFile(name, bytes);
    // The second block never comes: three empty answers.
    SimCallbackScope blocks(sim);
    // The callback answers offset 0 and sends nothing for other offsets. It holds bytes by
    // reference, so bytes is declared before the scope object and outlives it.
    blocks.On(AgentRequest::ReadFileBlock, [&](const SimRequest &rq, SimReply &rp) {
        const quint32 offset = GetBE32(rq.payload, 1);
        if (offset == 0)
            rp.Bytes(bytes.first(1024));
    });
    QByteArray result("stale");
    EXPECT_FALSE(sys.DownloadFileByBlocks(name, bytes.size(), result, true, nullptr));
    EXPECT_TRUE(result.isEmpty());
    // One request for the first block and three for the second, all for 1024 bytes. After the
    // third empty answer the download gives up and does not go on to the third block.
    EXPECT_EQ(BlockSizesAsked(), (QList<quint32>{1024, 1024, 1024, 1024}));
    EXPECT_FALSE(link->Busy);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The stream already has content, so the check covers both halves of the rule: nothing of the
    // failed download is added, and what was there before stays.
    buffer.write("before");
    EXPECT_EQ(sys.DownloadFileToStream(&buffer, name, true, nullptr, bytes.size()), dsFailed);
    EXPECT_EQ(buffer.data(), QByteArray("before"));

    // A block shorter than asked would leave a hole in the file.
    blocks.On(AgentRequest::ReadFileBlock, [&](const SimRequest &rq, SimReply &rp) {
        // Sends 1000 bytes where 1024 were asked for. If the next read went on at offset 1024,
        // bytes 1000 to 1023 would be missing without notice, so the short block has to fail the
        // download.
        rp.Bytes(bytes.mid(GetBE32(rq.payload, 1), 1000));
    });
    EXPECT_FALSE(sys.DownloadFileByBlocks(name, bytes.size(), result, true, nullptr));
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(SystemFilesTest, StreamDownloadCancelledAtBlockTwoLeavesAnEmptyStream)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const TFilePartProgress cancelAtTwo = [](const QString &, qint32 part, qint32, quint8, bool &cancel) {
        // Parts count from 1. Progress is called before its block is requested, so cancelling at
        // part 2 leaves a single block read in the log, and that block must not stay in the
        // stream.
        cancel = part == 2;
    };
    EXPECT_EQ(sys.DownloadFileToStream(&buffer, QStringLiteral("C:\\Data\\Images\\a.jpg"), true, cancelAtTwo, 5000),
              dsCancelled);
    EXPECT_TRUE(buffer.data().isEmpty());
    EXPECT_EQ(BlockSizesAsked().size(), 1);

    // A file that is not there gives dsNotStarted, not dsFailed: the download was turned down
    // before any data was read.
    EXPECT_EQ(sys.DownloadFileToStream(&buffer, QStringLiteral("C:\\none"), true, nullptr, 10), dsNotStarted);
    // Setting Busy by hand stands for another exchange holding the link. The download must decline
    // instead of mixing its requests with that one, and the flag is put back by the test since no
    // exchange will clear it.
    link->Busy = true;
    EXPECT_EQ(sys.DownloadFileToStream(&buffer, QStringLiteral("C:\\Data\\notes.txt"), true, nullptr, 5),
              dsNotStarted);
    link->Busy = false;
}

TEST_F(SystemFilesTest, UploadsAreStoredInThePhoneByteForByte)
{
    struct Case
    {
        qsizetype size;
        QList<int> blocks;
    };
    // The last block has just the rest: 1500 = 1024 + 476 and 3000 = 2 * 1024 + 952. An exact
    // multiple gets no empty block at the end, and an empty file has no blocks at all.
    const Case cases[] = {{0, {}}, {1024, {1024}}, {2048, {1024, 1024}}, {1500, {1024, 476}}, {3000, {1024, 1024, 952}}};
    for (const Case &c : cases) {
        // Each size has its own file name, so content from an earlier case cannot make a later one
        // pass.
        const QString name = QStringLiteral("C:\\Data\\up%1.bin").arg(c.size);
        const QByteArray bytes = RandomBytes(c.size, quint32(c.size) + 11);
        sim.ClearRequests();
        QList<qint32> parts;
        const TFilePartProgress progress = [&](const QString &, qint32 part, qint32 count, quint8 kind, bool &) {
            EXPECT_EQ(count, c.blocks.size());
            EXPECT_EQ(kind, 1);
            parts.append(part);
        };
        EXPECT_EQ(sys.UploadFile(name, bytes, true, progress), 0) << c.size;
        EXPECT_EQ(PhoneContent(name), bytes) << c.size;
        // The full sequence is create, one write per block, close. The empty file still needs the
        // create and the close, as these are what make it exist on the phone.
        QList<TAgentRequest> expectedKeys{AgentRequest::CreateFileForWrite};
        for (qsizetype i = 0; i < c.blocks.size(); ++i)
            expectedKeys.append(AgentRequest::WriteFileBlock);
        expectedKeys.append(AgentRequest::CloseFile);
        EXPECT_EQ(RequestKeys(), expectedKeys) << c.size;
        QList<int> blocks;
        for (const SimFrame &f : RequestsOf(AgentRequest::WriteFileBlock)) {
            // Each write starts with a two-byte length that must match the data after it, so the
            // payload is two bytes longer than the block.
            EXPECT_EQ(GetBE16(f.payload, 1), f.payload.size() - 2);
            blocks.append(int(f.payload.size() - 2));
        }
        EXPECT_EQ(blocks, c.blocks) << c.size;
        EXPECT_EQ(parts.size(), c.blocks.size());
        EXPECT_FALSE(link->Busy);
    }
}

TEST_F(SystemFilesTest, UploadOfALocalFile)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("photo.jpg"));
    const QByteArray bytes = RandomBytes(2500, 5);
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the upload so that all 2500 bytes are written out and the upload can read them
    // from disk.
    file.close();
    EXPECT_EQ(sys.UploadLocalFile(QStringLiteral("E:\\photo.jpg"), local, true, nullptr), 0);
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\photo.jpg")), bytes);

    sim.ClearRequests();
    // A local file that cannot be found ends the upload with 255 before the phone is asked, so no
    // empty file is created there.
    EXPECT_EQ(sys.UploadLocalFile(QStringLiteral("E:\\x.jpg"), dir.filePath(QStringLiteral("none")), true, nullptr),
              255);
    EXPECT_EQ(sim.RequestCount(), 0);
}


// A local file the user uploads is opened without waiting on what is no
// file: the upload comes back at once, and asks the phone nothing.
TEST_F(SystemFilesTest, AnUploadOfWhatIsNoFileIsRefusedAtOnce)
{
    ExpectNoFileRefusedAtOnce(
        [this](const QString &path) {
            // Cleared on every call, so the count covers the upload of this one path. The text
            // returned below says the upload was refused as it should be; an empty string stands
            // for any other outcome.
            sim.ClearRequests();
            const int status = sys.UploadLocalFile(QStringLiteral("E:\\x.jpg"), path, true, nullptr);
            return status == 255 && sim.RequestCount() == 0 ? QStringLiteral("not a regular file") : QString();
        },
        QStringLiteral("photo.jpg"));
}
TEST_F(SystemFilesTest, UploadsThatFailOrAreCancelledLeaveNoFile)
{
    const QByteArray bytes = RandomBytes(3000, 9);
    const TFilePartProgress cancelAtTwo = [](const QString &, qint32 part, qint32, quint8, bool &cancel) {
        cancel = part == 2;
    };
    // A cancel gives 240. The first block is already on the phone, so the write ends with an abort
    // in place of the close, and the abort takes the partial file away.
    EXPECT_EQ(sys.UploadFile(QStringLiteral("C:\\Data\\c.bin"), bytes, true, cancelAtTwo), 240);
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::CreateFileForWrite, AgentRequest::WriteFileBlock,
                                                   AgentRequest::AbortFileWrite}));
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\c.bin")));

    // The phone memory has room for one block only.
    sim.WithPhone([](PhoneDescription &phone) { phone.Drive(QLatin1Char('C'))->freeSpace = 1500; });
    sim.ClearRequests();
    // With 1500 bytes free the first 1024 fit, but the second block would need 2048 in all. The
    // phone refuses it with 26, the third block is not sent, and the partial file is aborted.
    EXPECT_EQ(sys.UploadFile(QStringLiteral("C:\\Data\\full.bin"), bytes, true, nullptr), 26);
    EXPECT_EQ(RequestKeys(),
              (QList<TAgentRequest>{AgentRequest::CreateFileForWrite, AgentRequest::WriteFileBlock,
                                    AgentRequest::WriteFileBlock, AgentRequest::AbortFileWrite}));
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\full.bin")));

    sim.ClearRequests();
    // When the create itself is refused there is no open file, so neither a write nor an abort may
    // follow. A missing folder gives 12 and a read-only target 21, with the old content kept.
    EXPECT_EQ(sys.UploadFile(QStringLiteral("C:\\Nowhere\\x.bin"), bytes, true, nullptr), 12);
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::CreateFileForWrite});
    EXPECT_EQ(sys.UploadFile(QStringLiteral("C:\\Locked\\ro.txt"), bytes, true, nullptr), 21);
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Locked\\ro.txt")), QByteArray("keep"));
}

TEST_F(SystemFilesTest, MoveAcrossDrivesCopiesThenDeletes)
{
    // Read before the move, because afterwards the source is gone and there would be nothing to
    // compare the copy with.
    const QByteArray bytes = PhoneContent(QStringLiteral("C:\\Data\\Images\\a.jpg"));
    EXPECT_EQ(sys.MoveFile(QStringLiteral("C:\\Data\\Images\\a.jpg"), QStringLiteral("E:\\a.jpg"), true), 0);
    EXPECT_EQ(RequestKeys(), (QList<TAgentRequest>{AgentRequest::CopyFile, AgentRequest::DeleteFile}));
    EXPECT_EQ(PhoneContent(QStringLiteral("E:\\a.jpg")), bytes);
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\Images\\a.jpg")));

    sim.ClearRequests();
    // The drive letters differ only in case, so this is a move within one drive and takes a single
    // request. Comparing them by case would turn it into a copy and a delete.
    EXPECT_EQ(sys.MoveFile(QStringLiteral("c:\\Data\\notes.txt"), QStringLiteral("C:\\Data\\Empty\\notes.txt"), true),
              0);
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::MoveFile});
    EXPECT_EQ(PhoneContent(QStringLiteral("C:\\Data\\Empty\\notes.txt")), QByteArray("hello"));

    // A move of what is gone takes its node out of the tree.
    owner.Root.AddPath(QStringLiteral("C:\\Data\\gone.txt"), 0);
    // Status 1 means the source does not exist on the phone. The path was put in the tree alone,
    // so the node is out of date and is removed although the move failed.
    EXPECT_EQ(sys.MoveFile(QStringLiteral("C:\\Data\\gone.txt"), QStringLiteral("C:\\gone.txt"), true, &owner.Root),
              1);
    EXPECT_FALSE(owner.Root.FindDescendant(QStringLiteral("C:\\Data\\gone.txt"), 0));

    link->Busy = true;
    sim.ClearRequests();
    // While the link is busy the move gives 255 and sends nothing, so no half of a copy and delete
    // can be carried out.
    EXPECT_EQ(sys.MoveFile(QStringLiteral("C:\\Data\\Empty\\notes.txt"), QStringLiteral("C:\\n.txt"), true), 255);
    EXPECT_EQ(sim.RequestCount(), 0);
    link->Busy = false;

    EXPECT_EQ(sys.CopyFile(QStringLiteral("C:\\Data\\Images\\b.png"), QStringLiteral("E:\\b.png")), 0);
    EXPECT_TRUE(OnPhone(QStringLiteral("C:\\Data\\Images\\b.png")));
    EXPECT_EQ(sys.CopyFile(QStringLiteral("C:\\none"), QStringLiteral("E:\\none")), 1);
}

TEST_F(SystemFilesTest, RenameKeepsTheTreeInStep)
{
    TFileTreeItem &root = owner.Root;
    root.AddPath(QStringLiteral("C:\\Data\\Images\\Trip\\c.jpg"), 0);
    root.AddPath(QStringLiteral("C:\\Data\\Images\\a.jpg"), 0);

    EXPECT_EQ(sys.RenameFile(QStringLiteral("C:\\Data\\Images"), QStringLiteral("C:\\Data\\Pictures"), &root), 0);
    // Two lengths in bytes come first, then both names with nothing between them. C:\Data\Images
    // has 14 characters, so 28 bytes, and C:\Data\Pictures has 16, so 32. The lengths are the only
    // way to tell where the first name ends.
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile).value(0).payload,
              BE16ToBytes(28) + BE16ToBytes(32) + WideStrToUCS2(u"C:\\Data\\Images") +
                  WideStrToUCS2(u"C:\\Data\\Pictures"));
    EXPECT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\Images\\"), 0));
    // In the tree a folder is found by its path with a trailing backslash, although the rename was
    // given without one. The children must come along under the new name, those in the Trip
    // subfolder too.
    TFileTreeItem *pictures = root.FindDescendant(QStringLiteral("C:\\Data\\Pictures\\"), 0);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->GetPath(), QStringLiteral("C:\\Data\\Pictures\\"));
    EXPECT_TRUE(root.FindDescendant(QStringLiteral("C:\\Data\\Pictures\\Trip\\c.jpg"), 0));
    EXPECT_TRUE(root.FindDescendant(QStringLiteral("C:\\Data\\Pictures\\a.jpg"), 0));
    EXPECT_TRUE(OnPhone(QStringLiteral("C:\\Data\\Pictures\\Trip\\c.jpg")));
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\Images\\a.jpg")));

    // The new name is taken, which gives 11. Nothing changed on the phone, so the node must keep
    // its old name.
    EXPECT_EQ(sys.RenameFile(QStringLiteral("C:\\Data\\Pictures\\a.jpg"), QStringLiteral("C:\\Data\\notes.txt"), &root),
              11);
    EXPECT_TRUE(root.FindDescendant(QStringLiteral("C:\\Data\\Pictures\\a.jpg"), 0));

    // The phone no longer has it: the tree follows.
    sim.WithPhone([](PhoneDescription &phone) {
        phone.files.removeIf([](const PhoneFile &f) { return f.path.endsWith(QLatin1String("a.jpg")); });
    });
    // Here the failure does change the tree: status 1 says the file is gone, so its node goes as
    // well. Compare the 11 above, where the node stays.
    EXPECT_EQ(sys.RenameFile(QStringLiteral("C:\\Data\\Pictures\\a.jpg"), QStringLiteral("C:\\Data\\z.jpg"), &root), 1);
    EXPECT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\Pictures\\a.jpg"), 0));
}

TEST_F(SystemFilesTest, DeletesAndFoldersKeepTheTreeInStep)
{
    TFileTreeItem &root = owner.Root;
    root.AddPath(QStringLiteral("C:\\Data\\notes.txt"), 0);
    root.AddPath(QStringLiteral("C:\\Data\\Empty\\"), 0);

    EXPECT_EQ(sys.DeleteFile(QStringLiteral("C:\\Data\\notes.txt"), &root), 0);
    EXPECT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\notes.txt"), 0));
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\notes.txt")));
    // The second delete finds neither the file nor a node for it; it must report 1 and cope with
    // the missing node.
    EXPECT_EQ(sys.DeleteFile(QStringLiteral("C:\\Data\\notes.txt"), &root), 1);
    EXPECT_EQ(sys.DeleteFile(QStringLiteral("C:\\Locked\\ro.txt"), &root), 21);

    sim.ClearRequests();
    EXPECT_EQ(sys.CreateFolder(QStringLiteral("C:\\Data\\New"), &root), 0);
    // The backslash left out by the caller is added before sending. The later call that already
    // has one must not get a second.
    EXPECT_EQ(RequestsOf(AgentRequest::CreateFolder).value(0).payload, WideStrToUCS2(u"C:\\Data\\New\\"));
    EXPECT_TRUE(root.FindDescendant(QStringLiteral("C:\\Data\\New\\"), 0));
    EXPECT_TRUE(sys.FolderExists(QStringLiteral("C:\\Data\\New")));
    // The node is taken out by hand while the folder stays on the phone. The create then gives 11,
    // already there, and must still put the node back, since the folder does exist.
    root.RemoveChild(root.FindDescendant(QStringLiteral("C:\\Data\\New\\"), 0));
    ASSERT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\New\\"), 0));
    EXPECT_EQ(sys.CreateFolder(QStringLiteral("C:\\Data\\New\\"), &root), 11);
    EXPECT_TRUE(root.FindDescendant(QStringLiteral("C:\\Data\\New\\"), 0));
    EXPECT_EQ(sys.CreateFolder(QStringLiteral("C:\\No\\New\\"), &root), 12);
    EXPECT_EQ(sys.CreateFolder(QString(), &root), 255);

    // Images still has files in it, so the plain remove is refused with 14. Only an empty folder
    // such as New can be removed this way.
    EXPECT_EQ(sys.RemoveFolder(QStringLiteral("C:\\Data\\Images"), &root), 14);
    EXPECT_EQ(sys.RemoveFolder(QStringLiteral("C:\\Data\\New"), &root), 0);
    EXPECT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\New\\"), 0));
    EXPECT_FALSE(sys.FolderExists(QStringLiteral("C:\\Data\\New\\")));

    // The node handed in is itself the folder.
    TFileTreeItem *trip = root.AddPath(QStringLiteral("C:\\Data\\Images\\Trip\\"), 0);
    ASSERT_TRUE(trip);
    sim.ClearRequests();
    EXPECT_EQ(sys.DeleteFolderTree(QStringLiteral("C:\\Data\\Images\\Trip"), trip), 0);
    EXPECT_EQ(RequestsOf(AgentRequest::DeleteFolderTree).value(0).payload, WideStrToUCS2(u"C:\\Data\\Images\\Trip\\"));
    EXPECT_FALSE(root.FindDescendant(QStringLiteral("C:\\Data\\Images\\Trip\\"), 0));
    EXPECT_FALSE(OnPhone(QStringLiteral("C:\\Data\\Images\\Trip\\c.jpg")));
    EXPECT_TRUE(OnPhone(QStringLiteral("C:\\Data\\Images\\a.jpg")));
    EXPECT_EQ(sys.DeleteFolderTree(QStringLiteral("C:\\Data\\Images\\Trip"), &root), 12);
}

TEST_F(SystemFilesTest, RecursiveDeleteReportsEveryItemAndHonoursCancel)
{
    QStringList reported;
    // For deletes, progress gets the status of the item in the place where transfers pass the part
    // number, and kind is 2.
    const TFilePartProgress record = [&](const QString &file, qint32 status, qint32, quint8 kind, bool &) {
        EXPECT_EQ(kind, 2);
        reported.append(QStringLiteral("%1=%2").arg(file).arg(status));
    };
    const TFilePartProgress cancelFirst = [&](const QString &file, qint32, qint32, quint8, bool &cancel) {
        reported.append(file);
        cancel = true;
    };

    // Items go depth first, so c.jpg in Trip is the first one reported. The cancel stops the run
    // with 240 before the files of Images itself are touched.
    EXPECT_EQ(sys.DeleteFolderRecursive(QStringLiteral("C:\\Data\\Images"), true, &owner.Root, cancelFirst), 240);
    EXPECT_EQ(reported, QStringList{QStringLiteral("C:\\Data\\Images\\Trip\\c.jpg")});
    EXPECT_TRUE(OnPhone(QStringLiteral("C:\\Data\\Images\\a.jpg")));
    EXPECT_TRUE(OnPhone(QStringLiteral("C:\\Data\\Images\\b.png")));
    EXPECT_FALSE(link->Busy);

    reported.clear();
    owner.Root.AddPath(QStringLiteral("C:\\Data\\Images\\a.jpg"), 0);
    EXPECT_EQ(sys.DeleteFolderRecursive(QStringLiteral("C:\\Data\\Images\\"), true, &owner.Root, record), 0);
    // c.jpg is not in this list because the cancelled run had already deleted it: a cancel comes
    // after the item it is reported with. The order is subfolders, then files, then the folder
    // itself, since a folder has to be empty before it can be removed.
    EXPECT_EQ(reported, (QStringList{QStringLiteral("C:\\Data\\Images\\Trip\\=0"),
                                     QStringLiteral("C:\\Data\\Images\\a.jpg=0"),
                                     QStringLiteral("C:\\Data\\Images\\b.png=0"), QStringLiteral("C:\\Data\\Images\\=0")}));
    EXPECT_FALSE(sys.FolderExists(QStringLiteral("C:\\Data\\Images\\")));
    EXPECT_FALSE(owner.Root.FindDescendant(QStringLiteral("C:\\Data\\Images\\"), 0));
    EXPECT_FALSE(link->Busy);

    // A file the phone will not delete stops the rest.
    reported.clear();
    // The read-only file gives 21, which becomes the result of the whole run. It is the only item
    // reported, as the folder around it is not tried. No tree is passed, so the delete must work
    // without one.
    EXPECT_EQ(sys.DeleteFolderRecursive(QStringLiteral("C:\\Locked"), true, nullptr, record), 21);
    EXPECT_EQ(reported, QStringList{QStringLiteral("C:\\Locked\\ro.txt=21")});
    EXPECT_TRUE(sys.FolderExists(QStringLiteral("C:\\Locked")));

    link->Busy = true;
    EXPECT_EQ(sys.DeleteFolderRecursive(QStringLiteral("C:\\Locked"), true, nullptr, record), 255);
    link->Busy = false;
    EXPECT_EQ(sys.DeleteFolderRecursive(QStringLiteral("C:\\Nowhere"), true, nullptr, record), 255);
}

TEST_F(SystemFilesTest, ExistenceTestsTakeTheWholeStatusWord)
{
    EXPECT_TRUE(sys.FileExists(QStringLiteral("c:\\data\\notes.txt")));
    EXPECT_FALSE(sys.FileExists(QStringLiteral("C:\\Data\\none.txt")));
    // An existing folder is not a file, so the file test must say no.
    EXPECT_FALSE(sys.FileExists(QStringLiteral("C:\\Data\\")));
    EXPECT_TRUE(sys.FolderExists(QStringLiteral("C:\\Data\\Images")));
    EXPECT_TRUE(sys.FolderExists(QStringLiteral("C:\\Data\\Empty\\")));
    EXPECT_FALSE(sys.FolderExists(QStringLiteral("C:\\Nowhere\\")));
    // Unlike the create, the folder test sends the path as the caller gave it, without adding a
    // backslash.
    EXPECT_EQ(RequestsOf(AgentRequest::FolderExists).value(0).payload, WideStrToUCS2(u"C:\\Data\\Images"));

    // -256 ends in a zero byte; it is still an error.
    sim.On(AgentRequest::FileExists, [](const SimRequest &, SimReply &rp) { rp.BE16(0xFF00); });
    EXPECT_FALSE(sys.FileExists(QStringLiteral("C:\\Data\\notes.txt")));
    // The single byte is zero, but it is just half of a status word. A reply that short must count
    // as a failure, not as the zero that means found.
    sim.On(AgentRequest::FileExists, [](const SimRequest &, SimReply &rp) { rp.Byte(0); });
    EXPECT_FALSE(sys.FileExists(QStringLiteral("C:\\Data\\notes.txt")));
}

TEST_F(SystemFilesTest, StandardFolders)
{
    EXPECT_EQ(sys.GetSystemPath(1, 1), QStringLiteral("C:\\Data\\Images\\"));
    EXPECT_EQ(sys.LastStandardPath, QStringLiteral("C:\\Data\\Images\\"));
    // The two arguments go out as two 16-bit words.
    EXPECT_EQ(RequestsOf(AgentRequest::GetSystemPath).value(0).payload, QByteArray::fromHex("00010001"));
    EXPECT_EQ(sys.GetSystemPath(2, 2), QStringLiteral("E:\\Sounds\\"));
    EXPECT_EQ(sys.GetSystemPath(5, 2), QStringLiteral("E:\\"));
    EXPECT_EQ(sys.GetSystemPath(4, 1), QString());
    EXPECT_EQ(sys.LastStandardPath, QString());
}

TEST_F(SystemFilesTest, ApplicationsClockSnapshotAndNotice)
{
    ASSERT_EQ(sys.GetApplicationCount(), 2);
    TApplicationInfo info;
    // There is no index: each call brings the next application after the count was asked for. With
    // two applications the third call has to fail.
    ASSERT_TRUE(sys.GetApplicationInfo(info));
    EXPECT_EQ(info.UID, 0x10005901u);
    EXPECT_EQ(info.Title, QStringLiteral("Clock"));
    EXPECT_EQ(info.Path, QStringLiteral("Z:\\System\\Apps\\Clock\\Clock.app"));
    ASSERT_TRUE(sys.GetApplicationInfo(info));
    EXPECT_EQ(info.UID, 268458241u);
    EXPECT_EQ(info.Title, QStringLiteral("Game"));
    EXPECT_FALSE(sys.GetApplicationInfo(info));

    EXPECT_TRUE(sys.RunApplication(QStringLiteral("C:\\System\\Apps\\Game\\Game.app"), QStringLiteral("-x")));
    const QByteArray app = WideStrToUCS2(u"C:\\System\\Apps\\Game\\Game.app");
    EXPECT_EQ(RequestsOf(AgentRequest::RunApplication).value(0).payload,
              BE16ToBytes(quint32(app.size())) + BE16ToBytes(4) + app + WideStrToUCS2(u"-x"));
    EXPECT_FALSE(sys.RunApplication(QStringLiteral("C:\\none.app"), QString()));
    EXPECT_TRUE(sys.InstallApplication(QStringLiteral("C:\\Apps\\game.sis")));
    EXPECT_FALSE(sys.InstallApplication(QStringLiteral("C:\\Apps\\none.sis")));

    // A leap day just before midnight, so a slip in the date or time conversion would show as
    // another day.
    const TDateTime when = EncodeDateTime(QDateTime(QDate(2008, 2, 29), QTime(23, 59, 1)));
    EXPECT_TRUE(sys.SetPhoneClock(when));
    EXPECT_EQ(sys.PhoneClock, when);
    EXPECT_EQ(sim.Phone().identity.clock, QDateTime(QDate(2008, 2, 29), QTime(23, 59, 1)));
    sim.On(AgentRequest::SetPhoneClock, [](const SimRequest &, SimReply &rp) { rp.BE16(quint16(-6)); });
    // The phone refuses the new time, so PhoneClock must stay at the last value it accepted. The
    // time passed differs from that one, otherwise a wrong update would not show.
    EXPECT_FALSE(sys.SetPhoneClock(when + 1));
    EXPECT_EQ(sys.PhoneClock, when);

    EXPECT_EQ(sys.TakeScreenshot(), 0);
    EXPECT_TRUE(sys.FileExists(sys.AgentFolder + QStringLiteral("icon.mbm")));

    sim.ClearRequests();
    sys.NotifyUploadDone(QStringLiteral("C:\\Data\\up.bin"));
    EXPECT_EQ(RequestsOf(AgentRequest::NotifyUploadDone).value(0).payload, WideStrToUCS2(u"C:\\Data\\up.bin"));
}

// The filter is static and needs no phone, so this is a plain test without the rig. Digits, +, *
// and # are kept, p and w are kept in lower case, and everything else is dropped: +7 (1) 2-3
// becomes +7123.
TEST(DialStringTest, KeepsOnlyWhatThePhoneDials)
{
    const std::pair<const char *, const char *> cases[] = {
        {"+7 (1) 2-3", "+7123"}, {"*#06#", "*#06#"}, {"123p456w789", "123p456w789"},
        {"12P34W", "12p34w"},    {"+1555P123", "+1555p123"}, {"abc", ""}, {"", ""},
    };
    for (const auto &[number, dialled] : cases)
        EXPECT_EQ(T7650System::FilterDialString(QString::fromLatin1(number)), QString::fromLatin1(dialled)) << number;
    // These are Arabic-Indic digits. A general Unicode digit test would let them through, but only
    // 0 to 9 may pass.
    EXPECT_EQ(T7650System::FilterDialString(QStringLiteral("\u0661\u0662")), QString());
}

TEST_F(SystemFilesTest, DialsThroughTheGroupTheModelUses)
{
    // Model 6620 gets the number as single bytes, model 73 as UCS-2 through another request. The
    // number is filtered first in both cases.
    sys.ModelNumber = 6620;
    EXPECT_TRUE(sys.DialNumber(QStringLiteral("+7 (1) 2-3")));
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::DialNumber});
    EXPECT_EQ(RequestsOf(AgentRequest::DialNumber).value(0).payload, QByteArray("+7123"));

    sim.ClearRequests();
    sys.ModelNumber = 73;
    EXPECT_TRUE(sys.DialNumber(QStringLiteral("+7 (1) 2-3")));
    EXPECT_EQ(RequestKeys(), QList<TAgentRequest>{AgentRequest::DialNumberUCS2});
    EXPECT_EQ(RequestsOf(AgentRequest::DialNumberUCS2).value(0).payload, WideStrToUCS2(u"+7123"));

    sim.ClearRequests();
    // Nothing in this text survives the filter, so there is no number left and the phone must not
    // be asked to dial.
    EXPECT_FALSE(sys.DialNumber(QStringLiteral("call home")));
    EXPECT_EQ(sim.RequestCount(), 0);

    // The model is still 73, so the refusal is set on the UCS-2 request; on the other one it would
    // not be reached.
    sim.On(AgentRequest::DialNumberUCS2, [](const SimRequest &, SimReply &rp) { rp.BE16(quint16(-5)); });
    EXPECT_FALSE(sys.DialNumber(QStringLiteral("112")));
}
