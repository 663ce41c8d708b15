#include "windows/phonebook/commands/PhonebookReplaceRun.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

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

TPhonebookReplaceRun::TPhonebookReplaceRun(TPhonebookGridModel &model, const QString &find, const QString &replace,
                                           bool caseSensitive, int startRow, int fieldIndex)
    : TPhonebookRowRun(model, find.isEmpty() ? model.rowCount() : startRow), find_(find), replace_(replace),
      caseSensitive_(caseSensitive), fieldIndex_(startRow < 0 ? -1 : fieldIndex)
{
}

int TPhonebookReplaceRun::ChangeContact(int row, TSymbianPhonebookEntry &contact)
{
    TSymbianPhoneNumberList &fields = contact.Fields();
    int changed = 0;
    // Each matching field once, behind the one matched last, however often
    // the replacement holds the text again.
    while ((fieldIndex_ = fields.FindNumber(find_, caseSensitive_, fieldIndex_)) >= 0) {
        lastRow_ = row;
        lastField_ = fieldIndex_;
        changed += ReplaceInFieldText(*fields.GetField(fieldIndex_), find_, replace_, caseSensitive_);
    }
    return changed;
}
