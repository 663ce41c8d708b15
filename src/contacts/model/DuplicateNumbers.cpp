/*
 * Finds the fields whose stored value occurs more than once in a list of contacts, and supplies
 * the comparison for sorting them. Each eligible field becomes a byte key, the keys are counted in
 * a hash, and a second loop keeps the fields whose key was counted more than once. Finding and
 * sorting judge equality differently: keys match byte for byte, while the comparison goes by the
 * collator and by whole days.
 */
#include "contacts/model/DuplicateNumbers.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"

#include <QByteArray>
#include <QCollator>
#include <QHash>

#include <cmath>

namespace {

// The field's value with its type, exactly as stored: equal keys are equal
// values.
QByteArray DuplicateKey(const TSymbianPhoneNumber &field)
{
    // The type byte leads, so that a text and a data value made of the same bytes still get
    // different keys.
    QByteArray key(1, char(field.ValueType()));
    switch (field.ValueType()) {
    case TSymbianPhoneNumber::TextValue:
        key.append(reinterpret_cast<const char *>(field.ValueText().utf16()),
                   field.ValueText().size() * qsizetype(sizeof(char16_t)));
        break;
    case TSymbianPhoneNumber::DataValue:
        key.append(field.ValueData());
        break;
    case TSymbianPhoneNumber::DateTimeValue: {
        const TDateTime date = field.ValueDateTime();
        key.append(reinterpret_cast<const char *>(&date), sizeof date);
        break;
    }
    default:
        break;
    }
    return key;
}

template <class T>
int Sign(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

int CompareValues(const TSymbianPhoneNumber &a, const TSymbianPhoneNumber &b, const QCollator &collator)
{
    // Returning 0 leaves the order of such a pair to the display names in CompareDuplicates.
    if (a.ValueType() != b.ValueType())
        return 0;
    switch (a.ValueType()) {
    case TSymbianPhoneNumber::TextValue:
        return collator.compare(a.ValueText(), b.ValueText());
    case TSymbianPhoneNumber::DataValue:
        return Sign(a.ValueData(), b.ValueData());
    case TSymbianPhoneNumber::DateTimeValue: {
        // Whole days: two times of one day, or less than a day apart, are
        // equal.
        const double days = std::trunc(a.ValueDateTime() - b.ValueDateTime());
        // A difference of 1.5 days was cut to 1 and gives 1; 0.9 or -0.9 was cut to 0 and counts
        // as equal.
        return days < 0 ? -1 : days > 0 ? 1 : 0;
    }
    default:
        return 0;
    }
}

} // namespace

bool IsDuplicateCandidate(TFieldKind kind)
{
    return kind == FieldKind::Telephone || kind == FieldKind::Mobile || kind == FieldKind::Fax ||
           kind == FieldKind::Pager || kind == FieldKind::Email || kind == FieldKind::Note;
}

QList<TDuplicateNumber> FindDuplicateNumbers(const QList<TSymbianPhonebookEntry *> &contacts)
{
    QList<TDuplicateNumber> candidates;
    // Runs parallel to candidates: keys.at(i) belongs to candidates.at(i), so the two must be
    // appended to together.
    QList<QByteArray> keys;
    QHash<QByteArray, int> counts;
    for (TSymbianPhonebookEntry *entry : contacts) {
        // Contacts kept only on the computer are not the phone's numbers; a
        // contact marked for deletion (shown greyed) repeats nothing any
        // more.
        if (!entry || entry->PhoneStorage() != 0 || entry->Deleted)
            continue;
        const TSymbianPhoneNumberList &fields = entry->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *field = fields.GetField(i);
            if (!field || !IsDuplicateCandidate(field->GetKind()))
                continue;
            candidates.append({entry, field});
            keys.append(DuplicateKey(*field));
            ++counts[keys.constLast()];
        }
    }
    QList<TDuplicateNumber> duplicates;
    // Whether a value repeats is known only after all contacts are counted, hence a second loop.
    // Keys A, B, A have the counts 2, 1, 2, so the first and third candidates are returned.
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (counts.value(keys.at(i)) > 1)
            duplicates.append(candidates.at(i));
    }
    return duplicates;
}

int CompareDuplicates(const TDuplicateNumber &a, const TDuplicateNumber &b, const QCollator &collator)
{
    // Both pointers of each argument must be set, as they are in the results of
    // FindDuplicateNumbers.
    if (const int byValue = CompareValues(*a.Field, *b.Field, collator))
        return byValue;
    return collator.compare(a.Entry->GetDisplayName(), b.Entry->GetDisplayName());
}
