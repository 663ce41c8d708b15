/*
 * Keeps the contacts grid's rows, sorts and filters them, and answers the view's questions about
 * cells and headers. Rows owns the row objects in the order they were made; Order holds pointers
 * to them as sorted, and Visible those of Order that are shown. RowsByEntry leads from a contact
 * to its row. Rows come all at once from FillGrid, or from BeginFill and then FillSlice until
 * nothing waits. Sorting, filtering, merging and grouped removal run inside ChangeLayout, which
 * carries persistent indexes along with their rows. Whatever changes Order or Visible must end in
 * NumberRows, because lookups trust the numbers stored in the rows.
 */
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Locales.h"
#include "link/media/BitmapImage.h"
#include "link/phone/NodeTree.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QCoreApplication>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

namespace Tag = PhonebookColumnTag;

// Column tags index TSortKeys::Values directly, so the array needs the highest such tag plus one.
// Compare treats a tag outside 0 to TagSlots - 1 as having no order.
constexpr int TagSlots = Tag::WebCall + 1;

// Brings a comparison result of any size down to -1, 0 or 1, the values Compare answers with.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// The tests run from the strongest to the weakest, and the first that decides ends the check. A
// row without a contact never passes.
bool RowPassesFilter(const TPhonebookRow &row, const TPhonebookFilter &filter)
{
    const TSymbianPhonebookEntry *entry = row.Entry;
    if (!entry)
        return false;
    // The deleted view ignores the group, the location and ShowDeleted: a deleted contact shows in
    // it whatever those say.
    if (filter.DeletedView)
        return entry->Deleted;
    // The assorted view takes contacts that belong to no group, and while it is on GroupFilter is
    // not looked at.
    if (filter.AssortedView) {
        if (entry->Groups.Count() != 0)
            return false;
    } else if (filter.GroupFilter && entry->Groups.IndexOf(*filter.GroupFilter) < 0) {
        return false;
    }
    if (!filter.ShowDeleted && entry->Deleted)
        return false;
    // Storage 0 passes as a phone contact and 1 as a disk contact. A contact with another storage
    // number shows only under the default choice.
    switch (filter.Location) {
    case TLocationFilter::PhoneContactsOnly:
        return entry->PhoneStorage() == 0;
    case TLocationFilter::DiskContactsOnly:
        return entry->PhoneStorage() == 1;
    default:
        return true;
    }
}

// What the comparisons read, made when a sort first needs it.
struct TPhonebookGridModel::TSortKeys
{
    // An empty optional means "not made yet", not "no value". EnsureKeys fills just what the
    // sorted column reads, and EntryChanged drops the whole set, so a key never outlives the text
    // it was made from.
    std::optional<QCollatorSortKey> FullName;
    std::optional<QCollatorSortKey> Address;
    std::optional<QCollatorSortKey> Company;
    // The values of a field column's kind, by tag.
    std::array<std::optional<QCollatorSortKey>, TagSlots> Values;
    // Two levels: empty is unknown, false is a contact known to have no picture. Test the optional
    // before making it, and read it with * when comparing.
    std::optional<bool> HasPicture;
    std::optional<double> BirthdayDay;
};

// Defined here and not in the class, because destroying the row's Keys needs the full TSortKeys
// type, which is known from this point on.
TPhonebookGridModel::TGridRow::TGridRow() = default;
TPhonebookGridModel::TGridRow::~TGridRow() = default;

// Starts out sorted by name, with the column table's picture width, so rows can be measured before
// SetRowMetrics brings the grid's own figures.
TPhonebookGridModel::TPhonebookGridModel(QObject *parent)
    : QAbstractTableModel(parent)
    , SortIndex(ColumnIndexOfTag(Tag::Name))
    , PictureWidth(PhonebookColumns()[size_t(ColumnIndexOfTag(Tag::Picture))].Width)
{
}

TPhonebookGridModel::~TPhonebookGridModel() = default;

// Without a phonebook the number is 0, and the captions and field checks then work with that.
int TPhonebookGridModel::ModelNumber() const
{
    return Book ? Book->ModelNumber() : 0;
}

// ---- rows --------------------------------------------------------------------

void TPhonebookGridModel::PrepareRow(TGridRow &row) const
{
    // Works out all that a row caches from its contact, so Entry must be set first. The line count
    // comes before the height, since RowHeight is handed the row itself, and the bookmark key
    // comes after the name it is made from. The sort keys are not touched here: a caller with
    // changed data resets them.
    row.LineCount = RowLineCount(row.Entry);
    row.Height = RowHeight(row, DefaultHeight, TextHeight, PictureWidth);
    row.GreyPicture = MakeGreyPicture(row.Entry);
    row.FullName = row.Entry ? row.Entry->GetFullName() : QString();
    row.BookmarkKey = BookmarkKeyOf(row.FullName);
}

// Makes a row for each contact in one go and drops a sliced fill still under way. Neither the
// filter nor the sort is applied: the rows stand in the phonebook's order until ApplyFilter or
// sort runs.
void TPhonebookGridModel::FillGrid()
{
    beginResetModel();
    // Each fill gets a new number, by which someone pacing an earlier fill can tell that its rows
    // have been replaced.
    ++Fills;
    FillPending.clear();
    FillNext = 0;
    // Order, Visible and RowsByEntry hold bare pointers to what Rows owns, so they are emptied
    // along with it, inside the reset.
    Order.clear();
    Visible.clear();
    RowsByEntry.clear();
    Rows.clear();
    const int count = Book ? Book->Count() : 0;
    Rows.reserve(size_t(count));
    RowsByEntry.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<TGridRow>();
        row->Entry = Book->GetEntry(i);
        PrepareRow(*row);
        RowsByEntry.insert(row->Entry, row.get());
        Order.push_back(row.get());
        Rows.push_back(std::move(row));
    }
    // Copied from Order directly, without asking the rows' Shown flags.
    Visible = Order;
    NumberRows();
    endResetModel();
}

// Empties the model and queues the contacts the phonebook holds now; no row exists until FillSlice
// runs. A contact added to the phonebook later is not in the queue and gets its row from
// AddEntryRow.
void TPhonebookGridModel::BeginFill()
{
    beginResetModel();
    ++Fills;
    Order.clear();
    Visible.clear();
    RowsByEntry.clear();
    Rows.clear();
    FillPending.clear();
    FillNext = 0;
    const int count = Book ? Book->Count() : 0;
    FillPending.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FillPending.push_back(Book->GetEntry(i));
    Rows.reserve(size_t(count));
    RowsByEntry.reserve(count);
    endResetModel();
}

// Gives rows to the next waiting contacts and returns true once none wait. With 2500 waiting and a
// count of 1000, the calls stop at 1000, 2000 and 2500, and the third returns true.
bool TPhonebookGridModel::FillSlice(int count)
{
    if (!Filling())
        return true;
    std::vector<TGridRow *> added;
    // A count of zero or less still takes one contact, so a caller looping until true always ends;
    // the size of the queue caps the last slice.
    const size_t end = std::min(FillPending.size(), FillNext + size_t(std::max(1, count)));
    added.reserve(end - FillNext);
    for (; FillNext < end; ++FillNext) {
        TSymbianPhonebookEntry *entry = FillPending[FillNext];
        // Freed meanwhile, or given its row already as a new contact.
        if (!entry || RowsByEntry.contains(entry))
            continue;
        auto row = std::make_unique<TGridRow>();
        row->Entry = entry;
        PrepareRow(*row);
        // Decided here because CollectVisible below reads the flag and does not run the filter.
        row->Shown = RowPassesFilter(*row, CurrentFilter);
        RowsByEntry.insert(entry, row.get());
        added.push_back(row.get());
        Rows.push_back(std::move(row));
    }
    if (!Filling()) {
        FillPending = {};
        FillNext = 0;
    }
    // A slice whose contacts were all gone or already had rows changes nothing, so the views are
    // not disturbed.
    if (added.empty())
        return !Filling();
    // The slice's rows in order among themselves, then merged into the
    // rows before them: slices come in the phonebook's order and a merge
    // puts the earlier range first among equals, so rows that compare equal
    // stand in the phonebook's order as a whole sort leaves them.
    const int tag = ColumnTagOfIndex(SortIndex);
    const bool descending = SortDirection == Qt::DescendingOrder;
    // Must come after the new rows are in Rows, which is what it walks. It also remakes the keys
    // of older rows if the locale has changed, so both sides of the merge have comparable keys.
    EnsureKeys(tag);
    const auto before = [this, tag, descending](const TGridRow *a, const TGridRow *b) {
        return RowBefore(*a, *b, tag, descending);
    };
    std::stable_sort(added.begin(), added.end(), before);
    // Order is already sorted, so one merge is enough: A, D merged with a slice of B, D gives A,
    // B, D, D, the older D first.
    ChangeLayout([&] {
        std::vector<TGridRow *> merged;
        merged.reserve(Order.size() + added.size());
        std::merge(Order.begin(), Order.end(), added.begin(), added.end(), std::back_inserter(merged), before);
        Order = std::move(merged);
        CollectVisible();
    });
    return !Filling();
}

// Asks for as many rows as are waiting, so one slice ends the fill.
void TPhonebookGridModel::FinishFill()
{
    FillSlice(PendingRowCount());
}

// SortedIndex counts hidden rows too, VisibleIndex does not. With A, B, C in Order and B hidden, A
// gets 0 and 0, B gets 1 and -1, C gets 2 and 1. The first loop sets every VisibleIndex to -1, so
// it has to run before the second.
void TPhonebookGridModel::NumberRows()
{
    for (size_t i = 0; i < Order.size(); ++i) {
        Order[i]->SortedIndex = int(i);
        Order[i]->VisibleIndex = -1;
    }
    for (size_t i = 0; i < Visible.size(); ++i)
        Visible[i]->VisibleIndex = int(i);
}

// Takes out the contact's row at once, or just notes it between BeginRowRemoval and EndRowRemoval.
// The contact itself is compared by address and not read.
void TPhonebookGridModel::RemoveEntryRows(const TSymbianPhonebookEntry *entry)
{
    if (Filling()) {
        // A contact still waiting for its row never gets one.
        const auto waiting = std::find(FillPending.begin() + qsizetype(FillNext), FillPending.end(), entry);
        if (waiting != FillPending.end())
            *waiting = nullptr;
    }
    // The row stays in place until the outermost EndRowRemoval, but lets go of its contact now,
    // since that may be freed before then. Code that reads rows must therefore allow for a null
    // Entry.
    if (RemovalDepth > 0) {
        if (TGridRow *row = RowsByEntry.take(entry)) {
            row->Entry = nullptr;
            row->Dropping = true;
            RowsNoted = true;
        }
        return;
    }
    bool removed = false;
    // Runs backwards, so that erasing row i leaves the places still to be visited unchanged.
    for (size_t i = Rows.size(); i-- > 0;) {
        TGridRow *row = Rows[i].get();
        if (row->Entry != entry)
            continue;
        // Kept in a local because the row is destroyed before endRemoveRows, which is called only
        // if the row was visible.
        const int visibleRow = row->VisibleIndex;
        if (visibleRow >= 0) {
            beginRemoveRows(QModelIndex(), visibleRow, visibleRow);
            Visible.erase(Visible.begin() + visibleRow);
        }
        Order.erase(std::find(Order.begin(), Order.end(), row));
        if (RowsByEntry.value(entry) == row)
            RowsByEntry.remove(entry);
        // Frees the row; by now Visible, Order and RowsByEntry have let go of it.
        Rows.erase(Rows.begin() + qsizetype(i));
        // Renumbers before endRemoveRows, as views may ask for rows as soon as that signal comes.
        NumberRows();
        if (visibleRow >= 0)
            endRemoveRows();
        removed = true;
    }
    // The entry numbers of the rows after it moved up.
    if (removed && !Visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(Visible.size()) - 1, 0), {Qt::DisplayRole});
}

// Calls nest. Removing 1000 contacts between one Begin and End costs one layout change instead of
// 1000 separate removals, each with its own renumbering.
void TPhonebookGridModel::BeginRowRemoval()
{
    ++RemovalDepth;
}

void TPhonebookGridModel::EndRowRemoval()
{
    // An End without a Begin does nothing, and the depth drops only when it is above zero. With
    // two Begins the first End leaves depth 1 and returns; the second takes the rows out, if any
    // were noted.
    if (RemovalDepth == 0 || --RemovalDepth > 0 || !RowsNoted)
        return;
    TakeOutNotedRows();
}

// Hides a row without removing it: it stays in Rows and Order, and the next run of the filter
// decides its Shown flag anew.
void TPhonebookGridModel::HideRow(TPhonebookRow *row)
{
    TGridRow *own = row ? RowsByEntry.value(row->Entry) : nullptr;
    if (!own || own != row || !own->Shown)
        return;
    // Going through the bracket lets a hide inside a larger removal join that removal's single
    // layout change.
    BeginRowRemoval();
    own->Hiding = true;
    RowsNoted = true;
    EndRowRemoval();
}

// Carries out the noted hides and drops in one layout change. The first function rearranges while
// the dropped rows still exist; the second frees them after the persistent indexes have been
// mapped.
void TPhonebookGridModel::TakeOutNotedRows()
{
    RowsNoted = false;
    ChangeLayout(
        [this] {
            for (const auto &row : Rows) {
                if (row->Hiding || row->Dropping)
                    row->Shown = false;
                row->Hiding = false;
            }
            std::erase_if(Order, [](const TGridRow *row) { return row->Dropping; });
            // NumberRows walks Order, which these rows have just left, so their old VisibleIndex
            // would remain and ChangeLayout would point a persistent index at a different contact.
            for (const auto &row : Rows) {
                if (row->Dropping)
                    row->VisibleIndex = -1;
            }
            CollectVisible();
        },
        [this] { std::erase_if(Rows, [](const std::unique_ptr<TGridRow> &row) { return row->Dropping; }); });
}

// Renews the cached texts, height and picture after a contact changed, and drops the sort keys.
// The row is neither moved nor filtered again: that takes a later sort or filter.
void TPhonebookGridModel::EntryChanged(const TSymbianPhonebookEntry *entry)
{
    TGridRow *row = RowsByEntry.value(entry);
    if (!row)
        return;
    row->Keys.reset();
    PrepareRow(*row);
    const int visibleRow = row->VisibleIndex;
    if (visibleRow < 0)
        return;
    // Inside a change bracket only the span is widened. Changes in rows 7, 3 and 12 leave 3 to 12,
    // so unchanged rows between them are reported too. A first of -1 means nothing has been noted.
    if (ChangeDepth > 0) {
        ChangedFirst = ChangedFirst < 0 ? visibleRow : std::min(ChangedFirst, visibleRow);
        ChangedLast = std::max(ChangedLast, visibleRow);
        return;
    }
    Q_EMIT dataChanged(index(visibleRow, 0), index(visibleRow, PhonebookColumnCount - 1));
}

// Only the outermost End reports, and only when a visible row changed. An End without a Begin is
// ignored.
void TPhonebookGridModel::EndRowChanges()
{
    if (ChangeDepth == 0 || --ChangeDepth > 0 || ChangedFirst < 0)
        return;
    // Rows may have left meanwhile: the span ends with the rows there are
    // (those that moved were told of by their layout change).
    const int first = ChangedFirst;
    // If the span ended at row 12 and ten rows remain, it now ends at row 9. A span lying wholly
    // past the end gives first > last and is not reported.
    const int last = std::min(ChangedLast, int(Visible.size()) - 1);
    // Cleared before any signal goes out, so that changes made by a receiver start a span of their
    // own.
    ChangedFirst = -1;
    ChangedLast = -1;
    if (first > last)
        return;
    // The view finds the place of each row of a changed span from the top
    // (its rows have heights of their own), which over thousands of rows
    // holds the window for seconds. Many rows are told as a layout change
    // in which no row moves: the view measures its rows again once, when it
    // next lays them out, and keeps the selection and the focus.
    constexpr int rowsChangedInPlace = 64;
    // The difference is one less than the number of rows: rows 0 to 63 still go out as
    // dataChanged, 0 to 64 as a layout change.
    if (last - first >= rowsChangedInPlace) {
        Q_EMIT layoutAboutToBeChanged();
        Q_EMIT layoutChanged();
        return;
    }
    Q_EMIT dataChanged(index(first, 0), index(last, PhonebookColumnCount - 1));
}

// Puts a new contact's row last, whatever the sort and the filter say, and it stays last until the
// next sort. A contact that already has a row gets that row back, so calling twice makes no
// duplicate; null gives null.
TPhonebookRow *TPhonebookGridModel::AddEntryRow(TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return nullptr;
    if (TGridRow *held = RowsByEntry.value(entry))
        return held;
    auto row = std::make_unique<TGridRow>();
    row->Entry = entry;
    PrepareRow(*row);
    TGridRow *added = row.get();
    const int visibleRow = int(Visible.size());
    beginInsertRows(QModelIndex(), visibleRow, visibleRow);
    RowsByEntry.insert(entry, added);
    Rows.push_back(std::move(row));
    Order.push_back(added);
    Visible.push_back(added);
    NumberRows();
    endInsertRows();
    return added;
}

// Finds hidden rows as well; null when the contact has no row, for instance while it still waits
// in a sliced fill.
TPhonebookRow *TPhonebookGridModel::RowOfEntry(const TSymbianPhonebookEntry *entry) const
{
    return RowsByEntry.value(entry);
}

// The sign is tested before the cast to size_t, which would turn -1 into a huge number.
TPhonebookRow *TPhonebookGridModel::RowAt(int row) const
{
    return row >= 0 && size_t(row) < Visible.size() ? Visible[size_t(row)] : nullptr;
}

// Row numbers out of range are skipped, so the result can be shorter than the list given and need
// not match it by position.
QList<const TPhonebookRow *> TPhonebookGridModel::RowsAt(const QList<int> &rows) const
{
    QList<const TPhonebookRow *> found;
    for (const int index : rows) {
        if (const TPhonebookRow *row = RowAt(index))
            found.append(row);
    }
    return found;
}

int TPhonebookGridModel::VisibleRowOf(const TPhonebookRow *row) const
{
    // Only rows of this model are TGridRows; look the row up rather than
    // trusting a cast.
    const TGridRow *own = row ? RowsByEntry.value(row->Entry) : nullptr;
    return own && own == row ? own->VisibleIndex : -1;
}

// Answers -1 both for a contact without a row and for one whose row is hidden.
int TPhonebookGridModel::VisibleRowOfEntry(const TSymbianPhonebookEntry *entry) const
{
    const TGridRow *row = RowsByEntry.value(entry);
    return row ? row->VisibleIndex : -1;
}

QList<const TPhonebookRow *> TPhonebookGridModel::VisibleRows() const
{
    QList<const TPhonebookRow *> rows;
    rows.reserve(qsizetype(Visible.size()));
    for (const TGridRow *row : Visible)
        rows.append(row);
    return rows;
}

// The place among all sorted rows, hidden ones included, so it can be larger than the row's number
// in the view.
int TPhonebookGridModel::SortedPosition(const TPhonebookRow *row) const
{
    const TGridRow *own = row ? RowsByEntry.value(row->Entry) : nullptr;
    return own && own == row ? own->SortedIndex : -1;
}

// ---- heights -----------------------------------------------------------------

void TPhonebookGridModel::SetRowMetrics(int defaultRowHeight, int textHeight, int pictureColumnWidth)
{
    // Every row was measured with these when it was made or last changed:
    // a fill followed by the same metrics measures 10,000 rows once.
    if (defaultRowHeight == DefaultHeight && textHeight == TextHeight && pictureColumnWidth == PictureWidth)
        return;
    DefaultHeight = defaultRowHeight;
    TextHeight = textHeight;
    PictureWidth = pictureColumnWidth;
    UpdateRowHeight(nullptr);
}

// Measures one row again, or all of them for null, and reports the size hint alone, as the texts
// have not changed.
void TPhonebookGridModel::UpdateRowHeight(TPhonebookRow *row)
{
    const auto update = [this](TPhonebookRow &one) {
        one.LineCount = RowLineCount(one.Entry);
        one.Height = RowHeight(one, DefaultHeight, TextHeight, PictureWidth);
    };
    if (row) {
        update(*row);
        const int visibleRow = VisibleRowOf(row);
        if (visibleRow >= 0)
            Q_EMIT dataChanged(index(visibleRow, 0), index(visibleRow, PhonebookColumnCount - 1),
                               {Qt::SizeHintRole});
        return;
    }
    for (const auto &one : Rows)
        update(*one);
    if (!Visible.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(Visible.size()) - 1, PhonebookColumnCount - 1),
                           {Qt::SizeHintRole});
}

// Sets the height from a given number of lines, at least one: 3 lines at a default height of 20
// give 60, and 0 lines give 20. It lasts until UpdateRowHeight or PrepareRow measures the row from
// its contact again.
void TPhonebookGridModel::SetRowLines(TPhonebookRow *row, int lines)
{
    if (!row)
        return;
    row->LineCount = std::max(1, lines);
    row->Height = row->LineCount * DefaultHeight;
    const int visibleRow = VisibleRowOf(row);
    if (visibleRow >= 0)
        Q_EMIT dataChanged(index(visibleRow, 0), index(visibleRow, PhonebookColumnCount - 1), {Qt::SizeHintRole});
}

// ---- filter and order ----------------------------------------------------------

void TPhonebookGridModel::FilterRows()
{
    // Leaves Order as it is, which is enough when the filter changed but the sorted values did
    // not.
    Rearrange(false, true);
}

void TPhonebookGridModel::ApplyFilter()
{
    Rearrange(true, true);
}

void TPhonebookGridModel::sort(int column, Qt::SortOrder order)
{
    // Remembered, because ApplyFilter and the slices of a fill sort by the same column and
    // direction later.
    SortIndex = column;
    SortDirection = order;
    Rearrange(true, false);
}

// Both steps are optional, but CollectVisible always runs last, since it reads the order made by
// the one and the flags set by the other.
void TPhonebookGridModel::Rearrange(bool sortRows, bool filterRows)
{
    ChangeLayout([this, sortRows, filterRows] {
        if (sortRows)
            SortRows(ColumnTagOfIndex(SortIndex), SortDirection == Qt::DescendingOrder);
        if (filterRows) {
            for (const auto &row : Rows)
                row->Shown = RowPassesFilter(*row, CurrentFilter);
        }
        CollectVisible();
    });
}

// Rebuilds Visible from Order and Shown. Hidden rows keep their place in Order, so showing them
// again needs no new sort.
void TPhonebookGridModel::CollectVisible()
{
    Visible.clear();
    for (TGridRow *row : Order) {
        if (row->Shown)
            Visible.push_back(row);
    }
    NumberRows();
}

// Runs a rearrangement so that selection and focus stay with their contacts. Each persistent index
// is tied to its row object before and turned back into a row number after: one on row 4 whose
// contact moves to row 1 becomes row 1, and one whose row is now hidden becomes invalid.
void TPhonebookGridModel::ChangeLayout(const std::function<void()> &rearrange, const std::function<void()> &release)
{
    Q_EMIT layoutAboutToBeChanged();
    // Read after the signal, because views may make persistent indexes of their own while handling
    // it.
    const QModelIndexList before = persistentIndexList();
    struct THeld
    {
        TGridRow *Row;
        int Column;
    };
    QList<THeld> held;
    held.reserve(before.size());
    // Has to happen before the rearrangement: the old row numbers mean something only in the old
    // Visible.
    for (const QModelIndex &at : before)
        held.append({at.isValid() ? Visible[size_t(at.row())] : nullptr, at.column()});

    rearrange();

    // Must match the earlier list in length and order, as Qt pairs the two by position. The index
    // calls check against the new row count, so they wait until Visible is rebuilt.
    QModelIndexList after;
    after.reserve(held.size());
    for (const THeld &one : held)
        after.append(one.Row && one.Row->VisibleIndex >= 0 ? index(one.Row->VisibleIndex, one.Column)
                                                            : QModelIndex());
    // Rows are freed only once the indexes that held them are mapped.
    if (release)
        release();
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void TPhonebookGridModel::PrepareCollator()
{
    // The keys follow the locale WideCompareText follows: made anew when
    // the user switched it.
    const QLocale locale = UserLCID();
    if (Collator && locale == CollatorLocale)
        return;
    // Keys from two collators cannot be compared with each other, so a new collator also means
    // dropping the keys of all rows below.
    Collator.emplace(locale);
    Collator->setCaseSensitivity(Qt::CaseInsensitive);
    CollatorLocale = locale;
    // Under the C locale Qt compares without case but makes its keys of the
    // bare text: those keys then get folded text.
    FoldForKeys = Collator->sortKey(QStringLiteral("a")).compare(Collator->sortKey(QStringLiteral("A"))) != 0;
    for (const auto &row : Rows)
        row->Keys.reset();
}

// PrepareCollator must have run before, since it makes the collator and decides whether the text
// needs folding.
QCollatorSortKey TPhonebookGridModel::TextKey(const QString &text) const
{
    return Collator->sortKey(FoldForKeys ? text.toCaseFolded() : text);
}

// Makes the missing keys for one column, for all rows. Sorting 10,000 rows takes on the order of
// 130,000 comparisons, while each text is turned into a key once and the key is kept for later
// sorts.
void TPhonebookGridModel::EnsureKeys(int tag)
{
    PrepareCollator();
    const int model = ModelNumber();
    // The columns for which Compare falls back on the name, or uses nothing else; each needs the
    // name's key next to its own.
    const bool byName = tag == Tag::Marks || tag == Tag::Picture || tag == Tag::Name || tag == Tag::Occupation;
    // A column that is no line list gets no key in Values. Unless it has a case of its own,
    // Compare then finds its rows equal and they keep the phonebook's order.
    const TFieldKind kind = IsLineListColumn(tag) ? ColumnFieldKind(tag, model) : TFieldKind(FieldKind::Unknown);
    for (const auto &row : Rows) {
        // Rows noted for removal have no contact and get no keys; RowBefore settles them before
        // Compare would read any.
        const TSymbianPhonebookEntry *entry = row->Entry;
        if (!entry)
            continue;
        if (!row->Keys)
            row->Keys = std::make_unique<TSortKeys>();
        TSortKeys &keys = *row->Keys;
        if (byName && !keys.FullName)
            keys.FullName = TextKey(row->FullName);
        switch (tag) {
        case Tag::Picture:
            if (!keys.HasPicture) {
                const TBitmap *picture = entry->GetPicture();
                keys.HasPicture = picture && !picture->isNull();
            }
            break;
        case Tag::Occupation:
            if (!keys.Company)
                keys.Company = TextKey(entry->GetCompany());
            break;
        case Tag::Birthday:
            // Birthdays are whole days: comparing the days is comparing the
            // difference of the dates in whole days, and stays a strict
            // order for any times of day.
            if (!keys.BirthdayDay)
                keys.BirthdayDay = std::floor(entry->GetBirthday());
            break;
        // One key covers the general, home and business addresses, joined in that order, so a
        // contact with just a home address is sorted by that.
        case Tag::Address:
            if (!keys.Address)
                keys.Address = TextKey(entry->GetAddress(FieldLocation::General)
                                       + entry->GetAddress(FieldLocation::Home)
                                       + entry->GetAddress(FieldLocation::Business));
            break;
        default:
            if (kind != FieldKind::Unknown && !keys.Values[size_t(tag)]) {
                // The Mobile column's order goes by its mobiles, not its
                // pagers.
                QStringList values;
                GetFieldValuesOfKind(entry, kind, &values);
                keys.Values[size_t(tag)] = TextKey(values.join(QLatin1Char('\n')));
            }
            break;
        }
    }
}

// Compares in ascending sense; RowBefore applies the direction. Both rows need a contact, and
// EnsureKeys must have run for the same tag, because the keys are read without a check in most
// cases.
int TPhonebookGridModel::Compare(const TGridRow &a, const TGridRow &b, int tag) const
{
    const TSortKeys &ka = *a.Keys;
    const TSortKeys &kb = *b.Keys;
    const auto byName = [&] { return Sign(ka.FullName->compare(*kb.FullName)); };
    switch (tag) {
    // Contacts not deleted come first, then the lower storage number, then the name.
    case Tag::Marks:
        if (a.Entry->Deleted != b.Entry->Deleted)
            return a.Entry->Deleted ? 1 : -1;
        if (a.Entry->PhoneStorage() != b.Entry->PhoneStorage())
            return a.Entry->PhoneStorage() < b.Entry->PhoneStorage() ? -1 : 1;
        return byName();
    case Tag::Picture:
        // Contacts with a picture come before those without.
        if (*ka.HasPicture != *kb.HasPicture)
            return *ka.HasPicture ? -1 : 1;
        return byName();
    case Tag::Name:
        return byName();
    case Tag::Birthday:
        return *ka.BirthdayDay < *kb.BirthdayDay ? -1 : (*ka.BirthdayDay > *kb.BirthdayDay ? 1 : 0);
    case Tag::Address:
        return Sign(ka.Address->compare(*kb.Address));
    case Tag::Occupation:
        if (const int order = Sign(ka.Company->compare(*kb.Company)))
            return order;
        return byName();
    default:
        // Looking at one side is enough, since EnsureKeys makes this key for all rows with a
        // contact or for none.
        if (tag < 0 || tag >= TagSlots || !ka.Values[size_t(tag)])
            return 0;
        return Sign(ka.Values[size_t(tag)]->compare(*kb.Values[size_t(tag)]));
    }
}

// Rearranges Order alone; Visible and the row numbers are out of date until the caller runs
// CollectVisible.
void TPhonebookGridModel::SortRows(int tag, bool descending)
{
    EnsureKeys(tag);
    // From the phonebook's order each time, so rows that compare equal
    // always stand in it, whichever way and however often the user sorted.
    Order.clear();
    Order.reserve(Rows.size());
    for (const auto &row : Rows)
        Order.push_back(row.get());
    std::stable_sort(Order.begin(), Order.end(), [this, tag, descending](const TGridRow *a, const TGridRow *b) {
        return RowBefore(*a, *b, tag, descending);
    });
}

bool TPhonebookGridModel::RowBefore(const TGridRow &a, const TGridRow &b, int tag, bool descending) const
{
    // Rows without a contact are never shown; they go last.
    if (!a.Entry || !b.Entry)
        return a.Entry && !b.Entry;
    // Descending turns the test round instead of reversing the list, so equal rows keep the
    // phonebook's order: B, A1, A2 with equal A's stays B, A1, A2. Equal rows answer false both
    // ways, as stable_sort and merge require.
    const int order = Compare(a, b, tag);
    return descending ? order > 0 : order < 0;
}

// ---- finding rows ------------------------------------------------------------

QStringList TPhonebookGridModel::BookmarkKeys() const
{
    // From the keys the rows keep: the tabs are built anew after every
    // filter.
    QSet<QString> keys;
    // Hidden rows give no tab, and the set keeps one key for contacts that share it.
    for (const TGridRow *row : Visible) {
        if (row->Entry && !row->BookmarkKey.isEmpty())
            keys.insert(row->BookmarkKey);
    }
    return SortBookmarkKeys(keys);
}

// Returns the first visible row in the current order whose full name begins with the character, or
// -1.
int TPhonebookGridModel::FindInitial(char32_t character) const
{
    for (const TGridRow *row : Visible) {
        if (row->Entry && BeginsWithInitial(row->Entry->GetFullName(), character))
            return row->VisibleIndex;
    }
    return -1;
}

// Looks through each visible row once, from the start row and round past the end: with 5 rows and
// start 3 it tries 3, 4, 0, 1, 2. It compares the shown name, the first line of the name cell, so
// what is typed matches what is seen.
int TPhonebookGridModel::FindIncrementalMatch(const QString &typed, int start) const
{
    const int count = int(Visible.size());
    if (count == 0)
        return -1;
    // A start outside the rows is moved to the nearest end; the empty case has returned before, as
    // the upper bound would be -1.
    start = std::clamp(start, 0, count - 1);
    for (int i = 0; i < count; ++i) {
        const TGridRow *row = Visible[size_t((start + i) % count)];
        if (row->Entry && MatchesIncrementalSearch(typed, ShownName(*row->Entry)))
            return row->VisibleIndex;
    }
    return -1;
}

void TPhonebookGridModel::SetSelectedNameFormat(const QList<const TPhonebookRow *> &rows, const QString &format)
{
    BeginRowChanges();
    for (const TPhonebookRow *row : rows) {
        if (!row || !row->Entry)
            continue;
        row->Entry->SetFullNameFormat(format);
        // The contact tells nobody of a new format.
        EntryChanged(row->Entry);
    }
    // The span is reported before the sort, because its row numbers are those from before the rows
    // move.
    EndRowChanges();
    Resort();
}

// ---- the item model ----------------------------------------------------------

int TPhonebookGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(Visible.size());
}

int TPhonebookGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PhonebookColumnCount;
}

// The lines of one cell, shared by the display, accessibility and LinesRole answers. The marks and
// picture columns have no text and give an empty list.
QStringList TPhonebookGridModel::CellTexts(const TGridRow &row, int tag) const
{
    const TSymbianPhonebookEntry *entry = row.Entry;
    QStringList texts;
    if (!entry)
        return texts;
    switch (tag) {
    case Tag::EntryNumber:
        // Numbers the row among all sorted rows, so a filter leaves gaps: a row with SortedIndex 4
        // shows 5 even when it is the first one visible.
        texts << QString::number(row.SortedIndex + 1);
        break;
    case Tag::Marks:
    case Tag::Picture:
        break;
    case Tag::Name: {
        texts << ShownName(*entry);
        const QString nickname = entry->GetNickname();
        if (!nickname.isEmpty()
            && TSymbianPhoneNumber::IsFieldSupported(FieldKind::Nickname, FieldLocation::General, ModelNumber())) {
            // The label comes from the phonebook's own field labels when there are any; an empty
            // one is replaced by the translated word.
            const TFieldLabelList *labels = Book ? Book->FieldLabels() : nullptr;
            QString label = labels ? ShownFieldLabel(FieldKind::Nickname,
                                                     labels->GetFieldLabel(FieldKind::Nickname, FieldLocation::General))
                                   : QString();
            if (label.isEmpty())
                label = QCoreApplication::translate("TPhonebookForm", "Nickname");
            texts << label + QStringLiteral(": ") + nickname;
        }
        const QString ringtone = entry->GetRingtone();
        if (!ringtone.isEmpty())
            texts << ringtone;
        break;
    }
    case Tag::Occupation:
        // Empty texts are left out, so a job title without a company becomes the first line.
        for (const QString &text : {entry->GetCompany(), entry->GetJobTitles()}) {
            if (!text.isEmpty())
                texts << text;
        }
        break;
    default:
        for (const TCellLine &line : CellLines(entry, tag))
            texts << line.Text;
        break;
    }
    return texts;
}

Qt::ItemFlags TPhonebookGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && InPlaceEditable(ColumnTagOfIndex(index.column())))
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TPhonebookGridModel::data(const QModelIndex &index, int role) const
{
    // A row number past the end gives null, and so an empty answer, instead of reading outside
    // Visible.
    const TGridRow *row = index.isValid() && index.row() < int(Visible.size()) ? Visible[size_t(index.row())]
                                                                               : nullptr;
    if (!row || index.column() < 0 || index.column() >= PhonebookColumnCount)
        return QVariant();
    const int tag = ColumnTagOfIndex(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return CellTexts(*row, tag).join(QLatin1Char('\n'));
    case LinesRole:
        return CellTexts(*row, tag);
    case RowRole:
        // The cast matters: QVariant stores the pointer under its static type, and readers that
        // ask for a TPhonebookRow pointer would get null from a TGridRow one.
        return QVariant::fromValue(static_cast<const TPhonebookRow *>(row));
    case NodeObjectRole:
        return QVariant::fromValue(TNodeObject::Of(row->Entry));
    case Qt::SizeHintRole:
        // The width is the column table's, while the height is the row's own cached one, so this
        // stays cheap when a view measures thousands of rows.
        return QSize(PhonebookColumns()[size_t(index.column())].Width, row->Height);
    case Qt::ToolTipRole:
        // The picture column's hint is the contact's picture at full size.
        if (tag == Tag::Picture && row->Entry && row->Entry->GetPicture() && !row->Entry->GetPicture()->isNull())
            return BitmapToImage(*row->Entry->GetPicture());
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TPhonebookGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= PhonebookColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return ColumnCaption(ColumnTagOfIndex(section), ModelNumber());
    if (role == Qt::DecorationRole) {
        // A negative image index means the column has no header picture.
        const int image = PhonebookColumns()[size_t(section)].ImageIndex;
        return image >= 0 ? QVariant(PhonebookImage(image)) : QVariant();
    }
    return QVariant();
}
