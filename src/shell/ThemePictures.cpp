/*
 * Turns picture numbers into icons: a constant table gives the number a theme name and perhaps an
 * emblem, the name is sought in the icon theme, and the style's standard icon is the last resort.
 * Finished icons stay in one hash, which also serves the way back from an icon to its number. The
 * look-ups register the fallback theme themselves, so callers need no set order among these
 * functions, but a QApplication must exist for the style and the themes. Icons and pixmaps belong
 * to the GUI thread, and the hash has no lock.
 */
#include "shell/ThemePictures.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QResource>
#include <QStandardPaths>
#include <QStyle>

namespace {

// Two numbers share a name only where the image list gives both one
// meaning; the tests hold every other pair apart.
constexpr TThemePictureName ThemePictureTable[] = {
    // The phone tree's nodes.
    {0, "smartphone", "emblem-unavailable"},
    {1, "smartphone", "emblem-checked"},
    {2, "x-office-address-book"},
    {3, "office-calendar"},
    {4, "mail-client"},
    {6, "preferences-desktop-sound"},
    {12, "user-others"},
    {16, "appointment-reminder"},
    {17, "view-calendar-day"},
    {19, "view-calendar-birthday"},
    {20, "user-trash"},
    {122, "applications-other"},
    {123, "system-users"},
    {134, "computer"},
    {159, "view-task"},
    {247, "document-open-recent"},
    {256, "view-calendar-agenda"},
    {325, "user-trash-full"},
    {342, "folder-pictures"},
    {344, "folder-music"},
    {345, "folder-videos"},
    {346, "drive-removable-media"},
    {353, "image-x-generic"},
    // The options window's pages besides the sections'.
    {179, "preferences-system-network"},
    {54, "document-swap"},
    {120, "format-list-unordered"},
    // Storage and marks.
    {78, "drive-harddisk"},
    {79, "smartphone"},
    {132, "document-save-as"},
    {271, "media-flash-sd-mmc"},
    {296, "note"},
    {157, "chronometer"},
    {189, "task-complete"},
    {202, "dialog-ok-apply"},
    // Priorities: 162 high, 161 normal, 160 low; 191 the column's header.
    {160, "arrow-down-double"},
    {161, "media-record"},
    {162, "arrow-up-double"},
    {191, "mail-mark-important"},
    // Number kinds of a contact.
    {144, "call-start"},
    {84, "smartphone", "emblem-information"},
    {339, "user-group-properties"},
    // Message folders.
    {23, "mail-folder-inbox"},
    {24, "mail-folder-outbox"},
    {25, "mail-folder-sent"},
    {29, "document-edit-sign"},
    {305, "folder-mail"},
    {306, "folder-text"},
    {307, "folder"},
    {316, "folder-open"},
    {314, "mail-receive"},
    {326, "mail-queue"},
    {359, "network-server"},
    // Messages by kind, read and unread.
    {287, "dialog-messages"},
    {288, "dialog-messages", "mail-unread-new"},
    {291, "x-office-presentation"},
    {292, "x-office-presentation", "mail-unread-new"},
    {289, "mail-read"},
    {361, "mail-unread"},
    {290, "mail-download-later"},
    {362, "mail-download-later", "mail-unread-new"},
    {283, "network-wireless"},
    {284, "network-wireless", "mail-unread-new"},
    {285, "network-bluetooth"},
    {286, "network-bluetooth", "mail-unread-new"},
    {293, "text-x-vcard"},
    {294, "text-x-vcard", "mail-unread-new"},
    {371, "send-to-symbolic"},
    {370, "network-connect"},
    {301, "mail-unread-new"},
    {329, "mail-attachment"},
    {340, "emblem-symbolic-link"},
    // Commands.
    {35, "mail-forward"},
    {47, "document-print"},
    {49, "mail-reply-sender"},
    {51, "document-save"},
    {55, "edit-undo"},
    {59, "edit-copy"},
    {60, "edit-paste"},
    {62, "mail-send"},
    {65, "view-sort-ascending"},
    {66, "view-sort-descending"},
    {83, "internet-web-browser"},
    {118, "download"},
    {119, "cloud-upload"},
    {149, "mail-message-new"},
    {185, "window-close"},
    {187, "edit-find"},
    {192, "list-add"},
    {193, "edit-delete-remove"},
    {194, "edit-clear"},
    {195, "go-up"},
    {196, "go-down"},
    {278, "document-export"},
    {279, "document-import"},
    // The gallery's files: adding and deleting by media kind, the marks.
    {264, "insert-image"},
    {265, "image-x-generic", "edit-delete"},
    {266, "folder-pictures", "edit-delete"},
    {273, "media-playlist-append"},
    {274, "audio-x-generic", "edit-delete"},
    {275, "folder-music", "edit-delete"},
    {347, "video-x-generic", "list-add"},
    {348, "video-x-generic", "edit-delete"},
    {349, "folder-videos", "edit-delete"},
    {272, "emblem-readonly"},
    {297, "folder-download"},
    {298, "emblem-question"},
    {299, "media-playback-start"},
    {300, "media-playback-stop"},
    {302, "edit-delete"},
    {304, "transform-move"},
    {308, "document-edit"},
    {309, "folder-new"},
    {310, "folder", "list-remove"},
    {335, "document-open"},
    {350, "view-preview"},
    {369, "help-contents"},
    // Pictures the image list does not number.
    {tpCallIncoming, "call-incoming"},
    {tpCallOutgoing, "call-outgoing"},
    {tpCallMissed, "call-missed"},
    {tpCallVoice, "call-start", "audio-volume-high"},
    {tpCallData, "network-modem"},
    {tpCallFax, "document-send"},
    {tpCallWireless, "network-wireless-hotspot"},
    {tpCallMessage, "mail-message-new-list"},
    {tpCallPacketData, "network-mobile-100"},
    {tpCallOther, "dialog-question"},
    {tpToday, "go-jump-today"},
    {tpView, "view-calendar-week"},
    {tpScale, "view-time-schedule"},
    {tpShowPhotos, "camera-photo"},
    {tpAdvancedSubject, "format-text-bold"},
    {tpNoteInfo, "documentinfo"},
    {tpDeleteAll, "edit-clear-all"},
    {tpDeleteOutdated, "view-history", "edit-delete"},
    {tpBackupBanner, "document-save-all"},
    {tpBackupPhone, "smartphone", "document-save"},
    {tpBackupFile, "application-x-archive"},
    {tpBackupContents, "view-list-details"},
    {tpBackupRun, "media-playlist-play"},
    {tpBackupFailed, "dialog-error"},
    {tpCut, "edit-cut"},
    {tpUndo, "edit-undo-history"},
    {tpRedo, "edit-redo"},
    {tpShowNames, "user-identity"},
    {tpShowDeleted, "view-hidden"},
    {tpFilter, "view-filter"},
    {tpAddContact, "list-add-user"},
    {tpMakeCall, "call-start", "media-playback-start"},
    {tpRun, "system-run"},
    {tpViewMode, "view-list-icons"},
    {tpUnknownFile, "unknown"},
    {tpZoom, "zoom-in"},
    {tpInstall, "run-install"},
    {tpFirstItem, "go-first"},
    {tpPreviousItem, "go-previous"},
    {tpNextItem, "go-next"},
    {tpLastItem, "go-last"},
    {tpFullSize, "zoom-original"},
    {tpShrink, "zoom-out"},
    {tpFitImage, "zoom-fit-best"},
    {tpFitWidth, "zoom-fit-width"},
    {tpFitHeight, "zoom-fit-height"},
};

// The style's picture where neither the desktop's theme nor the shipped
// one has the name: the program stays usable without the theme file.
QStyle::StandardPixmap StylePictureOf(int index)
{
    // Image-list numbers and the tp values share this switch, which works because the latter start
    // at 1001. A style has far fewer pictures than the table has names, so several numbers fold
    // into one: 79 and 346 both give the hard disk, while 2, which has no case, gets the plain
    // file.
    switch (index) {
    case 0: return QStyle::SP_DriveFDIcon;
    case 1: case 79: case 84: case 346: return QStyle::SP_DriveHDIcon;
    case 134: return QStyle::SP_ComputerIcon;
    case 20: case 325: case 302: return QStyle::SP_TrashIcon;
    case 132: return QStyle::SP_MessageBoxWarning;
    case 316: case 335: return QStyle::SP_DirOpenIcon;
    case 305: case 306: case 307: case 309: case 342: case 344: case 345: return QStyle::SP_DirClosedIcon;
    case 118: return QStyle::SP_BrowserReload;
    case 119: case 202: return QStyle::SP_DialogApplyButton;
    case 55: case tpCallIncoming: return QStyle::SP_ArrowBack;
    case 194: case 310: return QStyle::SP_DialogDiscardButton;
    case 195: case 162: case tpCallOutgoing: return QStyle::SP_ArrowUp;
    case 196: case 160: return QStyle::SP_ArrowDown;
    case 51: return QStyle::SP_DialogSaveButton;
    case 369: return QStyle::SP_DialogHelpButton;
    case 83: return QStyle::SP_DriveNetIcon;
    case 299: return QStyle::SP_MediaPlay;
    case 300: return QStyle::SP_MediaStop;
    case 185: return QStyle::SP_DialogCloseButton;
    case tpCallMissed: return QStyle::SP_MessageBoxCritical;
    case tpCallVoice: return QStyle::SP_MediaVolume;
    default: return QStyle::SP_FileIcon;
    }
}

// A linear scan, since the table is grouped by subject and not sorted by number; with a number
// entered twice, the first entry would win. ThemePicture keeps what it makes, so a known number is
// scanned for once, but an unknown one runs through the whole table at each request.
const TThemePictureName *ThemePictureNameOf(int index)
{
    for (const TThemePictureName &entry : ThemePictureTable) {
        if (entry.Index == index)
            return &entry;
    }
    return nullptr;
}

QIcon NamedThemeIcon(const char *name, int index)
{
    return NamedThemePicture(name, StylePictureOf(index));
}

// The base picture with the emblem over its lower right quarter, at the
// sizes the windows draw: rows and tool bars, and the larger views.
QIcon EmblemPicture(const QIcon &base, const QIcon &emblem)
{
    // The result holds four fixed pixmaps instead of a theme icon that can be drawn at any size.
    // QIcon scales pixmaps down but not up, so a view that draws larger than 48 pixels needs its
    // size added here.
    QIcon composed;
    for (const int size : {16, 22, 32, 48}) {
        QPixmap canvas(size, size);
        // A new QPixmap has undefined contents; without the fill, stray pixels would show wherever
        // base and emblem are transparent.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        base.paint(&painter, QRect(0, 0, size, size));
        // The emblem's side is 9/16 of the picture's, rounded down: 9 of 16 pixels, 12 of 22, 18
        // of 32 and 27 of 48. At size 16 it therefore starts at pixel 7 in both directions and
        // ends flush with the lower right corner.
        const int emblemSize = size * 9 / 16;
        emblem.paint(&painter, QRect(size - emblemSize, size - emblemSize, emblemSize, emblemSize));
        // Painting ends before the pixmap is handed over, because a pixmap should not be copied
        // while a painter is active on it.
        painter.end();
        composed.addPixmap(canvas);
    }
    return composed;
}

// Set in one place, the one-time block of InstallPictureTheme, and read through
// PictureThemeInstalled. It stays false when the resource file is missing or cannot be registered.
bool &ThemeInstalledFlag()
{
    static bool installed = false;
    return installed;
}

// The store both directions use: ThemePicture fills it by number and ThemePictureIndexOf searches
// its values. Entries are not removed, so an icon once handed out can still be traced to its
// number later.
QHash<int, QIcon> &MadePictures()
{
    static QHash<int, QIcon> made;
    return made;
}

} // namespace

void InstallPictureTheme()
{
    // The initialiser of a local static runs once, so the work is done by the first call and later
    // calls pass straight through. The value itself carries no result; success is told by
    // ThemeInstalledFlag.
    static const bool done = [] {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("icons/breeze/breeze-icons.rcc"));
        // Returning true here also completes the static, so a file that was not found is not
        // looked for again during the run. The theme settings are then left as they are, and names
        // the desktop lacks end at the style's icons.
        if (file.isEmpty() || !QResource::registerResource(file, QStringLiteral("/icons/breeze")))
            return true;
        ThemeInstalledFlag() = true;
        // The same pictures under the program's own index (built in, so
        // found before the file's own index.theme): a look-up checks only
        // the folders the program's names are in.
        const QString ownTheme = QString::fromLatin1(PictureThemeName);
        // The first registration already put the file under "/icons/breeze" with its own index.
        // Should this second one fail, that plain theme serves as the fallback, and the same names
        // are still found.
        const bool indexed = QResource::registerResource(file, QStringLiteral("/icons/") + ownTheme);
        const QString theme = indexed ? ownTheme : QStringLiteral("breeze");
        // Looked up after the desktop's theme and its parents.
        QIcon::setFallbackThemeName(theme);
        // Both registrations lie under ":/icons", and Qt finds a theme only in a folder on its
        // search path. The path is appended, so the folders already listed are searched first, and
        // the test keeps it from being listed twice.
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QStringLiteral(":/icons"))) {
            paths << QStringLiteral(":/icons");
            QIcon::setThemeSearchPaths(paths);
        }
        // Without a desktop (no theme, or only the bare "hicolor"), the
        // shipped theme is the theme.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(theme);
        return true;
    }();
    Q_UNUSED(done);
}

// Installs before it answers, so the result does not depend on whether a picture was asked for
// earlier.
bool PictureThemeInstalled()
{
    InstallPictureTheme();
    return ThemeInstalledFlag();
}

QIcon ThemePicture(int index)
{
    QHash<int, QIcon> &made = MadePictures();
    if (const auto found = made.constFind(index); found != made.cend())
        return found.value();
    // A number without an entry gives a null icon that is not kept, and it returns before the
    // theme is installed.
    const TThemePictureName *entry = ThemePictureNameOf(index);
    if (!entry)
        return QIcon();
    InstallPictureTheme();
    QIcon picture = NamedThemeIcon(entry->Name, index);
    if (entry->Emblem) {
        // Without the emblem in the theme the bare base picture is used, so number 1 then shows a
        // plain "smartphone". In the opposite case, a base name the theme lacks, the emblem is
        // drawn over the style's standard icon.
        const QString emblem = QString::fromLatin1(entry->Emblem);
        if (QIcon::hasThemeIcon(emblem))
            picture = EmblemPicture(picture, QIcon::fromTheme(emblem));
    }
    // The style's fallback and a picture left without its emblem are kept just the same, so the
    // number is not looked up afresh after a later change of theme.
    made.insert(index, picture);
    return picture;
}

// Goes through ThemePicture, so asking for a pixmap also makes and keeps the number's icon.
QPixmap ThemePixmap(int index, int size)
{
    const QIcon picture = ThemePicture(index);
    return picture.isNull() ? QPixmap() : picture.pixmap(size, size);
}

// The span views the constant table itself, so it stays valid for the whole run; the entries come
// in table order, not by number.
std::span<const TThemePictureName> ThemePictureNames()
{
    return ThemePictureTable;
}

// Copies of a QIcon share its cache key until one is changed, so an icon that a window took from
// ThemePicture and stored is still recognised here. Only pictures already made are searched;
// nothing is made for the comparison.
int ThemePictureIndexOf(const QIcon &icon)
{
    // Stops a null icon from matching a null one that a style may have supplied and that was then
    // kept.
    if (icon.isNull())
        return -1;
    const QHash<int, QIcon> &made = MadePictures();
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        if (it.value().cacheKey() == icon.cacheKey())
            return it.key();
    }
    return -1;
}

QIcon NamedThemePicture(const char *name, QStyle::StandardPixmap fallback)
{
    InstallPictureTheme();
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    // This asks the application's style, which may be a TThemeStyle that tries the theme once more
    // under another name. Number 132, for example, wants "document-save-as"; without it the
    // fallback is SP_MessageBoxWarning, which that style looks up as "dialog-warning" before it
    // uses its base style's picture.
    return QApplication::style()->standardIcon(fallback);
}
