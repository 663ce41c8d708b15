#pragma once
// The program's small pictures, known by their number in the main window's
// image list (the numbers the windows, rows and tool bars name them by),
// drawn from the desktop's icon theme by freedesktop names. Breeze, shipped
// as a Qt resource file by Debian's breeze-icon-theme-rcc, is the fallback
// theme, seen through the program's own narrower index: the desktop's theme
// wins wherever it has the name. Without that file, a picture the desktop
// lacks is the style's standard icon.
//
// A state the theme has no single name for (an unread message of one kind,
// a phone that is not connected) is the kind's picture with an emblem in
// its lower right corner, drawn once and kept.

#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <span>

// Pictures the image list does not number: the call log's directions and
// kinds, the calendar window's commands and the backup wizard's steps. Kept
// above every number the image list uses.
enum TThemePictureExtra : int {
    tpCallIncoming = 1001,
    tpCallOutgoing,
    tpCallMissed,
    tpCallVoice,
    tpCallData,
    tpCallFax,
    tpCallWireless,
    tpCallMessage,
    tpCallPacketData,
    tpCallOther,
    tpToday,
    tpView,
    tpScale,
    tpShowPhotos,
    tpAdvancedSubject,
    tpNoteInfo,
    tpDeleteAll,
    tpDeleteOutdated,
    tpBackupBanner,
    tpBackupPhone,
    tpBackupFile,
    tpBackupContents,
    tpBackupRun,
    tpBackupFailed,
    tpCut,
    tpUndo,
    tpRedo,
    tpShowNames,
    tpShowDeleted,
    tpFilter,
    tpAddContact,
    tpMakeCall,
    tpRun,
    tpViewMode,
    tpUnknownFile,
    tpZoom,
    tpInstall,
    tpFirstItem,
    tpPreviousItem,
    tpNextItem,
    tpLastItem,
    tpFullSize,
    tpShrink,
    tpFitImage,
    tpFitWidth,
    tpFitHeight,
};

struct TThemePictureName
{
    int Index;
    // The freedesktop name of the picture, or of its base when Emblem is set.
    const char *Name;
    // The emblem drawn over the base; null for none.
    const char *Emblem = nullptr;
};

// The program's own theme: an index (share/icons) over the shipped Breeze
// pictures that lists only the folders the program's names are in, and
// inherits Breeze for the rest.
inline constexpr char PictureThemeName[] = "zandrel";

// Registers the shipped fallback theme once; later calls do nothing. The
// first ThemePicture, NamedThemePicture or standard picture of the program's
// style calls it, and the main window before its first pictures (Complete).
void InstallPictureTheme();

// True when the shipped fallback theme was found and registered.
bool PictureThemeInstalled();

// The picture of an image-list number or a TThemePictureExtra; a null icon
// for a number the table does not name. Made once and kept.
QIcon ThemePicture(int index);

// The picture drawn at `size` device-independent pixels; null where
// ThemePicture is.
QPixmap ThemePixmap(int index, int size = 16);

// The table itself, for the tests that check every name against the theme.
std::span<const TThemePictureName> ThemePictureNames();

// The number an icon was made for by ThemePicture, or -1 when the icon did
// not come from the table (a letter drawn by hand, a style's icon, a copy
// turned into a pixmap and back).
int ThemePictureIndexOf(const QIcon &icon);

// A picture by its freedesktop name, the style's `fallback` where neither
// the desktop's theme nor the shipped one has it. What the main window
// shows at start comes from the theme: a style picture is a PNG, and the
// first PNG that Qt reads offers its format to every image plugin, loading
// them all with their libraries.
QIcon NamedThemePicture(const char *name, QStyle::StandardPixmap fallback);
