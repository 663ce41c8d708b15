/*
 * Walks the grid's shown rows from a starting match and replaces the search text in the matching
 * fields. The caller repeats Step until it returns false; row_ and fieldIndex_ carry the place
 * from one slice to the next. Within a row FindNumber picks the next matching field,
 * ReplaceInFieldText rewrites it, and the model is told once per changed contact.
 */
#include "windows/phonebook/PhonebookReplaceRun.h"

#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "windows/phonebook/PhonebookGridModel.h"

#include <QElapsedTimer>

#include <algorithm>

bool ReplaceInFieldText(TSymbianPhoneNumber &field, const QString &find, const QString &replace, bool caseSensitive)
{
    if (field.ValueType() != TSymbianPhoneNumber::TextValue)
        return false;
    QString value = field.ValueText();
    // The same folding as the search's (QString's simple case folding), so
    // that what was found in another case is replaced there too.
    value.replace(find, replace, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (value == field.ValueText())
        return false;
    field.SetValueText(value);
    return true;
}

// A negative row also drops the field index, so that the walk starts at the first field of row 0.
TPhonebookReplaceRun::TPhonebookReplaceRun(TPhonebookGridModel &model, const QString &find, const QString &replace,
                                           bool caseSensitive, int startRow, int fieldIndex)
    : model_(model), find_(find), replace_(replace), caseSensitive_(caseSensitive), row_(std::max(startRow, 0)),
      fieldIndex_(startRow < 0 ? -1 : fieldIndex)
{
}

int TPhonebookReplaceRun::Total() const
{
    return model_.rowCount();
}

bool TPhonebookReplaceRun::Done() const
{
    return find_.isEmpty() || row_ >= model_.rowCount();
}

bool TPhonebookReplaceRun::Step(int budgetMs)
{
    if (Done())
        return false;
    QElapsedTimer clock;
    clock.start();
    const TPhonebookRowChanges changes(model_);
    do {
        const TPhonebookRow *row = model_.RowAt(row_);
        TSymbianPhonebookEntry *contact = row ? row->Entry : nullptr;
        bool changed = false;
        if (contact) {
            TSymbianPhoneNumberList &fields = contact->Fields();
            // Each matching field once, behind the one matched last, however
            // often the replacement holds the text again.
            while ((fieldIndex_ = fields.FindNumber(find_, caseSensitive_, fieldIndex_)) >= 0) {
                // A match counts as the last one even if its value stays the same, as when "a" is
                // replaced by "a".
                lastRow_ = row_;
                lastField_ = fieldIndex_;
                if (ReplaceInFieldText(*fields.GetField(fieldIndex_), find_, replace_, caseSensitive_)) {
                    ++replaced_;
                    changed = true;
                }
            }
        }
        if (changed) {
            contact->ResetCache();
            model_.EntryChanged(contact);
        }
        // Only the starting row begins behind a given field; later rows are searched from their
        // first.
        fieldIndex_ = -1;
        ++row_;
    } while (row_ < model_.rowCount() && clock.elapsed() < budgetMs);
    return true;
}
