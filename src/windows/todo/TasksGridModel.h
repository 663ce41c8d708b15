#pragma once
// The to-do grid's rows: one reference per listed to-do of the phone's to-do
// service (the service owns the entries; the grid never does). It decides
// which to-dos a view lists, what each column shows, how a row is painted
// (struck out when done, grey when deleted, the "Illegal entries" colour for
// an overdue to-do on phones that number their priorities), the done check
// box, the order of the rows by a header column, and the incremental search.

#include "link/core/Colors.h"
#include "link/core/DateTimeValue.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QString>

#include <bitset>
#include <functional>

class T7650CalendarToDo;
class TSymbianCalendar;

// The grid's columns.
enum TTasksColumn : int {
    tcState = 0,    // state and storage pictures
    tcPriority = 1, // number or picture
    tcDone = 2,     // the done check box
    tcSubject = 3,
    tcAlarm = 4, // shown only on phones that number their priorities
    tcDueDate = 5,
    TasksColumnCount = 6,
};

// The priorities a view lists.
using TPriorityFilter = std::bitset<256>;
// Priorities 1 to 9: the to-do node itself.
TPriorityFilter AllPriorities();

// The pictures of the grid, by the main window's tree-picture numbers.
enum TTasksImage : int {
    tiDeleted = 20,
    tiChanged = 132,
    tiDisk = 78,
    tiPhoneMemory = 79,
    tiPriorityLow = 160,
    tiPriorityNormal = 161,
    tiPriorityHigh = 162,
};

class TTasksGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The state picture of column 0, beside the storage picture.
    static constexpr int StateImageRole = Qt::UserRole + 1;

    using TImages = std::function<QIcon(int index)>;

    explicit TTasksGridModel(QObject *parent = nullptr);

    // The phone's family: numbers instead of priority pictures, the alarm
    // column and overdue colouring.
    void SetSonyEricsson(bool value) { SonyEricsson = value; }
    bool IsSonyEricsson() const { return SonyEricsson; }
    void SetImages(TImages images) { Images = std::move(images); }
    // The day an undone to-do is overdue after; today unless a test says.
    void SetToday(TDateTime day) { Today = day; }
    void SetIllegalColor(TColor color) { IllegalColour = color; }

    // Every to-do of `calendar` (in its order) whose priority `filter` lists,
    // or, in the "Deleted items" view, that is deleted.
    void Fill(TSymbianCalendar *calendar, const TPriorityFilter &filter, bool deletedView);
    void Clear();

    int RowCount() const { return int(Rows.size()); }
    T7650CalendarToDo *EntryAt(int row) const;
    int RowOf(const T7650CalendarToDo *entry) const;
    const QList<T7650CalendarToDo *> &Entries() const { return Rows; }
    // Takes the row out of the grid (the entry stays in the service).
    void RemoveRow(int row);
    // Takes the rows of all of them out in one layout change; the number
    // taken. Their selected cells should be unselected first.
    int RemoveEntries(const QSet<const T7650CalendarToDo *> &entries);
    // A row for the entry after the last; its row.
    int AppendEntry(T7650CalendarToDo *entry);
    // The row's cells are to be painted anew.
    void RefreshRow(int row);
    // Every row's, in one change.
    void RefreshRows();

    // The rows by a header column (1 priority, 2 done, 3 subject, 4 alarm,
    // 5 due date; any other keeps the order), with the ties the column
    // names; stable, so equal rows keep their order.
    void Sort(int column, Qt::SortOrder order);
    // -1, 0 or 1: how the two to-dos compare by a header column, ascending.
    int Compare(T7650CalendarToDo &a, T7650CalendarToDo &b, int column) const;
    // The first row from `start` on (wrapping round) whose subject begins
    // like `typed`, compared without case over the shorter of the two; -1
    // when none does.
    int FindIncremental(const QString &typed, int start) const;

    // The cell's text as the grid shows it.
    QString CellText(int row, int column) const;
    // An entry's cells may be edited in place: neither deleted nor done.
    static bool IsEditable(const T7650CalendarToDo &entry);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The column titles in the current language.
    void Retranslate();

Q_SIGNALS:
    // The user ticked or cleared the done mark of the row.
    void Checked(int row);

private:
    QIcon Image(int index) const;
    QColor TextColor(T7650CalendarToDo &entry) const;
    QString AccessibleText(int row, int column) const;

    QList<T7650CalendarToDo *> Rows;
    bool SonyEricsson = false;
    TImages Images;
    TDateTime Today = 0;
    TColor IllegalColour = clRed;
    QCollator Collator;
};
