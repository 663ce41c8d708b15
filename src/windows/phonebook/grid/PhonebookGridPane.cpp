#include "windows/phonebook/grid/PhonebookGridPane.h"

#include "shell/controls/ColumnFitting.h"
#include "windows/phonebook/PhonebookWindowOptions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/grid/PhonebookGridFiller.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTabBar>

#include <utility>

namespace {

namespace Tag = PhonebookColumnTag;

} // namespace

TPhonebookGridPane::TPhonebookGridPane(QWidget *parent) : QFrame(parent)
{
}

TPhonebookGridPane::~TPhonebookGridPane() = default;

void TPhonebookGridPane::Attach(TPhonebookGrid *grid, QTabBar *tabs)
{
    grid_ = grid;
    tabs_ = tabs;
    model_ = new TPhonebookGridModel(this);
    grid_->SetGridModel(model_);
    filler_ = new TPhonebookGridFiller(*model_, this);
    connect(filler_, &TPhonebookGridFiller::Progressed, this, &TPhonebookGridPane::FillProgressed);
    connect(filler_, &TPhonebookGridFiller::Filled, this, &TPhonebookGridPane::FillEnded);
    connect(grid_, &TPhonebookGrid::EveryRowNeeded, this, &TPhonebookGridPane::Complete);
    grid_->header()->setSectionsMovable(true);
    grid_->header()->setSortIndicatorShown(true);
    for (int index = 0; index < PhonebookColumnCount; ++index)
        shownWidths_[index] = grid_->columnWidth(index);
    connect(grid_->header(), &QHeaderView::sectionResized, this, [this](int index, int, int size) {
        if (size > 0)
            shownWidths_[index] = size;
    });
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    tabs_->setShape(QTabBar::RoundedEast);
    tabs_->setExpanding(false);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { BookmarkTabsChange(index); });
    ConnectCellEditing();
    ConnectFieldDrags();
}

// ---- the rows ------------------------------------------------------------------------

TPhonebookFilter TPhonebookGridPane::CurrentFilter() const
{
    TPhonebookFilter filter = model_->Filter();
    if (ViewFilter)
        ViewFilter(filter);
    return filter;
}

void TPhonebookGridPane::StartRebuild(TSymbianPhonebook *book)
{
    grid_->CancelEdit();
    grid_->SetFocusedField(nullptr);
    model_->SetPhonebook(book);
    model_->SetFilter(CurrentFilter());
    model_->BeginFill();
    // The rows are measured as they are made: the metrics come first.
    grid_->UpdateRowMetrics();
    autoFocus_ = QPersistentModelIndex();
    fillInSlices_ = false;
    // A book of one slice is complete here, FillEnded has run.
    filler_->Run();
    fillInSlices_ = filler_->Running();
}

void TPhonebookGridPane::FocusFirstRow()
{
    grid_->setCurrentIndex(model_->index(0, ColumnIndexOfTag(Tag::Name)));
}

void TPhonebookGridPane::FillProgressed()
{
    // The first rows in get the focus, as a whole grid's first row would.
    if (grid_->currentIndex().isValid() || model_->rowCount() == 0)
        return;
    FocusFirstRow();
    autoFocus_ = grid_->currentIndex();
}

bool TPhonebookGridPane::Filling() const
{
    return filler_->Running();
}

void TPhonebookGridPane::Complete()
{
    filler_->Finish();
}

void TPhonebookGridPane::FillEnded()
{
    // First, so that the focus below finds the counts made.
    Q_EMIT Counted(filler_->Counts());
    BuildBookmarkTabs();
    // The first row, unless the user has moved the focus meanwhile.
    const QModelIndex current = grid_->currentIndex();
    if (model_->rowCount() > 0 && (!current.isValid() || current == autoFocus_))
        FocusFirstRow();
    const bool inSlices = std::exchange(fillInSlices_, false);
    autoFocus_ = QPersistentModelIndex();
    Q_EMIT Filled(inSlices);
    if (fitPending_ && model_->rowCount() > 0) {
        fitPending_ = false;
        FitColumnsWhenShown(grid_, unsizedColumns_);
    }
}

void TPhonebookGridPane::ApplyFilter()
{
    model_->SetFilter(CurrentFilter());
    model_->ApplyFilter();
    BuildBookmarkTabs();
    if (!grid_->currentIndex().isValid() && model_->rowCount() > 0)
        FocusFirstRow();
}

// ---- the initial-letter tabs ---------------------------------------------------------

void TPhonebookGridPane::BuildBookmarkTabs()
{
    rebuildingTabs_ = true;
    const auto done = qScopeGuard([this] { rebuildingTabs_ = false; });
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    for (const QString &key : model_->BookmarkKeys())
        tabs_->addTab(key);
}

void TPhonebookGridPane::BookmarkTabsChange(int index)
{
    if (rebuildingTabs_ || index < 0)
        return;
    const QString key = tabs_->tabText(index);
    if (key.isEmpty())
        return;
    const char32_t initial = key.toUcs4().value(0);
    grid_->JumpToInitial(initial);
}

// ---- the columns ---------------------------------------------------------------------

void TPhonebookGridPane::ApplyColumns(const TPhonebookLayout &layout)
{
    QHeaderView *head = grid_->header();
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        const TPhonebookColumnLayout &column = layout.Columns[index];
        if (column.Width > 0) {
            shownWidths_[index] = column.Width;
            grid_->setColumnWidth(index, column.Width);
        }
        grid_->setColumnHidden(index, !column.Visible);
    }
    // Place by place from the left: the column wanted at each position is
    // moved there, which never disturbs the places already set.
    for (int position = 0; position < PhonebookColumnCount; ++position) {
        const int index = layout.ColumnAtPosition(position);
        if (index < 0)
            continue;
        const int visual = head->visualIndex(index);
        if (visual != position)
            head->moveSection(visual, position);
    }
}

void TPhonebookGridPane::StoreColumns(TPhonebookLayout &layout) const
{
    const QHeaderView *head = grid_->header();
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        TPhonebookColumnLayout &column = layout.Columns[index];
        column.Tag = ColumnTagOfIndex(index);
        column.Width = head->sectionSize(index);
        column.Visible = !grid_->isColumnHidden(index);
        column.Position = head->visualIndex(index);
    }
    // A hidden column's size reads 0; it keeps the width it will show at.
    for (int index = 0; index < PhonebookColumnCount; ++index) {
        if (grid_->isColumnHidden(index))
            layout.Columns[index].Width = shownWidths_.value(index, layout.Columns[index].Width);
    }
    layout.SortColumn = model_->SortColumn();
    layout.SortDirection = model_->SortOrder() == Qt::DescendingOrder ? 1 : 0;
}

void TPhonebookGridPane::Sort(int column, Qt::SortOrder order)
{
    model_->sort(column, order);
    grid_->header()->setSortIndicator(model_->SortColumn(), model_->SortOrder());
}

void TPhonebookGridPane::FitUnsizedColumns()
{
    // The design's widths cut numbers, names and addresses in the desktop's
    // font: a column still at its design width shows what it holds when
    // the contacts first show. A width the user stored stays; the picture
    // column keeps its width, which sets the rows' heights, and the note
    // column its own, a note being free text of any length.
    unsizedColumns_.clear();
    for (const TPhonebookColumn &column : PhonebookColumns()) {
        if (column.Resizable && column.Tag != Tag::Picture && column.Tag != Tag::Note
            && grid_->columnWidth(column.Index) == column.Width)
            unsizedColumns_.append(column.Index);
    }
    // Measured once the fill has ended (FillEnded): not between its
    // slices, whose passes stay short.
    fitPending_ = true;
}

void TPhonebookGridPane::ApplyNumbersColumn(const TPhonebookWindowOptions &options)
{
    grid_->setColumnHidden(ColumnIndexOfTag(Tag::EntryNumber), !options.NumbersColumn);
    grid_->Painter()->BoldDefaultNumbers = options.BoldDefaultNumbers;
    grid_->Painter()->HighlightIncorrect = options.HighlightIncorrect;
}

void TPhonebookGridPane::ApplyFixedColumnColours(const TPhonebookWindowOptions &options)
{
    fixedColumnsBackground_ =
        options.HighlightFixedColumns ? options.FixedColumnsColor : grid_->palette().color(QPalette::Base);
    // An invalid colour leaves the fixed columns in the grid's own base.
    grid_->Painter()->FixedColumnsBackground = options.HighlightFixedColumns ? options.FixedColumnsColor : QColor();
    grid_->viewport()->update();
}
