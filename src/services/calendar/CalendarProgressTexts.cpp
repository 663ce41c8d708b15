/*
 * Supplies the words shown while calendar and to-do entries are read, written or deleted, and the
 * reports shown afterwards. Two stateless classes implement the same text interface, one for each
 * list, and are handed out as shared constant objects. They turn an operation and a result code
 * into a translated line, with an empty string where there is nothing to say. The report functions
 * sort the entries a read or write could not simply carry over into groups, each with its own
 * explanation. The write outcome puts the totals before those groups and adds the entries left
 * unwritten.
 */
#include "services/calendar/CalendarProgressTexts.h"

#include "link/phone/EntryTexts.h"
#include "link/phone/PhoneErrorTexts.h"
#include "link/phone/PhoneProgress.h"
#include "services/calendar/phone/n7650agn.h"

namespace {

// QString::number ignores the locale, so 12345 comes out without a thousands separator in every
// language.
QString Number(qint32 value)
{
    return QString::number(value);
}

// A read the link broke off says so, not what a refusal would.
QString DisconnectedText()
{
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools and yields it unchanged;
    // EntryTr does the lookup when the text is needed. The literal therefore has to stay inside
    // the macro, here and in the other texts.
    return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "The phone was disconnected."));
}

class TCalendarEntryTexts final : public IEntryTexts
{
public:
    // The calendar works on the phone's memory only and does not name it.
    QString Heading(int operation, int) const override
    {
        // ByOperation takes its texts in the order read, write, delete; each call below keeps to
        // it.
        return EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading calendar events."),
                                   QT_TRANSLATE_NOOP("TMainForm", "Writing calendar events."),
                                   QT_TRANSLATE_NOOP("TMainForm", "Deleting calendar events.")));
    }

    QString EntryLine(int, qint32 position, qint32 total, qint32 count) const override
    {
        // The values follow the order of the placeholders, not of the parameters: position 5,
        // total 40 and count 3 give "Processing: 5   Added: 3   Total: 40". Reordering the text
        // means reordering this list.
        return FillProgressText(EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Processing: %d   Added: %d   Total: %d")),
                                {Number(position), Number(count), Number(total)});
    }

    // The line follows the heading on the same line.
    QString LineSeparator() const override { return QStringLiteral(" "); }

    QString EntryError(int operation, qint32 entry) const override
    {
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading Calendar entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error writing Calendar entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error deleting from Calendar (entry %d)"))),
            {Number(entry)});
    }

    // Results with a fixed meaning are matched first; what remains is looked up as an error of the
    // phone. An empty string means that there is no text for the result. The phone parameter is
    // unnamed because no calendar text depends on it.
    QString ResultText(int operation, qint32 result, IPhone *) const override
    {
        switch (result) {
        case entryAccessError: return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Error accessing entry"));
        case entryMemoryParametersError:
            return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Can't read calendar memory parameters"));
        case entryCheckingConnection: return CheckingConnectionText();
        case entryNotNow:
            return EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read calendar now"),
                                       QT_TRANSLATE_NOOP("TMainForm", "Can't write calendar now"),
                                       QT_TRANSLATE_NOOP("TMainForm", "Can't delete calendar now")));
        case entryNoMemory: return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "No memory available"));
        case entryInterrupted: return InterruptedByUserText();
        case clLinkLost: return DisconnectedText();
        default: {
            // What the phone refused in a read, by its own error's meaning.
            const qint32 phoneError =
                operation == phoneOpRead && result <= clReadRefused ? PhoneErrorOfResult(result) : 0;
            // Zero stands for no phone error. A write or delete that reaches the default always
            // has zero here and so returns an empty string, unlike in the to-do list, which looks
            // up those results too.
            return phoneError != 0 ? PhoneErrorText(phoneError) : QString();
        }
        }
    }
};

class TToDoEntryTexts final : public IEntryTexts
{
public:
    // Unlike the calendar's heading, this one names the memory: 0 is filled in as the phone's own,
    // any other number leaves the place of %s empty.
    QString Heading(int operation, int memory) const override
    {
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading to-do list (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Writing to-do list (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Deleting from to-do list (%s)..."))),
            {memory == 0 ? PhoneMemoryText() : QString()});
    }

    QString EntryLine(int, qint32 position, qint32 total, qint32 count) const override
    {
        // Here the total comes before the count, the other way round than in the calendar's line:
        // position 5, total 40 and count 3 give "Processing entry 5 of 40. Added: 3".
        return FillProgressText(EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Processing entry %d of %d. Added: %d")),
                                {Number(position), Number(total), Number(count)});
    }

    QString EntryError(int operation, qint32 entry) const override
    {
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading to-do entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error writing to-do entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error deleting from to-do list (entry %d)"))),
            {Number(entry)});
    }

    // Works like the calendar's version, with two differences: the text for entryNotNow depends on
    // whether a sender is given, and the phone's errors are looked up for writes and deletes as
    // well as reads.
    QString ResultText(int operation, qint32 result, IPhone *sender) const override
    {
        switch (result) {
        case entryAccessError: return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Error accessing entry"));
        case entryMemoryParametersError:
            return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Can't read to-do list memory parameters"));
        case entryCheckingConnection: return CheckingConnectionText();
        // The braces confine the local text; without them the later case labels would jump past
        // its initialization, which C++ does not allow.
        case entryNotNow: {
            const QString text =
                EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read to-do list now"),
                                    QT_TRANSLATE_NOOP("TMainForm", "Can't write to-do list now"),
                                    QT_TRANSLATE_NOOP("TMainForm", "Can't delete from to-do list now")));
            // A phone that reported it names the cause.
            return sender ? text + QStringLiteral(": ") + CheckingConnectionText() : text;
        }
        case entryInterrupted: return InterruptedByUserText();
        case clLinkLost: return DisconnectedText();
        default: {
            // What the phone refused, by its own error's meaning (a read
            // says it in its own form of result only).
            const qint32 phoneError =
                operation != phoneOpRead || result <= clReadRefused ? PhoneErrorOfResult(result) : 0;
            // The whole "or" expression above is the condition of the conditional operator. A
            // write or delete passes any result on to PhoneErrorOfResult, while a read passes only
            // results at or below clReadRefused; a read's result above that gives zero and an
            // empty string.
            return phoneError != 0 ? PhoneErrorText(phoneError) : QString();
        }
        }
    }

    QString TraceName(const char *callback) const override
    {
        return QStringLiteral("ToDo") + QLatin1String(callback);
    }
};

} // namespace

// The object is built at the first call and lives until the program ends, so callers may keep the
// reference. It holds no state, and sharing it between reads and phones is harmless.
const IEntryTexts &CalendarEntryTexts()
{
    static const TCalendarEntryTexts texts;
    return texts;
}

const IEntryTexts &ToDoEntryTexts()
{
    static const TToDoEntryTexts texts;
    return texts;
}

namespace {

// One group of entries a read or write names: why and what the user can
// do, then the entries, one to a line and indented, as the message box
// lists them.
QString NamedGroup(const char *heading, const QStringList &names)
{
    // The heading arrives as the marked source literal and is translated here, so callers must not
    // translate it first. The names are the user's own text and stay as they are. Names "Milk" and
    // an empty one give the heading, then "  Milk", then "  (no subject)", with no line break at
    // the end.
    QStringList lines{EntryTr(heading)};
    for (const QString &name : names)
        lines << QStringLiteral("  ") + (name.isEmpty() ? EntryTr(QT_TRANSLATE_NOOP("TMainForm", "(no subject)")) : name);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString CopiesReportText(const TCopiesReport &report, bool toDo)
{
    QStringList both;
    QStringList bothGivenAway;
    QStringList deleted;
    QStringList givenAway;
    QStringList unproven;
    for (const TCopyDoneEntry &done : report.Entries()) {
        switch (done.What) {
        // KeyHeldByAnother plays no part for this outcome; for the two kept ones it picks between
        // two lists, because the user must be told whether the entry's number now belongs to
        // something else.
        case TCopyDone::NotDeleted:
            unproven << done.Name;
            break;
        case TCopyDone::KeptBeside:
            (done.KeyHeldByAnother ? bothGivenAway : both) << done.Name;
            break;
        case TCopyDone::KeptOnly:
            (done.KeyHeldByAnother ? givenAway : deleted) << done.Name;
            break;
        default:
            break;
        }
    }
    // The lambda below appends to this list by reference and skips empty groups, so no heading can
    // appear without names under it.
    QStringList parts;
    // Each group in the words of the list it names. The calendar window
    // reads the phone but never writes it: an event's notice says where the
    // user's copy is kept and promises no write.
    const auto group = [&](const char *tasks, const char *events, const QStringList &names) {
        if (!names.isEmpty())
            parts << NamedGroup(toDo ? tasks : events, names);
    };
    group(QT_TRANSLATE_NOOP("TMainForm",
                            "These tasks were changed on the phone and here. The phone's "
                            "version was read; yours is kept beside it and will be written "
                            "as a new task:"),
          QT_TRANSLATE_NOOP("TMainForm",
                            "These events were changed on the phone and here. The phone's "
                            "version was read; yours is kept beside it on this computer:"),
          both);
    group(QT_TRANSLATE_NOOP("TMainForm",
                            "The phone now keeps other tasks under the numbers of these. Those "
                            "were read; yours are kept beside them and will be written as new tasks:"),
          QT_TRANSLATE_NOOP("TMainForm",
                            "The phone now keeps other events under the numbers of these. Those "
                            "were read; yours are kept beside them on this computer:"),
          bothGivenAway);
    // From here on the user's copy is no longer bound for the phone: KeptOnly entries stay on the
    // disk until their location is set to the phone again. An entry "Call" lands in this group
    // when its number is free and in the next one when another entry holds it.
    group(QT_TRANSLATE_NOOP("TMainForm",
                            "These tasks were deleted on the phone but changed here. They are "
                            "kept on the disk only; set their location to the phone to write "
                            "them again:"),
          QT_TRANSLATE_NOOP("TMainForm",
                            "These events were deleted on the phone but changed here. They are "
                            "kept on this computer only, with the location Disk:"),
          deleted);
    group(QT_TRANSLATE_NOOP("TMainForm",
                            "The phone now keeps other tasks under the numbers of these. Those "
                            "were read, and nothing was written over them or deleted. Yours "
                            "are kept on the disk only; set their location to the phone to "
                            "write them as new tasks:"),
          QT_TRANSLATE_NOOP("TMainForm",
                            "The phone now keeps other events under the numbers of these. "
                            "Those were read and left on the phone as they are. Yours are "
                            "kept on this computer only, with the location Disk:"),
          givenAway);
    // The only group about entries the user deleted, not changed.
    group(QT_TRANSLATE_NOOP("TMainForm",
                            "These tasks you deleted were not deleted there: the phone has numbered "
                            "its tasks anew, and none of them is the one you deleted as it was. "
                            "One the phone kept changed is read back as the phone's:"),
          QT_TRANSLATE_NOOP("TMainForm",
                            "These events you deleted were not deleted there: the phone has numbered "
                            "its events anew, and none of them is the one you deleted as it was. "
                            "One the phone kept changed is read back as the phone's:"),
          unproven);
    // A blank line separates the paragraphs; a single one stands without any.
    return parts.join(QStringLiteral("\n\n"));
}

// Builds the message after a to-do write. With 3 written, 1 deleted, 1 kept beside and 2 left,
// notWritten is 1 + 2 = 3 and the first line reads "3 task(s) written to the phone, 1 deleted
// there, 3 not written."
QString ToDoWriteOutcomeText(const T7650Calendar::TWriteReport &report, const TCopiesReport &copies)
{
    // Every to-do the copies' report names stayed where it was.
    const qsizetype notWritten = copies.Count(TCopyDone::KeptBeside) + copies.Count(TCopyDone::KeptOnly)
                                 + copies.Count(TCopyDone::NotDeleted) + report.Left.size();
    // A write that left nothing behind gives no text at all, even though tasks were written or
    // deleted.
    if (notWritten == 0)
        return QString();
    QStringList parts;
    // Numbered places let a translation change their order. Each arg call fills the lowest number
    // still open, so the calls must stay in the order written, deleted, not written.
    parts << EntryTr(QT_TRANSLATE_NOOP("TMainForm", "%1 task(s) written to the phone, %2 deleted there, "
                                                    "%3 not written."))
                 .arg(report.Written.size())
                 .arg(report.Deleted.size())
                 .arg(notWritten);
    // The text names the same three outcomes that were counted above, so it is empty exactly when
    // the whole count comes from report.Left. The true selects the wording for tasks.
    const QString told = CopiesReportText(copies, true);
    if (!told.isEmpty())
        parts << told;
    // These entries belong to the write report, not to the copies' report, so they appear only
    // here and are counted once.
    if (!report.Left.isEmpty())
        parts << NamedGroup(QT_TRANSLATE_NOOP("TMainForm",
                                              "These tasks were not written because their copy on the phone could "
                                              "not be read. They keep their changes; write again to send them:"),
                            report.Left);
    return parts.join(QStringLiteral("\n\n"));
}
