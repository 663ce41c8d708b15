#pragma once
// TCalendarEventsModel: the rows of the entry list ("Events List"), one per
// listed entry. Rows refer to entries and never own them; each listed entry
// keeps its row handle (ListNode), so the data events find an entry's row
// at once, and a new entry goes straight to its sorted place. Sorting is by
// the list's comparison table (CalendarEventTexts.h) with subjects in the
// locale's order, case ignored.

#include "windows/calendar/CalendarEventTexts.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class T7650CalendarBasicEntry;
class TCalendarContactPhotos;

class TCalendarEventsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the painter needs beyond texts and pictures, under LookRole.
    enum TLookFlag : int {
        lfOutdated = 1,
        lfStruckOut = 2,
        lfToday = 4,
        lfSameDay = 8,
    };
    static constexpr int LookRole = Qt::UserRole + 1;
    // The subject cell's labelled lines (a QStringList of label, value ...).
    static constexpr int LabelledLinesRole = Qt::UserRole + 2;
    // The tree picture's number of a cell; -1 for none.
    static constexpr int PictureRole = Qt::UserRole + 3;

    // The window's view of its entries that the cells depend on.
    struct TLook
    {
        int Filter = 10;
        bool AdvancedSubject = false;
        bool HighlightSameDate = false;
        bool HighlightToday = false;
        // The planner's day (the same-day highlight) and today.
        QDate CurrentDay;
        QDate Today;
    };

    explicit TCalendarEventsModel(QObject *parent = nullptr);
    ~TCalendarEventsModel() override;

    // ---- QAbstractItemModel ----
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Stores the column and direction and sorts the rows by them.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // ---- the rows ----
    // The entries in this order become the rows (unsorted; sort() orders
    // them). Entries no longer listed lose their row handle.
    void Fill(const std::vector<T7650CalendarBasicEntry *> &entries);
    void Clear();
    // A row for the entry at its sorted place; its row, or the row it has.
    int Insert(T7650CalendarBasicEntry *entry);
    // Takes the entry's row out; false when it had none here.
    bool Remove(T7650CalendarBasicEntry *entry);
    // Takes the rows of all of them out in one layout change, however
    // scattered; the number of rows taken. Selected cells of those rows
    // should be unselected first: the selection model would keep each one
    // through the change.
    int Remove(const QSet<const T7650CalendarBasicEntry *> &entries);
    // -1 when the entry has no row here.
    int RowOf(const T7650CalendarBasicEntry *entry) const;
    T7650CalendarBasicEntry *EntryAt(int row) const;
    // The listed entries in row order.
    std::vector<T7650CalendarBasicEntry *> Entries() const;
    // The row's cells are painted anew.
    void RefreshRow(int row);

    int SortColumn() const { return Column; }
    Qt::SortOrder SortOrder() const { return Order; }

    TLook Look;
    // The main window's tree images; none without it.
    std::function<QIcon(int index)> Images;
    // A to-do row's box was checked or unchecked by the user.
    std::function<void(T7650CalendarBasicEntry &entry, bool checked)> OnChecked;
    // The photo lookup, for the photo cell's accessible text (not owned).
    TCalendarContactPhotos *Photos = nullptr;

private:
    struct TEventRow;

    bool Less(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b) const;
    // Images(index), made once: making one decodes its file.
    QIcon Picture(int index) const;
    void Renumber(size_t from);
    void Unlink(TEventRow &row);

    std::vector<std::unique_ptr<TEventRow>> Rows;
    int Column = eclDate;
    Qt::SortOrder Order = Qt::AscendingOrder;
    QCollator Collator;
    mutable QHash<int, QIcon> Pictures;
};
