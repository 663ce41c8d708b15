#pragma once
// TSymbianCalendar: the calendar entries of one phone. So far it holds what
// every entry asks of its calendar: the phone's model flags and the years
// they allow, whether change reports are on, the calendar's own change
// events, and the factories that make an entry of the right class for the
// phone.

#include <QtGlobal>

#include <functional>
#include <memory>

class IPhone;
class T7650CalendarBasicEntry;

class TSymbianCalendar
{
public:
    // The phone is not owned and may be null (a calendar read from files).
    explicit TSymbianCalendar(IPhone *phone = nullptr);
    virtual ~TSymbianCalendar();
    TSymbianCalendar(const TSymbianCalendar &) = delete;
    TSymbianCalendar &operator=(const TSymbianCalendar &) = delete;

    IPhone *Phone() const { return PhoneRef; }

    // The model number the phone object gives its calendar (0 while
    // unknown); a calendar without a phone takes its flags from it.
    qint32 ModelNumber = 0;

    // Read anew from the phone's model number, or without a phone from
    // ModelNumber; all false while neither is known.
    void UpdateModelFlags();
    bool ModelIsUIQ = false;
    bool ModelIsSymbian9 = false;
    bool ModelIsS60Third = false;
    bool ModelIsUIQ3 = false;
    bool ModelIsSeries80Or90 = false;

    // The lowest year the phone's calendar takes (the highest is 2100).
    int GetMinYear() const;
    int GetToDoMinYear() const;

    // Change reports of the calendar and its entries are on; bulk changes
    // switch them off and back on.
    bool ControlsEnabled() const { return ControlsOn; }
    void DisableControls() { ControlsOn = false; }
    void EnableControls() { ControlsOn = true; }

    // Set by an entry that found itself outdated.
    bool HasOutdated = false;

    // A new entry of the class that EntryType (1-5) or a kind (0-6) stands
    // for on this phone, with this calendar as its calendar; owned by the
    // caller and not yet in the calendar.
    std::unique_ptr<T7650CalendarBasicEntry> CreateEntryByType(int entryType);
    std::unique_ptr<T7650CalendarBasicEntry> CreateEntryByKind(int kind);

    // Default to the program-wide TCalendarEvents; fired only while the
    // change reports are on. OnKill has no caller yet.
    std::function<void(TSymbianCalendar *sender)> OnChange;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnAdd;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnDelete;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnKill;
    std::function<void(TSymbianCalendar *sender, T7650CalendarBasicEntry *entry)> OnRestore;

    // The calendar's own change event, when the change reports are on.
    void NotifyCalendarChanged();

private:
    IPhone *PhoneRef;
    bool ControlsOn = true;
};
