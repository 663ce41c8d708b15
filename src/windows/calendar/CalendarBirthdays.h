#pragma once
// "Import Birthdays from Phonebook": each contact's birthday becomes an
// anniversary of the same phone's calendar, with the alarm the user asked
// for. Running it again makes no second entry: the one already there is
// marked changed and brought back if it was deleted. The text keeps the
// contact's name in full Unicode.

struct TBirthdayAlarm;
class ICalendarEntryContext;
class ICalendarFileDialogs;
class TSymbianCalendar;
class TSymbianPhonebook;

// The entries made or found again, one per contact with a birthday.
int ImportPhonebookBirthdays(TSymbianCalendar &calendar, const TSymbianPhonebook &phonebook,
                             const TBirthdayAlarm &alarm);

class TCalendarBirthdayCommands
{
public:
    TCalendarBirthdayCommands(ICalendarEntryContext &context, ICalendarFileDialogs &dialogs)
        : Context(context), Dialogs(dialogs)
    {
    }

    // Only on Nokia-platform and UIQ 3 phones.
    void Import();

private:
    ICalendarEntryContext &Context;
    ICalendarFileDialogs &Dialogs;
};
