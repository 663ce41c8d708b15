// The modes, padding and files around the cipher module's blocks: the rest
// of the program sees only TRC6, so the library stays a detail of how a
// block is encrypted.

#include "exchange/backup/rc6.h"

#include "exchange/backup/RC6Blocks.h"
#include "link/core/StrmPrcs.h"
#include "link/core/TextEncoding.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <string.h>

namespace Zandrel {

namespace {

int Rc6KeyBytes(TKeySize size)
{
    switch (size) {
    case TKeySize::Small128:
        return 16;
    case TKeySize::Med192:
        return 24;
    case TKeySize::Large256:
        break;
    }
    return 32;
}

// Reads until the buffer is full or the input has no more; -1 on an error.
qint64 Rc6ReadChunk(QIODevice &input, std::uint8_t *buffer, qint64 size)
{
    qint64 filled = 0;
    while (filled < size) {
        const qint64 got = input.read(reinterpret_cast<char *>(buffer) + filled, size - filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

} // namespace

class TRC6::Engine
{
public:
    std::unique_ptr<IRC6Blocks> cipher = MakeRC6Blocks();
};

QByteArray RC6PasswordBytes(QStringView password)
{
    return FitsWindows1252(password) ? AnsiCodec::fromUnicode(password.toString()) : password.toUtf8();
}

TRC6::TRC6() = default;

// The library's key table wipes itself when it goes.
TRC6::~TRC6()
{
    Burn();
}

void TRC6::SetKey(const QByteArray &keyText)
{
    if (keyText.isEmpty() || keyText.size() > MaxKeyTextBytes)
        throw EKeyError(QCoreApplication::translate("BackupFile", "RC6: Key must be between 1 and 156 bytes"));
    KeySchedule(keyText);
    keySet_ = true;
}

void TRC6::SetIV(const QByteArray &text)
{
    iv_.fill(0);
    for (qsizetype i = 0; i < text.size(); ++i)
        iv_[std::size_t(i % BlockSize)] ^= std::uint8_t(text[i]);
    ivSet_ = true;
}

void TRC6::Burn()
{
    keySet_ = false;
    ivSet_ = false;
    explicit_bzero(iv_.data(), iv_.size());
    explicit_bzero(chunk_.data(), chunk_.size());
    engine_.reset();
}

void TRC6::CheckReady() const
{
    if (!keySet_)
        throw EKeyError(QStringLiteral("RC6: Key not set"));
    if (cipherMode_ != TCipherMode::ECB && !ivSet_)
        throw EKeyError(QStringLiteral("RC6: IV not set"));
}

void TRC6::KeySchedule(const QByteArray &keyText)
{
    // The key is b bytes whatever the text's length: the text is cut or
    // filled with zeros, so b alone decides the schedule's word count.
    const int keyBytes = Rc6KeyBytes(keySize_);
    std::array<std::uint8_t, 32> key{};
    std::memcpy(key.data(), keyText.constData(), std::size_t(std::min<qsizetype>(keyText.size(), keyBytes)));
    if (!engine_)
        engine_ = std::make_unique<Engine>();
    engine_->cipher->SetKey(key.data(), std::size_t(keyBytes));
    explicit_bzero(key.data(), key.size());
}

void TRC6::EncryptBlock(std::uint8_t *block) const
{
    if (!engine_)
        throw EKeyError(QStringLiteral("RC6: Key not set"));
    engine_->cipher->ProcessAndXorBlock(block, nullptr, block);
}

void TRC6::EncryptChunk(int count)
{
    CheckReady();
    if (!engine_)
        throw EKeyError(QStringLiteral("RC6: Key not set"));
    if (count < BlockSize)
        return;
    EncryptBlocks(chunk_.data(), chunk_.data(), std::size_t(count - count % BlockSize));
}

void TRC6::EncryptBlocks(const std::uint8_t *in, std::uint8_t *out, std::size_t length)
{
    IRC6Blocks &cipher = *engine_->cipher;
    std::uint8_t *const iv = iv_.data();
    // The block cipher's run over many blocks, with its input XORed before
    // each block, is CBC when the block before is what is XORed: the first
    // block takes the vector, each later one the block just encrypted
    // before it. One call per run keeps the chain as fast as the library's
    // own mode.
    switch (cipherMode_) {
    case TCipherMode::ECB:
        cipher.ProcessBlocks(in, nullptr, out, length, false);
        break;
    case TCipherMode::CBC:
        cipher.ProcessBlocks(in, iv, out, BlockSize, true);
        if (length > std::size_t(BlockSize))
            cipher.ProcessBlocks(in + BlockSize, out, out + BlockSize, length - BlockSize, true);
        std::memcpy(iv, out + length - BlockSize, BlockSize);
        break;
    case TCipherMode::CFB:
        for (std::size_t offset = 0; offset < length; offset += BlockSize) {
            cipher.ProcessAndXorBlock(iv, in + offset, out + offset);
            std::memcpy(iv, out + offset, BlockSize);
        }
        break;
    case TCipherMode::OFB:
        for (std::size_t offset = 0; offset < length; offset += BlockSize) {
            cipher.ProcessAndXorBlock(iv, nullptr, iv);
            for (int i = 0; i < BlockSize; ++i)
                out[offset + std::size_t(i)] = in[offset + std::size_t(i)] ^ iv[i];
        }
        break;
    }
}

void TRC6::EncryptWholeBlocks(const std::uint8_t *in, std::uint8_t *out, std::size_t length)
{
    CheckReady();
    if (!engine_)
        throw EKeyError(QStringLiteral("RC6: Key not set"));
    if (length >= std::size_t(BlockSize))
        EncryptBlocks(in, out, length - length % BlockSize);
}

void TRC6::EncryptLastBlock(QByteArrayView rest, std::uint8_t *out)
{
    CheckReady();
    if (!engine_)
        throw EKeyError(QStringLiteral("RC6: Key not set"));
    // An input of whole blocks gets one more block of sixteen 16s, so the
    // padding can always be taken off again.
    const int count = int(rest.size() % BlockSize);
    std::uint8_t *const last = chunk_.data();
    if (count > 0)
        std::memcpy(last, rest.data() + rest.size() - count, std::size_t(count));
    std::memset(last + count, BlockSize - count, std::size_t(BlockSize - count));
    EncryptBlocks(last, out, BlockSize);
    explicit_bzero(last, BlockSize);
}

void TRC6::EncryptAppend(QByteArrayView plain, QByteArray &out)
{
    CheckReady();
    const qsizetype whole = plain.size() - plain.size() % BlockSize;
    const qsizetype start = out.size();
    out.resize(start + whole + BlockSize);
    auto *const target = reinterpret_cast<std::uint8_t *>(out.data()) + start;
    EncryptWholeBlocks(reinterpret_cast<const std::uint8_t *>(plain.data()), target, std::size_t(whole));
    EncryptLastBlock(plain.sliced(whole), target + whole);
}

void TRC6::EncryptFile(QIODevice &input, QIODevice &output)
{
    CheckReady();
    if (!input.isReadable())
        throw EFileError(QStringLiteral("RC6: Input file not found"));
    if (!output.isWritable())
        throw EFileError(QStringLiteral("RC6: Could not open output file"));
    for (;;) {
        qint64 count = Rc6ReadChunk(input, chunk_.data(), ChunkSize);
        if (count < 0)
            throw EReadError(input.errorString());
        // A chunk that ends the input is padded to whole blocks; an input of
        // whole blocks gets one more block of sixteen 16s, so the padding can
        // always be taken off again.
        const bool last = count < ChunkSize || input.atEnd();
        if (last) {
            const int pad = BlockSize - int(count % BlockSize);
            std::memset(chunk_.data() + count, pad, std::size_t(pad));
            count += pad;
        }
        EncryptChunk(int(count));
        if (output.write(reinterpret_cast<const char *>(chunk_.data()), count) != count)
            throw EFileError(QStringLiteral("RC6: Error writing output file"));
        if (last)
            return;
    }
}

void TRC6::EncryptFile(const QString &inputName, const QString &outputName)
{
    CheckReady();
    QFile input(inputName);
    if (!input.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("RC6: Input file not found"));
    const auto encrypt = [this, &input](QIODevice &file, QString *) {
        EncryptFile(input, file);
        return true;
    };
    switch (SaveFileAtomically(outputName, encrypt)) {
    case SaveResult::Saved:
        return;
    case SaveResult::NotOpened:
        throw EFileError(QStringLiteral("RC6: Could not open output file"));
    case SaveResult::NotWritten:
        break;
    }
    throw EFileError(QStringLiteral("RC6: Error writing output file"));
}

} // namespace Zandrel
