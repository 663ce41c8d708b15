#pragma once
// Adding and editing a calendar or to-do entry: the one way every window
// and menu does it. The routines pick the editor that fits the kind and the
// phone family, prepare it, run it modally and, after OK, leave the phone's
// calendar marked as edited. They do nothing without a phone or without a
// calendar on it, and an editor that fails while it is prepared or run is
// freed with nothing saved.
//
// The editors themselves register in EntryEditorFactories(): the UIQ editor
// and the one of the other families (both TEditEntryForm), and the two
// to-do procedures, which fill, run and save their own dialogs.

#include "link/core/DateTimeValue.h"

#include <QString>

#include <functional>
#include <memory>

class IPhone;
class QWidget;
class T7650CalendarBasicEntry;
class TEditEntryForm;
class TSymbianCalendar;

// Which routine runs an editor, with what it was given.
struct TEntryEditRequest
{
    enum TRoutine { Add, AddAt, AddWithText, Edit };
    TRoutine Routine = Add;
    // The kind of a new entry, the family's default already put in for 7
    // and its nearest kind for one the family lacks.
    int Kind = 0;
    // The kind the caller asked for.
    int AskedKind = 0;
    // AddAt and AddWithText: the moment the entry starts.
    TDateTime At = 0;
    // AddWithText: the subject, or a to-do's task text.
    QString Text;
    // Edit: the entry, held by the calendar.
    T7650CalendarBasicEntry *Entry = nullptr;
};

using TCalendarEditorFactory = std::function<std::unique_ptr<TEditEntryForm>(QWidget *parent)>;
// Fills its dialog from the request, runs it and, after OK, creates or
// updates the to-do in `calendar` and marks the calendar.
using TToDoEditorProcedure =
    std::function<void(IPhone &phone, TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent)>;

struct TEntryEditorFactories
{
    TCalendarEditorFactory UIQ;
    TCalendarEditorFactory OtherFamilies;
    // UIQ 3 phones, and all the others.
    TToDoEditorProcedure UIQ3ToDo;
    TToDoEditorProcedure OtherToDo;
};
TEntryEditorFactories &EntryEditorFactories();
// Whether an editor for the kind is registered for some phone family: the
// to-do procedures for kind 6, the calendar editors for the others.
bool HasEntryEditor(int kind);

// A new entry of the kind (TCalendarEntryKind; 7 the family's default),
// with the editor's own default dates.
void AddCalendarEntry(IPhone *phone, int kind);
// A new entry that starts and ends at `at`, its alarm 5 minutes before.
void AddCalendarEntryAt(IPhone *phone, int kind, TDateTime at);
// As AddCalendarEntryAt, with the text as the subject.
void AddCalendarEntryWithText(IPhone *phone, const QString &text, int kind, TDateTime at);
// An entry of the phone's calendar.
void EditCalendarEntry(IPhone *phone, T7650CalendarBasicEntry *entry);

// The kind a new entry of `kind` gets on the phone model: 7 is the UIQ
// appointment on UIQ phones and the meeting elsewhere; a kind the family
// has no entries of becomes its nearest one there (a reminder or an
// appointment a meeting, an all-day event a memo, and the other way round
// on UIQ phones).
int FamilyEntryKind(int kind, int model);

// Puts the routine behind the shell's entry point for other windows
// (TShellServices::AddCalendarEntryWithText).
void RegisterCalendarEntryDispatch();
