#pragma once
// TToDoListForm: the section window of a phone's to-do list, shown for the
// phone's to-do node and its "High", "Normal", "Low" and "Deleted items"
// children, and kept for the next of these nodes. It lists the to-dos of the
// phone's to-do service in one grid, filtered by the node's priorities,
// sorted by a header column, painted by their state; the user ticks them off
// and edits subject and due date in place. It keeps its layout between runs,
// watches the clipboard for the to-do list's text, offers the other known
// phones for copying and moving, and answers the main window's messages.
// The commands of the tool bar and menus are built with their enabling
// rules; the command groups over IToDoContext carry them out.

#include "shell/SectionForms.h"
#include "windows/todo/TasksGridModel.h"
#include "windows/todo/ToDoActionRules.h"
#include "windows/todo/ToDoActions.h"
#include "windows/todo/ToDoContext.h"
#include "windows/todo/ToDoSettings.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class IShellHost;
class QMenu;
class T7650CalendarBasicEntry;
class T7650CalendarToDo;
class TSymbianCalendar;
class TTasksGridDelegate;
class TToDoListCommands;
class TToDoTransferCommands;
class TTreeNode;

namespace Ui {
class TToDoListForm;
}

// The to-do window's help topic (F1 and its Help button).
inline constexpr int ToDoHelpContext = 43000;

class TToDoListForm : public QWidget, public ISectionForm, public IToDoContext
{
    Q_OBJECT

public:
    explicit TToDoListForm(IShellHost &host, QWidget *parent = nullptr);
    ~TToDoListForm() override;

    // ---- ISectionForm ----
    IPhone *SectionPhone() const override { return Phone; }
    void SectionReused(const TSectionTarget &target) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &target) override;
    void SectionClosing() override;

    // ---- the fills ----
    // Empties the window for another node: no phone, no rows, every
    // priority listed, the layout as stored.
    void InitForm();
    // Fills the window for the phone and node it was given; throws
    // "MobilePhone is nil" without a phone.
    void UpdateForm();
    // The alarm column by the phone's family, the rows anew, the commands.
    void RefreshGrid() override;
    void FillGrid();
    // The other known phones, by alias, in "Copy to" and "Move to".
    void BuildPhoneMenus();

    // ---- the commands' states and the status ----
    TToDoSnapshot Snapshot() const;
    void UpdateActions();
    // Panel 0 always; the counts only with `recount`.
    void UpdateStatus(bool recount) override;
    void ClipboardChanged();

    // ---- the commands that are the window's own ----
    void HelpButtonClick();
    void SupportButtonClick();

    // ---- the commands of the tool bar and the pop-up menu ----
    void ReadButtonClick();
    void WriteButtonClick();
    void AddButtonClick();
    void DeleteButtonClick();
    void ClearButtonClick();
    void RestoreFromDeletedButtonClick();
    void UpButtonClick();
    void DownButtonClick();
    // Tag 0 phone memory, 1 disk.
    void LocPhoneItemClick(int tag);
    void MarkChangedCurrentItemClick();
    void MarkChangedSelectedItemClick();
    void MarkChangedAllItemClick();
    void SelectAllToDoItemClick();
    // Tag 0 the done to-dos, 1 the undone ones.
    void SelectDoneToDoItemClick(int tag);
    void TasksGridDblClick();
    void CopyButtonClick();
    void PasteButtonClick();
    void LoadButtonClick();
    void SaveButtonClick();
    void CopyToListClick(IPhone *target);
    void MoveToListClick(IPhone *target);
    TToDoListCommands &ListCommands() const { return *ListCommandGroup; }
    TToDoTransferCommands &TransferCommands() const { return *TransferCommandGroup; }

    // ---- IToDoContext ----
    IShellHost &Shell() const override { return host_; }
    QWidget *DialogParent() override { return this; }
    IPhone *ShownPhone() const override { return Phone; }
    T7650Calendar *ShownToDos() const override;
    const TPriorityFilter &ShownPriorities() const override { return PriorityFilter; }
    bool DeletedItemsShown() const override { return DeletedView; }
    bool NinePriorities() const override { return SonyEricssonPhone(); }
    TTasksGridModel &GridRows() const override { return *RowsModel; }
    QList<int> SelectedRowIndexes() const override;
    int FocusedRowIndex() const override;
    bool CellEditing() const override;
    void BeginRowChanges() override;
    void EndRowChanges() override;
    void FocusRow(int row, int column, bool select) override;
    void ClearRowSelection() override;
    void SelectRowIndexes(const QList<int> &rows) override;
    void SelectAllRows() override;
    void RowCheckChanged(int row) override { TasksGridChecked(row); }
    void EditSubjectAt(int row) override;
    void SortRows() override;
    void UpdateCommands() override { UpdateActions(); }
    void RepaintToDoNode(IPhone *phone) override;
    void FocusGrid() override;

    // ---- grid events ----
    // A left click on a header column: 1, 2, 3 and 5 sort.
    void TasksGridHeaderClick(int column);
    void TasksGridChecked(int row);
    // `entry` is only looked for among the rows: the edit may have ended
    // by a click that moved the focus to another row.
    void TasksGridEdited(const T7650CalendarToDo *entry, int column);

    void ApplyFont();
    void UpdateLanguage();
    void LoadSettings();
    void SaveSettings();

    // The report module's entries in the export, "Export selected" and
    // print menus, for the to-do section.
    void BuildReportMenus();
    // The to-dos a report run takes: with `selectedOnly` the selected rows,
    // else every row, or the selected ones when two or more are.
    QSet<const T7650CalendarBasicEntry *> ReportEntries(bool selectedOnly) const;

    // The entries of all rows, or of the selected rows, in grid order.
    QList<T7650CalendarToDo *> GetAllEntries() const;
    QList<T7650CalendarToDo *> GetSelectedEntries() const;

    const TActionTable &Actions() const { return *ActionsTable; }
    TTasksGridModel *Rows() const { return RowsModel; }
    bool IsDeletedView() const { return DeletedView; }
    bool IsShowDeleted() const { return ShowDeleted; }
    const TPriorityFilter &GetPriorityFilter() const { return PriorityFilter; }
    int GetSortColumn() const { return SortColumn; }
    int GetSortDirection() const { return SortDirection; }
    // The header's sort state, which the grid's order follows.
    int HeaderSortColumn() const { return HeaderColumn; }
    int HeaderSortDirection() const { return HeaderDirection; }
    // The widths of columns 3 to 5 as they are kept.
    std::array<int, 3> ColumnWidths() const;
    int RowHeight() const;

    // The menus the window makes itself.
    QMenu *ToDoPopupMenu;
    QMenu *CopyToPhoneMenu;
    QMenu *MoveToPhoneMenu;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void TasksGridFocusChanged();
    bool TasksGridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool TriggerIfEnabled(const char *name);
    void SetHeaderSort(int column, int direction);
    void EndCellEditing();
    void RepaintToDoNode();
    void RunGuarded(const char *name, const std::function<void()> &command);
    bool SonyEricssonPhone() const;
    // The selected rows, by row, and their count.
    std::vector<bool> SelectedRows(int *count) const;

    std::unique_ptr<Ui::TToDoListForm> ui_;
    IShellHost &host_;
    std::unique_ptr<TActionTable> ActionsTable;
    std::unique_ptr<TToDoListCommands> ListCommandGroup;
    std::unique_ptr<TToDoTransferCommands> TransferCommandGroup;
    TTasksGridModel *RowsModel = nullptr;
    TTasksGridDelegate *GridDelegate = nullptr;

    // The column last chosen by a header click, and its direction (0
    // ascending, 1 descending).
    int SortColumn = 1;
    int SortDirection = 0;
    int HeaderColumn = 1;
    int HeaderDirection = 0;
    int LastRowCount = -1;
    bool DeletedView = false;
    bool ShowDeleted = true;
    TPriorityFilter PriorityFilter = AllPriorities();
    IPhone *Phone = nullptr;
    TSymbianCalendar *Calendar = nullptr;
    TTreeNode *TargetNode = nullptr;
    bool ClipboardHasToDos = false;
    std::array<int, 3> Widths{86, 180, 120};
    bool Destroyed = false;
};

// The to-do window while one exists.
extern QPointer<TToDoListForm> ToDoListForm;

// Registers the window for the phone's to-do node, and its section.
void RegisterToDoWindow();
