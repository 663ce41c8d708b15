// The known-phones grid's rows are filled once per refill with the texts
// the page gives; painting reads only those, never the phones.

#include "shell/MyPhonesGrid.h"

#include "link/phone/Phone.h"
#include "shell/ModelPictures.h"
#include "shell/MyPhones.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// The picture column never takes the focus: a move there goes to the
// row's alias instead.
class TPhonesGridSelection : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // Row 3, column 0 becomes row 3, column 1. The command passes unchanged, so the row is
        // selected just as if the alias had been clicked. The view sets its current index through
        // this model, so keyboard moves and calls from code are redirected too.
        if (index.isValid() && index.column() == TPhonesGridModel::gcPicture)
            QItemSelectionModel::setCurrentIndex(index.sibling(index.row(), TPhonesGridModel::gcAlias), command);
        else
            QItemSelectionModel::setCurrentIndex(index, command);
    }
};

// Only the focused cell of a selected row takes the highlight's text colour;
// the other cells of a stored phone stay grey.
class TPhonesGridDelegate : public QStyledItemDelegate
{
public:
    // The view is also the delegate's parent, so it outlives the delegate and the plain pointer
    // stays valid.
    TPhonesGridDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), view_(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cells of unselected rows already have their colour from the base class, and the focused
        // cell keeps the highlight's own.
        if (!(option->state & QStyle::State_Selected) || index == view_->currentIndex())
            return;
        // A selected cell is drawn with HighlightedText, so the row's colour has to be copied
        // there or it would be lost. Connected phones give an empty value, which does not convert
        // to a brush, and keep the normal highlight.
        const QVariant colour = index.data(Qt::ForegroundRole);
        if (colour.canConvert<QBrush>())
            option->palette.setBrush(QPalette::HighlightedText, colour.value<QBrush>());
    }

private:
    QAbstractItemView *view_;
};

} // namespace

// ---- the grid's rows ---------------------------------------------------------

TPhonesGridModel::TPhonesGridModel(TMyPhonesForm &form) : QAbstractTableModel(&form), form_(form) {}

TPhonesGridModel::~TPhonesGridModel() = default;

int TPhonesGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a question about a row's children; the table is flat, so there are
    // none.
    return parent.isValid() ? 0 : int(rows_.size());
}

int TPhonesGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : gcCount;
}

QVariant TPhonesGridModel::data(const QModelIndex &index, int role) const
{
    // Keeps an index from before a Clear from reaching past the end of the rows.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TRow &row = *rows_[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return row.Texts[column];
    case Qt::ToolTipRole:
        return row.Texts[column].isEmpty() ? QVariant() : QVariant(row.Texts[column]);
    case Qt::AccessibleTextRole:
        // The picture says the model to those who see it.
        return column == gcPicture ? row.Texts[gcModel] : row.Texts[column];
    case Qt::DecorationRole: {
        const int image = form_.PhonesGridGetImageIndex(&row, column);
        const QList<QPixmap> &pictures = ModelsImageList();
        // The index is checked against the list as well, so -1 and numbers beyond the pictures at
        // hand both give an empty cell.
        if (image >= 0 && image < pictures.size())
            return pictures.at(image);
        return {};
    }
    case Qt::ForegroundRole: {
        const QColor colour = form_.PhonesGridPaintText(&row);
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant TPhonesGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    // The captions are translated in the page's context, so their translations belong under
    // TMyPhonesForm and not under the model.
    case gcAlias: return TMyPhonesForm::tr("Alias");
    case gcModel: return TMyPhonesForm::tr("Model");
    case gcFirmware: return TMyPhonesForm::tr("Firmware");
    case gcIMEI: return TMyPhonesForm::tr("IMEI");
    default: return QString();
    }
}

Qt::ItemFlags TPhonesGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TPhonesGridModel::SortRows()
{
    // Equal rows keep their earlier order. Descending tests for greater instead of negating the
    // ascending test: for equal rows both directions must answer false, or the ordering would be
    // invalid for the sort.
    std::stable_sort(rows_.begin(), rows_.end(), [this](const std::unique_ptr<TRow> &a, const std::unique_ptr<TRow> &b) {
        const int order = form_.PhonesGridCompareNodes(a.get(), b.get(), sortColumn_);
        return sortOrder_ == Qt::AscendingOrder ? order < 0 : order > 0;
    });
}

void TPhonesGridModel::sort(int column, Qt::SortOrder order)
{
    // Stored before the check for a running update, so a sort asked for during a refill is carried
    // out by EndUpdate. Layout signals must not be sent in the middle of a reset.
    sortColumn_ = column;
    sortOrder_ = order;
    if (updating_)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Sorting moves the owning pointers but not the rows themselves, so a row's address still
    // identifies it afterwards.
    QList<const TRow *> held;
    for (const QModelIndex &index : before)
        held.append(rows_[size_t(index.row())].get());
    SortRows();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        // The search succeeds for each held row, since sorting neither adds nor removes any.
        const auto place = std::find_if(rows_.begin(), rows_.end(),
                                        [&](const std::unique_ptr<TRow> &row) { return row.get() == held[i]; });
        after.append(index(int(place - rows_.begin()), before[i].column()));
    }
    // Moves focus and selection along with their phones. If the focused row 0 is sorted to row 3,
    // its index in column 2 becomes row 3, column 2; without this the focus would stay on row 0
    // and show another phone.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TPhonesGridModel::Resort()
{
    sort(sortColumn_, sortOrder_);
}

void TPhonesGridModel::BeginUpdate()
{
    // Updates are not counted: a second BeginUpdate does nothing, and the first EndUpdate ends the
    // update.
    if (updating_)
        return;
    beginResetModel();
    updating_ = true;
}

void TPhonesGridModel::EndUpdate()
{
    if (!updating_)
        return;
    // The rows are sorted before the reset ends, so the view reads them once and already in order.
    // SortRows itself sends no signals, which makes it usable inside the reset.
    SortRows();
    updating_ = false;
    endResetModel();
}

void TPhonesGridModel::Clear()
{
    // BeginUpdate has already opened a reset, and a second one must not be nested in it. Either
    // way, node pointers handed out earlier become invalid.
    if (updating_) {
        rows_.clear();
        return;
    }
    beginResetModel();
    rows_.clear();
    endResetModel();
}

PhoneNodeData *TPhonesGridModel::Add(const PhoneNodeData &data)
{
    // Each row has its own allocation, so the returned pointer survives growth of the vector and
    // later sorting.
    auto row = std::make_unique<TRow>();
    static_cast<PhoneNodeData &>(*row) = data;
    // The texts are complete before the row enters `rows_`, so the view cannot meet a half-filled
    // row even if a phone takes its time to answer.
    for (int column = 0; column < gcCount; ++column)
        row->Texts[column] = form_.PhonesGridGetText(row.get(), column);
    PhoneNodeData *added = row.get();
    if (updating_) {
        rows_.push_back(std::move(row));
        return added;
    }
    // Outside an update the view is told of the row at the end, and Resort then moves it to its
    // place. With four rows the new one is inserted as row 4.
    beginInsertRows({}, rowCount(), rowCount());
    rows_.push_back(std::move(row));
    endInsertRows();
    Resort();
    return added;
}

PhoneNodeData *TPhonesGridModel::Node(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[size_t(row)].get() : nullptr;
}

QString TPhonesGridModel::CellText(const PhoneNodeData *node, int column) const
{
    // The column is checked because it indexes the fixed array of texts directly.
    if (!node || column < 0 || column >= gcCount)
        return {};
    // Every node the grid hands out is one of its rows.
    return static_cast<const TRow *>(node)->Texts[column];
}

int TPhonesGridModel::RowOf(const IPhone *phone) const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        // A null phone matches nothing, not even a row without a phone, so callers may pass null
        // and get -1.
        if (phone && rows_[i]->Phone == phone)
            return int(i);
    }
    return -1;
}

void TPhonesGridModel::Retranslate()
{
    // Only the captions are announced, sections 0 to 4; the cells keep the texts they were added
    // with.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, gcCount - 1);
}

// ---- the grid ------------------------------------------------------------------

TPhonesGrid::TPhonesGrid(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // Whole rows are selected while the focus stays on one cell; the delegate relies on that
    // difference.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(ModelImageWidth, ModelImageHeight));
    setItemDelegate(new TPhonesGridDelegate(this));
    // The last column keeps the width it is given instead of filling the view, so the widths the
    // page sets and saves are real ones.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setHighlightSections(false);
}

void TPhonesGrid::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    if (!model)
        return;
    // QTreeView::setModel creates a selection model of its own. The view does not delete it when
    // another is set, so it is deleted here, and only after the replacement, when the view no
    // longer uses it.
    QItemSelectionModel *made = selectionModel();
    setSelectionModel(new TPhonesGridSelection(model, this));
    delete made;
}

void TPhonesGrid::keyboardSearch(const QString &search)
{
    QAbstractItemModel *rows = model();
    if (!rows || rows->rowCount() == 0 || !OnIncrementalSearch || search.isEmpty())
        return;
    // Typing on within the system's input interval lengthens the text. The timer is invalid before
    // the first key, which therefore starts a new search.
    const bool extends = searchTime_.isValid() && searchTime_.elapsed() <= QApplication::keyboardInputInterval();
    // Restarted by each key, so the interval runs between keys and not from the start of the word.
    searchTime_.start();
    const QModelIndex current = currentIndex();
    // A lengthened search begins at the focused row itself, so a row that still matches keeps the
    // focus.
    int start = current.isValid() ? current.row() : 0;
    if (extends) {
        searchText_ += search;
    } else {
        // A new search begins after the focused row, so that typing the
        // same letter again moves on.
        searchText_ = search;
        if (current.isValid())
            ++start;
    }
    const int count = rows->rowCount();
    for (int step = 0; step < count; ++step) {
        // Wraps around and visits each row once. With five rows and row 3 focused, a new search
        // goes 4, 0, 1, 2, 3; with the last row focused, start is 5 and the remainder makes it 0.
        const int row = (start + step) % count;
        if (OnIncrementalSearch(searchText_, row) == 0) {
            // The focus stays in its column; without a focus, or from the picture column, it goes
            // to column 1, the alias.
            const int column = current.isValid() && current.column() > 0 ? current.column() : 1;
            const QModelIndex found = rows->index(row, column);
            setCurrentIndex(found);
            scrollTo(found);
            return;
        }
    }
}
