#pragma once
// TAppManForm: the section window of a phone's installed applications. One
// row per listed application (icon, title, storage, kind, size, main file),
// filtered by storage and kind, with an HTML status line of counts and sizes.
// From it the list is read from the phone, an application started (with
// remembered parameters if wished) and a package from the computer
// installed. The rows are copies made from the applications service at
// every fill, so a read that replaces the service's items leaves none stale.

#include "shell/FileDialogs.h"
#include "shell/ReportMenus.h"
#include "shell/SectionParentForm.h"
#include "windows/applications/AppManSettings.h"

#include <QModelIndexList>

#include <memory>

class IShellHost;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QTreeView;
class T7650AppMan;
class TAppsModel;
class TActionTable;
class TFileTreeItem;
class TOneApplication;

// What ReadNewEngine reads: titles (with files), icons of the listed
// applications, or both.
enum TAppsReadMode : int {
    armTitles = 1,
    armIcons = 2,
    armAll = 3,
};

class TAppManForm : public TSectionParentForm
{
    Q_OBJECT
public:
    TAppManForm(QWidget *parent, IShellHost &host);
    ~TAppManForm() override;

    // TSectionParentForm.
    void LoadSettings() override;
    void SaveSettings() override;
    void UpdateForm() override {}
    void PhoneDataChanged() override;
    void UpdateActions() override;
    void ApplyFont() override;
    // What the table does not caption: the title, the bar's name and the
    // texts the window builds itself.
    void UpdateLanguage() override;

    void FillList();
    void UpdateStatusText();
    // The filter menu's commands: a storage or kind bit toggled (the menu's
    // codes: storage 1, 3, 4; kind 0, 1), or the filter switched.
    void ToggleStorage(int storage);
    void ToggleKind(int kind);
    void SetUseFilter(bool on);
    void HeaderClicked(int column);
    // The stored layout onto the columns; the icon and size columns stay
    // hidden on phones that give neither.
    void ApplyColumnSettings();
    void ToggleColumn(int column);
    // Reads from the phone (the read modes below) under the wait window;
    // a link lost on the way is reported and the list shows what arrived.
    void ReadNewEngine(int mode);
    // Starts the focused application plainly, or with parameters asked for
    // and remembered in the run history.
    void DefaultRun();
    void RunWithParameters();
    // Writes a package from the computer into the installation folder of
    // the drive with room for it, then has the phone install it.
    void InstallFile();
    // The filter button: switches the filter off, else offers it.
    void FilterButtonClick();
    // The window's topic in the help; the support address of the web-address
    // list, opened by the desktop.
    void HelpButtonClick();
    void SupportButtonClick();
    // What the report module asks of the window for the export and print
    // menus (`selectedOnly`: "Export selected"), and the applications they
    // take.
    void ReportCallback(bool selectedOnly, const void *report, int section, TReportSource &source) const;
    bool AcceptForExport(const TOneApplication &application) const;
    bool AcceptSelectedForExport(const TOneApplication &application) const;
    // A selected row holds an application of the same title.
    bool IsApplicationSelected(const TOneApplication &application) const;
    void AppProgress(int position, const QString &text, bool &cancel);
    void ItemProgress(const QString &text, int position, bool &cancel, int maximum);

    TAppFilter AppFilter;
    TAppColumnEntries ColumnSettings{};
    QStringList RunHistory;
    int HiddenCount = 0;

    QTreeView *AppsList = nullptr;
    TAppsModel *Rows = nullptr;
    QAction *btnread = nullptr;
    QMenu *PopupRead = nullptr;
    QAction *MenuItemReadAll = nullptr;
    QAction *MenuItemReadIcons = nullptr;
    QAction *MenuItemReadTitles = nullptr;
    QAction *btnRun = nullptr;
    QMenu *PopupRun = nullptr;
    QAction *MenuItemDefaultRun = nullptr;
    QAction *MenuItemRunWithParameters = nullptr;
    QAction *BtnInstall = nullptr;
    QAction *BtnFilter = nullptr;
    QMenu *PopupFilter = nullptr;
    QAction *MenuItemNoFilter = nullptr;
    QAction *MenuItemUseFilter = nullptr;
    QAction *MenuItemStorageMobile = nullptr;
    QAction *MenuItemStorageFlash = nullptr;
    QAction *MenuItemStorageRom = nullptr;
    QAction *MenuItemKindJava = nullptr;
    QAction *MenuItemKindSis = nullptr;
    QMenu *PopupColumns = nullptr;
    QAction *ColumnItems[6] = {};
    QMenu *PopupList = nullptr;
    QAction *MenuItemReadIcon = nullptr;
    QAction *MenuItemListRun = nullptr;
    QMenu *MIExpSel = nullptr;
    QMenu *ExportPopup = nullptr;
    QMenu *PopupPrint = nullptr;
    QAction *BtnExport = nullptr;
    QAction *BtnPrint = nullptr;
    QAction *ToolButton6 = nullptr; // help
    QAction *ToolButton7 = nullptr; // web support
    QLabel *StatusPanels[4] = {};

private:
    void CreateActions();
    void CreateColumnMenu();
    void BuildReportMenus();
    QModelIndexList SelectedRows() const;
    bool PhoneLacksIconsAndSizes() const;
    // The phone folder of `path`, made (and its parents) when missing.
    TFileTreeItem *EnsurePhoneFolder(const QString &path);
    TFileDialogSetup installDialog_;
    void CreateFilterMenu();
    // The focused row's main file; empty without one.
    QString FocusedPath() const;
    void UpdateFilterMenu();
    T7650AppMan *AppMan() const;

    IShellHost &host_;
    std::unique_ptr<TActionTable> ActionsTable;
};

// Registers the applications window for the phone's applications node, and
// its section.
void RegisterApplicationsWindow();
