/*
 * Copies or moves the selected calendar entries into another phone's calendar service. The menu
 * route asks for a target first, then joins the drop route in CopyOrMove, which loads the target's
 * stored data, gathers the selection and hands each entry to CopyCalendarEntryToPhone. That
 * function picks the destination service, builds a copy without identity and adds it unless a
 * duplicate is found. The sources of a move are deleted together after the loop.
 */
#include "windows/calendar/CalendarCopyCommands.h"

#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/VTProcs.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

#include <vector>

TCalendarPhoneService *CalendarKeeping(IPhone &phone, T7650CalendarBasicEntry &entry)
{
    // Both conditions must hold: a task on a phone with the new calendar commands goes to the
    // ordinary calendar, as every non-task does.
    if (entry.GetEntryKind() == cekTask && !UsesNewCalendarCommands(phone.GetModelNumber()))
        return PhoneToDo(phone);
    return PhoneCalendar(phone);
}

std::unique_ptr<T7650CalendarBasicEntry> CopyForCalendar(TSymbianCalendar &destination,
                                                         T7650CalendarBasicEntry &source)
{
    std::unique_ptr<T7650CalendarBasicEntry> copy = destination.CreateEntryByType(source.GetEntryType());
    if (!copy)
        return nullptr;
    copy->Assign(&source);
    // Set again after Assign, so a task's copy ends with the source's alarm flag whatever Assign
    // made of it.
    if (source.GetEntryKind() == cekTask)
        copy->SetHasAlarm(source.GetHasAlarm());
    copy->SetID(0);
    copy->SetStrUid(QByteArray());
    return copy;
}

bool CopyCalendarEntryToPhone(T7650CalendarBasicEntry &source, IPhone &target)
{
    // A phone without a calendar keeps no to-do list either.
    if (!PhoneCalendar(target))
        return false;
    TCalendarPhoneService *destination = CalendarKeeping(target, source);
    if (!destination)
        return false;
    std::unique_ptr<T7650CalendarBasicEntry> copy = CopyForCalendar(*destination, source);
    if (!copy)
        return false;
    T7650CalendarBasicEntry *kept = copy.get();
    T7650CalendarBasicEntry *duplicate = nullptr;
    // A negative result means no duplicate, and only then is AddEntry reached and ownership given
    // up. A result of 0 or more counts as success without adding.
    if (destination->FindDuplicate(kept, &duplicate) < 0 && !destination->AddEntry(std::move(copy)))
        return false;
    destination->SetLoadedFromDisk(false);
    return true;
}

void TCalendarCopyCommands::ChooseAndRun(bool move)
{
    const IPhoneList *phones = Phones ? Phones() : nullptr;
    if (!phones)
        return;
    IPhone *target = Dialogs.SelectTargetPhone(*phones, Context.EntryPhone(), move ? 1 : 0);
    if (target)
        CopyOrMove(target, move);
}

void TCalendarCopyCommands::CopyOrMove(IPhone *target, bool move)
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!target || !calendar || target == Context.EntryPhone())
        return;
    if (LoadFromDisk)
        LoadFromDisk(target);
    TItemsArray items;
    GetSelectedObjects(Context.EntryList(), items);
    std::vector<T7650CalendarBasicEntry *> entries;
    for (const TNodeObject &item : items) {
        if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>())
            entries.push_back(entry);
    }
    std::vector<T7650CalendarBasicEntry *> moved;
    for (T7650CalendarBasicEntry *entry : entries) {
        bool copied = false;
        try {
            // A throw leaves copied false, so that entry stays at its source and the loop goes on:
            // if the second of three fails, a move deletes the first and third.
            copied = CopyCalendarEntryToPhone(*entry, *target);
        } catch (...) {
            CallLogger.Log(QStringLiteral("Calendar copy to phone: ") + Zandrel::CurrentExceptionMessage());
        }
        if (move && copied)
            moved.push_back(entry);
    }
    if (!move)
        return;
    calendar->DeleteEntries(moved);
    Context.RefillList();
    Context.RefreshPlannerNow();
    calendar->MarkOutdated(Context.OutdatedAfterDays(), Context.EntryFilterOfWindow());
    calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
}
