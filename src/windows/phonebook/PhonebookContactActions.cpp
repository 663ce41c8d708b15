// The contacts window's side of the context menu's contact actions: what is
// focused when an item is chosen.

#include "windows/phonebook/Phonebook.h"
#include "ui_Phonebook.h"

#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"

// Makes the object at the first call and hands out the same one afterwards; the window owns it, so
// callers must not keep the reference beyond the window.
TContactActions &TPhonebookForm::ContactActions()
{
    if (!contactActions_)
        contactActions_ = std::make_unique<TContactActions>(host_);
    return *contactActions_;
}

// Collects the focus at the time of the call, so it should be asked for when an item is chosen.
// Without a focused cell, Contact and ColumnTag keep their defaults.
TContactActionTarget TPhonebookForm::ContactActionTarget() const
{
    TContactActionTarget target;
    target.Phone = Phone;
    target.ModelNumber = ModelNumber;
    target.Field = ui_->PBGrid->FocusedField();
    const QModelIndex current = ui_->PBGrid->currentIndex();
    if (current.isValid()) {
        if (const TPhonebookRow *row =
                ui_->PBGrid->GridModel() ? ui_->PBGrid->GridModel()->RowAt(current.row()) : nullptr)
            target.Contact = row->Entry;
        target.ColumnTag = FocusedColumnTag(current.column());
    }
    return target;
}
