// Cabinet files: written, listed (also by an outside lister) and extracted;
// refused names, damaged cabinets, overwrite control and write failures.

#include "link/store/cabfiles.h"

#include "CabinetTestFiles.h"
#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Gives each test a temporary folder of its own with three sources of 10, 200000 and 7 bytes; dir
// removes it all when the test ends. The target folder is only named here, so a test that needs it
// to exist, or to hold old files, has to make it first.
class CABFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sources = dir.filePath("sources");
        target = dir.filePath("target");
        WriteFile(sources + "/a.txt", "first file");
        WriteFile(sources + "/big.bin", Random(200000));
        WriteFile(sources + QString::fromUtf8("/Фото.jpg"), "picture");
        // A time with seconds that DOS time can keep (even).
        modified = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 8), Qt::LocalTime);
        QFile file(sources + "/a.txt");
        // ReadWrite does not truncate, so the ten bytes stay; the file has to be open for its time
        // to be set.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The bytes depend on the size alone, so a test can call this again for the expected content
    // instead of keeping a copy.
    static QByteArray Random(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 x = 12345;
        for (char &c : bytes) {
            // Unsigned arithmetic wraps at 32 bits, which is well defined and keeps the series
            // repeatable. From 12345 the first step gives 3554416254, whose top byte is 211.
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        return bytes;
    }
    // Adds the sources with three shapes of RelPath: none, a plain folder, and one with mixed
    // separators and a trailing one. They come out as a.txt, Messages\big.bin and
    // Files\Images\Фото.jpg. Each reference from Add is done with before the next Add, so growth
    // of the list cannot leave one dangling in use.
    void Fill(TCABFile &cab)
    {
        TCABFileEntry &a = cab.CABFileContents().Add();
        a.Name = sources + "/a.txt";
        TCABFileEntry &big = cab.CABFileContents().Add();
        big.Name = sources + "/big.bin";
        big.RelPath = "Messages";
        TCABFileEntry &photo = cab.CABFileContents().Add();
        photo.Name = sources + QString::fromUtf8("/Фото.jpg");
        photo.RelPath = "Files/Images\\";
    }

    QTemporaryDir dir;
    QString sources;
    QString target;
    QDateTime modified;
};

TEST_F(CABFileTest, WrittenListedAndExtractedInBothForms)
{
    for (TCompressionType type : {typNone, typMSZIP}) {
        SCOPED_TRACE(type);
        const QString path = dir.filePath(QStringLiteral("out%1.cab").arg(type));
        TCABFile cab;
        EXPECT_EQ(cab.CompressionType(), typMSZIP);
        cab.SetCABFile(path);
        cab.SetCompressionType(type);
        Fill(cab);
        QList<QPair<qint64, qint64>> progress;
        cab.OnCompressProgress = [&](TCABFile *, qint64 pos, qint64 tot) { progress.append({pos, tot}); };
        ASSERT_TRUE(cab.MakeCabinet());
        // Progress counts source bytes, not packed ones, so the same 200017 closes the reports in
        // the stored and the MSZIP form.
        const qint64 total = 10 + 200000 + 7;
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.back(), qMakePair(total, total));

        TCABFile reader;
        reader.SetCABFile(path);
        QList<TCABFileInfo> files;
        ASSERT_TRUE(reader.List(files));
        ASSERT_EQ(files.size(), 3);
        EXPECT_EQ(files[0].Name, "a.txt");
        EXPECT_EQ(files[1].Name, "Messages\\big.bin");
        EXPECT_EQ(files[2].Name, QString::fromUtf8("Files\\Images\\Фото.jpg"));
        EXPECT_EQ(files[1].Size, 200000u);
        EXPECT_EQ(files[1].Compression, type);
        EXPECT_EQ(DecodeDateTime(files[0].DateTime), modified);

        if (const auto listing = CabextractList(path)) {
            EXPECT_TRUE(listing->contains("Messages/big.bin")) << listing->toStdString();
            EXPECT_TRUE(listing->contains(QString::fromUtf8("Files/Images/Фото.jpg"))) << listing->toStdString();
        }

        const QString out = target + QString::number(type);
        reader.SetTargetPath(out);
        ASSERT_TRUE(reader.Extract()) << reader.LastError().toStdString();
        EXPECT_EQ(ReadFile(out + "/a.txt"), "first file");
        EXPECT_EQ(ReadFile(out + "/Messages/big.bin"), Random(200000));
        EXPECT_EQ(ReadFile(out + QString::fromUtf8("/Files/Images/Фото.jpg")), "picture");
        EXPECT_EQ(QFileInfo(out + "/a.txt").lastModified(), modified);
        // No working folder is left behind.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    }
}

// Here the outside tool's verdict is the point, so its absence skips the test visibly rather than
// letting it pass.
TEST_F(CABFileTest, OuterListerSeesOurCabinet)
{
    const QString path = dir.filePath("listed.cab");
    TCABFile cab;
    cab.SetCABFile(path);
    Fill(cab);
    ASSERT_TRUE(cab.MakeCabinet());
    const auto listing = CabextractList(path);
    if (!listing)
        GTEST_SKIP() << "cabextract is not installed; the outside listing is not checked";
    EXPECT_TRUE(listing->contains("a.txt"));
    EXPECT_TRUE(listing->contains("All done, no errors")) << listing->toStdString();
}

// One refused name has to stop the whole cabinet. The good file stands first, so an extraction
// that checked each name only on reaching it would already have written good.txt and fail here.
TEST_F(CABFileTest, UnsafeNamesAreRefusedWhole)
{
    const char *names[] = {
        "../x", "..\\x", "a\\..\\..\\x", "\\abs", "/tmp/abs", "C:\\x", "a\\\\b", "a\\.\\b", "dir\\", "x\x01y",
    };
    for (const char *name : names) {
        SCOPED_TRACE(name);
        QTemporaryDir area;
        const QString cabPath = area.filePath("bad.cab");
        ASSERT_TRUE(WriteTestCabinet(cabPath, {{"good.txt", "fine"}, {name, "escaped"}}));
        // The target lies two levels down so that a climbing name still lands inside area, where
        // it can be counted: a\..\..\x from deep/target would end up as deep/x.
        const QString out = area.filePath("deep/target");
        TCABFile cab;
        cab.SetCABFile(cabPath);
        cab.SetTargetPath(out);
        EXPECT_FALSE(cab.Extract());
        EXPECT_TRUE(cab.LastError().contains("unsafe")) << cab.LastError().toStdString();
        // Nothing anywhere: neither the good file nor the escaping one.
        EXPECT_EQ(FolderFiles(area.path()).size(), 1) << FolderFiles(area.path()).value(1).first.toStdString();
        // An absolute name would leave area altogether, so the count above cannot see it.
        EXPECT_FALSE(QFileInfo::exists("/tmp/abs"));
    }
}

// An accepted name comes back with forward slashes, a refused one as an empty string. Dots are
// refused only as a whole part: x..y and .hidden pass, while a/../b does not.
TEST(CABFileNames, SafeRelativeName)
{
    EXPECT_EQ(TCABFile::SafeRelativeName("BasicInfo.dat"), "BasicInfo.dat");
    EXPECT_EQ(TCABFile::SafeRelativeName("Messages\\Messages.dat"), "Messages/Messages.dat");
    EXPECT_EQ(TCABFile::SafeRelativeName("Files/x..y"), "Files/x..y");
    EXPECT_EQ(TCABFile::SafeRelativeName(".hidden"), ".hidden");
    for (const char *bad : {"", "..", ".", "a/../b", "\\x", "/x", "C:x", "a\\", "a\\\\b", "a\tb"})
        EXPECT_TRUE(TCABFile::SafeRelativeName(bad).isEmpty()) << bad;
}

// The stored name passes the name rules; what leads outside is the link already standing in the
// target. Checking names alone would therefore let this file through.
TEST_F(CABFileTest, NothingIsExtractedThroughALink)
{
    QTemporaryDir outside;
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::link(outside.path(), target + "/Messages"));
    const QString cabPath = dir.filePath("link.cab");
    ASSERT_TRUE(WriteTestCabinet(cabPath, {{"Messages\\Messages.dat", "into the link"}}));
    TCABFile cab;
    cab.SetCABFile(cabPath);
    cab.SetTargetPath(target);
    EXPECT_FALSE(cab.Extract());
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

// Extraction is all or nothing: the cabinet carries a newer a.txt, yet the old one must survive
// each kind of damage.
TEST_F(CABFileTest, DamagedCabinetLeavesTheTargetAsItWas)
{
    const QString good = dir.filePath("good.cab");
    ASSERT_TRUE(WriteTestCabinet(good, {{"a.txt", "new a"}, {"big.bin", Random(100000)}}, 1));
    QByteArray bytes = ReadFile(good);
    const QString cut = dir.filePath("cut.cab");
    WriteFile(cut, bytes.left(bytes.size() - 5000));
    const QString garbled = dir.filePath("garbled.cab");
    // XOR with a nonzero value is bound to change the byte. The pseudo-random content barely
    // compresses, so 30000 bytes from the end lies within the data of big.bin, not in the headers.
    bytes[bytes.size() - 30000] = char(bytes[bytes.size() - 30000] ^ 0x5A);
    bytes[bytes.size() - 30001] = char(bytes[bytes.size() - 30001] ^ 0x5A);
    WriteFile(garbled, bytes);
    const QString notCab = dir.filePath("not.cab");
    WriteFile(notCab, "MSCF but nothing more");

    WriteFile(target + "/a.txt", "old a");
    for (const QString &path : {cut, garbled, notCab, dir.filePath("missing.cab")}) {
        SCOPED_TRACE(path.toStdString());
        TCABFile cab;
        cab.SetCABFile(path);
        cab.SetTargetPath(target);
        EXPECT_FALSE(cab.Extract());
        EXPECT_FALSE(cab.LastError().isEmpty());
        EXPECT_EQ(FolderFiles(target), (QList<QPair<QString, QByteArray>>{{"a.txt", "old a"}}));
    }
}

// Keeping an old file is a choice, not a failure: Extract still succeeds when the handler says no.
// The handler is asked once for each existing file, in cabinet order.
TEST_F(CABFileTest, OverwriteIsTheHandlersChoice)
{
    const QString cabPath = dir.filePath("two.cab");
    ASSERT_TRUE(WriteTestCabinet(cabPath, {{"a.txt", "new a"}, {"b.txt", "new b"}}));
    WriteFile(target + "/a.txt", "old a");
    WriteFile(target + "/b.txt", "old b");

    TCABFile cab;
    cab.SetCABFile(cabPath);
    cab.SetTargetPath(target);
    QStringList asked;
    cab.OnOverWriteFile = [&](TCABFile *, const QString &fileName, bool &allow) {
        EXPECT_TRUE(allow);
        asked.append(QFileInfo(fileName).fileName());
        allow = fileName.endsWith("b.txt");
    };
    ASSERT_TRUE(cab.Extract()) << cab.LastError().toStdString();
    EXPECT_EQ(asked, QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(ReadFile(target + "/a.txt"), "old a");
    EXPECT_EQ(ReadFile(target + "/b.txt"), "new b");

    // Without a handler every file is replaced.
    TCABFile plain;
    plain.SetCABFile(cabPath);
    plain.SetTargetPath(target);
    ASSERT_TRUE(plain.Extract());
    EXPECT_EQ(ReadFile(target + "/a.txt"), "new a");
}

// Each of these small files gives a report at 0 and one at its full size, counted per file and not
// over the cabinet. The name keeps the backslash it is stored with.
TEST_F(CABFileTest, DecompressProgressReportsEveryFile)
{
    const QString cabPath = dir.filePath("two.cab");
    ASSERT_TRUE(WriteTestCabinet(cabPath, {{"a.txt", "12345"}, {"Sub\\b.txt", "123"}}));
    TCABFile cab;
    cab.SetCABFile(cabPath);
    cab.SetTargetPath(target);
    QStringList seen;
    cab.OnDecompressProgress = [&](TCABFile *, const QString &name, qint64 pos, qint64 tot) {
        seen.append(QStringLiteral("%1 %2/%3").arg(name).arg(pos).arg(tot));
    };
    ASSERT_TRUE(cab.Extract());
    EXPECT_EQ(seen, QStringList({"a.txt 0/5", "a.txt 5/5", "Sub\\b.txt 0/3", "Sub\\b.txt 3/3"}));
}

// Four failing writes, each with its own error code. Three aim at the same existing cabinet, which
// must still hold its old text after all of them.
TEST_F(CABFileTest, WriteFailuresRaiseAndKeepTheOldCabinet)
{
    const QString path = dir.filePath("keep.cab");
    WriteFile(path, "old cabinet");

    // LZX can be set but not written: the refusal comes from MakeCabinet, not from
    // SetCompressionType.
    TCABFile lzx;
    lzx.SetCABFile(path);
    lzx.SetCompressionType(typLZX);
    Fill(lzx);
    try {
        lzx.MakeCabinet();
        ADD_FAILURE() << "LZX written";
    } catch (const ECABFileError &e) {
        EXPECT_EQ(e.ErrorCode(), 5);
        EXPECT_EQ(e.Message(), "Unknown compression type");
    }

    TCABFile missing;
    missing.SetCABFile(path);
    Fill(missing);
    missing.CABFileContents().Add().Name = sources + "/not-there.txt";
    try {
        missing.MakeCabinet();
        ADD_FAILURE() << "missing source accepted";
    } catch (const ECABFileError &e) {
        EXPECT_EQ(e.ErrorCode(), 1);
        EXPECT_EQ(e.Message(), "Failure opening file to be stored in cabinet");
        EXPECT_TRUE(e.Detail().contains("not-there.txt"));
    }

    TCABFile noFolder;
    noFolder.SetCABFile(dir.filePath("no/such/folder/x.cab"));
    Fill(noFolder);
    try {
        noFolder.MakeCabinet();
        ADD_FAILURE() << "written into a missing folder";
    } catch (const ECABFileError &e) {
        EXPECT_EQ(e.ErrorCode(), 6);
    }

    // A progress handler that throws stops the write cleanly.
    TCABFile aborted;
    aborted.SetCABFile(path);
    Fill(aborted);
    // The handler's runtime_error does not reach the caller as such: it arrives as an
    // ECABFileError with code 7, the client's abort.
    aborted.OnCompressProgress = [](TCABFile *, qint64, qint64) { throw std::runtime_error("stop"); };
    try {
        aborted.MakeCabinet();
        ADD_FAILURE() << "abort ignored";
    } catch (const ECABFileError &e) {
        EXPECT_EQ(e.ErrorCode(), 7);
    }

    EXPECT_EQ(ReadFile(path), "old cabinet");
    // Hidden files count too, so a temporary file left by one of the failed writes would show. The
    // sources sit in a subfolder and are not listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.cab"}));
}

TEST(ECABFileError, Texts)
{
    const char *texts[] = {"No error",
                           "Failure opening file to be stored in cabinet",
                           "Failure reading file to be stored in cabinet",
                           "Insufficient memory in FCI",
                           "Could not create a temporary file",
                           "Unknown compression type",
                           "Could not create cabinet file",
                           "Client requested abort",
                           "Failure compressing data"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(ECABFileError::ErrorText(code), texts[code]);
    EXPECT_EQ(ECABFileError::ErrorText(9), "Unknown error");
    EXPECT_EQ(ECABFileError::ErrorText(-1), "Unknown error");
}

} // namespace

// Both entries must give identical bytes. It also shows that MakeCabinet leaves the entry list in
// place, since the second call writes the same files without another Fill.
TEST_F(CABFileTest, DeviceEntryWritesTheSameCabinet)
{
    const QString path = dir.filePath("file.cab");
    TCABFile cab;
    cab.SetCABFile(path);
    Fill(cab);
    ASSERT_TRUE(cab.MakeCabinet());
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    ASSERT_TRUE(cab.MakeCabinet(device));
    EXPECT_EQ(device.data(), ReadFile(path));
}

TEST_F(CABFileTest, FilesHeldInMemoryAreStoredAsFilesOnDiskWouldBe)
{
    // The same three files, from memory: nothing of them is on disk.
    TCABFile cab;
    const struct
    {
        const char *name;
        const char *folder;
        QByteArray bytes;
    } held[] = {{"a.txt", "", "first file"},
                {"big.bin", "Messages", Random(200000)},
                {"Фото.jpg", "Files/Images\\", "picture"},
                {"empty.dat", "", QByteArray()}};
    for (const auto &file : held) {
        TCABFileEntry &entry = cab.CABFileContents().Add();
        entry.Name = QString::fromUtf8(file.name);
        entry.RelPath = QString::fromLatin1(file.folder);
        // Assigning Data makes the entry one held in memory, even when it is empty: empty.dat is
        // still listed as the fourth file.
        entry.Data = file.bytes;
    }
    // Entries without a file on disk get a current time, and DOS time drops odd seconds: a write
    // at 12:00:01 reads back as 12:00:00. Going back two seconds keeps the comparison below true.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    ASSERT_TRUE(cab.MakeCabinet(device));
    const QString path = dir.filePath("memory.cab");
    WriteFile(path, device.data());

    TCABFile reader;
    reader.SetCABFile(path);
    QList<TCABFileInfo> files;
    ASSERT_TRUE(reader.List(files)) << reader.LastError().toStdString();
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[1].Name, "Messages\\big.bin");
    EXPECT_EQ(files[2].Name, QString::fromUtf8("Files\\Images\\Фото.jpg"));
    EXPECT_GE(DecodeDateTime(files[0].DateTime), before);
    reader.SetTargetPath(target);
    ASSERT_TRUE(reader.Extract()) << reader.LastError().toStdString();
    for (const auto &file : held) {
        QString name = QString::fromLatin1(file.folder);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!name.isEmpty() && !name.endsWith(QLatin1Char('/')))
            name += QLatin1Char('/');
        name += QString::fromUtf8(file.name);
        EXPECT_EQ(ReadFile(target + QLatin1Char('/') + name), file.bytes) << file.name;
    }
    if (const auto listing = CabextractList(path)) {
        EXPECT_TRUE(listing->contains("All done, no errors")) << listing->toStdString();
    }
}

TEST_F(CABFileTest, RemainsOfAnInterruptedWriteGoAtTheNextWrite)
{
    // What a write ended halfway leaves: the library puts the header in last.
    TCABFile cab;
    Fill(cab);
    // The device gives out at 100000 bytes, well inside the 200000 of big.bin, so the write ends
    // partway through the data.
    FailDevice cut(100000);
    EXPECT_THROW(cab.MakeCabinet(cut), ECABFileError);
    const QByteArray remains = cut.Written();
    ASSERT_GT(remains.size(), 4);
    QBuffer whole;
    whole.open(QIODevice::ReadWrite);
    ASSERT_TRUE(cab.MakeCabinet(whole));

    const QString folder = dir.filePath("archives");
    const QString path = folder + "/phone.cab";
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-2 * 3600);
    auto make = [](const QString &file, const QByteArray &bytes, const QDateTime &when = QDateTime()) {
        WriteFile(file, bytes);
        if (when.isValid()) {
            QFile stamped(file);
            ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
            ASSERT_TRUE(stamped.setFileTime(when, QFileDevice::FileModificationTime));
        }
    };
    // Ours: the atomic save's temporary files of this cabinet, and an older
    // version's temporary file left long ago.
    make(path + ".AbCdEf", remains);
    // An empty temporary file, from a write that ended before its first byte, has to go as well.
    make(path + ".QwErTy", QByteArray());
    make(folder + "/.~cab0123abcd.tmp", remains, longAgo);
    // Not certainly ours: kept.
    const QStringList kept = {
        ".~cab0123abce.tmp",     // an older version's, but written just now
        ".~cab0123ABCD.tmp",     // not the older versions' spelling
        "other.cab.AbCdEf",      // another cabinet's
        "phone.cab.Ab1dEf",      // not six letters
        "phone.cab.AbCdEfG",     // seven
        "phone.cab.backup",      // a whole cabinet kept by hand
        "phone.cab.readme",      // a text
    };
    make(folder + "/.~cab0123abce.tmp", remains);
    make(folder + "/.~cab0123ABCD.tmp", remains, longAgo);
    make(folder + "/other.cab.AbCdEf", remains);
    make(folder + "/phone.cab.Ab1dEf", remains);
    make(folder + "/phone.cab.AbCdEfG", remains);
    // backup and readme are six letters like a real temporary suffix, so the name alone cannot
    // decide; the content has to.
    make(folder + "/phone.cab.backup", whole.data());
    make(folder + "/phone.cab.readme", "notes about the phone");
    // The link and the folder also bear six-letter suffixes, but are not regular files and stay.
    // The link's goal is itself swept away.
    ASSERT_TRUE(QFile::link(path + ".AbCdEf", path + ".LiNkEd"));
    ASSERT_TRUE(QDir().mkpath(path + ".FoLdEr"));

    cab.SetCABFile(path);
    ASSERT_TRUE(cab.MakeCabinet());
    EXPECT_EQ(ReadFile(path), whole.data());
    QStringList expected = kept;
    expected << "phone.cab" << "phone.cab.FoLdEr" << "phone.cab.LiNkEd";
    expected.sort();
    // System is needed for the link: its goal is gone by now, and Qt lists a broken link only with
    // that flag.
    QStringList present = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    present.sort();
    EXPECT_EQ(present, expected);
    EXPECT_EQ(TCABFile::RemoveStaleCabinetTemporaries(path), 0);
}

// A refused write has the same code 6 as a missing folder; the device's own error text is in the
// detail and tells the two apart.
TEST_F(CABFileTest, ARefusingDeviceIsReportedAndKeepsTheOldCabinet)
{
    TCABFile cab;
    Fill(cab);
    FailDevice full(1000);
    try {
        cab.MakeCabinet(full);
        ADD_FAILURE() << "a refused write went unreported";
    } catch (const ECABFileError &e) {
        EXPECT_EQ(e.ErrorCode(), 6);
        EXPECT_TRUE(e.Detail().contains("No space left on device")) << e.Detail().toStdString();
    }

    // The same under the atomic save the path entry uses: the old cabinet
    // stays whole and nothing of the new one is left.
    const QString path = dir.filePath("keep.cab");
    WriteFile(path, "old cabinet");
    const auto write = [&cab](QIODevice &file, QString *) {
        // Passes the first 50000 bytes on to the file of the atomic save and refuses the rest, so
        // the failure comes with a temporary file already partly written.
        FailDevice disk(50000, &file);
        return cab.MakeCabinet(disk);
    };
    EXPECT_THROW(Zandrel::SaveFileAtomically(path, write), ECABFileError);
    EXPECT_EQ(ReadFile(path), "old cabinet");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.cab"}));
}

// A small cabinet that unpacks to far more than a cabinet of its size holds
// of the program's data (a few kilobytes of MSZIP that stand for megabytes of
// zeros) is refused whole, with a word, before anything is written.
TEST_F(CABFileTest, ACabinetThatUnpacksFarBeyondItsSizeIsRefusedWhole)
{
    const QString bomb = dir.filePath("bomb.cab");
    const QByteArray zeros(8 << 20, '\0');
    ASSERT_TRUE(WriteTestCabinet(bomb, {{"a.txt", "new a"}, {"zeros.bin", zeros}}, 1));
    const qint64 packed = QFileInfo(bomb).size();
    // Confirms the premise: 8388608 bytes of zeros must exceed what a cabinet of this packed size
    // may unpack to.
    ASSERT_GT(zeros.size(), TCABFile::ExtractedSizeLimit(packed));

    WriteFile(target + "/a.txt", "old a");
    TCABFile cab;
    cab.SetCABFile(bomb);
    cab.SetTargetPath(target);
    EXPECT_FALSE(cab.Extract());
    EXPECT_TRUE(cab.LastError().contains("nothing was extracted")) << cab.LastError().toStdString();
    EXPECT_EQ(FolderFiles(target), (QList<QPair<QString, QByteArray>>{{"a.txt", "old a"}}));
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"a.txt"});

    // A stored cabinet of several megabytes, as the whole-phone archives
    // are, still unpacks.
    const QString stored = dir.filePath("stored.cab");
    const QByteArray data = Random(3 << 20);
    ASSERT_TRUE(WriteTestCabinet(stored, {{"a.txt", "new a"}, {"data.bin", data}}, 0));
    // The object that just refused a cabinet is used again, so its failure must not carry over.
    // Stored data unpacks to about its own size and stays under the limit.
    cab.SetCABFile(stored);
    EXPECT_TRUE(cab.Extract()) << cab.LastError().toStdString();
    EXPECT_EQ(ReadFile(target + "/data.bin"), data);
}

// The limit grows with the packed size by a fixed ratio between a floor and a cap: one MiB allows
// ExtractedSizeRatio MiB, 1024 bytes still get the floor, and one TiB is held to the cap.
TEST(CABFileBounds, ExtractedSizeLimit)
{
    const struct
    {
        qint64 packed;
        qint64 limit;
    } cases[] = {
        {0, TCABFile::ExtractedSizeFloor},
        {1024, TCABFile::ExtractedSizeFloor},
        {1 << 20, qint64(TCABFile::ExtractedSizeRatio) << 20},
        {qint64(1) << 40, TCABFile::ExtractedSizeCap},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TCABFile::ExtractedSizeLimit(c.packed), c.limit) << c.packed;
}
