#include "windows/calendar/CalendarPlanner.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarIndex.h"
#include "shell/PhoneTree.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendar/DayPlanner.h"

#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr QChar ParagraphSeparator(0x2029);

int PlannerPictureOf(int kind)
{
    switch (kind) {
    case 1:
    case 5:
        return 256;
    case 2:
        return 19;
    case 4:
        return 16;
    case 0:
    case 3:
        return 17;
    default:
        return -1;
    }
}

QString OneLine(QString text)
{
    text.replace(ParagraphSeparator, QLatin1Char(' '));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

// Kinds 0, 3 and 4 sit in the grid; the others are all-day items.
bool IsBandKind(int kind)
{
    return kind != 0 && kind != 3 && kind != 4;
}

} // namespace

QIcon TPlannerPictures::Of(int kind)
{
    auto found = Drawn.find(kind);
    if (found == Drawn.end())
        found = Drawn.insert(kind, StandardTreeImage(PlannerPictureOf(kind)));
    return *found;
}

namespace {

// The day an entry's own item goes on; anniversaries kept with the year
// 2100 take the year of the first column.
QDate PlannerDayOf(const TPlannerColumns &columns, TDateTime date)
{
    QDate day = DatePart(date);
    if (day.year() == 2100 && columns.Count() > 0)
        day = QDate(columns.Items(0)->Day().year(), day.month(), day.day());
    return day;
}

// The entry's item but for its column and base flag.
TPlannerItem PlannerItemOf(const TDayPlanner &planner, T7650CalendarBasicEntry &entry, const QColor &outdatedColor,
                           TPlannerPictures *pictures)
{
    const int kind = entry.GetEntryKind();
    TPlannerItem item;
    // The stored wall-clock times as they are: a local date-time would ask
    // the time-zone files for every item of a month.
    const TDateTime startValue = entry.GetStartDate();
    const TDateTime endValue = entry.GetEndDate();
    const QTime startTime = TimePart(startValue);
    item.Begin = planner.CellIndexOf(startTime);
    item.End = planner.CellIndexOf(TimePart(endValue));
    // An entry ending on a later day runs to the end of its first day.
    if (DatePart(endValue) > DatePart(startValue))
        item.End = planner.CellIndexOf(QTime(23, 59, 59)) + 1;
    if (item.End <= item.Begin)
        item.End = item.Begin + 1;
    item.Picture = pictures ? pictures->Of(kind) : StandardTreeImage(PlannerPictureOf(kind));
    item.Caption = OneLine(entry.GetText());
    if (kind == 0 || kind == 3 || kind == 7)
        item.Caption = QLocale().toString(startTime, QLocale::ShortFormat) + QLatin1Char(' ') + item.Caption;
    item.Text = entry.GetText();
    item.Text.replace(ParagraphSeparator, QStringLiteral("\r\n"));
    if (entry.IsTimed() && !entry.Location.isEmpty())
        item.Text = QStringLiteral("Location: ") + OneLine(entry.Location) + QStringLiteral("\r\n") + item.Text;
    item.Band = IsBandKind(kind);
    item.Color = entry.GetOutdated() ? outdatedColor : QColor(Qt::white);
    item.Entry = &entry;
    return item;
}

int PlacePlannerItem(TDayPlanner &planner, TPlannerItem item, int column, bool copy)
{
    item.Column = column;
    item.Base = !copy;
    const int index = planner.AddItem(item);
    // The model keeps only a handle: the base item is found by its entry.
    if (!copy)
        item.Entry->PlannerItem = &planner;
    return index;
}

} // namespace

int AddPlannerItem(TDayPlanner &planner, const TPlannerColumns &columns, T7650CalendarBasicEntry &entry,
                   bool copy, TDateTime date, const QColor &outdatedColor, TPlannerPictures *pictures)
{
    if (columns.Count() == 0)
        return -1;
    const QDate day = PlannerDayOf(columns, date == 0 ? entry.GetStartDate() : date);
    // A repeat's copies leave the link to the start day's item alone.
    if (!copy)
        entry.PlannerItem = nullptr;
    const int column = columns.IndexOf(day);
    if (column < 0)
        return -1;
    return PlacePlannerItem(planner, PlannerItemOf(planner, entry, outdatedColor, pictures), column, copy);
}

void FillPlanner(TDayPlanner &planner, const TPlannerColumns &columns, TSymbianCalendar *calendar,
                 const TPlannerFillSettings &settings)
{
    TPlannerPictures pictures;
    planner.BeginUpdate();
    planner.ClearItems();
    // The shown days once, as day values: a repeat is asked only about the
    // days after its start and up to its end, so that the many entries that
    // start after the shown days, or ended before them, cost nothing per day.
    std::vector<TDateTime> shownDays;
    shownDays.reserve(size_t(columns.Count()));
    for (int c = 0; c < columns.Count(); ++c)
        shownDays.push_back(DateToDays(columns.Items(c)->Day()));
    if (calendar) {
        for (int i = 0; i < calendar->GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
            entry->PlannerItem = nullptr;
            if (!EntryMatchesFilter(settings.EntryFilter, *entry) ||
                !EntryMatchesLocation(quint8(settings.FilterLocation), entry->GetStorage()))
                continue;
            // A repeating entry falls on many days of a month: its texts are
            // made once and each day's item is a copy.
            std::optional<TPlannerItem> made;
            const auto place = [&](const QDate &day, bool copy) {
                const int column = columns.IndexOf(day);
                if (column < 0)
                    return;
                if (!made)
                    made = PlannerItemOf(planner, *entry, settings.OutdatedColor, &pictures);
                PlacePlannerItem(planner, *made, column, copy);
            };
            place(PlannerDayOf(columns, entry->GetStartDate()), false);
            if (!entry->GetRepeating())
                continue;
            const TDateTime startDay = DateToDays(DatePart(entry->GetStartDate()));
            for (const TDateTime day : shownDays) {
                if (day > startDay && day <= entry->RepEndDate && entry->OccursOn(true, day))
                    place(PlannerDayOf(columns, day), true);
            }
        }
    }
    planner.EndUpdate();
}

QSet<QDate> MarkedDaysOfMonth(TSymbianCalendar *calendar, int entryFilter, int year, int month,
                              TDatesIndex *index)
{
    QSet<QDate> marked;
    if (!calendar)
        return marked;
    const QDate first(year, month, 1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    // The entries that fall on one day first: in a full calendar they mark
    // nearly every day, and a repeat is asked only about the days left (its
    // rule is what a month of a large calendar spent its time on, three
    // months at each refresh of the planner).
    std::vector<T7650CalendarBasicEntry *> repeats;
    for (int i = 0; i < calendar->GetCount(); ++i) {
        T7650CalendarBasicEntry *entry = calendar->GetEntry(i);
        if (!EntryMatchesFilter(entryFilter, *entry))
            continue;
        if (entry->GetRepeating()) {
            repeats.push_back(entry);
            continue;
        }
        const QDate start = DatePart(entry->GetStartDate());
        if (start >= first && start <= last)
            marked.insert(start);
    }
    for (T7650CalendarBasicEntry *entry : repeats) {
        if (marked.size() == first.daysInMonth())
            break;
        const QDate start = DatePart(entry->GetStartDate());
        if (start > last)
            continue;
        for (QDate day = std::max(first, start); day <= last; day = day.addDays(1)) {
            const TDateTime value = DateToDays(day);
            // No day after the repeat's end is one of its days.
            if (day > start && value > entry->RepEndDate)
                break;
            if (!marked.contains(day) && entry->OccursOn(true, value))
                marked.insert(day);
        }
    }
    if (index) {
        index->Items.clear();
        for (const QDate &day : marked)
            index->Items.append(DateToDays(day));
        std::sort(index->Items.begin(), index->Items.end());
    }
    return marked;
}

QString PlannerDateTimeText(T7650CalendarBasicEntry &entry)
{
    const QDateTime start = DecodeDateTime(entry.GetStartDate());
    const QDateTime end = DecodeDateTime(entry.GetEndDate());
    const QLocale c = QLocale::c();
    QString text = c.toString(start.date(), QStringLiteral("d MMM yyyy"));
    if (end.date() != start.date())
        text += QStringLiteral(" - ") + c.toString(end.date(), QStringLiteral("d MMM yyyy"));
    text += QStringLiteral(", ") + start.time().toString(QStringLiteral("hh:mm"));
    if (end.time() != start.time())
        text += QStringLiteral(" - ") + end.time().toString(QStringLiteral("hh:mm"));
    return text;
}

QString PlannerAlarmText(T7650CalendarBasicEntry &entry)
{
    if (!entry.GetHasAlarm())
        return {};
    const QDateTime alarm = DecodeDateTime(entry.GetAlarmDateTime());
    if (alarm.date() == DatePart(entry.GetStartDate()))
        return alarm.time().toString(QStringLiteral("hh:mm"));
    return QLocale::c().toString(alarm.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral("  ") +
           alarm.time().toString(QStringLiteral("hh:mm"));
}

QString PlannerItemHint(T7650CalendarBasicEntry &entry)
{
    return QLocale().toString(DecodeDateTime(entry.GetStartDate()), QLocale::ShortFormat) + QLatin1Char(' ') +
           entry.GetText();
}
