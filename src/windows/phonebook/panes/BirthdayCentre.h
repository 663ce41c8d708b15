#pragma once
// TBirthdayCentre: the birthday centre of the contacts window, the list of
// contacts with a birthday beside a one-month calendar. The list sorts,
// marks and leads to rows by each birthday's anniversary in the centre's
// year, taken once when the window is made, so a window left open over New
// Year keeps sorting the way its user last saw it; the calendar marks the
// days (month and day) some listed birthday falls on.

#include <QCoreApplication>
#include <QDate>
#include <QObject>
#include <QString>

#include <bitset>
#include <functional>

class IPhonebookContext;
class QCalendarWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TSymbianPhonebookEntry;

class TBirthdayCentre : public QObject
{
    // The centre's texts are the contacts window's.
    Q_DECLARE_TR_FUNCTIONS(TPhonebookForm)
public:
    // What the centre asks of the window beyond its context.
    struct THooks
    {
        // The window is the section shown: the header's clicks count only then.
        std::function<bool()> WindowShown;
        // The contact's row is focused in the contacts grid.
        std::function<void(const TSymbianPhonebookEntry *entry)> LocateContact;
    };

    // Takes the events of `list` and `calendar`; the window is the parent.
    TBirthdayCentre(IPhonebookContext &context, QTreeWidget *list, QCalendarWidget *calendar, THooks hooks,
                    QObject *parent);

    // The year the anniversaries are reckoned in: this year, when made.
    int Year = 0;
    // The day the centre takes as today (the bold row, the row a refresh
    // focuses); invalid: the clock's day.
    QDate Today;
    QDate TodayOrClock() const;

    // The list made anew from the shown contacts, in its order, the first
    // row focused, and the calendar's page marked.
    void Fill();
    // Fill, then the row nearest today focused in the middle.
    void Refresh();
    QString Text(const TSymbianPhonebookEntry *entry, int column) const;
    // Below 0 when `first` comes first: by anniversary (column 0) or name
    // (column 1); 0 unless both have a birthday.
    int Compare(const TSymbianPhonebookEntry *first, const TSymbianPhonebookEntry *second, int column) const;
    void HeaderClick(int column, Qt::MouseButton button);
    // True when the contact's row is drawn bold: its anniversary is today.
    bool TodayIsAnniversary(const TSymbianPhonebookEntry *entry) const;
    // The name, a CR and the age the contact turns in the centre's year.
    QString Hint(const TSymbianPhonebookEntry *entry) const;
    void RowDoubleClicked();
    void DaySelected(const QDate &date);
    bool DayMarked(const QDate &date) const;
    // Puts the marks on the days of the calendar's page for the month.
    void MarkCalendarPage(int year, int month);
    // The index among the list's top-level rows, or -1.
    int NearestRow(const QDate &date) const;

private:
    class TItem;
    // The contact of a row of the list.
    static TSymbianPhonebookEntry *EntryOf(const QTreeWidgetItem *item);

    IPhonebookContext &context_;
    QTreeWidget *list_;
    QCalendarWidget *calendar_;
    THooks hooks_;
    // The list's order, which a refill keeps.
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // The listed birthdays' days, by month * 32 + day.
    std::bitset<13 * 32> days_;
};
