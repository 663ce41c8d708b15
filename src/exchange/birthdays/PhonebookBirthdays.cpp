/*
 * Turns the birthdays of a phonebook into anniversaries of a calendar, one contact at a time. The
 * loop passes over contacts without a birthday; the helper fills in a complete entry for each
 * other one, since the duplicate search is given that entry, and then either refreshes the one
 * found or hands the new one over. An exception from one contact is logged and the loop goes on.
 */
#include "exchange/birthdays/PhonebookBirthdays.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"
#include "platform/Exception.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"

#include <QCoreApplication>

#include <cmath>

namespace {

void ImportOneBirthday(TSymbianCalendar &calendar, const TSymbianPhonebookEntry &contact,
                       const TBirthdayAlarm &alarm, const QString &birthdayWord)
{
    const TDateTime birthday = contact.GetBirthday();
    std::unique_ptr<T7650CalendarBasicEntry> entry = calendar.CreateEntryByKind(cekAnniversary);
    if (!entry)
        return;
    entry->SetText((contact.GetFirstName() + QLatin1Char(' ') + contact.GetLastName() + QLatin1Char(' ') +
                    birthdayWord)
                       .trimmed());
    entry->SetStartDate(birthday);
    const TDateTime time = (alarm.Time.hour() * 60 + alarm.Time.minute()) / 1440.0;
    // Dates count days, with the time of day as the fraction: 10:00 is 600 / 1440 = 0.4167, so two
    // days before day 30000 gives 29998.4167. The floor drops a time the birthday itself may
    // carry.
    entry->SetAlarmDateTime(std::floor(birthday) - alarm.DaysBefore + time);
    entry->SetHasAlarm(alarm.On);
    T7650CalendarBasicEntry *duplicate = nullptr;
    if (calendar.FindDuplicate(entry.get(), &duplicate) >= 0 && duplicate) {
        duplicate->SetChanged(true);
        if (duplicate->Deleted)
            calendar.RestoreEntry(duplicate);
        // The new entry is freed here by its unique_ptr; only the one already in the calendar
        // stays.
        return;
    }
    calendar.AddEntry(std::move(entry));
}

} // namespace

int ImportPhonebookBirthdays(TSymbianCalendar &calendar, const TSymbianPhonebook &phonebook,
                             const TBirthdayAlarm &alarm)
{
    const TMatchPhoneIdsOff matching(calendar);
    const QString birthdayWord = QCoreApplication::translate("TCalendarForm", "Birthday");
    int imported = 0;
    for (int i = 0; i < phonebook.Count(); ++i) {
        const TSymbianPhonebookEntry *contact = phonebook.GetEntry(i);
        if (!contact || contact->GetBirthday() == 0)
            continue;
        try {
            ImportOneBirthday(calendar, *contact, alarm, birthdayWord);
            ++imported;
        } catch (...) {
            CallLogger.Log(QStringLiteral("Birthday import: ") + Zandrel::CurrentExceptionMessage());
        }
    }
    calendar.SetLoadedFromDisk(false);
    return imported;
}
