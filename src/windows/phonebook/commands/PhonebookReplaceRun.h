#pragma once
// TPhonebookReplaceRun: the rest of a find and replace once the user said
// "Yes to All", a slice of rows at a time (see TPhonebookRowRun).

#include "windows/phonebook/commands/PhonebookRowRun.h"

#include <QString>

class TSymbianPhoneNumber;

// Every occurrence of `find` in the field's text becomes `replace`, with the
// case ignored or kept as the search that found it; true when the value
// changed. A field without text is left.
bool ReplaceInFieldText(TSymbianPhoneNumber &field, const QString &find, const QString &replace, bool caseSensitive);

class TPhonebookReplaceRun : public TPhonebookRowRun
{
public:
    // From the field after `fieldIndex` (-1: the first) of the shown row
    // `startRow` (-1: the first row) on.
    TPhonebookReplaceRun(TPhonebookGridModel &model, const QString &find, const QString &replace, bool caseSensitive,
                         int startRow, int fieldIndex);

    // The shown row and field index of the last match; -1 before one.
    int LastRow() const { return lastRow_; }
    int LastField() const { return lastField_; }

protected:
    int ChangeContact(int row, TSymbianPhonebookEntry &contact) override;

private:
    const QString find_;
    const QString replace_;
    const bool caseSensitive_;
    int fieldIndex_;
    int lastRow_ = -1;
    int lastField_ = -1;
};
