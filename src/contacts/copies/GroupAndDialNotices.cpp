/*
 * Turns the book's caller-group and speed-dial reports into text for the user: one function tells
 * whether there is anything to say, the other appends a counted list of names for each kind of
 * conflict to an operation's result text. Both only read the reports, so they must run after the
 * read or write has filled them.
 */
#include "contacts/copies/GroupAndDialNotices.h"

#include "contacts/phone/n7650pbk.h"
#include "link/phone/EntryTexts.h"

#include <QStringList>

namespace {

QString JoinedNotice(const QString &resultText, const QString &part)
{
    // The full stop comes from the join, so neither part should end in one: "Done" and "2 kept: A,
    // B" give "Done.", a line break, then "2 kept: A, B".
    return resultText.isEmpty() ? part : resultText + QStringLiteral(".\n") + part;
}

QString Listed(const char *text, const QStringList &items)
{
    return FillProgressText(EntryTr(text), {QString::number(items.size())}) + QLatin1Char(' ')
           + items.join(QStringLiteral(", "));
}

} // namespace

bool HasGroupAndDialNotices(const T7650Phonebook &book)
{
    // These are the same three lists WithGroupAndDialNotices prints, so a kind added to one
    // belongs in the other. Speed dials have no KeptOnly case, because every position counts as
    // present on the phone.
    return book.GroupsReport.Count(TCopyDone::KeptBeside) > 0 || book.GroupsReport.Count(TCopyDone::KeptOnly) > 0
           || book.SpeedDialsReport.Count(TCopyDone::KeptBeside) > 0;
}

QString WithGroupAndDialNotices(const QString &resultText, const T7650Phonebook &book)
{
    QString text = resultText;
    const QStringList groupsKeptBeside = book.GroupsReport.Names(TCopyDone::KeptBeside);
    // Without this check an empty list would still add a line counting 0 groups.
    if (!groupsKeptBeside.isEmpty())
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d caller group(s) were renamed here and on the phone. Your "
                                                     "names are kept, marked, and the next write sends them:"),
                                   groupsKeptBeside));
    const QStringList groupsKeptOnly = book.GroupsReport.Names(TCopyDone::KeptOnly);
    if (!groupsKeptOnly.isEmpty())
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d caller group(s) you renamed were deleted on the phone. They "
                                                     "are kept on the computer, and the next write makes them again:"),
                                   groupsKeptOnly));
    // A position is named by its number.
    const QStringList dialsKeptBeside = book.SpeedDialsReport.Names(TCopyDone::KeptBeside);
    if (!dialsKeptBeside.isEmpty())
        text = JoinedNotice(text, Listed(QT_TRANSLATE_NOOP("TMainForm",
                                                     "%d speed dial(s) were changed here and on the phone. Yours are "
                                                     "kept, marked, and the next write sends them:"),
                                   dialsKeptBeside));
    return text;
}
