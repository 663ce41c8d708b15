#pragma once
// The texts the gallery window shows, apart from any widget: grid cells,
// the folder tree's columns, the status bar's panels and the overview page.
// Every count and size is 64-bit, so cards of many gigabytes show their
// true figures; "KB" values are bytes divided by 1024.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QString>

class TMobileFile;

// The window's texts, translated in the context of its form "TGalleryForm"
// (GalleryFormTexts::tr), also where the form is not at hand.
struct GalleryFormTexts
{
    Q_DECLARE_TR_FUNCTIONS(TGalleryForm)
};

// Text of files not read yet, in the grid, the tree and the thumbnails.
inline const QColor UnreadFileColor(0x3A, 0x6E, 0xA5);

// ---- the file grid ----
// Kilobytes rounded up: "1 KB" for a single byte.
QString GridSizeText(qint64 size);
// Height "x" width of the row's picture; "0x0" for a read file without
// one; empty for a file not read.
QString GridDimensionsText(const QImage &picture, bool read);
// The phone path without its trailing "\".
QString GridPathText(const QString &path);
// The date and time in the locale's short format; empty for none.
QString GridDateText(double date);
QString EmptyGridText();

// ---- the folder tree ----
// Column 2 of a drive by its kind (dk*), given its path ("e:\").
QString DriveTreeCaption(int driveKind, const QString &path, const QString &cardVolumeName);
// Column 3: "Mobile Disk", "Flash Disk", "Folder", or the file's type.
QString DriveTypeText(int driveKind);
QString FolderTypeText();
QString FileTypeText(const QString &fileName, int mediaKind);
QString TotalSizeText(qint64 bytes);

// ---- the status bar ----
// Panel 0: "Image 3 of 10"; empty for all kinds.
QString PositionText(int mediaKind, int position, int count);
// Panels 1 and 2 in the folder tree.
QString TotalFilesText(qint64 count);
QString TotalSizeStatusText(qint64 bytes);
// Panels 1 and 2 in the file lists.
QString PhoneMemoryText(qint64 count, qint64 bytes);
QString FlashCardText(qint64 count, qint64 bytes);
// Panel 3 for a node of kind `itemKind` (tik*); any other kind: "ROOT".
QString NodeStatusText(int itemKind, const QString &path);

// ---- the folder tree's information page ----
QString KindTotalFilesText(int mediaKind, qint64 count);
QString KindTotalSizeText(qint64 bytes);

// ---- the overview page ----
QString LocalDiskText(const QString &drive);
QString CapacityText(qint64 bytes);
QString FreeText(qint64 bytes);
QString UsedText(qint64 capacityBytes, qint64 freeBytes);
// The used share in whole percent; 0 without a capacity.
int UsedPercent(qint64 capacityBytes, qint64 freeBytes);
QString FlashCardCaption(const QString &volumeName, const QString &driveText);
QString NotInstalledText();
QString MediaCountText(int mediaKind, qint64 count);
QString MediaSizeText(qint64 bytes);
