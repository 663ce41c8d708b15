/*
 * Builds the texts that tell the user how a profiles transfer is going and how it ended. One
 * stateless object answers the progress side: heading, line per entry, entry error and final
 * result, each picked by operation or result code and then translated. Two free functions word
 * what a finished transfer leaves to tell, from the names the list collected. An empty string
 * means there is nothing to say, so callers test for that instead of for a code.
 */
#include "services/profiles/ProfilesProgressTexts.h"

#include "link/phone/EntryTexts.h"
#include "link/phone/PhoneProgress.h"
#include "services/profiles/SymbianProfileTypes.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString Number(qint32 value)
{
    return QString::number(value);
}

class TProfileEntryTexts final : public IEntryTexts
{
public:
    QString Heading(int operation, int memory) const override
    {
        // Only memory 0 has a name here; any other value fills the placeholder with an empty
        // string.
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading profiles (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Writing profiles (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Deleting from profiles (%s)..."))),
            {memory == 0 ? PhoneMemoryText() : QString()});
    }

    QString EntryLine(int operation, qint32 position, qint32 total, qint32 count) const override
    {
        // An operation that is neither a read nor a write, a deletion included, gets the general
        // "Processing entry" line. The three formats take the same numbers in the same order.
        const char *format = operation == phoneOpRead ? QT_TRANSLATE_NOOP("TMainForm", "Reading profile %d of %d. Read: %d")
                             : operation == phoneOpWrite
                                 ? QT_TRANSLATE_NOOP("TMainForm", "Writing profile %d of %d. Written: %d")
                                 : QT_TRANSLATE_NOOP("TMainForm", "Processing entry %d of %d. Added: %d");
        // A negative position is shown as 0. Position 2, total 5 and count 1 in a read give
        // "Reading profile 2 of 5. Read: 1".
        return FillProgressText(EntryTr(format), {Number(std::max(position, 0)), Number(total), Number(count)});
    }

    QString EntryError(int operation, qint32 entry) const override
    {
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading Profile #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error writing Profile #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error deleting from Profiles (entry %d)"))),
            {Number(entry)});
    }

    QString ResultText(int operation, qint32 result, IPhone *sender) const override
    {
        // A code without a case gives an empty text, so a caller cannot count on words for every
        // failure.
        switch (result) {
        case entryAccessError: return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Error accessing entry"));
        case entryMemoryParametersError:
            return EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Can't read Profiles memory parameters"));
        case entryCheckingConnection: return CheckingConnectionText();
        case entryNotNow: {
            const QString text =
                EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Can't read Profiles now"),
                                    QT_TRANSLATE_NOOP("TMainForm", "Can't write Profiles now"),
                                    QT_TRANSLATE_NOOP("TMainForm", "Can't delete from Profiles now")));
            // The connection text is added only when a phone is given as the sender.
            return sender ? text + QStringLiteral(": ") + CheckingConnectionText() : text;
        }
        case entryInterrupted: return InterruptedByUserText();
        default: return QString();
        }
    }

    // Only the start traces itself.
    QString TraceName(const char *callback) const override
    {
        return qstrcmp(callback, "StartRWProcess") == 0 ? QStringLiteral("ProfilesStartRWProcess") : QString();
    }
};

} // namespace

const IEntryTexts &ProfileEntryTexts()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for callbacks that hold it.
    static const TProfileEntryTexts texts;
    return texts;
}

QString BothChangedProfilesText(const QStringList &profiles)
{
    if (profiles.isEmpty())
        return QString();
    // The profiles window's own words, whichever window the read ran from.
    return QCoreApplication::translate("TProfilesForm", "Changed both here and on the phone: %1. Your unwritten "
                                                        "changes are kept and marked, and the phone's other settings "
                                                        "were taken; the next write sends your changes.")
        .arg(profiles.join(QStringLiteral(", ")));
}

QString ProfilesReadFailureText(int result, const QStringList &skipped, int count)
{
    // Tested before the general failure below, which would otherwise report the user's own stop as
    // a failed read.
    if (result == profInterrupted)
        return QString();
    if (result != 0)
        return QCoreApplication::translate("TMainForm", "The profiles could not be read from the phone.");
    // The skipped names count only after a result of 0; a failed read is told as a whole, without
    // them.
    if (skipped.isEmpty())
        return QString();
    const QString names = skipped.join(QStringLiteral(", "));
    // A single profile takes the verb in the singular (German "konnte").
    if (skipped.size() == 1)
        return QCoreApplication::translate("TProfilesForm", "1 of %1 profiles could not be read: %2").arg(count).arg(names);
    // With two of five skipped this reads "2 of 5 profiles could not be read: " and both names.
    // The names go in last, so a "%1" inside a profile's name is not taken for a placeholder.
    return QCoreApplication::translate("TProfilesForm", "%1 of %2 profiles could not be read: %3")
        .arg(skipped.size())
        .arg(count)
        .arg(names);
}
