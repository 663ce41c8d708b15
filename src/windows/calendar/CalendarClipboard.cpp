/*
 * Carries calendar entries to and from the clipboard through adapters that either borrow an entry
 * or own a new one. A copy wraps the selected rows' entries in borrowing adapters for the length
 * of one call. A paste has the clipboard fill new entries made for the target calendar, takes them
 * out of their adapters without ID and UID, and hands each to the calendar that keeps its kind on
 * this phone. The list and planner are refreshed once, after the last entry.
 */
#include "windows/calendar/CalendarClipboard.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/VTProcs.h"
#include "windows/calendar/CalendarCopyCommands.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

#include <QCoreApplication>

// Owned stays null here, which is how Take knows a borrowed entry; the entry must outlive the
// adapter.
TClipboardCalendarEntry::TClipboardCalendarEntry(T7650CalendarBasicEntry &borrowed) : Entry(&borrowed) {}

// Entry is set from Owned, not from the parameter, which the move has emptied. This relies on
// Owned being declared before Entry, as members are initialised in that order.
TClipboardCalendarEntry::TClipboardCalendarEntry(std::unique_ptr<T7650CalendarBasicEntry> owned)
    : Owned(std::move(owned)), Entry(Owned.get())
{
}

TClipboardCalendarEntry::~TClipboardCalendarEntry() = default;

QByteArray TClipboardCalendarEntry::GetAsString() const
{
    return Entry ? Entry->SaveToString() : QByteArray();
}

bool TClipboardCalendarEntry::SetAsString(const QByteArray &record)
{
    if (!Entry)
        return false;
    Entry->LoadFromString(record);
    return true;
}

int TClipboardCalendarEntry::GetEntryKind() const
{
    return Entry ? Entry->GetEntryKind() : 0;
}

QString TClipboardCalendarEntry::GetSubject() const
{
    return Entry ? Entry->GetText() : QString();
}

QString TClipboardCalendarEntry::GetLocation() const
{
    return Entry ? Entry->Location : QString();
}

TDateTime TClipboardCalendarEntry::GetDisplayDate() const
{
    return Entry ? Entry->GetDisplayDate() : TDateTime(0);
}

TDateTime TClipboardCalendarEntry::GetAlarmDateTime() const
{
    return Entry ? Entry->GetAlarmDateTime() : TDateTime(0);
}

// Entry is cleared with the hand-over, so the adapter then answers with empty values instead of
// reading an entry it no longer holds. A second call gives null.
std::unique_ptr<T7650CalendarBasicEntry> TClipboardCalendarEntry::Take()
{
    if (Owned) {
        Owned->SetID(0);
        Owned->SetStrUid(QByteArray());
        Entry = nullptr;
    }
    return std::move(Owned);
}

std::unique_ptr<IClipboardCalendarEntry> TClipboardCalendar::CreateEntryByType(int entryType)
{
    if (entryType < 1 || entryType > 5)
        return nullptr;
    // A reminder is read as one also where the phone has none, so that its
    // own dates come through; the paste then keeps it as the phone can.
    std::unique_ptr<T7650CalendarBasicEntry> entry =
        entryType == 5 ? T7650CalendarBasicEntry::Create(TCalendarEntryClass::Reminder, &Calendar)
                       : Calendar.CreateEntryByType(entryType);
    if (!entry)
        return nullptr;
    return std::make_unique<TClipboardCalendarEntry>(std::move(entry));
}

bool CopyCalendarEntriesToClipboard(const std::vector<T7650CalendarBasicEntry *> &entries)
{
    // The views own the adapters while the copied list holds bare pointers to them, so both have
    // to live until the clipboard call returns.
    std::vector<std::unique_ptr<TClipboardCalendarEntry>> views;
    QList<const IClipboardCalendarEntry *> copied;
    for (T7650CalendarBasicEntry *entry : entries) {
        if (entry) {
            views.push_back(std::make_unique<TClipboardCalendarEntry>(*entry));
            copied.append(views.back().get());
        }
    }
    return !copied.isEmpty() && ZDLSClipboards().CopyCalendarEntries(copied);
}

std::vector<std::unique_ptr<T7650CalendarBasicEntry>> PasteCalendarEntriesFromClipboard(TSymbianCalendar &calendar)
{
    TClipboardCalendar maker(calendar);
    std::vector<std::unique_ptr<IClipboardCalendarEntry>> slots;
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> pasted;
    if (!ZDLSClipboards().PasteCalendarEntries(&slots, maker))
        return pasted;
    for (std::unique_ptr<IClipboardCalendarEntry> &slot : slots) {
        // Every slot the maker filled is one of its own adapters.
        if (auto *made = static_cast<TClipboardCalendarEntry *>(slot.get())) {
            // An empty slot casts to a null pointer and is passed over before this.
            if (std::unique_ptr<T7650CalendarBasicEntry> entry = made->Take())
                pasted.push_back(std::move(entry));
        }
    }
    return pasted;
}

void TCalendarClipboardCommands::Copy()
{
    TItemsArray items;
    GetSelectedObjects(Context.EntryList(), items);
    std::vector<T7650CalendarBasicEntry *> entries;
    for (const TNodeObject &item : items) {
        if (T7650CalendarBasicEntry *entry = item.As<T7650CalendarBasicEntry>())
            entries.push_back(entry);
    }
    // With no calendar entry among the selected rows the clipboard keeps what it had, and no error
    // is shown.
    if (entries.empty())
        return;
    // An unset function counts as a refusal.
    if (!PutOnClipboard || !PutOnClipboard(entries))
        Dialogs.ShowError(QCoreApplication::translate("TCalendarForm", "Cannot save events to clipboard!"));
}

void TCalendarClipboardCommands::Paste()
{
    TSymbianCalendar *calendar = Context.EntryCalendar();
    if (!calendar)
        return;
    std::vector<std::unique_ptr<T7650CalendarBasicEntry>> pasted = PasteCalendarEntriesFromClipboard(*calendar);
    if (pasted.empty())
        return;
    Context.BeginListUpdate();
    for (std::unique_ptr<T7650CalendarBasicEntry> &entry : pasted)
        AddPasted(*calendar, std::move(entry));
    // Cleared once for the window's calendar; AddPasted does the same for any other keeper.
    calendar->SetLoadedFromDisk(false);
    Context.RefillList();
    Context.EndListUpdate();
    Context.RefreshPlannerNow();
    Context.RefreshStates();
}

void TCalendarClipboardCommands::AddPasted(TSymbianCalendar &calendar, std::unique_ptr<T7650CalendarBasicEntry> entry)
{
    // Where the phone keeps an entry and in which form, as a copy from
    // another phone does: its calendar's cache holds no to-dos where the
    // phone keeps a to-do list, and no reminders where it has none.
    TSymbianCalendar *keeper = &calendar;
    // Without a phone, or without a service for this entry, the window's own calendar stays the
    // keeper.
    if (IPhone *phone = Context.EntryPhone()) {
        if (TCalendarPhoneService *service = CalendarKeeping(*phone, *entry))
            keeper = service;
    }
    // The keeper makes a throwaway entry of the same type just to show which class it would use.
    // When a reminder comes back as another class, the pasted entry is first copied into the
    // keeper's form; when the classes agree it goes in as it is.
    if (keeper->CreateEntryByType(entry->GetEntryType())->EntryClass() != entry->EntryClass()) {
        std::unique_ptr<T7650CalendarBasicEntry> kept = CopyForCalendar(*keeper, *entry);
        // An entry the keeper can't take in any form is dropped, and the paste goes on with the
        // next.
        if (!kept)
            return;
        // New to this phone, as every pasted entry is.
        kept->MarkChanged();
        entry = std::move(kept);
    }
    if (keeper->AddEntry(std::move(entry)) && keeper != &calendar)
        keeper->SetLoadedFromDisk(false);
}
