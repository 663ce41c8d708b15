#pragma once
// Reading, adding and deleting calendar entries and moving them between
// the phone and the computer: the calendar window's commands of that group
// (TCalendarEntryCommands, over the narrow ICalendarEntryContext the window
// implements), and the routines the main window's Calendar menu runs for
// the current phone when the calendar window is not shown.

#include "link/phone/PhoneProgress.h"
#include "services/calendar/phone/n7650agn.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class IPhone;
class QAbstractItemView;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

// "New Event"; the kind commands' tags are the kind plus one.
constexpr int NewEventTag = 100;

// The kind of a new entry: a kind command's tag less one; "New Event" (tag
// 100) takes the entry filter when it is a kind, else the appointment on
// Sony Ericsson phones and the meeting on the others.
int NewEntryKind(int tag, int filter, int model);
// How long a window command waits for another operation on the link.
inline constexpr int CalendarBusyWaitMs = 5000;

// The question before deleting n entries; `permanently` for deleted ones.
QString DeleteEntriesQuestion(int count, bool permanently);

// A yes-or-no question to the user: true for Yes.
using TCalendarQuestion = std::function<bool(const QString &text)>;

// The main menu's routines for a phone.
void ReadPhoneCalendar(IPhone *phone, const TPhoneCallbacks &callbacks);
// The calendar is never written to the phone from here.
void WritePhoneCalendar(IPhone *phone);
// Marks every entry deleted after the question, which counts the entries
// already deleted too.
void DeleteAllCalendarEntries(IPhone *phone, const TCalendarQuestion &ask);

// What the window's entry commands need of the window.
class ICalendarEntryContext
{
public:
    virtual ~ICalendarEntryContext() = default;
    virtual IPhone *EntryPhone() const = 0;
    virtual TSymbianCalendar *EntryCalendar() const = 0;
    virtual int EntryFilterOfWindow() const = 0;
    // 0 the list, 1 the planner, 2 "Calendar Now".
    virtual int ShownPage() const = 0;
    virtual QDate PlannerDay() const = 0;
    // The list, whose selected rows the per-entry steps take.
    virtual QAbstractItemView *EntryList() const = 0;
    virtual int ListRowCount() const = 0;
    virtual int ListSelectedCount() const = 0;
    // The list stops painting until the matching end.
    virtual void BeginListUpdate() = 0;
    virtual void EndListUpdate() = 0;
    // Rows, heights and order anew from the calendar.
    virtual void RefillList() = 0;
    virtual void RefreshPlannerNow() = 0;
    // Command states and status texts.
    virtual void RefreshStates() = 0;
    // The calendar find window is the active window.
    virtual bool FindWindowActive() const = 0;
    // A question before entries are deleted; No is its default.
    virtual bool Ask(const QString &text) = 0;
    // An information the user acknowledges.
    virtual void Tell(const QString &text) = 0;
    virtual TPhoneCallbacks ReadCallbacks() = 0;
    virtual int OutdatedAfterDays() const = 0;
    // The entries of the planner's selected items (or of all its items),
    // each once, in the planner's order.
    virtual std::vector<T7650CalendarBasicEntry *> PlannerEntries(bool selectedOnly) const = 0;
};

class TCalendarEntryCommands
{
public:
    explicit TCalendarEntryCommands(ICalendarEntryContext &context) : Context(context) {}

    // "Read All" (with `complete`) and "Read Calendar".
    void Read(bool complete);
    // A kind command or "New Event", by its tag.
    void Add(int tag);
    // "Delete" (the selection) or "Delete all events".
    void Delete(bool all);
    // "Phone" (0) and "Disk" (1).
    void SetStorage(quint8 storage);
    // "Restore": the selected deleted entries of the list or the planner.
    void Restore();
    // "Delete All Outdated events", after the question.
    void DeleteOutdated();

    // How long a read waits for another operation to free the link.
    int BusyWaitMs = CalendarBusyWaitMs;

private:
    // The link is free, or became free within the wait.
    bool WaitForLink(IPhone &phone);
    void MarkOutdated();

    ICalendarEntryContext &Context;
};
