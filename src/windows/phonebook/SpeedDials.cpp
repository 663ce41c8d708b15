// The speed-dial panel below the contacts grid: its cells draw the contact
// each position calls, numbers are dragged onto it from the grid or from
// one cell to another, Delete empties a cell and a double click shows the
// contact in the grid; the context menu's "Speed dial" items bind the
// focused number. Only the phonebook in memory changes: the positions
// reach the phone with its next write.

#include "windows/phonebook/SpeedDials.h"

#include "windows/phonebook/Phonebook.h"

#include "contacts/ContactsService.h"
#include "contacts/FieldKinds.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "link/media/PictureFitting.h"
#include "link/phone/Phone.h"
#include "shell/ShellHost.h"
#include "shell/PhoneTree.h"
#include "windows/phonebook/PhonebookGrid.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/PhonebookRows.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <qdrawutil.h>

#include <algorithm>

// Marks a drag that began on a cell of the panel; a drop is taken as a move between cells only
// with this format and SpeedDialsGrid as its source.
const QString TPhonebookForm::SpeedDialDragMimeType = QStringLiteral("application/x-zandrel-speed-dial");

// Maps a cell to its position by the grid's shape. With 3 rows of 3 the rows give 1-3, 4-6 and
// 7-9; with 2 rows of 4 they give 2-5 and 6-9, so position 1 has no cell. For another column count
// the first and last rows return the column itself, and a result of 0 is no position to
// ContactsDial and DrawDigit.
int SpeedDialOfCell(int row, int column, int rowCount, int columnCount)
{
    const bool first = row == 0;
    // The only row of a one-row grid counts as the first, so it is numbered from the low end.
    const bool last = !first && row == rowCount - 1;
    if (first || last) {
        switch (columnCount) {
        case 3:
            return column + (first ? 1 : 7);
        case 4:
            return column + (first ? 2 : 6);
        default:
            return column;
        }
    }
    // The row plays no part here, so the numbering assumes a single row between the first and the
    // last.
    return column + 4;
}

namespace {

// A dial's share of the panel never gets narrower than this.
constexpr int MinSpeedDialColumnWidth = 50;
// The position digit shows through, so that it never hides the name.
constexpr int SpeedDialDigitAlpha = 157;

// Callers go on only for Yes; with another result they return before setting or clearing a
// position.
int Ask(TPhonebookForm &form, const QString &text)
{
    return form.ShowMessage(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No);
}

// Both numbers and their contacts are dereferenced, so neither may be null. ContactsDial returns
// only numbers that have a contact, which covers `bound`.
QString ReplaceQuestion(int position, const TSymbianPhoneNumber *bound, const TSymbianPhoneNumber *field)
{
    // The four texts go in with one arg call, so a contact name that itself contains "%4" is not
    // filled in by a later replacement.
    return QCoreApplication::translate("TPhonebookForm",
                                       "Speed dial %1 is already set to %2 (%3). Do you want to change it to %4 (%5)?")
        .arg(position)
        .arg(ShownName(*bound->Entry()), bound->GetValueText(), ShownName(*field->Entry()),
             field->GetValueText());
}

// Null counts as not dialled, so FocusedField's result can be passed unchecked. Other kinds, such
// as a birthday, are refused.
bool IsDialledKind(const TSymbianPhoneNumber *field)
{
    if (!field)
        return false;
    const TFieldKind kind = field->GetKind();
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
           || kind == FieldKind::Pager;
}

// Called after each change of a position made here; without a phone there is no node to redraw.
void RepaintPhoneNode(const TPhonebookForm &form)
{
    if (form.Phone)
        form.Host().Tree().Nodes().InvalidateNode(form.Phone->Nodes().PhoneNode);
}

// The panel's cell at a point of its viewport: invalid outside the cells.
QModelIndex CellAt(const QTableWidget *grid, const QPoint &pos)
{
    const QModelIndex index = grid->indexAt(pos);
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.column() >= grid->columnCount())
        return {};
    return index;
}

// A number of the grid may be dropped only when it alone is focused in a
// number column and the phone dials its kind.
TSymbianPhoneNumber *DroppableGridField(const TPhonebookForm &form)
{
    // An invalid current index has column -1, so this test also refuses a grid without a focused
    // cell.
    const TPhonebookGrid *grid = form.PBGrid;
    if (grid->currentIndex().column() < 2 || grid->SelectedRowCount() > 1)
        return nullptr;
    TSymbianPhoneNumber *field = grid->FocusedField();
    return IsDialledKind(field) ? field : nullptr;
}

// The number at a position, or null when there is no phonebook, the position is out of range or
// empty, or the number belongs to no contact. Callers rely on the last case and use Entry()
// without a check.
TSymbianPhoneNumber *ContactsDial(const TPhonebookForm &form, int position)
{
    if (!form.Phonebook || position < 1 || position > TSymbianPhonebook::SpeedDialCount)
        return nullptr;
    TSymbianPhoneNumber *field = form.Phonebook->Contacts().GetSpeedDial(position);
    return field && field->Entry() ? field : nullptr;
}

// Draws each cell: its contact's picture and three lines (name, number,
// label) and, on every cell, the position's digit.
class TSpeedDialDelegate : public QStyledItemDelegate
{
public:
    TSpeedDialDelegate(TPhonebookForm &form, QObject *parent) : QStyledItemDelegate(parent), form_(form) {}

    // Draws the whole cell by hand in layers: background, frame, focus edge, contact, then the
    // digit on top. The base class's paint is not called, so the item's own data never appears.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!form_.IsCurrentSection() || !form_.PBGrid->isEnabled())
            return;
        const QTableWidget *grid = form_.SpeedDialsGrid;
        const QRect cell = option.rect;
        const bool focused = index == grid->currentIndex();
        // The clip, font, pen and opacity set below must not reach the next cell, so no path
        // between save and restore may return.
        painter->save();
        painter->setClipRect(cell);
        painter->setFont(grid->font());
        painter->fillRect(cell, grid->palette().color(QPalette::Base));
        painter->setPen(QPen(grid->palette().color(QPalette::Dark), 1, Qt::SolidLine));
        // A one-pixel outline reaches one pixel past its rectangle's size, so the rectangle is
        // shrunk to keep the right and bottom lines inside the cell.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        if (focused)
            qDrawShadePanel(painter, cell.adjusted(1, 1, -1, -1), grid->palette(), false, 1);

        const int position = form_.SpeedDialOfCell(index.row(), index.column());
        QString spoken = QString::number(position);
        if (const TSymbianPhoneNumber *field = ContactsDial(form_, position)) {
            // An exception from DrawContact leaves `spoken` as the bare position and still lets
            // the digit and the restore below run. Otherwise the text reads like "2: Office, 555,
            // Work".
            try {
                spoken = QStringLiteral("%1: %2").arg(spoken, DrawContact(painter, cell, focused, *field).join(u", "));
            } catch (...) {
                // A picture that fails to decode leaves the cell without it.
            }
        }
        DrawDigit(painter, cell, position);
        painter->restore();
        Speak(index, spoken);
    }

private:
    // A screen reader reads what the cell shows. Given after the paint: a
    // change of the item's data repaints the cell.
    void Speak(const QModelIndex &index, const QString &text) const
    {
        // This test ends the cycle: storing a new text repaints the cell, which calls Speak again,
        // and the equal text then stops it.
        if (index.data(Qt::AccessibleTextRole).toString() == text)
            return;
        QTableWidget *grid = form_.SpeedDialsGrid;
        // The queued call runs after painting is over. It holds the row and column, not the index,
        // because the grid may have been reshaped by then; the item is looked up again and may be
        // missing. With the grid as context, the call is dropped if the grid is destroyed first.
        QMetaObject::invokeMethod(
            grid,
            [grid, row = index.row(), column = index.column(), text] {
                if (QTableWidgetItem *item = grid->item(row, column))
                    item->setData(Qt::AccessibleTextRole, text);
            },
            Qt::QueuedConnection);
    }

    // The lines drawn.
    QStringList DrawContact(QPainter *painter, const QRect &cell, bool focused, const TSymbianPhoneNumber &field) const
    {
        const TSymbianPhonebookEntry *contact = field.Entry();
        // The picture's square is the cell's height less 2. In a cell 60 high whose left edge is
        // at 0 it covers x 2 to 59, and the focus shift moves it, and the text after it, 2 to the
        // right.
        QRect square(cell.left() + 2, cell.top() + 1, cell.height() - 2, cell.height() - 2);
        if (focused)
            square.translate(2, 0);
        if (const TBitmap *picture = contact->GetPicture(); picture && !picture->isNull()) {
            const QImage image = BitmapToImage(*picture);
            if (!image.isNull())
                painter->drawImage(GetProportionalRect(square, image), image);
        }
        // The point size is used when it is positive, else the pixel size, so the line step below
        // stays positive.
        const QFontInfo info(painter->font());
        const int size = info.pointSize() > 0 ? info.pointSize() : info.pixelSize();
        // Size 9 gives a step of 20, so the three lines start 2, 22 and 42 below the cell's top.
        const int step = 2 * size + 2;
        // Leaves 10 free pixels after the square: with its right edge at 59 the text starts at 70.
        const int left = square.right() + 1 + 10;
        int top = cell.top() + 2;
        painter->setPen(form_.SpeedDialsGrid->palette().color(QPalette::Text));
        const QStringList lines = {ShownName(*contact), field.GetValueText(), field.FieldLabel()};
        // The position's digit keeps the cell's right edge; a line too long
        // for the rest ends in an ellipsis.
        const int digitWidth =
            PhonebookImage(PhonebookImageIndex::SpeedDialBase + 1).deviceIndependentSize().toSize().width();
        // With the right edge at 199, a digit 16 wide and the text starting at 70 this leaves 109.
        // A narrow, tall cell would give a negative width, hence the lower bound of 0. The width
        // of digit 1 is used for all positions.
        const int width = std::max(0, cell.right() - 2 - digitWidth - 2 - left);
        for (const QString &line : lines) {
            painter->drawText(QRect(left, top, width, step), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(line, Qt::ElideRight, width));
            top += step;
        }
        // These are the full lines, not the shortened ones, so the spoken text keeps what an
        // ellipsis hides.
        return lines;
    }

    // A position outside the range, such as the 0 that SpeedDialOfCell can return, gets no digit.
    static void DrawDigit(QPainter *painter, const QRect &cell, int position)
    {
        if (position < 1 || position > TSymbianPhonebook::SpeedDialCount)
            return;
        const QPixmap digit = PhonebookImage(PhonebookImageIndex::SpeedDialBase + position);
        if (digit.isNull())
            return;
        const QSize size = digit.deviceIndependentSize().toSize();
        painter->setOpacity(SpeedDialDigitAlpha / 255.0);
        // Keeps 2 pixels free at the right and bottom. QRect's right() is the last pixel inside,
        // hence the + 1: with right at 199 and width 16 the digit covers 182 to 197.
        painter->drawPixmap(QPoint(cell.right() - 2 - size.width() + 1, cell.bottom() - 2 - size.height() + 1), digit);
        painter->setOpacity(1.0);
    }

    TPhonebookForm &form_;
};

// Qt's events of the panel and its grid handed to the window's handlers:
// drags start by hand, since the cells are no items the view would move.
class TSpeedDialEvents : public QObject
{
public:
    TSpeedDialEvents(TPhonebookForm &form, QObject *parent) : QObject(parent), form_(form) {}

protected:
    // One filter watches three objects: the viewport for mouse and drag events, the grid for keys,
    // the panel for its size and double clicks. Returning true keeps the event from its widget,
    // which happens for keys only when the handler used them; the panel still gets its events.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QTableWidget *grid = form_.SpeedDialsGrid;
        if (watched == grid->viewport())
            return ViewportEvent(grid, event);
        if (watched == grid && event->type() == QEvent::KeyPress)
            return form_.SpeedDialsGridKeyDown(static_cast<QKeyEvent *>(event)->key());
        if (watched == form_.SpeedDialsPanel) {
            if (event->type() == QEvent::Resize)
                form_.SpeedDialsPanelResize();
            else if (event->type() == QEvent::MouseButtonDblClick)
                form_.SpeedDialsPanelCaptionDBlClick();
        }
        return false;
    }

private:
    // A left press arms a drag, the release disarms it, and a move beyond the system's drag
    // distance starts it. The press and release return false so that the grid still does its own
    // focusing.
    bool ViewportEvent(QTableWidget *grid, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A press of another button disarms a drag that was waiting to start.
            armed_ = mouse->button() == Qt::LeftButton;
            start_ = mouse->position().toPoint();
            return false;
        }
        case QEvent::MouseButtonRelease:
            armed_ = false;
            return false;
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!armed_ || !(mouse->buttons() & Qt::LeftButton)
                || (mouse->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
                return false;
            // Disarmed before exec, which blocks until the drag ends, so one press starts at most
            // one drag. A press on a cell that may not be dragged is used up here as well.
            armed_ = false;
            // The cell is the one under the press, not under the pointer, which may already have
            // crossed into a neighbour.
            const QModelIndex cell = CellAt(grid, start_);
            if (!cell.isValid() || !form_.SpeedDialsGridDragAllowed(cell.row(), cell.column()))
                return false;
            // Needed for the drop: SpeedDialsGridDragOver and SpeedDialsGridDragDrop take the
            // source position from the grid's current cell and not from the digit in the drag
            // data.
            grid->setCurrentCell(cell.row(), cell.column());
            auto *data = new QMimeData;
            data->setData(TPhonebookForm::SpeedDialDragMimeType,
                          QByteArray::number(form_.SpeedDialOfCell(cell.row(), cell.column())));
            // The drag takes ownership of the data, and Qt disposes of the drag object itself
            // after exec.
            auto *drag = new QDrag(grid);
            drag->setMimeData(data);
            drag->exec(Qt::MoveAction, Qt::MoveAction);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both event types.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (form_.SpeedDialsGridDragOver(drag->source(), drag->mimeData(), drag->position().toPoint())) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Returned for refused drags too; otherwise the table's own drag handling would run
            // and could change the answer.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (form_.SpeedDialsGridDragDrop(drop->source(), drop->mimeData(), drop->position().toPoint())) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

    TPhonebookForm &form_;
    // True from a left press until its release or until the move that tries to start a drag.
    bool armed_ = false;
    // Where the last press happened, in viewport coordinates.
    QPoint start_;
};

} // namespace

// Meant to run once per window, since a second call would add another filter and a second set of
// connections, and each event would be handled twice.
void TPhonebookForm::ConnectSpeedDials()
{
    // A view does not own its delegate, so the grid is passed as the parent to have it deleted
    // along with it.
    SpeedDialsGrid->setItemDelegate(new TSpeedDialDelegate(*this, SpeedDialsGrid));
    // The widths follow the panel (SpeedDialsPanelResize), with a minimum
    // the stretching header would not keep.
    SpeedDialsGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SpeedDialsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The panel's own frame takes what the columns leave over: no scrolling.
    SpeedDialsGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpeedDialsGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt delivers a scroll area's drag and drop events to its viewport, where the filter below
    // picks them up.
    SpeedDialsGrid->viewport()->setAcceptDrops(true);
    auto *events = new TSpeedDialEvents(*this, this);
    SpeedDialsGrid->viewport()->installEventFilter(events);
    SpeedDialsGrid->installEventFilter(events);
    SpeedDialsPanel->installEventFilter(events);
    // The signal's row and column are ignored: the double click has made the cell current, and the
    // handler reads the current cell.
    connect(SpeedDialsGrid, &QTableWidget::cellDoubleClicked, this, [this] { SpeedDialsGridDblClick(); });
    // The model's shape comes with the phone (ApplyPhoneModel).
    connect(SpeedDialsGrid->horizontalHeader(), &QHeaderView::sectionCountChanged, this,
            [this] { SpeedDialsPanelResize(); });
    // The signal above reports only later changes, so columns that exist already are sized here.
    SpeedDialsPanelResize();
}

// Uses the grid's present shape, so the same cell can mean another position once the shape
// changes. The leading :: is needed because this member hides the free function of the same name.
int TPhonebookForm::SpeedDialOfCell(int row, int column) const
{
    return ::SpeedDialOfCell(row, column, SpeedDialsGrid->rowCount(), SpeedDialsGrid->columnCount());
}

void TPhonebookForm::SpeedDialsPanelResize()
{
    // Also runs when the column count changes. With no columns yet there is nothing to size, and
    // the division below would be by zero.
    const int columns = SpeedDialsGrid->columnCount();
    if (columns < 1)
        return;
    // A panel 400 wide with 3 columns gives 133 each, leaving one pixel over. At 120 the minimum
    // of 50 applies, and the columns together are wider than the panel.
    const int width = std::max(MinSpeedDialColumnWidth, SpeedDialsPanel->width() / columns);
    for (int column = 0; column < columns; ++column)
        SpeedDialsGrid->setColumnWidth(column, width);
}

bool TPhonebookForm::SpeedDialsGridDragAllowed(int row, int column) const
{
    return ContactsDial(*this, SpeedDialOfCell(row, column)) != nullptr;
}

// Tells the two kinds of drag apart by their source widget and then checks the format. A drag from
// another program has no source and is refused. This only answers whether the drop would be taken;
// nothing in the phonebook changes.
bool TPhonebookForm::SpeedDialsGridDragOver(const QObject *source, const QMimeData *data, const QPoint &pos)
{
    const QModelIndex target = CellAt(SpeedDialsGrid, pos);
    if (!target.isValid() || !source || !data)
        return false;
    if (source == PBGrid) {
        if (!data->hasFormat(FieldDragMimeType) || !DroppableGridField(*this))
            return false;
        SpeedDialsGrid->viewport()->update();
        return true;
    }
    if (source == SpeedDialsGrid) {
        // The current cell is the one the drag started from, set in ViewportEvent; dropping a cell
        // on itself is refused.
        const QModelIndex focused = SpeedDialsGrid->currentIndex();
        return data->hasFormat(SpeedDialDragMimeType) && focused.isValid() && focused != target
               && ContactsDial(*this, SpeedDialOfCell(focused.row(), focused.column())) != nullptr;
    }
    return false;
}

// Checks the drop again from scratch, then moves or binds the number. False means that no position
// was set or cleared, either because the drop does not fit or because the user declined to replace
// a number.
bool TPhonebookForm::SpeedDialsGridDragDrop(const QObject *source, const QMimeData *data, const QPoint &pos)
{
    const QModelIndex target = CellAt(SpeedDialsGrid, pos);
    if (!target.isValid() || !source || !data || !Phonebook)
        return false;
    const int position = SpeedDialOfCell(target.row(), target.column());
    // Comes before the lookups so that `bound` and `moved` are read after the validation and not
    // before it.
    Phonebook->Contacts().ValidateSpeedDials();
    const TSymbianPhoneNumber *bound = ContactsDial(*this, position);

    if (source == SpeedDialsGrid) {
        const QModelIndex focused = SpeedDialsGrid->currentIndex();
        if (!data->hasFormat(SpeedDialDragMimeType) || !focused.isValid() || focused == target)
            return false;
        const int from = SpeedDialOfCell(focused.row(), focused.column());
        TSymbianPhoneNumber *moved = ContactsDial(*this, from);
        // Covers a source cell that holds no contact's number and two cells that map to the same
        // position.
        if (!moved || from == position)
            return false;
        if (bound && Ask(*this, ReplaceQuestion(position, bound, moved)) != QMessageBox::Yes)
            return false;
        // The target and the source are both emptied before the number is set. Moving 2 onto 5
        // leaves 2 empty and 5 with the moved number; the number that was on 5 is displaced, not
        // swapped to 2.
        Phonebook->Contacts().SetSpeedDial(position, nullptr);
        Phonebook->Contacts().SetSpeedDial(from, nullptr);
        Phonebook->Contacts().SetSpeedDial(position, moved);
    } else if (source == PBGrid) {
        // Dropping a number on the position it already has is refused, so no question is asked
        // about replacing it with itself.
        TSymbianPhoneNumber *field = DroppableGridField(*this);
        if (!data->hasFormat(FieldDragMimeType) || !field || field == bound)
            return false;
        if (bound && Ask(*this, ReplaceQuestion(position, bound, field)) != QMessageBox::Yes)
            return false;
        Phonebook->Contacts().SetSpeedDial(position, nullptr);
        // The number gives up its former position: one on 3 dropped on 7 leaves 3 empty. The range
        // test skips a number whose value is no position.
        if (const int old = field->SpeedDial(); old >= 1 && old <= TSymbianPhonebook::SpeedDialCount)
            Phonebook->Contacts().SetSpeedDial(old, nullptr);
        Phonebook->Contacts().SetSpeedDial(position, field);
    } else {
        return false;
    }
    PBGrid->viewport()->update();
    // Focus follows the number, so Delete or another drag now acts on the cell just filled.
    SpeedDialsGrid->setCurrentCell(target.row(), target.column());
    SpeedDialsGrid->viewport()->update();
    RepaintPhoneNode(*this);
    UpdateActions();
    return true;
}

// True tells the filter to swallow the key. That includes a No to the question, because the key
// was still meant for the panel.
bool TPhonebookForm::SpeedDialsGridKeyDown(int key)
{
    const QModelIndex focused = SpeedDialsGrid->currentIndex();
    if (key != Qt::Key_Delete || !focused.isValid() || focused.column() >= SpeedDialsGrid->columnCount()
        || !Phonebook)
        return false;
    const int position = SpeedDialOfCell(focused.row(), focused.column());
    Phonebook->Contacts().ValidateSpeedDials();
    // Asks the phonebook directly instead of through ContactsDial, so a number without a contact
    // is also confirmed before removal, with an empty name in the question. An empty position is
    // cleared without asking.
    if (const TSymbianPhoneNumber *bound = Phonebook->Contacts().GetSpeedDial(position)) {
        const QString name = bound->Entry() ? ShownName(*bound->Entry()) : QString();
        if (Ask(*this,
                tr("Remove speed dial %1 currently set to %2 (%3) ?").arg(position).arg(name, bound->GetValueText()))
            != QMessageBox::Yes)
            return true;
    }
    Phonebook->Contacts().SetSpeedDial(position, nullptr);
    PBGrid->viewport()->update();
    SpeedDialsGrid->viewport()->update();
    RepaintPhoneNode(*this);
    UpdateActions();
    return true;
}

void TPhonebookForm::SpeedDialsGridDblClick()
{
    const QModelIndex focused = SpeedDialsGrid->currentIndex();
    if (!focused.isValid())
        return;
    // An empty cell, or one whose number has no contact, does nothing.
    if (const TSymbianPhoneNumber *field = ContactsDial(*this, SpeedDialOfCell(focused.row(), focused.column())))
        LocateContact(field->Entry(), field);
}

void TPhonebookForm::SpeedDialsPanelCaptionDBlClick()
{
    SpeedDialsCaptionClick();
}

// Binds the grid's focused number to position `tag`, or with 0 only takes its present position
// away. For a number on 4, tag 0 empties 4, while tag 6 empties 6, then 4, and puts the number on
// 6.
void TPhonebookForm::SpeedDialRemoveItemClick(int tag)
{
    TSymbianPhoneNumber *field = PBGrid->FocusedField();
    if (!field || !Phonebook)
        return;
    CallLogger.Log("PhonebookForm.SpeedDialRemoveItemClick");
    Phonebook->Contacts().ValidateSpeedDials();
    if (tag > 0) {
        // The question is skipped when the number already holds this position. The Entry() test
        // guards ReplaceQuestion, which dereferences the contact.
        const TSymbianPhoneNumber *bound = ContactsDial(*this, tag);
        if (bound && bound != field && field->Entry()
            && Ask(*this, ReplaceQuestion(tag, bound, field)) != QMessageBox::Yes)
            return;
        Phonebook->Contacts().SetSpeedDial(tag, nullptr);
    }
    CallLogger.Log("PhonebookForm.SpeedDialRemoveItemClick - 1");
    // Runs for both uses of the command and must come before the final set, which would otherwise
    // leave the number on its old position as well or have its new one cleared.
    if (const int old = field->SpeedDial(); old >= 1 && old <= TSymbianPhonebook::SpeedDialCount)
        Phonebook->Contacts().SetSpeedDial(old, nullptr);
    if (tag > 0)
        Phonebook->Contacts().SetSpeedDial(tag, field);
    PBGrid->viewport()->update();
    SpeedDialsGrid->viewport()->update();
    RepaintPhoneNode(*this);
    UpdateActions();
    CallLogger.Log("Exit - PhonebookForm.SpeedDialRemoveItemClick");
}
