#include "windows/phonebook/editor/ContactNumberList.h"

#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "link/core/StrF.h"
#include "shell/controls/ColumnFitting.h"
#include "windows/phonebook/PhonebookImages.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <utility>

bool TNumberData::Mark(int n) const
{
    switch (n) {
    case 1:
        return DefaultCall;
    case 2:
        return DefaultSMS;
    case 3:
        return DefaultMMS;
    case 4:
        return DefaultEmail;
    case 5:
        return DefaultVideoCall;
    case 6:
        return DefaultInternet;
    case 7:
        return DefaultPTT;
    default:
        return false;
    }
}

void TNumberData::SetMark(int n, bool value)
{
    switch (n) {
    case 1:
        DefaultCall = value;
        break;
    case 2:
        DefaultSMS = value;
        break;
    case 3:
        DefaultMMS = value;
        break;
    case 4:
        DefaultEmail = value;
        break;
    case 5:
        DefaultVideoCall = value;
        break;
    case 6:
        DefaultInternet = value;
        break;
    case 7:
        DefaultPTT = value;
        break;
    default:
        break;
    }
}

bool TNumberData::AnyMark() const
{
    return DefaultCall || DefaultSMS || DefaultMMS || DefaultEmail || DefaultVideoCall || DefaultInternet ||
           DefaultPTT;
}

// The list's rows as the view sees them. The rows live in the list; the
// model only tells the view about them, and gives the painted texts, fonts
// and colours as item data so that a screen reader reads what is drawn.
class TContactNumberModel : public QAbstractTableModel
{
public:
    explicit TContactNumberModel(TContactNumberList *list) : QAbstractTableModel(list), List(list) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(List->FRows.size());
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        return List->FShowsLocation ? 3 : 2;
    }

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Append(const TNumberData &data)
    {
        const int row = int(List->FRows.size());
        beginInsertRows({}, row, row);
        List->FRows.append(data);
        endInsertRows();
    }

    void Remove(int row)
    {
        beginRemoveRows({}, row, row);
        List->FRows.removeAt(row);
        endRemoveRows();
    }

    void Reset(const std::function<void()> &change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

    void RowsChanged(int first, int last)
    {
        if (first <= last && last < rowCount())
            Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
    }

private:
    bool IllegalText(const TNumberData &row, TContactNumberList::Column column) const;

    TContactNumberList *List;
};

bool TContactNumberModel::IllegalText(const TNumberData &row, TContactNumberList::Column column) const
{
    if (column == TContactNumberList::LabelColumn)
        return row.Label.size() > TContactNumberList::MaxLabelLength;
    if (column != TContactNumberList::TextColumn || !row.Number || !List->FHost)
        return false;
    // Only a value that came from the phone can be too long: what is typed
    // is cut when it is stored.
    const int model = List->FHost->ListModelNumber();
    if (model <= 0)
        return false;
    const int limit = TSymbianPhoneNumber::MaxLengthOf(row.Number->GetKind(), model);
    return limit > 0 && row.Value.size() > limit;
}

QVariant TContactNumberModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TNumberData &row = List->FRows.at(index.row());
    const TContactNumberList::Column column = List->LogicalColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == TContactNumberList::LabelColumn)
            return row.Label;
        if (column == TContactNumberList::TextColumn)
            return row.Value;
        return {};
    case Qt::AccessibleTextRole:
        if (column == TContactNumberList::LocationColumn) {
            if (row.Location == FieldLocation::Home)
                return TContactNumberList::tr("Home");
            if (row.Location == FieldLocation::Business)
                return TContactNumberList::tr("Business");
            return TContactNumberList::tr("General");
        }
        return data(index, Qt::DisplayRole);
    case Qt::DecorationRole:
        if (column == TContactNumberList::LocationColumn) {
            if (row.Location == FieldLocation::Home)
                return PhonebookImage(PhonebookImageIndex::Home);
            if (row.Location == FieldLocation::Business)
                return PhonebookImage(PhonebookImageIndex::Business);
        }
        return {};
    case Qt::FontRole:
        if (column == TContactNumberList::TextColumn) {
            QFont font = List->font();
            font.setUnderline(row.DefaultCall);
            font.setBold(List->FHost && List->FHost->BoldDefaults() && row.AnyMark());
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (List->FHost && IllegalText(row, column))
            return QBrush(List->FHost->IllegalColor());
        return {};
    default:
        return {};
    }
}

bool TContactNumberModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    List->StoreEditedText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags TContactNumberModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (List->LogicalColumn(index.column()) != TContactNumberList::LocationColumn)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TContactNumberModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const TContactNumberList::Column column = List->LogicalColumn(section);
    switch (role) {
    case Qt::DisplayRole:
        if (column == TContactNumberList::LabelColumn)
            return TContactNumberList::tr("Label");
        if (column == TContactNumberList::TextColumn)
            return TContactNumberList::tr("Text");
        return QString();
    case Qt::ToolTipRole:
        if (column == TContactNumberList::LabelColumn)
            return TContactNumberList::tr("Field label");
        if (column == TContactNumberList::TextColumn)
            return TContactNumberList::tr("Field text");
        return {};
    case Qt::AccessibleTextRole:
        if (column == TContactNumberList::LocationColumn)
            return TContactNumberList::tr("Location");
        return headerData(section, orientation, Qt::DisplayRole);
    default:
        return {};
    }
}

// Edits a cell in a plain line edit, and keeps a too long value in the
// illegal colour on every cell of a selected row but its focused one, which
// shows the highlight as any focused cell does.
class TContactNumberDelegate : public QStyledItemDelegate
{
public:
    explicit TContactNumberDelegate(TContactNumberList *list) : QStyledItemDelegate(list), List(list) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (!(index.flags() & Qt::ItemIsEditable))
            return nullptr;
        auto *editor = new QLineEdit(parent);
        editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        return editor;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!foreground.isValid() || !(option->state & QStyle::State_Selected))
            return;
        if (index != List->currentIndex())
            option->palette.setBrush(QPalette::HighlightedText, foreground.value<QBrush>());
    }

private:
    TContactNumberList *List;
};

TContactNumberList::TContactNumberList(QWidget *parent) : QTreeView(parent)
{
    FModel = new TContactNumberModel(this);
    setModel(FModel);
    setItemDelegate(new TContactNumberDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &TContactNumberList::HeaderSectionClicked);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *) { UpdateFocusBorder(); });
    // A label ("Telephone (business)") shows whole: its column grows to the
    // widest label the list holds.
    const auto fitLabels = [this] { FitColumnsToContents(this, {ColumnOf(LabelColumn)}); };
    connect(FModel, &QAbstractItemModel::modelReset, this, fitLabels);
    connect(FModel, &QAbstractItemModel::rowsInserted, this, fitLabels);
    connect(FModel, &QAbstractItemModel::dataChanged, this, fitLabels);
    SetShowsLocation(false);
}

QSize TContactNumberList::sizeHint() const
{
    // Qt's own asks room for a dozen rows: three lists stacked on an
    // address page pushed the editor's buttons below a 768-pixel screen.
    // Room for a few rows, as most contacts have; more scroll.
    constexpr int shownRows = 3;
    const int row = qMax(fontMetrics().height() + 4, model()->rowCount() > 0 ? sizeHintForRow(0) : 0);
    const int height = 2 * frameWidth() + (header()->isHidden() ? 0 : header()->sizeHint().height()) + shownRows * row;
    return {QTreeView::sizeHint().width(), height};
}

TContactNumberList::~TContactNumberList() = default;

void TContactNumberList::SetShowsLocation(bool shows)
{
    if (shows != FShowsLocation)
        FModel->Reset([&] { FShowsLocation = shows; });
    if (FShowsLocation) {
        header()->setMinimumSectionSize(LocationColumnWidth);
        header()->setSectionResizeMode(LocationColumn, QHeaderView::Fixed);
        header()->resizeSection(LocationColumn, LocationColumnWidth);
    }
}

int TContactNumberList::ColumnOf(Column column) const
{
    if (FShowsLocation)
        return column;
    return column == LocationColumn ? -1 : column - 1;
}

TContactNumberList::Column TContactNumberList::LogicalColumn(int modelColumn) const
{
    return Column(FShowsLocation ? modelColumn : modelColumn + 1);
}

QModelIndex TContactNumberList::IndexOf(int row, Column column) const
{
    const int modelColumn = ColumnOf(column);
    return modelColumn < 0 ? QModelIndex() : FModel->index(row, modelColumn);
}

int TContactNumberList::RowCount() const
{
    return int(FRows.size());
}

TNumberData &TContactNumberList::Row(int row)
{
    return FRows[row];
}

const TNumberData &TContactNumberList::Row(int row) const
{
    return FRows.at(row);
}

void TContactNumberList::AddRow(const TNumberData &data)
{
    FModel->Append(data);
}

void TContactNumberList::ClearRows()
{
    // The reset drops a running editor without closing it: its edit is over.
    FModel->Reset([this] { FRows.clear(); });
    FEditIndex = QPersistentModelIndex();
    FEditor = nullptr;
    FEditState = NoEdit;
}

int TContactNumberList::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TContactNumberList::SetFocusedRow(int row)
{
    if (row < 0 || row >= RowCount()) {
        selectionModel()->clear();
        return;
    }
    // The focus stays in the column it was in; a list focused nowhere yet
    // starts in the text column, the one a user edits most.
    int column = currentIndex().isValid() ? currentIndex().column() : ColumnOf(TextColumn);
    const QModelIndex index = FModel->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void TContactNumberList::InsertRow()
{
    TNumberData data;
    if (FHost)
        data.Label = FHost->DefaultRowLabel(this, FieldLocation::General);
    // A UIQ phone keeps no e-mail address and web page of the general
    // location, so a new one starts at work.
    const int model = FHost ? FHost->ListModelNumber() : 0;
    if (IsUIQModel(model) && (FKind == FieldKind::Email || FKind == FieldKind::WebAddress))
        data.Location = FieldLocation::Business;
    AddRow(data);
    FEditState = EditingNewRow;
    const int row = RowCount() - 1;
    const QModelIndex index = IndexOf(row, TextColumn);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    if (!EditFocused())
        FEditState = NoEdit;
}

bool TContactNumberList::EditFocused()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return false;
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr) && FEditor && FEditIndex == index;
}

bool TContactNumberList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // Edits also start from the mouse and F2; whichever way an editor
    // opened, the list knows about it from here.
    QWidget *editor = indexWidget(index);
    if (editor && editor != FEditor) {
        FEditor = editor;
        FEditIndex = index;
        if (FEditState == NoEdit)
            FEditState = EditingRow;
    }
    return true;
}

bool TContactNumberList::IsEditing() const
{
    return FEditor != nullptr;
}

void TContactNumberList::EndEdit()
{
    if (!FEditor)
        return;
    QWidget *editor = FEditor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TContactNumberList::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || editor != FEditor) {
        QTreeView::closeEditor(editor, hint);
        return;
    }
    const bool cancelled = hint == QAbstractItemDelegate::RevertModelCache;
    const int row = FEditIndex.row();
    const Column column = LogicalColumn(FEditIndex.column());
    const int state = FEditState;
    FEditor = nullptr;
    FEditIndex = QPersistentModelIndex();
    FEditState = NoEdit;
    // Tab and the other moves to a neighbour cell end this edit without
    // starting the next.
    QTreeView::closeEditor(editor, cancelled ? hint : QAbstractItemDelegate::NoHint);
    if (cancelled) {
        // Esc in the text of a row just inserted takes the row back; the
        // label of a new row is a choice of its own, so cancelling it keeps
        // the row.
        if (state == EditingNewRow && column != LabelColumn) {
            const int focused = FocusedRow();
            if (focused >= 0)
                RemoveRow(focused);
            SetFocusedRow(RowCount() > 0 ? 0 : -1);
        }
        return;
    }
    if (row >= 0 && row < RowCount()) {
        selectionModel()->clearSelection();
        SetFocusedRow(row);
    }
}

void TContactNumberList::StoreEditedText(int row, int modelColumn, const QString &text)
{
    if (row < 0 || row >= RowCount())
        return;
    TNumberData &data = FRows[row];
    const Column column = LogicalColumn(modelColumn);
    if (column == LabelColumn) {
        if (text != data.Label) {
            data.ChosenLabel.clear();
            if (FHost)
                FHost->ListChanged();
        }
        data.Label = TrimControlsW(CleanFieldLabel(text)).left(MaxLabelLength);
    } else if (column == TextColumn) {
        if (text != data.Value && FHost)
            FHost->ListChanged();
        QString value = TrimControlsW(text);
        const int limit = TSymbianPhoneNumber::MaxLengthOf(FLengthKind, FHost ? FHost->ListModelNumber() : 0);
        if (limit > 0)
            value.truncate(limit);
        data.Value = value;
    }
    FModel->RowsChanged(row, row);
}

void TContactNumberList::RemoveRow(int row)
{
    if (row >= 0 && row < RowCount())
        FModel->Remove(row);
}

void TContactNumberList::DeleteFocusedRow()
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    if (FHost && !FHost->ConfirmRowDelete())
        return;
    // The question ran an event loop: the row may be gone by now.
    if (row >= RowCount())
        return;
    if (TSymbianPhoneNumber *field = FRows.at(row).Number; field && FHost)
        FHost->QueueDeletedField(field);
    RemoveRow(row);
    if (FHost)
        FHost->ListChanged();
    if (row < RowCount())
        SetFocusedRow(row);
    else if (row > 0)
        SetFocusedRow(row - 1);
}

void TContactNumberList::SwapRows(int a, int b)
{
    std::swap(FRows[a], FRows[b]);
    FModel->RowsChanged(std::min(a, b), std::max(a, b));
}

void TContactNumberList::MoveFocusedRow(TRowMove move)
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    int target = row;
    switch (move) {
    case TRowMove::First:
        target = 0;
        break;
    case TRowMove::Last:
        target = RowCount() - 1;
        break;
    case TRowMove::Up:
        target = row - 1;
        break;
    case TRowMove::Down:
        target = row + 1;
        break;
    }
    if (target < 0 || target >= RowCount() || target == row)
        return;
    // A move is only a reorder: the whole row goes, its default-for marks
    // with it, so the number that was the default for calls stays the
    // default wherever it now stands. The contact is not changed by it
    // until the order is applied, so it is not marked modified here.
    SwapRows(row, target);
    selectionModel()->clearSelection();
    SetFocusedRow(target);
    RepaintRows();
}

void TContactNumberList::RepaintRows()
{
    // Fonts and colours depend on the options and on the marks of other
    // rows: every row is asked again.
    FModel->RowsChanged(0, RowCount() - 1);
    viewport()->update();
}

void TContactNumberList::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Home:
            MoveFocusedRow(TRowMove::First);
            break;
        case Qt::Key_End:
            MoveFocusedRow(TRowMove::Last);
            break;
        case Qt::Key_Up:
            MoveFocusedRow(TRowMove::Up);
            break;
        case Qt::Key_Down:
            MoveFocusedRow(TRowMove::Down);
            break;
        default:
            // The view's own Ctrl keys (copy, select all, moving the focus
            // without the selection) have no meaning in these lists.
            break;
        }
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        InsertRow();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (RowCount() > 0)
            EditFocused();
        else
            InsertRow();
        break;
    case Qt::Key_Space:
        EditFocused();
        break;
    case Qt::Key_Delete:
        DeleteFocusedRow();
        break;
    default:
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TContactNumberList::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    UpdateFocusBorder();
}

void TContactNumberList::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    UpdateFocusBorder();
}

void TContactNumberList::UpdateFocusBorder()
{
    // The list keeps the focus while its own editor has it.
    QWidget *focus = QApplication::focusWidget();
    const bool focused = focus && (focus == this || isAncestorOf(focus));
    if (!focused && FEditor)
        EndEdit();
    if (focused != FFocusBorder) {
        FFocusBorder = focused;
        update();
    }
}

bool TContactNumberList::event(QEvent *event)
{
    const bool result = QTreeView::event(event);
    // The frame is painted by the view itself (the rows by its viewport):
    // the focus border goes over it.
    if (event->type() == QEvent::Paint && FFocusBorder) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return result;
}

void TContactNumberList::HeaderSectionClicked(int section)
{
    if (LogicalColumn(section) == LabelColumn)
        Q_EMIT labelHeaderClicked(QCursor::pos());
}
