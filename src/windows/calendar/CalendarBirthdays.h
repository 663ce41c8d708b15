#pragma once
// The calendar window's "Import Birthdays from Phonebook": the alarm asked
// for, then the phone's contacts' birthdays made anniversaries of its
// calendar (exchange/birthdays/PhonebookBirthdays.h) and the list refilled.

class ICalendarEntryContext;
class ICalendarFileDialogs;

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
