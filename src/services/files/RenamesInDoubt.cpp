/*
 * Keeps a file of phone renames that are in doubt, belonging to one phone and one data folder.
 * Load reads it through checks of size, owner and form. Remember and Forget load the list, change
 * it in memory and have Keep write the whole file anew. No list is held between calls, so what the
 * file says is what counts. With an empty file name nothing is read or written.
 */
#include "services/files/RenamesInDoubt.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "link/store/UnfinishedLists.h"
#include "services/files/UnfinishedUploads.h"

#include <utility>

namespace {

// More than any number of lost answers could leave; a longer file is not ours.
constexpr qint64 RenamesFileLimit = 64 * 1024;

// Case does not tell phone paths apart, but the volume id does: the same two paths on another card
// are a different rename.
bool SameRename(const TRenameInDoubt &a, const TRenameInDoubt &b)
{
    return a.VolumeId == b.VolumeId && a.OldPath.compare(b.OldPath, Qt::CaseInsensitive) == 0
        && a.NewPath.compare(b.NewPath, Qt::CaseInsensitive) == 0;
}

// A rename is one name given for another in the same folder.
bool IsRenameInOneFolder(const TRenameInDoubt &rename)
{
    if (!IsPhoneFilePath(rename.OldPath) || !IsPhoneFilePath(rename.NewPath))
        return false;
    const qsizetype oldCut = rename.OldPath.lastIndexOf(QLatin1Char('\\'));
    const qsizetype newCut = rename.NewPath.lastIndexOf(QLatin1Char('\\'));
    // A rename of "E:\Images\a.jpg" to "e:\images\b.jpg" passes; a new path under "E:\Sounds\"
    // would be a move and does not.
    return rename.OldPath.left(oldCut).compare(rename.NewPath.left(newCut), Qt::CaseInsensitive) == 0;
}

} // namespace

TRenamesInDoubt::TRenamesInDoubt(QString fileName, QString imei, QString folder)
    : fileName_(std::move(fileName)), imei_(std::move(imei)), folder_(std::move(folder))
{
}

QList<TRenameInDoubt> TRenamesInDoubt::Load() const
{
    QList<TRenameInDoubt> renames;
    QList<QByteArray> lines;
    if (fileName_.isEmpty() || !ReadUnfinishedListLines(fileName_, RenamesFileLimit, lines) || lines.isEmpty())
        return renames;
    if (!IsOwnUnfinishedList(lines.first(), UnfinishedListOwner(imei_, folder_))) {
        CallLogger.Log(QStringLiteral("A list of renames in doubt not kept for this phone here was passed over"));
        return renames;
    }
    lines.removeFirst();
    for (const QByteArray &line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split('\t');
        bool volumeRead = false;
        const quint32 volume = fields.size() == 3 ? fields[2].toUInt(&volumeRead) : 0;
        // Splitting gives at least one field even for an empty line, so the first may be read
        // unasked. A line without exactly three fields leaves volumeRead false and is passed over
        // below.
        const TRenameInDoubt rename{HexToWideStr(fields[0]), fields.size() > 1 ? HexToWideStr(fields[1]) : QString(),
                                    volume};
        if (volumeRead && IsRenameInOneFolder(rename))
            renames.append(rename);
        else if (!line.isEmpty())
            CallLogger.Log(QStringLiteral("A line of the renames in doubt that is no rename was passed over"));
    }
    return renames;
}

bool TRenamesInDoubt::Remember(const TRenameInDoubt &rename)
{
    if (fileName_.isEmpty() || !IsRenameInOneFolder(rename))
        return false;
    QList<TRenameInDoubt> renames = Load();
    // An equal entry is taken out first, so a repeated rename stands in the list once, at its end.
    renames.removeIf([&rename](const TRenameInDoubt &listed) { return SameRename(listed, rename); });
    renames.append(rename);
    return Keep(renames);
}

void TRenamesInDoubt::Forget(const TRenameInDoubt &rename)
{
    if (fileName_.isEmpty())
        return;
    QList<TRenameInDoubt> renames = Load();
    // The file is rewritten only when an entry was really removed.
    if (renames.removeIf([&rename](const TRenameInDoubt &listed) { return SameRename(listed, rename); }) > 0)
        Keep(renames);
}

bool TRenamesInDoubt::Keep(const QList<TRenameInDoubt> &renames) const
{
    QByteArray text;
    if (!renames.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        CreateFolderPath(folder_);
        text = UnfinishedListOwnerLine(UnfinishedListOwner(imei_, folder_)) + "\r\n";
        // The paths are written in hex, so a tab or line break in a name cannot upset the three
        // fields that Load splits.
        for (const TRenameInDoubt &rename : renames)
            text += WideStrToHex(rename.OldPath) + '\t' + WideStrToHex(rename.NewPath) + '\t'
                    + QByteArray::number(rename.VolumeId) + "\r\n";
    }
    QString reason;
    const bool kept = Zandrel::KeepCacheList(fileName_, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The renames in doubt were not kept: ") + reason);
    return kept;
}
