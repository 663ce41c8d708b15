/*
 * Walks the grid's rows in time-limited slices and hands each row's contact to ChangeContact,
 * which does the actual work. Step is called until it returns false; row_ keeps the place between
 * calls.
 */
#include "windows/phonebook/PhonebookRowRun.h"

#include "contacts/PhonebookEntry.h"
#include "windows/phonebook/PhonebookGridModel.h"

#include <QElapsedTimer>

#include <algorithm>

TPhonebookRowRun::TPhonebookRowRun(TPhonebookGridModel &model, int startRow) : model_(model), row_(std::max(startRow, 0))
{
}

int TPhonebookRowRun::Total() const
{
    return model_.rowCount();
}

bool TPhonebookRowRun::Done() const
{
    return row_ >= model_.rowCount();
}

bool TPhonebookRowRun::Step(int budgetMs)
{
    if (Done())
        return false;
    QElapsedTimer clock;
    clock.start();
    const TPhonebookRowChanges changes(model_);
    do {
        const TPhonebookRow *row = model_.RowAt(row_);
        if (TSymbianPhonebookEntry *contact = row ? row->Entry : nullptr) {
            // A result of 0 or less means an untouched contact: the total, the contact's cache and
            // the model are left alone.
            if (const int changed = ChangeContact(row_, *contact); changed > 0) {
                changed_ += changed;
                contact->ResetCache();
                model_.EntryChanged(contact);
            }
        }
        ++row_;
    } while (row_ < model_.rowCount() && clock.elapsed() < budgetMs);
    return true;
}
