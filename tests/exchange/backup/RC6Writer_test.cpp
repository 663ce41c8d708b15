// The encrypting device: whatever the writes' sizes, its output is what the
// bytes form of the cipher makes of the same input (the form the backup was
// encrypted with before the device), through a buffer and through a file;
// a refusing output is a failure with its reason.

#include "exchange/backup/RC6Writer.h"

#include "support/FailDevice.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Zandrel;

namespace {

// Checks the encrypting device against EncryptAppend, which does the same work on whole byte
// arrays. Each case keys several ciphers alike, sends one input through the writer in steps of a
// chosen size and compares the result with the reference. A writer borrows its cipher and its
// output: the chaining state stays in the cipher from one writer to the next, and Finish has to be
// called before the output is compared. The other tests cover an output that stops taking bytes
// and a cipher without a key.
constexpr qsizetype Piece = TRC6Writer::PieceSize;

// Both texts are 17 bytes long. The key is filled with zeros to 32 bytes, while the vector's 17th
// byte is folded onto its first: 'A' ^ 'D' is 0x41 ^ 0x44 = 0x05.
void KeyAsTheBackupDoes(TRC6 &cipher)
{
    cipher.SetCipherMode(TCipherMode::CBC);
    cipher.SetKeySize(TKeySize::Large256);
    cipher.SetKey("a backup password");
    cipher.SetIV("A BACKUP PASSWORD");
}

// i * 13 alone repeats every 256 bytes; i / 509 shifts the later stretches, so byte 0 is 0 but
// byte 512 is 1, and pieces swapped or written twice show up.
QByteArray RC6WriterInput(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 13 + i / 509);
    return bytes;
}

// `input` written in steps of `step` bytes (all at once for 0).
bool WriteInSteps(TRC6Writer &writer, const QByteArray &input, qsizetype step)
{
    if (step == 0)
        return writer.write(input) == input.size();
    for (qsizetype at = 0; at < input.size(); at += step) {
        // The last step is cut to what is left: 2500 bytes in steps of 1000 go as 1000, 1000 and
        // 500.
        const qsizetype count = std::min(step, input.size() - at);
        if (writer.write(input.constData() + at, count) != count)
            return false;
    }
    return true;
}

struct WriterCase
{
    qsizetype size;
    qsizetype step; // 0: one write
};

TEST(RC6Writer, MakesTheBytesFormsBytesWhateverTheWritesSizes)
{
    // The sizes lie on and beside the 16-byte block and the piece; the steps make writes end
    // inside a block, just short of a piece or just past one.
    const WriterCase cases[] = {
        {0, 0},          {1, 0},         {15, 0},        {16, 0},        {17, 0},
        {Piece - 1, 0},  {Piece, 0},     {Piece + 1, 0}, {Piece - 16, 7}, {2 * Piece + 37, 0},
        {2 * Piece + 37, 1000}, {2 * Piece + 37, Piece - 3}, {3 * Piece, Piece + 5},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const WriterCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", step " << c.step);
        const QByteArray input = RC6WriterInput(c.size);
        TRC6 reference;
        KeyAsTheBackupDoes(reference);
        QByteArray expected = "head";
        reference.EncryptAppend(input, expected);
        // Twice in a row, as the chain carries on from one input to the next.
        reference.EncryptAppend(input, expected);

        TRC6 buffered;
        KeyAsTheBackupDoes(buffered);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        buffer.write("head");
        // The file gets a cipher of its own, because encrypting moves the chain on and a shared
        // one would give the two outputs different bytes.
        TRC6 filed;
        KeyAsTheBackupDoes(filed);
        const QString path = QDir(folder.path()).filePath(S("out.sbk"));
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("head");
        for (int round = 0; round < 2; ++round) {
            for (auto [cipher, output] : {std::pair<TRC6 *, QIODevice *>{&buffered, &buffer}, {&filed, &file}}) {
                // Each round makes a new writer on the same cipher, so the second continues the
                // chain where Finish left it, as the second EncryptAppend does.
                TRC6Writer writer(*cipher, *output);
                ASSERT_TRUE(WriteInSteps(writer, input, c.step));
                QString why;
                ASSERT_TRUE(writer.Finish(&why)) << why.toStdString();
            }
        }
        // QSaveFile puts the file at its path on commit; before that there is nothing there to
        // read back.
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(buffer.data().toHex(), expected.toHex());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().toHex(), expected.toHex());
    }
}

TEST(RC6Writer, ARefusingOutputIsAFailureWithItsReason)
{
    for (const qint64 limit : {qint64(0), qint64(100), qint64(Piece + 5)}) {
        SCOPED_TRACE(limit);
        TRC6 cipher;
        KeyAsTheBackupDoes(cipher);
        FailDevice output(limit);
        TRC6Writer writer(cipher, output);
        const QByteArray input = RC6WriterInput(3 * Piece + 1);
        const bool taken = WriteInSteps(writer, input, 4096);
        QString why;
        // Finish stands first in the condition so that it runs, and fills in the reason, even when
        // a write was already refused.
        EXPECT_FALSE(writer.Finish(&why) && taken);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_LE(output.Written().size(), limit);
    }
}

TEST(RC6Writer, NeedsAReadyCipher)
{
    TRC6 cipher;
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    // Caught by hand rather than with EXPECT_THROW, so that the text of the error can be compared
    // too.
    try {
        TRC6Writer writer(cipher, output);
        FAIL() << "an unkeyed cipher was taken";
    } catch (const EKeyError &failure) {
        EXPECT_EQ(failure.Message(), S("RC6: Key not set"));
    }
    // The constructor has to refuse before it writes anything.
    EXPECT_TRUE(output.data().isEmpty());
}

} // namespace
