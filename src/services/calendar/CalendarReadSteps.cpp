/*
 * Describes two reads to the "Read all data" machinery as plain records of lambdas, one for the
 * calendar and one for the to-do list. Nothing is read at registration: each lambda gets the phone
 * when it is called and looks the service up again, so no phone or service pointer is held between
 * calls.
 */
#include "services/calendar/CalendarReadSteps.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarProgressTexts.h"

namespace {

// Null when the phone has no service in this role or has one of another class, so callers test the
// result before using it.
TCalendarPhoneService *CalendarOf(IPhone *phone, TPhoneServiceRole role)
{
    return dynamic_cast<TCalendarPhoneService *>(phone->Service(role));
}

// The to-dos are the calendar's own entries on phones with the newer
// commands, which the calendar step reads already.
bool KeepsASeparateToDoList(IPhone *phone)
{
    return !UsesNewCalendarCommands(phone->GetModelNumber());
}

} // namespace

void RegisterCalendarReadSteps()
{
    TReadAllStep calendar;
    calendar.Step = rasCalendar;
    calendar.ErrorContext = "TMainForm";
    // The macro only marks the text for translation and leaves it in English; its context has to
    // stay equal to ErrorContext for a later lookup to find it.
    calendar.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading Calendar: ");
    calendar.Applies = [](IPhone *phone) {
        return CalendarOf(phone, TPhoneServiceRole::Calendar) && SupportsCalendar(phone->GetModelNumber());
    };
    calendar.Read = [](IReadAllProgress &progress, IPhone *phone) {
        if (TCalendarPhoneService *service = CalendarOf(phone, TPhoneServiceRole::Calendar)) {
            service->ReadAll(0, service->CalendarReadTypes(), true, progress.EntryCallbacks(CalendarEntryTexts()));
            // Told after ReadAll returns, since the report is about that read; an exception from
            // ReadAll skips it.
            progress.Tell(CopiesReportText(service->CopiesReport, false));
        }
    };
    calendar.Cache = [](IPhone *phone) -> TPhoneService * { return CalendarOf(phone, TPhoneServiceRole::Calendar); };
    RegisterReadAllStep(std::move(calendar));

    TReadAllStep toDo;
    toDo.Step = rasToDo;
    toDo.ErrorContext = "TMainForm";
    toDo.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading to-do list: ");
    toDo.Applies = [](IPhone *phone) {
        // A model with the newer commands fails here even if it has a to-do service, so its to-dos
        // are not read twice.
        return CalendarOf(phone, TPhoneServiceRole::ToDo) && KeepsASeparateToDoList(phone)
               && SupportsCalendar(phone->GetModelNumber());
    };
    toDo.Read = [](IReadAllProgress &progress, IPhone *phone) {
        if (TCalendarPhoneService *service = CalendarOf(phone, TPhoneServiceRole::ToDo)) {
            // The types are fixed here, whereas the calendar step asks its service which ones to
            // read.
            service->ReadAll(0, clToDoTypes, true, progress.EntryCallbacks(ToDoEntryTexts()));
            progress.Tell(CopiesReportText(service->CopiesReport, true));
        }
    };
    toDo.Cache = [](IPhone *phone) -> TPhoneService * { return CalendarOf(phone, TPhoneServiceRole::ToDo); };
    RegisterReadAllStep(std::move(toDo));
}
