#include "services/files/UnfinishedUploads.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace {

// More than any number of cut writes could leave; a longer file is not ours.
constexpr qint64 UnfinishedFileLimit = 256 * 1024;

bool SamePhonePath(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray UnfinishedText(const QList<TUnfinishedUpload> &files)
{
    QByteArray text;
    for (const TUnfinishedUpload &file : files)
        text += WideStrToHex(file.Path) + '\t' + WideStrToHex(file.Target) + "\r\n";
    return text;
}

} // namespace

TUnfinishedUploads::TUnfinishedUploads(QString fileName) : fileName_(std::move(fileName)) {}

QList<TUnfinishedUpload> TUnfinishedUploads::Load() const
{
    QList<TUnfinishedUpload> files;
    if (fileName_.isEmpty())
        return files;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > UnfinishedFileLimit)
        return files;
    for (QByteArray line : file.readAll().split('\n')) {
        // Not trimmed: a temporary copy's target is empty, and its TAB ends
        // the line.
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 2)
            continue;
        const TUnfinishedUpload upload{HexToWideStr(fields[0]), HexToWideStr(fields[1])};
        if (!upload.Path.isEmpty())
            files.append(upload);
    }
    return files;
}

void TUnfinishedUploads::Remember(const TUnfinishedUpload &file)
{
    if (fileName_.isEmpty() || file.Path.isEmpty())
        return;
    QList<TUnfinishedUpload> files = Load();
    files.removeIf([&file](const TUnfinishedUpload &listed) { return SamePhonePath(listed.Path, file.Path); });
    files.append(file);
    Keep(files);
}

void TUnfinishedUploads::Forget(const QStringList &paths)
{
    if (fileName_.isEmpty() || paths.isEmpty())
        return;
    QList<TUnfinishedUpload> files = Load();
    const qsizetype removed = files.removeIf([&paths](const TUnfinishedUpload &listed) {
        return std::any_of(paths.cbegin(), paths.cend(),
                           [&listed](const QString &path) { return SamePhonePath(listed.Path, path); });
    });
    if (removed > 0)
        Keep(files);
}

bool TUnfinishedUploads::Keep(const QList<TUnfinishedUpload> &files) const
{
    QString reason;
    const bool kept =
        Zandrel::KeepCacheList(fileName_, files.isEmpty() ? QByteArray() : UnfinishedText(files), &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The unfinished uploads were not kept: ") + reason);
    return kept;
}
