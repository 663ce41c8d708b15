#pragma once
// The icons of file types, for the gallery's grid and tiles, the report
// menus and the dialogs that show a file. A type is told by the file's name
// (its MIME type by extension), never by writing or opening a file, and its
// icon comes from the desktop's icon theme, else the generic file icon.
// Every type met gets one place in the program's icon list; that place is
// the "icon index" the views keep.

#include <QIcon>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

// The flags of GetShellIconIndex.
enum TShellIconFlag : int {
    sifSmallIcon = 1, // the views' small size (16 pixels), else 32
    sifOpenIcon = 2,  // a folder's open variant
};

class TFileTypeIconList
{
public:
    // The generic file icon's place, also that of every type the desktop
    // does not know.
    static constexpr int GenericIndex = 0;

    // The program's one list.
    static TFileTypeIconList &Instance();

    // The place of the type of `path` (a folder when it is one on disk),
    // added on first use.
    int IndexOf(const QString &path, bool open);
    // A null icon for a place not in the list.
    QIcon Icon(int index) const;
    int Count() const { return int(icons_.size()); }

private:
    TFileTypeIconList();
    int IndexOfKey(const QString &key, const QIcon &icon);

    QList<QIcon> icons_;
    QHash<QString, int> indexes_;
};

// The icon index of the file's type, or -1 for an empty path.
int GetShellIconIndex(const QString &path, int flags);
// The icon of the file's type, whether the file exists or not (nothing is
// created to ask); a null icon for an empty path.
QIcon GetFileTypeIcon(const QString &path, bool small);
// The icon of the file's type as a picture of 32 pixels, or 16 when not
// `large`; a null picture for an empty path.
QPixmap GetShellIconBitmap(const QString &path, bool large);
