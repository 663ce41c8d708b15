/*
 * Copies the speed-dial table into plain values (contact id, number text, changed mark) and later
 * rebuilds it from them. The constructor follows the fields' pointers, so it has to run while the
 * old contacts still exist; Restore needs only the copies and looks contacts and fields up afresh.
 */
#include "contacts/model/SpeedDialBindings.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"

// Positions has a fixed size of nine, and both loops index it by position - 1; a larger count
// would run past its end.
static_assert(TSymbianPhonebook::SpeedDialCount == 9);

TSpeedDialBindings::TSpeedDialBindings(const TSymbianPhonebook &book)
{
    for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
        TPosition &held = Positions[size_t(position - 1)];
        held.Changed = book.SpeedDialChanged(position);
        const TSymbianPhoneNumber *field = book.GetSpeedDial(position);
        const TSymbianPhonebookEntry *entry = field ? field->Entry() : nullptr;
        if (!entry)
            continue;
        held.Bound = true;
        held.ContactID = entry->ID();
        held.Number = field->GetValueText();
    }
}

void TSpeedDialBindings::Restore(TSymbianPhonebook &book) const
{
    for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
        const TPosition &held = Positions[size_t(position - 1)];
        TSymbianPhoneNumber *field = nullptr;
        if (held.Bound) {
            const int index = book.IndexOfID(held.ContactID);
            TSymbianPhonebookEntry *entry = index >= 0 ? book.GetEntry(index) : nullptr;
            if (entry)
                field = entry->Fields().FindValue(held.Number);
        }
        // A null field, from a free position or a contact or number no longer found, is passed on
        // too, so no earlier binding stays.
        book.SetSpeedDial(position, field);
    }
    // Binding marks a position changed (and one a field leaves); none of
    // this is the user's change.
    for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position) {
        // This needs its own pass: binding position 5 may mark position 2 after its turn.
        if (!Positions[size_t(position - 1)].Changed)
            book.ClearSpeedDialMark(position);
    }
}
