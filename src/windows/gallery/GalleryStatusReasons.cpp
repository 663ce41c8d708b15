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
        return GalleryFormTexts::tr("The file locked or already in use.");
    case 18:
    case 21:
        return GalleryFormTexts::tr("Drive \"%1\" is read-only or not accessible").arg(path.left(2).toUpper());
    case 28:
        return GalleryFormTexts::tr("A filename cannot contain any of the following characters: \\ / : * ? \" < > |");
    default:
        return GalleryFormTexts::tr("Unknown error.");
    }
}

QString GalleryWriteFailureLine(int status, const QString &name, const QString &path)
{
    // The phone's "disk full" belongs to writes only.
    const QString reason = status == 26 ? GalleryFormTexts::tr("There is not enough space on drive \"%1\".")
                                              .arg(path.left(2).toUpper())
                                        : GalleryStatusReason(status == fsDone || status == fsNotFound ? fsNoReply : status, path);
    return GalleryFormTexts::tr("Cannot write \"%1\": %2").arg(name, reason);
}
