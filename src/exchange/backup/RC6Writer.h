#pragma once
// An encrypting device: bytes written to it reach the output encrypted by a
// ready TRC6 in its mode, the chain carried on, and Finish adds the padded
// last block as the file cipher pads a file. The output gets the same bytes
// as TRC6::EncryptAppend would make of everything written.
//
// Whole blocks go on in pieces as they come, so the cipher rides on the
// write: each piece reaches the output at once, and when the output is a
// file, the disk is set to work on it while the next piece is encrypted, so
// the save's final flush waits only for the last piece instead of the whole
// file. A piece is encrypted where it lies; nothing of the plain bytes stays
// behind in this device.

#include "exchange/backup/rc6.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace Zandrel {

class TRC6Writer : public QIODevice
{
public:
    // Bytes encrypted and handed to the output at a time.
    static constexpr qsizetype PieceSize = 256 * 1024;

    // Raises EKeyError when `cipher` is not ready. Opened for writing; both
    // the cipher and the output stay the caller's and must outlive this.
    TRC6Writer(TRC6 &cipher, QIODevice &output);
    ~TRC6Writer() override;

    bool isSequential() const override { return true; }

    // Everything written so far and the padded last block to the output;
    // false with the output's reason when it refused bytes, now or before.
    // Nothing may be written after.
    bool Finish(QString *reason = nullptr);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    // Encrypts `length` bytes of whole blocks from `plain` into the piece and
    // hands them on; false when the output refused them.
    bool PassOn(const char *plain, qsizetype length);
    bool Refused();

    TRC6 &cipher_;
    QIODevice &output_;
    QByteArray piece_;     // the plain bytes waiting, then their encryption
    qsizetype waiting_ = 0; // plain bytes at the piece's start
    bool refused_ = false;
};

} // namespace Zandrel
