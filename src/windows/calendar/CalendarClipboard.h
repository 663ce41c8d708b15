#pragma once
// Calendar entries on the program's private clipboard: the adapters that
// let the shell's clipboard formats read and make entries of a phone's
// calendar (records by the entries' own record text, new entries by their
// EntryType), and the window's "Copy" and "Paste" over its
// ICalendarEntryContext.
//
// Copies and pastes keep no phone identity: an entry's ID and UID belong to
// the phone it came from and would name an unrelated entry on another.

#include "shell/ZDLSClipboards.h"

#include <functional>
#include <memory>
#include <vector>

class ICalendarEntryContext;
class ICalendarFileDialogs;
class T7650CalendarBasicEntry;
class TSymbianCalendar;

// One entry as the clipboard sees it: a borrowed one for a copy, or a new
// one the adapter owns until Take hands it on.
class TClipboardCalendarEntry final : public IClipboardCalendarEntry
{
public:
    explicit TClipboardCalendarEntry(T7650CalendarBasicEntry &borrowed);
    explicit TClipboardCalendarEntry(std::unique_ptr<T7650CalendarBasicEntry> owned);
    ~TClipboardCalendarEntry() override;

    QByteArray GetAsString() const override;
    bool SetAsString(const QByteArray &record) override;
    int GetEntryKind() const override;
    QString GetSubject() const override;
    QString GetLocation() const override;
    TDateTime GetDisplayDate() const override;
    TDateTime GetAlarmDateTime() const override;

    // The owned entry, without its phone identity; null for a borrowed one.
    std::unique_ptr<T7650CalendarBasicEntry> Take();

private:
    std::unique_ptr<T7650CalendarBasicEntry> Owned;
    T7650CalendarBasicEntry *Entry;
};

// Makes the pasted entries for one calendar.
class TClipboardCalendar final : public IClipboardCalendar
{
public:
    explicit TClipboardCalendar(TSymbianCalendar &calendar) : Calendar(calendar) {}
    std::unique_ptr<IClipboardCalendarEntry> CreateEntryByType(int entryType) override;

private:
    TSymbianCalendar &Calendar;
};

// Puts the entries on the clipboard; false when there is none or the
// clipboard refused.
bool CopyCalendarEntriesToClipboard(const std::vector<T7650CalendarBasicEntry *> &entries);
// The clipboard's entries, made for `calendar` without phone identities
// and not yet in it; empty when it holds none.
std::vector<std::unique_ptr<T7650CalendarBasicEntry>> PasteCalendarEntriesFromClipboard(TSymbianCalendar &calendar);

class TCalendarClipboardCommands
{
public:
    TCalendarClipboardCommands(ICalendarEntryContext &context, ICalendarFileDialogs &dialogs)
        : Context(context), Dialogs(dialogs)
    {
    }

    // The selected rows' entries; "Cannot save events to clipboard!" when
    // the clipboard refuses them.
    void Copy();
    // Adds the clipboard's entries where the phone keeps them and in the
    // form it keeps them (a to-do into the phone's own to-do list, a
    // reminder as an appointment where the phone has no reminders); an
    // entry already there is not added again.
    void Paste();

    // Puts the entries on the clipboard; tests put in a refusing one.
    std::function<bool(const std::vector<T7650CalendarBasicEntry *> &)> PutOnClipboard =
        CopyCalendarEntriesToClipboard;

private:
    void AddPasted(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry);

    ICalendarEntryContext &Context;
    ICalendarFileDialogs &Dialogs;
};
