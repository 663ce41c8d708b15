#pragma once
// What the progress window shows of the contacts' reads, writes and deletes.

class IEntryTexts;
class QString;

const IEntryTexts &PhonebookEntryTexts();

// The result of a write or delete that failed because the link to the phone
// went: `resultText` and what became of the changes. Every change the phone
// did not confirm keeps its mark, so the next write sends it.
QString ProgressLinkLostText(const QString &resultText);

// The result of a read, and how many contacts it could not read whole and
// reads again next time (none: the result alone).
QString WithReadInPartText(const QString &resultText, qint32 readInPart);
