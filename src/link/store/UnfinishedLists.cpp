/*
 * Ties each list of half-made work to one phone and one folder on disk, and hands out its records
 * only when that tie holds. The owner text built from the folder's identity becomes the first line
 * of a list; on reading, that line must equal the one built for the present folder byte for byte.
 * A list that fails this is logged and left in place, while dropping the lists removes them
 * whoever owns them.
 */
#include "link/store/UnfinishedLists.h"

#include "link/core/TraceLog.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/RegularFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

const QByteArray OwnerMark = QByteArrayLiteral("Owner");

} // namespace

QByteArray UnfinishedListOwner(const QString &imei, const QString &folder)
{
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QByteArray();
    // The birth time tells a folder from a later one that took a freed
    // inode; a file system without one still has device and inode.
    const QDateTime born = QFileInfo(folder).birthTime();
    // IMEI "123" on device 5, inode 77, without a birth time gives "123", a TAB and "5:77:0". Any
    // change to this format disowns the lists already on disk.
    return imei.toLatin1() + '\t' + QByteArray::number(quint64(info.st_dev)) + ':'
           + QByteArray::number(quint64(info.st_ino)) + ':'
           + QByteArray::number(born.isValid() ? born.toMSecsSinceEpoch() : 0);
}

QByteArray UnfinishedListOwnerLine(const QByteArray &owner)
{
    return OwnerMark + '\t' + owner;
}

bool IsUnfinishedListOwnerLine(const QByteArray &line)
{
    return line.startsWith(OwnerMark + '\t');
}

bool IsOwnUnfinishedList(const QByteArray &firstLine, const QByteArray &owner)
{
    // The empty owner is refused first; otherwise a list whose first line is just the mark and a
    // TAB would match a folder whose identity could not be read.
    return !owner.isEmpty() && firstLine == UnfinishedListOwnerLine(owner);
}

bool ReadUnfinishedListLines(const QString &fileName, qint64 limit, QList<QByteArray> &lines)
{
    lines.clear();
    QFile file(fileName);
    if (!OpenRegularFileForReading(file) || file.size() > limit)
        return false;
    // A closing line end leaves one empty element at the end, and an empty file gives a single
    // empty line; ReadUnfinishedRecords skips empty lines without counting them as unreadable.
    lines = file.readAll().split('\n');
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return true;
}

void ReadUnfinishedRecords(const QString &fileName, qint64 limit, const QByteArray &owner, const QString &what,
                           const std::function<bool(const QList<QByteArray> &)> &take)
{
    QList<QByteArray> lines;
    if (!ReadUnfinishedListLines(fileName, limit, lines))
        return;
    if (lines.isEmpty() || !IsOwnUnfinishedList(lines.first(), owner)) {
        CallLogger.Log(QStringLiteral("The list of %1 was not kept for this phone here: it is not taken").arg(what));
        return;
    }
    int skipped = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty() && !take(lines.at(i).split('\t')))
            ++skipped;
    if (skipped > 0)
        CallLogger.Log(QStringLiteral("Lines of the %1 that did not read: %2").arg(what).arg(skipped));
}

void DropUnfinishedLists(const QString &folder)
{
    for (const char *name : {UnfinishedMessagesFileName, MessagesInDoubtFileName, UnfinishedUploadsFileName,
                             RenamesInDoubtFileName, ContactCreatesFileName, CalendarCreatesFileName,
                             ToDoCreatesFileName}) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(name);
        const QFileInfo info(file);
        // A link to nothing does not "exist", so it is tested for separately. Removing a link
        // takes away the link, not the file it points to.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (QFile::remove(file))
            CallLogger.Log(QStringLiteral("A list of half-made work of another folder was dropped: ") + file);
        else
            CallLogger.Log(QStringLiteral("A list of half-made work of another folder could not be dropped: ")
                           + file);
    }
}
