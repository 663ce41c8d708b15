#include "shell/ResellerLogo.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"
#include "platform/RegularFiles.h"

namespace {

// A logo of some hundred by some dozen pixels is a few kilobytes.
constexpr qint64 ResellerLogoLimit = 4 << 20;

} // namespace

QPixmap ReadResellerLogo()
{
    QByteArray bytes;
    QString why;
    QPixmap logo;
    const TKeptFileRead read
        = ReadKeptFile(Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg")), ResellerLogoLimit, bytes, &why);
    if (read == TKeptFileRead::Refused)
        CallLogger.Log(QStringLiteral("ReadResellerLogo - ") + why);
    else if (read == TKeptFileRead::Read && !logo.loadFromData(bytes))
        CallLogger.Log(QStringLiteral("ReadResellerLogo - Data/rlogo.jpg is no picture"));
    return logo;
}
