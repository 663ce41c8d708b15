// The value texts of the reports: plain functions of a code or an item.

#include "exchange/reports/FastExportFunctions.h"

#include "contacts/model/CallerGroups.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "services/applications/n7650App.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/log/n7650log.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The texts are written out as QT_TRANSLATE_NOOP and translate calls, not
// through a shorter macro of our own: lupdate does not expand macros, and a
// text it cannot see never reaches the language files.
QString ReportText(const char *source)
{
    // The context has to be the same "FastExportFunctions" the QT_TRANSLATE_NOOP entries are
    // marked with; under another one the lookup finds no translation and hands back the source
    // text. Translating here, at the time of the call, lets the static tables hold source texts
    // only and follow a translator installed later.
    return QCoreApplication::translate("FastExportFunctions", source);
}

// The translated text at `index` of a table of untranslated ones; empty
// outside it.
template<size_t N>
QString TableText(const char *const (&table)[N], int index)
{
    // Callers pass raw codes without checking them, so a code below zero, one past the end and a
    // null slot all end as an empty text. The sign is tested before the cast, because the
    // comparison with N is unsigned.
    if (index < 0 || size_t(index) >= N || !table[index])
        return QString();
    return ReportText(table[index]);
}

// A message in these sending states is one the phone sends or sent.
bool IsOutgoingState(quint8 state)
{
    // States 0, 6 and everything from 9 up count as not outgoing. MessageFromText and
    // MessageToText both decide by this test, so at most one of the two gives a text for a
    // message.
    return (state >= 1 && state <= 5) || state == 7 || state == 8;
}

} // namespace

// ---- column titles --------------------------------------------------------------------

QString GetCLColumnTitle(int column)
{
    // The position in the table is the column number, so an entry put in the middle renumbers
    // those after it. The two null slots hold columns 7 and 8, which have no title, and keep the
    // notice for an empty report at 9.
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Type"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Direction"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Number"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Remote party"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Event information"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Event date / time"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Duration"),
        nullptr,
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions",
                          "Report is empty because phonebook has no entries assigned to events in log"),
    };
    return TableText(titles, column);
}

QString GetTDColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Done"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Priority"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Text"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Due date"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "HasAlarm"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Alarm Time"),
    };
    return TableText(titles, column);
}

QString GetCaColumnTitle(int column)
{
    // The times stand at 7 and 8, apart from their dates at 4 and 5, so a caller has to go by
    // position and not expect a date's time next to it.
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Type"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Subject"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Location"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Text"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Start date"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "End date"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Recurrence"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Start time"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "End time"),
    };
    return TableText(titles, column);
}

QString GetAMColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Storage"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Type"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Title"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Size"),
    };
    return TableText(titles, column);
}

QString GetFMColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Type"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Path and file name"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Date/Time"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Size"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Attributes"),
    };
    return TableText(titles, column);
}

QString GetPBColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Contact info"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "General"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Home"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Business"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Notes"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Address"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Fields"),
    };
    return TableText(titles, column);
}

QString GetMSColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "From"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "To"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Message"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Date/Time"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Folder"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "State"),
    };
    return TableText(titles, column);
}

QString GetPRColumnTitle(int column)
{
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Title"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Ring type"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Volume"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Ring tone"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Message alert tone"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Chat alert tone"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Vibration"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Keypad"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Warnings"),
    };
    return TableText(titles, column);
}

// ---- codes as words -------------------------------------------------------------------

QString GetCL_Type(int eventType)
{
    // Code 0 is an entry of its own and reads "Unknown", whereas a code outside the table, such as
    // 10 or -1, gives an empty text.
    static const char *const types[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Unknown"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Voice call"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Data"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Fax"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Wi-Fi"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "SMS"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "E-Mail"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Task event"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "GPRS/EDGE"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Roaming call"),
    };
    return TableText(types, eventType);
}

QString GetCL_Direction(int direction)
{
    // A direction other than 0, 1 or 2 gives an empty text, which LogEventDetailText passes on as
    // the detail of a call.
    static const char *const directions[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Incoming"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Outgoing"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Missed"),
    };
    return TableText(directions, direction);
}

QString GetTD_Activity(bool done)
{
    return done ? QCoreApplication::translate("FastExportFunctions", "Done")
                : QCoreApplication::translate("FastExportFunctions", "Active");
}

QString GetTD_Priority(int priority)
{
    // There is no empty result here: any value but 1 and 2, so 0 and negative ones too, reads
    // "Low".
    if (priority == 1)
        return QCoreApplication::translate("FastExportFunctions", "High");
    if (priority == 2)
        return QCoreApplication::translate("FastExportFunctions", "Normal");
    return QCoreApplication::translate("FastExportFunctions", "Low");
}

QString GetCa_Kind(int kind)
{
    static const char *const kinds[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Meeting"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Memo"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Anniversary"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Appointment"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Reminder"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "All day event"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Task"),
    };
    // Only the low byte selects the word: 0x105 becomes 5 and reads "All day event". A negative
    // code turns into a large positive one, so -1 becomes 255, falls outside the table and gives
    // an empty text.
    return TableText(kinds, kind & 0xFF);
}

QString GetAM_Kind(int kind)
{
    static const char *const kinds[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Java"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Application"),
    };
    // TableText's empty result is what marks a code without a word; here 2 or -1 turns into
    // "Unknown" instead of leaving the cell blank.
    const QString text = TableText(kinds, kind);
    return text.isEmpty() ? QCoreApplication::translate("FastExportFunctions", "Unknown") : text;
}

QString GetAm_Storage(int storage)
{
    // Storage codes start at 1. The null slot keeps them in step with the table and sends 0 the
    // same way as a code past the end, to "Unknown" below.
    static const char *const storages[] = {
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "Mobile"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Disk"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Flash"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Rom"),
    };
    const QString text = TableText(storages, storage);
    return text.isEmpty() ? QCoreApplication::translate("FastExportFunctions", "Unknown") : text;
}

QString GetFm_Attributes(int attributes)
{
    // The letter at position n belongs to bit n, the same layout FileAttributeBits builds: S 1, R
    // 2, H 4, A 8, F 16, D 32. A hidden folder has 4 + 16 = 20 and reads "HF". Changing the order
    // here means changing the bits there; bits above the sixth are ignored.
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
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "Upon Request"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Waiting"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Sending"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Scheduled"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Resend"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Suspended"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Failed"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Sent"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Not applicable"),
    };
    // As with the calendar kinds, only the low byte counts. State 0 meets the null slot, and it
    // and states from 10 up give an empty text.
    return TableText(states, state & 0xFF);
}

QString GetPb_Modifier(int modifier)
{
    static const char *const modifiers[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "General"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Home"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Business"),
    };
    return TableText(modifiers, modifier);
}

QString GET_Pr_RT(int ringType)
{
    static const char *const types[] = {
        QT_TRANSLATE_NOOP("FastExportFunctions", "Ringing"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Ascending"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Ring once"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Beep once"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Silent"),
    };
    return TableText(types, ringType);
}

QString BoolToStr(bool value, const QString &trueText, const QString &falseText)
{
    return value ? trueText : falseText;
}

QString GetPR_Bool(bool value)
{
    return value ? QCoreApplication::translate("FastExportFunctions", "Set")
                 : QCoreApplication::translate("FastExportFunctions", "Not set");
}

QString GetReportTitle(int section)
{
    // The position is the section number; sections 1 and 10 share a title. A section with a null
    // slot or outside the table has an empty title, which passes through the upper-casing and
    // spacing below and stays empty.
    static const char *const titles[] = {
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "Log records"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Application manager"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Phonebook"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Calendar"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "To-Do list"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Gallery"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Messaging"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "Profiles"),
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "Log records"),
        nullptr,
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "Tarnel report"),
    };
    // Upper case is applied after the translation, so it works on the words in the user's
    // language. The loop measures this result and not the source, as upper-casing can change the
    // length.
    const QString title = TableText(titles, section).toUpper();
    QString spaced;
    // A blank goes before every character but the first, blanks of the title included, so a gap
    // between words becomes three blanks wide and the words stay apart: "To-Do list" reads "T O -
    // D O   L I S T".
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (i > 0)
            spaced.append(QLatin1Char(' '));
        spaced.append(title.at(i));
    }
    return spaced;
}

QString GetMonthName(int month)
{
    // Months count from 1; the null slot makes month 0 an empty text and keeps January at 1.
    static const char *const months[] = {
        nullptr,
        QT_TRANSLATE_NOOP("FastExportFunctions", "January"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "February"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "March"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "April"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "May"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "June"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "July"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "August"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "September"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "October"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "November"),
        QT_TRANSLATE_NOOP("FastExportFunctions", "December"),
    };
    return TableText(months, month);
}

// ---- numbers as text ------------------------------------------------------------------

QString SecundsToStr(qint64 seconds)
{
    // Whole days are split off first and named only when there is at least one: 3661 seconds give
    // just "01:01:01".
    const qint64 days = seconds / 86400;
    QString text = days > 0 ? QCoreApplication::translate("FastExportFunctions", "%1 day(s)").arg(days) : QString();
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Each part is the remainder within the next larger unit, so nothing is counted twice: 90061
    // seconds are 1 day, and the clock part shows 01:01:01, not 25 hours.
    return text + twoDigits((seconds / 3600) % 24) + QLatin1Char(':') + twoDigits((seconds / 60) % 60)
           + QLatin1Char(':') + twoDigits(seconds % 60);
}

// A negative size stands for an incomplete sum, as ApplicationSize returns it: the digits come
// from its magnitude, and a "(+)" at the end tells that there is more. The binary form scales to a
// unit with up to two decimals; the other writes all digits in groups of three.
QString getsizePostfix(qint64 size, bool binary, const QString &decimalSeparator)
{
    // The magnitude of the most negative size does not fit: it is one more
    // than the largest, which no size on a phone comes near.
    quint64 n = size < 0 ? quint64(0) - quint64(size) : quint64(size);
    qint64 fraction = 0;
    // Unit 0 means plain bytes and 1 to 4 pick a letter of "KMGT". Only the binary form uses it.
    int unit = 4;
    bool raise = false;
    if (binary) {
        for (int k = 0; k <= 4; ++k) {
            if (n < 1024) {
                unit = k;
                // The extra hundredth is added once, when the final unit is reached, and not at
                // each division, so it counts in hundredths of the unit shown.
                if (raise)
                    ++fraction;
                // Adding that hundredth to 99 makes a full unit, which is carried into the whole
                // number, since 100 would otherwise be printed as a decimal part.
                if (fraction == 100) {
                    fraction = 0;
                    ++n;
                }
                // Tested again because the carry can bring n to 1024, which belongs to the next
                // unit. 1048572 bytes first give 1023 and 99 hundredths, the carry makes 1024 K,
                // and one more round turns that into "1.01 M".
                if (n < 1024)
                    break;
            }
            // Any size that is not a multiple of ten reads a hundredth more,
            // so that it never looks round.
            if (n % 10 != 0)
                raise = true;
            // Hundredths of the next unit, cut and not rounded, and taken before n is divided
            // because they need its remainder. 2560 leaves 512, then 512 * 1000 / 1024 = 500 and
            // 500 / 10 = 50, so it reads "2.5 K". 1536 also gives 50, but is no multiple of ten
            // and reads "1.51 K".
            fraction = qint64((n % 1024) * 1000 / 1024) / 10;
            n /= 1024;
        }
    }
    // Returning here also keeps the index unit - 1 below from becoming negative.
    if (binary && unit == 0)
        return QCoreApplication::translate("FastExportFunctions", "%1 bytes").arg(size);

    QString text;
    if (binary) {
        static const char letters[] = "KMGT";
        const QChar letter = QLatin1Char(letters[unit - 1]);
        if (fraction == 0) {
            text = QStringLiteral("%1 %2").arg(n).arg(letter);
        } else {
            // The fraction counts hundredths, so 7 needs a leading zero to read ".07" and not
            // ".7", while 50 drops its last zero and reads ".5". Zero itself was handled above,
            // without a separator.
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
    // In the binary form the word joins the unit letter: "2.5 K" becomes "2.5 Kbytes".
    text += QCoreApplication::translate("FastExportFunctions", "bytes");
    if (size < 0)
        text += QStringLiteral("(+)");
    return text;
}

QString getsizePostfix(qint64 size, bool binary)
{
    // The separator comes from the application's default locale; the longer overload lets a caller
    // fix it regardless of the user's settings.
    return getsizePostfix(size, binary, QLocale().decimalPoint());
}

QString KeyVolumeText(int volume)
{
    return volume == 0 ? QCoreApplication::translate("FastExportFunctions", "off") : QString::number(volume);
}

// ---- texts of an item -----------------------------------------------------------------

QString RecurrenceText(T7650CalendarBasicEntry &entry)
{
    // Asked first, so the type, interval and repeat-forever flag of an entry that does not repeat
    // have no effect on the text.
    if (!entry.GetRepeating())
        return QCoreApplication::translate("FastExportFunctions", "No recurrence");
    QString text;
    // The top bit of the type's low byte is dropped before the choice, so 0x82 is handled as 2.
    // Types 3 and 4 share the monthly text and 5 and 6 the yearly one; the text does not tell them
    // apart.
    switch (entry.GetRecurrenceType() & 0x7F) {
    case 1:
        text = QCoreApplication::translate("FastExportFunctions", "Daily. Every %1 day(s).").arg(entry.Interval);
        break;
    case 2:
        text = QCoreApplication::translate("FastExportFunctions", "Weekly. Every %1 week(s).").arg(entry.Interval);
        break;
    case 3:
    case 4:
        text = QCoreApplication::translate("FastExportFunctions", "Monthly. Every %1 month(s).").arg(entry.Interval);
        break;
    case 5:
    case 6:
        text = QCoreApplication::translate("FastExportFunctions", "Yearly. Every %1 year(s).").arg(entry.Interval);
        break;
    default:
        text = QCoreApplication::translate("FastExportFunctions", "Unknown recurrence");
        break;
    }
    // Added whatever the type, even to an unknown one: type 2 with interval 2 reads "Weekly. Every
    // 2 week(s). (Repeat forever)".
    if (entry.RepeatForever)
        text += QStringLiteral(" (") + QCoreApplication::translate("FastExportFunctions", "Repeat forever")
                + QLatin1Char(')');
    return text;
}

QString CallerGroupNames(const TSymbianCallerGroupList *groups, const TSymbianPhonebookEntry &contact)
{
    if (!groups)
        return QString();
    QStringList names;
    // The contact holds group ids, not positions, so each id is first looked up in the list. Ids
    // the list does not know and groups without a name are left out before joining, so no stray
    // commas appear; the names keep the contact's order.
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
    // These are the codes GetCL_Type puts into words: calls show their direction, Wi-Fi and
    // GPRS/EDGE their traffic, an SMS its subject. Other types have no detail and give an empty
    // text.
    switch (event.EventType) {
    case 1:
    case 9:
        return GetCL_Direction(event.GetDirection());
    case 4:
    case 8:
    {
        // The counters are unsigned on the wire.
        const qint64 in = quint32(event.BytesReceived);
        // The step through quint32 keeps a counter with its top bit set from widening as a
        // negative number: a stored -1 counts as 4294967295 bytes.
        const qint64 out = quint32(event.BytesSent);
        return QCoreApplication::translate("FastExportFunctions", "Traffic in: %1, out: %2")
            .arg(FormatFileSize(in), FormatFileSize(out));
    }
    case 5:
        return event.SubjectText;
    default:
        return QString();
    }
}

QString MessageFromText(const TBasicMessage &message)
{
    // For an outgoing message the sender column stays empty; MessageToText fills the recipients
    // instead.
    return IsOutgoingState(message.SendingState) ? QString() : message.From;
}

QString MessageToText(const TBasicMessage &message)
{
    return IsOutgoingState(message.SendingState) ? message.ToList.join(QStringLiteral("; ")) : QString();
}

QString MessageBodyText(const T7650Messages *messages, const TMessageData &entry)
{
    // The entry's own body comes first, then those of its linked entries in the order of
    // LinkedIds. Ids that are not found are skipped, and with null messages just the own body is
    // used. Links of the linked entries are not followed.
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
    // A node that is null or has no entry has no known size. It is skipped rather than ending the
    // sum, so the result still covers every file that could be found.
    for (const TFileTreeItem *node : appMan.FileNodes(application) + appMan.FileNodes(application, true)) {
        if (!node || !node->Entry()) {
            complete = false;
            continue;
        }
        sum += node->Entry()->Size;
    }
    // The sign carries the completeness: files of 300 and 200 bytes with a third one missing give
    // -500, which getsizePostfix takes as 500 with more to come. Code that adds or compares these
    // sizes has to allow for the sign.
    return complete ? sum : -sum;
}

int FileAttributeBits(const TFileTreeItem &node)
{
    // The bit values follow the letter order in GetFm_Attributes. Without an entry the file flags
    // stay clear, but the drive test below still runs, as it needs the path alone.
    int bits = 0;
    if (const TMobileFile *file = node.Entry()) {
        // The phone's file model keeps no archive flag: bit 8 stays clear.
        bits |= file->IsSystem ? 1 : 0;
        bits |= file->IsReadOnly ? 2 : 0;
        bits |= file->IsHidden ? 4 : 0;
        bits |= file->IsFolder ? 16 : 0;
    }
    const QString path = node.GetPath();
    // Just a drive's root has this form, a letter, a colon and a backslash, as in "C:\". The
    // length is tested first, so the characters after it are there to read. A root whose entry is
    // a folder gets 16 + 32 and reads "FD".
    if (path.size() == 3 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':') && path.at(2) == QLatin1Char('\\'))
        bits |= 32;
    return bits;
}

bool MessageMatchesContactName(const QString &details, const TSymbianPhonebookEntry &contact)
{
    // Each name found is cut out of the text, and the contact matches when nothing but blanks
    // remains. For John Smith, "Smith John" leaves one blank and matches, while "John Smith Jr"
    // leaves "JR" and does not. Letter case does not matter, and empty names ask for nothing.
    QString text = details.toUpper();
    for (const QString &name : {contact.GetFirstName(), contact.GetLastName(), contact.GetMiddleName()}) {
        if (name.isEmpty())
            continue;
        const qsizetype at = text.indexOf(name.toUpper());
        if (at < 0)
            return false;
        // Cutting the name out means one occurrence cannot serve two names: a contact whose first
        // and last names are equal needs the name twice in the text.
        text.remove(at, name.size());
    }
    return text.trimmed().isEmpty();
}

QString EntryAlarmText(T7650CalendarBasicEntry &entry)
{
    // A to-do's alarm too, on every phone: those with a to-do list of their
    // own keep it with the to-do and ring it.
    const TDateTime alarm = entry.GetHasAlarm() ? entry.GetAlarmDateTime() : 0;
    // Zero stands for no alarm, both when the entry has none and when its alarm time is itself
    // zero.
    if (alarm == 0)
        return QCoreApplication::translate("FastExportFunctions", "Not set");
    // The date and the time of day apart: a local date-time would consult
    // the system's time zone on every call, and a report asks this of every
    // entry.
    const QLocale locale;
    return locale.toString(DatePart(alarm), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(TimePart(alarm), QLocale::ShortFormat);
}

