/*
 * Runs the birthday import in one pass. Phone, calendar, model, contacts service and the user's
 * alarm answer are settled first, so an early return leaves the calendar and the list as they
 * were.
 */
#include "windows/calendar/CalendarBirthdays.h"

#include "contacts/ContactsService.h"
#include "exchange/birthdays/PhonebookBirthdays.h"
#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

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
    // The service is tested before the dialog, so nobody is asked for an alarm that no contacts
    // could use.
    if (!contacts || !Dialogs.AskBirthdayAlarm(&alarm))
        return;
    Context.BeginListUpdate();
    ImportPhonebookBirthdays(*calendar, contacts->Contacts(), alarm);
    Context.RefillList();
    Context.EndListUpdate();
    Context.RefreshPlannerNow();
    Context.RefreshStates();
}
