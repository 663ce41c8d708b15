// The calendar section's exchange: appointments of the mail database read
// into events, handed to the calendar window's import, and the window's
// export events written back as appointments with their instances.

#include "exchange/notes/LotusData.h"
#include "exchange/notes/LotusItems.h"

#include "link/core/TraceLog.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using Zandrel::ENotesAutomationError;
using Zandrel::INotesDocument;
using Zandrel::TNotesValue;
using Zandrel::TNotesValues;

namespace {

const QString LotusFormula = QStringLiteral("form=\"Appointment\"");
// The last day a date-time of the program can hold.
const QDate LotusLastDate(9999, 12, 31);
const QDate LotusFirstDate(1, 1, 1);
// The bounds for narrowing 64-bit values to the 32-bit fields of an event: values beyond them are
// held at the limit instead of wrapping round to the other sign.
constexpr qint64 LotusInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 LotusInt32Max = std::numeric_limits<qint32>::max();

// The day of `date` at the time of day of `time`; the date as it is without
// a time to give it one.
QDateTime LotusInstant(TLotusLocalTimes &times, const QDateTime &date, const QDateTime &time)
{
    return time.isValid() ? times.DateWithTime(date, time) : date;
}

// Unit and mode codes are compared in upper case, so a document that holds "w" reads the same as
// one that holds "W".
QString LotusUpper(INotesDocument &document, const QString &name)
{
    return Zandrel::LotusItemText(document, name).toUpper();
}

// The end of a repeat "for n units" from `start`; a damaged count far beyond
// the calendar is held to the last (or first) date there is.
QDateTime LotusRepeatForEnd(const QDateTime &start, qint64 n, const QString &unit)
{
    if (!start.isValid())
        return start;
    const QDate from = start.date();
    const auto clamp = [](qint64 value, qint64 low, qint64 high) { return std::clamp(value, low, high); };
    // How far the month count may go: up to December of the last year and down to January of the
    // first. From March 2024 that is 7975 * 12 + 9 = 95709 months up and 2023 * 12 + 2 = 24278
    // down.
    const qint64 monthsUp = (qint64(LotusLastDate.year()) - from.year()) * 12 + (12 - from.month());
    const qint64 monthsDown = (qint64(from.year()) - LotusFirstDate.year()) * 12 + (from.month() - 1);
    // The days to the first date are zero or negative, so they serve as the lower bound as they
    // stand; n may be negative too.
    if (unit == u"D")
        return start.addDays(clamp(n, from.daysTo(LotusFirstDate), from.daysTo(LotusLastDate)));
    // The division drops the remainder towards zero, so seven times the bound stays inside the
    // calendar: with 10 days left, at most one week is added.
    if (unit == u"W")
        return start.addDays(7 * clamp(n, from.daysTo(LotusFirstDate) / 7, from.daysTo(LotusLastDate) / 7));
    if (unit == u"M")
        return start.addMonths(int(clamp(n, -monthsDown, monthsUp)));
    if (unit == u"Y") {
        const qint64 years = n > 1 ? n - 1 : n;
        // The inner clamp keeps the product with 12 small whatever count the document holds; the
        // outer one then brings it within the months there are, which also makes the cast to int
        // fit.
        return start.addMonths(int(clamp(12 * clamp(years, -10000, 10000), -monthsDown, monthsUp)));
    }
    // An unknown or empty unit adds nothing, so the repeat ends where it starts.
    return start;
}

// Expects the unit in upper case; anything unknown, the empty text included, means no repeat. The
// type lrtMonthlyByDays does not come from here: LotusReadUnitData turns lrtMonthlyByDay into it
// once it has counted the adjust values.
quint8 LotusRepeatTypeOf(const QString &unit)
{
    if (unit == u"C")
        return lrtCustom;
    if (unit == u"D")
        return lrtDaily;
    if (unit == u"W")
        return lrtWeekly;
    if (unit == u"MD")
        return lrtMonthlyByDay;
    if (unit == u"MP")
        return lrtMonthlyByWeekday;
    if (unit == u"YD")
        return lrtYearly;
    return lrtNone;
}

// A monthly repeat's weekday of a week as Notes keeps it, "w.d": the week w
// counted from 1 (5 the last), the weekday d counted from Sunday 0, in
// tenths. Reading and writing go through this pair of functions only, so
// that a rule reads back as it was written.
LotusWeekPosition LotusPositionOf(double value)
{
    // For 2.3 the week is 2 - 1 = 1, and the fraction times 11 is about 3.3, so the day is 3,
    // Wednesday. The event counts weekdays from Monday 0, hence (3 + 6) % 7 = 2. In the same way
    // 5.0 gives week 4 and weekday 6, the last Sunday.
    const double fraction = value - std::trunc(value);
    // Eleven, not ten: a tenth read back from text may lie just below it.
    return {quint8(qint64(std::trunc(value)) - 1), quint8((qint64(std::trunc(fraction * 11)) + 6) % 7)};
}

// The reverse of LotusPositionOf: week 1 with weekday 2 gives "2.3", and week 4 with weekday 6
// gives "5.0". Changing the counting in one of the two without the other breaks the round trip.
QString LotusPositionText(const LotusWeekPosition &position)
{
    return QStringLiteral("%1.%2").arg(position.Week + 1).arg((position.Weekday + 1) % 7);
}

// The unit data that the adjust values and the dates give each repeat type.
void LotusReadUnitData(TLotusEvent &event, const QList<double> &adjust, INotesDocument &document)
{
    LotusRepeatRule &rule = event.RepeatRule;
    // Whole numbers for the day lists. The week positions further down read `adjust` itself,
    // because their tenths carry the weekday.
    QList<qint64> values;
    for (double value : adjust)
        values << qint64(std::trunc(value));
    switch (rule.RepeatType) {
    case lrtDaily:
        rule.DailyInterval = rule.Interval;
        break;
    case lrtWeekly: {
        // The rule's arrays have a fixed size, so values beyond it are dropped here, as in the
        // cases below.
        const qsizetype count = std::min<qsizetype>(values.size(), LotusMaxWeekdays);
        rule.WeekdayCount = quint8(count);
        for (qsizetype i = 0; i < count; ++i)
            rule.Weekdays[i] = quint8(values.at(i));
        // The document's order is not relied on: days listed as 5, 1, 3 are kept as 1, 3, 5.
        std::sort(rule.Weekdays.begin(), rule.Weekdays.begin() + count);
        // A weekly appointment starts at its earliest listed instance. This relies on
        // LotusReadRepeat having sorted the dates, and it comes after the end of a "for n units"
        // repeat was counted from the document's own start.
        if (!event.Dates.isEmpty())
            event.Start = event.Dates.first().Start;
        break;
    }
    case lrtMonthlyByDay:
        if (values.size() == 1) {
            rule.MonthDay = qint32(std::clamp<qint64>(values.first(), LotusInt32Min, LotusInt32Max));
        } else {
            // No adjust value at all lands here as well as several do; the rule then has a
            // DayCount of 0.
            rule.RepeatType = lrtMonthlyByDays;
            const qsizetype count = std::min<qsizetype>(values.size(), LotusMaxDays);
            rule.DayCount = quint16(count);
            for (qsizetype i = 0; i < count; ++i)
                rule.Days[i] = quint16(values.at(i));
        }
        break;
    case lrtMonthlyByWeekday: {
        const qsizetype count = std::min<qsizetype>(adjust.size(), LotusMaxWeekPositions);
        for (qsizetype i = 0; i < count; ++i)
            rule.Positions[i] = LotusPositionOf(adjust.at(i));
        // Week 255 closes the list, and LotusPositionText's caller stops at it. With a full list
        // the mark goes to index LotusMaxWeekPositions, so the array needs one place more than
        // that constant.
        rule.Positions[count].Week = 255;
        break;
    }
    case lrtYearly: {
        // A yearly rule takes its day from the start date of the repeat and not from the adjust
        // values; month and day 0 stand for a missing date.
        const QDateTime start = Zandrel::LotusItemDateTime(document, QStringLiteral("RepeatStartDate"));
        rule.Month = start.isValid() ? start.date().month() : 0;
        rule.Day = start.isValid() ? start.date().day() : 0;
        break;
    }
    default:
        break;
    }
}

void LotusReadRepeat(TLotusEvent &event, INotesDocument &document)
{
    // The order of the steps below matters: dates are read and sorted, then type, interval and end
    // are set, and LotusReadUnitData comes last because it uses the first date, the type and the
    // interval.
    event.UNID = Zandrel::LotusItemText(document, QStringLiteral("ApptUNID")).toUtf8();
    QList<QDateTime> starts;
    // RepeatInstanceDates is a fallback for a document that lacks the RepeatDates item; an item
    // that is present but empty still counts as present.
    if (document.HasItem(QStringLiteral("RepeatDates")))
        starts = Zandrel::LotusItemDateTimes(document, QStringLiteral("RepeatDates"));
    else if (document.HasItem(QStringLiteral("RepeatInstanceDates")))
        starts = Zandrel::LotusItemDateTimes(document, QStringLiteral("RepeatInstanceDates"));
    // The items list starts only, so the instances read here have no valid end.
    for (const QDateTime &start : std::as_const(starts))
        event.Dates << LotusDateRange{start, QDateTime()};
    // Earliest first, as the weekly case of LotusReadUnitData takes the first date for the start
    // of the appointment.
    std::stable_sort(event.Dates.begin(), event.Dates.end(), [](const LotusDateRange &a, const LotusDateRange &b) {
        return a.Start != b.Start ? a.Start < b.Start : a.End < b.End;
    });
    LotusRepeatRule &rule = event.RepeatRule;
    rule.RepeatType = LotusRepeatTypeOf(LotusUpper(document, QStringLiteral("RepeatUnit")));
    const QList<double> adjust = Zandrel::LotusItemNumbers(document, QStringLiteral("RepeatAdjust"));
    rule.Interval = Zandrel::LotusItemInteger(document, QStringLiteral("RepeatInterval"));
    const QString how = LotusUpper(document, QStringLiteral("RepeatHow"));
    // The end of the event now becomes the end of the repeat. A start on 5 March with RepeatFor 10
    // and unit "D" ends on 15 March at the same time of day. With neither "F" nor "U" the end read
    // from EndDateTime stays.
    if (how == u"F") {
        event.End = LotusRepeatForEnd(event.Start, Zandrel::LotusItemInteger(document, QStringLiteral("RepeatFor")),
                                      LotusUpper(document, QStringLiteral("RepeatForUnit")));
    } else if (how == u"U") {
        event.End = Zandrel::LotusItemDateTime(document, QStringLiteral("RepeatUntil"));
    }
    // Overrides the unit read above, and has to do so before the unit data is read: a custom rule
    // takes none and goes by its listed dates.
    if (Zandrel::LotusItemFlag(document, QStringLiteral("RepeatFromEnd")))
        rule.RepeatType = lrtCustom;
    LotusReadUnitData(event, adjust, document);
}

// One appointment document as an event; `repeating` tells which list it
// joins.
std::unique_ptr<TLotusEvent> LotusReadEvent(INotesDocument &document, bool &repeating)
{
    auto event = std::make_unique<TLotusEvent>();
    event->Index = -1;
    // A response is not taken for a repeating appointment even if it carries the Repeats item; it
    // goes to the single ones, where LoadEvents can match it with its parent.
    repeating = Zandrel::LotusItemFlag(document, QStringLiteral("Repeats")) && !document.IsResponse();
    event->Location = Zandrel::LotusItemText(document, QStringLiteral("Location"));
    event->Subject = Zandrel::LotusItemText(document, QStringLiteral("Subject"));
    event->Body = Zandrel::LotusItemText(document, QStringLiteral("Body"));
    event->Start = Zandrel::LotusItemDateTime(document, QStringLiteral("StartDateTime"));
    event->End = Zandrel::LotusItemDateTime(document, QStringLiteral("EndDateTime"));
    // The times of day are kept apart before LotusReadRepeat may change Start and End: for a
    // repeating appointment End becomes the end of the repeat, and EndTime alone still tells when
    // an instance ends.
    event->StartTime = LotusTimePart(event->Start);
    event->EndTime = LotusTimePart(event->End);
    const qint32 type = Zandrel::LotusItemInteger(document, QStringLiteral("AppointmentType"));
    // Types 0 to 4 are kept, and any other number becomes 5, which LotusViewIcon and FillDocument
    // treat like 3.
    event->EventType = quint8(type >= 0 && type <= 4 ? type : 5);
    event->Alarm = Zandrel::LotusItemFlag(document, QStringLiteral("$Alarm"));
    // Held in 64 bits, since the unit factor below can take a 32-bit number out of its range.
    qint64 offset = Zandrel::LotusItemInteger(document, QStringLiteral("$AlarmOffset"));
    event->AlarmSound = !Zandrel::LotusItemText(document, QStringLiteral("$AlarmSound")).isEmpty();
    if (document.HasItem(QStringLiteral("$AlarmUnit"))) {
        // The first letter decides, and the event keeps minutes: an offset of 2 with "D" becomes
        // 2880, 3 with "H" becomes 180, and any other unit counts as minutes.
        const QString unit = Zandrel::LotusItemText(document, QStringLiteral("$AlarmUnit")).left(1).toUpper();
        offset *= unit == u"D" ? 1440 : unit == u"H" ? 60 : 1;
    }
    event->AlarmOffset = qint32(std::clamp<qint64>(offset, LotusInt32Min, LotusInt32Max));
    event->RepeatRule.RepeatType = lrtNone;
    if (repeating) {
        LotusReadRepeat(*event, document);
    } else if (document.HasItem(QStringLiteral("ApptUNID"))) {
        // The identity ties single documents to a repeating appointment in LoadEvents. A response
        // without an ApptUNID of its own goes by its parent's; a document with neither keeps an
        // empty one.
        event->UNID = Zandrel::LotusItemText(document, QStringLiteral("ApptUNID")).toUtf8();
    } else if (document.IsResponse()) {
        event->UNID = document.ParentDocumentUNID().toUtf8();
    }
    return event;
}

// Both ends of the range count as inside, and an invalid date-time is never inside.
bool LotusWithin(const QDateTime &value, const LotusDateRange &range)
{
    return value.isValid() && range.Start <= value && value <= range.End;
}

void LotusAppendText(INotesDocument &document, const QString &name, const QString &text)
{
    document.AppendItemValue(name, {Zandrel::LotusTrimmedText(text)});
}

void LotusAppendInteger(INotesDocument &document, const QString &name, qint32 value)
{
    document.AppendItemValue(name, {value});
}

void LotusAppendDateTime(INotesDocument &document, const QString &name, const QDateTime &value)
{
    document.AppendItemValue(name, {value});
}

void LotusAppendTexts(INotesDocument &document, const QString &name, const QStringList &texts)
{
    TNotesValues values;
    for (const QString &text : texts)
        values << TNotesValue(text);
    // Notes keeps an empty list as one empty text.
    if (values.isEmpty())
        values << TNotesValue(QString());
    document.AppendItemValue(name, values);
}

// The item "_ViewIcon" of each appointment type; -1: none.
int LotusViewIcon(quint8 type)
{
    switch (type) {
    case 0:
        return 160;
    case 1:
        return 63;
    case 2:
        return 9;
    case 3:
    case 5:
        return 158;
    case 4:
        return 10;
    default:
        return -1;
    }
}

// The identity an existing document is indexed and deleted by: its own ApptUNID, or for an
// instance written without one the parent named in $Ref. The presence of the item decides, so an
// empty ApptUNID does not fall back to $Ref.
QString LotusDocumentUNID(INotesDocument &document)
{
    return document.HasItem(QStringLiteral("ApptUNID")) ? Zandrel::LotusItemText(document, QStringLiteral("ApptUNID"))
                                                        : Zandrel::LotusItemText(document, QStringLiteral("$Ref"));
}

} // namespace

// Replaces the loaded events with those of the mail calendar, the repeating appointments first and
// the single ones after them. Two lists are needed because a single document can only be judged
// once the identities of all repeating ones are known. Without a collection the list is left
// empty.
void TLotusCalendar::LoadEvents()
{
    ClearEvents();
    const auto documents = Collection();
    if (!documents)
        return;
    const int count = documents->Count();
    std::vector<std::unique_ptr<TLotusEvent>> repeating;
    std::vector<std::unique_ptr<TLotusEvent>> single;
    // Notes numbers the documents of a collection from 1, while the progress counts from 0.
    for (int i = 1; i <= count; ++i) {
        Storage.DoProcess(this, lpsCalendarStep, i - 1, count);
        const auto document = documents->GetNthDocument(i);
        if (!document)
            continue;
        bool repeats = false;
        auto event = LotusReadEvent(*document, repeats);
        event->Calendar = this;
        (repeats ? repeating : single).push_back(std::move(event));
    }
    // Instances and responses of a repeating appointment are in it already.
    QSet<QByteArray> repeatingIds;
    for (const auto &event : repeating)
        repeatingIds.insert(event->UNID);
    Events = std::move(repeating);
    for (auto &event : single) {
        // Drops a single document whose identity belongs to a repeating appointment, which would
        // otherwise come in twice: once as a listed date and once on its own.
        if (!repeatingIds.contains(event->UNID))
            Events.push_back(std::move(event));
    }
}

// Hands the events one by one to the callback, with their position and number and the caller's
// `value` passed through. With `loadFirst` false it works on what LoadEvents left earlier. Without
// a callback nothing happens, not even loading or progress.
void TLotusCalendar::ExportAll(const LotusDateRange &range, int value, bool loadFirst,
                               const TLotusExportCallback &callback)
{
    if (!callback)
        return;
    Storage.DoProcess(this, lpsStart, 0, 0);
    if (loadFirst)
        LoadEvents();
    std::vector<std::unique_ptr<TLotusEvent>> work;
    // A range whose ends are equal asks for every event; two invalid date-times are equal too, so
    // a default range does the same.
    if (range.Start != range.End) {
        work = SelectEvents(range, TSelectMode::StartOrEnd);
    } else {
        // The walk runs over copies, so it does not depend on the event list, which the callback
        // can reach through the calendar it is given. Index keeps the place of the original in
        // that list.
        for (size_t i = 0; i < Events.size(); ++i) {
            auto copy = std::make_unique<TLotusEvent>();
            Events[i]->CopyTo(*copy, true);
            copy->Calendar = this;
            copy->Index = int(i);
            work.push_back(std::move(copy));
        }
    }
    TLotusEvent scratch;
    scratch.Calendar = this;
    scratch.Index = 0;
    const int count = int(work.size());
    for (int i = 0; i < count; ++i) {
        // The try stands inside the loop, so an event that fails is logged and the next one still
        // gets its turn. A callback that returns false ends the loop, and the closing progress
        // step is sent all the same.
        try {
            // The callback gets a scratch event filled anew in each round, so what it changes
            // there does not reach the working copies.
            work[i]->CopyTo(scratch, true);
            if (!callback(i, count, value, *this, scratch))
                break;
            Storage.DoProcess(this, lpsEventHandedOn, i, count, scratch.Subject);
        } catch (...) {
            CallLogger.Log(QStringLiteral("Notes calendar: an event failed on import: %1")
                               .arg(Zandrel::CurrentExceptionMessage()));
            Storage.LogError(QStringLiteral("TLotusCalendar.ExportAll Error while processing record..."));
        }
    }
    Storage.DoProcess(this, lpsDone, 0, 0);
}

std::vector<std::unique_ptr<TLotusEvent>> TLotusCalendar::SelectEvents(const LotusDateRange &range,
                                                                       TSelectMode mode) const
{
    // A range shorter than about nine seconds takes every instance.
    const bool any = !range.Start.isValid() || !range.End.isValid() || range.Start.msecsTo(range.End) < 8640;
    // StartOrEnd takes dates that touch the range with either end: for March, an appointment from
    // 28 February 23:00 to 1 March 01:00 is taken by its end, while StartAndEnd leaves it out.
    // Instances read from a document have no end and so match by their start.
    const auto matches = [&](const LotusDateRange &dates) {
        const bool start = LotusWithin(dates.Start, range);
        const bool end = LotusWithin(dates.End, range);
        return any || (mode == TSelectMode::StartAndEnd ? start && end : start || end);
    };
    std::vector<std::unique_ptr<TLotusEvent>> selected;
    // The returned pointer stays good while the list grows, as the list moves only the owning
    // pointers and not the events.
    const auto selectCopyOf = [&selected](const TLotusEvent &event) {
        auto made = std::make_unique<TLotusEvent>();
        event.CopyTo(*made, false);
        made->Calendar = event.Calendar;
        made->Index = event.Index;
        selected.push_back(std::move(made));
        return selected.back().get();
    };
    for (const auto &event : Events) {
        // An appointment without instance dates, a one-off one, is its own
        // one instance; it goes on without dates, as when every event is
        // asked for.
        if (event->Dates.isEmpty()) {
            if (matches({event->Start, event->End}))
                selectCopyOf(*event);
            continue;
        }
        // The copy is made at the first matching instance and collects the later ones, so an
        // appointment appears once with just its matching dates, and not at all when none match.
        TLotusEvent *copy = nullptr;
        for (const LotusDateRange &dates : std::as_const(event->Dates)) {
            if (!matches(dates))
                continue;
            if (!copy)
                copy = selectCopyOf(*event);
            copy->Dates << dates;
        }
    }
    return selected;
}

// Returns an open database or throws, so callers use the result without a check of their own.
std::shared_ptr<Zandrel::INotesDatabase> TLotusCalendar::Database()
{
    const TLotusValue slot = GetSectionObject();
    const auto *db = std::get_if<std::shared_ptr<Zandrel::INotesDatabase>>(&slot);
    if (!db || !*db)
        throw ENotesAutomationError(QStringLiteral("TCustomLotusSection.Collection : object \"db\" is empty."));
    return *db;
}

// Groups the documents now in Notes by identity, so that WriteEvent need not search the whole
// calendar for each event. The known flag goes up only after a full walk: if reading throws, it
// stays down and the half-filled index is not used.
void TLotusCalendar::IndexOldCopies()
{
    oldCopies_.clear();
    oldCopiesKnown_ = false;
    const auto documents = Collection();
    const int count = documents ? documents->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        if (const auto document = documents->GetNthDocument(i)) {
            const QString unid = LotusDocumentUNID(*document);
            // Documents without an identity are left out; they cannot be recognised as an earlier
            // copy of anything.
            if (!unid.isEmpty())
                oldCopies_[unid.toUtf8()] << document;
        }
    }
    oldCopiesKnown_ = true;
}

// Writes the collected export events and returns whether all went without an error. `error` may be
// null; otherwise it receives the first error, or an empty text on success. Later errors go to the
// logs only. The export events are cleared in either case, so a new attempt has to build them
// again.
bool TLotusCalendar::SaveEvents(QString *error)
{
    Storage.DoProcess(this, lpsSaveStart, 0, 0);
    const TLotusLocalTimes::TSaveScope sameTimes(localTimes_);
    QString firstError;
    const auto fail = [&](const QString &text) {
        CallLogger.Log(text);
        Storage.LogError(text);
        if (firstError.isEmpty())
            firstError = text;
    };
    std::shared_ptr<Zandrel::INotesDatabase> database;
    try {
        database = Database();
        // One write of the mail database for the whole export where it
        // lies in one file; Notes saves each document anyway.
        database->BeginUpdate();
        IndexOldCopies();
    } catch (...) {
        fail(QCoreApplication::translate("LotusCalendar", "The Notes calendar cannot be read: %1")
                 .arg(Zandrel::CurrentExceptionMessage()));
    }
    const int count = int(ExportEvents.size());
    // Without a valid index the loop does not go on, as the earlier copies to be replaced would
    // not be known. This also skips the loop when the database could not be opened.
    for (int i = 0; i < count && oldCopiesKnown_; ++i) {
        TExportLotusEvent &event = *ExportEvents[i];
        if (!event.Saved) {
            try {
                WriteEvent(event);
            } catch (...) {
                // One appointment that fails does not stop the rest; its error is noted and the
                // loop goes on with a fresh index.
                fail(QCoreApplication::translate("LotusCalendar",
                                                 "The appointment \"%1\" cannot be written to Notes: %2")
                         .arg(event.Subject, Zandrel::CurrentExceptionMessage()));
                // The next event needs an index of what Notes holds now.
                try {
                    IndexOldCopies();
                } catch (...) {
                    fail(QCoreApplication::translate("LotusCalendar", "The Notes calendar cannot be read: %1")
                             .arg(Zandrel::CurrentExceptionMessage()));
                }
            }
        }
        Storage.DoProcess(this, lpsEventWritten, i, count);
    }
    // Null only if the database could not be got at all. Ending the update and refreshing the
    // views have separate handlers, so a failure of the first does not keep the views from being
    // refreshed.
    if (database) {
        try {
            database->EndUpdate();
        } catch (...) {
            fail(QCoreApplication::translate("LotusCalendar", "The Notes calendar cannot be saved: %1")
                     .arg(Zandrel::CurrentExceptionMessage()));
        }
        try {
            const auto views = database->Views();
            for (const auto &view : views.Items)
                view->Refresh();
        } catch (...) {
            fail(QCoreApplication::translate("LotusCalendar", "The Notes calendar views cannot be refreshed: %1")
                     .arg(Zandrel::CurrentExceptionMessage()));
        }
    }
    Storage.DoProcess(this, lpsDone, 0, 0);
    ClearExportEvents();
    oldCopies_.clear();
    oldCopiesKnown_ = false;
    newResponses_.clear();
    if (error)
        *error = firstError;
    return firstError.isEmpty();
}

// Replaces the earlier copies of an appointment by a new one: it collects the old documents, saves
// the new instances and then the appointment, and only then removes the old. A failure before the
// appointment is saved thus leaves the earlier copies in Notes. Errors are passed on to the
// caller.
void TLotusCalendar::WriteEvent(TExportLotusEvent &event)
{
    // The index is missing outside SaveEvents, after DeleteByUNID and after a failed write.
    if (!oldCopiesKnown_)
        IndexOldCopies();
    // The earlier copies as they stand before anything new is saved: the
    // new appointment takes the same identity, so they could not be told
    // apart afterwards.
    std::vector<std::shared_ptr<INotesDocument>> old;
    if (!event.UNID.isEmpty()) {
        for (const auto &document : oldCopies_.value(event.UNID)) {
            const auto responses = document->Responses();
            // Responses go into the list ahead of their parent, so the instances are removed
            // before the appointment they hang on.
            for (int i = 1; responses && i <= responses->Count(); ++i) {
                if (auto response = responses->GetNthDocument(i))
                    old.push_back(std::move(response));
            }
            old.push_back(document);
        }
    }

    // An appointment without an identity would leave its instances without
    // a parent to be known by.
    if (event.UNID.isEmpty())
        event.UNID = NewUNID();
    // FillDocument collects the instances of this appointment here by way of WriteRepeatInstances;
    // leftovers of another one would be saved with it.
    newResponses_.clear();
    QStringList savedResponses;
    try {
        event.Document = Database()->CreateDocument();
        FillDocument(event, event, nullptr);
        // The instances first and the appointment last: until it is saved
        // nothing shows the new copy as an appointment of its own.
        for (const auto &response : newResponses_) {
            // The id is noted before the save, so an instance whose save fails part way is also
            // looked for in the clean-up.
            savedResponses << response->UniversalID();
            response->Save(true, false, true);
        }
        event.Document->Save(true, false, true);
    } catch (...) {
        newResponses_.clear();
        event.Document.reset();
        // Notes may now hold other documents than the index says. RemoveHalfMade keeps its own
        // errors to itself, so the exception passed on below is the one that stopped the write.
        oldCopiesKnown_ = false;
        RemoveHalfMade(savedResponses);
        throw;
    }
    newResponses_.clear();
    // Set as soon as the appointment is stored: a later failure to compute the form or remove old
    // copies does not make it unwritten.
    event.Saved = true;
    try {
        event.Document->ComputeWithForm(true, false);
    } catch (...) {
        // The appointment is saved with the items written here; the form's
        // own fields are Notes' to compute when it is opened.
        CallLogger.Log(QStringLiteral("Notes calendar: computing the form failed: %1")
                           .arg(Zandrel::CurrentExceptionMessage()));
    }

    try {
        for (const auto &document : old)
            document->Remove(true);
    } catch (...) {
        oldCopiesKnown_ = false;
        throw;
    }
    // From here on the document just written is the earlier copy: another event with the same
    // identity in this run would replace it.
    if (!event.UNID.isEmpty())
        oldCopies_[event.UNID] = {event.Document};
}

// Takes back the instances already saved for an appointment whose write failed. It runs while that
// failure is being handled, so its own errors are logged and not thrown.
void TLotusCalendar::RemoveHalfMade(const QStringList &responseIds)
{
    if (responseIds.isEmpty())
        return;
    try {
        const auto documents = Collection();
        // Backwards, so that a removal does not shift the documents still to be visited;
        // DeleteByUNID walks the same way.
        for (int i = documents ? documents->Count() : 0; i >= 1; --i) {
            const auto document = documents->GetNthDocument(i);
            if (document && document->IsResponse() && responseIds.contains(document->UniversalID()))
                document->Remove(true);
        }
    } catch (...) {
        Storage.LogError(
            QCoreApplication::translate("LotusCalendar",
                                        "The instances of an appointment that could not be written are left in "
                                        "Notes: %1")
                .arg(Zandrel::CurrentExceptionMessage()));
    }
}

// Removes every document that goes by this identity, the responses of each before the document
// itself. The index of old copies no longer fits afterwards, so the next write builds it again.
void TLotusCalendar::DeleteByUNID(const QByteArray &unid)
{
    const auto documents = Collection();
    for (int i = documents ? documents->Count() : 0; i >= 1; --i) {
        const auto document = documents->GetNthDocument(i);
        if (!document || LotusDocumentUNID(*document).toUtf8() != unid)
            continue;
        if (const auto responses = document->Responses())
            responses->RemoveAll(true);
        document->Remove(true);
    }
    oldCopiesKnown_ = false;
}

// Fills the document of `target`. For the appointment itself both events are the same object and
// `range` is null; for an instance `target` is the copy made by WriteRepeatInstances and `range`
// its dates. An instance takes the last branch, so the calls do not nest any deeper.
void TLotusCalendar::FillDocument(TExportLotusEvent &event, TExportLotusEvent &target, const LotusDateRange *range)
{
    // A repeating appointment's End is the end of the repeat, so both ends of its span are put on
    // the start day: 09:00 to 10:00 from 3 March until 30 June is written as 3 March 09:00 to 3
    // March 10:00. A single one uses its own two dates, and an instance its range as given.
    LotusDateRange span;
    if (range)
        span = *range;
    else if (target.RepeatRule.RepeatType != lrtNone)
        span = {localTimes_.DateWithTime(target.Start, target.StartTime),
                localTimes_.DateWithTime(target.Start, target.EndTime)};
    else
        span = {LotusInstant(localTimes_, target.Start, target.StartTime),
                LotusInstant(localTimes_, target.End, target.EndTime)};

    INotesDocument &document = *target.Document;
    LotusAppendText(document, QStringLiteral("Form"), QStringLiteral("Appointment"));
    LotusAppendText(document, QStringLiteral("Alarms"), target.Alarm ? QStringLiteral("1") : QString());
    if (target.Alarm) {
        LotusAppendInteger(document, QStringLiteral("$Alarm"), 1);
        // The offset of an event is in minutes, so two days go out as 2880 with "M" and are read
        // back as 2880.
        LotusAppendText(document, QStringLiteral("$AlarmUnit"), QStringLiteral("M"));
        LotusAppendText(document, QStringLiteral("$AlarmDescription"), target.Subject);
        LotusAppendInteger(document, QStringLiteral("$AlarmOffset"), target.AlarmOffset);
    }
    if (const int icon = LotusViewIcon(target.EventType); icon >= 0) {
        LotusAppendInteger(document, QStringLiteral("_ViewIcon"), icon);
        // Type 5, the mark for an unknown type, goes out as 3. A type above 5 has no icon and gets
        // neither item.
        LotusAppendText(document, QStringLiteral("AppointmentType"),
                        QString::number(target.EventType == 5 ? 3 : target.EventType));
    }
    LotusAppendText(document, QStringLiteral("Body"), target.Body);
    LotusAppendDateTime(document, QStringLiteral("EndDate"), localTimes_.DatePart(span.End));
    LotusAppendDateTime(document, QStringLiteral("EndTime"), localTimes_.TimePart(span.End));
    LotusAppendDateTime(document, QStringLiteral("EndDateTime"), span.End);
    LotusAppendText(document, QStringLiteral("Location"), target.Location);
    LotusAppendInteger(document, QStringLiteral("SequenceNum"), 1);
    LotusAppendDateTime(document, QStringLiteral("StartDate"), localTimes_.DatePart(span.Start));
    LotusAppendDateTime(document, QStringLiteral("StartTime"), localTimes_.TimePart(span.Start));
    LotusAppendDateTime(document, QStringLiteral("StartDateTime"), span.Start);
    LotusAppendText(document, QStringLiteral("Subject"), target.Subject);
    LotusAppendDateTime(document, QStringLiteral("$Revisions"), localTimes_.Now());

    if (&target == &event) {
        const QString unid = QString::fromUtf8(event.UNID);
        // The document's own id and ApptUNID are the same text, so the next export finds this copy
        // by it. It has to be set before the instances are made, because they refer to their
        // parent by id.
        document.SetUniversalID(unid);
        LotusAppendText(document, QStringLiteral("ApptUNID"), unid);
        if (event.Dates.isEmpty()) {
            LotusAppendDateTime(document, QStringLiteral("CalendarDateTime"), span.Start);
        } else {
            LotusAppendText(document, QStringLiteral("$CSFlags"), QStringLiteral("c"));
            WriteRepeatInstances(event);
            WriteRepeatItems(event);
        }
    } else {
        LotusAppendText(document, QStringLiteral("$RefOptions"), QStringLiteral("1"));
        LotusAppendText(document, QStringLiteral("$CSFlags"), QStringLiteral("i"));
    }
}

// Makes one response document for each date of the appointment and lists the dates in the
// appointment itself. The responses are only collected here; WriteEvent saves them, ahead of the
// appointment.
void TLotusCalendar::WriteRepeatInstances(TExportLotusEvent &event)
{
    const auto database = Database();
    TNotesValues starts;
    for (const LotusDateRange &entry : std::as_const(event.Dates)) {
        TExportLotusEvent copy;
        copy.Calendar = event.Calendar;
        copy.Index = event.Index;
        copy.EventType = event.EventType;
        copy.UNID = event.UNID;
        copy.StartTime = event.StartTime;
        copy.EndTime = event.EndTime;
        copy.AlarmOffset = event.AlarmOffset;
        copy.Alarm = event.Alarm;
        copy.AlarmSound = event.AlarmSound;
        copy.RepeatRule = event.RepeatRule;
        copy.Location = event.Location;
        copy.Subject = event.Subject;
        copy.Body = event.Body;
        copy.InstanceDate = entry.Start;
        // The instance takes its day from the date and its times from the appointment, so both
        // ends fall on the same day.
        copy.Start = localTimes_.DateWithTime(copy.InstanceDate, copy.StartTime);
        copy.End = localTimes_.DateWithTime(copy.InstanceDate, copy.EndTime);
        copy.Document = database->CreateDocument();
        copy.Document->MakeResponse(*event.Document);
        FillDocument(event, copy, &entry);
        LotusAppendDateTime(*copy.Document, QStringLiteral("CalendarDateTime"), entry.Start);
        // The copy ends with this round of the loop; the list keeps its document until WriteEvent
        // has saved it.
        newResponses_.push_back(copy.Document);
        starts << TNotesValue(entry.Start);
    }
    // Both items get the same list; LotusReadRepeat looks at RepeatDates first.
    event.Document->AppendItemValue(QStringLiteral("RepeatDates"), starts);
    event.Document->AppendItemValue(QStringLiteral("RepeatInstanceDates"), starts);
}

void TLotusCalendar::WriteRepeatItems(TExportLotusEvent &event)
{
    INotesDocument &document = *event.Document;
    const LotusRepeatRule &rule = event.RepeatRule;
    LotusAppendText(document, QStringLiteral("Repeats"), rule.RepeatType != lrtNone ? QStringLiteral("1") : QString());
    // The end goes out as a date, whatever form it was read in: a repeat read as "for 10 days" has
    // had its end worked out by LotusRepeatForEnd.
    LotusAppendText(document, QStringLiteral("RepeatHow"), QStringLiteral("U"));
    LotusAppendDateTime(document, QStringLiteral("RepeatUntil"), event.End);
    LotusAppendText(document, QStringLiteral("RepeatFromEnd"), QStringLiteral("0"));
    // LotusReadUnitData reads the month and day of a yearly rule back from this item.
    LotusAppendDateTime(document, QStringLiteral("RepeatStartDate"), event.Start);
    // A null `adjust` leaves RepeatAdjust out, as for the yearly rule, while an empty list still
    // writes the item with one empty text.
    const auto unitWithInterval = [&](const QString &unit, const QStringList *adjust) {
        LotusAppendText(document, QStringLiteral("RepeatUnit"), unit);
        if (adjust)
            LotusAppendTexts(document, QStringLiteral("RepeatAdjust"), *adjust);
        LotusAppendInteger(document, QStringLiteral("RepeatInterval"), rule.Interval);
    };
    switch (rule.RepeatType) {
    case lrtDaily:
        LotusAppendText(document, QStringLiteral("RepeatUnit"), QStringLiteral("D"));
        LotusAppendInteger(document, QStringLiteral("RepeatInterval"), rule.DailyInterval);
        break;
    case lrtWeekly: {
        QStringList days;
        for (int i = 0; i < std::min<int>(rule.WeekdayCount, LotusMaxWeekdays); ++i)
            days << QString::number(rule.Weekdays[i]);
        unitWithInterval(QStringLiteral("W"), &days);
        break;
    }
    case lrtMonthlyByDay: {
        QStringList days;
        for (int day = 1; day <= 31; ++day) {
            // The flags count from 0 and the days from 1: flags 0 and 14 give "1" and "15".
            if (rule.DayFlags[day - 1])
                days << QString::number(day);
        }
        unitWithInterval(QStringLiteral("MD"), &days);
        break;
    }
    case lrtMonthlyByWeekday: {
        QStringList positions;
        // Stops at the closing mark of week 255 or at the limit, whichever comes first.
        for (int i = 0; i < LotusMaxWeekPositions && rule.Positions[i].Week != 255; ++i)
            positions << LotusPositionText(rule.Positions[i]);
        unitWithInterval(QStringLiteral("MP"), &positions);
        break;
    }
    case lrtYearly:
        unitWithInterval(QStringLiteral("YD"), nullptr);
        break;
    case lrtCustom:
        // A custom rule has neither adjust values nor an interval; its days stand in RepeatDates
        // alone.
        LotusAppendText(document, QStringLiteral("RepeatUnit"), QStringLiteral("C"));
        break;
    default:
        break;
    }
    LotusAppendText(document, QStringLiteral("RepeatWeekends"), QStringLiteral("D"));
}
