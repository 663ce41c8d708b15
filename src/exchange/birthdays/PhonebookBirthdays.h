#pragma once
// "Import Birthdays from Phonebook": each contact's birthday becomes an
// anniversary of the same phone's calendar, with the alarm the user asked
// for. Running it again makes no second entry: the one already there is
// marked changed and brought back if it was deleted. The text keeps the
// contact's name in full Unicode.

#include <QTime>

class TSymbianCalendar;
class TSymbianPhonebook;

// The alarm of the anniversaries: on or off, how many days before the
// birthday and at what time of day (whole minutes).
struct TBirthdayAlarm
{
    bool On = true;
    int DaysBefore = 2;
    QTime Time{10, 0};
};

// The entries made or found again, one per contact with a birthday.
int ImportPhonebookBirthdays(TSymbianCalendar &calendar, const TSymbianPhonebook &phonebook,
                             const TBirthdayAlarm &alarm);
