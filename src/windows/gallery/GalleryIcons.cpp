/*
 * Gives out icons and icon indexes from tables kept after first use, so repeated paints cost a
 * lookup. The two picture tables are shared by the whole program and handed out by reference; the
 * file-type indexes belong to each TGalleryFileIcons and grow as new extensions turn up.
 */
#include "windows/gallery/GalleryIcons.h"

#include "link/phone/FileManager.h"
#include "shell/ThemePictures.h"
#include "shell/controls/FileTypeIcons.h"

#include <QHash>

#include <algorithm>
#include <array>

const QIcon &GalleryIcon(TGalleryIcon icon)
{
    // The order must follow TGalleryIcon, whose value is the array index: Folder 0, File 1.
    static const std::array<QIcon, 2> icons = {ThemePicture(307), ThemePicture(tpUnknownFile)};
    return icons[size_t(icon)];
}

const QIcon &GalleryImage(int index)
{
    // Kept per number: the grid asks for each row's marks on every paint.
    static const QHash<int, QIcon> pictures = [] {
        QHash<int, QIcon> made;
        for (const int number : {79, 271, 78, 297, 298, 272, 353, 264, 265, 266, 273, 274, 275, 347, 348, 349, 65,
                                 66, 335, 350})
            made.insert(number, ThemePicture(number));
        return made;
    }();
    // Static because the caller gets a reference, which must outlive the call.
    static const QIcon none;
    const auto found = pictures.constFind(index);
    return found == pictures.cend() ? none : found.value();
}

int DriveImageIndex(int driveKind)
{
    switch (driveKind) {
    case dkPhoneMemory:
    case dkROM:
        return 79;
    case dkMemoryCard:
        return 271;
    default:
        return 78;
    }
}

void TGalleryFileIcons::GetFileIcons(const QString &localFile, int &openIndex, int &index)
{
    // A file not read yet shows as a file whose type is not known.
    const QString name = localFile.isEmpty() ? QStringLiteral("file") : localFile;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension, while
    // "a.b/c.JPG" gives ".jpg".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString extension = dot > slash ? name.mid(dot).toLower() : QString();
    auto found = IconCache.constFind(extension);
    // The first file of an extension settles the index for all later ones in this object.
    if (found == IconCache.cend())
        found = IconCache.insert(extension, GetShellIconIndex(name, sifSmallIcon));
    index = found.value();
    auto open = OpenIconCache.constFind(extension);
    if (open == OpenIconCache.cend())
        open = OpenIconCache.insert(extension, GetShellIconIndex(name, sifSmallIcon | sifOpenIcon));
    openIndex = open.value();
}
