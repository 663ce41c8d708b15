/*
 * Fixes the byte layout of the typed streams and their behaviour on bad input. Numbers are
 * little-endian, a string has a 16-bit byte count in front, and a wide string a 32-bit count of
 * UTF-16 units. The data carries no type marks, so values must be read in the order they were
 * written. A failed read raises EReadError and puts the position back to the start of the value.
 * Memory streams, file streams and the free functions on a QIODevice share these rules; a file
 * being created replaces the old one only on commit.
 */
#include "link/core/StrmPrcs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// fromHex skips characters that are not hex digits, so the literals may group their bytes with
// blanks.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

QByteArray Written(const std::function<void(TMemoryStreamExt &)> &write)
{
    TMemoryStreamExt stream;
    write(stream);
    return stream.Data();
}

// The marker keeps a missing file from passing as an empty one.
QByteArray FileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void PutFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(StrmPrcs, WritesTheBindingLayouts)
{
    // The emoji lies outside the 16-bit range and takes two units, so the second wide string
    // counts 3 for its two characters. A date-time is stored as the eight bytes of a double, and a
    // raw string has no count at all.
    const struct
    {
        const char *What;
        std::function<void(TMemoryStreamExt &)> Write;
        const char *Hex;
    } cases[] = {
        {"empty string", [](auto &s) { s.WriteString(QByteArray()); }, "0000"},
        {"string abc", [](auto &s) { s.WriteString("abc"); }, "0300616263"},
        {"8-bit string", [](auto &s) { s.WriteString(QByteArray("\xE9\x80", 2)); }, "0200e980"},
        {"wide string AB", [](auto &s) { s.WriteWideString(QStringLiteral("AB")); }, "0200000041004200"},
        {"wide string Zh", [](auto &s) { s.WriteWideString(QString::fromUtf8("ж😀")); }, "0300000036043dd800de"},
        {"empty wide string", [](auto &s) { s.WriteWideString(QString()); }, "00000000"},
        {"integer -2", [](auto &s) { s.WriteInteger(-2); }, "feffffff"},
        {"integer", [](auto &s) { s.WriteInteger(0x12345678); }, "78563412"},
        {"word", [](auto &s) { s.WriteWord(0xBEEF); }, "efbe"},
        {"byte", [](auto &s) { s.WriteByte(0xAB); }, "ab"},
        {"booleans", [](auto &s) { s.WriteBoolean(true); s.WriteBoolean(false); }, "0100"},
        {"int64", [](auto &s) { s.WriteInt64(0x0102030405060708LL); }, "0807060504030201"},
        {"date-time 1.5", [](auto &s) { s.WriteDateTime(1.5); }, "000000000000f83f"},
        {"raw string", [](auto &s) { s.WriteRawString("ZDL#0"); }, "5a444c2330"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.Write).toHex(), QByteArray(c.Hex)) << c.What;

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    StreamWriteInteger(&buffer, -2);
    StreamWriteString(&buffer, "abc");
    StreamWriteInt64(&buffer, -1);
    // The values follow each other without padding: 4 + (2 + 3) + 8 = 17 bytes.
    EXPECT_EQ(buffer.data().toHex(), QByteArray("feffffff0300616263ffffffffffffffff"));
}

TEST(StrmPrcs, EveryTypeRoundTrips)
{
    // The U+0000 in the middle shows that the count, not a terminator, ends the string.
    const QString wide = QString::fromUtf8("Ünïcødé ж 東京 😀") + QChar(0) + QStringLiteral("end");
    // The ten bytes include the literal's own closing zero, so there is a zero at both ends.
    const QByteArray eightBit("\x00\x01\xFF text\x80", 10);
    const TDateTime when = 39082.503472222;

    TMemoryStreamExt out;
    out.WriteInteger(std::numeric_limits<qint32>::min());
    out.WriteInteger(std::numeric_limits<qint32>::max());
    out.WriteWord(0xFFFF);
    out.WriteByte(0);
    out.WriteBoolean(true);
    out.WriteInt64(std::numeric_limits<qint64>::min());
    out.WriteDateTime(when);
    out.WriteString(eightBit);
    out.WriteString(QByteArray());
    out.WriteRawString("raw");
    out.WriteWideString(wide);
    out.WriteWideString(QString());

    TMemoryStreamExt in(out.Data());
    EXPECT_EQ(in.ReadInteger(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(in.ReadInteger(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(in.ReadWord(), 0xFFFF);
    EXPECT_EQ(in.ReadByte(), 0);
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_EQ(in.ReadInt64(), std::numeric_limits<qint64>::min());
    // The double keeps all its bits on the way, so an exact comparison holds.
    EXPECT_EQ(in.ReadDateTime(), when);
    EXPECT_EQ(in.ReadString(), eightBit);
    EXPECT_EQ(in.ReadString(), QByteArray());
    // With no count in the data, the reader has to know the length.
    EXPECT_EQ(in.ReadRawString(3), QByteArray("raw"));
    EXPECT_EQ(in.ReadWideString(), wide);
    EXPECT_EQ(in.ReadWideString(), QString());
    EXPECT_EQ(in.BytesLeft(), 0);
    EXPECT_THROW(in.ReadByte(), EReadError);
}

TEST(StrmPrcs, AnyNonZeroByteReadsAsTrue)
{
    TMemoryStreamExt in(Hex("00 01 02 ff"));
    EXPECT_FALSE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
    EXPECT_TRUE(in.ReadBoolean());
}

TEST(StrmPrcs, AStringTooLongForItsCountKeepsItsFirst65535Bytes)
{
    // 65535 is the largest count that 16 bits hold. Cut to its low 16 bits, 65536 would be written
    // as 0 and 65537 as 1, and the rest of the text would then be read as the values that follow.
    for (int length : {65535, 65536, 65537, 70000}) {
        SCOPED_TRACE(length);
        const QByteArray text(length, 'q');
        TMemoryStreamExt out;
        out.WriteString(text);
        out.WriteInteger(7);
        EXPECT_EQ(out.Size(), 2 + 65535 + 4);
        TMemoryStreamExt in(out.Data());
        EXPECT_EQ(in.ReadString(), text.left(65535));
        EXPECT_EQ(in.ReadInteger(), 7) << "the value after the string must stay in step";
    }
}

TEST(StrmPrcs, ShortInputRaisesAndLeavesThePositionAtTheValue)
{
    // Some rows end inside the count, others inside the body. "Wide count just past the end"
    // announces 3 units, which need 6 bytes, and has 5. Doubling ffffffff units to get bytes needs
    // more than 32 bits.
    const struct
    {
        const char *What;
        const char *Hex;
        std::function<void(TStreamExt &)> Read;
    } cases[] = {
        {"integer", "010203", [](auto &s) { s.ReadInteger(); }},
        {"word", "01", [](auto &s) { s.ReadWord(); }},
        {"byte", "", [](auto &s) { s.ReadByte(); }},
        {"boolean", "", [](auto &s) { s.ReadBoolean(); }},
        {"int64", "01020304050607", [](auto &s) { s.ReadInt64(); }},
        {"date-time", "0000", [](auto &s) { s.ReadDateTime(); }},
        {"string length", "05", [](auto &s) { s.ReadString(); }},
        {"string body", "0500616263", [](auto &s) { s.ReadString(); }},
        {"absurd string length", "ffff61", [](auto &s) { s.ReadString(); }},
        {"raw string", "6162", [](auto &s) { s.ReadRawString(3); }},
        {"negative raw count", "6162", [](auto &s) { s.ReadRawString(-1); }},
        {"absurd raw count", "6162", [](auto &s) { s.ReadRawString(std::numeric_limits<qint64>::max()); }},
        {"wide length", "020000", [](auto &s) { s.ReadWideString(); }},
        {"wide body", "020000004100", [](auto &s) { s.ReadWideString(); }},
        {"absurd wide count", "ffffffff41004200", [](auto &s) { s.ReadWideString(); }},
        {"wide count just past the end", "030000004100420043", [](auto &s) { s.ReadWideString(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // A good value first, so the failing one does not start at 0.
        TMemoryStreamExt in(Hex("2a") + Hex(c.Hex));
        ASSERT_EQ(in.ReadByte(), 0x2a);
        EXPECT_THROW(c.Read(in), EReadError);
        // For strings the count has already been read when the body turns out short, so the reader
        // has to step back over it as well.
        EXPECT_EQ(in.Position(), 1);
    }
}

// A buffer that remembers the largest read it was asked for.
class WatchedBuffer : public QBuffer
{
public:
    qint64 LargestRequest = 0;

protected:
    // QIODevice::read fetches its data through this function, so an oversized request shows here
    // even when the buffer can only deliver less.
    qint64 readData(char *data, qint64 maxSize) override
    {
        LargestRequest = qMax(LargestRequest, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};

// Caps the process's address space a little above what it uses, so that a
// huge allocation fails at once instead of being granted lazily.
class AddressSpaceCap
{
public:
    AddressSpaceCap()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        // When the present use or limit cannot be found out, no cap is set and the test runs
        // without one.
        if (!statm.open(QIODevice::ReadOnly) || getrlimit(RLIMIT_AS, &Old) != 0)
            return;
        // The first field of statm is the size of the address space in pages.
        const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        // Only the soft limit is changed in the copy. A lowered hard limit could not be raised
        // again by an ordinary process.
        rlimit capped = Old;
        // 512 MiB leaves room for normal work, yet lies far below the 4 GiB, 8 GiB and 1 TiB that
        // the wide and raw lengths in the test ask for.
        capped.rlim_cur = used + (rlim_t(512) << 20);
        // setrlimit refuses a soft limit above the hard one.
        if (Old.rlim_max != RLIM_INFINITY && capped.rlim_cur > Old.rlim_max)
            return;
        Active = setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceCap()
    {
        // Old is meaningful only if it was read, so the limit is put back only after a successful
        // change.
        if (Active)
            setrlimit(RLIMIT_AS, &Old);
    }

private:
    rlimit Old{};
    bool Active = false;
};

TEST(StrmPrcs, AnAbsurdLengthIsRefusedBeforeAnythingIsAskedFor)
{
    // The second count is 0x80000000: negative as a signed number, and 0 when doubled in 32 bits,
    // so a careless comparison would let it through.
    const struct
    {
        const char *What;
        const char *Hex;
        std::function<void(QIODevice *)> Read;
    } cases[] = {
        {"wide string", "ffffffff4100", [](QIODevice *d) { StreamReadWideString(d); }},
        {"wide string", "00000080", [](QIODevice *d) { StreamReadWideString(d); }},
        {"string", "ffff41", [](QIODevice *d) { StreamReadString(d); }},
        {"raw string", "41", [](QIODevice *d) { StreamReadRawString(d, qint64(1) << 40); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        WatchedBuffer buffer;
        buffer.setData(Hex(c.Hex));
        buffer.open(QIODevice::ReadOnly);
        {
            // The inner block lifts the cap again before the checks below run.
            AddressSpaceCap cap;
            EXPECT_THROW(c.Read(&buffer), EReadError);
        }
        // In the first case the device holds 6 bytes, so nothing larger than 6 may be requested of
        // it.
        EXPECT_LE(buffer.LargestRequest, buffer.size());
        EXPECT_EQ(buffer.pos(), 0);
    }
}

TEST(StrmPrcs, ReadErrorsCarryAMessageAndAreProgramExceptions)
{
    TMemoryStreamExt in(Hex("ffffffff"));
    try {
        in.ReadWideString();
        FAIL() << "no error";
    } catch (const Zandrel::Exception &e) {
        // The error is caught by its base class, which handlers elsewhere can rely on, and its
        // text tells which kind of value failed.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Wide string"))) << e.what();
    }
}

TEST(StrmPrcs, StreamFunctionsRefuseAMissingOrUnreadableStream)
{
    EXPECT_THROW(StreamReadInteger(nullptr), EReadError);
    EXPECT_THROW(StreamWriteInteger(nullptr, 1), EWriteError);
    EXPECT_EQ(StreamBytesLeft(nullptr), 0);

    QBuffer writeOnly;
    writeOnly.open(QIODevice::WriteOnly);
    StreamWriteInteger(&writeOnly, 1);
    // Back at the start there are four bytes ahead, so only the open mode can make the read fail.
    writeOnly.seek(0);
    EXPECT_THROW(StreamReadInteger(&writeOnly), EReadError);

    QBuffer readOnly;
    readOnly.setData(Hex("01020304"));
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(StreamWriteInteger(&readOnly, 1), EWriteError);
    // The refused write has not moved the position, so the whole integer is still there.
    EXPECT_EQ(StreamReadInteger(&readOnly), 0x04030201);
}

// Each test gets a fresh folder, which QTemporaryDir deletes with the fixture.
class FileStreams : public ::testing::Test
{
protected:
    QString Path(const char *name) const { return Dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir Dir;
};

TEST_F(FileStreams, RoundTripThroughAFile)
{
    const QString name = Path("values.bin");
    {
        // The second argument tells whether to create the file; with false it has to exist
        // already.
        auto out = OpenFileStreamForWrite(name, true);
        ASSERT_TRUE(out);
        out->WriteRawString("TAG");
        out->WriteInteger(3);
        out->WriteString("Title");
        out->WriteByte(9);
        out->WriteWideString(QString::fromUtf8("Центр"));
        out->WriteInt64(1234567890123LL);
        EXPECT_TRUE(out->Commit());
    }
    auto in = OpenFileStreamForRead(name);
    ASSERT_TRUE(in);
    // Title takes 2 + 5 = 7 bytes, and the five Cyrillic letters 4 + 5 * 2 = 14.
    EXPECT_EQ(in->Size(), 3 + 4 + 7 + 1 + 14 + 8);
    EXPECT_EQ(in->ReadRawString(3), QByteArray("TAG"));
    EXPECT_EQ(in->ReadInteger(), 3);
    EXPECT_EQ(in->ReadString(), QByteArray("Title"));
    EXPECT_EQ(in->ReadByte(), 9);
    EXPECT_EQ(in->ReadWideString(), QString::fromUtf8("Центр"));
    EXPECT_EQ(in->ReadInt64(), 1234567890123LL);
    EXPECT_THROW(in->ReadInteger(), EReadError);
}

TEST_F(FileStreams, OpeningFailsQuietly)
{
    EXPECT_FALSE(OpenFileStreamForRead(Path("missing")));
    // Asking for an existing file must not create one as a side effect.
    EXPECT_FALSE(OpenFileStreamForWrite(Path("missing"), false));
    EXPECT_FALSE(QFile::exists(Path("missing")));
    EXPECT_FALSE(OpenFileStreamForWrite(Path("no-folder/file"), true));
    EXPECT_FALSE(OpenFileStreamForRead(Dir.path())) << "a folder is not a file";
    // The constructors report by exception what the two opening functions report by returning
    // nothing.
    EXPECT_THROW(TFileStreamExt(Path("missing"), TFileStreamMode::OpenRead), EFOpenError);
    EXPECT_THROW(TFileStreamExt(Path("no-folder/file"), TFileStreamMode::Create), EFCreateError);
}

TEST_F(FileStreams, CreateReplacesTheFileOnlyWhenTheWriteCompletes)
{
    const QString name = Path("list.dat");
    PutFile(name, "old content");

    // An exception leaving the writer's scope keeps the old file whole.
    try {
        auto out = OpenFileStreamForWrite(name, true);
        ASSERT_TRUE(out);
        out->WriteString("half");
        // Leaving a block normally commits, as the last block of this test shows, so the stream
        // has to tell unwinding from a normal end.
        throw std::runtime_error("failed half-way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(FileBytes(name), QByteArray("old content"));

    {
        auto out = OpenFileStreamForWrite(name, true);
        out->WriteString("dropped");
        // After Cancel the end of the block must not commit either.
        out->Cancel();
    }
    EXPECT_EQ(FileBytes(name), QByteArray("old content"));

    {
        auto out = OpenFileStreamForWrite(name, true);
        out->WriteString("new");
        EXPECT_EQ(FileBytes(name), QByteArray("old content")) << "not replaced before the stream commits";
    }
    EXPECT_EQ(FileBytes(name), Hex("0300") + "new");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.dat")})
        << "no temporary file is left behind";
}

TEST_F(FileStreams, CreatePatchesAValueWrittenEarlier)
{
    const QString name = Path("patched.dat");
    {
        TFileStreamExt out(name, TFileStreamMode::Create);
        out.WriteInteger(0);
        out.WriteString("abc");
        // The stream can go back before the commit: the 0 is a placeholder whose four bytes are
        // overwritten, and the string behind it stays.
        ASSERT_TRUE(out.Seek(0));
        out.WriteInteger(1);
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_EQ(FileBytes(name), Hex("01000000 0300") + "abc");
}

TEST_F(FileStreams, OpenForWriteKeepsTheContentAndAppends)
{
    const QString name = Path("backup.sbk");
    PutFile(name, "cabinet");
    {
        auto out = OpenFileStreamForWrite(name, false);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->Position(), 0);
        EXPECT_EQ(out->Size(), 7);
        // The stream opens at position 0, so without this seek the new bytes would land on top of
        // the old ones.
        ASSERT_TRUE(out->Seek(out->Size()));
        out->WriteRawString("QXJV2N");
    }
    EXPECT_EQ(FileBytes(name), QByteArray("cabinetQXJV2N"));

    {
        auto out = OpenFileStreamForWrite(name, false);
        // Three bytes are replaced in place and the other ten stay: opening this way does not
        // truncate.
        out->WriteRawString("CAB");
        EXPECT_TRUE(out->Commit());
    }
    EXPECT_EQ(FileBytes(name), QByteArray("CABinetQXJV2N"));
}

TEST(StrmPrcsFolders, AddsOneTrailingBackslash)
{
    // Only a backslash counts as an ending, so "a/" still gets one. An empty path stays empty and
    // does not turn into the root.
    const struct
    {
        const char *Path;
        const char *Expected;
    } cases[] = {
        {"C:\\Data", "C:\\Data\\"}, {"C:\\Data\\", "C:\\Data\\"}, {"", ""}, {"\\", "\\"}, {"a/", "a/\\"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddTrailingBackslash(QString::fromLatin1(c.Path)), QString::fromLatin1(c.Expected)) << c.Path;
}

TEST(StrmPrcsFolders, NamesTheUsersFolders)
{
    const QString documents = GetMyDocumentsFolder();
    EXPECT_EQ(documents, GetSpecialFolderPath(5));
    // The folder's name may come back empty, and then there is no path to check.
    if (!documents.isEmpty()) {
        EXPECT_FALSE(documents.endsWith(QLatin1Char('/')));
        EXPECT_TRUE(QDir::isAbsolutePath(documents));
    }
    // A number that names no folder gives an empty string and no exception.
    EXPECT_EQ(GetSpecialFolderPath(0x7F00), QString());
}

} // namespace
