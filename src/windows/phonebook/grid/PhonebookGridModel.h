#pragma once
// TPhonebookGridModel: the contacts grid's rows over a phonebook, one per
// contact, with the grid's filter and sort order.
//
// The model's rows are the visible rows in their sorted order; it keeps
// every row, hidden or not, itself. A proxy model on top would have to ask
// the item-data interface for every comparison and filter test; here a sort
// or a filter is one pass over plain records with their sort keys cached
// (collation keys of the user's locale, made once per contact and column
// and dropped when the contact changes), so tens of thousands of contacts
// sort and filter in a few milliseconds. A sort or a filter is a layout
// change: the view keeps its selection and focus on the rows that stay.

#include "windows/phonebook/grid/PhonebookRows.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TSymbianPhonebook;

Q_DECLARE_METATYPE(const TPhonebookRow *)

// Which location's contacts the grid shows.
enum class TLocationFilter { AllContacts, PhoneContactsOnly, DiskContactsOnly };

struct TPhonebookFilter
{
    // The deleted-items view: only contacts marked deleted, whatever else
    // is set.
    bool DeletedView = false;
    // Only contacts in no caller group.
    bool AssortedView = false;
    // Only contacts in this caller group.
    std::optional<int> GroupFilter{};
    // Contacts marked deleted are shown in the other views too.
    bool ShowDeleted = false;
    TLocationFilter Location = TLocationFilter::AllContacts;
};

// The filter's verdict on one row; a row without a contact never passes.
bool RowPassesFilter(const TPhonebookRow &row, const TPhonebookFilter &filter);

class TPhonebookGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // The row's TPhonebookRow, as a const pointer.
        RowRole = Qt::UserRole + 1,
        // A field column's lines (QStringList).
        LinesRole,
    };

    explicit TPhonebookGridModel(QObject *parent = nullptr);
    ~TPhonebookGridModel() override;

    // Not owned; the rows stay until the next FillGrid.
    TSymbianPhonebook *Phonebook() const { return Book; }
    void SetPhonebook(TSymbianPhonebook *phonebook) { Book = phonebook; }

    // ---- rows ----
    // One row per contact in the phonebook's order, every one visible until
    // the next filter, each with its line count, height and grey picture.
    void FillGrid();
    // The same rows made a slice at a time, so that a window opening on
    // tens of thousands of contacts never holds the event loop for long:
    // BeginFill drops every row and takes note of the phonebook's contacts;
    // each FillSlice makes the rows of up to `count` more of them and shows
    // those the filter passes in their sorted places, as one layout change
    // (sorted and filtered like every row before them, so the grid is right
    // at every step, only not complete). True once every contact has its
    // row. Sorting, filtering and row changes may come between slices.
    void BeginFill();
    bool FillSlice(int count);
    // Rows are still being made.
    bool Filling() const { return FillNext < FillPending.size(); }
    // The contacts still waiting for their rows.
    int PendingRowCount() const { return int(FillPending.size() - FillNext); }
    // Every remaining row at once (for a command that needs every row),
    // as one layout change.
    void FinishFill();
    // Counts the fills begun (FillGrid, BeginFill): a fill paced from
    // outside notices that another one replaced it.
    quint64 FillNumber() const { return Fills; }
    // The phonebook is about to free the contact: its rows go.
    void RemoveEntryRows(const TSymbianPhonebookEntry *entry);
    // The contact changed: its row's lines, height, grey picture and sort
    // keys are made anew (neither filtered nor sorted again).
    void EntryChanged(const TSymbianPhonebookEntry *entry);
    // Rows changing together: between BeginRowChanges and EndRowChanges
    // (which nest) EntryChanged makes each row anew at once but the view
    // hears of them only at the outermost end, as one change over the span
    // of the changed rows (a layout change in which no row moves, when the
    // span is long). A change of each row on its own makes the view measure
    // the rows above it each time, which over thousands of rows is seconds;
    // a command that changes many contacts brackets them so.
    void BeginRowChanges() { ++ChangeDepth; }
    void EndRowChanges();
    // A contact new to the phonebook gets a row, shown last whatever the
    // filter says (the user has just made it here), until the next filter or
    // sort puts it in its place. A contact that has a row keeps it. The row;
    // null for no contact.
    TPhonebookRow *AddEntryRow(TSymbianPhonebookEntry *entry);

    // Rows leaving together: between BeginRowRemoval and EndRowRemoval
    // (which nest) a row that leaves is only noted, and all of them go in
    // one layout change at the outermost end, so thousands of rows leave
    // without the view hearing of each or a search for each. Meanwhile
    // RemoveEntryRows cuts the row from its contact at once (the contact is
    // about to be freed) and leaves it in place without one.
    void BeginRowRemoval();
    void EndRowRemoval();
    // The row leaves the visible rows but stays among all rows, so a later
    // filter may show it again (a contact marked deleted, or restored in
    // the deleted-items view).
    void HideRow(TPhonebookRow *row);

    // Every row, in the phonebook's order.
    int TotalRowCount() const { return int(Rows.size()); }
    TPhonebookRow *RowOfEntry(const TSymbianPhonebookEntry *entry) const;
    // Visible rows: model rows. Null or -1 outside them.
    TPhonebookRow *RowAt(int row) const;
    // The visible rows at `rows`, in that order, leaving out any outside
    // them (a selection's rows).
    QList<const TPhonebookRow *> RowsAt(const QList<int> &rows) const;
    int VisibleRowOf(const TPhonebookRow *row) const;
    int VisibleRowOfEntry(const TSymbianPhonebookEntry *entry) const;
    QList<const TPhonebookRow *> VisibleRows() const;
    // The row's place among all rows in the current order, counted from 0;
    // the entry-number column shows it plus 1.
    int SortedPosition(const TPhonebookRow *row) const;

    // ---- heights ----
    int DefaultRowHeight() const { return DefaultHeight; }
    // Heights of every row anew: one line is `defaultRowHeight` pixels, a
    // row at least textHeight + 2 (TextHeightOfW), a picture fitted to the
    // picture column (0: none) sets a minimum too.
    void SetRowMetrics(int defaultRowHeight, int textHeight, int pictureColumnWidth);
    // One row's line count and height anew; every row's for null.
    void UpdateRowHeight(TPhonebookRow *row = nullptr);
    // The row shows `lines` lines of the default height, one more than its
    // contact needs while a new line is typed in; UpdateRowHeight takes it
    // back.
    void SetRowLines(TPhonebookRow *row, int lines);

    // ---- filter ----
    const TPhonebookFilter &Filter() const { return CurrentFilter; }
    // Takes effect with the next FilterRows or ApplyFilter.
    void SetFilter(const TPhonebookFilter &filter) { CurrentFilter = filter; }
    // Shows exactly the rows the filter passes, in the current order.
    void FilterRows();
    // FilterRows and a sort by the current sort column, as one change.
    void ApplyFilter();

    // ---- sorting ----
    // By the column's tag; the direction reverses the order. Rows that
    // compare equal stay in the phonebook's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The current sort column (index) and direction; the name column
    // ascending at first.
    int SortColumn() const { return SortIndex; }
    Qt::SortOrder SortOrder() const { return SortDirection; }
    void Resort() { sort(SortIndex, SortDirection); }

    // ---- finding rows ----
    // The keys of the initial-letter tabs over the visible rows.
    QStringList BookmarkKeys() const;
    // The first visible row whose full name begins with the character in
    // either case; -1 when none does.
    int FindInitial(char32_t character) const;
    // The first visible row from `start` on, wrapping round, whose display
    // name matches the typed text; -1 when none does.
    int FindIncrementalMatch(const QString &typed, int start) const;

    // Every row's contact takes the format (a format without "%First",
    // "%Last" and "%Middle" is ignored by the contact); the rows are sorted
    // again.
    void SetSelectedNameFormat(const QList<const TPhonebookRow *> &rows, const QString &format);

    // ---- the item model ----
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The field columns' cells are edited in place (see InPlaceEditable).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct TSortKeys;
    struct TGridRow : TPhonebookRow
    {
        TGridRow();
        ~TGridRow();
        bool Shown = true;
        // Noted inside a removal batch: to hide, or to drop at its end.
        bool Hiding = false;
        bool Dropping = false;
        int SortedIndex = 0;
        int VisibleIndex = -1;
        // The contact's full name, made once per change of the contact
        // (the contact makes it anew each time it is asked), and its
        // initial-letter key.
        QString FullName;
        QString BookmarkKey;
        std::unique_ptr<TSortKeys> Keys;
    };

    int ModelNumber() const;
    void PrepareRow(TGridRow &row) const;
    QStringList CellTexts(const TGridRow &row, int tag) const;
    // Order: all rows sorted; Visible: the shown ones among them; the rows'
    // indexes follow. The view hears of it as one layout change.
    void Rearrange(bool sortRows, bool filterRows);
    // One layout change that keeps the persistent indexes (selection,
    // current cell) on their rows: `rearrange` reorders and renumbers the
    // rows, `release` frees the rows that left.
    void ChangeLayout(const std::function<void()> &rearrange, const std::function<void()> &release = {});
    // The shown rows in the current order, numbered.
    void CollectVisible();
    // The noted rows of the removal batch leave, as one layout change.
    void TakeOutNotedRows();
    void SortRows(int tag, bool descending);
    // The order SortRows puts rows in: whether `a` goes before `b`.
    bool RowBefore(const TGridRow &a, const TGridRow &b, int tag, bool descending) const;
    void EnsureKeys(int tag);
    void NumberRows();
    void PrepareCollator();
    int Compare(const TGridRow &a, const TGridRow &b, int tag) const;
    QCollatorSortKey TextKey(const QString &text) const;

    TSymbianPhonebook *Book = nullptr;
    std::vector<std::unique_ptr<TGridRow>> Rows;
    std::vector<TGridRow *> Order;
    std::vector<TGridRow *> Visible;
    QHash<const TSymbianPhonebookEntry *, TGridRow *> RowsByEntry;
    int RemovalDepth = 0;
    // The rows changed inside BeginRowChanges, as visible rows; -1: none.
    int ChangeDepth = 0;
    int ChangedFirst = -1;
    int ChangedLast = -1;
    bool RowsNoted = false;
    // The contacts of a fill in slices, and the next one to get its row.
    std::vector<TSymbianPhonebookEntry *> FillPending;
    size_t FillNext = 0;
    quint64 Fills = 0;

    TPhonebookFilter CurrentFilter;
    int SortIndex;
    Qt::SortOrder SortDirection = Qt::AscendingOrder;

    int DefaultHeight = 20;
    int TextHeight = 0;
    int PictureWidth;

    std::optional<QCollator> Collator;
    QLocale CollatorLocale;
    bool FoldForKeys = false;
};

// BeginRowChanges and EndRowChanges around a scope, ended on every way out.
class TPhonebookRowChanges
{
public:
    explicit TPhonebookRowChanges(TPhonebookGridModel &model) : model_(model) { model_.BeginRowChanges(); }
    ~TPhonebookRowChanges() { model_.EndRowChanges(); }
    TPhonebookRowChanges(const TPhonebookRowChanges &) = delete;
    TPhonebookRowChanges &operator=(const TPhonebookRowChanges &) = delete;

private:
    TPhonebookGridModel &model_;
};
