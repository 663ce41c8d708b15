// The texts of the compression engine's errors.

#include "link/compress/CompressErrors.h"

#include "link/compress/compress.h"

#include <QString>

EUnableToCompress::EUnableToCompress()
    : ECompressError(QStringLiteral("Could not compress data, will store instead"))
{
}

EUnrecognizedCompressionMethod::EUnrecognizedCompressionMethod(const QByteArray &methodId)
    : ECompressError(QStringLiteral("Unrecognized compression method: \"%1\" in header")
                         .arg(QString::fromLatin1(methodId)))
{
}

EInvalidHeaderArchiveType::EInvalidHeaderArchiveType()
    : ECompressError(QStringLiteral("Expand can't handle caMulti archive type in compressed header"))
{
}

EBadChecksum::EBadChecksum() : ECompressError(QStringLiteral("Bad checksum during expansion -- data may be invalid"))
{
}

EArchiveTooLarge::EArchiveTooLarge(qint64 claimed)
    : EBadChecksum(QStringLiteral("Archive claims %1 bytes, more than the %2 bytes it may expand to")
                       .arg(claimed)
                       .arg(MaxExpandedSize))
{
}

EInvalidKey::EInvalidKey() : ECompressError(QStringLiteral("File locked -- valid key required")) {}

ELZHBadDecodeTable::ELZHBadDecodeTable() : ECompressError(QStringLiteral("Bad decode table in archive!")) {}

ECompressDataEnded::ECompressDataEnded() : ECompressError(QStringLiteral("Compressed data ended early")) {}
