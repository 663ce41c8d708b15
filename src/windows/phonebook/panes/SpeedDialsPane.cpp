/*
 * Shows the phone's speed dials as a grid of cells and lets the user set, move, remove and follow
 * them. Attach supplies the context and the contacts grid and installs TDelegate, which paints,
 * and TEvents, which turns Qt's events into calls of DragOver, DragDrop and KeyDown; ApplyShape
 * gives the grid its rows and columns. The bindings live in the phonebook, so painting and editing
 * turn a cell into a position and look the number up there. Edits validate the book's dials first,
 * ask before replacing a number, and end in Edited.
 */
#include "windows/phonebook/panes/SpeedDialsPane.h"
#include "ui_SpeedDialsPane.h"

#include "contacts/ContactsService.h"
#include "contacts/model/FieldKinds.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/copies/SpeedDialCopies.h"
#include "link/core/TraceLog.h"
#include "link/media/BitmapImage.h"
#include "link/media/PictureFitting.h"
#include "link/phone/Phone.h"
#include "shell/controls/ViewDrops.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/panes/SpeedDials.h"

#include <QApplication>
#include <QDrag>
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

const QString TSpeedDialsPane::DragMimeType = QStringLiteral("application/x-zandrel-speed-dial");

namespace {

// A dial's share of the pane never gets narrower than this.
constexpr int MinSpeedDialColumnWidth = 50;
// The position digit shows through, so that it never hides the name.
constexpr int SpeedDialDigitAlpha = 157;

QString ReplaceQuestion(int position, const TSymbianPhoneNumber *bound, const TSymbianPhoneNumber *field)
{
    // The four texts go into one arg() call, which fills its places in a single pass; a contact's
    // name that itself holds "%4" is therefore left as it is.
    return TSpeedDialsPane::tr("Speed dial %1 is already set to %2 (%3). Do you want to change it to %4 (%5)?")
        .arg(position)
        .arg(ShownName(*bound->Entry()), bound->GetValueText(), ShownName(*field->Entry()),
             field->GetValueText());
}

// What a number is, kept across a question: the question's event loop may
// run a read that frees the field, so it is found again afterwards by this.
TSpeedDialValue IdentityOf(const TSymbianPhoneNumber *field)
{
    // The ID and the number's text are taken together, so a number edited while the question was
    // open no longer matches either.
    return field && field->Entry() ? TSpeedDialValue{field->Entry()->ID(), field->GetValueText()} : TSpeedDialValue();
}

// Null counts as not dialled, which lets DroppableGridField pass on the focused field unchecked.
bool IsDialledKind(const TSymbianPhoneNumber *field)
{
    if (!field)
        return false;
    const TFieldKind kind = field->GetKind();
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax
           || kind == FieldKind::Pager;
}

// The pane's cell at a point of its viewport: invalid outside the cells.
QModelIndex CellAt(const QTableWidget *grid, const QPoint &pos)
{
    const QModelIndex index = grid->indexAt(pos);
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.column() >= grid->columnCount())
        return {};
    return index;
}

} // namespace

// Draws each cell: its contact's picture and three lines (name, number,
// label) and, on every cell, the position's digit.
class TSpeedDialsPane::TDelegate : public QStyledItemDelegate
{
public:
    TDelegate(TSpeedDialsPane &pane, QObject *parent) : QStyledItemDelegate(parent), pane_(pane) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Tested before any lookup: while the contacts grid is disabled the paint reads no field
        // of the phonebook.
        if (!pane_.windowShown_() || !pane_.contactsGrid_->isEnabled())
            return;
        const QTableWidget *grid = pane_.ui_->SpeedDialsGrid;
        const QRect cell = option.rect;
        const bool focused = index == grid->currentIndex();
        painter->save();
        painter->setClipRect(cell);
        painter->setFont(grid->font());
        painter->fillRect(cell, grid->palette().color(QPalette::Base));
        painter->setPen(QPen(grid->palette().color(QPalette::Dark), 1, Qt::SolidLine));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle given,
        // so it is made smaller by one to stay in the clip.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        if (focused)
            qDrawShadePanel(painter, cell.adjusted(1, 1, -1, -1), grid->palette(), false, 1);

        const int position = pane_.SpeedDialOfCell(index.row(), index.column());
        QString spoken = QString::number(position);
        if (const TSymbianPhoneNumber *field = pane_.ContactsDial(position)) {
            try {
                // DrawContact draws and returns its lines, so position 3 is spoken as "3: name,
                // number, label". If it throws, `spoken` keeps the bare number and the digit is
                // still drawn.
                spoken = QStringLiteral("%1: %2").arg(spoken, DrawContact(painter, cell, focused, *field).join(u", "));
            } catch (...) {
                // A picture that fails to decode leaves the cell without it.
            }
        }
        // Drawn after the contact, so that the half-transparent digit lies on top.
        DrawDigit(painter, cell, position);
        painter->restore();
        Speak(index, spoken);
    }

private:
    // A screen reader reads what the cell shows. Given after the paint: a
    // change of the item's data repaints the cell.
    void Speak(const QModelIndex &index, const QString &text) const
    {
        // This ends the round of paint, queued change and repaint: the paint caused by the change
        // finds the text already in place and queues nothing.
        if (index.data(Qt::AccessibleTextRole).toString() == text)
            return;
        QTableWidget *grid = pane_.ui_->SpeedDialsGrid;
        // The call carries the row and column, not the item, because ApplyShape may replace the
        // items before it runs; item() then gives the new one or null. With the grid as the
        // context object, Qt drops the call if the grid is destroyed first.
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
        // A square as high as the cell less two pixels is set aside even for a contact without a
        // picture, so the texts of all cells start at the same distance; focus shifts both by two
        // pixels.
        QRect square(cell.left() + 2, cell.top() + 1, cell.height() - 2, cell.height() - 2);
        if (focused)
            square.translate(2, 0);
        if (const TBitmap *picture = contact->GetPicture(); picture && !picture->isNull()) {
            const QImage image = BitmapToImage(*picture);
            if (!image.isNull())
                painter->drawImage(GetProportionalRect(square, image), image);
        }
        const QFontInfo info(painter->font());
        const int size = info.pointSize() > 0 ? info.pointSize() : info.pixelSize();
        const int step = 2 * size + 2;
        // In an unfocused cell 60 high starting at x 0 the square covers 2 to 59, so the text
        // starts at 70.
        const int left = square.right() + 1 + 10;
        int top = cell.top() + 2;
        painter->setPen(pane_.ui_->SpeedDialsGrid->palette().color(QPalette::Text));
        const QStringList lines = {ShownName(*contact), field.GetValueText(),
                                   ShownFieldLabel(field.GetKind(), field.FieldLabel())};
        // The position's digit keeps the cell's right edge; a line too long
        // for the rest ends in an ellipsis.
        const int digitWidth =
            PhonebookImage(PhonebookImageIndex::SpeedDialBase + 1).deviceIndependentSize().toSize().width();
        // With the cell's right edge at 199, a digit 16 wide and the text starting at 70, 109
        // pixels remain. A narrow column could give a negative width, which is raised to 0.
        const int width = std::max(0, cell.right() - 2 - digitWidth - 2 - left);
        for (const QString &line : lines) {
            painter->drawText(QRect(left, top, width, step), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                              painter->fontMetrics().elidedText(line, Qt::ElideRight, width));
            top += step;
        }
        return lines;
    }

    static void DrawDigit(QPainter *painter, const QRect &cell, int position)
    {
        // The position is added to the picture index below, so one out of range, such as 0 for a
        // cell without a dial, must stop here.
        if (position < 1 || position > TSymbianPhonebook::SpeedDialCount)
            return;
        const QPixmap digit = PhonebookImage(PhonebookImageIndex::SpeedDialBase + position);
        if (digit.isNull())
            return;
        const QSize size = digit.deviceIndependentSize().toSize();
        painter->setOpacity(SpeedDialDigitAlpha / 255.0);
        // right() and bottom() name the last pixel inside the cell, hence the +1: the digit's own
        // last column falls on right() - 2.
        painter->drawPixmap(QPoint(cell.right() - 2 - size.width() + 1, cell.bottom() - 2 - size.height() + 1), digit);
        painter->setOpacity(1.0);
    }

    TSpeedDialsPane &pane_;
};

// Qt's events of the cells handed to the pane's handlers:
// drags start by hand, since the cells are no items the view would move.
class TSpeedDialsPane::TEvents : public QObject
{
public:
    // The cells are the pane's child; their own destruction still sends
    // events here after the pane's form is gone, so the filter keeps its
    // own pointers to them.
    TEvents(TSpeedDialsPane &pane, QTableWidget *cells)
        : QObject(cells), pane_(pane), cells_(cells), viewport_(cells->viewport()),
          drops_({.Over = [&pane](const QObject *source, const QMimeData *data,
                                  const QPoint &at) { return pane.DragOver(source, data, at); },
                  .Drop = [&pane](const QObject *source, const QMimeData *data,
                                  const QPoint &at) { return pane.DragDrop(source, data, at); }})
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Mouse and drag events reach the viewport, key presses the table itself, so the one
        // filter watches both. True swallows the event: a Delete that KeyDown handles goes no
        // further, while other keys still move the focus.
        if (watched == viewport_)
            return ViewportEvent(cells_, event);
        if (watched == cells_ && event->type() == QEvent::KeyPress)
            return pane_.KeyDown(static_cast<QKeyEvent *>(event)->key());
        return false;
    }

private:
    bool ViewportEvent(QTableWidget *grid, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            armed_ = mouse->button() == Qt::LeftButton;
            start_ = mouse->position().toPoint();
            return false;
        }
        case QEvent::MouseButtonRelease:
            armed_ = false;
            return false;
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A press becomes a drag only after the pointer has moved Qt's drag distance from
            // where it went down. The test of buttons() also covers a release that never arrived
            // here.
            if (!armed_ || !(mouse->buttons() & Qt::LeftButton)
                || (mouse->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance())
                return false;
            // Disarmed before the outcome is known: a press on an empty cell is tried once only,
            // and events arriving while exec() runs cannot start a second drag.
            armed_ = false;
            // The cell under the press counts, not the one the pointer has reached by now.
            const QModelIndex cell = CellAt(grid, start_);
            if (!cell.isValid() || !pane_.DragAllowed(cell.row(), cell.column()))
                return false;
            // DragOver and DragDrop take the dragged dial from the current cell, not from the mime
            // data, so the source cell must be current before exec() runs.
            grid->setCurrentCell(cell.row(), cell.column());
            auto *data = new QMimeData;
            data->setData(DragMimeType, QByteArray::number(pane_.SpeedDialOfCell(cell.row(), cell.column())));
            auto *drag = new QDrag(grid);
            drag->setMimeData(data);
            drag->exec(Qt::MoveAction, Qt::MoveAction);
            return true;
        }
        default:
            // Events other than the mouse cases above go to drops_, whose callbacks are the pane's
            // DragOver and DragDrop.
            return drops_.Handle(event);
        }
    }

    TSpeedDialsPane &pane_;
    QTableWidget *const cells_;
    QObject *const viewport_;
    const TViewDrops drops_;
    // True from a left press until the release or the first move past the drag distance.
    bool armed_ = false;
    QPoint start_;
};


TSpeedDialsPane::TSpeedDialsPane(QWidget *parent) : QFrame(parent), ui_(std::make_unique<Ui::TSpeedDialsPane>())
{
    ui_->setupUi(this);
    QTableWidget *cells = ui_->SpeedDialsGrid;
    cells->horizontalHeader()->hide();
    cells->verticalHeader()->hide();
    cells->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widths follow the pane (FitColumns), with a minimum the
    // stretching header would not keep.
    cells->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cells->setSelectionMode(QAbstractItemView::SingleSelection);
    // The pane's own frame takes what the columns leave over: no scrolling.
    cells->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cells->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on the caption button and a double click on the pane both end in
    // CaptionDoubleClicked.
    connect(ui_->SpeedDialsCaption, &QToolButton::clicked, this, [this] { CaptionDoubleClicked(); });
}

TSpeedDialsPane::~TSpeedDialsPane() = default;

void TSpeedDialsPane::Attach(IPhonebookContext &context, TPhonebookGrid *contactsGrid,
                             const QString &fieldDragMimeType, std::function<bool()> windowShown)
{
    context_ = &context;
    contactsGrid_ = contactsGrid;
    fieldDragMimeType_ = fieldDragMimeType;
    windowShown_ = std::move(windowShown);
    QTableWidget *cells = ui_->SpeedDialsGrid;
    // The delegate uses windowShown_ and contactsGrid_ without a check, so both are set before it
    // is installed.
    cells->setItemDelegate(new TDelegate(*this, cells));
    cells->viewport()->setAcceptDrops(true);
    auto *events = new TEvents(*this, cells);
    cells->viewport()->installEventFilter(events);
    cells->installEventFilter(events);
    connect(cells, &QTableWidget::cellDoubleClicked, this, [this] { CellDoubleClicked(); });
    // The model's shape comes with the phone (ApplyShape).
    connect(cells->horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { FitColumns(); });
    FitColumns();
}

void TSpeedDialsPane::ApplyShape(const TPhonebookModelLayout &layout)
{
    // Shaped open, so that the cells are laid out at the new height.
    const bool collapsed = IsCollapsed();
    if (collapsed)
        SetCollapsed(false);
    QTableWidget *cells = ui_->SpeedDialsGrid;
    // Clears the focus first, so that no cell of the old shape stands for a different position in
    // the new one.
    cells->setCurrentCell(-1, -1);
    fullHeight_ = layout.SpeedDialsPanelHeight;
    cells->setRowCount(layout.SpeedDialRows);
    cells->setColumnCount(layout.SpeedDialColumns);
    for (int row = 0; row < layout.SpeedDialRows; ++row) {
        for (int column = 0; column < layout.SpeedDialColumns; ++column) {
            // With a first dial of 2 and four columns, the second row starts at 2 + 1 * 4 = 6. The
            // delegate does not draw this text; it asks SpeedDialOfCell for the position.
            const int dial = layout.FirstSpeedDial + row * layout.SpeedDialColumns + column;
            auto *item = new QTableWidgetItem(QString::number(dial));
            item->setData(Qt::UserRole, dial);
            cells->setItem(row, column, item);
        }
    }
    // Applies the new fullHeight_ also when the pane was open already; the fold is put back only
    // after that.
    SetCollapsed(false);
    if (collapsed)
        SetCollapsed(collapsedChoice_);
}

void TSpeedDialsPane::Repaint()
{
    ui_->SpeedDialsGrid->viewport()->update();
}

void TSpeedDialsPane::TakeFont(const QFont &main)
{
    QFont font = ui_->SpeedDialsGrid->font();
    font.setFamily(main.family());
    if (main.pointSize() > 0)
        font.setPointSize(main.pointSize());
    ui_->SpeedDialsGrid->setFont(font);
}

void TSpeedDialsPane::Retranslate()
{
    ui_->retranslateUi(this);
}

bool TSpeedDialsPane::IsCollapsed() const
{
    // Visibility is asked relative to the pane, so a pane that is itself hidden still reports its
    // own fold; isVisible() would call it collapsed.
    return !ui_->SpeedDialsGrid->isVisibleTo(this);
}

void TSpeedDialsPane::SetCollapsed(bool collapsed)
{
    // collapsedChoice_ is left alone here, so ApplyShape can open the pane for a while without
    // losing the user's choice.
    ui_->SpeedDialsGrid->setVisible(!collapsed);
    ui_->SpeedDialsCaption->setChecked(!collapsed);
    ui_->SpeedDialsCaption->setArrowType(collapsed ? Qt::UpArrow : Qt::DownArrow);
    setFixedHeight(collapsed ? ui_->SpeedDialsCaption->sizeHint().height() + 2 : fullHeight_);
}

void TSpeedDialsPane::ShowFoldChoice()
{
    // The pane lays itself out only on a change of state.
    SetCollapsed(!collapsedChoice_);
    SetCollapsed(collapsedChoice_);
}

void TSpeedDialsPane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FitColumns();
}

void TSpeedDialsPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    CaptionDoubleClicked();
}

// Null before Attach, without shown contacts, for a position out of range and for a number without
// an entry. Callers may therefore use Entry() of a non-null result unchecked.
TSymbianPhoneNumber *TSpeedDialsPane::ContactsDial(int position) const
{
    IContactsService *contacts = context_ ? context_->ShownContacts() : nullptr;
    if (!contacts || position < 1 || position > TSymbianPhonebook::SpeedDialCount)
        return nullptr;
    TSymbianPhoneNumber *field = contacts->Contacts().GetSpeedDial(position);
    return field && field->Entry() ? field : nullptr;
}

// A number of the grid may be dropped only when it alone is focused in a
// number column and the phone dials its kind.
TSymbianPhoneNumber *TSpeedDialsPane::DroppableGridField() const
{
    // Number columns start at 2. An invalid index has column -1 and is refused by the same test.
    if (contactsGrid_->currentIndex().column() < 2 || contactsGrid_->SelectedRowCount() > 1)
        return nullptr;
    TSymbianPhoneNumber *field = contactsGrid_->FocusedField();
    return IsDialledKind(field) ? field : nullptr;
}

// Callers go on only with Yes; any other result leaves the dials unchanged. They must look their
// fields up again afterwards.
int TSpeedDialsPane::Ask(const QString &text)
{
    return context_->Shell().ShowMessageBox(QMessageBox::Warning, text,
                                             int(QMessageBox::Yes | QMessageBox::No) | SafeDefaultButton);
}

void TSpeedDialsPane::Edited()
{
    Repaint();
    Q_EMIT SpeedDialsEdited();
}

int TSpeedDialsPane::SpeedDialOfCell(int row, int column) const
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes two arguments.
    return ::SpeedDialOfCell(row, column, ui_->SpeedDialsGrid->rowCount(), ui_->SpeedDialsGrid->columnCount());
}

void TSpeedDialsPane::FitColumns()
{
    const int columns = ui_->SpeedDialsGrid->columnCount();
    // Before a phone's shape is applied there may be no columns, and the division below needs at
    // least one.
    if (columns < 1)
        return;
    // Four columns in a pane 300 wide get 75 each. At 160 the share of 40 is raised to 50, and the
    // part past the edge is cut off, as scrolling is off.
    const int share = std::max(MinSpeedDialColumnWidth, width() / columns);
    for (int column = 0; column < columns; ++column)
        ui_->SpeedDialsGrid->setColumnWidth(column, share);
}

bool TSpeedDialsPane::DragAllowed(int row, int column) const
{
    return ContactsDial(SpeedDialOfCell(row, column)) != nullptr;
}

bool TSpeedDialsPane::DragOver(const QObject *source, const QMimeData *data, const QPoint &pos)
{
    const QModelIndex target = CellAt(ui_->SpeedDialsGrid, pos);
    if (!target.isValid() || !source || !data)
        return false;
    // The source widget tells the two drags apart: from the contacts grid a number is to be bound,
    // from the pane's own cells a dial is to be moved.
    if (source == contactsGrid_) {
        if (!data->hasFormat(fieldDragMimeType_) || !DroppableGridField())
            return false;
        ui_->SpeedDialsGrid->viewport()->update();
        return true;
    }
    if (source == ui_->SpeedDialsGrid) {
        const QModelIndex focused = ui_->SpeedDialsGrid->currentIndex();
        return data->hasFormat(DragMimeType) && focused.isValid() && focused != target
               && ContactsDial(SpeedDialOfCell(focused.row(), focused.column())) != nullptr;
    }
    return false;
}

bool TSpeedDialsPane::DragDrop(const QObject *source, const QMimeData *data, const QPoint &pos)
{
    const QModelIndex target = CellAt(ui_->SpeedDialsGrid, pos);
    IContactsService *contacts = context_ ? context_->ShownContacts() : nullptr;
    if (!target.isValid() || !source || !data || !contacts)
        return false;
    TSymbianPhonebook &book = contacts->Contacts();
    const int position = SpeedDialOfCell(target.row(), target.column());
    // `bound` is read only after the validation, so the question names what the book holds then.
    book.ValidateSpeedDials();
    const TSymbianPhoneNumber *bound = ContactsDial(position);

    if (source == ui_->SpeedDialsGrid) {
        const QModelIndex focused = ui_->SpeedDialsGrid->currentIndex();
        if (!data->hasFormat(DragMimeType) || !focused.isValid() || focused == target)
            return false;
        const int from = SpeedDialOfCell(focused.row(), focused.column());
        TSymbianPhoneNumber *moved = ContactsDial(from);
        // Two cells can stand for one position: with five columns, column 1 of the first and of
        // the last row both give 1. Such a drop changes nothing.
        if (!moved || from == position)
            return false;
        if (bound) {
            const TSpeedDialValue was = IdentityOf(moved);
            if (Ask(ReplaceQuestion(position, bound, moved)) != QMessageBox::Yes)
                return false;
            // `moved` may have been freed while the question was open, so it is fetched again by
            // its position. If that dial is now empty or holds another number, the drop is given
            // up. `bound` is not used again either.
            moved = ContactsDial(from);
            if (!moved || IdentityOf(moved) != was)
                return false;
        }
        // Both positions are emptied before the number is set, so it never holds two at once:
        // moving 3 to 5 clears 5, clears 3, then sets 5.
        book.SetSpeedDial(position, nullptr);
        book.SetSpeedDial(from, nullptr);
        book.SetSpeedDial(position, moved);
    } else if (source == contactsGrid_) {
        TSymbianPhoneNumber *field = DroppableGridField();
        // A number dropped on the position it already has is refused here, without a question.
        if (!data->hasFormat(fieldDragMimeType_) || !field || field == bound)
            return false;
        if (bound) {
            const TSpeedDialValue was = IdentityOf(field);
            if (Ask(ReplaceQuestion(position, bound, field)) != QMessageBox::Yes)
                return false;
            // Fetched through the same test as before the question, so a changed focus or
            // selection ends the drop too.
            field = DroppableGridField();
            if (!field || IdentityOf(field) != was)
                return false;
        }
        book.SetSpeedDial(position, nullptr);
        // The number gives up its former position: one at 2 dropped on 7 leaves 2 empty. A value
        // outside the range means it had none.
        if (const int old = field->SpeedDial(); old >= 1 && old <= TSymbianPhonebook::SpeedDialCount)
            book.SetSpeedDial(old, nullptr);
        book.SetSpeedDial(position, field);
    } else {
        return false;
    }
    ui_->SpeedDialsGrid->setCurrentCell(target.row(), target.column());
    Edited();
    return true;
}

bool TSpeedDialsPane::KeyDown(int key)
{
    const QTableWidget *cells = ui_->SpeedDialsGrid;
    const QModelIndex focused = cells->currentIndex();
    IContactsService *contacts = context_ ? context_->ShownContacts() : nullptr;
    if (key != Qt::Key_Delete || !focused.isValid() || focused.column() >= cells->columnCount() || !contacts)
        return false;
    TSymbianPhonebook &book = contacts->Contacts();
    const int position = SpeedDialOfCell(focused.row(), focused.column());
    book.ValidateSpeedDials();
    // Asks the book directly instead of ContactsDial, so a dial whose number has no entry still
    // gets its question, with an empty name. An empty position skips the question.
    if (const TSymbianPhoneNumber *bound = book.GetSpeedDial(position)) {
        const QString name = bound->Entry() ? ShownName(*bound->Entry()) : QString();
        if (Ask(tr("Remove speed dial %1 currently set to %2 (%3) ?").arg(position).arg(name, bound->GetValueText()))
            != QMessageBox::Yes)
            return true;
    }
    // Only the position is used after the question, never `bound`, which may be gone by then.
    book.SetSpeedDial(position, nullptr);
    Edited();
    return true;
}

void TSpeedDialsPane::CellDoubleClicked()
{
    // Works from the current cell, which the first click of the pair has already set; a cell
    // without a dial sends no signal.
    const QModelIndex focused = ui_->SpeedDialsGrid->currentIndex();
    if (!focused.isValid())
        return;
    if (const TSymbianPhoneNumber *field = ContactsDial(SpeedDialOfCell(focused.row(), focused.column())))
        Q_EMIT ContactChosen(field->Entry(), field);
}

void TSpeedDialsPane::CaptionDoubleClicked()
{
    // The choice is stored, not just applied, because ApplyShape and ShowFoldChoice restore the
    // fold from it.
    collapsedChoice_ = !IsCollapsed();
    SetCollapsed(collapsedChoice_);
}

// A position above 0 binds the focused number there; 0 or less only takes away the dial it has.
void TSpeedDialsPane::BindFocusedNumber(int position)
{
    if (!contactsGrid_ || !context_)
        return;
    TSymbianPhoneNumber *field = contactsGrid_->FocusedField();
    IContactsService *contacts = context_->ShownContacts();
    if (!field || !contacts)
        return;
    TSymbianPhonebook &book = contacts->Contacts();
    CallLogger.Log("PhonebookForm.SpeedDialRemoveItemClick");
    book.ValidateSpeedDials();
    if (position > 0) {
        const TSymbianPhoneNumber *bound = ContactsDial(position);
        // No question is needed when the position is free or already holds this very number; in
        // the second case it is cleared and set again below.
        if (bound && bound != field && field->Entry()) {
            const TSpeedDialValue was = IdentityOf(field);
            if (Ask(ReplaceQuestion(position, bound, field)) != QMessageBox::Yes)
                return;
            // The focus may have moved during the question, so the field is read anew and must
            // still be the number the user was asked about.
            field = contactsGrid_->FocusedField();
            if (!field || IdentityOf(field) != was)
                return;
        }
        book.SetSpeedDial(position, nullptr);
    }
    CallLogger.Log("PhonebookForm.SpeedDialRemoveItemClick - 1");
    // Read after `position` was cleared. A number at 4 called with position 0 has 4 emptied and
    // nothing set, which removes its dial.
    if (const int old = field->SpeedDial(); old >= 1 && old <= TSymbianPhonebook::SpeedDialCount)
        book.SetSpeedDial(old, nullptr);
    if (position > 0)
        book.SetSpeedDial(position, field);
    Edited();
    CallLogger.Log("Exit - PhonebookForm.SpeedDialRemoveItemClick");
}

#include "moc_SpeedDialsPane.cpp"
