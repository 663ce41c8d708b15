#include "link/store/CacheFile.h"

#include "link/compress/compress.h"
#include "link/store/Crc32.h"
#include "platform/Abort.h"
#include "platform/AtomicFile.h"
#include "support/FailDevice.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace {

const QString Locked = QStringLiteral("File locked -- valid key required");

class CacheFileTest : public ::testing::Test
{
protected:
    QString Path(const QString &name = QStringLiteral("PB.dat")) const { return dir_.filePath(name); }

    QByteArray Bytes(const QString &path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void WriteBytes(const QString &path, const QByteArray &bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArrayList Save(const QByteArrayList &lines, const QByteArray &key)
    {
        EXPECT_TRUE(SaveStringListToCacheFile(&lines, Path(), key));
        return lines;
    }

    QByteArrayList Load(const QByteArray &key)
    {
        QByteArrayList lines{"left as it was"};
        EXPECT_TRUE(LoadStringListFromCacheFile(Path(), key, &lines));
        return lines;
    }

    QString LoadError(const QByteArray &key)
    {
        QByteArrayList lines{"untouched"};
        try {
            LoadStringListFromCacheFile(Path(), key, &lines);
        } catch (const Zandrel::Exception &error) {
            EXPECT_EQ(lines, QByteArrayList{"untouched"});
            return error.Message();
        }
        return QStringLiteral("no error");
    }

    static QByteArrayList Records(int count)
    {
        QByteArrayList lines;
        for (int i = 0; i < count; ++i)
            lines.append("SUQ9" + QByteArray::number(i) + "LFN0b3JhZ2U9MCxGaXJzdE5hbWU9MDA0MTAwNkUwMDZFMDA2MQ==");
        return lines;
    }

    static CompressArchiveHeader HeaderAfterTag(const QByteArray &file)
    {
        CompressArchiveHeader header;
        EXPECT_TRUE(file.startsWith("ZDL2F"));
        EXPECT_TRUE(CompressArchiveHeader::FromBytes(CompressArchiveHeader::Magic + file.mid(5), header));
        return header;
    }

    QTemporaryDir dir_;
};

// A key text whose CRC32OfText is `target`: the text "key" and four bytes
// chosen by solving the CRC's linear equations (the register starts at 0, so
// the CRC of equal-length texts is linear in their bits).
QByteArray KeyTextWithCrc(quint32 target)
{
    const QByteArray prefix = "key";
    auto crcOfSuffix = [&](quint32 x) {
        QByteArray text = prefix;
        for (int i = 0; i < 4; ++i)
            text.append(static_cast<char>(x >> (8 * i)));
        return CRC32OfText(text);
    };
    const quint32 base = crcOfSuffix(0);
    // Column j: the CRC change made by bit j of the suffix.
    quint32 column[32];
    for (int j = 0; j < 32; ++j)
        column[j] = crcOfSuffix(1u << j) ^ base;
    // Gauss-Jordan over GF(2) on the augmented rows.
    quint64 rows[32];
    const quint32 wanted = target ^ base;
    for (int i = 0; i < 32; ++i) {
        quint64 row = 0;
        for (int j = 0; j < 32; ++j)
            row |= static_cast<quint64>((column[j] >> i) & 1) << j;
        rows[i] = row | (static_cast<quint64>((wanted >> i) & 1) << 32);
    }
    for (int col = 0; col < 32; ++col) {
        int pivot = col;
        while (pivot < 32 && !((rows[pivot] >> col) & 1))
            ++pivot;
        if (pivot == 32)
            return QByteArray();
        std::swap(rows[col], rows[pivot]);
        for (int i = 0; i < 32; ++i)
            if (i != col && ((rows[i] >> col) & 1))
                rows[i] ^= rows[col];
    }
    quint32 x = 0;
    for (int i = 0; i < 32; ++i)
        x |= static_cast<quint32>((rows[i] >> 32) & 1) << i;
    QByteArray text = prefix;
    for (int i = 0; i < 4; ++i)
        text.append(static_cast<char>(x >> (8 * i)));
    return text;
}

} // namespace

TEST(CacheFileKey, DerivedFromTheTextsCrc)
{
    EXPECT_EQ(CacheFileKey(QByteArray()), 0);
    EXPECT_EQ(CacheFileKey("   "), 0);
    // 0xCA6598D0 as a signed number is -899311408.
    EXPECT_EQ(CacheFileKey("abc"), 899311408);
    // Blanks around the text count towards the CRC; only an all-blank text is no key.
    EXPECT_EQ(CacheFileKey(" abc"), std::abs(static_cast<qint32>(CRC32OfText(" abc"))));
    const QByteArray lowest = KeyTextWithCrc(0x80000000u);
    ASSERT_EQ(CRC32OfText(lowest), 0x80000000u);
    EXPECT_EQ(CacheFileKey(lowest), std::numeric_limits<qint32>::max());
    EXPECT_EQ(CacheFileKey(KeyTextWithCrc(0x80000001u)), std::numeric_limits<qint32>::max());
    EXPECT_EQ(CacheFileKey(KeyTextWithCrc(0x7FFFFFFFu)), std::numeric_limits<qint32>::max());
    EXPECT_EQ(CacheFileKey(KeyTextWithCrc(1)), 1);
}

TEST(CacheFileText, LinesAsTheStringListWritesAndReadsThem)
{
    EXPECT_EQ(CacheFileText({}), QByteArray());
    EXPECT_EQ(CacheFileText({"a", "", "b"}), QByteArray("a\r\n\r\nb\r\n"));
    const struct
    {
        QByteArray text;
        QByteArrayList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {QByteArray("a\r\nb\0c\r\n", 8), {"a", "b"}},
        {"\n", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CacheFileLines(c.text), c.lines) << c.text.toStdString();
}

// Large files come out of the engine in pieces; lines read from them must
// not depend on where a piece ends, even between the CR and LF of one line
// end, or at a byte 0 in the middle of the text.
TEST(CacheFileText, LinesOfLargeFilesAsOfTheirWholeText)
{
    QRandomGenerator random(61);
    const char *const ends[] = {"\r\n", "\r", "\n", "\n\r", "\r\r\n"};
    auto text = [&](qsizetype size, qsizetype longest) {
        QByteArray made;
        while (made.size() < size) {
            const qsizetype length = random.bounded(longest);
            for (qsizetype i = 0; i < length; ++i)
                made.append(static_cast<char>('A' + random.bounded(4)));
            made.append(ends[random.bounded(5)]);
        }
        return made;
    };
    QByteArray withZero = text(300000, 50);
    withZero[200000] = '\0';
    const QByteArray texts[] = {text(400000, 6), text(1 << 20, 3000), withZero, text(200000, 200) + "last"};
    for (const auto &whole : texts) {
        const QByteArrayList lines = CacheFileLines(whole);
        ASSERT_GT(lines.size(), 10);
        for (const QByteArray &key : {QByteArray(), QByteArray("key")}) {
            TCompress engine;
            engine.Key = CacheFileKey(key);
            const QByteArray archive = engine.CompressBytes(whole, cmLH5);
            ASSERT_TRUE(archive.startsWith(CompressArchiveHeader::Magic));
            EXPECT_EQ(ReadCacheFileBytes("ZDL2F" + archive.mid(5), key), lines);
        }
        EXPECT_EQ(ReadCacheFileBytes("ZDL#0" + whole, QByteArray()), lines);
    }
    // A line that is nothing but a line end, and a text ending within one.
    EXPECT_EQ(CacheFileLines(QByteArray(70000, 'x') + "\r"), (QByteArrayList{QByteArray(70000, 'x')}));
}

// The text the engine reads from a list is the list's text, wherever it
// starts reading and in whatever steps.
TEST(CacheFileText, ListsOfEveryShapeMakeTheirText)
{
    QByteArrayList many;
    for (int i = 0; i < 20000; ++i)
        many.append(QByteArray(i % 13, static_cast<char>('a' + i % 26)));
    const QByteArrayList lists[] = {{}, {""}, {"", ""}, {"a"}, many, {QByteArray(200000, 'z'), "", "end"}};
    for (const auto &lines : lists) {
        const QByteArray file = MakeCacheFileBytes(lines, QByteArray());
        EXPECT_EQ(ReadCacheFileBytes(file, QByteArray()), lines);
        if (file.startsWith("ZDL2F")) {
            const QByteArray archive = CompressArchiveHeader::Magic + file.mid(5);
            EXPECT_EQ(TCompress().ExpandBytes(archive), CacheFileText(lines));
        } else {
            EXPECT_EQ(file, "ZDL#0" + CacheFileText(lines));
        }
    }
}

TEST_F(CacheFileTest, EmptyListWithoutKeyIsTheBareTag)
{
    Save({}, QByteArray());
    EXPECT_EQ(Bytes(Path()), QByteArray("ZDL#0"));
    EXPECT_EQ(Load(QByteArray()), QByteArrayList());
}

TEST_F(CacheFileTest, RepetitiveListIsCompressed)
{
    const QByteArrayList lines = Records(400);
    Save(lines, QByteArray());
    const QByteArray file = Bytes(Path());
    const CompressArchiveHeader header = HeaderAfterTag(file);
    EXPECT_EQ(header.MethodId, "LH5");
    EXPECT_EQ(header.KeyFlag, 0);
    EXPECT_EQ(header.UncompressedSize, CacheFileText(lines).size());
    EXPECT_LT(file.size(), CacheFileText(lines).size() / 4);
    EXPECT_EQ(Load(QByteArray()), lines);
    // Without a key the key text of the reader plays no part.
    EXPECT_EQ(Load("any key text"), lines);
    // A blank key text is no key.
    Save(lines, "    ");
    EXPECT_EQ(HeaderAfterTag(Bytes(Path())).KeyFlag, 0);
}

TEST_F(CacheFileTest, KeyedFileReadsOnlyWithItsKeyText)
{
    const QByteArray key = "D41D8CD98F00B204E9800998ECF8427E";
    for (const QByteArrayList &lines : {Records(300), QByteArrayList{"tiny"}, QByteArrayList{}}) {
        Save(lines, key);
        EXPECT_EQ(HeaderAfterTag(Bytes(Path())).KeyFlag, 2);
        EXPECT_EQ(Load(key), lines);
        EXPECT_EQ(LoadError(QByteArray()), Locked);
        EXPECT_EQ(LoadError("   "), Locked);
        EXPECT_EQ(LoadError("D41D8CD98F00B204E9800998ECF8427F"), Locked);
    }
}

TEST_F(CacheFileTest, KeyTextWithTheLowestCrcReadsBack)
{
    const QByteArray key = KeyTextWithCrc(0x80000000u);
    const QByteArrayList lines = Records(200);
    Save(lines, key);
    EXPECT_EQ(HeaderAfterTag(Bytes(Path())).KeyFlag, 2);
    EXPECT_EQ(Load(key), lines);
    EXPECT_EQ(LoadError("another"), Locked);
}

TEST_F(CacheFileTest, TextBeginningWithTheEngineMagicReadsBack)
{
    // Long enough to be coded, and too short to be coded at all: a text the
    // engine stores plainly keeps its first bytes whatever they are.
    const QList<QByteArrayList> cases{{QByteArray("SPIS\x1A" "LH5 and more than twenty bytes"), "x"},
                                      {QByteArray("SPIS\x1A")},
                                      {QByteArray("SPIS\x1A" "NON"), "y"}};
    for (const QByteArrayList &lines : cases) {
        Save(lines, QByteArray());
        EXPECT_EQ(Load(QByteArray()), lines) << lines.first().toHex().constData();
    }
}

// A file past the bound is refused before it is read (its load would take
// its size in memory), by each way a cache file is read, whatever it holds:
// here a readable list whose end was grown with a hole the disk holds none
// of.
TEST_F(CacheFileTest, AFileLargerThanACacheCanBeIsRefusedUnread)
{
    Save({"first", "second"}, QByteArray());
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(MaxCacheFileBytes + 1));
    }
    const std::vector<std::pair<const char *, std::function<void(QByteArrayList &)>>> readers{
        {"whole", [&](QByteArrayList &lines) { LoadStringListFromCacheFile(Path(), QByteArray(), &lines); }},
        {"in batches",
         [&](QByteArrayList &lines) {
             ReadCacheFileInBatches(Path(), QByteArray(), 100, [&](QByteArrayList &batch) { lines += batch; });
         }},
    };
    for (const auto &[name, read] : readers) {
        SCOPED_TRACE(name);
        QByteArrayList lines{"untouched"};
        try {
            read(lines);
            ADD_FAILURE() << "read";
        } catch (const ECacheFileError &error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("larger than a cache file"))) << error.Message().toStdString();
            EXPECT_TRUE(error.Message().contains(Path())) << error.Message().toStdString();
        }
        EXPECT_EQ(lines, QByteArrayList{"untouched"});
    }
}

TEST_F(CacheFileTest, UnknownTagIsASilentAbort)
{
    for (const QByteArray &bytes : {QByteArray(), QByteArray("ZDL"), QByteArray("plain text\r\n"),
                                    QByteArray("SPIS\x1A" "LH5")}) {
        WriteBytes(Path(), bytes);
        QByteArrayList lines{"untouched"};
        EXPECT_THROW(LoadStringListFromCacheFile(Path(), QByteArray(), &lines), Zandrel::EAbort);
        EXPECT_EQ(lines, QByteArrayList{"untouched"});
    }
}

TEST_F(CacheFileTest, DamagedFilesAreErrors)
{
    const QByteArrayList lines = Records(500);
    Save(lines, QByteArray());
    const QByteArray file = Bytes(Path());
    for (qsizetype keep : {qsizetype(5), qsizetype(12), qsizetype(21), file.size() / 2, file.size() - 1}) {
        WriteBytes(Path(), file.left(keep));
        EXPECT_NE(LoadError(QByteArray()), QStringLiteral("no error")) << keep;
    }
}

// The reader in batches expands the file as it reads it: whatever the file,
// it gives the lines, or the failure, that reading the file whole gives.
TEST_F(CacheFileTest, ReadingInBatchesMeetsWhatReadingWholeMeets)
{
    const QByteArray key = "5F4DCC3B5AA765D61D8327DEB882CF99";
    Save(Records(3000), QByteArray());
    const QByteArray coded = Bytes(Path());
    Save(Records(3000), key);
    const QByteArray keyed = Bytes(Path());
    // Lines that hardly shrink: a file the engine reads in several pieces.
    QRandomGenerator random(199);
    QByteArrayList noisy;
    for (int i = 0; i < 150; ++i) {
        QByteArray line(2000, Qt::Uninitialized);
        for (char &c : line)
            c = char('A' + random.bounded(60));
        noisy.append(line);
    }
    Save(noisy, key);
    const QByteArray large = Bytes(Path());
    ASSERT_GT(large.size(), 3 * 64 * 1024);
    Save({"short"}, QByteArray());
    const QByteArray plain = Bytes(Path());
    Save({"short"}, key);
    const QByteArray keyedShort = Bytes(Path());
    QByteArray flipped = coded;
    flipped[coded.size() / 2] = char(flipped[coded.size() / 2] ^ 0x40);
    const std::vector<std::pair<QByteArray, QByteArray>> files{
        {coded, QByteArray()}, {coded, key}, {keyed, key}, {keyed, QByteArray()}, {keyed, "other"},
        {plain, QByteArray()}, {keyedShort, key}, {QByteArray("ZDL#0"), QByteArray()},
        {coded.left(5), QByteArray()}, {coded.left(20), QByteArray()}, {coded.left(21), QByteArray()},
        {coded.left(coded.size() / 2), QByteArray()}, {coded.left(coded.size() - 1), QByteArray()},
        {coded + "tail", QByteArray()}, {flipped, QByteArray()}, {QByteArray(), QByteArray()},
        {large, key}, {large.left(large.size() - 70000), key},
        {QByteArray("ZDL"), QByteArray()}, {QByteArray("plain text\r\n"), QByteArray()},
    };
    const auto outcome = [](const std::function<void(QByteArrayList &)> &read) {
        QByteArrayList lines;
        try {
            read(lines);
        } catch (const Zandrel::EAbort &) {
            return std::pair(QByteArrayList(), QStringLiteral("silent abort"));
        } catch (const Zandrel::Exception &error) {
            return std::pair(QByteArrayList(), error.Message());
        }
        return std::pair(lines, QString());
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &[bytes, readKey] = files[i];
        WriteBytes(Path(), bytes);
        const auto whole = outcome([&](QByteArrayList &lines) { LoadStringListFromCacheFile(Path(), readKey, &lines); });
        const auto batched = outcome([&](QByteArrayList &lines) {
            ReadCacheFileInBatches(Path(), readKey, 100, [&](QByteArrayList &batch) { lines += batch; });
        });
        EXPECT_EQ(batched.first, whole.first);
        EXPECT_EQ(batched.second, whole.second);
    }
}

TEST_F(CacheFileTest, WhatIsNotARegularFileIsAnErrorAndBlocksNothing)
{
    // A FIFO would block the open until a writer came; a folder reads as
    // nothing. Neither is a cache.
    const QString fifo = Path(QStringLiteral("fifo.dat"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Path(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = Path(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString &name : {fifo, folder, link}) {
        QByteArrayList lines{"kept"};
        EXPECT_THROW(LoadStringListFromCacheFile(name, QByteArray(), &lines), ECacheFileError) << name.toStdString();
        EXPECT_EQ(lines, QByteArrayList{"kept"});
    }
}

TEST_F(CacheFileTest, MissingFileOrListIsFalse)
{
    QByteArrayList lines{"kept"};
    EXPECT_FALSE(LoadStringListFromCacheFile(Path(QStringLiteral("absent.dat")), QByteArray(), &lines));
    EXPECT_EQ(lines, QByteArrayList{"kept"});
    Save({"x"}, QByteArray());
    EXPECT_FALSE(LoadStringListFromCacheFile(Path(), QByteArray(), static_cast<QByteArrayList *>(nullptr)));
    EXPECT_FALSE(SaveStringListToCacheFile(static_cast<const QByteArrayList *>(nullptr), Path(QStringLiteral("none.dat")),
                                           QByteArray()));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.dat"))));
}

TEST_F(CacheFileTest, WideLinesGoThroughTheEightBitCodec)
{
    const QStringList lines{QStringLiteral("Müller €"), QStringLiteral("plain")};
    ASSERT_TRUE(SaveStringListToCacheFile(&lines, Path(), QByteArray()));
    EXPECT_EQ(Bytes(Path()), QByteArray("ZDL#0M\xFCller \x80\r\nplain\r\n"));
    QStringList read;
    ASSERT_TRUE(LoadStringListFromCacheFile(Path(), QByteArray(), &read));
    EXPECT_EQ(read, lines);
}

TEST_F(CacheFileTest, FailedWriteLeavesTheOldFile)
{
    const QByteArrayList old{"the old", "contents"};
    Save(old, QByteArray());
    const QByteArray oldBytes = Bytes(Path());

    // The disk fills after 1 KiB, under the atomic save the path entry uses.
    QByteArrayList big;
    for (int i = 0; i < 2000; ++i)
        big.append(QByteArray::number(i * 7919) + "," + QByteArray::number(i * 104729 % 65521));
    const auto write = [&big](QIODevice &file, QString *) {
        FailDevice disk(1024, &file);
        return SaveStringListToCacheFile(&big, disk, QByteArray());
    };
    EXPECT_THROW(Zandrel::SaveFileAtomically(Path(), write), ECacheFileError);

    EXPECT_EQ(Bytes(Path()), oldBytes);
    EXPECT_EQ(Load(QByteArray()), old);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("PB.dat")});
}

TEST(CacheFileDevice, WritesTheFileBytesAndReportsARefusal)
{
    const QByteArrayList lines = {"one", "two"};
    FailDevice roomy(FailDevice::Unlimited);
    EXPECT_TRUE(SaveStringListToCacheFile(&lines, roomy, "key"));
    EXPECT_EQ(roomy.Written(), MakeCacheFileBytes(lines, "key"));
    EXPECT_FALSE(SaveStringListToCacheFile(static_cast<const QByteArrayList *>(nullptr), roomy, QByteArray()));

    FailDevice full(10);
    try {
        SaveStringListToCacheFile(&lines, full, QByteArray());
        ADD_FAILURE() << "a refused write went unreported";
    } catch (const ECacheFileError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("No space left on device")))
            << error.Message().toStdString();
    }
}

// A list text that ends before the size it claims.
class TShortTextDevice : public QIODevice
{
public:
    TShortTextDevice(QByteArray text, qint64 claimed) : text_(std::move(text)), claimed_(claimed)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return claimed_; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 count = std::clamp<qint64>(text_.size() - pos(), 0, max);
        std::memcpy(data, text_.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray text_;
    qint64 claimed_;
};

// The header would claim bytes the file does not hold: such a text is an
// error, never a file that does not read back.
TEST(CacheFileDevice, ATextShorterThanItsSizeIsAnError)
{
    const QByteArray large = CacheFileText(QByteArrayList(40000, QByteArray("QUJDREVGR0hJSktMTU5PUA==")));
    struct Case
    {
        const char *name;
        QByteArray text;
        qint64 claimed;
    };
    for (const Case &c : {Case{"short", "one\r\ntwo\r\n", 200}, Case{"large", large, large.size() * 3 / 2}}) {
        SCOPED_TRACE(c.name);
        TShortTextDevice text(c.text, c.claimed);
        FailDevice out(FailDevice::Unlimited);
        EXPECT_THROW(SaveCacheFileText(text, out, "key"), Zandrel::Exception);
    }
    // The whole text gives the file of its lines.
    TShortTextDevice whole(large, large.size());
    FailDevice out(FailDevice::Unlimited);
    SaveCacheFileText(whole, out, "key");
    EXPECT_EQ(out.Written(), MakeCacheFileBytes(CacheFileLines(large), "key"));
}

// A memory device that notes the largest piece written to it at once; one
// that cannot seek takes every write at its end, as a pipe does.
class TPieceNotingDevice : public QIODevice
{
public:
    explicit TPieceNotingDevice(bool sequential) : sequential_(sequential)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return sequential_; }
    qint64 size() const override { return Data.size(); }

    QByteArray Data;
    qint64 LargestPiece = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        LargestPiece = std::max(LargestPiece, size);
        const qint64 at = sequential_ ? Data.size() : pos();
        if (Data.size() < at + size)
            Data.resize(at + size);
        std::memcpy(Data.data() + at, data, size_t(size));
        return size;
    }

private:
    bool sequential_;
};

TEST(CacheFileDevice, TheFileReachesTheDeviceAsItIsCodedFromWhereverTheDeviceStands)
{
    QRandomGenerator random(83);
    QByteArrayList large;
    for (int i = 0; large.size() < 40000; ++i)
        large.append("ID=" + QByteArray::number(random.generate()) + ",Name=" + QByteArray::number(i * 7919, 36));
    // Bytes that do not compress: the engine stores them.
    QByteArrayList noise;
    for (int i = 0; i < 20; ++i) {
        QByteArray line;
        while (line.size() < 5000) {
            const char c = static_cast<char>(random.bounded(1, 256));
            if (c != '\r' && c != '\n')
                line.append(c);
        }
        noise.append(line);
    }
    struct Case
    {
        const char *name;
        QByteArrayList lines;
        QByteArray key;
        const char *tag;
        // Large enough for several of the engine's pieces.
        bool inPieces = false;
    };
    const Case cases[] = {
        {"short, stored", {"tiny"}, "", "ZDL#0"},
        {"short, keyed", {"tiny"}, "key", "ZDL2F"},
        {"large", large, "", "ZDL2F", true},
        {"large, keyed", large, "key", "ZDL2F", true},
        {"incompressible", noise, "", "ZDL#0"},
    };
    for (const Case &c : cases) {
        for (const bool sequential : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (sequential ? ", sequential" : ""));
            TPieceNotingDevice device(sequential);
            ASSERT_EQ(device.write("before"), 6);
            ASSERT_TRUE(SaveStringListToCacheFile(&c.lines, device, c.key));
            const QByteArray file = device.Data.mid(6);
            EXPECT_TRUE(device.Data.startsWith("before"));
            EXPECT_TRUE(file.startsWith(c.tag));
            EXPECT_EQ(file, MakeCacheFileBytes(c.lines, c.key));
            EXPECT_EQ(ReadCacheFileBytes(file, c.key), c.lines);
            // A device that seeks gets the archive in the engine's pieces,
            // not made whole first.
            if (c.inPieces && !sequential) {
                ASSERT_GT(file.size(), 256 << 10);
                EXPECT_LE(device.LargestPiece, file.size() / 4);
            }
        }
    }
}

// The cache files this program writes, pinned byte for byte: the lines of
// tests/data/link/store/<case>.lines, under a key when the name says
// "-keyed". Each reads back to its lines.
class CacheFileGolden : public GoldenTest
{
};

TEST_P(CacheFileGolden, FileIsAsReferenced)
{
    const QByteArrayList lines = CacheFileLines(ReadTestFile(GetParam().input));
    const QByteArray key = GetParam().fileName.contains(QLatin1String("-keyed")) ? "D41D8CD98F00B204E9800998ECF8427E"
                                                                                : "";
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SaveStringListToCacheFile(&lines, file, key));
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), file.data(), GoldenForm::Hex));
    EXPECT_EQ(ReadCacheFileBytes(file.data(), key), lines);
}

ZANDREL_GOLDEN_ROWS(CacheFileGolden, "link/store", "*.lines");

// Files written before the encoder's parse changed (the same lines, coded to
// other bytes) still read back: every stored phone's cache keeps loading.
TEST(CacheFileCompatibility, FilesOfTheEarlierParseReadBack)
{
    struct Case
    {
        const char *file;
        const char *lines;
        QByteArray key;
    };
    const Case cases[] = {
        {"records-earlier-parse.cache", "records.lines", ""},
        {"records-keyed-earlier-parse.cache", "records-keyed.lines", "D41D8CD98F00B204E9800998ECF8427E"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray earlier = ReadTestFile(TestDataPath(QStringLiteral("link/store/") + QLatin1String(c.file)));
        const QByteArrayList lines =
            CacheFileLines(ReadTestFile(TestDataPath(QStringLiteral("link/store/") + QLatin1String(c.lines))));
        EXPECT_NE(MakeCacheFileBytes(lines, c.key), earlier);
        EXPECT_EQ(ReadCacheFileBytes(earlier, c.key), lines);
    }
}
