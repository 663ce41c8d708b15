#pragma once
// Copying and moving calendar entries to another known phone: the window's
// "Copy to phone..." and "Move to phone...", and the same two operations
// for entry rows dropped on another phone's node of the tree.
//
// A copy goes into the target's calendar, a to-do into its separate to-do
// list where it keeps one. It carries no phone identity (the source's ID
// and UID would name an unrelated entry on the target), and an entry the
// target already holds is not added twice. A move deletes a source entry
// only once the target holds its copy.

#include <functional>
#include <memory>

class ICalendarEntryContext;
class ICalendarFileDialogs;
class IPhone;
class IPhoneList;
class T7650CalendarBasicEntry;
class TCalendarPhoneService;
class TSymbianCalendar;

// The phone's calendar that keeps the entry: its to-do list for a to-do
// where the phone keeps one of its own, else its calendar; null when the
// phone has no such service.
TCalendarPhoneService *CalendarKeeping(IPhone &phone, T7650CalendarBasicEntry &entry);
// A new entry of `destination` with the source's values in the form the
// destination's phone keeps them (a reminder becomes an appointment where
// the phone has none), without the source's phone identity; not yet added.
std::unique_ptr<T7650CalendarBasicEntry> CopyForCalendar(TSymbianCalendar &destination,
                                                         T7650CalendarBasicEntry &source);
// Copies one entry into the target phone's data; true when the target
// holds it afterwards (added now, or an equal entry was there).
bool CopyCalendarEntryToPhone(T7650CalendarBasicEntry &source, IPhone &target);

class TCalendarCopyCommands
{
public:
    // `loadFromDisk` brings a phone's stored data in before copies join it.
    TCalendarCopyCommands(ICalendarEntryContext &context, ICalendarFileDialogs &dialogs,
                          std::function<const IPhoneList *()> phones, std::function<void(IPhone *)> loadFromDisk)
        : Context(context), Dialogs(dialogs), Phones(std::move(phones)), LoadFromDisk(std::move(loadFromDisk))
    {
    }

    void CopyToPhone() { ChooseAndRun(false); }
    void MoveToPhone() { ChooseAndRun(true); }
    // The selected rows' entries, also while the planner shows.
    void CopySelectedToPhone(IPhone *target) { CopyOrMove(target, false); }
    void MoveSelectedToPhone(IPhone *target) { CopyOrMove(target, true); }

private:
    void ChooseAndRun(bool move);
    void CopyOrMove(IPhone *target, bool move);

    ICalendarEntryContext &Context;
    ICalendarFileDialogs &Dialogs;
    std::function<const IPhoneList *()> Phones;
    std::function<void(IPhone *)> LoadFromDisk;
};
