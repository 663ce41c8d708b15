// "CallslogNames.dat": the names the phone gave the directions at the last
// read. The events in "Callslog.dat" keep the phone's own direction texts
// (the file's layout is fixed), and a phone that names them otherwise than
// the standard names needs its names back after a restart, before the next
// read, for its missed calls to read as missed.

#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"
#include "platform/RegularFiles.h"
#include "platform/AtomicFile.h"
#include "services/log/CallsLogFile.h"
#include "services/log/n7650log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString DirectionNamesTag = QStringLiteral("$%#N");
constexpr int NamedDirectionCount = 3;

} // namespace

QByteArray T7650Log::DirectionNamesToBytes() const
{
    QByteArray out;
    CallsLogFile::PutString(out, DirectionNamesTag);
    for (int slot = 0; slot < NamedDirectionCount; ++slot)
        CallsLogFile::PutString(out, PhoneDirectionNames[size_t(slot)]);
    return out;
}

bool T7650Log::LoadDirectionNamesFromBytes(const QByteArray &bytes)
{
    CallsLogFile::TReader in(bytes);
    QString tag;
    std::array<QString, 4> names;
    in.String(tag);
    for (int slot = 0; slot < NamedDirectionCount; ++slot)
        in.String(names[size_t(slot)]);
    const bool whole = !in.Failed() && tag == DirectionNamesTag;
    PhoneDirectionNames = whole ? names : std::array<QString, 4>{};
    DirectionNamesModified = false;
    return whole;
}

bool T7650Log::SaveDirectionNamesToFile(const QString &path, QString *error) const
{
    const QByteArray bytes = DirectionNamesToBytes();
    const auto write = [&bytes](QIODevice &device, QString *reason) {
        return Zandrel::WriteAllTo(device, bytes, reason);
    };
    QString reason;
    if (Zandrel::SaveFileAtomically(path, write, &reason) == Zandrel::SaveResult::Saved)
        return true;
    if (error)
        *error = QCoreApplication::translate("CallsLog", "\"%1\" could not be written: %2")
                     .arg(QFileInfo(path).fileName(), reason);
    return false;
}

void T7650Log::LoadDirectionNamesFromFile(const QString &path)
{
    QFile file(path);
    if (!file.exists() && !QFileInfo(path).isSymLink()) {
        PhoneDirectionNames = {};
        DirectionNamesModified = false;
        UnreadCacheFiles.LoadedWhole(path);
        return;
    }
    // Until the next read brings the names again, only the standard names
    // read as directions. What did not read whole is kept aside, as every
    // cache is.
    QString why;
    QByteArray bytes;
    if (OpenRegularFileForReading(file, &why)) {
        why = CacheFileSizeRefusal(file, path);
        if (why.isEmpty())
            bytes = file.readAll();
    }
    if (LoadDirectionNamesFromBytes(bytes)) {
        UnreadCacheFiles.LoadedWhole(path);
        return;
    }
    CallLogger.Log(QStringLiteral("Direction names not read from \"%1\"").arg(QFileInfo(path).fileName()));
    UnreadCacheFiles.LoadedInPart(
        path, why.isEmpty() ? QCoreApplication::translate("CallsLog", "damaged or cut short") : why, Now());
}
