// The texts of the compression engine's errors.

#include "link/compress/CompressErrors.h"

#include "link/compress/compress.h"

#include <QCoreApplication>
#include <QString>

// Gives each engine error its fixed, translatable text, so the code that raises one passes no
// wording, only the value to show where there is one. The texts share the translation context
// "CompressErrors" and end up in the ECompressError base.
EUnableToCompress::EUnableToCompress()
    : ECompressError(QCoreApplication::translate("CompressErrors", "Could not compress data, will store instead"))
{
}

EUnrecognizedCompressionMethod::EUnrecognizedCompressionMethod(const QByteArray &methodId)
    : ECompressError(QCoreApplication::translate("CompressErrors", "Unrecognized compression method: \"%1\" in header")
                         .arg(QString::fromLatin1(methodId)))
{
}

EInvalidHeaderArchiveType::EInvalidHeaderArchiveType()
    : ECompressError(
        QCoreApplication::translate("CompressErrors", "Expand can't handle caMulti archive type in compressed header"))
{
}

EBadChecksum::EBadChecksum()
    : ECompressError(
        QCoreApplication::translate("CompressErrors", "Bad checksum during expansion -- data may be invalid"))
{
}

// Goes through the protected constructor of EBadChecksum to replace that class's text while still
// being caught as one. The first arg call fills %1 with the claimed size, the second fills %2 with
// the limit.
EArchiveTooLarge::EArchiveTooLarge(qint64 claimed)
    : EBadChecksum(QCoreApplication::translate("CompressErrors",
                                               "Archive claims %1 bytes, more than the %2 bytes it may expand to")
                       .arg(claimed)
                       .arg(MaxExpandedSize))
{
}

EInvalidKey::EInvalidKey()
    : ECompressError(QCoreApplication::translate("CompressErrors", "File locked -- valid key required"))
{
}

ELZHBadDecodeTable::ELZHBadDecodeTable()
    : ECompressError(QCoreApplication::translate("CompressErrors", "Bad decode table in archive!"))
{
}

ECompressDataEnded::ECompressDataEnded()
    : ECompressError(QCoreApplication::translate("CompressErrors", "Compressed data ended early"))
{
}
