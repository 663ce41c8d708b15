#pragma once
// The numbers, e-mail addresses and notes that more than one field of the
// shown contacts holds, for the duplicate numbers window: which fields they
// are, and the order the window lists them in.

#include "contacts/model/FieldKinds.h"

#include <QList>

class QCollator;
class TSymbianPhoneNumber;
class TSymbianPhonebookEntry;

struct TDuplicateNumber
{
    TSymbianPhonebookEntry *Entry = nullptr;
    TSymbianPhoneNumber *Field = nullptr;
    bool operator==(const TDuplicateNumber &) const = default;
};

// Telephones, mobiles, faxes, pagers, e-mail addresses and notes are
// looked at.
bool IsDuplicateCandidate(TFieldKind kind);

// The fields of `contacts` kept in the phone's memory and not marked for
// deletion whose value another
// such field holds too, in the contacts' and their fields' order. Values
// count as they are stored: the kinds may differ, but blanks, prefixes and
// letter case all count.
QList<TDuplicateNumber> FindDuplicateNumbers(const QList<TSymbianPhonebookEntry *> &contacts);

// The window's order: by value (texts by `collator`, data as bytes, dates
// by whole days), then by the contacts' display names. Negative, 0 or
// positive; fields of different value types are equal.
int CompareDuplicates(const TDuplicateNumber &a, const TDuplicateNumber &b, const QCollator &collator);
