/*
 * Drives the TCompress engine with built, damaged and recorded data and checks the bytes, header
 * fields, errors and output room that result. Compress and Expand set up a new engine for each
 * call, so the halves of a round trip share nothing but the archive and the key passed to both.
 * The tests that patch archives rely on a 21-byte header: method id at offset 5, size at 8,
 * archive type at 12, checksum at 13, key flag at 17, numbers lowest byte first. Data stored with
 * key 0 normally has no header, so sources, methods and keys are picked to make one exist before
 * those offsets are touched.
 */
#include "link/compress/compress.h"

#include "CompressTestData.h"
#include "link/store/CacheFile.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace CompressTestData;

// Key 0 means no key. The result may then be the bare source without a header, so a caller that
// wants to read header fields needs a key, a source that shrinks, or one that begins like an
// archive.
QByteArray Compress(const QByteArray &source, int method, qint32 key = 0)
{
    TCompress engine;
    engine.Key = key;
    return engine.CompressBytes(source, method);
}

// Engine errors pass through to the caller. Input that is not recognised as an archive comes back
// unchanged, so a plain result does not by itself prove that anything was decoded.
QByteArray Expand(const QByteArray &archive, qint32 key = 0)
{
    TCompress engine;
    engine.Key = key;
    return engine.ExpandBytes(archive);
}

// A failed parse is recorded as a test failure but does not stop the test, so the caller goes on
// with whatever the header then holds.
CompressArchiveHeader HeaderOf(const QByteArray &archive)
{
    CompressArchiveHeader header;
    EXPECT_TRUE(CompressArchiveHeader::FromBytes(archive, header));
    return header;
}

// Computes the expected checksum independently of the engine. The sum is unsigned and wraps at 32
// bits, and so does the addition of a key cast to quint32, which keeps negative keys well defined.
// The cast to uchar matters where char is signed: 0xFF must add 255, not -1.
quint32 ByteSum(const QByteArray &data)
{
    quint32 sum = 0;
    for (char c : data)
        sum += static_cast<uchar>(c);
    return sum;
}

// Runs `action` and answers the message of the engine error it raised.
template <typename Error>
QString ErrorOf(const std::function<void()> &action)
{
    // The wanted type is caught first, since it may itself derive from std::exception. Another
    // standard exception becomes marked text, so a comparison with the expected message fails and
    // shows what was raised instead.
    try {
        action();
    } catch (const Error &error) {
        return error.Message();
    } catch (const std::exception &other) {
        return QStringLiteral("other exception: ") + QString::fromUtf8(other.what());
    }
    return QStringLiteral("no exception");
}

// An expansion through the stream entry into a buffer of its own, so that a
// test sees how much room the output took, also when the engine raised. How
// long refusing takes is CompressGuards_bench's to measure.
struct StreamExpansion
{
    // A member rather than a local of Run, so that it outlives an exception. Tests read its size
    // for what was written and its capacity for what was reserved.
    QByteArray output;

    // The archive is taken by value because QBuffer needs a modifiable array to point at. An
    // engine error leaves Run after the buffers are destroyed, with the bytes written so far still
    // in output.
    void Run(QByteArray archive)
    {
        QBuffer source(&archive);
        source.open(QIODevice::ReadOnly);
        QBuffer dest(&output);
        dest.open(QIODevice::WriteOnly);
        TCompress engine;
        engine.ExpandStream(dest, source);
    }
};

struct Input
{
    const char *name;
    QByteArray data;
};

// Each entry aims at a separate path: sizes below the 21-byte header, a source that opens with a
// full fake header (5 + 3 + 13 = 21 bytes) before its 40 random ones, the run-length escape 0x94
// both alone and in runs, and large sources that shrink well, badly or in parts. The four-byte
// escape literal is given its length because it contains a zero byte.
std::vector<Input> Inputs()
{
    return {
        {"empty", QByteArray()},
        {"one byte", QByteArray("x")},
        {"twenty bytes", QByteArray("ABCDEFGHIJKLMNOPQRST")},
        {"small text", ContactText(300, 1)},
        {"magic first", CompressArchiveHeader::Magic + "LH5" + QByteArray(13, '\0') + Random(40, 23)},
        {"escape bytes", QByteArray(40, '\x94') + QByteArray("\x94\x00\x94\x01", 4) + Repeat(30, '\x94')},
        {"spaces first", Repeat(100, ' ') + ContactText(2000, 2)},
        {"large text", ContactText(400 * 1024, 3)},
        {"large run", Repeat(300 * 1024, 'A')},
        {"large random", Random(300 * 1024, 4)},
        {"large mixed", ContactText(100 * 1024, 5) + Random(50 * 1024, 6) + Repeat(100 * 1024, '\0')
                            + ContactText(100 * 1024, 7)},
    };
}

} // namespace

TEST(Compress, EveryMethodRoundTripsWithAndWithoutKey)
{
    // Covers no key, ordinary and extreme values and both signs, since the key takes part in the
    // checksum arithmetic and its bytes are laid over the data.
    const qint32 keys[] = {0, 0x1234567, std::numeric_limits<qint32>::max(), -5, std::numeric_limits<qint32>::min()};
    for (const auto &input : Inputs()) {
        for (int method : {cmNON, cmRLE, cmLZH, cmCUS, cmLH5}) {
            for (qint32 key : keys) {
                SCOPED_TRACE(testing::Message() << input.name << ", method " << method << ", key " << key);
                const QByteArray archive = Compress(input.data, method, key);
                EXPECT_EQ(Expand(archive, key), input.data);
                // A stored archive may be as large as its source plus the header, never larger.
                EXPECT_LE(archive.size(), input.data.size() + CompressArchiveHeader::Size);
                // A key forces a header even for empty or very short sources, so HeaderOf can be
                // used here for each input. Without a key it could fail on stored data.
                if (key != 0) {
                    EXPECT_EQ(HeaderOf(archive).KeyFlag, 2);
                }
            }
        }
    }
}

TEST(Compress, DictionaryMethodsShrinkTextAndRuns)
{
    // The method id is checked as well as the size, since it tells a coded archive from one that
    // fell back to storing.
    const QByteArray text = ContactText(200 * 1024, 8);
    for (int method : {cmLZH, cmLH5}) {
        const QByteArray archive = Compress(text, method);
        EXPECT_EQ(HeaderOf(archive).MethodId, CompressMethodId(method));
        EXPECT_LT(archive.size(), text.size() / 2) << method;
    }
    // A run of one byte: one literal and matches of 256 bytes at distance 1.
    const QByteArray run = Compress(Repeat(1 << 20, 'Z'), cmLH5);
    // The run is 1048576 bytes, or 4096 matches of 256. A limit of 2200 bytes is 17600 bits, which
    // leaves little more than four bits for each match, code tables included.
    EXPECT_LT(run.size(), 2200);
}

TEST(Compress, EmptySourceHeaderIsByteExact)
{
    // Without a key, empty stays empty. With one, the 21 bytes are the whole archive: the method
    // falls back to NON, the size is 0, and the checksum field holds the key alone because the
    // byte sum is 0, so 0x01020304 appears as 04 03 02 01.
    EXPECT_EQ(Compress(QByteArray(), cmLH5), QByteArray());
    const QByteArray keyed = Compress(QByteArray(), cmLH5, 0x01020304);
    EXPECT_EQ(keyed, QByteArray("SPIS\x1A"
                                "NON"
                                "\x00\x00\x00\x00"
                                "\x00"
                                "\x04\x03\x02\x01"
                                "\x02\x00\x00\x00",
                                21));
    // Expands to nothing and passes the checksum test (check value = key).
    EXPECT_EQ(Expand(keyed, 0x01020304), QByteArray());
}

TEST(Compress, ShortSourcesAreStored)
{
    // Twenty bytes is one less than the header, so even a source beginning with the magic could
    // not be taken for an archive at this length.
    const QByteArray source("twenty bytes exactly");
    ASSERT_EQ(source.size(), 20);
    EXPECT_EQ(Compress(source, cmLH5), source);

    const qint32 key = 0x11223344;
    const QByteArray keyed = Compress(source, cmLH5, key);
    ASSERT_EQ(keyed.size(), 21 + 20);
    const CompressArchiveHeader header = HeaderOf(keyed);
    EXPECT_EQ(header.MethodId, "NON");
    EXPECT_EQ(header.UncompressedSize, 20);
    EXPECT_EQ(header.KeyFlag, 2);
    // The sum is taken over the plain bytes, before the key is laid over them, and the key is then
    // added modulo 2^32.
    EXPECT_EQ(header.Checksum, ByteSum(source) + static_cast<quint32>(key));
    // The key bytes go over the data lowest first, in turn.
    const uchar keyBytes[] = {0x44, 0x33, 0x22, 0x11};
    // For example, the first source byte 't' is 0x74 and is stored as 0x74 ^ 0x44 = 0x30. The
    // fifth byte uses 0x44 again.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(static_cast<uchar>(keyed[21 + i]), static_cast<uchar>(source[i]) ^ keyBytes[i % 4]) << i;
}

TEST(Compress, ChecksumIsTheByteSumAtAnyLength)
{
    // Lengths on either side of the sixteen-byte steps and of the 64 KiB
    // pieces, and runs of 0xFF, whose sums are the first to overflow a lane.
    const struct {
        // The lengths leave remainders on purpose: 21 is 16 + 5, 47 is 2 * 16 + 15, and 65553 is
        // one 64 KiB piece plus 17. The 0xFF run sums to 300000 * 255 = 76500000, far past what 16
        // bits hold.
        const char *name;
        QByteArray data;
        int method;
    } cases[] = {
        {"21 random", Random(21, 3), cmNON},
        {"47 random", Random(47, 4), cmNON},
        {"65553 random", Random(65536 + 17, 5), cmNON},
        {"300000 of 0xFF", Repeat(300000, '\xFF'), cmRLE},
        {"text over pieces", ContactText(200000, 6), cmLH5},
        {"text by LZH", ContactText(70000, 7), cmLZH},
    };
    for (const auto &c : cases) {
        for (const qint32 key : {0, 0x5A5A0102}) {
            if (c.method == cmNON && key == 0)
                continue; // stored plainly, without a header
            const QByteArray archive = Compress(c.data, c.method, key);
            const CompressArchiveHeader header = HeaderOf(archive);
            // Guards the case itself: if the source had been stored instead, the checksum would
            // still match but the intended coder would not have been exercised.
            EXPECT_EQ(header.MethodId, CompressMethodId(c.method)) << c.name;
            EXPECT_EQ(header.Checksum, ByteSum(c.data) + static_cast<quint32>(key)) << c.name;
            EXPECT_EQ(Expand(archive, key), c.data) << c.name << " key " << key;
        }
    }
}

TEST(Compress, IncompressibleSourceIsStored)
{
    // With key 0 the fallback is the source itself, without a header. With a key the same data
    // costs exactly the 21 header bytes.
    const QByteArray random = Random(5000, 9);
    EXPECT_EQ(Compress(random, cmLH5), random);
    EXPECT_EQ(Compress(random, cmLZH), random);
    const QByteArray keyed = Compress(random, cmLH5, 77);
    EXPECT_EQ(HeaderOf(keyed).MethodId, "NON");
    EXPECT_EQ(keyed.size(), 21 + random.size());
    EXPECT_EQ(Expand(keyed, 77), random);
    // Large enough to be parsed on several threads, which stop when the
    // coded data passes the source's size.
    const QByteArray large = Random(3 << 20, 10);
    EXPECT_EQ(Compress(large, cmLH5), large);
}

TEST(Compress, StoredSourceThatLooksLikeAnArchiveKeepsAHeader)
{
    // Stored bare, this source would be read as an archive when expanded, since it begins with the
    // magic and is longer than a header. It therefore gets a real header although no key is set,
    // and the key flag stays 0.
    const QByteArray source = CompressArchiveHeader::Magic + Random(100, 24);
    const QByteArray archive = Compress(source, cmNON);
    const CompressArchiveHeader header = HeaderOf(archive);
    EXPECT_EQ(header.MethodId, "NON");
    EXPECT_EQ(header.KeyFlag, 0);
    EXPECT_EQ(archive.mid(21), source);
    EXPECT_EQ(Expand(archive), source);
    EXPECT_EQ(Expand(Compress(source, cmLH5)), source);
}

TEST(Compress, RunLengthCodeIsByteExact)
{
    // The 304 source bytes become 11. A literal 0x94 is written as 94 00. The 300 A's need two
    // runs, 41 94 FF for 255 and 41 94 2D for the other 45. The pair BB stays as it is, since an
    // escaped run would take three bytes, and C follows plainly.
    const QByteArray source = QByteArray("\x94", 1) + Repeat(300, 'A') + "BBC";
    const QByteArray archive = Compress(source, cmRLE);
    const CompressArchiveHeader header = HeaderOf(archive);
    EXPECT_EQ(header.MethodId, "RLE");
    EXPECT_EQ(header.UncompressedSize, source.size());
    EXPECT_EQ(header.KeyFlag, 0);
    EXPECT_EQ(header.Checksum, ByteSum(source));
    EXPECT_EQ(archive.mid(21), QByteArray("\x94\x00\x41\x94\xFF\x41\x94\x2D\x42\x42\x43", 11));
}

TEST(Compress, DataWithoutArchiveIsCopied)
{
    // In turn: nothing at all, the magic and a method id but too few bytes for a header, one byte
    // less than a header, and a longer text without the magic. The key of 123 must not alter them,
    // as only a header can say that data is keyed.
    const QByteArray cases[] = {QByteArray(), QByteArray("SPIS\x1A" "LH5", 8), QByteArray(20, 'q'),
                                ContactText(500, 10)};
    for (const auto &data : cases)
        EXPECT_EQ(Expand(data, 123), data);
}

TEST(Compress, ExpandStartsAtTheSourcePosition)
{
    const QByteArray text = ContactText(3000, 11);
    QByteArray bytes = "prefix" + Compress(text, cmLH5);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // Skips the six bytes of "prefix", so the magic is found at the current position and not at
    // the start of the device.
    source.seek(6);
    QByteArray result;
    QBuffer dest(&result);
    dest.open(QIODevice::WriteOnly);
    TCompress engine;
    engine.ExpandStream(dest, source);
    dest.close();
    EXPECT_EQ(result, text);
}

TEST(Compress, KeyedArchiveNeedsItsKey)
{
    // A key is set for each method, so even data that is stored has a header whose flag demands
    // the key.
    const QByteArray text = ContactText(5000, 12);
    const QString locked = QStringLiteral("File locked -- valid key required");
    for (int method : {cmNON, cmRLE, cmLZH, cmLH5}) {
        SCOPED_TRACE(method);
        const QByteArray archive = Compress(text, method, 4242);
        // Without a key the error comes before any byte is written.
        QByteArray input = archive;
        QBuffer source(&input);
        source.open(QIODevice::ReadOnly);
        QByteArray output;
        QBuffer dest(&output);
        dest.open(QIODevice::WriteOnly);
        // The key is left unset here, so the flag in the header alone is enough to refuse, and
        // output must still be empty.
        TCompress engine;
        EXPECT_EQ(ErrorOf<EInvalidKey>([&] { engine.ExpandStream(dest, source); }), locked);
        EXPECT_TRUE(output.isEmpty());
        // The values include a near miss and the same number negated. ErrorOf must see EInvalidKey
        // itself, so a decoding error caused by wrongly unkeyed data would fail the test.
        for (qint32 wrong : {4243, 1, 0x7FFFFFFF, -4242})
            EXPECT_EQ(ErrorOf<EInvalidKey>([&] { Expand(archive, wrong); }), locked) << wrong;
    }
}

TEST(Compress, UnkeyedArchiveReadsWithAnyKey)
{
    // No key flag is set in this archive, so the reader's key of 99 must neither be laid over the
    // data nor enter the checksum.
    const QByteArray text = ContactText(5000, 13);
    const QByteArray archive = Compress(text, cmLH5);
    EXPECT_EQ(Expand(archive, 99), text);
}

TEST(Compress, DamagedDataFailsTheChecksum)
{
    const QString badChecksum = QStringLiteral("Bad checksum during expansion -- data may be invalid");
    // The 5000 spaces give the run-length method something to shorten. Without a key, a stored
    // result would have no header, and byte 13 would be text instead of the checksum.
    const QByteArray text = ContactText(20000, 14) + Repeat(5000, ' ') + ContactText(2000, 21);
    for (int method : {cmRLE, cmLZH, cmLH5}) {
        SCOPED_TRACE(method);
        QByteArray archive = Compress(text, method);
        // QByteArray detaches on the write below, so archive keeps its correct checksum for the
        // second kind of damage.
        QByteArray wrongSum = archive;
        // Byte 13 is the lowest byte of the stored checksum, and flipping its lowest bit changes
        // the sum by one while the coded data stays intact.
        wrongSum[13] = static_cast<char>(wrongSum[13] ^ 1);
        EXPECT_EQ(ErrorOf<EBadChecksum>([&] { Expand(wrongSum); }), badChecksum);

        // A flipped data byte: a bad checksum, or a bad code table for LH5.
        archive[archive.size() / 2] = static_cast<char>(archive[archive.size() / 2] ^ 0x10);
        try {
            Expand(archive);
            ADD_FAILURE() << "damage not reported";
        } catch (const EBadChecksum &) {
        } catch (const ELZHBadDecodeTable &) {
            // A broken code table may be reported for LH5, while damage to RLE and LZH data has to
            // surface as a checksum error.
            EXPECT_EQ(method, cmLH5);
        }
    }
}

TEST(Compress, HeaderErrors)
{
    QByteArray archive = Compress(ContactText(3000, 15), cmLH5);
    QByteArray multi = archive;
    // Offset 12 is the archive type, which is 0 in archives the engine writes for these tests.
    multi[12] = 1;
    EXPECT_EQ(ErrorOf<EInvalidHeaderArchiveType>([&] { Expand(multi); }),
              QStringLiteral("Expand can't handle caMulti archive type in compressed header"));
    // Ids are matched with regard to case, so "lh5" is unknown. "CUS" is refused as an id although
    // cmCUS round-trips above, so archives made with that method must carry a different id.
    for (const char *id : {"XYZ", "lh5", "CUS"}) {
        QByteArray unknown = archive;
        unknown.replace(5, 3, id);
        EXPECT_EQ(ErrorOf<EUnrecognizedCompressionMethod>([&] { Expand(unknown); }),
                  QStringLiteral("Unrecognized compression method: \"%1\" in header").arg(QLatin1String(id)));
    }
}

TEST(Compress, TruncatedArchivesFailWithoutGarbage)
{
    const QByteArray text = ContactText(50000, 16) + Repeat(3000, '-') + ContactText(5000, 22);
    for (int method : {cmNON, cmRLE, cmLZH, cmLH5}) {
        for (qint32 key : {0, 31337}) {
            // A stored archive has a header only under a key.
            const qint32 useKey = method == cmNON ? 5 : key;
            const QByteArray stored = Compress(text, method, useKey);
            ASSERT_EQ(HeaderOf(stored).MethodId, CompressMethodId(method));
            // Keeps the header alone, the header and one data byte, about a third, and all but the
            // last byte.
            for (qsizetype keep : {qsizetype(21), qsizetype(22), stored.size() / 3, stored.size() - 1}) {
                SCOPED_TRACE(testing::Message() << "method " << method << " key " << useKey << " keep " << keep);
                try {
                    Expand(stored.left(keep), useKey);
                    ADD_FAILURE() << "truncation not reported";
                } catch (const EBadChecksum &) {
                    // A mismatch is reported by kind of archive: as a checksum error without a
                    // key, as a key error with one. A bad decode table may come up in either case.
                    EXPECT_EQ(useKey, 0);
                } catch (const EInvalidKey &) {
                    EXPECT_NE(useKey, 0);
                } catch (const ELZHBadDecodeTable &) {
                }
            }
        }
    }
}

TEST(Compress, ClaimedSizeBeyondTheDataIsRefusedWithoutAllocating)
{
    // One valid archive is relabelled for each method. The data need not suit the new id, because
    // the size field alone makes the claim false.
    const QByteArray archive = Compress(ContactText(3000, 17), cmLH5);
    for (int method : {cmNON, cmRLE, cmLZH, cmLH5}) {
        QByteArray huge = archive;
        huge.replace(5, 3, CompressMethodId(method));
        // These bytes are 0x7FFFFFFF, the largest signed 32-bit size, 2147483647. The bytes used
        // further down are 0x80000000, which reads as -2147483648.
        huge.replace(8, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        StreamExpansion expansion;
        EXPECT_THROW(expansion.Run(huge), EBadChecksum) << method;
        // Capacity is checked rather than size, since room reserved for the claim would not show
        // in the number of bytes written.
        EXPECT_LT(expansion.output.capacity(), 64 << 20) << method;
    }
    QByteArray negative = archive;
    negative.replace(8, 4, QByteArray("\x00\x00\x00\x80", 4));
    EXPECT_THROW(Expand(negative), EBadChecksum);
}

// Crafted archives whose few bytes describe far more output than they claim
// or than the engine expands: tests/data/link/compress/hostile/*.hex.
struct HostileArchive
{
    // The fields select one of three outcomes: tooLarge expects a refusal before output, an empty
    // expanded without tooLarge expects a checksum error, and a filled expanded expects exactly
    // those bytes.
    const char *file;
    QByteArray expanded; // what it expands to, when it is not refused
    bool tooLarge;       // refused by its size field alone
};

TEST(Compress, HostileArchivesAreRefusedOrStopAtTheirSize)
{
    const HostileArchive cases[] = {
        {"single-codes-512MiB.hex", QByteArray(), true},
        {"single-codes-2GiB.hex", QByteArray(), true},
        {"single-codes-short-size.hex", QByteArray(1000, ' '), false},
        {"runs-past-size.hex", QByteArray(), false},
    };
    for (const HostileArchive &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray archive = ReadHexTestFile(TestDataPath(QStringLiteral("link/compress/hostile/") + c.file));
        ASSERT_GT(archive.size(), CompressArchiveHeader::Size);
        // Read from the file's own header, so the expected message and the limit on the output
        // follow the test data.
        const qint32 claimed = HeaderOf(archive).UncompressedSize;
        StreamExpansion expansion;
        if (c.tooLarge) {
            EXPECT_EQ(ErrorOf<EArchiveTooLarge>([&] { expansion.Run(archive); }),
                      QStringLiteral("Archive claims %1 bytes, more than the 268435456 bytes it may expand to")
                          .arg(claimed));
            EXPECT_TRUE(expansion.output.isEmpty());
        } else if (c.expanded.isEmpty()) {
            EXPECT_THROW(expansion.Run(archive), EBadChecksum);
            // Decoding may write something before the error, but never more than the header
            // claimed.
            EXPECT_LE(expansion.output.size(), claimed);
        } else {
            expansion.Run(archive);
            EXPECT_EQ(expansion.output, c.expanded);
        }
        EXPECT_LT(expansion.output.capacity(), 16 << 20);
        // A cache file is the same archive under its own tag.
        QByteArray cacheFile = archive;
        // Both tags are five bytes long, so the other header fields keep their offsets. The
        // thousand spaces hold no line break and must come back as a single line.
        cacheFile.replace(0, CompressArchiveHeader::Magic.size(), "ZDL2F");
        if (c.tooLarge)
            EXPECT_THROW(ReadCacheFileBytes(cacheFile, QByteArray()), EArchiveTooLarge);
        else if (c.expanded.isEmpty())
            EXPECT_THROW(ReadCacheFileBytes(cacheFile, QByteArray()), EBadChecksum);
        else
            EXPECT_EQ(ReadCacheFileBytes(cacheFile, QByteArray()).size(), 1);
    }
}

TEST(Compress, SourcesLargerThanTheEngineExpandsAreRefused)
{
    // The size alone decides; no such source needs to exist.
    class Oversized : public QBuffer
    {
    public:
        // Only the reported size is too large; the buffer really holds 64 bytes. The refusal has
        // to come from size() before anything is written, which the empty output confirms.
        qint64 size() const override { return MaxExpandedSize + 1; }
    } in;
    in.setData(QByteArray(64, 'x'));
    in.open(QIODevice::ReadOnly);
    QByteArray output;
    QBuffer out(&output);
    out.open(QIODevice::ReadWrite);
    TCompress engine;
    EXPECT_THROW(engine.CompressStream(out, in, cmNON), ECompressStreamError);
    EXPECT_TRUE(output.isEmpty());
}

TEST(Compress, TrailingBytesAfterTheCodedDataAreDamage)
{
    // The decoders stop at the declared size; a stored archive with extra
    // bytes no longer matches its size.
    const QByteArray keyedStore = Compress(ContactText(100, 18), cmNON, 9);
    // The stored part is four bytes longer than the declared 100. As the archive is keyed, the
    // mismatch is raised as EInvalidKey and not as a checksum error.
    EXPECT_THROW(Expand(keyedStore + "tail", 9), EInvalidKey);
    const QByteArray text = ContactText(4000, 19);
    EXPECT_EQ(Expand(Compress(text, cmLH5) + "tail"), text);
}

TEST(Compress, CompressWritesAtTheDestinationPosition)
{
    const QByteArray text = ContactText(4000, 20);
    QByteArray bytes = "lead";
    QBuffer dest(&bytes);
    dest.open(QIODevice::ReadWrite);
    // Puts the archive behind the four bytes of "lead", which must survive. Afterwards the
    // position has to be at the end of the archive, so that a caller can go on writing there.
    dest.seek(4);
    QByteArray input = text;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    TCompress engine;
    engine.CompressStream(dest, source, cmLH5);
    EXPECT_EQ(dest.pos(), bytes.size());
    dest.close();
    EXPECT_TRUE(bytes.startsWith("lead"));
    EXPECT_EQ(Expand(bytes.mid(4)), text);
}

TEST(Compress, CompressSaysWhetherItWroteAHeader)
{
    struct Case
    {
        QByteArray source;
        qint32 key;
        bool header;
    };
    // The bare magic is five bytes, too short to be mistaken for an archive, so it needs no
    // header. With 26 more bytes it is 31 long and needs one, whether it is coded or stored. The
    // literal is split after \x1A because the following 'a' would otherwise be read as part of the
    // hex escape.
    const QList<Case> cases{{ContactText(4000, 21), 0, true},
                            {"short", 0, false},
                            {"short", 5, true},
                            {QByteArray("SPIS\x1A"), 0, false},
                            {QByteArray("SPIS\x1A" "and more than twenty bytes"), 0, true}};
    for (const Case &c : cases) {
        QByteArray bytes;
        QBuffer dest(&bytes);
        dest.open(QIODevice::ReadWrite);
        QByteArray input = c.source;
        QBuffer source(&input);
        source.open(QIODevice::ReadOnly);
        TCompress engine;
        engine.Key = c.key;
        EXPECT_EQ(engine.CompressStream(dest, source, cmLH5), c.header) << c.source.left(8).toHex().constData();
        if (!c.header) {
            // Without a header the destination must hold the source unchanged, since nothing in
            // the data would tell a reader how to decode it.
            EXPECT_EQ(bytes, c.source);
        }
    }
}

// The archives of every method, with and without a key, pinned byte for
// byte: tests/data/link/compress/<source>.<method>, the key when the name
// says "-keyed". Each also expands back to its source.
class CompressGolden : public GoldenTest
{
};

TEST_P(CompressGolden, ArchiveIsAsReferenced)
{
    const QFileInfo input(GetParam().input);
    const QByteArray method = input.suffix().toUpper().toLatin1();
    // The position in this list is used as the method number, so its order has to match the cm
    // constants. CUS keeps its place although no file pattern below selects it; without it LH5
    // would move from 4 to 3. A suffix not in the list gives -1 and stops the test.
    const int number = QByteArrayList{"NON", "RLE", "LZH", "CUS", "LH5"}.indexOf(method);
    ASSERT_GE(number, 0) << "no method is named " << method.constData();
    // The base name runs up to the last dot, so a name such as "text-keyed.lh5" gives "text-keyed"
    // and turns the key on.
    const qint32 key = input.completeBaseName().endsWith(QLatin1String("-keyed")) ? 0x1F2E3D4C : 0;
    const QByteArray source = ReadTestFile(input.filePath());
    const QByteArray archive = Compress(source, number, key);
    EXPECT_TRUE(MatchesGoldenFile(GetParam(), archive, GoldenForm::Hex));
    EXPECT_EQ(Expand(archive, key), source);
}

// A file needs one of these suffixes to become a test case, and the suffix then also picks the
// method in the test body.
ZANDREL_GOLDEN_ROWS(CompressGolden, "link/compress", "*.non", "*.rle", "*.lzh", "*.lh5");
