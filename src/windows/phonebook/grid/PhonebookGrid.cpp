/*
 * Runs the contacts grid on top of QTreeView: focus, editing, mouse and keys, dragging a field,
 * finding rows, the header and column widths. Its focus is finer than Qt's current index: Line
 * holds the 1-based line inside the focused cell and Field the field on that line. Arrow keys go
 * from keyPressEvent through moveCursor to FocusChanging, which steps Line or lets the cell
 * change; a mouse press sets Line in MouseDown before Qt moves the current index. Both paths end
 * in FocusChanged, which looks Field up again from the cell and Line.
 */
#include "windows/phonebook/grid/PhonebookGrid.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

namespace Tag = PhonebookColumnTag;

// Columns in front of this display position never move.
constexpr int LastFixedPosition = 3;

// The columns whose focused line names a field.
bool IsFocusedFieldColumn(int tag)
{
    // The picture, name, address and occupation columns give false, so FocusChanged sets Field to
    // null there, however many lines the cell has.
    switch (tag) {
    case Tag::General:
    case Tag::Mobile:
    case Tag::Fax:
    case Tag::Birthday:
    case Tag::Email:
    case Tag::Web:
    case Tag::Note:
    case Tag::WebCall:
        return true;
    default:
        return false;
    }
}

int TextWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

TPhonebookGrid::TPhonebookGrid(QWidget *parent)
    : QTreeView(parent)
    , CellPainter(new TPhonebookCellPainter(this))
{
    setObjectName(QStringLiteral("PBGrid"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // With uniform heights QTreeView would measure one row and use its height for the rest; here a
    // row's height depends on its contents and on the metrics UpdateRowMetrics hands to the model.
    setUniformRowHeights(false);
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(false);
    // Sorting is done by HeaderClick. Were it enabled here, the setSortIndicator call there would
    // make the view sort a second time.
    setSortingEnabled(false);
    setItemDelegate(CellPainter);
    // No click or key makes Qt open an editor by itself. An edit is asked for through
    // QAbstractItemView::edit(index), which arrives in the override below with AllEditTriggers and
    // is let through in spite of this setting.
    setEditTriggers(NoEditTriggers);
    setMouseTracking(true);

    QHeaderView *head = header();
    head->setObjectName(QStringLiteral("PBHeader"));
    head->setMinimumHeight(20);
    head->setSectionsClickable(true);
    head->setSectionsMovable(true);
    // This holds the entry-number column alone; SectionMoved puts the other front columns back
    // after a move.
    head->setFirstSectionMovable(false);
    head->setStretchLastSection(false);
    head->setSortIndicatorShown(true);
    head->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(head, &QHeaderView::sectionClicked, this, &TPhonebookGrid::HeaderClick);
    connect(head, &QHeaderView::sectionMoved, this, &TPhonebookGrid::SectionMoved);
    connect(head, &QHeaderView::sectionResized, this, &TPhonebookGrid::SectionResized);
    connect(head, &QHeaderView::customContextMenuRequested, this, &TPhonebookGrid::ShowHeaderMenu);
    // A border's double-click fits the column by what the cells draw, not
    // by the item texts the view would measure.
    disconnect(head, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    // Has to come after the disconnect, which drops every connection from this signal to the grid
    // and would take this one with it.
    connect(head, &QHeaderView::sectionHandleDoubleClicked, this, &TPhonebookGrid::FitColumn);

    // Started by mouseReleaseEvent after a click on the line that already had the focus. A key,
    // another press, a double-click, a drag or an edit begun some other way stops it. The cell to
    // edit is read when the timer fires, not when it starts.
    EditTimer.setSingleShot(true);
    connect(&EditTimer, &QTimer::timeout, this, [this] {
        const QModelIndex current = currentIndex();
        if (current.isValid() && !IsEditing())
            QAbstractItemView::edit(current);
    });
}

TPhonebookGrid::~TPhonebookGrid() = default;

// Gives the grid its model, or takes it away with null. setModel has to run before the loop, since
// the header has no sections to size until the model supplies columns. The selection of the
// previous model is gone after setModel, so the cached count starts again at 0.
void TPhonebookGrid::SetGridModel(TPhonebookGridModel *model)
{
    Model = model;
    setModel(model);
    SelectedRows = 0;
    if (!model)
        return;
    QHeaderView *head = header();
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        setColumnWidth(column.Index, column.Width);
        head->setSectionResizeMode(column.Index, column.Resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    head->setSortIndicator(model->SortColumn(), model->SortOrder());
    UpdateRowMetrics();
}

// The result may be null, and a row may also have no Entry; callers test both before they use it.
const TPhonebookRow *TPhonebookGrid::RowOf(int row) const
{
    return Model ? Model->RowAt(row) : nullptr;
}

// ---- heights ---------------------------------------------------------------------

int TPhonebookGrid::DefaultRowHeight() const
{
    return Labels ? BaseRowHeight * 2 : BaseRowHeight;
}

void TPhonebookGrid::SetDefaultRowHeight(int height)
{
    // The floor of 1 keeps a zero or negative height from giving rows without any height, and
    // keeps the line arithmetic in MouseDown meaningful.
    BaseRowHeight = std::max(1, height);
    UpdateRowMetrics();
}

void TPhonebookGrid::SetShowFieldLabels(bool show)
{
    // Turning labels on or off doubles or halves the line height, so the rows above the focus
    // shift it by a good distance; the focused cell is therefore brought back to the middle once
    // the new layout is in place.
    Labels = show;
    UpdateRowMetrics();
    viewport()->update();
    if (currentIndex().isValid())
        scrollTo(currentIndex(), PositionAtCenter);
}

void TPhonebookGrid::UpdateRowMetrics()
{
    if (!Model)
        return;
    // Picture heights follow from the width the picture column has, and a hidden column counts as
    // 0 wide so that pictures nobody sees don't stretch the rows. Whatever changes the base
    // height, the labels, or the picture column's width or visibility has to come through here.
    const int picture = ColumnIndexOfTag(Tag::Picture);
    const int pictureWidth = picture >= 0 && !isColumnHidden(picture) ? columnWidth(picture) : 0;
    Model->SetRowMetrics(DefaultRowHeight(), TextHeightOfW(font()), pictureWidth);
    // The view keeps the row heights it has measured; without a new layout it would go on using
    // those from before the metrics changed.
    doItemsLayout();
}

// ---- editing -----------------------------------------------------------------------

void TPhonebookGrid::CancelEdit()
{
    if (!IsEditing())
        return;
    // The open editor is known through the delegate. closeEditor is called here without
    // commitData, so whether the edit ends as Edited or EditCancelled depends on a commit having
    // reached the grid by then.
    const auto *delegate = qobject_cast<const TTreeEditDelegate *>(itemDelegate());
    if (QWidget *editor = delegate ? delegate->OpenEditor() : nullptr)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Only an edit asked for by name (the edit delay, Enter, "Add item") opens an
// editor; the window has the last word on each.
bool TPhonebookGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Other triggers go to the base class, which opens no editor for them under NoEditTriggers. A
    // call made while an editor is open goes there as well, so that the running edit's
    // EditCommitted and EditIndex are left alone.
    if (trigger != AllEditTriggers || !index.isValid() || IsEditing())
        return QTreeView::edit(index, trigger, event);
    // A delayed edit still waiting could otherwise open the editor again just after this one was
    // closed.
    EditTimer.stop();
    // An edit changes what the status bar counts of every contact: rows
    // still to come are made first, and may move the edited one.
    const QPersistentModelIndex held(index);
    // Slots on this signal may insert rows, which would leave a plain QModelIndex pointing at the
    // wrong contact; the persistent one follows its row, or turns invalid if the row is gone.
    Q_EMIT EveryRowNeeded();
    if (!held.isValid())
        return false;
    const QModelIndex at = held;
    bool allowed = true;
    // The answer comes back through allowed, so a slot has to be connected directly to refuse the
    // edit. If nobody answers, the edit goes ahead.
    Q_EMIT Editing(at.row(), at.column(), allowed);
    if (!allowed)
        return false;
    EditCommitted = false;
    if (!QTreeView::edit(at, trigger, event))
        return false;
    // Set once the editor is really open. An edit that was refused or failed leaves EditIndex
    // invalid, and closeEditor then reports nothing.
    EditIndex = at;
    return true;
}

void TPhonebookGrid::commitData(QWidget *editor)
{
    // Tells closeEditor which signal to send. It is the commit that counts, not a changed text:
    // committing the same value still ends in Edited.
    EditCommitted = true;
    QTreeView::commitData(editor);
}

void TPhonebookGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeView::closeEditor(editor, hint);
    // The link and the view may both close the same editor: the window
    // hears of the end once.
    if (!EditIndex.isValid() || IsEditing())
        return;
    // EditIndex is cleared before the signal goes out, so a second close arriving from a slot
    // returns early above. Being persistent, it gives the row where the contact stands now, even
    // if the commit moved it.
    const QModelIndex index = EditIndex;
    EditIndex = QPersistentModelIndex();
    if (EditCommitted)
        Q_EMIT Edited(index.row(), index.column());
    else
        Q_EMIT EditCancelled(index.column());
    EditCommitted = false;
}

// ---- selection and focus -----------------------------------------------------------

// Each selected row once, read from the selection's ranges.
// QItemSelectionModel::selectedRows asks isRowSelected of every row, which
// looks through all the ranges each time: with a few thousand rows picked one
// by one that alone took most of a second. The grid selects whole rows, so a
// range across every column selects its rows outright; only a row of a
// narrower range is asked of the selection model. The order is the ranges'.
QList<int> TPhonebookGrid::SelectedRowIndexes() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = selectionModel();
    if (!selection || !model())
        return rows;
    // Needed to tell a range across the full width from a narrower one, which says nothing certain
    // about the whole row.
    const int lastColumn = model()->columnCount(QModelIndex()) - 1;
    std::vector<std::pair<int, int>> whole;
    std::vector<int> narrow;
    for (const QItemSelectionRange &range : selection->selection()) {
        if (!range.isValid() || range.parent().isValid())
            continue;
        if (range.left() == 0 && range.right() == lastColumn) {
            whole.emplace_back(range.top(), range.bottom());
        } else {
            for (int row = range.top(); row <= range.bottom(); ++row)
                narrow.push_back(row);
        }
    }
    // Ranges may overlap: joined, every row is taken once.
    std::sort(whole.begin(), whole.end());
    // The spans are sorted by their top row, so each needs comparing with the last joined one
    // only. The + 1 also joins spans that merely touch: 2-5, 4-8 and 9-9 become 2-9, while 11-12
    // starts a new span.
    std::vector<std::pair<int, int>> joined;
    for (const auto &[top, bottom] : whole) {
        if (!joined.empty() && top <= joined.back().second + 1)
            joined.back().second = std::max(joined.back().second, bottom);
        else
            joined.emplace_back(top, bottom);
    }
    for (const auto &[top, bottom] : joined) {
        for (int row = top; row <= bottom; ++row)
            rows.append(row);
    }
    // Several narrow ranges can cover one row, each with some of its columns, so the row numbers
    // are sorted and doubles dropped before the selection model is asked.
    std::sort(narrow.begin(), narrow.end());
    narrow.erase(std::unique(narrow.begin(), narrow.end()), narrow.end());
    for (int row : narrow) {
        // upper_bound finds the first span that starts after the row, so the span before it is the
        // only one that can hold the row. With spans 2-9 and 11-12, row 10 is checked against 2-9
        // and is not taken; row 12 finds no later span and falls in 11-12.
        const auto after = std::upper_bound(joined.begin(), joined.end(), row,
                                            [](int r, const std::pair<int, int> &span) { return r < span.first; });
        const bool taken = after != joined.begin() && row <= std::prev(after)->second;
        // isRowSelected wants the whole row selected, so a row with just some of its cells picked
        // is left out.
        if (!taken && selection->isRowSelected(row, QModelIndex()))
            rows.append(row);
    }
    return rows;
}

void TPhonebookGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    // Counted from the whole selection, as the two arguments hold just the difference. HeaderClick
    // compares this count with the number of rows to choose between selecting and clearing.
    SelectedRows = int(SelectedRowIndexes().size());
    // Whether one or several rows are selected decides how every row is
    // highlighted.
    viewport()->update();
    // The commands for the selected contacts change with the selection.
    Q_EMIT ActionsChanged();
}

// Decides whether the focus may go to the new cell and brings Line up to date for it. False means
// that the current index has to stay where it is: either the column takes no focus, or the key
// only moved the focus to another line of the same cell. moveCursor obeys the answer;
// mousePressEvent calls it after the move and ignores the answer.
bool TPhonebookGrid::FocusChanging(int oldRow, int newRow, int oldColumn, int newColumn)
{
    // Tags below 0 are the entry-number column (-1) and an index outside the grid (-100).
    bool allowed = newColumn >= 1 && ColumnTagOfIndex(newColumn) >= 0;
    // After a mouse press Line already holds the clicked line, so nothing below may touch it. The
    // flag serves for one call and is cleared here.
    if (!allowed || MouseFocusFlag) {
        MouseFocusFlag = false;
        return allowed;
    }
    const TPhonebookRow *oldData = RowOf(oldRow);
    const TPhonebookRow *newData = RowOf(newRow);
    if (oldColumn != newColumn) {
        const int tag = ColumnTagOfIndex(newColumn);
        int count = 0;
        if (newData && newData->Entry) {
            const TFieldKind kind = ColumnFieldKind(tag, PhoneModel);
            if (kind != 0)
                count = CountFieldsOfKind(newData->Entry, kind);
            if (tag == Tag::Mobile)
                count += CountFieldsOfKind(newData->Entry, FieldKind::Pager);
        }
        Line = std::min(Line, std::max(1, count));
        EditingLine = Line;
        return allowed;
    }
    // The same row is let through on purpose: on the first and last rows moveCursor clamps its
    // target to the row it came from, and the lines of that cell must still be walked. Longer
    // moves, such as a page, leave Line unchanged.
    if (newRow != oldRow && newRow != oldRow + 1 && newRow != oldRow - 1)
        return allowed;
    const int rows = Model ? Model->rowCount() : 0;
    const int tag = ColumnTagOfIndex(oldColumn);
    bool stays = false;
    if (VerticalKey == 2) {
        const int lines = oldData ? CellLineCount(oldData->Entry, tag) : 0;
        if (Line < lines) {
            stays = true;
            ++Line;
        } else if (oldRow < rows - 1) {
            Line = 1;
        }
    } else if (VerticalKey == 1) {
        if (Line > 1) {
            stays = true;
            --Line;
        } else if (oldRow > 0) {
            const int lines = newData ? CellLineCount(newData->Entry, tag) : 0;
            Line = std::max(1, lines);
        }
    }
    EditingLine = Line;
    // The current index doesn't change in this case, so Qt won't call currentChanged; Field and
    // the painting have to be refreshed from here.
    if (stays) {
        allowed = false;
        FocusChanged();
    }
    return allowed;
}

// Runs for moves by key, mouse and code alike. FocusChanged reads Line, so code that wants a
// certain line sets it before it moves the current index, as LocateContact does.
void TPhonebookGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    FocusChanged();
}

void TPhonebookGrid::ScrollCellIntoViewHorizontally(const QModelIndex &index, bool centre)
{
    // The rectangle is relative to the viewport, so its offsets are added to the bar's present
    // value. It is invalid for a hidden column, and nothing scrolls then.
    const QRect cell = visualRect(index);
    if (!cell.isValid())
        return;
    QScrollBar *bar = horizontalScrollBar();
    const int width = viewport()->width();
    if (centre) {
        bar->setValue(bar->value() + cell.center().x() - width / 2);
    } else if (cell.left() < 0) {
        bar->setValue(bar->value() + cell.left());
    } else if (cell.right() >= width) {
        // A cell wider than the viewport is lined up by its left edge. With a viewport 400 wide
        // and a cell from 100 to 599, the overrun is 200 but the left edge allows 100, so the bar
        // moves by 100 and the cell's start stays in sight.
        bar->setValue(bar->value() + std::min(cell.right() - width + 1, cell.left()));
    }
}

// Works out the name text and Field anew from the current cell and Line. Calling it twice does no
// more than repeat the signals, so the key, mouse and drop paths may overlap. DragDrop relies on
// it after moving a field between contacts, so that Field is looked up again instead of naming the
// moved one.
void TPhonebookGrid::FocusChanged()
{
    const QModelIndex current = currentIndex();
    const auto noContact = [this] {
        NameInfoText.clear();
        Field = nullptr;
        Q_EMIT NameInfoChanged(NameInfoText);
        Q_EMIT ActionsChanged();
    };
    if (!current.isValid() || current.column() < 0) {
        noContact();
        return;
    }
    ScrollCellIntoViewHorizontally(current, false);
    const TPhonebookRow *row = RowOf(current.row());
    if (!row || !row->Entry) {
        noContact();
        return;
    }
    NameInfoText = QStringLiteral(" - ") + ShownName(*row->Entry);
    Q_EMIT NameInfoChanged(NameInfoText);
    const int tag = ColumnTagOfIndex(current.column());
    Field = IsFocusedFieldColumn(tag) ? FieldOfLine(row->Entry, tag, Line) : nullptr;
    VisibleCountAtFocus = Model ? Model->rowCount() : 0;
    viewport()->update();
    Q_EMIT ActionsChanged();
}

QModelIndex TPhonebookGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!Model || !current.isValid())
        return QTreeView::moveCursor(cursorAction, modifiers);
    const int row = current.row();
    const int column = current.column();
    QModelIndex target;
    switch (cursorAction) {
    case MoveUp:
    case MoveDown: {
        const int step = cursorAction == MoveUp ? -1 : 1;
        // The clamp keeps the target on the first or last row instead of outside the model;
        // FocusChanging can then still step through the lines there.
        target = Model->index(std::clamp(row + step, 0, Model->rowCount() - 1), column);
        break;
    }
    case MoveLeft:
    case MoveRight: {
        // The focus is per cell: Left and Right walk the shown columns in
        // their display order.
        const QHeaderView *head = header();
        // In a left-to-right layout Left gives -1 and Right +1; in a right-to-left one the
        // comparison turns both round, so the keys follow what is seen.
        const int step = (cursorAction == MoveLeft) != isRightToLeft() ? -1 : 1;
        int visual = head->visualIndex(column) + step;
        while (visual >= 0 && visual < head->count() && head->isSectionHidden(head->logicalIndex(visual)))
            visual += step;
        // Past either end the focus stays in its cell and does not wrap to another row.
        if (visual < 0 || visual >= head->count())
            return current;
        target = Model->index(row, head->logicalIndex(visual));
        break;
    }
    default:
        // For Home, End, paging and the like the base class picks the row; the column is put back
        // so that those keys don't move the focus sideways.
        target = QTreeView::moveCursor(cursorAction, modifiers);
        if (target.isValid())
            target = target.siblingAtColumn(column);
        break;
    }
    if (!target.isValid())
        return current;
    // While an editor is open the line logic is left out, so Line keeps naming the line being
    // edited.
    if (IsEditing())
        return target;
    return FocusChanging(row, target.row(), column, target.column()) ? target : current;
}

void TPhonebookGrid::keyPressEvent(QKeyEvent *event)
{
    EditTimer.stop();
    // The mask drops the keypad modifier, so Enter on the number pad is treated like a plain key.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            VerticalKey = 1;
            break;
        case Qt::Key_Down:
            VerticalKey = 2;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            VerticalKey = 0;
            const QModelIndex current = currentIndex();
            if (!current.isValid() || IsEditing())
                break;
            // The event is accepted and not handed to QTreeView once a signal has gone out, so the
            // view adds nothing of its own to the key. From the marks column the key acts as on
            // the name. The birthday, address and web-call columns aren't listed below and fall
            // through to the base class.
            const int tag = FocusedColumnTag(current.column());
            if (tag == Tag::Picture || tag == Tag::Name || tag == Tag::Occupation) {
                Q_EMIT ContactEditRequested();
                event->accept();
                return;
            }
            if (tag == Tag::General || tag == Tag::Mobile || tag == Tag::Fax || tag == Tag::Email || tag == Tag::Web
                || tag == Tag::Note) {
                Q_EMIT CellEditRequested();
                event->accept();
                return;
            }
            break;
        }
        default:
            VerticalKey = 0;
            break;
        }
    } else if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) {
        // With Ctrl or Shift, Up and Down go from row to row and don't stop at the lines of a
        // cell.
        VerticalKey = 0;
    }
    QTreeView::keyPressEvent(event);
}

// ---- mouse -------------------------------------------------------------------------

void TPhonebookGrid::MouseDown(QMouseEvent *event)
{
    CallLogger.Log("PhonebookForm.PBGridMouseDown");
    MouseFocusFlag = true;
    VerticalKey = 0;
    // Cleared first, so that a press on an empty place or a row without a contact leaves no field
    // from the earlier focus for the commands to act on.
    Field = nullptr;
    if (IsEditing()) {
        // Whether the edit is kept is the window's option; the editor's
        // own focus-out handling commits it.
        CancelEdit();
        CallLogger.Log("Exit - PhonebookForm.PBGridMouseDown: IsEditing = True");
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.column() < 0 || index.column() >= PhonebookColumnCount) {
        Q_EMIT ActionsChanged();
        CallLogger.Log("Exit - PhonebookForm.PBGridMouseDown: tn = nil");
        return;
    }
    const TPhonebookRow *row = RowOf(index.row());
    if (!row || !row->Entry) {
        Q_EMIT ActionsChanged();
        CallLogger.Log("Exit - PhonebookForm.PBGridMouseDown: pd = nil");
        return;
    }
    const int tag = ColumnTagOfIndex(index.column());
    const int lines = CellLineCount(row->Entry, tag);
    // Lines are counted from the cell's top and start at 1. At a line height of 20, a press 45
    // pixels down gives 45 / 20 + 1 = 3; in a cell with 2 lines that becomes 2, and in an empty
    // one 1.
    Line = (pos.y() - visualRect(index).top()) / std::max(1, DefaultRowHeight()) + 1;
    if (lines == 0)
        Line = 1;
    else if (Line > lines)
        Line = lines;
    CallLogger.Log("PhonebookForm.PBGridMouseDown - 1");
    Field = FieldOfLine(row->Entry, tag, Line);
    if (event->button() == Qt::RightButton) {
        CallLogger.Log("PhonebookForm.PBGridMouseDown - Button = mbRight");
        // mousePressEvent stops before the base class for this column, so the row has to be made
        // current here. The focus goes to the column it was in, or to the name, and the selection
        // stays as it is.
        if (index.column() == 0) {
            const QModelIndex current = currentIndex();
            const int column = current.isValid() ? current.column() : ColumnIndexOfTag(Tag::Name);
            selectionModel()->setCurrentIndex(Model->index(index.row(), column), QItemSelectionModel::NoUpdate);
        }
        Q_EMIT ActionsChanged();
    }
    CallLogger.Log("Exit - PhonebookForm.PBGridMouseDown");
}

void TPhonebookGrid::mousePressEvent(QMouseEvent *event)
{
    EditTimer.stop();
    // A press arms one possible drag; mouseMoveEvent measures the distance from this point.
    DragArmed = event->button() == Qt::LeftButton;
    DragStart = event->position().toPoint();
    // These three are read before MouseDown, which overwrites Line and closes an open editor. They
    // settle whether the click may start an edit: it must hit the same cell and line as before,
    // and a click that just ended an edit must not begin the next.
    const QModelIndex focusedBefore = currentIndex();
    const int lineBefore = Line;
    const bool wasEditing = IsEditing();
    MouseDown(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // The entry-number column never takes the focus: a click there leaves
    // the focused cell and the selection alone.
    if (index.isValid() && index.column() == 0) {
        MouseFocusFlag = false;
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTreeView::mousePressEvent(event);
    const QModelIndex after = currentIndex();
    // MouseFocusFlag is still set at this point, so the call spends it and leaves the clicked line
    // alone.
    if (after != before && after.isValid())
        FocusChanging(before.row(), after.row(), before.column(), after.column());
    // The click has chosen the line; a later key must move it again.
    MouseFocusFlag = false;
    // A press on another line of the cell that is already current brings no currentChanged, yet
    // Field has to follow Line.
    FocusChanged();
    // Only a click on the line an earlier click (or key) focused edits it;
    // a click that moves the focus just focuses.
    EditPending = !wasEditing && event->button() == Qt::LeftButton
                  && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && index.isValid()
                  && index == focusedBefore && Line == lineBefore;
}

void TPhonebookGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of a double-click may have started the timer on its release; stopping it
    // keeps the editor from opening in the middle of the double-click.
    EditTimer.stop();
    EditPending = false;
    QTreeView::mouseDoubleClickEvent(event);
}

// ---- dragging a field ----------------------------------------------------------------

QDrag *TPhonebookGrid::MakeFieldDrag(const QPoint &pos)
{
    const QModelIndex index = indexAt(pos);
    if (!DragData || !index.isValid() || index.column() == 0)
        return nullptr;
    QMimeData *data = DragData();
    if (!data)
        return nullptr;
    // The drag takes over the data, and Qt disposes of the drag object after exec, so neither is
    // deleted by the grid.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    return drag;
}

void TPhonebookGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so moves arrive with no button down as well; the button is tested
    // besides DragArmed. Small trembles below the system's drag distance stay a click.
    if (DragArmed && (event->buttons() & Qt::LeftButton) && !IsEditing()
        && (event->position().toPoint() - DragStart).manhattanLength() >= QApplication::startDragDistance()) {
        DragArmed = false;
        // Built from the point of the press, since by now the pointer may be over another cell.
        if (QDrag *drag = MakeFieldDrag(DragStart)) {
            // A drag is no click: the line it started on is not edited.
            EditTimer.stop();
            EditPending = false;
            drag->exec(Qt::MoveAction, Qt::MoveAction);
            // exec returns when the drag is over, and the release that would normally end the
            // view's own mouse state has gone to the drag, so the state is reset by hand.
            setState(NoState);
            return;
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void TPhonebookGrid::mouseReleaseEvent(QMouseEvent *event)
{
    DragArmed = false;
    CallLogger.Log("PhonebookForm.PBGridMouseUp");
    EditingLine = Line;
    const QPoint pos = event->position().toPoint();
    // Worked out before the base class handles the release, which resets the state tested here. A
    // right button let go outside the grid doesn't count.
    RightClick = event->button() == Qt::RightButton && state() != DraggingState && pos.x() > 0
                 && pos.x() < width() && pos.y() > 0 && pos.y() < height();
    QTreeView::mouseReleaseEvent(event);
    // Waiting EditDelayMs leaves time for a second click, which cancels the edit in
    // mouseDoubleClickEvent.
    if (EditPending && event->button() == Qt::LeftButton)
        EditTimer.start(EditDelayMs);
    EditPending = false;
    CallLogger.Log("Exit - PhonebookForm.PBGridMouseUp");
}

// ---- finding rows ------------------------------------------------------------------

void TPhonebookGrid::FocusRowCentred(int row, int column)
{
    if (!Model || row < 0 || row >= Model->rowCount())
        return;
    const QModelIndex index = Model->index(row, column);
    // The selection is cleared and the current index moved with NoUpdate, so that the select call
    // below alone decides what is selected: this one row, in full.
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index, PositionAtCenter);
    ScrollCellIntoViewHorizontally(index, true);
    setFocus();
}

bool TPhonebookGrid::JumpToInitial(char32_t character)
{
    // An open edit ends even if no contact has this initial; the focus moves just when a row is
    // found.
    CancelEdit();
    const int row = Model ? Model->FindInitial(character) : -1;
    if (row < 0)
        return false;
    FocusRowCentred(row, ColumnIndexOfTag(Tag::Name));
    return true;
}

void TPhonebookGrid::LocateContact(const TSymbianPhonebookEntry *entry, const TSymbianPhoneNumber *field)
{
    // Checked before anything is changed: a contact without a visible row leaves selection and
    // focus as they were.
    const int row = Model ? Model->VisibleRowOfEntry(entry) : -1;
    if (row < 0)
        return;
    selectionModel()->clearSelection();
    Line = 1;
    int column = ColumnIndexOfTag(Tag::Name);
    if (field) {
        // The field's place gives both the column and the line. Line is set before
        // setCurrentIndex, because FocusChanged runs from inside that call and would otherwise
        // look up the field of the old line.
        const TFieldPlace place = PlaceOfField(entry, field);
        Line = place.Line;
        const int placeColumn = ColumnIndexOfTag(place.Tag);
        if (placeColumn >= 0)
            column = placeColumn;
    }
    EditingLine = Line;
    const QModelIndex index = Model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index, PositionAtCenter);
    // If the cell was current already, setCurrentIndex reported no change, and the new line would
    // go unnoticed without this call.
    FocusChanged();
}

void TPhonebookGrid::keyboardSearch(const QString &search)
{
    if (!Model || search.isEmpty())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Typing "a" and then "n" within the input interval searches for "an", starting on the row
    // found for "a". After a longer pause "n" is a new search and starts one row further down.
    const bool goesOn = now - LastSearchTime < QApplication::keyboardInputInterval();
    LastSearchTime = now;
    SearchText = goesOn ? SearchText + search : search;
    const QModelIndex current = currentIndex();
    // A search that goes on may stay on the row it found; a new one starts
    // on the row after it.
    int start = current.isValid() ? current.row() : 0;
    if (!goesOn && current.isValid())
        start = current.row() + 1;
    const int row = Model->FindIncrementalMatch(SearchText, start);
    if (row < 0)
        return;
    // The search changes the row and keeps the focused column.
    const int column = current.isValid() ? current.column() : ColumnIndexOfTag(Tag::Name);
    const QModelIndex index = Model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

// ---- header ------------------------------------------------------------------------

void TPhonebookGrid::selectAll()
{
    // Rows the model hasn't made yet can't be selected, so they are asked for first.
    Q_EMIT EveryRowNeeded();
    QTreeView::selectAll();
}

void TPhonebookGrid::HeaderClick(int column)
{
    CallLogger.Log(QStringLiteral("PhonebookForm.PBGridHeaderClick: Column=%1,%2")
                       .arg(column)
                       .arg(Model ? Model->headerData(column, Qt::Horizontal).toString() : QString()));
    // A header click during an edit ends the edit and does nothing else; sorting takes another
    // click.
    if (IsEditing()) {
        CancelEdit();
        CallLogger.Log("Exit - PhonebookForm.PBGridHeaderClick: IsEditing = True");
        return;
    }
    if (!Model)
        return;
    // The entry-number header switches between selecting every row and none. A partial selection
    // counts as not selected, so the click completes it.
    if (column == 0) {
        const int rows = Model->rowCount();
        if (rows > 0 && SelectedRows == rows)
            clearSelection();
        else
            selectAll();
        CallLogger.Log("Exit - PhonebookForm.PBGridHeaderClick: Select all");
        return;
    }
    // Another column takes over the present direction; a click on the sorted column reverses it.
    // With names ascending, clicking them gives descending, and clicking the birthday after that
    // sorts it descending too.
    Qt::SortOrder order = Model->SortOrder();
    if (column == Model->SortColumn())
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    Model->sort(column, order);
    header()->setSortIndicator(column, order);
    if (currentIndex().isValid())
        scrollTo(currentIndex(), PositionAtCenter);
    Q_EMIT ActionsChanged();
    CallLogger.Log("Exit - PhonebookForm.PBGridHeaderClick");
}

void TPhonebookGrid::SectionMoved(int logical, int oldVisual, int newVisual)
{
    // Moving a section back makes the header send sectionMoved again; without this flag the undo
    // would be undone in turn.
    if (UndoingMove)
        return;
    // The entry-number, marks, picture and name columns keep the front
    // places: none of them moves, and no other column moves among them.
    if (logical > LastFixedPosition && newVisual > LastFixedPosition && oldVisual > LastFixedPosition)
        return;
    UndoingMove = true;
    // The places are swapped to reverse the move: a column dragged from place 6 to place 2 goes
    // from 2 back to 6, and those it pushed aside return as well.
    header()->moveSection(newVisual, oldVisual);
    UndoingMove = false;
}

void TPhonebookGrid::SectionResized(int logical, int, int)
{
    // Of the columns' widths only the picture's goes into the row heights, so resizing others
    // needs no new layout of the rows.
    if (logical == ColumnIndexOfTag(Tag::Picture))
        UpdateRowMetrics();
}

// True if the header menu lists the column; enabled, which may be null, tells whether its item can
// be changed. Columns the phone model has no fields for are left out.
bool TPhonebookGrid::ColumnInHeaderMenu(int column, bool *enabled) const
{
    if (enabled)
        *enabled = true;
    const int tag = ColumnTagOfIndex(column);
    switch (tag) {
    case Tag::EntryNumber:
    case Tag::Marks:
    case Tag::None:
        return false;
    case Tag::Name:
        // The name column cannot be hidden.
        if (enabled)
            *enabled = false;
        return true;
    case Tag::Birthday:
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::Birthday, FieldLocation::General, PhoneModel);
    case Tag::WebCall:
        // One of the two kinds is enough, since the column shows internet calls or video calls
        // depending on the model.
        return TSymbianPhoneNumber::IsFieldSupported(FieldKind::WebCall, FieldLocation::Any, PhoneModel)
               || TSymbianPhoneNumber::IsFieldSupported(FieldKind::VideoCall, FieldLocation::Any, PhoneModel);
    default:
        return true;
    }
}

void TPhonebookGrid::FillHeaderMenu(QMenu *menu)
{
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        bool enabled = true;
        if (!ColumnInHeaderMenu(column.Index, &enabled))
            continue;
        const QString caption = ColumnCaption(column.Tag, PhoneModel);
        QAction *action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(!isColumnHidden(column.Index));
        action->setEnabled(enabled);
        action->setData(column.Index);
        const int index = column.Index;
        // Connected after setChecked, so that filling the menu doesn't itself show or hide
        // columns. The picture column also needs new row heights, because UpdateRowMetrics counts
        // it as 0 wide while hidden.
        connect(action, &QAction::toggled, this, [this, index](bool shown) {
            setColumnHidden(index, !shown);
            if (index == ColumnIndexOfTag(Tag::Picture))
                UpdateRowMetrics();
        });
    }
}

void TPhonebookGrid::ShowHeaderMenu(const QPoint &pos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PBHeaderPopupMenu"));
    menu.setAccessibleName(QCoreApplication::translate("TPhonebookForm", "Columns"));
    FillHeaderMenu(&menu);
    menu.exec(header()->mapToGlobal(pos));
}

// The width one cell's contents need, before the column's limits are applied; 0 for a row without
// a contact or an empty cell. It has to agree with what the cell painter draws, fonts, pictures
// and margins included, or a fitted column cuts its text off.
int TPhonebookGrid::NodeWidth(int row, int column) const
{
    const TPhonebookRow *data = RowOf(row);
    if (!data || !data->Entry)
        return 0;
    const TSymbianPhonebookEntry *entry = data->Entry;
    const QFont plain = font();
    QFont bold = plain;
    bold.setBold(true);
    const int imageWidth = PhonebookImageWidth();
    const int tag = ColumnTagOfIndex(column);
    switch (tag) {
    case Tag::Picture: {
        const TBitmap *picture = entry->GetPicture();
        return picture && !picture->isNull() ? picture->width() + 6 : 0;
    }
    case Tag::Name: {
        // The name is measured in bold, the nickname and ringtone in the plain font. They stand on
        // separate lines, so the widest decides and they aren't added up.
        int width = TextWidth(bold, ShownName(*entry)) + 6;
        const QStringList texts = Model->data(Model->index(row, column), TPhonebookGridModel::LinesRole).toStringList();
        const bool nickname = !entry->GetNickname().isEmpty()
                              && TSymbianPhoneNumber::IsFieldSupported(FieldKind::Nickname, FieldLocation::General,
                                                                       PhoneModel);
        if (nickname && texts.size() > 1)
            width = std::max(width, TextWidth(plain, texts[1]));
        if (!entry->GetRingtone().isEmpty())
            width = std::max(width, imageWidth + TextWidth(plain, entry->GetRingtone()) + 2);
        return width;
    }
    case Tag::Birthday: {
        const TCellLines lines = CellLines(entry, tag);
        // A birthday of 0 stands for none and takes no room.
        return entry->GetBirthday() != 0 && !lines.isEmpty() ? TextWidth(plain, lines.first().Text) : 0;
    }
    case Tag::Address: {
        int width = 0;
        for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
            const QString address = entry->GetAddress(location);
            // A home or business address, or one of several, follows its
            // location's picture.
            if (!address.isEmpty())
                width = std::max(width, imageWidth + 2 + TextWidth(plain, address) + 6);
        }
        return width;
    }
    case Tag::Occupation: {
        const QString company = entry->GetCompany();
        const QString jobs = entry->GetJobTitles();
        if (company.isEmpty() && jobs.isEmpty())
            return 0;
        return std::max(TextWidth(plain, company) + 6, TextWidth(plain, jobs));
    }
    default: {
        const TFieldKind kind = ColumnFieldKind(tag, PhoneModel);
        if (kind == 0)
            return 0;
        int width = 0;
        // The location's picture goes before every value but a note's.
        const int leading = kind != FieldKind::Note ? imageWidth + 2 : 0;
        for (const TSymbianPhoneNumber *field : entry->Fields().ListKind(kind, FieldLocation::Any)) {
            const int text = TextWidth(IsDefaultForAnything(field) ? bold : plain, field->GetValueText());
            // The speed-dial and voice-tag marks take the line's right end
            // (TPhonebookCellPainter::PaintFieldLine): the value needs its
            // room beside them.
            const int speedDial = field->SpeedDial();
            // With pictures 16 wide, a text of 80, speed dial 2 and a voice tag, the line needs 18
            // + 80 + 2 * 18 + 10 = 144; without marks it needs 18 + 80 + 6 = 104. A speed dial
            // outside 1 to 9 has no mark.
            const int marks = (speedDial >= 1 && speedDial <= 9 ? 1 : 0) + (field->VoiceDial() ? 1 : 0);
            width = std::max(width, leading + text + (marks > 0 ? marks * (imageWidth + 2) + 10 : 6));
        }
        return width;
    }
    }
}

int TPhonebookGrid::WidestNode(int column, int firstRow, int lastRow) const
{
    int width = 0;
    for (int row = firstRow; row <= lastRow; ++row)
        width = std::max(width, NodeWidth(row, column));
    // The columns are ordered by index, so the index serves as subscript; callers check its range
    // first. If lastRow is before firstRow, as in an empty grid, the width is 0 and the clamp
    // returns MinWidth.
    const TPhonebookColumn &limits = PhonebookColumns()[size_t(column)];
    return std::clamp(width, limits.MinWidth, limits.MaxWidth);
}

void TPhonebookGrid::FitColumn(int column)
{
    if (!Model || column < 0 || column >= PhonebookColumnCount)
        return;
    // Measures every row and not just those in sight, so the fitted width also suits contacts
    // further down; the time it takes grows with their number.
    setColumnWidth(column, WidestNode(column, 0, Model->rowCount() - 1));
}

int TPhonebookGrid::sizeHintForColumn(int column) const
{
    if (!Model || column < 0 || column >= PhonebookColumnCount)
        return QTreeView::sizeHintForColumn(column);
    // What the cells draw, not the item texts; like the view's own measure,
    // only the rows in sight.
    const QModelIndex top = indexAt(QPoint(0, 0));
    const QModelIndex bottom = indexAt(QPoint(0, viewport()->height() - 1));
    // No row lies at the viewport's lower edge when the list ends above it, so the last row of the
    // model stands in.
    const int first = top.isValid() ? top.row() : 0;
    const int last = bottom.isValid() ? bottom.row() : Model->rowCount() - 1;
    return WidestNode(column, first, last);
}
