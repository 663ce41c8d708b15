// The birthday centre of the contacts window: the list of contacts with a
// birthday beside a one-month calendar. Everything is reckoned in the
// centre's year, taken once when the window is made, so a window left open
// over New Year keeps sorting the way its user last saw it.

#include "windows/phonebook/Phonebook.h"

#include "contacts/ContactsService.h"
#include "contacts/ContactVCards.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/Guarded.h"
#include "link/core/DisplayTexts.h"
#include "link/core/TraceLog.h"
#include "windows/phonebook/BirthdayList.h"
#include "windows/phonebook/PhonebookRows.h"

#include <QCalendarWidget>
#include <QFont>
#include <QHeaderView>
#include <QLocale>
#include <QTextCharFormat>
#include <QTreeWidget>

namespace {

// Packs month and day into one index for BirthdayDays, leaving the year out. Days stay below 32,
// so no two dates collide: 31 January is 63 and 1 February is 65. The largest key, 31 December, is
// 415.
constexpr int DayKey(int month, int day)
{
    return month * 32 + day;
}

// A row keeps what it is sorted, marked and hinted by, taken when the list
// is filled: painting and sorting thousands of rows must not work the
// contact's dates out again for every cell and comparison.
class TBirthdayItem : public QTreeWidgetItem
{
public:
    // Reads the form's BirthdayCentreYear once, so that year must be set before any row is made; a
    // later change would not reach existing rows.
    TBirthdayItem(const TPhonebookForm &form, TSymbianPhonebookEntry *entry, const QDate &birthday)
        : Entry(entry), Birthday(birthday), Anniversary(AnniversaryInYear(birthday, form.BirthdayCentreYear)),
          form_(form)
    {
    }

    QVariant data(int column, int role) const override
    {
        // The anniversary is fixed, but today is asked for at each paint, so the bold row can
        // change when the day does without a refill.
        if (role == Qt::FontRole && Anniversary.isValid() && Anniversary == form_.BirthdayToday()) {
            QFont font = treeWidget() ? treeWidget()->font() : QFont();
            font.setBold(true);
            return font;
        }
        if (role == Qt::ToolTipRole && Birthday.isValid()) {
            // The hint keeps its CR; Qt's tooltips break lines at a line feed.
            QString hint = form_.BirthdayGridGetHint(Entry);
            hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return hint;
        }
        return QTreeWidgetItem::data(column, role);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // The cast is unchecked: the grid may hold no rows but TBirthdayItem ones.
        const auto &them = static_cast<const TBirthdayItem &>(other);
        // A row without a valid anniversary is less than no other and no other is less than it, so
        // the sort treats the two as equal.
        if (!Anniversary.isValid() || !them.Anniversary.isValid())
            return false;
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 1)
            return WideCompareText(text(1), them.text(1)) < 0;
        // Any column but 1 sorts by the day within the centre's year, so someone born in March
        // 1990 comes before someone born in July 1970.
        return Anniversary < them.Anniversary;
    }

    // Borrowed from the phonebook, not owned: the row must be cleared before the contact goes.
    TSymbianPhonebookEntry *const Entry;
    const QDate Birthday;
    const QDate Anniversary;

private:
    const TPhonebookForm &form_;
};

// Expects an item of the birthday grid, whose rows are all TBirthdayItem; a null item gives a null
// entry.
TSymbianPhonebookEntry *EntryOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<const TBirthdayItem *>(item)->Entry : nullptr;
}

QTextCharFormat BirthdayDayFormat()
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setBackground(QColor(255, 220, 150));
    return format;
}

} // namespace

QDate TPhonebookForm::BirthdayToday() const
{
    // A valid BirthdayCentreToday overrides the system date. Otherwise the date is read anew on
    // each call and moves on at midnight, while BirthdayCentreYear stays put.
    return BirthdayCentreToday.isValid() ? BirthdayCentreToday : QDate::currentDate();
}

void TPhonebookForm::ConnectBirthdayCentre()
{
    BirthdayCentreYear = QDate::currentDate().year();
    // The list sorts itself only when asked: the header's clicks choose the
    // order, and a refill keeps it.
    BirthdayGrid->setSortingEnabled(false);
    // These two come after setSortingEnabled(false), which switches off both the header's clicks
    // and its indicator.
    BirthdayGrid->header()->setSectionsClickable(true);
    BirthdayGrid->header()->setSortIndicatorShown(true);
    BirthdayGrid->header()->setSortIndicator(BirthdaySortColumn, BirthdaySortOrder);
    connect(BirthdayGrid->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { BirthdayGridHeaderClick(column, Qt::LeftButton); });
    connect(BirthdayGrid, &QTreeWidget::itemDoubleClicked, this, [this] { BirthdayGridDblClick(); });
    // Both signals are needed: clicking the day already selected sends no selectionChanged, and
    // moving by keyboard sends no clicked. A click on a new day runs the handler twice with the
    // same date and the same result.
    connect(CalGroup, &QCalendarWidget::clicked, this, [this](const QDate &date) { CalGroupDaySelect(date); });
    connect(CalGroup, &QCalendarWidget::selectionChanged, this,
            [this] { CalGroupDaySelect(CalGroup->selectedDate()); });
    connect(CalGroup, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { MarkCalendarPage(year, month); });
}

void TPhonebookForm::FillBirthdayGrid()
{
    BirthdayGrid->setUpdatesEnabled(false);
    // The rows point into the contacts: none may outlive a phonebook taken
    // away.
    BirthdayGrid->clear();
    // The marked days are rebuilt together with the rows, so the calendar never shows days of a
    // phonebook that has gone.
    BirthdayDays.reset();
    if (Phonebook) {
        // Rows are collected first, then added and sorted in one go, which spares the tree an
        // update per contact.
        QList<QTreeWidgetItem *> items;
        const QLocale locale;
        for (TSymbianPhonebookEntry *entry : BirthdayContacts(Phonebook->Contacts())) {
            const QDate birthday = BirthdayDate(entry);
            auto *item = new TBirthdayItem(*this, entry, birthday);
            item->setText(0, locale.toString(birthday, QLocale::ShortFormat));
            item->setText(1, ShownName(*entry));
            items.append(item);
            if (birthday.isValid())
                BirthdayDays.set(DayKey(birthday.month(), birthday.day()));
        }
        BirthdayGrid->addTopLevelItems(items);
        BirthdayGrid->sortItems(BirthdaySortColumn, BirthdaySortOrder);
    }
    BirthdayGrid->setUpdatesEnabled(true);
    // Taken after sorting, so this is the first row in the order shown; an empty grid has none.
    if (QTreeWidgetItem *first = BirthdayGrid->topLevelItem(0)) {
        BirthdayGrid->setCurrentItem(first);
        BirthdayGrid->scrollToItem(first);
    }
    // Comes last because it reads BirthdayDays, and runs for an empty list too, so that old marks
    // are wiped.
    MarkCalendarPage(CalGroup->yearShown(), CalGroup->monthShown());
}

void TPhonebookForm::RefreshBirthdays()
{
    // Asks whether the panel is shown within this form, even if the form itself is hidden; a
    // hidden panel is not filled.
    if (!BirthdayPanel->isVisibleTo(this))
        return;
    FillBirthdayGrid();
    try {
        // With no row to choose the index is -1 and the item null, so the first row picked by
        // FillBirthdayGrid stays current.
        if (QTreeWidgetItem *item = BirthdayGrid->topLevelItem(NearestBirthdayRow(BirthdayToday()))) {
            BirthdayGrid->setCurrentItem(item);
            BirthdayGrid->scrollToItem(item, QAbstractItemView::PositionAtCenter);
        }
    } catch (...) {
        TraceCaughtException("PhonebookForm.RefreshBirthdays");
    }
}

QString TPhonebookForm::BirthdayGridGetText(const TSymbianPhonebookEntry *entry, int column) const
{
    if (!entry)
        return QString();
    if (column == 0)
        return QLocale().toString(BirthdayDate(entry), QLocale::ShortFormat);
    if (column == 1)
        return ShownName(*entry);
    return QString();
}

int TPhonebookForm::BirthdayGridCompareNodes(const TSymbianPhonebookEntry *first,
                                             const TSymbianPhonebookEntry *second, int column) const
{
    const QDate mine = AnniversaryInYear(BirthdayDate(first), BirthdayCentreYear);
    const QDate theirs = AnniversaryInYear(BirthdayDate(second), BirthdayCentreYear);
    if (!mine.isValid() || !theirs.isValid())
        return 0;
    // Positive when the first contact's day is later: 10 May against 3 May gives 7. The birth
    // years play no part, as both dates lie in the centre's year.
    if (column == 0)
        return static_cast<int>(theirs.daysTo(mine));
    if (column == 1)
        return WideCompareText(ShownName(*first), ShownName(*second));
    return 0;
}

void TPhonebookForm::BirthdayGridHeaderClick(int column, Qt::MouseButton button)
{
    if (!IsCurrentSection())
        return;
    CallLogger.Log(QStringLiteral("PhonebookForm.PBGridHeaderClick"));
    if (button != Qt::LeftButton || (column != 0 && column != 1))
        return;
    // A second click on the same column turns the order round; a click on the other column keeps
    // it, so a descending date list becomes a descending name list.
    if (column == BirthdaySortColumn)
        BirthdaySortOrder = BirthdaySortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        BirthdaySortColumn = column;
    // The header has flipped its indicator on its own by now: ours is the
    // order that counts.
    BirthdayGrid->sortItems(BirthdaySortColumn, BirthdaySortOrder);
    BirthdayGrid->header()->setSortIndicator(BirthdaySortColumn, BirthdaySortOrder);
}

bool TPhonebookForm::BirthdayGridPaintText(const TSymbianPhonebookEntry *entry) const
{
    // The same test that makes a row bold in TBirthdayItem::data, but worked out afresh from the
    // contact.
    const QDate anniversary = AnniversaryInYear(BirthdayDate(entry), BirthdayCentreYear);
    return anniversary.isValid() && anniversary == BirthdayToday();
}

QString TPhonebookForm::BirthdayGridGetHint(const TSymbianPhonebookEntry *entry) const
{
    const QDate birthday = BirthdayDate(entry);
    if (!birthday.isValid())
        return QString();
    // Without a known birth year no age can be reckoned, so the hint is the name alone.
    if (birthday.year() == UnknownBirthYear)
        return ShownName(*entry);
    // This is the age reached in the centre's year, whether or not the day has passed: born in
    // 1984, the hint says 40 throughout 2024 and adds the jubilee, since 40 % 10 is 0.
    const int age = BirthdayCentreYear - birthday.year();
    QString hint = ShownName(*entry) + QLatin1Char('\r') + tr("%1 years old").arg(age);
    if (age % 10 == 0)
        hint += QStringLiteral(", ") + tr("Jubilee!");
    return hint;
}

void TPhonebookForm::BirthdayGridDblClick()
{
    if (const TSymbianPhonebookEntry *entry = EntryOf(BirthdayGrid->currentItem()))
        LocateContact(entry, nullptr);
}

void TPhonebookForm::CalGroupDaySelect(const QDate &date)
{
    try {
        // When no visible row exists the index is -1, the item is null and the selection stays as
        // it was.
        QTreeWidgetItem *item = BirthdayGrid->topLevelItem(NearestBirthdayRow(date));
        if (!item)
            return;
        BirthdayGrid->clearSelection();
        BirthdayGrid->setCurrentItem(item);
        item->setSelected(true);
        BirthdayGrid->scrollToItem(item);
    } catch (...) {
        TraceCaughtException("PhonebookForm.CalGroupDaySelect");
    }
}

bool TPhonebookForm::CalGroupPaintDate(const QDate &date) const
{
    // The year of the page does not matter, so a birthday is marked in any year shown; one on 29
    // February appears in leap years alone.
    return date.isValid() && BirthdayDays.test(DayKey(date.month(), date.day()));
}

void TPhonebookForm::MarkCalendarPage(int year, int month)
{
    // The page shows up to six weeks, with days of the months around it.
    CalGroup->setDateTextFormat(QDate(), QTextCharFormat());
    // The null date above has cleared all earlier formats, so leaving here shows a page without
    // marks.
    const QDate first(year, month, 1);
    if (!first.isValid() || BirthdayDays.none())
        return;
    const QTextCharFormat marked = BirthdayDayFormat();
    // Runs from 14 days before the first to 48 days after it, wider than the 42 cells shown,
    // wherever the week starts: for March 2024 that is 16 February to 18 April.
    for (QDate day = first.addDays(-14), end = first.addDays(49); day < end; day = day.addDays(1)) {
        if (CalGroupPaintDate(day))
            CalGroup->setDateTextFormat(day, marked);
    }
}

int TPhonebookForm::NearestBirthdayRow(const QDate &date) const
{
    QList<const TSymbianPhonebookEntry *> rows;
    // Maps a place among the visible rows back to its row in the grid: with row 0 hidden, an
    // answer of 1 means grid row 2.
    QList<int> indexes;
    for (int i = 0; i < BirthdayGrid->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = BirthdayGrid->topLevelItem(i);
        if (item->isHidden())
            continue;
        rows.append(EntryOf(item));
        indexes.append(i);
    }
    // The leading "::" reaches the free function, which this method's own name would otherwise
    // hide. Its negative answer is passed on as -1 before indexes is touched.
    const int row = ::NearestBirthdayRow(rows, date, BirthdayCentreYear);
    return row < 0 ? -1 : indexes.at(row);
}
