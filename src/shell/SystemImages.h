#pragma once
// The desktop's small icons of file types and program files, for menu items
// and list rows: one list of icons (the "icon index" is a place in it) and a
// cache by upper-case extension or file name, so that a long list asks the
// MIME database and the icon theme once a type.

#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

// The desktop's icon for a file of that name (its type told by the name
// alone, nothing written or opened); a null icon when the desktop has none.
// A name without an icon is not looked for again until the icon theme (its
// name or search paths) changes.
QIcon DesktopFileIcon(const QString &fileName);

class TSystemImages
{
public:
    using TLookup = std::function<QIcon(const QString &fileName)>;

    explicit TSystemImages(TLookup lookup = DesktopFileIcon) : lookup_(std::move(lookup)) {}

    // The program's one list, as the main window and the section windows
    // share it.
    static TSystemImages &Instance();

    // The icon index of files ending in "." + `extension`, -1 when the
    // desktop has no icon for the type. Only found icons are cached, so a
    // type that gains a handler later is asked again.
    int GetFileTypeIconIndex(const QString &extension);
    // The same for a whole file name; -1 for a name of blanks.
    int GetFileIconIndex(const QString &fileName);
    // The icon of the first of `extensions` that has one ("slk", then
    // "sylk"); a null icon when none has.
    QIcon FirstFileTypeIcon(const QStringList &extensions);

    QIcon Icon(int index) const { return index >= 0 && index < icons_.size() ? icons_.at(index) : QIcon(); }
    int Count() const { return int(icons_.size()); }

    // Replaces the look-up (tests); clears the cache.
    void SetLookup(TLookup lookup);

private:
    int IndexOf(const QString &key, const QString &fileName);

    TLookup lookup_;
    QList<QIcon> icons_;
    // Sorted by key, so a look-up halves its way through a long cache.
    QMap<QString, int> cache_;
};

// The program files of the "open" commands registered for the two desktop
// mail programs whose contacts the phonebook exchanges. The emulated registry
// has no HKEY_CLASSES_ROOT, so both are empty and their items get no
// program icon.
QString GetOutlookExePath();
QString GetLotusNotesExePath();
