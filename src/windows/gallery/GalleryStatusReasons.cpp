// What the file service's statuses mean to the user: the one table every
// gallery command words its failures from.

#include "windows/gallery/GalleryCommands.h"

#include "link/phone/n7650sys.h"
#include "windows/gallery/GalleryTexts.h"

QString GalleryStatusReason(int status, const QString &path)
{
    switch (status) {
    case fsDone:
    case fsNotFound:
        return {};
    case 14:
    case 22:
        return GalleryTr("The file locked or already in use.");
    case 18:
    case 21:
        return GalleryTr("Drive \"%1\" is read-only or not accessible").arg(path.left(2).toUpper());
    case 28:
        return GalleryTr("A filename cannot contain any of the following characters: \\ / : * ? \" < > |");
    default:
        return GalleryTr("Unknown error.");
    }
}
