/*
 * Moves the gallery window's settings between TGallerySettings and one section of the program's
 * registry key. Loading hands each field's present value to the read as its default, so the
 * structure must hold sensible values before the call. Loading and saving spell the value names
 * separately, and a name changed on one side only would no longer bring back what was saved.
 */
#include "windows/gallery/GallerySettings.h"

#include "link/core/TraceLog.h"
#include "platform/Registry.h"
#include "shell/MainIntf.h"

#include <exception>

namespace {

const QString Section = QStringLiteral("Gallery");

// Joins the stem and the number: "Column" with 2 gives "Column2".
QString Name(const char *stem, int column)
{
    return QString::fromLatin1(stem) + QString::number(column);
}

} // namespace

void LoadGallerySettings(TGallerySettings &s)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    // Slot 0 holds column 1, so the names run from TreeColumn1 to TreeColumn6. SaveGallerySettings
    // uses the same offset, and the two must stay equal.
    for (int i = 0; i < int(s.TreeColumns.size()); ++i)
        s.TreeColumns[size_t(i)] = ini.ReadInteger(Section, Name("TreeColumn", i + 1), s.TreeColumns[size_t(i)]);
    // The file grid's stored columns begin at 2: slot 0 is "Column2" and slot 6 is "Column8".
    for (int i = 0; i < int(s.Columns.size()); ++i)
        s.Columns[size_t(i)] = ini.ReadInteger(Section, Name("Column", i + 2), s.Columns[size_t(i)]);
    s.SortColumn = ini.ReadInteger(Section, QStringLiteral("SortColumn"), s.SortColumn);
    // Only a stored 1 means descending; any other number, such as 7 or -1, is taken as 0.
    s.SortDirection = ini.ReadInteger(Section, QStringLiteral("SortDirection"), s.SortDirection) == 1 ? 1 : 0;
    s.TreeViewMode = ini.ReadBool(Section, QStringLiteral("TreeViewMode"), s.TreeViewMode);
    s.FilesViewMode = ini.ReadInteger(Section, QStringLiteral("FilesViewMode"), s.FilesViewMode);
    s.CollapsPreviewPanel = ini.ReadBool(Section, QStringLiteral("CollapsPreviewPanel"), s.CollapsPreviewPanel);
    s.VisiblePreviewPanel = ini.ReadBool(Section, QStringLiteral("VisiblePreviewPanel"), s.VisiblePreviewPanel);
    s.ExpandImages = ini.ReadBool(Section, QStringLiteral("ExpandImages"), s.ExpandImages);
    s.ExpandMelodies = ini.ReadBool(Section, QStringLiteral("ExpandMelodies"), s.ExpandMelodies);
    s.ExpandVideos = ini.ReadBool(Section, QStringLiteral("ExpandVideos"), s.ExpandVideos);
    s.PreviewPanelHeight = ini.ReadInteger(Section, QStringLiteral("PreviewPanelHeight"), s.PreviewPanelHeight);
    s.ShowPopupImages = ini.ReadBool(Section, QStringLiteral("ShowPopupImages"), s.ShowPopupImages);
}

bool SaveGallerySettings(const TGallerySettings &s)
{
    // The key is opened inside the try block, so a failure to open it is also logged and returned
    // as false rather than thrown to the caller.
    try {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        for (int i = 0; i < int(s.TreeColumns.size()); ++i)
            ini.WriteInteger(Section, Name("TreeColumn", i + 1), s.TreeColumns[size_t(i)]);
        for (int i = 0; i < int(s.Columns.size()); ++i)
            ini.WriteInteger(Section, Name("Column", i + 2), s.Columns[size_t(i)]);
        ini.WriteInteger(Section, QStringLiteral("SortColumn"), s.SortColumn);
        ini.WriteInteger(Section, QStringLiteral("SortDirection"), s.SortDirection);
        ini.WriteBool(Section, QStringLiteral("TreeViewMode"), s.TreeViewMode);
        ini.WriteInteger(Section, QStringLiteral("FilesViewMode"), s.FilesViewMode);
        ini.WriteBool(Section, QStringLiteral("CollapsPreviewPanel"), s.CollapsPreviewPanel);
        ini.WriteBool(Section, QStringLiteral("VisiblePreviewPanel"), s.VisiblePreviewPanel);
        ini.WriteBool(Section, QStringLiteral("ExpandImages"), s.ExpandImages);
        ini.WriteBool(Section, QStringLiteral("ExpandMelodies"), s.ExpandMelodies);
        ini.WriteBool(Section, QStringLiteral("ExpandVideos"), s.ExpandVideos);
        // ShowPopupImages is left out on purpose of the values written: storing it here could put
        // an old value over the one the options window saved.
        ini.WriteInteger(Section, QStringLiteral("PreviewPanelHeight"), s.PreviewPanelHeight);
        return true;
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm settings - ") + QString::fromUtf8(error.what()));
        return false;
    }
}

int PreviewPanelHeightFor(int stored, bool visiblePanel)
{
    // A stored 0 gives 270 if the panel is visible and stays 0 if it is not. A stored 20, the
    // caption alone, gives 270 either way, and a height such as 150 is returned unchanged.
    if ((stored == 0 && visiblePanel) || stored == PreviewCaptionHeight)
        return PreviewDefaultHeight;
    return stored;
}
