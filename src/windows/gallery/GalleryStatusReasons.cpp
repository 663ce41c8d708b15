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

QString GalleryWriteFailureLine(int status, const QString &name, const QString &path)
{
    // The phone's "disk full" belongs to writes only.
    const QString reason = status == 26 ? GalleryTr("There is not enough space on drive \"%1\".")
                                              .arg(path.left(2).toUpper())
                                        : GalleryStatusReason(status == fsDone || status == fsNotFound ? fsNoReply : status, path);
    return GalleryTr("Cannot write \"%1\": %2").arg(name, reason);
}

QString GalleryWriteFailuresText(const QStringList &lines, bool linkLost, const QStringList &pending)
{
    if (lines.isEmpty() && !linkLost && pending.isEmpty())
        return {};
    QStringList text;
    if (linkLost)
        text << GalleryTr("Connection lost. The files not written stay on the computer only.");
    text << lines;
    // A file whose replace is left unsettled is not among those kept.
    if (!lines.isEmpty() || (linkLost && pending.isEmpty()))
        text << GalleryTr("Files already on the phone under these names were kept as they were.");
    for (const QString &name : pending)
        text << GalleryTr("\"%1\" could not be replaced to the end. The phone keeps its old file whole; at the next "
                          "connection it goes if the new file took its name, else it takes its name again.")
                    .arg(name);
    return text.join(u'\n');
}
