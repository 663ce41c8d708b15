/*
 * Turns a request to add or edit a calendar entry into a run of the matching editor. The entry
 * functions at the end pack their arguments into a request for DispatchEntryEdit, which settles
 * the kind for the phone's family and sends tasks to a to-do procedure, other kinds to a calendar
 * form. Both paths take their editor from one shared table that must be filled beforehand; an
 * empty slot ends in a log line. Exceptions thrown while an editor runs are logged and go no
 * further.
 */
#include "windows/calendaredit/EntryDispatch.h"

#include "link/core/ModelTables.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/MainIntf.h"
#include "shell/ShellServiceHooks.h"
#include "windows/calendaredit/CalEditEntry.h"
#include "windows/calendaredit/ToDoEditors.h"

#include <QApplication>

namespace {

// A model number that cannot be read counts as 0, so the dispatch still goes on.
int DispatchModelOf(const IPhone &phone)
{
    try {
        return phone.GetModelNumber();
    } catch (...) {
        return 0;
    }
}

// Where the phone keeps its to-dos: the calendar on phones with the newer
// calendar commands, else the to-do list.
TSymbianCalendar *ToDoHolderOf(const IPhone &phone, int model)
{
    // A phone without a to-do list falls back to its calendar, so the result is null only when
    // that is null too.
    TSymbianCalendar *toDo = UsesNewCalendarCommands(model) ? nullptr : PhoneToDo(phone);
    return toDo ? toDo : PhoneCalendar(phone);
}

void TraceEditorFailure(const char *what)
{
    CallLogger.Log(QByteArray("Entry editor failed: ") + what);
}

// The presets of a new entry that starts at `at`, in the order the editor
// expects them.
void PresetEntryAt(TEditEntryForm &editor, TDateTime at)
{
    // Every field derives from this one whole minute: 10:30:45 gives start and end 10:30 and alarm
    // 10:25.
    const TDateTime start = TruncateToMinute(at);
    const QDate day = DatePart(start);
    // The start date goes first because setting it runs its change handler, which can move the end
    // and alarm dates; those are then set outright below.
    editor.SetStartDateControl(day);
    editor.SetStartTimeControl(TimePart(start));
    editor.SetEndDateControl(day);
    editor.SetEndTimeControl(TimePart(start));
    editor.SetAlarmDateControl(day);
    // The alarm stays on the start's date even when 5 minutes earlier is
    // the day before: the editor's alarm check then asks the user.
    editor.SetAlarmTimeControl(TimePart(IncDateTimeMinutes(start, -5)));
}

void RunCalendarEditor(IPhone &phone, TSymbianCalendar &calendar, const TEntryEditRequest &request, int model)
{
    const TEntryEditorFactories &factories = EntryEditorFactories();
    const TCalendarEditorFactory &factory = IsUIQModel(model) ? factories.UIQ : factories.OtherFamilies;
    if (!factory) {
        CallLogger.Log("Entry editor: none for this phone family yet");
        return;
    }
    try {
        std::unique_ptr<TEditEntryForm> editor = factory(QApplication::activeWindow());
        if (!editor)
            return;
        editor->FormCreate();
        editor->FillTypes(&phone);
        editor->SetPhone(&phone);
        // A null entry stands for a new one, whose kind and presets follow.
        editor->SetEntry(request.Routine == TEntryEditRequest::Edit ? request.Entry : nullptr);
        if (request.Routine != TEntryEditRequest::Edit) {
            editor->SetEntryType(request.Kind);
            // A meeting asked for on a UIQ phone arrives here as an appointment, and the form is
            // told of the meeting. An unrecognised kind names nothing to stand in for.
            if (request.Kind != request.AskedKind && request.AskedKind != cekUnrecognised)
                editor->StandInFor(request.AskedKind);
            if (request.Routine != TEntryEditRequest::Add)
                PresetEntryAt(*editor, request.At);
            // The working copy is made after the controls took their
            // defaults: it must hold what they show before the user's
            // first change, which the coupling of the fields counts from.
            editor->ApplyControls();
        }
        if (request.Routine == TEntryEditRequest::AddWithText)
            editor->SetSubjectControl(request.Text);
        // exec blocks until the dialog closes; a cancelled one leaves the calendar's flag as it
        // was.
        if (editor->exec() == QDialog::Accepted)
            calendar.SetLoadedFromDisk(false);
    } catch (const std::exception &e) {
        TraceEditorFailure(e.what());
    } catch (...) {
        TraceEditorFailure("unknown error");
    }
}

void RunToDoEditor(IPhone &phone, const TEntryEditRequest &request, int model)
{
    TSymbianCalendar *holder = ToDoHolderOf(phone, model);
    const TEntryEditorFactories &factories = EntryEditorFactories();
    // The split is by UIQ3 here, not by UIQ as for the calendar forms. The procedure gets the
    // whole request and has to act on its routine, time and text itself.
    const TToDoEditorProcedure &procedure = IsUIQ3Model(model) ? factories.UIQ3ToDo : factories.OtherToDo;
    if (!holder || !procedure) {
        CallLogger.Log("Entry editor: no to-do editor for this phone");
        return;
    }
    try {
        procedure(phone, *holder, request, QApplication::activeWindow());
    } catch (const std::exception &e) {
        TraceEditorFailure(e.what());
    } catch (...) {
        TraceEditorFailure("unknown error");
    }
}

// The request is taken by value, so the kind settled here stays out of the caller's copy. Without
// a phone, a calendar or, for an edit, an entry, nothing opens; tasks need the calendar too.
void DispatchEntryEdit(IPhone *phone, TEntryEditRequest request)
{
    if (!phone)
        return;
    TSymbianCalendar *calendar = PhoneCalendar(*phone);
    if (!calendar)
        return;
    const int model = DispatchModelOf(*phone);
    int kind = request.Kind;
    if (request.Routine == TEntryEditRequest::Edit) {
        if (!request.Entry)
            return;
        // An existing entry keeps its own kind, with no mapping to the family.
        kind = request.Entry->GetEntryKind();
    } else {
        // The asked kind must be saved before the next line overwrites it.
        request.AskedKind = kind;
        request.Kind = kind = FamilyEntryKind(kind, model);
    }
    if (kind == cekTask)
        RunToDoEditor(*phone, request, model);
    else
        RunCalendarEditor(*phone, *calendar, request, model);
}

} // namespace

TEntryEditorFactories &EntryEditorFactories()
{
    // Built on the first call, so registration can fill it at any time; callers share and may
    // change this one table.
    static TEntryEditorFactories factories;
    return factories;
}

// True when either family's slot is filled, so a given phone may still turn out to have no editor.
bool HasEntryEditor(int kind)
{
    const TEntryEditorFactories &f = EntryEditorFactories();
    if (kind == cekTask)
        return f.UIQ3ToDo || f.OtherToDo;
    return f.UIQ || f.OtherFamilies;
}

int FamilyEntryKind(int kind, int model)
{
    const bool uiq = IsUIQModel(model);
    switch (kind) {
    case cekUnrecognised:
        return uiq ? cekAppointment : cekMeeting;
    // A kind the family lacks becomes the one that keeps what it holds:
    // a timed kind for a timed one (a reminder is a moment with an alarm),
    // whole days for whole days.
    case cekMeeting:
    case cekAppointment:
        return uiq ? cekAppointment : cekMeeting;
    case cekReminder:
        return uiq ? cekReminder : cekMeeting;
    case cekMemo:
    case cekAllDayEvent:
        return uiq ? cekAllDayEvent : cekMemo;
    // Tasks pass unchanged, which is how they reach the to-do branch of the dispatch.
    default:
        return kind;
    }
}

void AddCalendarEntry(IPhone *phone, int kind)
{
    // The routine stays at the request's default, and no time is given.
    TEntryEditRequest request;
    request.Kind = kind;
    DispatchEntryEdit(phone, request);
}

void AddCalendarEntryAt(IPhone *phone, int kind, TDateTime at)
{
    TEntryEditRequest request;
    request.Routine = TEntryEditRequest::AddAt;
    request.Kind = kind;
    request.At = at;
    DispatchEntryEdit(phone, request);
}

void AddCalendarEntryWithText(IPhone *phone, const QString &text, int kind, TDateTime at)
{
    TEntryEditRequest request;
    request.Routine = TEntryEditRequest::AddWithText;
    request.Kind = kind;
    request.At = at;
    request.Text = text;
    DispatchEntryEdit(phone, request);
}

// Only the pointer is kept, so the entry must live until the editor closes.
void EditCalendarEntry(IPhone *phone, T7650CalendarBasicEntry *entry)
{
    TEntryEditRequest request;
    request.Routine = TEntryEditRequest::Edit;
    request.Entry = entry;
    DispatchEntryEdit(phone, request);
}

void RegisterCalendarEntryDispatch()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so that a repeated call can't add the hook twice.
    registered = true;
    RegisterToDoEditors();
    RegisterShellServiceHook([](TShellServices &services) {
        services.AddCalendarEntryWithText = [](IPhone *phone, const QString &text, int kind, const QDateTime &at) {
            AddCalendarEntryWithText(phone, text, kind, EncodeDateTime(at));
        };
    });
}
