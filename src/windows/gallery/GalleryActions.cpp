#include "windows/gallery/GalleryActions.h"

#include <QtGlobal>

const QList<TGalleryActionRow> &GalleryActionRows()
{
    using R = TGalleryActionRow;
    static const QList<TGalleryActionRow> rows = {
        {"ReadButton", QT_TRANSLATE_NOOP("TGalleryForm", "Read"), QT_TRANSLATE_NOOP("TGalleryForm", "Read from phone"),
         R::ToolBar},
        {"UpButton", QT_TRANSLATE_NOOP("TGalleryForm", "Up"), QT_TRANSLATE_NOOP("TGalleryForm", "Up one level"),
         R::ToolBar},
        {"AddButton", QT_TRANSLATE_NOOP("TGalleryForm", "Add"), QT_TRANSLATE_NOOP("TGalleryForm", "Add new image"),
         R::ToolBar},
        {"NewFolderButton", QT_TRANSLATE_NOOP("TGalleryForm", "New folder"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Create new folder"), R::ToolBar},
        {"DeleteButton", QT_TRANSLATE_NOOP("TGalleryForm", "Delete"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Delete selected images"), R::ToolBar},
        {"DeleteAllButton", QT_TRANSLATE_NOOP("TGalleryForm", "Delete all"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Delete ALL images"), R::ToolBar},
        {"SaveButton", QT_TRANSLATE_NOOP("TGalleryForm", "Save"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Save selected images"), R::ToolBar},
        {"CopyButton", QT_TRANSLATE_NOOP("TGalleryForm", "Copy"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Copy to clipboard"), R::ToolBar},
        {"PasteButton", QT_TRANSLATE_NOOP("TGalleryForm", "Paste"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Paste from clipboard"), R::ToolBar},
        {"PlayButton", QT_TRANSLATE_NOOP("TGalleryForm", "Play"), QT_TRANSLATE_NOOP("TGalleryForm", "Play"),
         R::ToolBar},
        {"ShowPreviewButton", QT_TRANSLATE_NOOP("TGalleryForm", "Preview"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Show preview panel"), R::ToolBar},
        {"ViewModeButton", QT_TRANSLATE_NOOP("TGalleryForm", "Views"), QT_TRANSLATE_NOOP("TGalleryForm", "Views"),
         R::ToolBar},
        {"SortButton", QT_TRANSLATE_NOOP("TGalleryForm", "Sort"), QT_TRANSLATE_NOOP("TGalleryForm", "Sort by name"),
         R::ToolBar},
        {"HelpButton", QT_TRANSLATE_NOOP("TGalleryForm", "Help"), QT_TRANSLATE_NOOP("TGalleryForm", "Help"),
         R::ToolBar},
        {"SupportButton", QT_TRANSLATE_NOOP("TGalleryForm", "Web support"),
         QT_TRANSLATE_NOOP("TGalleryForm", "Web support"), R::ToolBar},
        {"ReadCurrentFileItem", QT_TRANSLATE_NOOP("TGalleryForm", "Read current image"), "", R::Popup},
        {"ReadSelectedFilesItem", QT_TRANSLATE_NOOP("TGalleryForm", "Read selected images"), "", R::Popup},
        {"ReadAllFilesItem", QT_TRANSLATE_NOOP("TGalleryForm", "Read all images"), "", R::Popup},
        {"PlayItem", QT_TRANSLATE_NOOP("TGalleryForm", "Play"), "", R::Popup},
        {"PreviewItem", QT_TRANSLATE_NOOP("TGalleryForm", "Show full-screen"), "", R::Popup},
        {"SaveItem", QT_TRANSLATE_NOOP("TGalleryForm", "Save selected image(s)..."), "", R::Popup},
        {"SaveAllItem", QT_TRANSLATE_NOOP("TGalleryForm", "Save all images..."), "", R::Popup},
        {"EmailItem", QT_TRANSLATE_NOOP("TGalleryForm", "Send by e-mail..."), "", R::Popup},
        {"CopyItem", QT_TRANSLATE_NOOP("TGalleryForm", "Copy"), "", R::Popup},
        {"WallpaperItem", QT_TRANSLATE_NOOP("TGalleryForm", "Set as wallpaper"), "", R::Popup},
        {"OperatorLogoItem", QT_TRANSLATE_NOOP("TGalleryForm", "Set as operator logo"), "", R::Popup},
    };
    return rows;
}
