// The value texts of the reports: plain functions of a code or an item.

#include "exchange/reports/FastExportFunctions.h"

#include "contacts/CallerGroups.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "services/applications/n7650App.h"
#include "services/calendar/CalendarEntry.h"
#include "services/log/n7650log.h"
#include "services/messages/SymbianMsgTypes.h"
#include "services/messages/n7650msg.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString ReportText(const char *source)
{
    return QCoreApplication::translate("FastExportFunctions", source);
}

// The translated text at `index` of a table of untranslated ones; empty
// outside it.
template<size_t N>
QString TableText(const char *const (&table)[N], int index)
{
    if (index < 0 || size_t(index) >= N || !table[index])
        return QString();
    return ReportText(table[index]);
}

#define REPORT_TEXT(source) QT_TRANSLATE_NOOP("FastExportFunctions", source)

// A message in these sending states is one the phone sends or sent.
bool IsOutgoingState(quint8 state)
{
    return (state >= 1 && state <= 5) || state == 7 || state == 8;
}

} // namespace

// ---- column titles --------------------------------------------------------------------

QString GetCLColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Type"), REPORT_TEXT("Direction"), REPORT_TEXT("Number"), REPORT_TEXT("Remote party"),
        REPORT_TEXT("Event information"), REPORT_TEXT("Event date / time"), REPORT_TEXT("Duration"), nullptr, nullptr,
        REPORT_TEXT("Report is empty because phonebook has no entries assigned to events in log")
    };
    return TableText(titles, column);
}

QString GetTDColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Done"), REPORT_TEXT("Priority"), REPORT_TEXT("Text"), REPORT_TEXT("Due date"),
        REPORT_TEXT("HasAlarm"), REPORT_TEXT("Alarm Time")
    };
    return TableText(titles, column);
}

QString GetCaColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Type"), REPORT_TEXT("Subject"), REPORT_TEXT("Location"), REPORT_TEXT("Text"),
        REPORT_TEXT("Start date"), REPORT_TEXT("End date"), REPORT_TEXT("Recurrence"), REPORT_TEXT("Start time"),
        REPORT_TEXT("End time")
    };
    return TableText(titles, column);
}

QString GetAMColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Storage"), REPORT_TEXT("Type"), REPORT_TEXT("Title"), REPORT_TEXT("Size")
    };
    return TableText(titles, column);
}

QString GetFMColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Type"), REPORT_TEXT("Path and file name"), REPORT_TEXT("Date/Time"), REPORT_TEXT("Size"),
        REPORT_TEXT("Attributes")
    };
    return TableText(titles, column);
}

QString GetPBColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Contact info"), REPORT_TEXT("General"), REPORT_TEXT("Home"), REPORT_TEXT("Business"),
        REPORT_TEXT("Notes"), REPORT_TEXT("Address"), REPORT_TEXT("Fields")
    };
    return TableText(titles, column);
}

QString GetMSColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("From"), REPORT_TEXT("To"), REPORT_TEXT("Message"), REPORT_TEXT("Date/Time"), REPORT_TEXT("Folder"),
        REPORT_TEXT("State")
    };
    return TableText(titles, column);
}

QString GetPRColumnTitle(int column)
{
    static const char *const titles[] = {
        REPORT_TEXT("Title"), REPORT_TEXT("Ring type"), REPORT_TEXT("Volume"), REPORT_TEXT("Ring tone"),
        REPORT_TEXT("Message alert tone"), REPORT_TEXT("Chat alert tone"), REPORT_TEXT("Vibration"),
        REPORT_TEXT("Keypad"), REPORT_TEXT("Warnings")
    };
    return TableText(titles, column);
}

// ---- codes as words -------------------------------------------------------------------

QString GetCL_Type(int eventType)
{
    static const char *const types[] = {
        REPORT_TEXT("Unknown"), REPORT_TEXT("Voice call"), REPORT_TEXT("Data"), REPORT_TEXT("Fax"),
        REPORT_TEXT("Wi-Fi"), REPORT_TEXT("SMS"), REPORT_TEXT("E-Mail"), REPORT_TEXT("Task event"),
        REPORT_TEXT("GPRS/EDGE"), REPORT_TEXT("Roaming call")
    };
    return TableText(types, eventType);
}

QString GetCL_Direction(int direction)
{
    static const char *const directions[] = {REPORT_TEXT("Incoming"), REPORT_TEXT("Outgoing"), REPORT_TEXT("Missed")};
    return TableText(directions, direction);
}

QString GetTD_Activity(bool done)
{
    return done ? ReportText(REPORT_TEXT("Done")) : ReportText(REPORT_TEXT("Active"));
}

QString GetTD_Priority(int priority)
{
    if (priority == 1)
        return ReportText(REPORT_TEXT("High"));
    if (priority == 2)
        return ReportText(REPORT_TEXT("Normal"));
    return ReportText(REPORT_TEXT("Low"));
}

QString GetCa_Kind(int kind)
{
    static const char *const kinds[] = {
        REPORT_TEXT("Meeting"), REPORT_TEXT("Memo"), REPORT_TEXT("Anniversary"), REPORT_TEXT("Appointment"),
        REPORT_TEXT("Reminder"), REPORT_TEXT("All day event"), REPORT_TEXT("Task")
    };
    return TableText(kinds, kind & 0xFF);
}

QString GetAM_Kind(int kind)
{
    static const char *const kinds[] = {REPORT_TEXT("Java"), REPORT_TEXT("Application")};
    const QString text = TableText(kinds, kind);
    return text.isEmpty() ? ReportText(REPORT_TEXT("Unknown")) : text;
}

QString GetAm_Storage(int storage)
{
    static const char *const storages[] = {
        nullptr, REPORT_TEXT("Mobile"), REPORT_TEXT("Disk"), REPORT_TEXT("Flash"), REPORT_TEXT("Rom")
    };
    const QString text = TableText(storages, storage);
    return text.isEmpty() ? ReportText(REPORT_TEXT("Unknown")) : text;
}

QString GetFm_Attributes(int attributes)
{
    static const char letters[] = "SRHAFD";
    QString text;
    for (int bit = 0; bit < 6; ++bit) {
        if (attributes & (1 << bit))
            text.append(QLatin1Char(letters[bit]));
    }
    return text;
}

QString GetMS_State(int state)
{
    static const char *const states[] = {
        nullptr, REPORT_TEXT("Upon Request"), REPORT_TEXT("Waiting"), REPORT_TEXT("Sending"), REPORT_TEXT("Scheduled"),
        REPORT_TEXT("Resend"), REPORT_TEXT("Suspended"), REPORT_TEXT("Failed"), REPORT_TEXT("Sent"),
        REPORT_TEXT("Not applicable")
    };
    return TableText(states, state & 0xFF);
}

QString GetPb_Modifier(int modifier)
{
    static const char *const modifiers[] = {REPORT_TEXT("General"), REPORT_TEXT("Home"), REPORT_TEXT("Business")};
    return TableText(modifiers, modifier);
}

QString GET_Pr_RT(int ringType)
{
    static const char *const types[] = {
        REPORT_TEXT("Ringing"), REPORT_TEXT("Ascending"), REPORT_TEXT("Ring once"), REPORT_TEXT("Beep once"),
        REPORT_TEXT("Silent")
    };
    return TableText(types, ringType);
}

QString BoolToStr(bool value, const QString &trueText, const QString &falseText)
{
    return value ? trueText : falseText;
}

QString GetPR_Bool(bool value)
{
    return value ? ReportText(REPORT_TEXT("Set")) : ReportText(REPORT_TEXT("Not set"));
}

QString GetReportTitle(int section)
{
    static const char *const titles[] = {
        nullptr, REPORT_TEXT("Log records"), REPORT_TEXT("Application manager"), REPORT_TEXT("Phonebook"),
        REPORT_TEXT("Calendar"), REPORT_TEXT("To-Do list"), REPORT_TEXT("Gallery"), REPORT_TEXT("Messaging"),
        REPORT_TEXT("Profiles"), nullptr, REPORT_TEXT("Log records"), nullptr, nullptr, REPORT_TEXT("Tarnel report")
    };
    const QString title = TableText(titles, section).toUpper();
    QString spaced;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i > 0)
            spaced.append(QLatin1Char(' '));
        spaced.append(title.at(i));
    }
    return spaced;
}

QString GetMonthName(int month)
{
    static const char *const months[] = {
        nullptr, REPORT_TEXT("January"), REPORT_TEXT("February"), REPORT_TEXT("March"), REPORT_TEXT("April"),
        REPORT_TEXT("May"), REPORT_TEXT("June"), REPORT_TEXT("July"), REPORT_TEXT("August"), REPORT_TEXT("September"),
        REPORT_TEXT("October"), REPORT_TEXT("November"), REPORT_TEXT("December")
    };
    return TableText(months, month);
}

// ---- numbers as text ------------------------------------------------------------------

QString SecundsToStr(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    QString text = days > 0 ? ReportText(REPORT_TEXT("%1 day(s)")).arg(days) : QString();
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return text + twoDigits((seconds / 3600) % 24) + QLatin1Char(':') + twoDigits((seconds / 60) % 60)
           + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString getsizePostfix(qint64 size, bool binary, const QString &decimalSeparator)
{
    // The magnitude of the most negative size does not fit: it is one more
    // than the largest, which no size on a phone comes near.
    quint64 n = size < 0 ? quint64(0) - quint64(size) : quint64(size);
    qint64 fraction = 0;
    int unit = 4;
    bool raise = false;
    if (binary) {
        for (int k = 0; k <= 4; ++k) {
            if (n < 1024) {
                unit = k;
                if (raise)
                    ++fraction;
                if (fraction == 100) {
                    fraction = 0;
                    ++n;
                }
                if (n < 1024)
                    break;
            }
            // Any size that is not a multiple of ten reads a hundredth more,
            // so that it never looks round.
            if (n % 10 != 0)
                raise = true;
            fraction = qint64((n % 1024) * 1000 / 1024) / 10;
            n /= 1024;
        }
    }
    if (binary && unit == 0)
        return ReportText(REPORT_TEXT("%1 bytes")).arg(size);

    QString text;
    if (binary) {
        static const char letters[] = "KMGT";
        const QChar letter = QLatin1Char(letters[unit - 1]);
        if (fraction == 0) {
            text = QStringLiteral("%1 %2").arg(n).arg(letter);
        } else {
            QString digits = QString::number(fraction);
            if (fraction < 10)
                digits.prepend(QLatin1Char('0'));
            else if (fraction % 10 == 0)
                digits.chop(1);
            text = QStringLiteral("%1%2%3 %4").arg(n).arg(decimalSeparator, digits).arg(letter);
        }
    } else if (n > 0) {
        // Groups of three digits from the right, a blank between them.
        const QString digits = QString::number(n);
        for (qsizetype i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0)
                text.append(QLatin1Char(' '));
            text.append(digits.at(i));
        }
    }
    text += ReportText(REPORT_TEXT("bytes"));
    if (size < 0)
        text += QStringLiteral("(+)");
    return text;
}

QString getsizePostfix(qint64 size, bool binary)
{
    return getsizePostfix(size, binary, QLocale().decimalPoint());
}

QString KeyVolumeText(int volume)
{
    return volume == 0 ? ReportText(REPORT_TEXT("off")) : QString::number(volume);
}

// ---- texts of an item -----------------------------------------------------------------

QString RecurrenceText(T7650CalendarBasicEntry &entry)
{
    if (!entry.GetRepeating())
        return ReportText(REPORT_TEXT("No recurrence"));
    QString text;
    switch (entry.GetRecurrenceType() & 0x7F) {
    case 1:
        text = ReportText(REPORT_TEXT("Daily. Every %1 day(s).")).arg(entry.Interval);
        break;
    case 2:
        text = ReportText(REPORT_TEXT("Weekly. Every %1 week(s).")).arg(entry.Interval);
        break;
    case 3:
    case 4:
        text = ReportText(REPORT_TEXT("Monthly. Every %1 month(s).")).arg(entry.Interval);
        break;
    case 5:
    case 6:
        text = ReportText(REPORT_TEXT("Yearly. Every %1 year(s).")).arg(entry.Interval);
        break;
    default:
        text = ReportText(REPORT_TEXT("Unknown recurrence"));
        break;
    }
    if (entry.RepeatForever)
        text += QStringLiteral(" (") + ReportText(REPORT_TEXT("Repeat forever")) + QLatin1Char(')');
    return text;
}

QString CallerGroupNames(const TSymbianCallerGroupList *groups, const TSymbianPhonebookEntry &contact)
{
    if (!groups)
        return QString();
    QStringList names;
    for (int i = 0; i < contact.Groups.Count(); ++i) {
        const int index = groups->IndexOfID(contact.Groups.Get(i));
        if (index < 0)
            continue;
        const QString &name = groups->GetGroup(index)->Name();
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

QString LogEventDetailText(const TLogEventRecord &event)
{
    switch (event.EventType) {
    case 1:
    case 9:
        return GetCL_Direction(event.GetDirection());
    case 4:
    case 8:
    {
        // The counters are unsigned on the wire.
        const qint64 in = quint32(event.BytesReceived);
        const qint64 out = quint32(event.BytesSent);
        return ReportText(REPORT_TEXT("Traffic in: %1, out: %2")).arg(FormatFileSize(in), FormatFileSize(out));
    }
    case 5:
        return event.SubjectText;
    default:
        return QString();
    }
}

QString MessageFromText(const TBasicMessage &message)
{
    return IsOutgoingState(message.SendingState) ? QString() : message.From;
}

QString MessageToText(const TBasicMessage &message)
{
    return IsOutgoingState(message.SendingState) ? message.ToList.join(QStringLiteral("; ")) : QString();
}

QString MessageBodyText(const T7650Messages *messages, const TMessageData &entry)
{
    QString text = entry.Message.Body;
    for (const qint32 id : entry.LinkedIds.Values()) {
        if (const TMessageData *part = messages ? messages->FindEntry(id) : nullptr)
            text += part->Message.Body;
    }
    // The description is the phone's start of the text, cut short.
    return text.isEmpty() ? entry.Message.Description : text;
}

qint64 ApplicationSize(const T7650AppMan &appMan, const TOneApplication &application)
{
    qint64 sum = 0;
    bool complete = true;
    for (const TFileTreeItem *node : appMan.FileNodes(application) + appMan.FileNodes(application, true)) {
        if (!node || !node->Entry()) {
            complete = false;
            continue;
        }
        sum += node->Entry()->Size;
    }
    return complete ? sum : -sum;
}

int FileAttributeBits(const TFileTreeItem &node)
{
    int bits = 0;
    if (const TMobileFile *file = node.Entry()) {
        // The phone's file model keeps no archive flag: bit 8 stays clear.
        bits |= file->IsSystem ? 1 : 0;
        bits |= file->IsReadOnly ? 2 : 0;
        bits |= file->IsHidden ? 4 : 0;
        bits |= file->IsFolder ? 16 : 0;
    }
    const QString path = node.GetPath();
    if (path.size() == 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('\\'))
        bits |= 32;
    return bits;
}

bool MessageMatchesContactName(const QString &details, const TSymbianPhonebookEntry &contact)
{
    QString text = details.toUpper();
    for (const QString &name : {contact.GetFirstName(), contact.GetLastName(), contact.GetMiddleName()}) {
        if (name.isEmpty())
            continue;
        const qsizetype at = text.indexOf(name.toUpper());
        if (at < 0)
            return false;
        text.remove(at, name.size());
    }
    return text.trimmed().isEmpty();
}

QString EntryAlarmText(T7650CalendarBasicEntry &entry)
{
    // A to-do's alarm too, on every phone: those with a to-do list of their
    // own keep it with the to-do and ring it.
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    if (alarm == 0)
        return ReportText(REPORT_TEXT("Not set"));
    // The date and the time of day apart: a local date-time would consult
    // the system's time zone on every call, and a report asks this of every
    // entry.
    const QLocale locale;
    return locale.toString(DatePart(alarm), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(TimePart(alarm), QLocale::ShortFormat);
}

#undef REPORT_TEXT
