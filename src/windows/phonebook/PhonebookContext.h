#pragma once
// IPhonebookContext: what the contacts window's command groups need of the
// window — the phone and the node it shows, the grid's rows with their
// selection and focus, bringing what it draws up to date, and the shell. A
// command group is a class of its own over this interface, so it holds no
// widget and a test drives it with a fake context and no window;
// TPhonebookForm implements it.

#include <QList>

class IContactsService;
class IPhone;
class IShellHost;
class QFont;
class QWidget;
class TPhonebookGridModel;
class TSymbianCallerGroup;
class TSymbianPhoneNumber;
struct TFieldPlace;
struct TPhonebookRow;

class IPhonebookContext
{
public:
    virtual ~IPhonebookContext() = default;

    // ---- the shell ----
    virtual IShellHost &Shell() const = 0;
    // The window the commands' dialogs belong to (they go when it goes).
    virtual QWidget *DialogParent() = 0;

    // ---- what the window shows ----
    // The phone whose contacts are shown; null before the window has one.
    virtual IPhone *ShownPhone() const = 0;
    // That phone's contacts; null while it has no contacts service.
    virtual IContactsService *ShownContacts() const = 0;
    // The caller group whose node is shown; null on the other nodes.
    virtual TSymbianCallerGroup *ShownCallerGroup() const = 0;
    // The "Assorted" node is shown: the contacts in no caller group.
    virtual bool AssortedShown() const = 0;
    // The shown phone's model number, which sets the limits of its fields.
    virtual int ShownModelNumber() const = 0;

    // ---- the rows ----
    virtual TPhonebookGridModel &GridRows() const = 0;
    // The selected rows as the model numbers them, in no particular order.
    virtual QList<int> SelectedRowIndexes() const = 0;
    // An in-place edit of a cell ends without being applied.
    virtual void CancelCellEdit() = 0;
    // Bracket a run of row changes: meanwhile the grid draws nothing, and
    // hears of the changed rows as one change at the end.
    virtual void BeginRowChanges() = 0;
    virtual void EndRowChanges() = 0;
    // The rows leave the selection. Called while they are still shown: a
    // selection does not follow rows that a layout change takes away.
    virtual void UnselectRows(const QList<const TPhonebookRow *> &rows) = 0;
    // The row becomes the focused one and is selected too, scrolled into
    // view, in the focused column.
    virtual void FocusGridRow(const TPhonebookRow *row) = 0;
    // No row stays selected.
    virtual void ClearSelection() = 0;
    // The grid takes the keyboard focus.
    virtual void FocusGridControl() = 0;
    // The grid's focused row as the model numbers it; -1 without one.
    virtual int FocusedRowIndex() const = 0;
    // The focused cell as a field's place (PlaceOfField): its column's tag
    // and the focused line.
    virtual TFieldPlace FocusedPlace() const = 0;
    // The field of the row's contact becomes the focused cell and line,
    // scrolled into view, and its row is selected too. A single selected
    // row gives way (it was only where the user stood); several stay.
    virtual void FocusGridField(int row, const TSymbianPhoneNumber &field) = 0;
    // The font the grid draws its values in.
    virtual QFont GridFont() const = 0;

    // The selected contacts are deleted; `force` takes them out of the
    // local contacts at once.
    virtual void DeleteSelectedContacts(bool force) = 0;

    // ---- bringing the window up to date ----
    // The grid draws its rows anew (values, heights).
    virtual void RepaintRows() = 0;
    // The speed-dial panel draws anew: the contacts its cells name changed.
    virtual void RepaintSpeedDials() = 0;
    // The commands' enabled and shown states after a change of data.
    virtual void UpdateCommands() = 0;
    // The status bar counts the contacts again.
    virtual void UpdateCounts() = 0;
    // The caller groups' menu items and the captions naming the group shown,
    // after a group was added or renamed.
    virtual void CallerGroupsChanged() = 0;
};
