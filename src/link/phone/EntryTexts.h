#pragma once
// What the progress window shows for a service's entry operations (reading,
// writing or deleting many entries: contacts, calendar, to-do, profiles):
// the heading, the line of the current entry, the question about an entry
// that failed and the message of the result. Each service's library gives
// its own texts; the shell's one progress adapter shows them. The texts are
// translated in the main window's context ("TMainForm"), where the language
// files keep them; the placeholders of a translated text are filled by
// FillProgressText, which treats a language file as data.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class IPhone;

// The results every service's entry operations end with in the same sense
// (0 is success; the services name more of their own).
enum : qint32 {
    entryAccessError = -1,
    entryMemoryParametersError = -2,
    entryCheckingConnection = -3,
    entryNotNow = -4,
    entryNoMemory = -5,
    entryInterrupted = -6,
};

class IEntryTexts
{
public:
    virtual ~IEntryTexts();

    // The heading of an operation (0 read, 1 write, 2 delete) on `memory`
    // (0 the phone's memory).
    virtual QString Heading(int operation, int memory) const = 0;
    // The line of the entry at `position` of `total` with `count` done so
    // far, and what joins it to the heading.
    virtual QString EntryLine(int operation, qint32 position, qint32 total, qint32 count) const = 0;
    virtual QString LineSeparator() const { return QStringLiteral("\n"); }
    // The question about entry `entry` that could not be read, written or
    // deleted.
    virtual QString EntryError(int operation, qint32 entry) const = 0;
    // The message of the operation's result; empty for success and for
    // codes that have none. `sender`: the phone that reported it, if any.
    virtual QString ResultText(int operation, qint32 result, IPhone *sender) const = 0;
    // Whether that message only tells what the operation passed over (entries
    // read in part, read again next time) after it succeeded: a notice, not
    // an error.
    virtual bool ResultIsNotice(int operation, qint32 result, IPhone *sender) const
    {
        (void)operation;
        (void)result;
        (void)sender;
        return false;
    }
    // The name a callback ("StartRWProcess", "RWErrorProcess",
    // "FinishRWProcess") traces its entry and exit under; empty: none.
    virtual QString TraceName(const char *callback) const
    {
        (void)callback;
        return QString();
    }
};

// "%d" and "%s" in `format` take `values` in order and "%%" is a percent
// sign; a placeholder left without a value stays as it stands, so a language
// file with too many placeholders never reads past the values.
QString FillProgressText(const QString &format, const QStringList &values);

// A source text of the main window's context, translated.
QString EntryTr(const char *text);
// The operation's text of three (read, write, delete); an operation the
// services do not name counts as a read, as their own messages do.
const char *ByOperation(int operation, const char *read, const char *write, const char *remove);
// The texts every service's results share.
QString PhoneMemoryText();
QString CheckingConnectionText();
QString InterruptedByUserText();
