#pragma once
// The one way a section window asks for its export and print menus: the
// report module fills them through a hook it sets at start. Until a report
// module is there the hook stays unset, the menus stay empty and the windows
// disable their Export, "Export selected" and Print controls.

#include <QList>

#include <functional>

class IPhone;
class QAction;
class QMenu;
class QObject;

// The sections reports are made of.
enum ReportSectionId : int {
    rsCallLog = 1,
    rsApplications = 2,
    rsContacts = 3,
    rsCalendar = 4,
    rsToDo = 5,
    rsFiles = 6,
    rsMessages = 7,
    rsProfiles = 8,
    rsContactNotes = 9,
    rsContactLocations = 10,
    rsContactNumbers = 11,
    rsContactAddresses = 12,
};

// A set of output modes, bit n for mode n: 0 writes a file, 1 prints, 2 is
// the preview of print menus, 3 the preview of export menus.
using TReportModes = quint8;
inline constexpr TReportModes ExportMenuModes = 9; // file and preview
inline constexpr TReportModes PrintMenuModes = 6;  // print and preview

// What a window tells the report module about the data to report on.
struct TReportSource
{
    IPhone *Phone = nullptr;
    // Whether an item of the section's cursor (the section's own record: a
    // file tree item, a log event ...) goes into the report; empty for all.
    std::function<bool(const void *item)> Filter;
    // The cursor's sort keys; empty for its own order.
    QList<int> SortKeys;
};

// The window's side: asked with no report (null) to learn the phone only,
// and with a report once for each of its sections.
using ReportCallback = std::function<void(const void *report, ReportSectionId section, TReportSource &source)>;

// The report module's side: fills `menu` with its entries for the window's
// sections (removing those of an earlier call), in `style` 0 to 3.
using TExportMenuBuilder = std::function<void(QMenu *menu, const QList<ReportSectionId> &sections, int style,
                                              TReportModes modes, const ReportCallback &source)>;

// Set once by the report module when the program starts; an empty builder
// takes the hook away again.
void SetExportMenuBuilder(TExportMenuBuilder builder);

// Fills the menu through the hook. False, with the menu left as it is, when
// no report module is there: the caller disables the controls that open
// the menu.
bool BuildExportMenu(QMenu *menu, const QList<ReportSectionId> &sections, int style, TReportModes modes,
                     const ReportCallback &source);

// A window's Export, "Export selected" and Print menus; a window without
// one of them leaves it null.
struct TWindowReportMenus
{
    QMenu *Export = nullptr;
    QMenu *ExportSelected = nullptr;
    QMenu *Print = nullptr;
};

// Which of the menus got entries, for the controls that open them to follow.
struct TReportMenusOffered
{
    bool Exports = false;
    bool ExportsSelected = false;
    bool Prints = false;
};

// The window's side, told whether the report is of the selected rows only.
using TRowsReportCallback =
    std::function<void(bool selectedOnly, const void *report, ReportSectionId section, TReportSource &source)>;

// Fills a window's menus through the hook in style 3: "Export selected"
// reports on the selected rows, Export and Print on all. The entries
// outlive a build: each asks `source` only while `owner` (the window, or a
// menu it owns) is there.
TReportMenusOffered BuildReportMenus(QObject *owner, const TWindowReportMenus &menus,
                                     const QList<ReportSectionId> &sections, const TRowsReportCallback &source);

// The report module's choice between a window's own table exports
// (`oldItems`) and its entries in `menus`: shows the one, hides the other,
// and answers whether the table exports show.
using TExportItemsSwitch = std::function<bool(const QList<QAction *> &oldItems, const QList<QMenu *> &menus)>;

// Set once by the report module, beside the builder.
void SetExportItemsSwitch(TExportItemsSwitch itemsSwitch);

// Through the module's switch; while no report module is there the table
// exports are all a window offers, so they show. Answers whether they show.
bool ShowExportItems(const QList<QAction *> &oldItems, const QList<QMenu *> &menus);
