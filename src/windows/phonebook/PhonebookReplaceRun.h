#pragma once
// TPhonebookReplaceRun: the rest of a find and replace once the user said
// "Yes to All", over the grid's shown rows from a match on, a slice at a
// time, so that the window stays live over tens of thousands of contacts.
//
// Each slice replaces in the rows it reaches and tells the view of them as
// one change; what a slice changed stays changed whether or not another
// one follows. The rows are looked up anew by their place at each slice, so
// the rows may change between slices (the run then simply goes on over
// those there are).

#include <QString>

class TPhonebookGridModel;
class TSymbianPhoneNumber;

// Every occurrence of `find` in the field's text becomes `replace`, with the
// case ignored or kept as the search that found it; true when the value
// changed. A field without text is left.
bool ReplaceInFieldText(TSymbianPhoneNumber &field, const QString &find, const QString &replace, bool caseSensitive);

class TPhonebookReplaceRun
{
public:
    // From the field after `fieldIndex` (-1: the first) of the shown row
    // `startRow` (-1: the first row) on.
    TPhonebookReplaceRun(TPhonebookGridModel &model, const QString &find, const QString &replace, bool caseSensitive,
                         int startRow, int fieldIndex);

    // Replaces in rows until `budgetMs` has passed (at least one row); false
    // once no row is left.
    bool Step(int budgetMs);
    bool Done() const;

    // Rows walked of the rows shown, for a progress bar.
    int Position() const { return row_; }
    int Total() const;
    // Fields whose value changed.
    int Replaced() const { return replaced_; }
    // The shown row and field index of the last match; -1 before one.
    int LastRow() const { return lastRow_; }
    int LastField() const { return lastField_; }

private:
    TPhonebookGridModel &model_;
    const QString find_;
    const QString replace_;
    const bool caseSensitive_;
    int row_;
    int fieldIndex_;
    int replaced_ = 0;
    int lastRow_ = -1;
    int lastField_ = -1;
};
