#pragma once
// The gallery window's registry section "Gallery": column widths of the
// folder tree and the file grid, the grid's order, the view modes and the
// preview panel. Every value is text (integers in decimal, Booleans "1" or
// "0"); a missing or unreadable value keeps the default the window had.

#include <array>

struct TGallerySettings
{
    // Folder tree columns 1 to 6 (column 0 is not stored).
    std::array<int, 6> TreeColumns = {24, 300, 100, 80, 80, 187};
    // File grid columns 2 ("Picture") to 8 ("File path").
    std::array<int, 7> Columns = {100, 200, 70, 140, 100, 10, 448};
    int SortColumn = 3;
    // 0 ascending, 1 descending.
    int SortDirection = 0;
    bool TreeViewMode = true;
    // 0 details, 1 thumbnails.
    int FilesViewMode = 0;
    bool CollapsPreviewPanel = false;
    bool VisiblePreviewPanel = true;
    bool ExpandImages = true;
    bool ExpandMelodies = true;
    bool ExpandVideos = true;
    int PreviewPanelHeight = 0;
    // The options window's: picture hints over the grid's pictures. Read
    // here, written by the options only.
    bool ShowPopupImages = true;
};

// The preview panel's collapsed height, its caption bar alone.
inline constexpr int PreviewCaptionHeight = 20;
inline constexpr int PreviewDefaultHeight = 270;

// Reads the section over `settings`, whose values stand as the defaults.
void LoadGallerySettings(TGallerySettings &settings);
// Writes every value; false when the registry could not be written.
bool SaveGallerySettings(const TGallerySettings &settings);

// The panel's height from the stored one: nothing stored while the panel
// is wanted, or only its caption, gives the default height.
int PreviewPanelHeightFor(int stored, bool visiblePanel);
