// The simulator's own frame code: encoding, and request assembly from any
// split of the byte stream.

#include "phonesim/SimFrame.h"
#include "RawClient.h"

#include <gtest/gtest.h>

namespace {

// Feeds the blocks one by one and takes out each finished frame before the next block goes in. A
// test that wants to look at the assembler's state afterwards passes its own.
QList<SimFrame> Assemble(const QList<QByteArray> &blocks, SimFrameAssembler *assembler = nullptr)
{
    SimFrameAssembler local;
    SimFrameAssembler &a = assembler ? *assembler : local;
    QList<SimFrame> frames;
    for (const QByteArray &block : blocks) {
        a.Feed(block);
        SimFrame frame;
        while (a.Next(frame))
            frames.append(frame);
    }
    return frames;
}

// The last block may be shorter. The piece must be above zero, or the loop would not advance.
QList<QByteArray> Split(const QByteArray &bytes, qsizetype piece)
{
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        blocks.append(bytes.mid(at, piece));
    return blocks;
}

TEST(SimFrame, EncodesTheWireLayout)
{
    // Between the markers come group, command and payload length, then the payload, and the
    // sequence last; numbers are 16 bits, high byte first. That makes 16 bytes around the payload.
    EXPECT_EQ(EncodeSimFrame({1, 2, 5, QByteArray::fromHex("01020304")}),
              QByteArray("XXXX") + QByteArray::fromHex("000100020004010203040005") + "ZZZZ");
    EXPECT_EQ(EncodeSimFrame({3, 18, 0xFF5B, {}}).size(), 16);
    // 65535 is the longest payload the 16-bit length can state; one byte more gives an empty
    // result instead of a wrapped length.
    EXPECT_EQ(EncodeSimFrame({1, 2, 1, QByteArray(65535, 'a')}).size(), 65535 + 16);
    EXPECT_TRUE(EncodeSimFrame({1, 2, 1, QByteArray(65536, 'a')}).isEmpty());
}

TEST(SimFrame, AssemblesAFrameFromEverySplit)
{
    // The payload holds bytes that also occur outside it: 5a is Z, 58 is X and 88 is the filler.
    const SimFrame request{3, 17, 0x005B, QByteArray::fromHex("00ff5a58880d0a")};
    const QByteArray bytes = MakeFrame(request.group, request.command, request.sequence, request.payload);
    for (qsizetype piece = 1; piece <= bytes.size(); ++piece) {
        SCOPED_TRACE(piece);
        const QList<SimFrame> frames = Assemble(Split(bytes, piece));
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0], request);
    }
}

TEST(SimFrame, DropsJunkAndResynchronises)
{
    const QByteArray good = MakeFrame(1, 1, 7, "ab");
    const struct
    {
        const char *name;
        QByteArray before;
        // Bytes per block; 0 feeds the whole stream at once. Four filler bytes and a piece of 5
        // end the first block just after the marker's first X.
        qsizetype piece;
    } cases[] = {
        {"filler", QByteArray(4, char(0x88)), 0},
        {"filler split after the first X of the marker", QByteArray(4, char(0x88)), 5},
        {"filler split after three X of the marker", QByteArray(3, char(0x88)), 6},
        {"stray X", "X", 0},
        {"run of X", "XXXXXXX", 0},
        {"reset signal", "XXXXZZZZ", 0},
        {"bad end marker", MakeFrame(1, 3, 1).replace("ZZZZ", "ZZZQ"), 0},
        {"truncated header promising a long payload", QByteArray::fromHex("58585858000100011000"), 0},
        {"truncated header, one byte at a time", QByteArray::fromHex("58585858000100011000"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stream = c.before + good;
        const QList<SimFrame> frames = Assemble(c.piece > 0 ? Split(stream, c.piece) : QList<QByteArray>{stream});
        ASSERT_EQ(frames.size(), 1);
        EXPECT_EQ(frames[0], (SimFrame{1, 1, 7, "ab"}));
    }
}

TEST(SimFrame, KeepsAtMostAPossibleMarkerStartWhileWaiting)
{
    SimFrameAssembler a;
    EXPECT_TRUE(Assemble({QByteArray(100, char(0x88)) + "XXX"}, &a).isEmpty());
    // The three X may be the start of a marker, so they stay; the 100 filler bytes before them
    // cannot be and are counted as junk.
    EXPECT_EQ(a.Buffered(), 3);
    EXPECT_EQ(a.JunkBytes(), 100u);
    EXPECT_TRUE(Assemble({"junkXXXXX"}, &a).isEmpty());  // "X" then a whole marker, no header yet
    EXPECT_LE(a.Buffered(), 8);
}

TEST(SimFrame, HandsOutSeveralFramesInOrder)
{
    const QByteArray two = MakeFrame(1, 7, 1) + QByteArray(2, char(0x88)) + MakeFrame(6, 131, 2, "\x01");
    // The third frame is cut to 9 bytes, inside its length field, so it must not come out.
    const QList<SimFrame> frames = Assemble({two + MakeFrame(1, 1, 3).left(9)});
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].command, 7);
    EXPECT_EQ(frames[1].command, 131);
    EXPECT_EQ(frames[1].payload, QByteArray("\x01"));
}

} // namespace
