#pragma once
// The birthday centre's list: the contacts with a birthday, the day each
// one's birthday falls on in the centre's year (the year the window opened
// in), and the row a chosen day leads to.

#include <QDate>
#include <QList>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;

// The contacts with a birthday (not 0), in the phonebook's order.
QList<TSymbianPhonebookEntry *> BirthdayContacts(const TSymbianPhonebook &phonebook);

// The birthday's month and day in the year; 29 February moves to 1 March
// in a year without it. Invalid for an invalid birthday.
QDate AnniversaryInYear(const QDate &birthday, int year);
// The contact's birthday as a date; invalid without one or for a value no
// calendar date stands for.
QDate BirthdayDate(const TSymbianPhonebookEntry *entry);

// The row (index into `rows`, which are the list's visible rows in their
// order) whose next birthday from `date` on comes first: each birthday is
// taken in the centre's year, or in the year after when that day has passed;
// only the 366 days from `date` count. The first row whose birthday is on
// `date` itself wins at once; rows whose date cannot be worked out are
// passed over. -1 when no row qualifies.
int NearestBirthdayRow(const QList<const TSymbianPhonebookEntry *> &rows, const QDate &date, int centreYear);
