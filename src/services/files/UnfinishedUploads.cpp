/*
 * Keeps the list of unfinished uploads as text lines on disk and reads it back with distrust. Load
 * checks the file's size, then its owner line, then each line's fields and names, and hands on
 * what passes. Remember and Forget start from such a Load, change the list in memory and pass it
 * to Keep, which writes it whole. The object holds no entries between calls, so a second object on
 * the same file sees each change. Entries are matched by volume and by path without regard to
 * case.
 */
#include "services/files/UnfinishedUploads.h"

#include "link/core/Converters.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheSaves.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/RegularFiles.h"
#include "link/store/UnfinishedLists.h"
#include "services/files/n7650files.h"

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

// One file: the same path on the same volume.
bool SameFile(const TUnfinishedUpload &a, const TUnfinishedUpload &b)
{
    return a.VolumeId == b.VolumeId && SamePhonePath(a.Path, b.Path);
}

QByteArray UnfinishedText(const QList<TUnfinishedUpload> &files)
{
    QByteArray text;
    // Hex keeps a TAB or line break in a name from splitting the line. A temporary copy's empty
    // target leaves two TABs side by side: path, TAB, TAB, volume.
    for (const TUnfinishedUpload &file : files)
        text += WideStrToHex(file.Path) + '\t' + WideStrToHex(file.Target) + '\t' + QByteArray::number(file.VolumeId)
                + "\r\n";
    return text;
}

// The path is one of the names `name` gives beside `target`.
bool IsNameBeside(const QString &path, const QString &target, QString (*name)(const QString &, int))
{
    // Load accepts only what this loop can make again. Lowering WorkingNameAttempts would
    // therefore drop listed files that were given a higher number.
    for (int attempt = 1; attempt <= TFileManager::WorkingNameAttempts; ++attempt)
        if (SamePhonePath(path, name(target, attempt)))
            return true;
    return false;
}

} // namespace

bool IsPhoneFilePath(const QString &path)
{
    // Four characters are the least, "X:\" and one more, so a bare drive is refused; the size is
    // tested first because the indexes after it need it.
    if (path.size() < 4 || !path.at(0).isLetter() || path.at(0).unicode() > 0x7F || path.at(1) != QLatin1Char(':')
        || path.at(2) != QLatin1Char('\\'))
        return false;
    // An empty part fails the test below, so a doubled or trailing "\" refuses the path:
    // "E:\Images\" splits into "Images" and "".
    const QStringList names = path.mid(3).split(QLatin1Char('\\'));
    return std::all_of(names.cbegin(), names.cend(), [](const QString &name) {
        return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && std::none_of(name.cbegin(), name.cend(), [](QChar c) {
                   return c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char(':')
                       || c == QLatin1Char('*') || c == QLatin1Char('?');
               });
    });
}

bool TUnfinishedUpload::IsWorkingName() const
{
    if (!Target.isEmpty())
        return IsPhoneFilePath(Target) && IsNameBeside(Path, Target, &TFileManager::SetAsideName);
    // A temporary copy's target is its own name without the suffix.
    const qsizetype suffix = Path.lastIndexOf(QLatin1Char('.'));
    if (suffix < 0)
        return false;
    // The cut is only a guess at the target: "C:\a.b\c" gives "C:\a". The comparison with the
    // names made from it decides.
    const QString target = Path.left(suffix);
    return IsPhoneFilePath(target) && IsNameBeside(Path, target, &TFileManager::UploadTempName);
}

TUnfinishedUploads::TUnfinishedUploads(QString fileName, QString imei, QString folder)
    : fileName_(std::move(fileName)), imei_(std::move(imei)), folder_(std::move(folder))
{
}

QList<TUnfinishedUpload> TUnfinishedUploads::Load(bool *dropped) const
{
    QList<TUnfinishedUpload> files;
    if (dropped)
        *dropped = false;
    if (fileName_.isEmpty())
        return files;
    QFile file(fileName_);
    if (!OpenRegularFileForReading(file) || file.size() > UnfinishedFileLimit)
        return files;
    QList<QByteArray> lines = file.readAll().split('\n');
    // Not trimmed: a temporary copy's target is empty, and its TAB ends the
    // line.
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    if (lines.isEmpty() || !IsOwnUnfinishedList(lines.first(), UnfinishedListOwner(imei_, folder_))) {
        // An empty file held no lines to lose, so it is neither logged nor reported as dropped.
        if (file.size() > 0) {
            if (dropped)
                *dropped = true;
            CallLogger.Log(QStringLiteral("A list of unfinished uploads not kept for this phone here was dropped"));
        }
        return files;
    }
    lines.removeFirst();
    for (const QByteArray &line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split('\t');
        // An older list has no volume id: its lines keep 0.
        bool volumeRead = fields.size() == 2;
        const quint32 volume = fields.size() == 3 ? fields[2].toUInt(&volumeRead) : 0;
        // The CR LF after the last entry leaves one empty line with a single field. It is skipped
        // here without setting `dropped`, else each Forget would rewrite the file.
        if ((fields.size() != 2 && fields.size() != 3) || !volumeRead) {
            if (dropped && !line.isEmpty())
                *dropped = true;
            continue;
        }
        const TUnfinishedUpload upload{HexToWideStr(fields[0]), HexToWideStr(fields[1]), volume};
        if (upload.IsWorkingName()) {
            files.append(upload);
        } else if (!line.isEmpty()) {
            if (dropped)
                *dropped = true;
            CallLogger.Log(QStringLiteral("An unfinished upload not of the program's making was dropped: ")
                           + upload.Path);
        }
    }
    return files;
}

void TUnfinishedUploads::Remember(const TUnfinishedUpload &file)
{
    if (fileName_.isEmpty() || file.Path.isEmpty())
        return;
    QList<TUnfinishedUpload> files = Load();
    // The old line goes before the new one is added, so a file has one line at most, with its
    // latest target.
    files.removeIf([&file](const TUnfinishedUpload &listed) { return SameFile(listed, file); });
    files.append(file);
    Keep(files);
}

void TUnfinishedUploads::Forget(const QList<TUnfinishedUpload> &gone)
{
    if (fileName_.isEmpty())
        return;
    bool dropped = false;
    QList<TUnfinishedUpload> files = Load(&dropped);
    const qsizetype removed = files.removeIf([&gone](const TUnfinishedUpload &listed) {
        return std::any_of(gone.cbegin(), gone.cend(),
                           [&listed](const TUnfinishedUpload &file) { return SameFile(listed, file); });
    });
    // With nothing removed the file is still rewritten when Load dropped something, which is how
    // foreign lines leave the disk.
    if (removed > 0 || dropped)
        Keep(files);
}

bool TUnfinishedUploads::Keep(const QList<TUnfinishedUpload> &files) const
{
    QString reason;
    QByteArray text;
    // For an empty list the text stays empty, without even an owner line, and the folder is not
    // created.
    if (!files.isEmpty()) {
        // The owner names the folder as it stands: made first when missing.
        CreateFolderPath(folder_);
        text = UnfinishedListOwnerLine(UnfinishedListOwner(imei_, folder_)) + "\r\n" + UnfinishedText(files);
    }
    const bool kept = Zandrel::KeepCacheList(fileName_, text, &reason);
    if (!kept)
        CallLogger.Log(QStringLiteral("The unfinished uploads were not kept: ") + reason);
    return kept;
}
