// Questions asked of a contact's fields as a whole: counts and values of a
// kind, whether two contacts hold the same fields, the default field for
// each purpose, and the size contact pictures are scaled to.

#include "contacts/model/PhonebookEntry.h"

#include "link/core/ModelTables.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

namespace {

// Whether GetValueText would be non-empty, without widening binary data.
bool HasValue(const TSymbianPhoneNumber *field)
{
    // A date of 0 stands for no date, and a value type other than these three counts as empty, so
    // ValuesFoundIn passes over such fields.
    switch (field->ValueType()) {
    case TSymbianPhoneNumber::TextValue:
        return !field->ValueText().isEmpty();
    case TSymbianPhoneNumber::DataValue:
        return !field->ValueData().isEmpty();
    case TSymbianPhoneNumber::DateTimeValue:
        return field->ValueDateTime() != 0;
    default:
        return false;
    }
}

// Every field of `a` with a value has a field in `b` of the same value, kind
// and location.
bool ValuesFoundIn(const TSymbianPhoneNumberList &a, const TSymbianPhoneNumberList &b)
{
    // Order plays no part: each field of `a` is searched for through the whole of `b`. One field
    // of `b` may answer for several equal ones of `a`, so this test alone does not tell two copies
    // from one; SameFields compares counts as well.
    for (int i = 0; i < a.Count(); ++i) {
        const TSymbianPhoneNumber *field = a.GetField(i);
        if (!HasValue(field))
            continue;
        const TFieldKind kind = field->GetKind();
        const int location = field->GetLocation();
        bool found = false;
        for (int j = 0; j < b.Count() && !found; ++j) {
            const TSymbianPhoneNumber *other = b.GetField(j);
            found = other->GetKind() == kind && other->GetLocation() == location && field->HasSameValue(*other);
        }
        if (!found)
            return false;
    }
    return true;
}

// The getter to ask is passed as a member pointer, so the default-field functions share one loop.
// If several fields carry the mark, the first in list order wins. The result points into the
// contact's own list and can be modified, although the entry is const.
TSymbianPhoneNumber *FirstFieldWhere(const TSymbianPhonebookEntry *entry, bool (TSymbianPhoneNumber::*mark)() const)
{
    if (!entry)
        return nullptr;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        if ((field->*mark)())
            return field;
    }
    return nullptr;
}

} // namespace

// Fields without a value are counted too; a null entry has none.
int CountFieldsOfKind(const TSymbianPhonebookEntry *entry, TFieldKind kind)
{
    if (!entry)
        return 0;
    int count = 0;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        if (fields.GetField(i)->GetKind() == kind)
            ++count;
    }
    return count;
}

void GetFieldValuesOfKind(const TSymbianPhonebookEntry *entry, TFieldKind kind, QStringList *values)
{
    if (!values)
        return;
    // Cleared before the entry is checked, so a null entry leaves an empty list and not the values
    // of an earlier call. Empty texts are kept, so the list is as long as CountFieldsOfKind's
    // result.
    values->clear();
    if (!entry)
        return;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TSymbianPhoneNumber *field = fields.GetField(i);
        if (field->GetKind() == kind)
            values->append(field->ValueText());
    }
}

// The digest is compared with one stored earlier, so any change to the parts, their order or their
// form makes unchanged contacts look different from their stored digests.
QByteArray TSymbianPhonebookEntry::ContentDigest() const
{
    // One line a field, sorted: the phone keeps a contact's fields in its
    // own order, which says nothing of a change. Each part with its length,
    // so that no two lists of parts read alike.
    QStringList lines;
    for (int i = 0; i < FieldList.Count(); ++i) {
        const TSymbianPhoneNumber *field = FieldList.GetField(i);
        // The three flags are packed as bits 1, 2 and 4: a hidden field with voice dial that is
        // not disabled gives 5.
        QStringList parts{QString::number(int(field->GetKind())), QString::number(field->GetLocation()),
                          field->FieldLabel(), field->GetValueText(),
                          QString::number(int(field->Hidden()) | int(field->Disabled()) << 1 |
                                          int(field->VoiceDial()) << 2),
                          QString::number(field->VCardFieldType())};
        // Sorted as a copy, so the order in which the types are held does not alter the digest.
        // They come last because their number varies from field to field.
        QList<qint32> types = field->FieldTypes().Values();
        std::sort(types.begin(), types.end());
        for (const qint32 type : std::as_const(types))
            parts.append(QString::number(type));
        // The parts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc"; without the
        // lengths both would read "abc".
        QString line;
        for (const QString &part : std::as_const(parts))
            line += QString::number(part.size()) + QLatin1Char(':') + part;
        lines.append(line);
    }
    lines.sort();
    // Membership in groups is content too. The ids are sorted like the types, so groups 7 and 3
    // give "groups,3,7". The line is added after the sort and so stays last, and it is there even
    // for a contact in no group.
    QList<qint32> groups = Groups.Values();
    std::sort(groups.begin(), groups.end());
    QString groupLine = QStringLiteral("groups");
    for (const qint32 group : std::as_const(groups))
        groupLine += QLatin1Char(',') + QString::number(group);
    lines.append(groupLine);
    // The lines are framed once more, by their length in UTF-8 bytes, so that text cannot pass
    // from one line to the next unnoticed. The result is 40 hex digits.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &line : std::as_const(lines)) {
        const QByteArray bytes = line.toUtf8();
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result().toHex();
}

bool TSymbianPhonebookEntry::ChangedSinceAgreed() const
{
    // The deletion mark is the user's change too, whatever the fields hold.
    return Changed && (Deleted || AgreedDigest.isEmpty() || ContentDigest() != AgreedDigest);
}

bool SameFields(const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b)
{
    // Two null entries are the same, one null and one contact are not.
    if (!a || !b)
        return a == b;
    if (a->Fields().CountNonAddress() != b->Fields().CountNonAddress())
        return false;
    // Both directions are needed: if `b` has a value that `a` lacks, the first search can still
    // succeed, and only the second one finds the difference.
    return ValuesFoundIn(a->Fields(), b->Fields()) && ValuesFoundIn(b->Fields(), a->Fields());
}

// The position is that of the first such field in Fields(); a null entry gives -1, just like a
// contact whose fields all fit.
int IndexOfTooLongField(const TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return -1;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        if (fields.GetField(i)->ExceedsMaxLength())
            return i;
    }
    return -1;
}

void ClearVoiceDials(TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return;
    bool cleared = false;
    const TSymbianPhoneNumberList &fields = entry->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *field = fields.GetField(i);
        if (field->VoiceDial()) {
            field->SetVoiceDial(false);
            cleared = true;
        }
    }
    // The contact is marked only if a voice dial was really removed, so calling this on a contact
    // without any does not make it look edited.
    if (cleared)
        entry->Changed = true;
}

// Null both for a null entry and for a contact where no field has the mark, so callers must check
// the result. The other default-field functions below work the same way, each with its own getter.
TSymbianPhoneNumber *GetDefaultCallField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultCall);
}

TSymbianPhoneNumber *GetDefaultSMSField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultSMS);
}

TSymbianPhoneNumber *GetDefaultMMSField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultMMS);
}

TSymbianPhoneNumber *GetDefaultEmailField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultEmail);
}

TSymbianPhoneNumber *GetDefaultVideoCallField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultVideoCall);
}

TSymbianPhoneNumber *GetDefaultInternetField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultInternet);
}

TSymbianPhoneNumber *GetDefaultPTTField(const TSymbianPhonebookEntry *entry)
{
    return FirstFieldWhere(entry, &TSymbianPhoneNumber::GetDefaultPTT);
}

// Width and height follow the same choice of model and must be changed together: 240 by 300 for
// UIQ 3, 197 by 208 for other UIQ models and 80 by 96 for the rest.
int GetContactPictureWidth(int modelNumber)
{
    if (IsUIQModel(modelNumber))
        return IsUIQ3Model(modelNumber) ? 240 : 197;
    return 80;
}

int GetContactPictureHeight(int modelNumber)
{
    // The UIQ 3 test is made only inside the UIQ one, so a model must pass both to get the largest
    // size.
    if (IsUIQModel(modelNumber))
        return IsUIQ3Model(modelNumber) ? 300 : 208;
    return 96;
}
