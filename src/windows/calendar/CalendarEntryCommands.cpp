/*
 * Carries out the calendar window's read, add, delete, restore and storage commands, and offers
 * phone-level routines that need no window. The commands take the phone, calendar, filter and
 * selection from Context, change the calendar data, then have Context refresh what is displayed.
 * Delete and Restore work on planner entries or list rows, depending on the page shown, and group
 * them by owning calendar so that each calendar gets its share in a single call.
 */
#include "windows/calendar/CalendarEntryCommands.h"

#include "link/core/DateTimeValue.h"
#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarProgressTexts.h"
#include "shell/VTProcs.h"
#include "windows/calendar/CalendarFilters.h"
#include "windows/calendaredit/EntryDispatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTime>

#include <algorithm>
#include <utility>

namespace {


QString EntryCommandsTr(const char *text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks of the callers, or the lookup
    // finds no translation and the English text is returned.
    return QCoreApplication::translate("TCalendarForm", text);
}

bool IsSonyEricssonPhone(int model)
{
    try {
        return IsSonyEricssonModel(model);
    } catch (...) {
        // A failed model lookup counts as another make, so NewEntryKind falls back to the meeting.
        return false;
    }
}

int ModelOfPhone(const IPhone *phone)
{
    try {
        return phone ? phone->GetModelNumber() : 0;
    } catch (...) {
        return 0;
    }
}

// The entries in the order given, grouped by their own calendar (null ones
// and entries of none left out).
std::vector<std::pair<TSymbianCalendar *, std::vector<T7650CalendarBasicEntry *>>>
ByCalendar(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    // A vector of pairs keeps calendars in order of first appearance, which a map keyed by pointer
    // would not. Entries 1, 2 and 3 from calendars A, B and A give A with 1 and 3, then B with 2.
    std::vector<std::pair<TSymbianCalendar *, std::vector<T7650CalendarBasicEntry *>>> groups;
    for (T7650CalendarBasicEntry *entry : entries) {
        if (!entry || !entry->Calendar)
            continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [entry](const auto &one) { return one.first == entry->Calendar; });
        // The insertion may reallocate the vector and invalidate iterators, so group is taken anew
        // from its return value.
        if (group == groups.end())
            group = groups.insert(groups.end(), {entry->Calendar, {}});
        group->second.push_back(entry);
    }
    return groups;
}

std::vector<T7650CalendarBasicEntry *> EntriesOf(const TItemsArray &items)
{
    std::vector<T7650CalendarBasicEntry *> entries;
    entries.reserve(size_t(items.size()));
    for (const TNodeObject &item : items) {
        // Rows that hold no calendar entry give null here and are left out.
        if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>())
            entries.push_back(entry);
    }
    return entries;
}

// The entries are deleted or restored in their own calendars, each
// calendar's share in one pass; one calendar that fails leaves the others
// going.
void DeleteEntriesStep(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    for (const auto &[calendar, own] : ByCalendar(entries)) {
        try {
            calendar->DeleteEntries(own);
        } catch (...) {
            CallLogger.Log("CalendarForm.DeleteEntryStep - failed");
        }
    }
}

void RestoreEntriesStep(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    for (const auto &[calendar, own] : ByCalendar(entries)) {
        try {
            calendar->RestoreEntries(own);
        } catch (...) {
            CallLogger.Log("CalendarForm.RestoreEntryStep - failed");
        }
    }
}

} // namespace

int NewEntryKind(int tag, int filter, int model)
{
    // Tag 3 gives kind 2, for example. Tags of 100 and above go on to the filter and then to the
    // phone's model.
    if (tag < NewEventTag)
        return tag - 1;
    // The filter is returned unchanged as a kind, so filter values in this range must keep the
    // same numbers as the entry kinds.
    if (filter >= cekMeeting && filter <= cekTask)
        return filter;
    return IsSonyEricssonPhone(model) ? int(cekAppointment) : int(cekMeeting);
}

QString DeleteEntriesQuestion(int count, bool permanently)
{
    const QString first = permanently
                              ? EntryCommandsTr(QT_TRANSLATE_NOOP("TCalendarForm", "%d event(s) will be deleted permanently."))
                              : EntryCommandsTr(QT_TRANSLATE_NOOP("TCalendarForm", "%d event(s) will be deleted."));
    // The count is put in after translation, so a translated text must keep its %d; a count of 3
    // gives "3 event(s) will be deleted." in English.
    return QString(first).replace(QLatin1String("%d"), QString::number(count)) + QLatin1Char('\n')
           + EntryCommandsTr(QT_TRANSLATE_NOOP("TCalendarForm", "Do you want to continue?"));
}

void ReadPhoneCalendar(IPhone *phone, const TPhoneCallbacks &callbacks)
{
    if (!phone || !phone->IsConnected())
        return;
    TCalendarPhoneService *calendar = PhoneCalendar(*phone);
    if (!calendar)
        return;
    calendar->ReadAll(phoneOpRead, calendar->CalendarReadTypes(), true, callbacks);
    calendar->SetLoadedFromDisk(false);
}

void WritePhoneCalendar(IPhone *phone)
{
    (void)phone;
}

void DeleteAllCalendarEntries(IPhone *phone, const TCalendarQuestion &ask)
{
    TCalendarPhoneService *calendar = phone ? PhoneCalendar(*phone) : nullptr;
    if (!calendar || calendar->GetCount() == 0)
        return;
    // Without a question callback nothing is deleted; a missing ask counts as No.
    if (!ask || !ask(DeleteEntriesQuestion(calendar->GetCount(), false)))
        return;
    calendar->DeleteAll();
    calendar->SetLoadedFromDisk(false);
}

bool TCalendarEntryCommands::WaitForLink(IPhone &phone)
{
    const QDeadlineTimer deadline(BusyWaitMs);
    // Events are handled during the wait, user input included, so the operation holding the link
    // can progress, but other commands may also run from inside this loop.
    while (phone.IsBusy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Asked afresh rather than inferred from the deadline, so a link freed at the last moment
    // still counts as free.
    return !phone.IsBusy();
}

void TCalendarEntryCommands::MarkOutdated()
{
    if (TSymbianCalendar *calendar = Context.EntryCalendar())
        calendar->MarkOutdated(Context.OutdatedAfterDays(), Context.EntryFilterOfWindow());
}

// The flag does not alter what ReadAll is asked for. It adds the marking of outdated entries, the
// clearing of the loaded-from-disk flag and the planner refresh.
void TCalendarEntryCommands::Read(bool complete)
{
    IPhone *phone = Context.EntryPhone();
    if (!phone || !phone->IsConnected())
        return;
    TCalendarPhoneService *calendar = PhoneCalendar(*phone);
    if (!calendar)
        return;
    {
        Context.BeginListUpdate();
        // The guard pairs BeginListUpdate with its end on the early return and on an exception
        // too. The enclosing block closes before the report is told, so the list can paint again
        // by the time the user sees the message.
        const auto ended = qScopeGuard([this] { Context.EndListUpdate(); });
        // Another operation that keeps the link past the wait wins; the
        // user tries again.
        if (!WaitForLink(*phone))
            return;
        calendar->ReadAll(phoneOpRead, calendar->CalendarReadTypes(), true, Context.ReadCallbacks());
        // Marking comes before RefillList so that the rebuilt rows already reflect the outdated
        // state.
        if (complete)
            MarkOutdated();
        Context.RefillList();
    }
    const QString told = CopiesReportText(calendar->CopiesReport, false);
    if (!told.isEmpty())
        Context.Tell(told);
    if (complete) {
        calendar->SetLoadedFromDisk(false);
        Context.RefreshPlannerNow();
    }
    Context.RefreshStates();
}

void TCalendarEntryCommands::Add(int tag)
{
    IPhone *phone = Context.EntryPhone();
    const int kind = NewEntryKind(tag, Context.EntryFilterOfWindow(), ModelOfPhone(phone));
    // On any page but the list, the new entry gets the planner's day combined with the present
    // time of day: with the 12th shown at 14:30, it is the 12th at 14:30.
    if (Context.ShownPage() != 0)
        AddCalendarEntryAt(phone, kind, EncodeDateTime(Context.PlannerDay(), QTime::currentTime()));
    else
        AddCalendarEntry(phone, kind);
    Context.RefreshPlannerNow();
    Context.RefreshStates();
}

void TCalendarEntryCommands::Delete(bool all)
{
    // The find window's Del deletes nothing here.
    if (!all && Context.FindWindowActive())
        return;
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    const bool list = Context.ShownPage() == 0;
    const std::vector<T7650CalendarBasicEntry *> planned =
        list ? std::vector<T7650CalendarBasicEntry *>() : Context.PlannerEntries(!all);
    // For the list this number serves the empty check and the question alone; the rows themselves
    // are collected later by ForAllNodes or ForAllSelected. For the planner it is the size of the
    // very set that gets deleted.
    const int count = !list ? int(planned.size()) : (all ? Context.ListRowCount() : Context.ListSelectedCount());
    if (count == 0)
        return;
    // Changes the wording of the question only; the deletion below makes the same calls either
    // way.
    const bool permanently = Context.EntryFilterOfWindow() == cefDeletedEntries;
    if (Context.Ask(DeleteEntriesQuestion(count, permanently))) {
        const auto step = [](TItemsArray &items) { DeleteEntriesStep(EntriesOf(items)); };
        if (!list)
            DeleteEntriesStep(planned);
        else if (all)
            ForAllNodes(Context.EntryList(), step);
        else
            ForAllSelected(Context.EntryList(), true, step);
        Context.RefreshPlannerNow();
    }
    MarkOutdated();
    calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
}

void TCalendarEntryCommands::SetStorage(quint8 storage)
{
    ForEachSelectedWithArg(
        Context.EntryList(), false,
        [](TNodeObject &item, void *arg) {
            // The value travels as an untyped pointer to the storage parameter, so this cast must
            // keep that parameter's exact type.
            const quint8 wanted = *static_cast<const quint8 *>(arg);
            // Entries already in the wanted storage are skipped, so SetStorage is not called on
            // them.
            if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>();
                entry && entry->GetStorage() != wanted)
                entry->SetStorage(wanted);
        },
        &storage);
    if (TSymbianCalendar *calendar = Context.EntryCalendar())
        calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
}

void TCalendarEntryCommands::Restore()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    if (Context.ShownPage() != 0) {
        const std::vector<T7650CalendarBasicEntry *> planned = Context.PlannerEntries(true);
        // An empty planner selection ends the command before any flag or display is touched.
        if (planned.empty())
            return;
        RestoreEntriesStep(planned);
    } else {
        ForAllSelected(Context.EntryList(), true, [](TItemsArray &items) { RestoreEntriesStep(EntriesOf(items)); });
    }
    Context.RefreshPlannerNow();
    // Follows the restore so that the entries brought back are included when outdated ones are
    // marked.
    MarkOutdated();
    calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
}

void TCalendarEntryCommands::DeleteOutdated()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    if (!Context.Ask(EntryCommandsTr(QT_TRANSLATE_NOOP("TCalendarForm", "Do you want to delete all outdated events?"))))
        return;
    Context.BeginListUpdate();
    try {
        calendar->DeleteOutdated(Context.EntryFilterOfWindow());
    } catch (...) {
        // An exception must still end the list update, or the list would stay unpainted. The
        // planner is refreshed as well, since some entries may be gone by then, and the error goes
        // on to the caller instead of being logged here.
        Context.EndListUpdate();
        Context.RefreshPlannerNow();
        throw;
    }
    Context.EndListUpdate();
    Context.RefreshPlannerNow();
    calendar->SetLoadedFromDisk(false);
    Context.RefreshStates();
}
