#pragma once
// The file cipher of encrypted backups: RC6-32/20/b over a whole file in one
// of four modes, the last block padded with bytes each holding the pad's
// length. The block cipher itself is Crypto++'s; what is ours is the choice
// of key bytes, the chaining (carried from block to block, chunk to chunk and
// file to file until Burn), the padding and the files.
//
// The output has no header, no key check and no vector, as the backup file's
// format fixes it, so a wrong password cannot be told from a right one here.
// The vector comes from the password too. The key is never logged; Burn
// forgets it.

#include "platform/Exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <memory>

namespace Zandrel {

class EKeyError : public Exception
{
public:
    using Exception::Exception;
};

class EFileError : public Exception
{
public:
    using Exception::Exception;
};

enum class TCipherMode : std::uint8_t { ECB, CBC, CFB, OFB };
enum class TKeySize : std::uint8_t { Small128, Med192, Large256 };
// Kept for the forms that set it; nothing here reads it.
enum class TStringMode : std::uint8_t { smEncode, smNormal };

// The 8-bit text a password keys the cipher with: its Windows-1252 bytes,
// which the backup format keys with; a password with a character
// Windows-1252 lacks keys with its UTF-8 bytes instead, since narrowing
// would make every such character "?" and so many passwords one key.
QByteArray RC6PasswordBytes(QStringView password);

class TRC6
{
public:
    static constexpr int BlockSize = 16;
    static constexpr int ChunkSize = 4096;
    static constexpr int MaxKeyTextBytes = 156;

    TRC6();
    ~TRC6();
    TRC6(const TRC6 &) = delete;
    TRC6 &operator=(const TRC6 &) = delete;

    TCipherMode CipherMode() const { return cipherMode_; }
    void SetCipherMode(TCipherMode mode) { cipherMode_ = mode; }
    // Takes effect at the next SetKey.
    TKeySize KeySize() const { return keySize_; }
    void SetKeySize(TKeySize size) { keySize_ = size; }
    TStringMode StringMode() const { return stringMode_; }
    void SetStringMode(TStringMode mode) { stringMode_ = mode; }

    // Raises EKeyError unless the key text has 1 to 156 bytes. Leaves the
    // vector as it is.
    void SetKey(const QByteArray &keyText);
    // Any length: byte i is XORed into byte i mod 16 of a zero vector.
    void SetIV(const QByteArray &text);
    // Forgets the key, the vector and every block worked on.
    void Burn();
    // Raises EKeyError when the key, or in a chaining mode the vector, is
    // not set.
    void CheckReady() const;

    bool KeySet() const { return keySet_; }
    bool IVSet() const { return ivSet_; }
    // The chaining block as it stands.
    const std::array<std::uint8_t, BlockSize> &IV() const { return iv_; }

    // The round keys of the first b bytes of the key text (b by KeySize), the
    // missing ones zero; b alone sets the word count, not the text's length.
    void KeySchedule(const QByteArray &keyText);
    // One block in place, with the round keys of the last KeySchedule.
    void EncryptBlock(std::uint8_t *block) const;
    // The first `count` bytes of the chunk buffer in place, in the current
    // mode; `count` is a positive multiple of 16, at most ChunkSize + 16.
    void EncryptChunk(int count);
    std::uint8_t *Chunk() { return chunk_.data(); }

    // `length` bytes of whole blocks from `in` to `out` (which may be the
    // same) in the current mode, the chain carried on from the last call.
    // Raises EKeyError when not ready.
    void EncryptWholeBlocks(const std::uint8_t *in, std::uint8_t *out, std::size_t length);
    // The last 0 to 15 bytes of an input padded to one block, as a file's
    // last chunk is, encrypted to `out` (16 bytes). Raises EKeyError when
    // not ready.
    void EncryptLastBlock(QByteArrayView rest, std::uint8_t *out);

    // The whole of `plain`, padded, appended to `out`, which grows once: the
    // blocks go from the one straight into the other, chained on from the
    // last call as the device form's are, so both make the same bytes.
    // `plain` is not `out`'s own bytes. Raises EKeyError when not ready.
    void EncryptAppend(QByteArrayView plain, QByteArray &out);

    // The whole input, padded, into the output; both devices are open. Raises
    // EKeyError when not ready and EFileError with the texts of the failures.
    void EncryptFile(QIODevice &input, QIODevice &output);
    // The output file is written atomically: after a failure no output is
    // left and a file of that name stays as it was.
    void EncryptFile(const QString &inputName, const QString &outputName);

private:
    class Engine;

    // `length` bytes of whole blocks from `in` to `out` (which may be the
    // same) in the current mode, the chain carried on in the vector.
    void EncryptBlocks(const std::uint8_t *in, std::uint8_t *out, std::size_t length);

    std::unique_ptr<Engine> engine_; // the library's cipher, holding the round keys
    bool keySet_ = false;
    bool ivSet_ = false;
    std::array<std::uint8_t, BlockSize> iv_{};
    TCipherMode cipherMode_ = TCipherMode::ECB;
    TKeySize keySize_ = TKeySize::Small128;
    std::array<std::uint8_t, ChunkSize + BlockSize> chunk_{};
    TStringMode stringMode_ = TStringMode::smEncode;
};

} // namespace Zandrel
