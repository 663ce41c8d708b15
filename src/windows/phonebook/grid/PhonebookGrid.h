#pragma once
// TPhonebookGrid: the phonebook window's contacts grid ("PBGrid"), a tree
// view of one level over TPhonebookGridModel whose cells its own painter
// draws. Besides the focused cell it keeps the focused line inside a
// multi-line cell and the field on that line, so Up and Down walk the
// numbers of a contact before leaving its row; the window reads and sets
// that state. The header sorts on click, keeps the fixed columns in front
// and lists the columns a user may hide.

#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <functional>

class QDrag;
class QLabel;
class QMimeData;
class QMenu;
class TPhonebookCellPainter;
class TPhonebookGridModel;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;
struct TPhonebookRow;

class TPhonebookGrid : public QTreeView
{
    Q_OBJECT

public:
    explicit TPhonebookGrid(QWidget *parent = nullptr);
    ~TPhonebookGrid() override;

    // Not owned. Also sets the columns' first widths and the rows' heights.
    void SetGridModel(TPhonebookGridModel *model);
    TPhonebookGridModel *GridModel() const { return Model; }
    TPhonebookCellPainter *Painter() const { return CellPainter; }

    // ---- state the window shares ----
    // 1-based line of the focused cell.
    int FocusedLine() const { return Line; }
    void SetFocusedLine(int line) { Line = std::max(1, line); }
    // The line an edit started now would edit.
    int EditLine() const { return EditingLine; }
    void SetEditLine(int line) { EditingLine = line; }
    // The field on the focused line of a field column; null elsewhere.
    TSymbianPhoneNumber *FocusedField() const { return Field; }
    void SetFocusedField(TSymbianPhoneNumber *field) { Field = field; }
    // Set while a mouse click moves the focus: the click chose the line.
    bool MouseFocus() const { return MouseFocusFlag; }
    void SetMouseFocus(bool on) { MouseFocusFlag = on; }
    // The last vertical key: 1 Up, 2 Down, 0 anything else.
    int LastVerticalKey() const { return VerticalKey; }
    void SetLastVerticalKey(int key) { VerticalKey = key; }
    // The right button was released inside the grid, not ending a drag.
    bool RightClickInGrid() const { return RightClick; }
    // The text beside the window's caption: " - " and the focused contact's
    // display name, empty without one.
    const QString &NameInfo() const { return NameInfoText; }
    // Visible rows when the focus last changed.
    int LastVisibleCount() const { return VisibleCountAtFocus; }

    // One line of a field column; doubled while labels are shown.
    int DefaultRowHeight() const;
    // The height of one line without labels (the window's font decides it).
    void SetDefaultRowHeight(int height);
    bool ShowFieldLabels() const { return Labels; }
    // Every row's height follows, the focused row is scrolled to the middle.
    void SetShowFieldLabels(bool show);
    int ModelNumber() const { return PhoneModel; }
    void SetModelNumber(int model) { PhoneModel = model; }
    // A company or job title longer than this shows as not accepted (0: no
    // limit).
    int CompanyMaxLength() const { return CompanyLimit; }
    void SetCompanyMaxLength(int length) { CompanyLimit = length; }
    // Every row's height anew: after a font, a label mode or a picture
    // column width change.
    void UpdateRowMetrics();

    // Selected rows, counted as the selection changes (the painter asks for
    // every cell).
    int SelectedRowCount() const { return SelectedRows; }
    // The selected model rows, each once, without a look at every row.
    QList<int> SelectedRowIndexes() const;
    bool IsEditing() const { return state() == EditingState; }
    void CancelEdit();
    // A click on the line that is focused already edits it once this many
    // milliseconds have passed without a double-click.
    int EditDelay() const { return EditDelayMs; }
    void SetEditDelay(int milliseconds) { EditDelayMs = std::max(0, milliseconds); }
    // A click's edit waits for its delay.
    bool EditDue() const { return EditTimer.isActive(); }

    // ---- focus and lines ----
    // Whether the focus may move from one cell to another, moving the
    // focused line instead where the old cell still has a line in the
    // direction of the last vertical key. Rows are model rows.
    bool FocusChanging(int oldRow, int newRow, int oldColumn, int newColumn);
    // The focused cell is shown, the name info and the focused field follow
    // it.
    void FocusChanged();
    // The first visible row of the contact: with a field, its column and
    // line; without, the name column. Selected and scrolled to the middle.
    void LocateContact(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field);
    // The first visible row whose full name begins with the character in
    // either case, focused in the name column; false when there is none.
    bool JumpToInitial(char32_t character);
    // The row alone selected and focused in the column, scrolled to the
    // middle both ways, the grid taking the input focus.
    void FocusRowCentred(int row, int column);

    // ---- header ----
    // A left click on a column header: the entry-number column selects
    // every visible row (or none when all are selected); any other sorts.
    void HeaderClick(int column);
    // Whether the column gets an item in the header's menu, and whether
    // that item is enabled.
    bool ColumnInHeaderMenu(int column, bool *enabled = nullptr) const;
    // The header's column menu: an item per listed column, ticked while the
    // column shows; ticking shows or hides it.
    void FillHeaderMenu(QMenu *menu);
    // The width a cell's content needs; the widest one fits the column when
    // its border is double-clicked.
    int NodeWidth(int row, int column) const;
    void FitColumn(int column);

    // ---- hints ----
    // The contact's picture at full size over the picture column; empty
    // (no hint) elsewhere.

    // ---- dragging a field ----
    // What a drag out of a cell carries; the window hands it in. Without
    // it no drag starts.
    using TDragData = std::function<QMimeData *()>;
    void SetDragData(TDragData data) { DragData = std::move(data); }
    // The drag a left press at `pos` (in the viewport) starts once the
    // pointer moves away, made for a move: every column but the
    // entry-number one lets a drag start, what it may drop onto is the
    // drop's business. Null where no drag starts.
    QDrag *MakeFieldDrag(const QPoint &pos);

    void keyboardSearch(const QString &search) override;
    // Every row, also those a fill has still to bring (EveryRowNeeded).
    void selectAll() override;
    using QTreeView::edit;

Q_SIGNALS:
    // What the window's commands may do has changed.
    void ActionsChanged();
    void NameInfoChanged(const QString &text);
    // Enter or Space: the contact editor for the focused contact, or an
    // edit of the focused cell.
    void ContactEditRequested();
    void CellEditRequested();
    // Something is about to work on every row (select all, an edit): rows
    // still to come are wanted now.
    void EveryRowNeeded();
    // An edit of the cell is about to start; a handler that clears
    // `allowed` refuses it. Rows are model rows.
    void Editing(int row, int column, bool &allowed);
    // The editor closed, its value stored (Edited) or not (EditCancelled).
    void Edited(int row, int column);
    void EditCancelled(int column);

protected:
    // The widest cell in sight, as a border's double-click measures it, so
    // that fitting a column to its contents fits what the cells draw.
    int sizeHintForColumn(int column) const override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The widest cell of `column` from `firstRow` to `lastRow`, within the
    // column's limits.
    int WidestNode(int column, int firstRow, int lastRow) const;
    // Mouse-down on a cell: the focused line and field from the pointer.
    void MouseDown(QMouseEvent *event);
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void SectionResized(int logical, int oldSize, int newSize);
    void ShowHeaderMenu(const QPoint &pos);
    void ScrollCellIntoViewHorizontally(const QModelIndex &index, bool centre);
    const TPhonebookRow *RowOf(int row) const;

    TPhonebookGridModel *Model = nullptr;
    TPhonebookCellPainter *CellPainter;

    int Line = 1;
    int EditingLine = 1;
    TSymbianPhoneNumber *Field = nullptr;
    bool MouseFocusFlag = false;
    int VerticalKey = 0;
    bool RightClick = false;
    QString NameInfoText;
    int VisibleCountAtFocus = 0;

    int BaseRowHeight = 20;
    bool Labels = false;
    int PhoneModel = 0;
    int CompanyLimit = 0;
    int SelectedRows = 0;

    int EditDelayMs = 500;
    QTimer EditTimer;
    // The press fell on the focused line: its release starts EditTimer.
    bool EditPending = false;
    QPersistentModelIndex EditIndex;
    bool EditCommitted = false;

    TDragData DragData;
    // A left press that a move may turn into a drag, and where it fell.
    bool DragArmed = false;
    QPoint DragStart;

    bool UndoingMove = false;
    QString SearchText;
    qint64 LastSearchTime = 0;
};
