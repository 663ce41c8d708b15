#include "windows/calendar/CalendarBirthdays.h"

#include "contacts/ContactsService.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"
#include "windows/calendar/BirthdayAlarm.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The duplicate test compares content alone while birthdays are imported,
// and the calendar's own setting comes back on every way out.
class TContentMatching
{
public:
    explicit TContentMatching(TSymbianCalendar &calendar) : Calendar(calendar), Saved(calendar.MatchPhoneIds)
    {
        Calendar.MatchPhoneIds = false;
    }
    ~TContentMatching() { Calendar.MatchPhoneIds = Saved; }
    TContentMatching(const TContentMatching &) = delete;
    TContentMatching &operator=(const TContentMatching &) = delete;

private:
    TSymbianCalendar &Calendar;
    bool Saved;
};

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
    entry->SetAlarmDateTime(std::floor(birthday) - alarm.DaysBefore + time);
    entry->SetHasAlarm(alarm.On);
    T7650CalendarBasicEntry *duplicate = nullptr;
    if (calendar.FindDuplicate(entry.get(), &duplicate) >= 0 && duplicate) {
        duplicate->SetChanged(true);
        if (duplicate->Deleted)
            calendar.RestoreEntry(duplicate);
        return;
    }
    calendar.AddEntry(std::move(entry));
}

} // namespace

int ImportPhonebookBirthdays(TSymbianCalendar &calendar, const TSymbianPhonebook &phonebook,
                             const TBirthdayAlarm &alarm)
{
    const TContentMatching matching(calendar);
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

void TCalendarBirthdayCommands::Import()
{
    IPhone *phone = Context.EntryPhone();
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!phone || !calendar)
        return;
    const int model = phone->GetModelNumber();
    if (!IsNokiaPlatformModel(model) && !IsUIQ3Model(model))
        return;
    const IContactsService *contacts = phone->Service<IContactsService>();
    TBirthdayAlarm alarm;
    if (!contacts || !Dialogs.AskBirthdayAlarm(&alarm))
        return;
    Context.BeginListUpdate();
    ImportPhonebookBirthdays(*calendar, contacts->Contacts(), alarm);
    Context.RefillList();
    Context.EndListUpdate();
    Context.RefreshPlannerNow();
    Context.RefreshStates();
}
