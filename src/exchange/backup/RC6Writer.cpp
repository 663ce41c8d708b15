#include "exchange/backup/RC6Writer.h"

#include "platform/AtomicFile.h"

#include <QFileDevice>

#include <cstring>
#include <string.h>

namespace Zandrel {

TRC6Writer::TRC6Writer(TRC6 &cipher, QIODevice &output)
    : cipher_(cipher), output_(output), piece_(PieceSize, Qt::Uninitialized)
{
    // The cipher is checked here, so that no exception has to pass through
    // QIODevice::write.
    cipher_.CheckReady();
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TRC6Writer::~TRC6Writer()
{
    explicit_bzero(piece_.data(), std::size_t(piece_.size()));
}

qint64 TRC6Writer::writeData(const char *data, qint64 length)
{
    if (refused_)
        return -1;
    qint64 taken = 0;
    while (taken < length) {
        // A run of whole pieces goes from the caller's bytes straight into
        // the piece encrypted, without a copy of the plain bytes first.
        if (waiting_ == 0 && length - taken >= PieceSize) {
            if (!PassOn(data + taken, PieceSize))
                return -1;
            taken += PieceSize;
            continue;
        }
        const qsizetype step = qsizetype(std::min<qint64>(length - taken, PieceSize - waiting_));
        std::memcpy(piece_.data() + waiting_, data + taken, std::size_t(step));
        waiting_ += step;
        taken += step;
        if (waiting_ == PieceSize) {
            waiting_ = 0;
            if (!PassOn(piece_.constData(), PieceSize))
                return -1;
        }
    }
    return length;
}

bool TRC6Writer::Finish(QString *reason)
{
    if (!refused_) {
        const qsizetype rest = waiting_ % TRC6::BlockSize;
        const qsizetype whole = waiting_ - rest;
        waiting_ = 0;
        // The piece always has room for the last block after its whole ones:
        // a full piece was passed on when it filled.
        auto *const piece = reinterpret_cast<std::uint8_t *>(piece_.data());
        cipher_.EncryptWholeBlocks(piece, piece, std::size_t(whole));
        cipher_.EncryptLastBlock(QByteArrayView(piece_.constData() + whole, rest), piece + whole);
        if (!WriteAllTo(output_, QByteArray::fromRawData(piece_.constData(), whole + TRC6::BlockSize)))
            Refused();
    }
    close();
    if (refused_ && reason)
        *reason = errorString();
    return !refused_;
}

bool TRC6Writer::PassOn(const char *plain, qsizetype length)
{
    auto *const piece = reinterpret_cast<std::uint8_t *>(piece_.data());
    cipher_.EncryptWholeBlocks(reinterpret_cast<const std::uint8_t *>(plain), piece, std::size_t(length));
    if (!WriteAllTo(output_, QByteArray::fromRawData(piece_.constData(), length)))
        return Refused();
    if (auto *file = qobject_cast<QFileDevice *>(&output_))
        StartWritingToDisk(*file);
    return true;
}

bool TRC6Writer::Refused()
{
    refused_ = true;
    setErrorString(output_.errorString());
    return false;
}

} // namespace Zandrel
