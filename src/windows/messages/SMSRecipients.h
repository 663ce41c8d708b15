#pragma once
// The short-message editor's recipients as text: the To field's counting,
// cleaning and parsing, which keys it takes, and whether a text needs the
// Unicode alphabet. Pure functions over texts and a record list, so the
// rules are tested without a window.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A number the editor knows, with the contact's name when it came from the
// phonebook. `Number` is always stored cleaned.
struct TRecipientData
{
    QString Number;
    QString Name;
    // The number occurs in the To field now.
    bool Used = false;
};

using TRecipientList = QList<TRecipientData>;

// Only the characters a phone dials or the field separates with survive.
QString CleanNumber(const QString &text);

// The count the status bar shows: ";" separates; a "," between two numbers
// does not raise it (SplitRecipients does treat it as a separator).
int CountRecipients(const QString &toText);

// Whether a typed character goes into the To field at `caret`: no second
// blank next to a blank, no ";" next to a ";".
bool AcceptToKey(const QString &text, int caret, QChar key);

// The To field after a key release: only the characters a key may type,
// so pasted letters vanish.
QString FilterToText(const QString &toText);

// The numbers the To field names, uncleaned, in order.
QStringList SplitRecipients(const QString &toText);

// Marks the records the To field names as used (the first record whose
// cleaned number matches) and clears the others; a number no record holds
// is appended with an empty name. Answers how many were appended.
int SyncRecipients(TRecipientList &recipients, const QString &toText);

// The first record with exactly that number and name becomes used.
bool MarkRecipient(TRecipientList &recipients, const QString &number, const QString &name);

// The number an address of a message's To list names: the part between
// "<" and ">" of "Name <number>", else the whole address; cleaned.
QString AddressNumber(const QString &address);

// How the To field differs from the To list a message holds on the phone,
// by number.
struct TRecipientChanges
{
    // Indexes into the field's numbers of those the phone does not hold.
    QList<qsizetype> Added;
    // The phone's addresses whose number the field no longer names.
    QStringList Dropped;
};
TRecipientChanges CompareRecipients(const QStringList &onPhone, const QStringList &numbers);

// True when a character would not survive the 7-bit alphabet: one that
// Windows-1252 holds above 128, or one it cannot hold at all (which would
// otherwise go out as "?").
bool NeedsUnicode(const QString &text);
