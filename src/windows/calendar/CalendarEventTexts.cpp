/*
 * Turns a calendar entry into what is shown of it: cell texts, picture numbers, labelled lines and
 * the inspector's dump, plus the comparison that orders the list. The functions keep no state
 * between calls; they read the entry and a few switches passed in, and choose by column number,
 * entry kind or entry class. Kind, class and type number are separate values, so a cast is made
 * only after testing the class. Reading an entry may throw: the cell functions then give an empty
 * text or no picture, the comparison gives equal, and the inspector returns the lines it has so
 * far.
 */
#include "windows/calendar/CalendarEventTexts.h"

#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

// The context has to be the one named in the QT_TRANSLATE_NOOP marks of this file, or the lookup
// finds nothing and the English text is shown.
QString EventListTr(const char *text)
{
    return QCoreApplication::translate("TCalendarForm", text);
}

QString ShortDateOf(TDateTime value)
{
    return QLocale().toString(DatePart(value), QLocale::ShortFormat);
}

QString ShortTimeOf(TDateTime value)
{
    return QLocale().toString(TimePart(value), QLocale::ShortFormat);
}

// ApplyListSettings measures the date column with the same two-space gap, so a change here has to
// be made there as well.
QString DateAndTimeOf(TDateTime value)
{
    return ShortDateOf(value) + QStringLiteral("  ") + ShortTimeOf(value);
}

// Gives null for entries of any other class, so callers can test and cast in one step.
T7650CalendarToDo *AsToDo(T7650CalendarBasicEntry &entry)
{
    return entry.EntryClass() == TCalendarEntryClass::ToDo ? static_cast<T7650CalendarToDo *>(&entry) : nullptr;
}

// Date values count days, so a difference can be a fraction. Six hours are 0.25, which a plain
// conversion to int would turn into 0, making the two entries look equal.
int Sign(double difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Compares instead of subtracting, so large values cannot overflow. False and true work as 0 and
// 1.
int ThreeWay(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Joins the repeating flag, the recurrence type and the interval into one text, so a repeating
// entry of type 2 with interval 1 gives 121. Entries that do not repeat begin with 0 and come
// before those that do.
QString RecurrenceSortText(T7650CalendarBasicEntry &entry)
{
    return QString::number(entry.GetRepeating() ? 1 : 0) + QString::number(entry.GetRecurrenceType())
           + QString::number(entry.Interval);
}

// The text is translated with its %d still in place, because that is the form the translation is
// stored under. The number goes in afterwards: a count of 2 gives "Weekly. Every 2 week(s).".
QString FormatCount(const char *text, qint32 count)
{
    return EventListTr(text).replace(QLatin1String("%d"), QString::number(count));
}

QString InspectorDate(TDateTime value)
{
    return QLocale().toString(DecodeDateTime(value), QLocale::ShortFormat);
}

} // namespace

// Makes a subject fit on one line. A carriage return and line feed are replaced as a pair, so they
// leave one space and not two; U+2029 is the Unicode paragraph separator. A lone line feed is left
// as it is.
QString EventSubjectLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QChar(0x2029), QLatin1Char(' '));
    return line;
}

// Columns that have no text, and entries that cannot be read, give an empty string. The list asks
// for many cells, so a bad entry must not let an exception out into the view.
QString EventCellText(T7650CalendarBasicEntry &entry, int column, bool advancedSubject)
{
    try {
        switch (column) {
        case eclSubject: {
            if (advancedSubject)
                return QString();
            QString text = EventSubjectLine(entry.GetText());
            // Only timed entries show their location here, as in "Lunch [Cafe]".
            if (entry.IsTimed() && !entry.Location.isEmpty())
                text += QStringLiteral(" [") + entry.Location + QLatin1Char(']');
            return text;
        }
        case eclDate:
            // Memos, anniversaries and all-day events have no time worth showing, so they get the
            // date alone. A task without a date gets an empty cell, and any other kind, known or
            // not, gets date and time.
            switch (entry.GetEntryKind()) {
            case cekMemo:
            case cekAnniversary:
            case cekAllDayEvent:
                return ShortDateOf(entry.GetDisplayDate());
            case cekTask: {
                T7650CalendarToDo *toDo = AsToDo(entry);
                return toDo && toDo->GetIsDated() ? ShortDateOf(entry.GetDisplayDate()) : QString();
            }
            default:
                return DateAndTimeOf(entry.GetDisplayDate());
            }
        case eclAlarm: {
            if (!entry.GetHasAlarm())
                return QString();
            const TDateTime alarm = entry.GetAlarmDateTime();
            // For a start on 5 May at 10:00, an alarm at 9:45 that day shows as a time alone,
            // while one on 4 May at 18:00 needs its date too.
            return DatePart(alarm) == DatePart(entry.GetStartDate()) ? ShortTimeOf(alarm) : DateAndTimeOf(alarm);
        }
        case eclRecurrence:
            if (!entry.GetRepeating())
                return QString();
            // Types 3 and 4 share the monthly text and types 5 and 6 the yearly one. A repeating
            // entry of any other type shows nothing.
            switch (entry.GetRecurrenceType()) {
            case 1: return FormatCount(QT_TRANSLATE_NOOP("TCalendarForm", "Daily. Every %d day(s)."), entry.Interval);
            case 2:
                return FormatCount(QT_TRANSLATE_NOOP("TCalendarForm", "Weekly. Every %d week(s)."), entry.Interval);
            case 3:
            case 4:
                return FormatCount(QT_TRANSLATE_NOOP("TCalendarForm", "Monthly. Every %d month(s)."), entry.Interval);
            case 5:
            case 6:
                return FormatCount(QT_TRANSLATE_NOOP("TCalendarForm", "Yearly. Every %d year(s)."), entry.Interval);
            default: return QString();
            }
        default:
            return QString();
        }
    } catch (...) {
        return QString();
    }
}

// The picture numbers run against the priorities: 1, which EventLabelledLines calls high, has the
// highest number. Any other priority has no picture.
int PriorityPicture(int priority)
{
    switch (priority) {
    case 1: return 162;
    case 2: return 161;
    case 3: return 160;
    default: return eimNone;
    }
}

int EventCellPicture(T7650CalendarBasicEntry &entry, int column, int filter, bool advancedSubject)
{
    try {
        switch (column) {
        case eclChanged:
            return entry.GetChanged() ? eimChanged : eimNone;
        case eclStorage:
            switch (entry.GetStorage()) {
            case 0: return 79;
            case 1: return 78;
            case 2: return 271;
            default: return eimNone;
            }
        case eclType: {
            // Indexed by entry kind, in the same order as the names in EventKindName. A new kind
            // needs an element in both tables, because both are read up to cekTask.
            static constexpr int kindPictures[] = {17, 256, 19, 17, 16, 256, 159};
            const int kind = entry.GetEntryKind();
            return kind >= 0 && kind <= cekTask ? kindPictures[kind] : eimNone;
        }
        case eclSubject: {
            if (advancedSubject)
                return eimNone;
            // A to-do shows its priority beside the subject, except under the task filter, where
            // the priority column is visible and would repeat it. The notes picture is for the
            // other entries.
            if (T7650CalendarToDo *toDo = AsToDo(entry))
                return filter == cekTask ? eimNone : PriorityPicture(toDo->GetPriority());
            return entry.NotesText.isEmpty() ? eimNone : eimNotes;
        }
        case eclPriority:
            if (T7650CalendarToDo *toDo = AsToDo(entry))
                return PriorityPicture(toDo->GetPriority());
            return eimNone;
        default:
            return eimNone;
        }
    } catch (...) {
        return eimNone;
    }
}

// Has to agree with the cases of CompareEventsBy: a column allowed here but not handled there
// would compare all entries as equal and leave them unsorted.
bool IsSortableEventColumn(int column)
{
    switch (column) {
    case eclStorage:
    case eclType:
    case eclPhoto:
    case eclSubject:
    case eclDate:
    case eclRecurrence:
    case eclCompleted:
    case eclPriority:
        return true;
    default:
        return false;
    }
}

// Returns -1, 0 or 1 for ascending order. For equal values the start date decides, and its sign is
// turned when descending, so that a caller who reverses the result still gets ties with the
// earliest first: -1 becomes 1 here and -1 again after the reversal.
int CompareEventsBy(T7650CalendarBasicEntry &a, T7650CalendarBasicEntry &b, int column, bool descending,
                    int subjectOrder)
{
    try {
        int primary = 0;
        int secondary = 0;
        switch (column) {
        case eclStorage:
            primary = ThreeWay(a.GetStorage(), b.GetStorage());
            secondary = Sign(a.GetStartDate() - b.GetStartDate());
            break;
        case eclType:
            primary = ThreeWay(a.GetEntryKind(), b.GetEntryKind());
            secondary = Sign(a.GetStartDate() - b.GetStartDate());
            break;
        case eclPhoto:
        case eclSubject:
            // The caller has already compared the subjects and passes the result in. The photo
            // column has no order of its own and uses the same one.
            primary = subjectOrder;
            secondary = Sign(a.GetStartDate() - b.GetStartDate());
            break;
        case eclDate:
            return Sign(a.GetStartDate() - b.GetStartDate());
        case eclRecurrence:
            primary = RecurrenceSortText(a).compare(RecurrenceSortText(b));
            secondary = Sign(a.GetStartDate() - b.GetStartDate());
            break;
        case eclCompleted:
        case eclPriority: {
            T7650CalendarToDo *toDoA = AsToDo(a);
            T7650CalendarToDo *toDoB = AsToDo(b);
            // Two entries that are not to-dos count as equal. One of them beside a to-do counts as
            // not crossed out, with priority 0 and due date 0, so in ascending order it comes
            // before a to-do of priority 1.
            if (!toDoA && !toDoB)
                return 0;
            if (column == eclCompleted)
                primary = ThreeWay(toDoA && toDoA->GetCrossedOut(), toDoB && toDoB->GetCrossedOut());
            else
                primary = ThreeWay(toDoA ? toDoA->GetPriority() : 0, toDoB ? toDoB->GetPriority() : 0);
            secondary = Sign((toDoA ? toDoA->GetDueDate() : 0) - (toDoB ? toDoB->GetDueDate() : 0));
            break;
        }
        default:
            return 0;
        }
        // QString::compare may return any positive or negative number, so the result is brought
        // down to -1 or 1.
        if (primary != 0)
            return primary < 0 ? -1 : 1;
        return descending ? -secondary : secondary;
    } catch (...) {
        return 0;
    }
}

// The table holds marked English texts and translates on each call, so a changed language takes
// effect at once. A kind outside the table gives an empty name.
QString EventKindName(int kind)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("TCalendarForm", "Meeting"),     QT_TRANSLATE_NOOP("TCalendarForm", "Memo"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Anniversary"), QT_TRANSLATE_NOOP("TCalendarForm", "Appointment"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Reminder"),    QT_TRANSLATE_NOOP("TCalendarForm", "All day event"),
        QT_TRANSLATE_NOOP("TCalendarForm", "Task"),
    };
    return kind >= 0 && kind <= cekTask ? EventListTr(names[kind]) : QString();
}

// Label and value stay separate so that the caller can lay them out. Unlike the cell functions
// this one catches nothing, so a failed read reaches the caller.
QList<QPair<QString, QString>> EventLabelledLines(T7650CalendarBasicEntry &entry)
{
    QList<QPair<QString, QString>> lines;
    lines.append({EventListTr(QT_TRANSLATE_NOOP("TCalendarForm", "Kind:")), EventKindName(entry.GetEntryKind())});
    lines.append({EventListTr(QT_TRANSLATE_NOOP("TCalendarForm", "Subject:")), EventSubjectLine(entry.GetText())});
    if (!entry.Location.isEmpty())
        lines.append({EventListTr(QT_TRANSLATE_NOOP("TCalendarForm", "Location:")), entry.Location});
    if (T7650CalendarToDo *toDo = AsToDo(entry)) {
        static const char *const priorities[] = {QT_TRANSLATE_NOOP("TCalendarForm", "High priority"),
                                                 QT_TRANSLATE_NOOP("TCalendarForm", "Normal priority"),
                                                 QT_TRANSLATE_NOOP("TCalendarForm", "Low priority")};
        const int priority = toDo->GetPriority();
        // The colon is added after translating because the translatable text is "Priority" without
        // it. A priority outside 1 to 3 keeps its label but has an empty value.
        lines.append({EventListTr(QT_TRANSLATE_NOOP("TCalendarForm", "Priority")) + QLatin1Char(':'),
                      priority >= 1 && priority <= 3 ? EventListTr(priorities[priority - 1]) : QString()});
    }
    return lines;
}

// Shrinks a picture into the box and keeps its proportions; one that already fits is returned
// unchanged and is not enlarged. For example, 200 by 100 in a box of 100 by 100 becomes 100 by 50.
QSize FitPictureSize(int w, int h, int boxWidth, int boxHeight)
{
    if (w <= boxWidth && h <= boxHeight)
        return QSize(w, h);
    // Keeps zero and negative sides out of the scaling below, which divides by a side of the
    // picture.
    if (w <= 0 || h <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return QSize(1, 1);
    // std::lrint rounds a half to the even neighbour, as the fit rule wants.
    const auto fit = [](int along, int across, int boxAlong, int boxAcross) {
        // The longer side is first set to the full box, then both shrink if the other side is
        // still too long. For 200 by 150 in 100 by 50, the height comes to 75, so the width drops
        // to 50 * 100 / 75, rounded to 67, and the height to 50.
        long first = boxAlong;
        long second = std::lrint(double(across) * boxAlong / along);
        if (second > boxAcross) {
            first = second > 0 ? std::lrint(double(boxAcross) * boxAlong / second) : 1;
            second = boxAcross;
        }
        // A very thin picture could round down to nothing: 1000 by 1 in a box of 100 by 100 gives
        // a height of 0.1, which is raised to 1.
        return std::pair<int, int>(int(std::max(1L, first)), int(std::max(1L, second)));
    };
    if (w >= h) {
        const auto [width, height] = fit(w, h, boxWidth, boxHeight);
        return QSize(width, height);
    }
    // An upright picture goes through the same steps with the sides swapped, and the pair comes
    // back swapped too: height first, then width.
    const auto [height, width] = fit(h, w, boxHeight, boxWidth);
    return QSize(width, height);
}

// Lists the entry's fields as fixed, untranslated lines. Each line is appended as soon as it is
// made, so when a read fails halfway the lines before it are kept.
QStringList EventInspectorLines(T7650CalendarBasicEntry &entry, int model)
{
    QStringList lines;
    try {
        lines << (IsUIQModel(model) ? QStringLiteral("UIQ: ") : QStringLiteral("Nokia: "))
                     + QString::number(entry.GetEntryType());
        if (UsesNewCalendarCommands(model))
            lines << QStringLiteral("Version 2");
        lines << QStringLiteral("---") << QStringLiteral("ID            : ") + QString::number(entry.GetID())
              << QStringLiteral("UID           : ") + QString::fromLatin1(entry.GetStrUid());
        static const char *const types[] = {"Appointment", "ToDo", "Event", "Anniversary", "Reminder"};
        const int type = entry.GetEntryType();
        // Type numbers start at 1, hence the shift by one: type 3 reads element 2, "Event". Other
        // numbers get no type line.
        if (type >= 1 && type <= 5)
            lines << QStringLiteral("Type           : ") + QLatin1String(types[type - 1]);
        lines << QStringLiteral("Text           : ") + entry.GetText()
              << QStringLiteral("Location       : ") + entry.Location;
        if (entry.IsDayNote)
            lines << QStringLiteral("IsDayNote");
        lines << QStringLiteral("Interval       : ") + QString::number(entry.Interval)
              << QStringLiteral("StartDate      : ") + InspectorDate(entry.GetStartDate())
              << QStringLiteral("EndDate        : ") + InspectorDate(entry.GetEndDate())
              << QStringLiteral("RepStartDate   : ") + InspectorDate(entry.RepStartDate)
              << QStringLiteral("RepEndDate     : ") + InspectorDate(entry.RepEndDate);
        if (T7650CalendarToDo *toDo = AsToDo(entry))
            lines << QStringLiteral("DueDate        : ") + InspectorDate(toDo->GetDueDate())
                  << QStringLiteral("CressedOutDate : ") + InspectorDate(toDo->GetCrossedOutDate())
                  << QStringLiteral("Priority       : ") + QString::number(toDo->GetPriority());
        if (entry.GetRepeating())
            lines << QStringLiteral("IsRepeating");
        if (entry.RepeatForever)
            lines << QStringLiteral("RepeatForever");
        if (entry.GetHasAlarm())
            lines << QStringLiteral("AlarmDate      : ") + InspectorDate(entry.GetAlarmDateTime())
                  << QStringLiteral("AlarmSoundName : ") + entry.AlarmSoundName;
        if (entry.HasCategories)
            lines << QStringLiteral("HasCategories");
        if (type == 1 || type == 3) {
            qint32 display = 0;
            // The class decides which cast is valid, whatever the type number says. An entry of
            // another class keeps a display value of 0.
            if (entry.EntryClass() == TCalendarEntryClass::Appointment)
                display = static_cast<T7650CalendarAppointment &>(entry).DisplayTimeInt;
            else if (entry.EntryClass() == TCalendarEntryClass::Event ||
                     entry.EntryClass() == TCalendarEntryClass::Anniversary)
                display = static_cast<T7650CalendarEvent &>(entry).DisplayTimeInt;
            lines << QStringLiteral("StartDate      : ") + InspectorDate(entry.GetStartDate())
                  << QStringLiteral("EndDate        : ") + InspectorDate(entry.GetEndDate())
                  << QStringLiteral("DisplayTimeInt : ") + QString::number(display);
        }
        if (type == 4 && entry.EntryClass() == TCalendarEntryClass::Anniversary) {
            auto &anniversary = static_cast<T7650CalendarAnniversary &>(entry);
            if (anniversary.HasBaseYear)
                lines << QStringLiteral("HasBaseYear");
            lines << QStringLiteral("BaseYear       : ") + QString::number(anniversary.BaseYear)
                  << QStringLiteral("DisplayAs      : ") + QString::number(anniversary.DisplayAs);
        }
        if (entry.RecDays.GetCount() > 0) {
            lines << QStringLiteral("Days:");
            for (int i = 0; i < entry.RecDays.GetCount(); ++i) {
                const TRecDay *day = entry.RecDays.GetDay(i);
                lines << QStringLiteral("  Day   : ") + QString::number(day->Day)
                      << QStringLiteral("  DayNum: ") + QString::number(day->DayNum)
                      << QStringLiteral("  Week  : ") + QString::number(day->Week)
                      << QStringLiteral("  Month : ") + QString::number(day->Month)
                      << QStringLiteral("  Year  : ") + QString::number(day->Year) << QStringLiteral("---------");
            }
        }
        static const char *const statuses[] = {"Open", "Private", "Restricted"};
        lines << QStringLiteral("SyncCount     : ") + QString::number(entry.SyncCount);
        // The check keeps the index inside the three names; a higher status leaves the line out.
        if (entry.SyncStatus <= 2)
            lines << QStringLiteral("SyncStatus    : ") + QLatin1String(statuses[entry.SyncStatus]);
        lines << (entry.SyncDeleted ? QStringLiteral("SyncDeleted   : Deleted")
                                    : QStringLiteral("SyncDeleted   : Not deleted"))
              << QStringLiteral("SyncDate      : ") + InspectorDate(entry.SyncDate);
    } catch (...) {
        // The inspector shows what it gathered before the failure.
    }
    return lines;
}
