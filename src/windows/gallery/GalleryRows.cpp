/*
 * Ties the gallery's rows to the phone's file tree and answers what a row's file is and whether
 * its body is on the computer. A row keeps a path and a card number instead of owning a tree item;
 * Resolve finds the item when asked and remembers it until some tree item is freed. RowFile builds
 * on that, and the helpers for local data work on the file it returns. They accept a null file, so
 * callers can pass on a failed lookup. A local path counts only while the file it names exists.
 */
#include "windows/gallery/GalleryRows.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "link/phone/FileTreeFrees.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

void TFileRec::Take(const TAbstractFileManager &files, const TFileTreeItem &item)
{
    Path = item.GetPath();
    // A file outside the memory card gets 0, which Resolve takes as no particular card.
    VolumeId = files.IsOnMemoryCard(Path) ? item.VolumeId : 0;
}

TFileTreeItem *TFileRec::Resolve(const TAbstractFileManager *files) const
{
    if (!files || Path.isEmpty())
        return nullptr;
    const quint64 freed = FileTreeItemsFreed();
    // The remembered item is used only for the same file service and while the count of freed
    // items hasn't moved. Any item freed since then forces a new lookup, as the pointer might
    // dangle. A failed lookup is never reused, so a file that appears later is found.
    if (item_ && itemFiles_ == files && itemFreedCount_ == freed)
        return item_;
    // FindItem looks on the card in the drive; a row listed from a card
    // looks on that card.
    item_ = VolumeId != 0 && files->Root() ? files->Root()->FindByPathKey(PathKey(Path), VolumeId)
                                           : files->FindItem(Path);
    itemFiles_ = files;
    itemFreedCount_ = freed;
    return item_;
}

const TMobileFile *RowFile(const TAbstractFileManager *files, const TFileRec &rec)
{
    const TFileTreeItem *item = rec.Resolve(files);
    return item ? item->Entry() : nullptr;
}

// Returns the place in the table, ignoring case: Tune.MP3 gives 4. No extension or an unlisted one
// gives 11, the table's size. IsPlayableSoundFormat relies on this order, so a new entry belongs
// at the end, with the 11s raised.
int MelodyFormatIndex(const QString &fileName)
{
    static const std::array<QLatin1String, 11> formats = {
        QLatin1String(".rng"), QLatin1String(".mid"), QLatin1String(".wav"), QLatin1String(".amr"),
        QLatin1String(".mp3"), QLatin1String(".awb"), QLatin1String(".aac"), QLatin1String(".au"),
        QLatin1String(".ra"),  QLatin1String(".wma"), QLatin1String(".mxmf")};
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot inside a folder name is no extension.
    if (dot < 0 || fileName.indexOf(QLatin1Char('\\'), dot) >= 0)
        return 11;
    const QString extension = fileName.mid(dot).toLower();
    const auto found = std::find(formats.begin(), formats.end(), extension);
    return found == formats.end() ? 11 : int(found - formats.begin());
}

bool IsPlayableSoundFormat(int format)
{
    // Excludes .rng, .awb and .ra by their places in the table. An unlisted format, 11, passes.
    return format != 0 && format != 5 && format != 8;
}

bool HasLocalData(const TFileRec &rec, const TMobileFile *file, int mediaKind)
{
    switch (mediaKind) {
    case 0:
        // For a picture the image held in the row decides, not the file on disk, so a row whose
        // picture isn't loaded reports no data.
        return !rec.Picture.isNull();
    case 1:
    case 2:
        return file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
    default:
        return false;
    }
}

bool NeedsReading(const TMobileFile *file)
{
    return !file || file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath);
}

bool AllFilesReadOnly(bool atRoot, const QList<const TMobileFile *> &rowFiles)
{
    if (atRoot || rowFiles.isEmpty())
        return false;
    // A row without a file counts as not writable, so a list of only such rows gives true.
    return std::none_of(rowFiles.begin(), rowFiles.end(),
                        [](const TMobileFile *file) { return file && !file->IsReadOnly; });
}

// On failure the body keeps what it held before. An empty file succeeds with an empty body.
bool LoadLocalBody(const TMobileFile *file, QByteArray &body)
{
    if (!file || file->LocalPath.isEmpty())
        return false;
    QFile local(file->LocalPath);
    if (!local.open(QIODevice::ReadOnly))
        return false;
    body = local.readAll();
    return true;
}

void LoadLocalBody(TFileRec &rec, const TMobileFile *file, int fileModelKind)
{
    if (fileModelKind == pmkSounds)
        LoadLocalBody(file, rec.MelodyData);
    else if (fileModelKind == pmkVideos)
        LoadLocalBody(file, rec.VideoData);
}

int GalleryNameMaxLength(const QString &phonePath)
{
    const qsizetype folderEnd =
        std::max(phonePath.lastIndexOf(QLatin1Char('\\')), phonePath.lastIndexOf(QLatin1Char(':')));
    // The folder and its separator use up part of 255 characters: E:\Images\a.jpg has 10 before
    // the name, which leaves 245. Without a separator the search gives -1 and the full 255 remain.
    return 255 - int(folderEnd + 1);
}

QString GalleryLocalCopy(const TAbstractFileManager *files, const QString &path)
{
    const TFileTreeItem *item = files ? files->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    if (!file || file->LocalPath.isEmpty() || !QFileInfo::exists(file->LocalPath))
        return {};
    return file->LocalPath;
}
