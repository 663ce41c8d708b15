/*
 * Builds the gallery's visible texts from the values passed in, keeping no state and touching no
 * window. Sizes arrive in bytes and are turned into kilobytes here, rounded down by KB or up for
 * the grid. Status bar texts wrap the changing part in Blue's font tag, so they belong in a
 * control that renders markup. Functions that pick a text by media kind from a table check the
 * range 0 to 2 first and return an empty string outside it.
 */
#include "windows/gallery/GalleryTexts.h"

#include "link/core/DateTimeValue.h"
#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Rounds down: 1023 bytes give 0 and 2047 give 1.
qint64 KB(qint64 bytes)
{
    return bytes / 1024;
}

// clBlue is not an HTML colour name, so the control that shows the text has to know it.
QString Blue(const QString &text)
{
    return QStringLiteral("<font color=\"clBlue\">%1</font>").arg(text);
}

} // namespace

QString GridSizeText(qint64 size)
{
    // A started kilobyte counts as a whole one: 1 byte gives 1, 1024 give 1, 1025 give 2, and an
    // empty file gives 0. Totals go through KB and round down, so they can be smaller than the sum
    // of the grid's column.
    const qint64 kb = size / 1024 + (size % 1024 != 0 ? 1 : 0);
    return GalleryFormTexts::tr("%1 KB").arg(kb);
}

QString GridDimensionsText(const QImage &picture, bool read)
{
    if (!picture.isNull())
        return QStringLiteral("%1x%2").arg(picture.height()).arg(picture.width());
    // Without a picture, "0x0" says the file was read and an empty cell that it was not.
    return read ? QStringLiteral("0x0") : QString();
}

QString GridPathText(const QString &path)
{
    return ExcludeTrailingBackslashW(path);
}

QString GridDateText(double date)
{
    // Zero stands for no date and leaves the cell empty.
    if (date == 0)
        return QString();
    return QLocale().toString(DecodeDateTime(date), QLocale::ShortFormat);
}

QString EmptyGridText()
{
    return GalleryFormTexts::tr("There are no files in this view");
}

// For the path "e:\" a card named "Holiday" reads "Holiday (E:)", and a card without a name "Flash
// Disk (E:)". An unknown drive kind gives an empty caption.
QString DriveTreeCaption(int driveKind, const QString &path, const QString &cardVolumeName)
{
    const QString name = ExcludeTrailingBackslashW(path).toUpper();
    switch (driveKind) {
    case dkPhoneMemory:
        return GalleryFormTexts::tr("Local Disk (%1)").arg(name);
    case dkMemoryCard:
        if (!cardVolumeName.isEmpty())
            return QStringLiteral("%1 (%2)").arg(cardVolumeName, name);
        return GalleryFormTexts::tr("Flash Disk (%1)").arg(name);
    case dkROM:
        return GalleryFormTexts::tr("ROM Disk (%1)").arg(name);
    default:
        return QString();
    }
}

QString DriveTypeText(int driveKind)
{
    if (driveKind == dkMemoryCard)
        return GalleryFormTexts::tr("Flash Disk");
    if (driveKind == dkPhoneMemory || driveKind == dkROM)
        return GalleryFormTexts::tr("Mobile Disk");
    return QString();
}

QString FolderTypeText()
{
    return GalleryFormTexts::tr("Folder");
}

QString FileTypeText(const QString &fileName, int mediaKind)
{
    // The last dot counts: "song.final.mp3" gives "MP3". A name without a dot gives an empty
    // extension.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
    return mediaKind == 0 ? GalleryFormTexts::tr("%1 Image").arg(extension)
                          : GalleryFormTexts::tr("%1 media file").arg(extension);
}

QString TotalSizeText(qint64 bytes)
{
    return QString::number(KB(bytes)) + QStringLiteral(" KB");
}

QString PositionText(int mediaKind, int position, int count)
{
    // The macro only marks the strings for the translation tools, under the context TGalleryForm;
    // they are translated by the tr call below, in the language in use at that time.
    static const char *const texts[] = {QT_TRANSLATE_NOOP("TGalleryForm", "Image %1 of %2"),
                                        QT_TRANSLATE_NOOP("TGalleryForm", "Melody %1 of %2"),
                                        QT_TRANSLATE_NOOP("TGalleryForm", "Video %1 of %2")};
    if (mediaKind < 0 || mediaKind > 2)
        return QString();
    return GalleryFormTexts::tr(texts[mediaKind]).arg(Blue(QString::number(position)), Blue(QString::number(count)));
}

QString TotalFilesText(qint64 count)
{
    return GalleryFormTexts::tr("Total files: %1").arg(Blue(QString::number(count)));
}

QString TotalSizeStatusText(qint64 bytes)
{
    return GalleryFormTexts::tr("Total size: %1").arg(Blue(GalleryFormTexts::tr("%1 KB").arg(KB(bytes))));
}

QString PhoneMemoryText(qint64 count, qint64 bytes)
{
    return GalleryFormTexts::tr("Phone memory: %1").arg(Blue(QStringLiteral("%1 (%2 KB)").arg(count).arg(KB(bytes))));
}

QString FlashCardText(qint64 count, qint64 bytes)
{
    return GalleryFormTexts::tr("Flash card: %1").arg(Blue(QStringLiteral("%1 (%2 KB)").arg(count).arg(KB(bytes))));
}

QString NodeStatusText(int itemKind, const QString &path)
{
    // Only a folder loses its trailing backslash, so "e:\images\" reads "E:\IMAGES"; drive and
    // file paths are shown whole.
    switch (itemKind) {
    case tikDrive:
        return GalleryFormTexts::tr("Drive: %1").arg(Blue(path.toUpper()));
    case tikFolder:
        return GalleryFormTexts::tr("Folder: %1").arg(Blue(ExcludeTrailingBackslashW(path).toUpper()));
    case tikFile:
        return GalleryFormTexts::tr("File: %1").arg(Blue(path.toUpper()));
    default:
        // The root is a word of the language, not a path: it keeps the case
        // its translation gives it.
        return GalleryFormTexts::tr("Drive: %1").arg(Blue(GalleryFormTexts::tr("ROOT")));
    }
}

QString KindTotalFilesText(int mediaKind, qint64 count)
{
    static const char *const texts[] = {QT_TRANSLATE_NOOP("TGalleryForm", "Total images: %1"),
                                        QT_TRANSLATE_NOOP("TGalleryForm", "Total melodies: %1"),
                                        QT_TRANSLATE_NOOP("TGalleryForm", "Total videos: %1")};
    if (mediaKind < 0 || mediaKind > 2)
        return QString();
    return GalleryFormTexts::tr(texts[mediaKind]).arg(count);
}

QString KindTotalSizeText(qint64 bytes)
{
    return GalleryFormTexts::tr("Total size: %1 KB").arg(KB(bytes));
}

QString LocalDiskText(const QString &drive)
{
    return GalleryFormTexts::tr("Local Disk (%1)").arg(drive);
}

QString CapacityText(qint64 bytes)
{
    return GalleryFormTexts::tr("Total capacity: %1 Kb").arg(KB(bytes));
}

QString FreeText(qint64 bytes)
{
    return GalleryFormTexts::tr("Free: %1 Kb").arg(KB(bytes));
}

QString UsedText(qint64 capacityBytes, qint64 freeBytes)
{
    // Both figures are rounded before the subtraction, so that used and free add up to the
    // capacity shown. For 2048 bytes with 1 free this gives 2 - 0 = 2; subtracting the bytes first
    // would give 1.
    return GalleryFormTexts::tr("Used: %1 Kb").arg(KB(capacityBytes) - KB(freeBytes));
}

int UsedPercent(qint64 capacityBytes, qint64 freeBytes)
{
    const qint64 capacity = KB(capacityBytes);
    // Less than 1024 bytes rounds to 0 and must not reach the division.
    if (capacity <= 0)
        return 0;
    // Multiplying first keeps the fraction: 3 KB with 1 KB free gives 200 / 3 = 66, where 2 / 3
    // would already be 0.
    return int((capacity - KB(freeBytes)) * 100 / capacity);
}

// driveText is a letter with a colon or the text of NotInstalledText, and both are put in
// capitals. Without a card or a name the English caption is "Flash Disk (NOT INSTALLED)".
QString FlashCardCaption(const QString &volumeName, const QString &driveText)
{
    if (!volumeName.isEmpty())
        return QStringLiteral("%1 (%2)").arg(volumeName, driveText.toUpper());
    return GalleryFormTexts::tr("Flash Disk (%1)").arg(driveText.toUpper());
}

QString NotInstalledText()
{
    return GalleryFormTexts::tr("not installed");
}

QString MediaCountText(int mediaKind, qint64 count)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("TGalleryForm", "There are  <B><U>%1 images</U></B>  in your phone"),
        QT_TRANSLATE_NOOP("TGalleryForm", "There are  <B><U>%1 melodies</U></B>  in your phone"),
        QT_TRANSLATE_NOOP("TGalleryForm", "There are  <B><U>%1 video clips</U></B>  in your phone")};
    // One file is no plural, in either language the program speaks.
    static const char *const one[] = {
        QT_TRANSLATE_NOOP("TGalleryForm", "There is  <B><U>1 image</U></B>  in your phone"),
        QT_TRANSLATE_NOOP("TGalleryForm", "There is  <B><U>1 melody</U></B>  in your phone"),
        QT_TRANSLATE_NOOP("TGalleryForm", "There is  <B><U>1 video clip</U></B>  in your phone")};
    if (mediaKind < 0 || mediaKind > 2)
        return QString();
    // The singular texts have no %1, so they are returned without arg. Zero takes the plural form,
    // "0 images".
    if (count == 1)
        return GalleryFormTexts::tr(one[mediaKind]);
    return GalleryFormTexts::tr(texts[mediaKind]).arg(count);
}

QString MediaSizeText(qint64 bytes)
{
    return GalleryFormTexts::tr("Total size: <B>%1 Kb</B>").arg(KB(bytes));
}
