// What the file service's statuses mean to the user: the one table every
// gallery command words its failures from.

#include "windows/gallery/GalleryCommands.h"

#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryTexts.h"

// An empty answer means there is no failure to word. Callers that need a reason after a colon
// therefore replace fsDone, and fsNotFound where it applies, before they ask; see
// GalleryWriteReason and GalleryReadFailureLine.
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
        // The first two characters are the drive letter and its colon: "e:\images\a.jpg" gives
        // "E:".
        return GalleryFormTexts::tr("Drive \"%1\" is read-only or not accessible").arg(path.left(2).toUpper());
    case 28:
        return GalleryFormTexts::tr("A filename cannot contain any of the following characters: \\ / : * ? \" < > |");
    case fsOtherCard:
        return GalleryFormTexts::tr("The memory card in the phone is not the card this was listed on, and nothing "
                                    "was done on it. The gallery now shows the card in the phone.");
    default:
        return GalleryFormTexts::tr("Unknown error.");
    }
}

// Adds the full drive to the common table for commands that write. Done and not found would come
// back empty from that table, so they are passed on as fsNoReply and the line still gets a reason.
QString GalleryWriteReason(int status, const QString &path)
{
    return status == 26 ? GalleryFormTexts::tr("There is not enough space on drive \"%1\".").arg(path.left(2).toUpper())
                        : GalleryStatusReason(status == fsDone || status == fsNotFound ? fsNoReply : status, path);
}

QString GalleryWriteFailureLine(int status, const QString &name, const QString &path)
{
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls a "%2" inside a file name would be taken for the place of the reason.
    return GalleryFormTexts::tr("Cannot write \"%1\": %2").arg(name, GalleryWriteReason(status, path));
}

QString GalleryReadFailureLine(int status, const QString &name, const QString &path)
{
    // A missing file or path gets wording of its own, as the common table has no text for
    // fsNotFound.
    const QString reason = status == fsNotFound || status == fsPathNotFound
        ? GalleryFormTexts::tr("the phone no longer has this file.")
        : GalleryStatusReason(status == fsDone ? fsNoReply : status, path);
    return GalleryFormTexts::tr("Cannot read \"%1\": %2").arg(name, reason);
}

QString GalleryMoveFailureLine(int status, const QString &name, const QString &path)
{
    return GalleryFormTexts::tr("Cannot move \"%1\": %2").arg(name, GalleryWriteReason(status, path));
}

QString GalleryMoveSourceStaysLine(int status, const QString &name, const QString &path)
{
    return GalleryFormTexts::tr("\"%1\" was copied to \"%2\", but stays where it was: %3")
        .arg(name, path, GalleryStatusReason(status, path));
}

namespace {

// The line every lost step ends with.
QString ReadAgainLine()
{
    return GalleryFormTexts::tr("The phone's answer was lost; the folder is read again at the next connection.");
}

} // namespace

// The texts for a lost answer share one form: a first line saying what may have happened, as the
// outcome is unknown, and ReadAgainLine below it.
QString GalleryRenameLostText(const QString &oldName, const QString &newName)
{
    return GalleryFormTexts::tr("Connection lost. \"%1\" may have been renamed to \"%2\".").arg(oldName, newName)
        + u'\n' + ReadAgainLine();
}

// The outcome is known here, so no ReadAgainLine follows.
QString GalleryRenameGoneText(const QString &oldName)
{
    return GalleryFormTexts::tr("Cannot rename \"%1\": the phone no longer has this file.").arg(oldName);
}

QString GalleryMoveSourceLostText(const QString &name, const QString &path)
{
    return GalleryFormTexts::tr("\"%1\" was copied to \"%2\" and may have been deleted where it was.").arg(name, path)
        + u'\n' + ReadAgainLine();
}

// over says that a file of the same name was in the target, copied that the command was a copy and
// not a move. Together they choose one of four complete sentences, so that a translation never has
// to be pieced together from fragments.
QString GalleryMoveLostText(const QString &name, const QString &path, bool over, bool copied)
{
    QString text;
    if (copied)
        text = over ? GalleryFormTexts::tr("Connection lost. \"%1\" may have been copied over the file of that name in "
                                           "\"%2\"; it stays where it was.")
                    : GalleryFormTexts::tr("Connection lost. \"%1\" may have been copied to \"%2\"; it stays where it "
                                           "was.");
    else
        text = over ? GalleryFormTexts::tr("Connection lost. \"%1\" may have been moved over the file of that name in "
                                           "\"%2\".")
                    : GalleryFormTexts::tr("Connection lost. \"%1\" may have been moved to \"%2\".");
    // All four sentences use %1 for the name and %2 for the target, which lets one arg call serve
    // them all. A new variant has to keep that numbering.
    return text.arg(name, path) + u'\n' + ReadAgainLine();
}

QString GalleryDeleteLostText(const QString &name)
{
    return GalleryFormTexts::tr("Connection lost. \"%1\" may have been deleted.").arg(name) + u'\n' + ReadAgainLine();
}

QString GalleryFolderDeleteLostText(const QString &path)
{
    return GalleryFormTexts::tr("Connection lost. The folder \"%1\" and the files in it may have been deleted, "
                                "in whole or in part.")
               .arg(path)
        + u'\n' + ReadAgainLine();
}

QString GalleryCreateLostText(const QString &path)
{
    return GalleryFormTexts::tr("Connection lost. The folder \"%1\" may have been made.").arg(path) + u'\n'
        + ReadAgainLine();
}

// An empty answer means the name can be used, so callers test the text and not a flag.
QString GalleryBadNameText(const QString &name)
{
    if (TFileManager::IsPathComponent(name))
        return {};
    // These two contain none of the characters the common text complains about, so they get a
    // sentence that fits them.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return GalleryFormTexts::tr("\"%1\" cannot be the name of a file or folder.").arg(name);
    return GalleryStatusReason(fsBadName, QString());
}
