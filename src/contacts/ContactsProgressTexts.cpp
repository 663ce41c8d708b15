/*
 * Turns the codes and reports of the phonebook's reads, writes and deletes into the sentences the
 * progress window shows. PhonebookEntryTexts hands out one shared object; its ResultText starts
 * from the text of the result code and passes it through the With... functions, of which those
 * defined here return their input unchanged when they have nothing to add. The order of that
 * nesting is therefore the order of the paragraphs. ResultIsNotice asks the same reports whether
 * such a paragraph exists where the code itself has no text, so a new paragraph needs a condition
 * in both methods.
 */
#include "contacts/ContactsProgressTexts.h"

#include "contacts/copies/GroupAndDialNotices.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/EntryTexts.h"
#include "link/phone/Phone.h"

#include <QStringList>

namespace {

// What a read tells as kept beside: the user's copies it kept on the
// computer only, beside the phone's copy or where the phone's went.
QStringList KeptBesideByRead(const TCopiesReport &read)
{
    return read.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly});
}

class TPhonebookEntryTexts final : public IEntryTexts
{
public:
    QString Heading(int operation, int memory) const override
    {
        const QString memoryText =
            memory == pbPhoneMemory ? PhoneMemoryText() : EntryTr(QT_TRANSLATE_NOOP("TMainForm", "SIM card"));
        // The sentence is chosen and translated while it still holds its %s, and the memory's name
        // goes in last. QT_TRANSLATE_NOOP only marks the literals for the translation files; the
        // lookup is EntryTr's.
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Reading phonebook (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Writing phonebook (%s)..."),
                                QT_TRANSLATE_NOOP("TMainForm", "Deleting from phonebook (%s)..."))),
            {memoryText});
    }

    QString EntryLine(int operation, qint32 position, qint32 total, qint32 count) const override
    {
        // A delete adds nothing, so `count` is left out: position 3 of 10 gives "Deleting entry 3
        // of 10", where the other operations give "Processing entry 3 of 10. Added: 2" for a count
        // of 2.
        if (operation == pbOpDelete)
            return FillProgressText(EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Deleting entry %d of %d")),
                                    {QString::number(position), QString::number(total)});
        return FillProgressText(EntryTr(QT_TRANSLATE_NOOP("TMainForm", "Processing entry %d of %d. Added: %d")),
                                {QString::number(position), QString::number(total), QString::number(count)});
    }

    QString EntryError(int operation, qint32 entry) const override
    {
        return FillProgressText(
            EntryTr(ByOperation(operation, QT_TRANSLATE_NOOP("TMainForm", "Error reading phonebook entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error writing phonebook entry #%d"),
                                QT_TRANSLATE_NOOP("TMainForm", "Error deleting from phonebook (entry %d)"))),
            {QString::number(entry)});
    }

    QString ResultText(int operation, qint32 result, IPhone *sender) const override
    {
        // Empty when the result code has nothing to tell by itself; the paragraphs added below can
        // then be the whole text.
        const QString text = PBResultText(result, operation);
        // A write cut off by a pulled cable names the contact step that
        // failed; what the user needs to know is that the phone went and
        // nothing is lost.
        if (!text.isEmpty() && operation != pbOpRead && result != pbInterrupted && sender && !sender->IsConnected())
            return ProgressLinkLostText(text);
        const T7650Phonebook *book = sender ? sender->Service<T7650Phonebook>() : nullptr;
        // The result is not tested here, so a failed read also tells what it reported about
        // contacts, after the error's text.
        if (operation == pbOpRead && book) {
            const TCopiesReport &read = book->ContactsReport;
            // The innermost call comes first: contacts read in part, then copies kept beside, then
            // contacts matched by name, with the group and dial notices applied last.
            return WithGroupAndDialNotices(
                WithBoundByNameText(WithKeptBesideText(WithReadInPartText(text, book->ContactsReadInPart),
                                                       KeptBesideByRead(read)),
                                    read.Names(TCopyDone::BoundByName)),
                *book);
        }
        // A write's result is the number of contacts written, so 0 passes; a negative one is a
        // failure and keeps its plain text.
        if (operation == pbOpWrite && book && result >= 0) {
            const TCopiesReport &write = book->ContactsWriteReport;
            return WithGroupAndDialNotices(
                WithDatesKeptHereText(WithKeptBesideText(WithNotMadeAgainText(text,
                                                                              write.Names(TCopyDone::NotMadeAgain)),
                                                         write.Names(TCopyDone::KeptBeside)),
                                      book->DatesKeptHere),
                *book);
        }
        return text;
    }

    bool ResultIsNotice(int operation, qint32 result, IPhone *sender) const override
    {
        // A result with a text of its own is never a notice, even when paragraphs follow it; nor
        // is any delete.
        if ((operation != pbOpRead && operation != pbOpWrite) || !sender || !PBResultText(result, operation).isEmpty())
            return false;
        const T7650Phonebook *book = sender->Service<T7650Phonebook>();
        if (!book)
            return false;
        // The same split as in ResultText: after a read whatever its result, after a write only
        // from 0 up.
        if (HasGroupAndDialNotices(*book) && (operation == pbOpRead || result >= 0))
            return true;
        if (operation == pbOpWrite) {
            const TCopiesReport &write = book->ContactsWriteReport;
            // These are the three paragraphs ResultText adds to a write besides the group and dial
            // notices.
            return result >= 0 && (write.Count(TCopyDone::NotMadeAgain) > 0 || write.Count(TCopyDone::KeptBeside) > 0
                                   || !book->DatesKeptHere.isEmpty());
        }
        const TCopiesReport &read = book->ContactsReport;
        return book->ContactsReadInPart > 0 || !KeptBesideByRead(read).isEmpty() ||
               read.Count(TCopyDone::BoundByName) > 0;
    }
};

} // namespace

QString WithReadInPartText(const QString &resultText, qint32 readInPart)
{
    if (readInPart <= 0)
        return resultText;
    const QString part = FillProgressText(
        EntryTr(QT_TRANSLATE_NOOP("TMainForm", "%d contact(s) could not be read whole from the phone. They are read "
                                               "again at the next read.")),
        {QString::number(readInPart)});
    return resultText.isEmpty() ? part : resultText + QStringLiteral(".\n") + part;
}

namespace {

// The names one a line, for the user to find each contact.
QString NameLines(const QStringList &names)
{
    QStringList lines;
    // The order given is kept and a name held twice is listed twice; the last line has no break
    // after it.
    for (const QString &name : names)
        lines.append(QStringLiteral("  ") + name);
    return lines.join(QLatin1Char('\n'));
}

QString Joined(const QString &resultText, const QString &part)
{
    // The result comes without a closing full stop, which is supplied here: "A" and "B" give
    // "A.\nB". An empty result must not leave a stray ".\n" in front.
    return resultText.isEmpty() ? part : resultText + QStringLiteral(".\n") + part;
}

// `resultText` with `sentence` (which takes the count for its %d) and the
// names below it; `resultText` alone when no contact is named.
QString WithNamedContacts(const QString &resultText, const char *sentence, const QStringList &names)
{
    if (names.isEmpty())
        return resultText;
    // The number shown is the length of the list printed below it, so the two agree. `sentence`
    // must be marked with QT_TRANSLATE_NOOP at the caller, since here it is a variable.
    const QString part = FillProgressText(EntryTr(sentence), {QString::number(names.size())});
    return Joined(resultText, part + QLatin1Char('\n') + NameLines(names));
}

} // namespace

QString WithKeptBesideText(const QString &resultText, const QStringList &names)
{
    // WithNamedContacts is not used, as the advice has to stand between the counted sentence and
    // the names.
    if (names.isEmpty())
        return resultText;
    const QString part = FillProgressText(
        EntryTr(QT_TRANSLATE_NOOP("TMainForm", "%d contact(s) you changed were changed or deleted on the phone too. "
                                               "Your copies are kept on the computer only, marked as changed, beside "
                                               "the phone's:")),
        {QString::number(names.size())});
    // Moved to the phone's memory, the user's copy would go to the phone as
    // a contact of its own, beside the phone's: the way to replace the
    // phone's copy is through that copy, which is bound to it.
    const QString advice =
        EntryTr(QT_TRANSLATE_NOOP("TMainForm", "To put yours on the phone instead, copy what you want from your "
                                               "copy into the phone's copy (the one in phone memory), write to the "
                                               "phone, then delete your copy."));
    return Joined(resultText, part + QLatin1Char('\n') + advice + QLatin1Char('\n') + NameLines(names));
}

QString WithNotMadeAgainText(const QString &resultText, const QStringList &names)
{
    return WithNamedContacts(
        resultText,
        QT_TRANSLATE_NOOP("TMainForm", "%d contact(s) you changed are no longer on the phone and were not "
                                       "written. Read the phone's contacts to see them beside the phone's:"),
        names);
}

QString WithDatesKeptHereText(const QString &resultText, const QStringList &names)
{
    return WithNamedContacts(
        resultText,
        QT_TRANSLATE_NOOP("TMainForm", "%d contact(s) have a birthday or anniversary without a year, which "
                                       "the phone cannot store without one: it was not written to the phone "
                                       "and is kept on the computer:"),
        names);
}

QString WithBoundByNameText(const QString &resultText, const QStringList &names)
{
    return WithNamedContacts(
        resultText,
        QT_TRANSLATE_NOOP("TMainForm", "The phone numbered %d contact(s) anew and gave them new identities. "
                                       "They were matched to the computer's by their names alone, as no "
                                       "other contact has them; please check them:"),
        names);
}

const IEntryTexts &PhonebookEntryTexts()
{
    // Built at the first call and kept to the program's end, so callers may hold the reference. It
    // has no fields, which lets all operations share it.
    static const TPhonebookEntryTexts texts;
    return texts;
}

QString ProgressLinkLostText(const QString &resultText)
{
    // Added without a condition: whether the link went is the caller's to find out, as ResultText
    // does with IsConnected().
    const QString lost = EntryTr(QT_TRANSLATE_NOOP("TMainForm", "The connection to the phone was lost. The changes "
                                                                "that were not written are kept for the next write."));
    return resultText.isEmpty() ? lost : resultText + QStringLiteral(".\n") + lost;
}
