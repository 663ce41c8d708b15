#pragma once
// TPhonebookForm, the contacts section window: the caption with the focused
// contact's name, the contacts grid with its initial-letter tabs, the speed
// dials below it, the birthdays panel beside it and the status bar with the
// phonebook's counts. The main window makes it for a node of a phone's
// phonebook, hands it the phone and the node's filter, and afterwards only
// resets and updates it (or has it locate a contact) while it stays the
// section shown. Its layout is kept between runs in the registry section
// "Phonebook" (PhonebookSettings). Everything runs on the UI thread.

#include "shell/HintInfo.h"
#include "shell/MainIntf.h"
#include "shell/SectionForms.h"
#include "windows/phonebook/commands/ContactActions.h"
#include "windows/phonebook/commands/PhonebookCellClipboard.h"
#include "windows/phonebook/commands/PhonebookContactClipboard.h"
#include "windows/phonebook/commands/PhonebookDeleteCommands.h"
#include "windows/phonebook/commands/PhonebookExportCommands.h"
#include "windows/phonebook/commands/PhonebookFieldCommands.h"
#include "windows/phonebook/commands/PhonebookFileCommands.h"
#include "windows/phonebook/commands/PhonebookPhoneTransfer.h"
#include "windows/phonebook/grid/PhonebookGridPane.h"
#include "windows/phonebook/panes/BirthdayPane.h"
#include "windows/phonebook/panes/PhonebookStatusPane.h"
#include "windows/phonebook/panes/SpeedDialsPane.h"
#include "windows/phonebook/PhonebookCommandContext.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookMainMenu.h"
#include "windows/phonebook/PhonebookProgress.h"
#include "windows/phonebook/PhonebookSettings.h"
#include "windows/phonebook/PhonebookTreeDrops.h"
#include "windows/phonebook/PhonebookWindowOptions.h"

#include <QDate>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IContactsService;
class IPhone;
class IShellHost;
class QAction;
class QMenu;
class QMimeData;
class TPhonebookSearch;
class TPhonebookGridModel;
class TActionTable;
struct TPhonebookRow;
class TSymbianCallerGroup;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;
struct TDesktopExchangeAvailability;
enum class TPhonebookKeyCommand;
class QKeyEvent;
class TActionStates;
struct TPhonebookCommandState;
namespace Ui {
class TPhonebookForm;
}

// The order of a phonebook report: the contacts cursor's fields Group, then
// FullName.
enum : int { ReportSortKeyGroup = 10, ReportSortKeyFullName = 11 };

// What the window hands the report module when the user runs a report or
// an export: the phone, the sort keys and the contacts to take.
struct TPhonebookReportSetup
{
    IPhone *Phone = nullptr;
    QList<int> SortKeys;
    std::function<bool(const TSymbianPhonebookEntry *)> EntryFilter;
};

class TPhonebookForm : public QWidget,
                       public ISectionForm,
                       public IPhonebookSection,
                       public IPhonebookCommands,
                       public IPhonebookContext
{
    Q_OBJECT
public:
    // Runs FormCreate. `host` must outlive the window.
    explicit TPhonebookForm(IShellHost &host, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TPhonebookForm() override;

    // ---- ISectionForm ----
    bool Idle() const override { return idle_; }
    IPhone *SectionPhone() const override { return Phone; }
    void SectionReused(const TSectionTarget &target) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &target) override;
    void SectionClosing() override;
    // The caller-group menu, for the tree's group nodes.
    QMenu *PhoneTreePopupMenu() const override;

    // ---- IPhonebookSection: the grid as the source of contacts dropped on
    // the tree; a drop on a group's node assigns the group (below, with the
    // caller-group commands). DeleteButtonClick is below, with the other
    // deleting commands.
    QObject *ContactsGrid() const override;
    bool RightClickInGrid() const override;

    // ---- caller groups (PhonebookCallerGroups.cpp, forwarding to
    // TCallerGroupCommands); the changes reach the phone with its next
    // write ----
    // The selected contacts join group `groupId` (`add`) or leave it;
    // `replace` first empties their groups, and -1 ("No caller group") only
    // empties them. Rows that no longer belong to the node shown leave the
    // grid.
    void SetSelectedCallerGroup(int groupId, bool add, bool replace) override;
    // The items of "Assign to caller group": the item's tick as it stands
    // after the click says join or leave.
    void SetCallerGroupItemClick(QAction *item);
    // The tree's caller-group menu as it opens; false: it is not to open.
    bool CallerGroupsMenuPopup();
    void ConnectCallerGroupCommands();
    // ---- end of caller groups ----

    // ---- IPhonebookContext: what the command groups work through
    // (PhonebookCallerGroups.cpp) ----
    IShellHost &Shell() const override;
    QWidget *DialogParent() override { return this; }
    IPhone *ShownPhone() const override { return Phone; }
    IContactsService *ShownContacts() const override { return Phonebook; }
    TSymbianCallerGroup *ShownCallerGroup() const override { return GroupFilter; }
    bool AssortedShown() const override { return AssortedView; }
    int ShownModelNumber() const override { return ModelNumber; }
    TPhonebookGridModel &GridRows() const override { return *model_; }
    QList<int> SelectedRowIndexes() const override;
    void CancelCellEdit() override;
    void BeginRowChanges() override;
    void EndRowChanges() override;
    void UnselectRows(const QList<const TPhonebookRow *> &rows) override;
    void FocusGridRow(const TPhonebookRow *row) override;
    void ClearSelection() override;
    void FocusGridControl() override;
    int FocusedRowIndex() const override;
    TFieldPlace FocusedPlace() const override;
    void FocusGridField(int row, const TSymbianPhoneNumber &field) override;
    QFont GridFont() const override;
    void RepaintRows() override;
    void RepaintSpeedDials() override;
    void UpdateCommands() override;
    void UpdateCounts() override;
    void CallerGroupsChanged() override;
    // ---- end of IPhonebookContext ----

    // ---- moving contact data without the phone (PhonebookTransfer.cpp);
    // the changes reach a phone with its next write ----
    // The tree's drop onto another phone: its caller group when the node
    // shows one.
    // Copies to another phone are TPhonebookPhoneTransfer's.
    int CopySelectedToPhone(IPhone *target, const TNodeObject &targetData) override
    {
        return phoneTransfer_.CopySelectedToPhone(target, targetData);
    }
    // Connects the other-phone menus to the transfer.
    void ConnectTransferCommands();

    // A field dragged between the grid's cells: the grid pane's.
    static inline const QString &FieldDragMimeType = TPhonebookGridPane::FieldDragMimeType;
    bool PBGridDragOver(const QObject *source, const QPoint &pos) const;
    bool PBGridDragDrop(const QObject *source, const QPoint &pos);
    QMimeData *FieldDragData() const;

    // ---- end of moving contact data ----

    // ---- the clipboards (commands/) ----
    // Whole contacts.
    TPhonebookContactClipboard &ContactClipboard() { return contactClipboard_; }
    // Single cell values (commands/PhonebookCellClipboard).
    TPhonebookCellClipboard &CellClipboard() { return cellClipboard_; }
    // Hooks up the paste menu's opening, which sets its items by the rules
    // (with the transfer commands; PhonebookCommandGroups.cpp).
    void ConnectClipboardCommands();
    // ---- end of the clipboard ----

    // Find and replace, and the prefix commands, with their dialogs and
    // their last texts (commands/PhonebookSearch).
    TPhonebookSearch &Search() const { return *search_; }

    // The birthday centre beside the grid.
    TBirthdayCentre &BirthdayCentre() const;

    // ---- deleting, restoring and clearing (commands/PhonebookDeleteCommands)
    TPhonebookDeleteCommands &Deletes() { return deletes_; }
    // The context's and the tree's ways in (PhonebookCommandGroups.cpp).
    void DeleteSelectedContacts(bool force) override;
    void DeleteButtonClick() override;

    // ---- IPhonebookCommands: the main menu's Phonebook items run the
    // window's controls, enabled as the controls are.
    bool IsCommandEnabled(int tag) const override;
    void RunCommand(int tag) override;

    // ---- field commands (commands/PhonebookFieldCommands) ----
    TPhonebookFieldCommands &Fields() { return fields_; }

    // ---- life cycle ----
    void FormCreate();
    void FormShow();
    void FormDestroy();

    // ---- what the main window calls ----
    void SetPhone(IPhone *phone);
    void ResetForm();
    void UpdateForm();
    void LocateContact(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field);

    void ApplyPhoneModel();
    void ApplyFont();
    void UpdateColumnCaptions();
    void BuildPhoneMenus();
    // The birthday centre filled again while it shows.
    void RefreshBirthdays();
    void ShowBirthdayCenterButtonClick();
    void ShowFieldLabelsButtonClick();
    // Every contact's row made anew; the grid is complete on return.
    void RebuildGrid();
    // The same, the first rows now and the rest a slice per event-loop
    // pass (the window opening on a phone): the grid is complete once
    // GridFilling turns false.
    void StartGridRebuild();
    // True from the moment a big book's window is shown (its rows start
    // after the first frame) until its last row is in.
    bool GridFilling() const;
    // The rows still to come at once: commands that work on the grid's
    // rows run on all of them.
    void CompleteGrid();
    void ApplyFilter();
    void BuildBookmarkTabs();
    void RebuildCallerGroupMenu();
    void HelpButtonClick();
    void SupportButtonClick();

    // The status bar with the counts, the location filter and the
    // database's link.
    TPhonebookStatusPane &StatusPane() const;

    // ---- in-place editing of one field value: the grid pane's ----
    void EditFocusedCell();
    void AddItemButtonClick();

    // ---- the contact editor (PhonebookEditor.cpp) ----
    // The grid's double click, Enter or Space and "Edit..." open the editor;
    // nothing happens while one is open.
    void ConnectContactEditor();
    // A new contact, which the editor adds to the phonebook and the grid.
    void AddButtonClick();
    // The focused contact (a new one on an empty grid), the control of the
    // focused field or column taking the focus.
    void PBGridDblClick();

    // ---- address-book choice (PhonebookAddressBooks.cpp) ----
    // Asks which of the Lotus Notes address books to import from, the first
    // one selected: its index, or -1 when the user cancelled.
    int ChooseLotusBook(const QStringList &books);

    // ---- contact files (commands/PhonebookFileCommands) ----
    TPhonebookFileCommands &Files() { return files_; }
    // Hooks up the load menu's rule as it opens (PhonebookCommandGroups.cpp).
    void ConnectFileCommands();
    // ---- end of contact files ----

    // The speed-dial pane below the grid; its edits stay in memory until
    // the next write.
    static inline const QString &SpeedDialDragMimeType = TSpeedDialsPane::DragMimeType;
    TSpeedDialsPane &SpeedDials() const;

    // ---- table exports and the desktop exchange
    // (commands/PhonebookExportCommands) ----
    TPhonebookExportCommands &Exports() { return exports_; }
    // Enables the exchange items the desktop can serve
    // (PhonebookCommandGroups.cpp).
    void ApplyExchangeAvailability(const TDesktopExchangeAvailability &availability);

    // ---- exchange with the phone (PhonebookPhoneCommands.cpp) ----
    // Reading and writing the contacts, the caller groups, packing the
    // phone's database and reading the phone's picture and sound lists. Each
    // checks the phone and the local contacts, locks the main window for
    // its run and refreshes the window, the phone tree and the menus; every
    // outcome is told in a box, none leaves the handler as an exception.
    void ReadAllContactsItemClick();
    void ReadContactsFromPhone();
    void WriteChangedItemClick();
    void WriteAllItemClick();
    void WriteContactsToPhone(bool changedOnly);
    void ReadCallerGroupsItemClick();
    void WriteCallerGroupsItemClick();
    void PackContactsDatabaseItemClick();
    // Nothing while the phone's file service keeps no such lists.
    void ReadImagesListItemClick();
    void ReadRingtonesListItemClick();

    // ---- report hooks ----
    // The report module's part in the export and print menus, through the
    // shell's report-menu hook: its entries for the contacts in place of the
    // window's own table exports (or these, as the module's setting says).
    void BuildReportMenus();
    TPhonebookReportSetup PrepareReport() const;
    TPhonebookReportSetup PrepareSelectedReport() const;
    // The shown contacts, or only the selected ones once two or more are.
    bool IsReportEntry(const TSymbianPhonebookEntry *entry) const;
    bool IsSelectedReportEntry(const TSymbianPhonebookEntry *entry) const;

    // ---- settings ----
    void LoadSettings();
    void SaveSettings();
    void LoadColumnLayout();
    // The grid's columns, sort order and the panels as they stand now.
    TPhonebookLayout CurrentLayout() const;

    // ---- window messages ----
    void WMUpdatePhoneStatus();
    void WMMainFontChanged();
    void WMLanguageChanged();
    void WMNewPhoneConnected();
    void WMOptionsChanged();
    // The picture column's hint stays 65 seconds, the birthday list's 10.
    void WMHintShown(THintInfo &hint);

    // ---- command states (PhonebookCommands.cpp) ----
    // The toolbar's and the window's commands after a change of data, focus,
    // filter or selection, and the status bar.
    void UpdateActions();
    // The context menu as it opens.
    void UpdatePopupMenu();
    void PBPopupMenuPopup();
    void ClipboardChanged();
    // "Go to the web page": the focused web address, opened by the desktop.
    void GoWebItemClick();
    // The context menu's contact actions on what is focused now
    // (PhonebookCommandGroups.cpp).
    TContactActions &ContactActions();
    TContactActionTarget ContactActionTarget() const;
    // The grid's command keys; true when the grid is not to see the key.
    bool PBGridKeyDown(QKeyEvent *event);
    // What the command rules read of the window now.
    TPhonebookCommandState CommandState() const;
    // The controls' enabled and shown states as they stand.
    TActionStates CurrentControlStates() const;
    void ApplyActionStates(const TActionStates &states);
    // The main window shows this window as its section.
    bool IsCurrentSection() const;

    // ---- state ----
    IPhone *Phone = nullptr;
    bool PhoneChanged = false;
    IContactsService *Phonebook = nullptr;
    int ModelNumber = 0;
    int CompanyMaxLength = 0;
    bool DeletedView = false;
    bool AssortedView = false;
    TSymbianCallerGroup *GroupFilter = nullptr;
    bool ShowDeleted = false;
    bool ShowFieldLabels = false;
    bool ShowBirthdayCenter = false;
    bool PackRunning = false;
    int ExportCount = 0;

    // Writes the progress callbacks' lines; tests answer its stop question.
    TPhonebookProgress Progress;

    // The option model's phonebook values as last taken (ResetForm and
    // WMOptionsChanged take them anew).
    TPhonebookWindowOptions Options;

    // The toolbar's and the menus' commands the window itself changes; all
    // of them are in Actions().
    QAction *ShowBirthdayCenterButton = nullptr;
    QAction *ShowFieldLabelsButton = nullptr;
    QAction *SpeedDial1Item = nullptr;
    QMenu *CopyToPhoneMenu = nullptr;
    QMenu *MoveToPhoneMenu = nullptr;
    // The grid's context menu.
    QMenu *PBPopupMenu = nullptr;

    // Every toolbar button, menu item and menu of the window by its name.
    TActionTable &Actions() const;
    // A right click or the menu key on the grid, at `pos` in its viewport.
    void PBGridContextPopup(const QPoint &pos);

    TPhonebookGridModel *GridModel() const { return model_; }
    // The contacts grid with its rows, fill, filter, tabs and columns.
    TPhonebookGridPane &GridPane() const;

    // Shows a message box through the shell, the window's one way to one;
    // gives the button pressed.
    int ShowMessage(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons);

    // The shell the window was made for.
    IShellHost &Host() const { return host_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QFont MainFont() const;
    void ReadClipboard(TPhonebookCommandState &state) const;
    void RunKeyCommand(TPhonebookKeyCommand command);
    // The caller-group commands for the node shown and the phone's kind.
    void ShowGroupCommands();
    QList<const TPhonebookRow *> SelectedRows() const;
    void ShowError(const QString &text);
    // The speed dials and the phone's nodes after the editor closed.
    void RepaintAfterContactEditor();
    // Hands the grid pane what only the window knows and follows its
    // fills and edits.
    void ConnectGridPane();
    // Hands the caption and the status bar what only the window knows and
    // follows the user's choices in the bar.
    void ConnectStatusPane();

    std::unique_ptr<Ui::TPhonebookForm> ui_;
    std::unique_ptr<TActionTable> actions_;
    // The grid pane's rows (GridPane().Model()), which most commands
    // work on.
    TPhonebookGridModel *model_ = nullptr;
    // Made with the window's controls; children of the window.
    TPhonebookContactClipboard contactClipboard_{*this};
    TPhonebookPhoneTransfer phoneTransfer_{*this};
    // The window as its command groups' narrower contexts; reads the
    // window's grid and panels.
    friend class TPhonebookCommandContext;
    TPhonebookCommandContext commandContext_{*this};
    TPhonebookDeleteCommands deletes_{*this, commandContext_};
    TPhonebookFieldCommands fields_{*this, commandContext_};
    TPhonebookFileCommands files_{*this, commandContext_};
    TPhonebookCellClipboard cellClipboard_{*this, commandContext_};
    TPhonebookExportCommands exports_{*this, commandContext_, Progress};
    bool idle_ = true;
    bool destroyed_ = false;
    bool shownOnce_ = false;
    // The first showing's update waits for the window's first frame.
    bool updatePending_ = false;
    IShellHost &host_;
    std::unique_ptr<TContactActions> contactActions_;
    std::unique_ptr<TPhonebookSearch> search_;
};

// The help topic of the contacts window.
constexpr int PhonebookHelpContext = 41000;

// The contacts window while it exists.
extern QPointer<TPhonebookForm> PhonebookForm;

// Makes the contacts window the section switch shows for a phonebook node,
// and registers the contacts section (its Phonebook menu) with the shell.
void RegisterPhonebookWindow();
