// The file cipher: the block cipher against the published vectors, the
// modes against the library's own decryption, padding, keys and vectors,
// and every failure with its text, a failed file leaving nothing behind.

#include "exchange/backup/rc6.h"

#include "support/FailDevice.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <crypto++/modes.h>
#include <crypto++/rc6.h>

#include <gtest/gtest.h>

#include <functional>

using namespace Zandrel;

namespace {

// Tests the cipher from the single block up to whole files, with Crypto++ as an independent judge.
// The helpers build inputs, keys and padding by the rules the cipher is expected to follow, and
// the library decrypts what the cipher made, so an error shared by encryption and its own inverse
// could not hide. A cipher object keeps its chaining state between calls, so the order of calls on
// one object matters, and tests that compare two results key separate objects alike. The last
// tests pin down the error texts and what is left on disk after a failure.
QByteArray Rc6Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// The whole input through the device form.
QByteArray Rc6Encrypt(TRC6 &cipher, const QByteArray &input)
{
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cipher.EncryptFile(in, out);
    return out.data();
}

// i / 251 breaks the 256-byte period of i * 7: byte 0 is 0 and byte 256 is 1, so chunks that are
// swapped or repeated do not go unnoticed.
QByteArray Rc6Counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// The key the cipher makes of a key text: its first b bytes, zeros after.
QByteArray Rc6LibraryKey(const QByteArray &keyText, int keyBytes)
{
    // A key text longer than keyBytes is cut here and gets no zeros; \"secret\" for 16 bytes keeps
    // its 6 and gets 10 zeros.
    QByteArray key = keyText.left(keyBytes);
    key.append(QByteArray(keyBytes - key.size(), '\0'));
    return key;
}

// The library's decryption of `cipherText` in `mode` from `iv`.
QByteArray Rc6LibraryDecrypt(TCipherMode mode, const QByteArray &key, const QByteArray &iv, const QByteArray &cipherText)
{
    const auto *k = reinterpret_cast<const CryptoPP::byte *>(key.constData());
    const auto *v = reinterpret_cast<const CryptoPP::byte *>(iv.constData());
    // The result is as long as the cipher text: the padding is not taken off, so callers compare
    // with padded input.
    QByteArray plain(cipherText.size(), '\0');
    // The four decryptors are different types, but all are StreamTransformations, so one call
    // serves them all.
    auto run = [&](CryptoPP::StreamTransformation &t) {
        t.ProcessData(reinterpret_cast<CryptoPP::byte *>(plain.data()),
                      reinterpret_cast<const CryptoPP::byte *>(cipherText.constData()), std::size_t(cipherText.size()));
    };
    switch (mode) {
    case TCipherMode::ECB: {
        // ECB has no chain, so iv is not used in this case and may be anything.
        CryptoPP::ECB_Mode<CryptoPP::RC6>::Decryption d(k, std::size_t(key.size()));
        run(d);
        break;
    }
    case TCipherMode::CBC: {
        CryptoPP::CBC_Mode<CryptoPP::RC6>::Decryption d(k, std::size_t(key.size()), v);
        run(d);
        break;
    }
    case TCipherMode::CFB: {
        // The library's feedback size is left at its default, a whole 16-byte block, which the
        // cipher's CFB must share for the bytes to agree.
        CryptoPP::CFB_Mode<CryptoPP::RC6>::Decryption d(k, std::size_t(key.size()), v);
        run(d);
        break;
    }
    case TCipherMode::OFB: {
        CryptoPP::OFB_Mode<CryptoPP::RC6>::Decryption d(k, std::size_t(key.size()), v);
        run(d);
        break;
    }
    }
    return plain;
}

QByteArray Rc6Padded(const QByteArray &input)
{
    // The pad is 1 to 16 and never 0: 15 bytes get one byte of value 1, while 0 or 16 bytes get a
    // full block of value 16.
    const int pad = 16 - int(input.size() % 16);
    return input + QByteArray(pad, char(pad));
}

QByteArray Rc6Bytes(const std::array<std::uint8_t, 16> &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), 16);
}

const TCipherMode Rc6AllModes[] = {TCipherMode::ECB, TCipherMode::CBC, TCipherMode::CFB, TCipherMode::OFB};

const char *Rc6ModeName(TCipherMode mode)
{
    // Indexed by the mode's number, so the names must stand in the order of the enumeration's
    // values.
    static const char *const names[] = {"ECB", "CBC", "CFB", "OFB"};
    return names[int(mode)];
}

// The message of what `call` throws, or "(none)".
template <typename Error>
QString Rc6ErrorOf(const std::function<void()> &call)
{
    // An exception of another type than Error is not caught here; it leaves the helper and fails
    // the test, so the type is checked along with the text.
    try {
        call();
    } catch (const Error &error) {
        return error.Message();
    }
    return S("(none)");
}

} // namespace

TEST(RC6Block, MatchesThePublishedVectors)
{
    const struct
    {
        TKeySize size;
        const char *key;
        const char *plain;
        const char *cipher;
    } vectors[] = {
        {TKeySize::Small128, "00000000000000000000000000000000", "00000000000000000000000000000000",
         "8fc3a53656b1f778c129df4e9848a41e"},
        {TKeySize::Small128, "0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1",
         "524e192f4715c6231f51f6367ea43f18"},
        {TKeySize::Med192, "000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
         "6cd61bcb190b30384e8a3f168690ae82"},
        {TKeySize::Med192, "0123456789abcdef0112233445566778899aabbccddeeff0", "02132435465768798a9bacbdcedfe0f1",
         "688329d019e505041e52e92af95291d4"},
        {TKeySize::Large256, "0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "8f5fbd0510d15fa893fa3fda6e857ec2"},
        {TKeySize::Large256, "0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe",
         "02132435465768798a9bacbdcedfe0f1", "c8241816f0d7e48920ad16a1674e5d48"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(v.key);
        TRC6 cipher;
        cipher.SetKeySize(v.size);
        // The raw key bytes go straight to the key schedule, after the key size is set, and
        // EncryptBlock works in place on one block. No mode, vector or padding takes part, so a
        // failure here lies in the block cipher itself.
        cipher.KeySchedule(Rc6Hex(v.key));
        QByteArray block = Rc6Hex(v.plain);
        cipher.EncryptBlock(reinterpret_cast<std::uint8_t *>(block.data()));
        EXPECT_EQ(block.toHex(), QByteArray(v.cipher));
    }
}

// Six bytes and none both give exactly one block: the trailer is padded with ten bytes, the empty
// input with sixteen. The fixed outputs hold key filling, vector folding, padding and chaining
// together, so a change in one of them shows here even if it is consistent with itself.
TEST(RC6File, EncryptsABackupTrailerAsTheBackupWriterKeysIt)
{
    const struct
    {
        QByteArray input;
        const char *output;
    } rows[] = {
        {"QXJV2N", "d38a80c7edc81f299150aed964ce3402"},
        {"", "a1b40eb3b647626c3ea860681713b269"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input.constData());
        TRC6 cipher;
        cipher.SetCipherMode(TCipherMode::CBC);
        cipher.SetKeySize(TKeySize::Large256);
        cipher.SetKey("secret");
        cipher.SetIV("SECRET");
        EXPECT_EQ(Rc6Encrypt(cipher, row.input).toHex(), QByteArray(row.output));
    }
}

TEST(RC6File, EveryModeDecryptsWithTheLibraryAcrossChunksAndCalls)
{
    // Two files in a row without a new vector: the chain runs on from the
    // first into the second, so the library reads both as one stream.
    const QByteArray first = Rc6Counting(2 * TRC6::ChunkSize + 37);
    // The first input was padded to whole blocks, so the second starts on a block boundary and the
    // two outputs can simply be joined.
    const QByteArray second = Rc6Counting(100);
    const QByteArray iv = Rc6Hex("000102030405060708090a0b0c0d0e0f");
    for (TCipherMode mode : Rc6AllModes) {
        SCOPED_TRACE(Rc6ModeName(mode));
        TRC6 cipher;
        cipher.SetCipherMode(mode);
        cipher.SetKeySize(TKeySize::Med192);
        cipher.SetKey("a key of some length");
        cipher.SetIV(iv);
        const QByteArray out1 = Rc6Encrypt(cipher, first);
        const QByteArray out2 = Rc6Encrypt(cipher, second);
        // The key text is 20 bytes long, so 4 zeros fill it to the 24 of a 192-bit key.
        const QByteArray key = Rc6LibraryKey("a key of some length", 24);
        EXPECT_EQ(Rc6LibraryDecrypt(mode, key, iv, out1 + out2), Rc6Padded(first) + Rc6Padded(second));
    }
}

TEST(RC6File, TheBytesFormMakesTheDeviceFormsBytesInEveryMode)
{
    // Sizes around a block and a chunk; each input follows the one before
    // under the same vector, so the chain must carry on from call to call,
    // and the bytes are appended after what the output held.
    const int sizes[] = {0, 1, 15, 16, 17, TRC6::ChunkSize - 1, TRC6::ChunkSize, TRC6::ChunkSize + 16,
                         3 * TRC6::ChunkSize + 37};
    for (TCipherMode mode : Rc6AllModes) {
        SCOPED_TRACE(Rc6ModeName(mode));
        // One cipher runs through the device form and the other through the bytes form; each must
        // see every input in the same order for their chains to stay in step.
        TRC6 devices;
        TRC6 bytes;
        for (TRC6 *cipher : {&devices, &bytes}) {
            cipher->SetCipherMode(mode);
            cipher->SetKeySize(TKeySize::Large256);
            cipher->SetKey("a backup password");
            cipher->SetIV("A BACKUP PASSWORD");
        }
        QByteArray expected = "head";
        QByteArray appended = "head";
        for (int size : sizes) {
            SCOPED_TRACE(size);
            const QByteArray input = Rc6Counting(size);
            expected += Rc6Encrypt(devices, input);
            bytes.EncryptAppend(input, appended);
            // A difference stops the test at once, since in a chaining mode one wrong block would
            // also spoil the sizes after it.
            ASSERT_EQ(appended.toHex(), expected.toHex());
        }
        // The vector left at the end is the state the next call would start from, so it has to
        // agree as well as the output.
        EXPECT_EQ(Rc6Bytes(bytes.IV()), Rc6Bytes(devices.IV()));
    }
}

// Both sides of the comparison use one cipher, so the second run starts from the chain the first
// left behind. Which side runs first does not matter, as the two are only compared with each
// other.
TEST(RC6File, TheSameFileTwiceDiffersInEveryChainingMode)
{
    const QByteArray input = Rc6Counting(300);
    for (TCipherMode mode : Rc6AllModes) {
        SCOPED_TRACE(Rc6ModeName(mode));
        TRC6 cipher;
        cipher.SetCipherMode(mode);
        cipher.SetKey("secret");
        if (mode != TCipherMode::ECB)
            cipher.SetIV("SECRET");
        // ECB needs no vector, and repeats itself.
        EXPECT_EQ(Rc6Encrypt(cipher, input) == Rc6Encrypt(cipher, input), mode == TCipherMode::ECB);
    }
}

TEST(RC6File, PadsTheLastChunkToWholeBlocks)
{
    const struct
    {
        int size;
        int outputSize;
        // size plus pad gives outputSize: 4096 is already whole and still grows by 16 to 4112, and
        // 4097 reaches the same 4112 with 15.
        int pad;
    } rows[] = {{0, 16, 16}, {1, 16, 15}, {15, 16, 1}, {16, 32, 16}, {4096, 4112, 16}, {4097, 4112, 15}, {8191, 8192, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.size);
        TRC6 cipher;
        cipher.SetCipherMode(TCipherMode::CBC);
        cipher.SetKey("secret");
        cipher.SetIV("SECRET");
        const QByteArray input = Rc6Counting(row.size);
        const QByteArray output = Rc6Encrypt(cipher, input);
        ASSERT_EQ(output.size(), row.outputSize);
        // No key size was set on the cipher, so this also holds its default to 16 bytes. The
        // vector can be built by the key's rule because \"SECRET\" is shorter than a block and
        // nothing folds.
        const QByteArray plain = Rc6LibraryDecrypt(TCipherMode::CBC, Rc6LibraryKey("secret", 16),
                                                   Rc6LibraryKey("SECRET", 16), output);
        EXPECT_EQ(plain, input + QByteArray(row.pad, char(row.pad)));
    }
}

TEST(RC6Key, TakesOneTo156BytesAndOnlyTheFirstB)
{
    TRC6 cipher;
    // Lengths just outside the range and one far outside; a refused key must leave the cipher
    // unkeyed.
    for (int size : {0, 157, 1000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(Rc6ErrorOf<EKeyError>([&] { cipher.SetKey(QByteArray(size, 'k')); }),
                  S("RC6: Key must be between 1 and 156 bytes"));
        EXPECT_FALSE(cipher.KeySet());
    }
    // The two ends of the range, 156 and 1, are both taken, the second replacing the first on the
    // same object.
    cipher.SetKey(QByteArray(156, 'k'));
    EXPECT_TRUE(cipher.KeySet());
    cipher.SetKey("k");
    EXPECT_TRUE(cipher.KeySet());

    // With a 32-byte key, bytes beyond the 32nd take no part.
    const QByteArray longKey = Rc6Counting(40);
    TRC6 a;
    TRC6 b;
    // Here the vector is set before the key, so SetKey has to leave it in place; otherwise the CBC
    // runs below would be refused for want of a vector.
    for (TRC6 *c : {&a, &b}) {
        c->SetKeySize(TKeySize::Large256);
        c->SetCipherMode(TCipherMode::CBC);
        c->SetIV("SECRET");
    }
    a.SetKey(longKey);
    b.SetKey(longKey.left(32));
    EXPECT_EQ(Rc6Encrypt(a, "QXJV2N"), Rc6Encrypt(b, "QXJV2N"));
}

TEST(RC6Key, TheVectorFoldsEveryByteIntoSixteen)
{
    TRC6 cipher;
    EXPECT_FALSE(cipher.IVSet());
    // An empty vector still counts as set and gives sixteen zeros, which is not the same as never
    // having called SetIV.
    cipher.SetIV(QByteArray());
    EXPECT_TRUE(cipher.IVSet());
    EXPECT_EQ(Rc6Bytes(cipher.IV()), QByteArray(16, '\0'));

    const QByteArray seventeen = Rc6Counting(16) + QByteArray("\x5A");
    // The 17th byte wraps round to position 0 and is XORed in. Byte 0 of the counting input is 0,
    // so the result there is 0 ^ 0x5A = 0x5A and the other fifteen bytes stay.
    cipher.SetIV(seventeen);
    QByteArray expected = seventeen.left(16);
    expected[0] = char(expected[0] ^ 0x5A);
    EXPECT_EQ(Rc6Bytes(cipher.IV()), expected);
}

TEST(RC6Key, PasswordsKeyWithTheirWindows1252BytesElseUtf8)
{
    // Windows-1252 has one byte each for ü (0xFC) and € (0x80). It has no Cyrillic, so those
    // passwords turn to UTF-8 as a whole.
    EXPECT_EQ(RC6PasswordBytes(S("secret")), QByteArray("secret"));
    EXPECT_EQ(RC6PasswordBytes(S("Müller€")), QByteArray("M\xFCller\x80"));
    EXPECT_EQ(RC6PasswordBytes(S("пароль")), S("пароль").toUtf8());

    // Two all-Cyrillic passwords of one length are two keys, not "??????".
    const auto encrypt = [](const QString &password) {
        // Neither mode nor vector is set, so the default mode must be one that runs without a
        // vector.
        TRC6 cipher;
        cipher.SetKey(RC6PasswordBytes(password));
        return Rc6Encrypt(cipher, "QXJV2N");
    };
    EXPECT_NE(encrypt(S("пароль")), encrypt(S("секрет")));

    // The limit counts the bytes: 78 Cyrillic letters are 156 of them.
    TRC6 cipher;
    EXPECT_NO_THROW(cipher.SetKey(RC6PasswordBytes(QString(78, QChar(0x0436)))));
    // 79 letters make 158 bytes and are refused; a limit that counted characters would let them
    // through.
    EXPECT_THROW(cipher.SetKey(RC6PasswordBytes(QString(79, QChar(0x0436)))), EKeyError);
}

TEST(RC6Errors, RefuseToRunUnready)
{
    TRC6 cipher;
    cipher.SetCipherMode(TCipherMode::CBC);
    cipher.SetKey("secret");
    // With a key but no vector a chaining mode must refuse, and the text names the vector.
    EXPECT_EQ(Rc6ErrorOf<EKeyError>([&] { Rc6Encrypt(cipher, "x"); }), S("RC6: IV not set"));
    cipher.SetIV("SECRET");
    EXPECT_NO_THROW(Rc6Encrypt(cipher, "x"));
    // Burn drops the key and the vector and zeroes the vector's bytes, so the object has to be set
    // up again before use.
    cipher.Burn();
    EXPECT_FALSE(cipher.KeySet());
    EXPECT_FALSE(cipher.IVSet());
    EXPECT_EQ(Rc6Bytes(cipher.IV()), QByteArray(16, '\0'));
    EXPECT_EQ(Rc6ErrorOf<EKeyError>([&] { Rc6Encrypt(cipher, "x"); }), S("RC6: Key not set"));
    // Each way into the cipher checks for the key itself, the single chunk and the bytes form
    // included.
    EXPECT_EQ(Rc6ErrorOf<EKeyError>([&] { cipher.EncryptChunk(16); }), S("RC6: Key not set"));
    QByteArray out;
    EXPECT_EQ(Rc6ErrorOf<EKeyError>([&] { cipher.EncryptAppend("x", out); }), S("RC6: Key not set"));
    // The refusal comes before anything is appended, so the caller's array is as it was.
    EXPECT_TRUE(out.isEmpty());
}

TEST(RC6Errors, NameTheFileThatFailed)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(S("in.sbk"));
    WriteFile(input, "data");
    TRC6 cipher;
    cipher.SetKey("secret");
    EXPECT_EQ(Rc6ErrorOf<EFileError>([&] { cipher.EncryptFile(folder.filePath(S("none")), folder.filePath(S("out"))); }),
              S("RC6: Input file not found"));
    // The folder \"gone\" does not exist, so the output cannot be opened although the input can.
    EXPECT_EQ(Rc6ErrorOf<EFileError>([&] { cipher.EncryptFile(input, folder.filePath(S("gone/out"))); }),
              S("RC6: Could not open output file"));
    // Neither refused call may leave an output file, not even an empty one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{S("in.sbk")});

    // A device that takes part of a chunk.
    QBuffer in;
    in.setData(Rc6Counting(10000));
    in.open(QIODevice::ReadOnly);
    // 10000 bytes are 625 whole blocks and grow to 10016 with padding, so a device that takes 5000
    // has to fail part-way.
    FailDevice full(5000);
    EXPECT_EQ(Rc6ErrorOf<EFileError>([&] { cipher.EncryptFile(in, full); }), S("RC6: Error writing output file"));
    EXPECT_TRUE(full.Failed());
}

TEST(RC6Errors, AFailedFileLeavesTheOldOneWhole)
{
    QTemporaryDir folder;
    const QString input = folder.filePath(S("in.sbk"));
    const QString output = folder.filePath(S("out.sbk"));
    WriteFile(input, Rc6Counting(20000));
    WriteFile(output, "the old backup");
    TRC6 cipher;
    cipher.SetKey("secret");
    {
        // The disk fills part-way through the third chunk.
        FileSizeLimit full(10000);
        // If the limit did not take hold, the encryption would succeed and the checks below would
        // say nothing about a full disk.
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(Rc6ErrorOf<EFileError>([&] { cipher.EncryptFile(input, output); }),
                  S("RC6: Error writing output file"));
    }
    EXPECT_EQ(ReadFile(output), QByteArray("the old backup"));
    // The listing shows that no partly written temporary file stays beside the old backup.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{S("in.sbk"), S("out.sbk")}));

    // A new file is left only when it is whole.
    QFile::remove(output);
    cipher.EncryptFile(input, output);
    // 20000 is a multiple of 16, so a full block of padding is added: 20016.
    EXPECT_EQ(ReadFile(output).size(), 20016);
}
