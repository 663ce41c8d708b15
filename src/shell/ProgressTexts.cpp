/*
 * Turns an operation's family, code and numbers into the sentences the user reads about its
 * progress and outcome. For a text with placeholders the family and ByOperation pick an English
 * format, Tr translates it, and FillProgressText puts the values in. The translation comes before
 * the filling, because the lookup needs the exact source text, without numbers in it. The
 * functions keep no state, so they can be called in any order, and an empty string means that
 * there is nothing to name.
 */
#include "shell/ProgressTexts.h"

#include "contacts/n7650pbk.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The formats are picked at run time, so the translation tools cannot find them in this call. Each
// literal is therefore marked with QT_TRANSLATE_NOOP where it stands, and its context there must
// stay "TMainForm" as here, or the lookup falls back to English.
QString Tr(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

// One text per operation; an operation the services do not name counts as a
// read, as the services' own messages do.
const char *ByOperation(int operation, const char *read, const char *write, const char *remove)
{
    return operation == pbOpWrite ? write : operation == pbOpDelete ? remove : read;
}

// QString::number ignores the locale, so 1200 stays "1200", without a group separator.
QString Number(qint32 value)
{
    return QString::number(value);
}

} // namespace

// Only the phonebook has a name for a memory other than the phone's; the other families get an
// empty string for it.
QString ProgressMemoryText(TProgressFamily family, int memory)
{
    if (memory == pbPhoneMemory)
        return Tr(QT_TRANSLATE_NOOP("TMainForm", "Phone memory"));
    return family == TProgressFamily::Phonebook ? Tr(QT_TRANSLATE_NOOP("TMainForm", "SIM card")) : QString();
}

QString ProgressOperationText(TProgressFamily family, int operation, const QString &memoryText)
{
    // The switch has no default, so a new family needs its own case: without one the format stays
    // null and the text comes out empty.
    const char *format = nullptr;
    switch (family) {
    case TProgressFamily::Phonebook:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading phonebook (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Writing phonebook (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Deleting from phonebook (%s)..."));
        break;
    case TProgressFamily::ToDo:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading to-do list (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Writing to-do list (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Deleting from to-do list (%s)..."));
        break;
    case TProgressFamily::Profiles:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading profiles (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Writing profiles (%s)..."),
                             QT_TRANSLATE_NOOP("TMainForm", "Deleting from profiles (%s)..."));
        break;
    case TProgressFamily::Calendar:
        // The calendar works on the phone's memory only and does not name it.
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading calendar events."),
                             QT_TRANSLATE_NOOP("TMainForm", "Writing calendar events."),
                             QT_TRANSLATE_NOOP("TMainForm", "Deleting calendar events."));
        break;
    }
    // The memory's name is passed for every family, though the calendar's formats have no %s to
    // take it.
    return FillProgressText(Tr(format), {memoryText});
}

// The calendar's texts are joined by a blank and so stay on one line; the other families' break
// into two.
QString ProgressEntrySeparator(TProgressFamily family)
{
    return family == TProgressFamily::Calendar ? QStringLiteral(" ") : QStringLiteral("\n");
}

QString ProgressEntryText(TProgressFamily family, int operation, qint32 position, qint32 total, qint32 count)
{
    // The calendar's format puts the count before the total, so its values go in that order.
    // Position 3, total 10 and count 2 give "Processing: 3   Added: 2   Total: 10", while the
    // general format below gives "Processing entry 3 of 10. Added: 2".
    if (family == TProgressFamily::Calendar)
        return FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Processing: %d   Added: %d   Total: %d")),
                                {Number(position), Number(count), Number(total)});
    // This general format serves every to-do operation, the phonebook's reads and writes, and what
    // the profiles do not word themselves, such as a delete.
    const char *format = QT_TRANSLATE_NOOP("TMainForm", "Processing entry %d of %d. Added: %d");
    if (family == TProgressFamily::Profiles) {
        // A negative position is shown as 0: with -1 of 5 and nothing read yet the text is
        // "Reading profile 0 of 5. Read: 0".
        position = std::max(position, 0);
        if (operation == pbOpRead)
            format = QT_TRANSLATE_NOOP("TMainForm", "Reading profile %d of %d. Read: %d");
        else if (operation == pbOpWrite)
            format = QT_TRANSLATE_NOOP("TMainForm", "Writing profile %d of %d. Written: %d");
    } else if (family == TProgressFamily::Phonebook && operation == pbOpDelete) {
        // This format has two placeholders, so the count passed third is not part of the text.
        format = QT_TRANSLATE_NOOP("TMainForm", "Deleting entry %d of %d");
    }
    return FillProgressText(Tr(format), {Number(position), Number(total), Number(count)});
}

// The entry's number goes into the text unchanged, so the caller passes it as the user should see
// it: a failed to-do write with 7 gives "Error writing to-do entry #7".
QString ProgressEntryErrorText(TProgressFamily family, int operation, qint32 entry)
{
    const char *format = nullptr;
    switch (family) {
    case TProgressFamily::Phonebook:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading phonebook entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error writing phonebook entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error deleting from phonebook (entry %d)"));
        break;
    case TProgressFamily::ToDo:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading to-do entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error writing to-do entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error deleting from to-do list (entry %d)"));
        break;
    case TProgressFamily::Profiles:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading Profile #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error writing Profile #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error deleting from Profiles (entry %d)"));
        break;
    case TProgressFamily::Calendar:
        format = ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading Calendar entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error writing Calendar entry #%d"),
                             QT_TRANSLATE_NOOP("TMainForm", "Error deleting from Calendar (entry %d)"));
        break;
    }
    return FillProgressText(Tr(format), {Number(entry)});
}

// Gives the sentence for a result code, or an empty string for a code it has no words for, so the
// caller must be ready for an empty text. The operation matters only for pbNotNow here, and
// withSender only for that code in the to-do list and the profiles.
QString ProgressResultText(TProgressFamily family, int operation, qint32 result, bool withSender)
{
    // The contacts service names its own results.
    if (family == TProgressFamily::Phonebook)
        return PBResultText(result, operation);
    const bool profiles = family == TProgressFamily::Profiles;
    const QString checking =
        Tr(QT_TRANSLATE_NOOP("TMainForm", "The program is checking connection. Please repeat later."));
    // The calendar has its own switch because it alone words pbNoMemory, and its pbNotNow text
    // never takes the connection hint, whatever withSender says.
    if (family == TProgressFamily::Calendar) {
        switch (result) {
        case pbAccessError: return Tr(QT_TRANSLATE_NOOP("TMainForm", "Error accessing entry"));
        case pbMemoryParametersError:
            return Tr(QT_TRANSLATE_NOOP("TMainForm", "Can't read calendar memory parameters"));
        case pbCheckingConnection: return checking;
        case pbNotNow:
            return Tr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read calendar now"),
                                  QT_TRANSLATE_NOOP("TMainForm", "Can't write calendar now"),
                                  QT_TRANSLATE_NOOP("TMainForm", "Can't delete calendar now")));
        case pbNoMemory: return Tr(QT_TRANSLATE_NOOP("TMainForm", "No memory available"));
        case pbInterrupted: return Tr(QT_TRANSLATE_NOOP("TMainForm", "Process was interrupted by user"));
        default: return QString();
        }
    }
    switch (result) {
    case pbAccessError: return Tr(QT_TRANSLATE_NOOP("TMainForm", "Error accessing entry"));
    case pbMemoryParametersError:
        return profiles ? Tr(QT_TRANSLATE_NOOP("TMainForm", "Can't read Profiles memory parameters"))
                        : Tr(QT_TRANSLATE_NOOP("TMainForm", "Can't read to-do list memory parameters"));
    case pbCheckingConnection: return checking;
    case pbNotNow: {
        const QString text =
            Tr(profiles ? ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read Profiles now"),
                                      QT_TRANSLATE_NOOP("TMainForm", "Can't write Profiles now"),
                                      QT_TRANSLATE_NOOP("TMainForm", "Can't delete from Profiles now"))
                        : ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read to-do list now"),
                                      QT_TRANSLATE_NOOP("TMainForm", "Can't write to-do list now"),
                                      QT_TRANSLATE_NOOP("TMainForm", "Can't delete from to-do list now")));
        // With the sender, a refused to-do read becomes "Can't read to-do list now: The program is
        // checking connection. Please repeat later."
        return withSender ? text + QStringLiteral(": ") + checking : text;
    }
    case pbInterrupted: return Tr(QT_TRANSLATE_NOOP("TMainForm", "Process was interrupted by user"));
    default: return QString();
    }
}

// Puts the result first and the lost connection on the next line, as in "Process was interrupted
// by user." followed by the notice; with an empty result the notice stands alone, without a stray
// full stop.
QString ProgressLinkLostText(const QString &resultText)
{
    const QString lost = Tr(QT_TRANSLATE_NOOP("TMainForm", "The connection to the phone was lost. The changes that "
                                                            "were not written are kept for the next write."));
    return resultText.isEmpty() ? lost : resultText + QStringLiteral(".\n") + lost;
}
