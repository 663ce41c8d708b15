#pragma once
// What the progress window shows of the contacts' reads, writes and deletes.

#include <QStringList>

class IEntryTexts;

const IEntryTexts &PhonebookEntryTexts();

// The result of a write or delete that failed because the link to the phone
// went: `resultText` and what became of the changes. Every change the phone
// did not confirm keeps its mark, so the next write sends it.
QString ProgressLinkLostText(const QString &resultText);

// The result of a read, and how many contacts it could not read whole and
// reads again next time (none: the result alone).
QString WithReadInPartText(const QString &resultText, qint32 readInPart);

// The result of a read or a write, and the contacts the user changed that
// it found changed or gone on the phone too, kept on the computer only
// beside the phone's copy (none: the result alone).
QString WithKeptBesideText(const QString &resultText, const QStringList &names);

// The result of a write, and the contacts the user changed that the phone
// no longer has and the write did not make again (none: the result alone).
QString WithNotMadeAgainText(const QString &resultText, const QStringList &names);

// The result of a write, and the contacts whose birthday or anniversary
// without a year it kept on the computer (none: the result alone).
QString WithDatesKeptHereText(const QString &resultText, const QStringList &names);

// The result of a read, and the contacts the phone numbered anew that only
// their names tied to the computer's (none: the result alone).
QString WithBoundByNameText(const QString &resultText, const QStringList &names);
