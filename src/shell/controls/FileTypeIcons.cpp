/*
 * Turns a path into a number in a shared list of icons and the number back into an icon or pixmap.
 * The free functions go through the one list that Instance() holds; a type key is looked up in the
 * hash, and a new key appends its icon. Entries are not removed or moved, so an index handed out
 * stays good while the program runs. Nothing here locks the list.
 */
#include "shell/controls/FileTypeIcons.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace {

QIcon StandardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style() ? QApplication::style()->standardIcon(which) : QIcon();
}

constexpr int SmallIconSize = 16;
constexpr int LargeIconSize = 32;

} // namespace

TFileTypeIconList &TFileTypeIconList::Instance()
{
    static TFileTypeIconList list;
    return list;
}

TFileTypeIconList::TFileTypeIconList()
{
    // The generic icon must be appended first, because GenericIndex is 0 and IndexOf reads that
    // place when it needs a fallback.
    icons_.append(StandardIcon(QStyle::SP_FileIcon));
    indexes_.insert(QStringLiteral("application/octet-stream"), GenericIndex);
}

// The icon counts only when the key is new; for a known key the stored one stays.
int TFileTypeIconList::IndexOfKey(const QString &key, const QIcon &icon)
{
    const auto found = indexes_.constFind(key);
    if (found != indexes_.constEnd())
        return found.value();
    icons_.append(icon);
    const int index = int(icons_.size()) - 1;
    indexes_.insert(key, index);
    return index;
}

int TFileTypeIconList::IndexOf(const QString &path, bool open)
{
    if (QFileInfo(path).isDir()) {
        // The ";open" key gives an open folder its own place beside the closed one.
        return open ? IndexOfKey(QStringLiteral("inode/directory;open"),
                                 QIcon::fromTheme(QStringLiteral("folder-open"), StandardIcon(QStyle::SP_DirOpenIcon)))
                    : IndexOfKey(QStringLiteral("inode/directory"),
                                 QIcon::fromTheme(QStringLiteral("folder"), StandardIcon(QStyle::SP_DirIcon)));
    }
    // By the name alone: the local copy may not have been fetched, and its bytes
    // come from the phone.
    static const QMimeDatabase mimeTypes;
    const QList<QMimeType> types = mimeTypes.mimeTypesForFileName(QFileInfo(path).fileName());
    if (types.isEmpty() || !types.first().isValid() || types.first().isDefault())
        return GenericIndex;
    const QMimeType &type = types.first();
    // The fallbacks nest: the type's own icon, then its generic family icon, then place 0.
    const QIcon generic = icons_.at(GenericIndex);
    const QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), generic));
    return IndexOfKey(type.name(), themed);
}

QIcon TFileTypeIconList::Icon(int index) const
{
    return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon();
}

int GetShellIconIndex(const QString &path, int flags)
{
    if (path.isEmpty())
        return -1;
    return TFileTypeIconList::Instance().IndexOf(path, (flags & sifOpenIcon) != 0);
}

QIcon GetFileTypeIcon(const QString &path, bool small)
{
    // A QIcon holds every size; the caller picks the small or large one.
    const int index = GetShellIconIndex(path, small ? sifSmallIcon : 0);
    return TFileTypeIconList::Instance().Icon(index);
}

QPixmap GetShellIconBitmap(const QString &path, bool large)
{
    const QIcon icon = GetFileTypeIcon(path, !large);
    if (icon.isNull())
        return QPixmap();
    const int size = large ? LargeIconSize : SmallIconSize;
    return icon.pixmap(size, size);
}
