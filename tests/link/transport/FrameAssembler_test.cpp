/*
 * Checks how a byte stream cut at arbitrary places is turned back into whole frames. Frame builds
 * the expected bytes, FeedInPieces passes them to one assembler block by block and gathers what
 * each Append hands over, and the tests compare that list, order included. The assembler keeps
 * unfinished bytes between calls, so each scenario starts with a fresh one or calls Reset.
 */
#include "link/transport/FrameAssembler.h"

#include <gtest/gtest.h>

namespace {

// Layout: XXXX, then group, command and payload length as big-endian 16-bit values, the payload,
// the sequence and ZZZZ. That is 16 bytes around the payload, so 4 payload bytes give 20. A
// payload above 65535 bytes would wrap the length field.
QByteArray Frame(quint16 group, quint16 command, const QByteArray &payload, quint16 sequence)
{
    QByteArray f("XXXX");
    for (quint16 v : {group, command, quint16(payload.size())}) {
        f.append(char(v >> 8));
        f.append(char(v & 0xFF));
    }
    f.append(payload);
    f.append(char(sequence >> 8));
    f.append(char(sequence & 0xFF));
    f.append("ZZZZ");
    return f;
}

// The piece must be above zero or the loop never ends. The last piece may be shorter, as mid stops
// at the end of the data.
QList<QByteArray> FeedInPieces(TFrameAssembler &assembler, const QByteArray &bytes, int piece)
{
    QList<QByteArray> frames;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        frames += assembler.Append(bytes.mid(at, piece));
    return frames;
}

const QByteArray kExample = Frame(1, 2, QByteArray("\x01\x02\x03\x04", 4), 5);

} // namespace

TEST(FrameAssembler, AssemblesFromAnySplit)
{
    ASSERT_EQ(kExample.size(), 20);
    for (int piece : {1, 2, 3, 7, 13, 19, 20, 64}) {
        TFrameAssembler assembler;
        const auto frames = FeedInPieces(assembler, kExample, piece);
        ASSERT_EQ(frames.size(), 1) << "piece " << piece;
        EXPECT_EQ(frames.first(), kExample);
        EXPECT_EQ(assembler.Pending(), 0);
    }
}

TEST(FrameAssembler, ShortFirstBlockIsKeptForTheNext)
{
    TFrameAssembler assembler;
    EXPECT_TRUE(assembler.Append(kExample.left(13)).isEmpty());
    EXPECT_EQ(assembler.Pending(), 13);
    EXPECT_EQ(assembler.Append(kExample.mid(13)), QList<QByteArray>{kExample});
}

TEST(FrameAssembler, DropsJunkAndKeepsAPossibleMarkerStart)
{
    struct Case {
        const char *name;
        QByteArray before;
    };
    // In "extra X" ten X stand in a row and only the last four are the marker. Starting at the
    // first would read the length as 0x5858, 22616 bytes, and hold the real frame back.
    const Case cases[] = {
        {"filler", QByteArray("\x88\x88", 2)},
        {"noise", QByteArray("hello world, no marker here")},
        {"extra X", QByteArray("XXXXXX")},
        {"filler and X", QByteArray("\x88\x88XX", 4)},
    };
    for (const auto &c : cases) {
        TFrameAssembler assembler;
        EXPECT_EQ(FeedInPieces(assembler, c.before + kExample, 5), QList<QByteArray>{kExample}) << c.name;
    }

    // Filler then a marker split right after it: "...XXX" | "X..." must survive.
    TFrameAssembler assembler;
    const QByteArray filler(20, char(0x88));
    EXPECT_TRUE(assembler.Append(filler + kExample.left(3)).isEmpty());
    EXPECT_EQ(assembler.Append(kExample.mid(3)), QList<QByteArray>{kExample});
}

TEST(FrameAssembler, HandsOverSeveralFramesOfOneBlockInOrder)
{
    const QByteArray second = Frame(3, 18, QByteArray(300, 'a'), 6);
    TFrameAssembler assembler;
    const auto frames = assembler.Append(kExample + second + second.left(11));
    EXPECT_EQ(frames, (QList<QByteArray>{kExample, second}));
    EXPECT_EQ(assembler.Append(second.mid(11)), QList<QByteArray>{second});
}

TEST(FrameAssembler, ResetSignalBetweenFramesDropsWhatCameBefore)
{
    TFrameAssembler assembler;
    EXPECT_EQ(assembler.Append(QByteArray("XXXXZZZZ") + kExample), QList<QByteArray>{kExample});

    // After a half-received frame the bytes count as its payload; the link
    // starts afresh before its next request.
    TFrameAssembler broken;
    // The 11 bytes end one byte into a payload of 4. The reset signal fills the other 3, the
    // sequence and three of the four closing Z, so 19 of 20 bytes are there and nothing is handed
    // over.
    EXPECT_TRUE(broken.Append(kExample.left(11)).isEmpty());
    EXPECT_TRUE(broken.Append(QByteArray("XXXXZZZZ")).isEmpty());
    broken.Reset();
    EXPECT_EQ(broken.Append(kExample), QList<QByteArray>{kExample});
}

TEST(FrameAssembler, ResetBytesInsideAPayloadAreData)
{
    // A file block may hold the eight bytes of the reset signal.
    const QByteArray payload = QByteArray("abcXXXXZZZZdef") + QByteArray(2000, '\x01') + "XXXXZZZZ";
    const QByteArray frame = Frame(1, 80, payload, 9);
    for (int piece : {1, 8, 100, 4096}) {
        TFrameAssembler assembler;
        EXPECT_EQ(FeedInPieces(assembler, frame, piece), QList<QByteArray>{frame}) << "piece " << piece;
    }
}

TEST(FrameAssembler, FrameCutShortIsSkippedAndTheNextOneFound)
{
    // The agent gave up a reply after its header and sent the next frame.
    // Every frame that follows arrives once, in order, and nothing of the
    // aborted one is handed over or left behind.
    const QByteArray aborted = Frame(1, 80, QByteArray(40, 'q'), 7).left(18);
    const QByteArray last = Frame(1, 2, {}, 6);
    for (int piece : {1, 4, 7, 74}) {
        TFrameAssembler assembler;
        EXPECT_EQ(FeedInPieces(assembler, aborted + kExample + kExample + last, piece),
                  (QList<QByteArray>{kExample, kExample, last}))
            << "piece " << piece;
        EXPECT_EQ(assembler.Pending(), 0) << "piece " << piece;
    }
}

TEST(FrameAssembler, LargeFrameIsAssembledFromSmallBlocks)
{
    // The largest payload the length field can hold.
    QByteArray payload(65535, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    const QByteArray frame = Frame(1, 80, payload, 0x1234);
    TFrameAssembler assembler;
    EXPECT_EQ(FeedInPieces(assembler, frame, 4096), QList<QByteArray>{frame});
}
