/*
 * Lists the contacts that have birthdays, orders them by anniversary or by name, and keeps the
 * list in step with a calendar whose birthday days are highlighted. Fill rebuilds the rows, the
 * set of marked days and the calendar page together; Refresh does the same and then moves to the
 * row nearest today. Picking a day in the calendar selects the nearest row, and double-clicking a
 * row hands its contact to the owner's hook. Rows hold plain pointers to contacts, so Fill has to
 * run before contacts they point to go away. Year is the year in which anniversaries and ages are
 * worked out.
 */
#include "windows/phonebook/panes/BirthdayCentre.h"

#include "contacts/ContactsService.h"
#include "contacts/files/ContactVCards.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Guarded.h"
#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "windows/phonebook/panes/BirthdayList.h"

#include <QCalendarWidget>
#include <QFont>
#include <QHeaderView>
#include <QLocale>
#include <QTextCharFormat>
#include <QTreeWidget>

namespace {

// Packs a month and day into one index for days_. The factor 32 is larger than any day number, so
// no two dates share a key: 31 January is 63 and 1 February is 65. The largest key is 12 * 32 + 31
// = 415, which days_ must have room for.
constexpr int DayKey(int month, int day)
{
    return month * 32 + day;
}

QTextCharFormat BirthdayDayFormat()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setBackground(QColor(255, 220, 150));
    return format;
}

} // namespace

// A row keeps what it is sorted, marked and hinted by, taken when the list
// is filled: painting and sorting thousands of rows must not work the
// contact's dates out again for every cell and comparison.
class TBirthdayCentre::TItem : public QTreeWidgetItem
{
public:
    // The anniversary is fixed here from the centre's Year, so a later change of Year reaches the
    // rows only through a refill. The row also keeps a reference to the centre, which it uses
    // whenever it is painted or hinted.
    TItem(const TBirthdayCentre &centre, TSymbianPhonebookEntry *entry, const QDate &birthday)
        : Entry(entry), Birthday(birthday), Anniversary(AnniversaryInYear(birthday, centre.Year)), centre_(centre)
    {
    }

    QVariant data(int column, int role) const override
    {
        // Today is asked for on each call and not stored in the row, so the bold type can move to
        // other rows on a new day without a refill.
        if (role == Qt::FontRole && Anniversary.isValid() && Anniversary == centre_.TodayOrClock()) {
            QFont font = treeWidget() ? treeWidget()->font() : QFont();
            font.setBold(true);
            return font;
        }
        if (role == Qt::ToolTipRole && Birthday.isValid()) {
            // The hint keeps its CR; Qt's tooltips break lines at a line feed.
            QString hint = centre_.Hint(Entry);
            hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return hint;
        }
        return QTreeWidgetItem::data(column, role);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The unchecked cast holds because Fill puts nothing but TItem into the list.
        const auto &them = static_cast<const TItem &>(other);
        if (!Anniversary.isValid() || !them.Anniversary.isValid())
            return false;
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return WideCompareText(text(1), them.text(1)) < 0;
        // Dates are compared as anniversaries within one year, not as birth dates or shown text: a
        // birthday on 3 May 1990 comes before one on 1 June 1980.
        return Anniversary < them.Anniversary;
    }

    TSymbianPhonebookEntry *const Entry;
    const QDate Birthday;
    const QDate Anniversary;

private:
    const TBirthdayCentre &centre_;
};

// Only for items of this list, as the cast is not checked. A null item gives a null contact, which
// lets callers pass the current item without testing it.
TSymbianPhonebookEntry *TBirthdayCentre::EntryOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<const TItem *>(item)->Entry : nullptr;
}

TBirthdayCentre::TBirthdayCentre(IPhonebookContext &context, QTreeWidget *list, QCalendarWidget *calendar,
                                 THooks hooks, QObject *parent)
    : QObject(parent), context_(context), list_(list), calendar_(calendar), hooks_(std::move(hooks))
{
    Year = QDate::currentDate().year();
    // The list sorts itself only when asked: the header's clicks choose the
    // order, and a refill keeps it.
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(sortColumn_, sortOrder_);
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { HeaderClick(column, Qt::LeftButton); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { RowDoubleClicked(); });
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate &date) { DaySelected(date); });
    // Both calendar signals are needed: clicking the day already selected changes no selection,
    // and moving by keyboard gives no click. A click on a new day runs DaySelected twice with the
    // same date.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { DaySelected(calendar_->selectedDate()); });
    connect(calendar_, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { MarkCalendarPage(year, month); });
}

QDate TBirthdayCentre::TodayOrClock() const
{
    return Today.isValid() ? Today : QDate::currentDate();
}

void TBirthdayCentre::Fill()
{
    list_->setUpdatesEnabled(false);
    // The rows point into the contacts: none may outlive a phonebook taken
    // away.
    list_->clear();
    // Emptied even when no phonebook is shown, so that the MarkCalendarPage call at the end also
    // removes the old highlights.
    days_.reset();
    if (IContactsService *contacts = context_.ShownContacts()) {
        QList<QTreeWidgetItem *> items;
        const QLocale locale;
        for (TSymbianPhonebookEntry *entry : BirthdayContacts(contacts->Contacts())) {
            const QDate birthday = BirthdayDate(entry);
            auto *item = new TItem(*this, entry, birthday);
            item->setText(0, locale.toString(birthday, QLocale::ShortFormat));
            item->setText(1, ShownName(*entry));
            items.append(item);
            // Only the month and day are kept, so a birthday is highlighted in whatever year the
            // calendar shows.
            if (birthday.isValid())
                days_.set(DayKey(birthday.month(), birthday.day()));
        }
        // The rows go in together and are sorted once. As the list's own sorting is off, they
        // would otherwise stay in the order BirthdayContacts gave them.
        list_->addTopLevelItems(items);
        list_->sortItems(sortColumn_, sortOrder_);
    }
    list_->setUpdatesEnabled(true);
    // Read after the sort, so this is the top row as shown; an empty list has none.
    if (QTreeWidgetItem *first = list_->topLevelItem(0)) {
        list_->setCurrentItem(first);
        list_->scrollToItem(first);
    }
    // Has to follow the filling of days_. The calendar stays on its page during a refill, so
    // currentPageChanged would not bring the new marks.
    MarkCalendarPage(calendar_->yearShown(), calendar_->monthShown());
}

void TBirthdayCentre::Refresh()
{
    Fill();
    // Only the positioning is guarded: if it fails, the failure is traced and the filled list
    // stays. An exception from Fill goes on to the caller.
    try {
        // Without a nearest row the index is -1, for which topLevelItem gives null, and the list
        // stays where Fill left it.
        if (QTreeWidgetItem *item = list_->topLevelItem(NearestRow(TodayOrClock()))) {
            list_->setCurrentItem(item);
            list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        }
    } catch (...) {
        TraceCaughtException("PhonebookForm.RefreshBirthdays");
    }
}

// Works out from the contact the same two texts Fill writes into a row, so a change to either has
// to be made in both.
QString TBirthdayCentre::Text(const TSymbianPhonebookEntry *entry, int column) const
{
    if (!entry)
        return QString();
    if (column == 0)
        return QLocale().toString(BirthdayDate(entry), QLocale::ShortFormat);
    if (column == 1)
        return ShownName(*entry);
    return QString();
}

int TBirthdayCentre::Compare(const TSymbianPhonebookEntry *first, const TSymbianPhonebookEntry *second,
                             int column) const
{
    const QDate mine = AnniversaryInYear(BirthdayDate(first), Year);
    const QDate theirs = AnniversaryInYear(BirthdayDate(second), Year);
    if (!mine.isValid() || !theirs.isValid())
        return 0;
    // Negative when the first contact's anniversary is earlier: for 3 May against 1 June, counting
    // from the second date to the first gives -29.
    if (column == 0)
        return static_cast<int>(theirs.daysTo(mine));
    if (column == 1)
        return WideCompareText(ShownName(*first), ShownName(*second));
    return 0;
}

void TBirthdayCentre::HeaderClick(int column, Qt::MouseButton button)
{
    if (!hooks_.WindowShown())
        return;
    CallLogger.Log(QStringLiteral("PhonebookForm.PBGridHeaderClick"));
    if (button != Qt::LeftButton || (column != 0 && column != 1))
        return;
    // A click on the current sort column reverses the order. Another column takes over with the
    // order unchanged, so descending by date becomes descending by name.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortColumn_ = column;
    // The header has flipped its indicator on its own by now: ours is the
    // order that counts.
    list_->sortItems(sortColumn_, sortOrder_);
    list_->header()->setSortIndicator(sortColumn_, sortOrder_);
}

// Starts from the contact's present birthday, where a row's bold type uses the anniversary stored
// when the list was filled.
bool TBirthdayCentre::TodayIsAnniversary(const TSymbianPhonebookEntry *entry) const
{
    const QDate anniversary = AnniversaryInYear(BirthdayDate(entry), Year);
    return anniversary.isValid() && anniversary == TodayOrClock();
}

QString TBirthdayCentre::Hint(const TSymbianPhonebookEntry *entry) const
{
    const QDate birthday = BirthdayDate(entry);
    if (!birthday.isValid())
        return QString();
    // This year stands for a birthday without a known year, so no age can be given and the name
    // stands alone.
    if (birthday.year() == UnknownBirthYear)
        return ShownName(*entry);
    // The age is the one reached during Year, whether or not the day has come: born in 1984 with
    // Year 2024 gives 40, and a multiple of ten adds the jubilee text.
    const int age = Year - birthday.year();
    QString hint = ShownName(*entry) + QLatin1Char('\r') + tr("%1 years old").arg(age);
    if (age % 10 == 0)
        hint += QStringLiteral(", ") + tr("Jubilee!");
    return hint;
}

void TBirthdayCentre::RowDoubleClicked()
{
    if (const TSymbianPhonebookEntry *entry = EntryOf(list_->currentItem()))
        hooks_.LocateContact(entry);
}

void TBirthdayCentre::DaySelected(const QDate &date)
{
    try {
        QTreeWidgetItem *item = list_->topLevelItem(NearestRow(date));
        if (!item)
            return;
        // Clearing first leaves this row as the only one selected, even if the list lets several
        // be selected. The day need not have a birthday, since the nearest row is taken.
        list_->clearSelection();
        list_->setCurrentItem(item);
        item->setSelected(true);
        list_->scrollToItem(item);
    } catch (...) {
        TraceCaughtException("PhonebookForm.CalGroupDaySelect");
    }
}

// An invalid date is turned away before a key is made from it, as its month and day are both 0.
bool TBirthdayCentre::DayMarked(const QDate &date) const
{
    return date.isValid() && days_.test(DayKey(date.month(), date.day()));
}

// Setting a format for a null date clears every date's format in Qt, so highlights from the page
// before do not pile up. With no birthdays the work ends there.
void TBirthdayCentre::MarkCalendarPage(int year, int month)
{
    // The page shows up to six weeks, with days of the months around it.
    calendar_->setDateTextFormat(QDate(), QTextCharFormat());
    const QDate first(year, month, 1);
    if (!first.isValid() || days_.none())
        return;
    const QTextCharFormat marked = BirthdayDayFormat();
    // Covers 63 days, from 14 before the first of the month to 48 after it, which is more than the
    // 42 a page can show. For March 2024 that is 16 February to 18 April.
    for (QDate day = first.addDays(-14), end = first.addDays(49); day < end; day = day.addDays(1)) {
        if (DayMarked(day))
            calendar_->setDateTextFormat(day, marked);
    }
}

int TBirthdayCentre::NearestRow(const QDate &date) const
{
    QList<const TSymbianPhonebookEntry *> rows;
    // Hidden rows are skipped, so a position among the candidates is not a row number, and indexes
    // leads back to the list. With row 0 hidden and rows 1 and 2 shown, candidate 1 is list row 2.
    QList<int> indexes;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list_->topLevelItem(i);
        if (item->isHidden())
            continue;
        rows.append(EntryOf(item));
        indexes.append(i);
    }
    const int row = ::NearestBirthdayRow(rows, date, Year);
    return row < 0 ? -1 : indexes.at(row);
}
