/*
 * Walks contacts by place in time-limited slices, with row_ carrying the position from one Step to
 * the next. Count and ContactAt choose the list and ChangeContact does the work, so a derived run
 * replaces only what differs.
 */
#include "windows/phonebook/commands/PhonebookRowRun.h"

#include "contacts/model/PhonebookEntry.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QElapsedTimer>

#include <algorithm>

TPhonebookRowRun::TPhonebookRowRun(TPhonebookGridModel &model, int startRow) : model_(model), row_(std::max(startRow, 0))
{
}

int TPhonebookRowRun::Count() const
{
    return model_.rowCount();
}

TSymbianPhonebookEntry *TPhonebookRowRun::ContactAt(int place) const
{
    const TPhonebookRow *row = model_.RowAt(place);
    return row ? row->Entry : nullptr;
}

int TPhonebookRowRun::Total() const
{
    return Count();
}

bool TPhonebookRowRun::Done() const
{
    return row_ >= Count();
}

bool TPhonebookRowRun::Step(int budgetMs)
{
    if (Done())
        return false;
    QElapsedTimer clock;
    clock.start();
    const TPhonebookRowChanges changes(model_);
    do {
        if (TSymbianPhonebookEntry *contact = ContactAt(row_)) {
            if (const int changed = ChangeContact(row_, *contact); changed > 0) {
                changed_ += changed;
                contact->ResetCache();
                model_.EntryChanged(contact);
            }
        }
        // Moves on past a place without a contact too, or the run would never end. The clock is
        // read after the row, so even a budget of 0 gets one row done.
        ++row_;
    } while (row_ < Count() && clock.elapsed() < budgetMs);
    return true;
}
