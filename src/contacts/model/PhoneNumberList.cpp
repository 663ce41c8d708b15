#include "contacts/model/PhoneNumberList.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Converters.h"
#include "link/core/Guarded.h"
#include "link/core/StrF.h"
#include "platform/AnsiCodec.h"

namespace {

// The model whose vCard types a field gets while its contact is in no
// container.
constexpr int DefaultVCardModel = 7650;

bool IsSingleValueKind(TFieldKind kind)
{
    return kind == 9 || kind == 10 || kind == 11 || (kind >= 22 && kind <= 29) || kind == 32 ||
           (kind >= 43 && kind <= 46) || kind == 48;
}

bool Matches(const TSymbianPhoneNumber &field, TFieldKind kind, int location)
{
    return field.GetKind() == kind && (location == FieldLocation::Any || field.GetLocation() == location);
}

bool IsBlank(const QString &text)
{
    return TrimControlsW(text).isEmpty();
}

// A text with its line breaks (CR LF, CR or LF) made one form: a note read
// from the phone ends its lines with LF, the same note back from a file
// with CR LF.
QString WithUnifiedLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool SameValueText(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (!a.contains(QLatin1Char('\r')) && !b.contains(QLatin1Char('\r')))
        return false;
    return WithUnifiedLineBreaks(a) == WithUnifiedLineBreaks(b);
}

// A one-line address holds what an address part may hold: a file that
// knows only whole addresses gives the parts back as one line, and a one-line
// address back as a street.
bool SameValueKind(TFieldKind a, TFieldKind b)
{
    if (a == b)
        return true;
    return (a == FieldKind::OneLineAddress && IsAddressPartKind(b)) ||
           (b == FieldKind::OneLineAddress && IsAddressPartKind(a));
}

} // namespace

TSymbianPhoneNumberList::TSymbianPhoneNumberList(TSymbianPhonebookEntry *entry)
    : EntryRef(entry)
{
}

TSymbianPhoneNumberList::~TSymbianPhoneNumberList()
{
    // The contact is going away: nobody is to hear of the fields' end.
    EntryRef = nullptr;
    Fields.clear();
}

void TSymbianPhoneNumberList::Changed()
{
    if (EntryRef)
        EntryRef->NotifyChanged();
}

void TSymbianPhoneNumberList::FieldChanged(TSymbianPhoneNumber *)
{
    // A listener's failure must not undo or break the change itself.
    Guarded("TSymbianPhoneNumberList.Changed", [this] { Changed(); });
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::AddField(std::unique_ptr<TSymbianPhoneNumber> field, int mode)
{
    if (mode == CopyKeep || mode == CopyReplace)
        return AddField(field.get(), mode); // the copy is made; `field` ends here
    if (mode < Append || mode > AppendToo)
        return nullptr;
    return AddField(field.release(), mode);
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::AddField(TSymbianPhoneNumber *field, int mode)
{
    if (!field)
        return nullptr;
    TSymbianPhoneNumber *result = nullptr;
    if (mode == CopyKeep || mode == CopyReplace) {
        // The caller's field is only read: it may belong to another contact,
        // which it keeps. The copy is fitted to this contact when added.
        result = AddNewField(field->ID(), field->FieldLabel(), field->GetValueText(), field->ValueType(),
                             field->GetKind(), field->GetLocation(), field->VoiceDial(),
                             mode == CopyKeep ? MergeKeep : MergeReplace);
    } else if (mode >= Append && mode <= AppendToo) {
        result = TakeField(std::unique_ptr<TSymbianPhoneNumber>(field), mode);
    } else {
        return nullptr;
    }
    if (!result)
        return nullptr;

    const bool empty = result->GetValueText().isEmpty();
    if (result->Hidden() != empty)
        result->SetHidden(empty);
    result->SetDisabled(false);
    result->SetNotifying(true);
    Changed();
    return result;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::TakeField(std::unique_ptr<TSymbianPhoneNumber> field, int mode)
{
    // Fit the field to the phone: a location the model cannot store falls
    // back to business, then to general.
    const TSymbianPhonebook *book = EntryRef ? EntryRef->Phonebook() : nullptr;
    const int model = book ? book->ModelNumber() : 0;
    if (model != 0 && !TSymbianPhoneNumber::IsFieldSupported(field->GetKind(), field->GetLocation(), model)) {
        field->SetLocation(FieldLocation::Business);
        if (!TSymbianPhoneNumber::IsFieldSupported(field->GetKind(), field->GetLocation(), model))
            field->SetLocation(FieldLocation::General);
    }
    // Once more even when unchanged: an address part at the general location
    // needs its general-address UID.
    SetFieldLocation(field->FieldTypes(), field->GetLocation());
    field->SetFieldLabel(TrimControlsW(field->FieldLabel()).left(MaxFieldLabelLength));
    UpdateDefaultFieldLabel(field.get());
    field->SetEntry(EntryRef);

    if (mode == MergeKeep || mode == MergeReplace) {
        const TFieldKind kind = field->GetKind();
        if (IsSingleValueKind(kind)) {
            TSymbianPhoneNumber *held = FindKind(kind, field->GetLocation());
            if (!held)
                return AppendField(std::move(field));
            if (held->GetValueText().isEmpty() || mode == MergeReplace) {
                switch (held->ValueType()) {
                case TSymbianPhoneNumber::TextValue:
                    held->SetValueText(field->ValueText());
                    break;
                case TSymbianPhoneNumber::DataValue:
                    held->SetValueData(field->ValueData());
                    break;
                case TSymbianPhoneNumber::DateTimeValue:
                    held->SetValueDateTime(field->ValueDateTime());
                    break;
                default:
                    break;
                }
                if (mode == MergeReplace) {
                    held->SetVoiceDial(field->VoiceDial());
                    held->SetSpeedDial(field->SpeedDial());
                    held->SetID(field->ID());
                }
                if (!field->FieldLabel().isEmpty())
                    held->SetFieldLabel(field->FieldLabel());
            }
            return held; // `field` is freed here
        }
        // Keeping: a value the contact holds already stays as it is, with
        // its location, marks, voice dial and speed dial (a speed-dial
        // position points at the held field itself).
        if (mode == MergeKeep) {
            if (TSymbianPhoneNumber *held = FindHeldValue(*field))
                return held; // `field` is freed here
            return AppendField(std::move(field));
        }
        // An empty value is no value to match by: it would take any empty
        // field of any kind.
        const QString text = field->GetValueText();
        TSymbianPhoneNumber *equal = text.isEmpty() ? FindExact(text, kind, field->GetLocation())
                                                    : FindByValue(text, kind, field->GetLocation());
        if (equal) {
            // The same number stays dialled from where it was: the new
            // field takes the held one's speed dial, as it was marked.
            TSymbianPhonebook *dials = EntryRef ? EntryRef->Phonebook() : nullptr;
            const int dial = dials && dials->GetSpeedDial(equal->SpeedDial()) == equal ? equal->SpeedDial() : 0;
            const bool marked = dial > 0 && dials->SpeedDialChanged(dial);
            RemoveField(IndexOf(equal));
            TSymbianPhoneNumber *added = AppendField(std::move(field));
            if (dial > 0) {
                dials->SetSpeedDial(dial, added);
                if (!marked)
                    dials->ClearSpeedDialMark(dial);
            }
            return added;
        }
    }
    return AppendField(std::move(field));
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::AppendField(std::unique_ptr<TSymbianPhoneNumber> field)
{
    Fields.push_back(std::move(field));
    return Fields.back().get();
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::AddNewField(qint32 id, const QString &label, const QString &valueText,
                                                          int valueType, TFieldKind kind, int location,
                                                          bool voiceDial, int mode)
{
    auto field = std::make_unique<TSymbianPhoneNumber>();
    field->EntryRef = EntryRef;
    field->Id = id;
    field->Label = label;
    field->Type = quint8(valueType);
    switch (valueType) {
    case TSymbianPhoneNumber::TextValue:
        field->Text = valueText;
        break;
    case TSymbianPhoneNumber::DataValue:
        field->Data = Zandrel::AnsiCodec::fromUnicode(valueText);
        break;
    case TSymbianPhoneNumber::DateTimeValue:
        // "." or ",", whatever the locale the text was written under; a
        // text that is no number leaves no date.
        field->Date = DecimalTextToFloat(valueText);
        break;
    default:
        break;
    }
    SetFieldKind(field->Types, kind);
    field->KindBesideTypes = IsKindWithoutUids(kind) ? kind : TFieldKind(FieldKind::Unknown);
    SetFieldLocation(field->Types, location);
    const TSymbianPhonebook *book = EntryRef ? EntryRef->Phonebook() : nullptr;
    field->VCardType = GetVCardFieldType(field->Types, book ? book->ModelNumber() : DefaultVCardModel);
    field->SetVoiceDial(voiceDial);
    UpdateDefaultFieldLabel(field.get());

    TSymbianPhoneNumber *result = AddField(std::move(field), mode);
    if (result)
        Changed();
    return result;
}

void TSymbianPhoneNumberList::DeleteField(int position)
{
    if (position < 0 || position >= Count())
        return;
    Release(*Fields[size_t(position)]);
    Fields.erase(Fields.begin() + position);
    Changed();
}

void TSymbianPhoneNumberList::Release(const TSymbianPhoneNumber &field)
{
    if (TSymbianPhonebook *book = EntryRef ? EntryRef->Phonebook() : nullptr)
        book->FieldGoing(field);
}

int TSymbianPhoneNumberList::FindNumber(const QString &text, bool exact, int start) const
{
    if (text.isEmpty())
        return -1;
    const QString wanted = exact ? text : text.toCaseFolded();
    for (int i = qMax(start + 1, 0); i < Count(); ++i) {
        const QString &value = Fields[i]->ValueText();
        if (exact ? value.contains(wanted) : value.toCaseFolded().contains(wanted))
            return i;
    }
    return -1;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::FindValue(const QString &text) const
{
    if (text.isEmpty())
        return nullptr;
    for (const auto &field : Fields) {
        if (field->GetValueText() == text)
            return field.get();
    }
    return nullptr;
}

void TSymbianPhoneNumberList::DeleteKind(TFieldKind kind, int location)
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (Matches(*Fields[i], kind, location))
            DeleteField(i);
    }
}

void TSymbianPhoneNumberList::DeleteAddress(int location)
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (Fields[i]->IsAddressPart() && Fields[i]->GetLocation() == location)
            DeleteField(i);
    }
}

QString TSymbianPhoneNumberList::GetAddressText(int location) const
{
    const TSymbianPhonebook *book = EntryRef ? EntryRef->Phonebook() : nullptr;
    if (!book)
        return QString();
    struct Part
    {
        QLatin1StringView Placeholder;
        TFieldKind Kind;
    };
    static const Part parts[] = {
        {QLatin1StringView("%Country"), FieldKind::Country},
        {QLatin1StringView("%PostalCode"), FieldKind::PostalCode},
        {QLatin1StringView("%PostOffice"), FieldKind::PostOfficeBox},
        {QLatin1StringView("%Region"), FieldKind::Region},
        {QLatin1StringView("%City"), FieldKind::City},
        {QLatin1StringView("%Street"), FieldKind::Street},
        {QLatin1StringView("%ExtAddress"), FieldKind::AddressExtension},
    };
    QString text = book->AddressFormat();
    bool anyValue = false;
    for (const Part &part : parts) {
        const TSymbianPhoneNumber *field = FindKind(part.Kind, location);
        QString value = field ? field->GetValueText() : QString();
        if (IsBlank(value))
            value.clear();
        else
            anyValue = true;
        text.replace(part.Placeholder, value);
    }
    if (!anyValue)
        return QString();

    // The format's separators stay behind where parts are missing. Blanks
    // between stray leading or trailing commas go with them, so that a city
    // alone reads as the city, not "City, ".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == u',' || text.at(begin).unicode() <= ' '))
        ++begin;
    while (end > begin && (text.at(end - 1) == u',' || text.at(end - 1).unicode() <= ' '))
        --end;
    text = text.mid(begin, end - begin);
    text.replace(QLatin1String(", ,"), QLatin1String(","));
    text.replace(QLatin1String(" ,"), QLatin1String(","));
    for (int run = 7; run >= 2; --run)
        text.replace(QString(run, u','), QLatin1String(","));
    while (text.startsWith(QLatin1String(", ")))
        text.remove(0, 2);
    if (TrimControlsW(text) == QLatin1String(","))
        return QString();
    return text;
}

bool TSymbianPhoneNumberList::IsAddressEmpty(int location) const
{
    const QString text = GetAddressText(location);
    for (QChar c : text) {
        if (c != u' ' && c != u',')
            return false;
    }
    return true;
}

void TSymbianPhoneNumberList::RemoveEmptyAddress(int location)
{
    if (!IsAddressEmpty(location))
        return;
    static const TFieldKind kinds[] = {FieldKind::Country, FieldKind::PostalCode, FieldKind::PostOfficeBox,
                                       FieldKind::Region,  FieldKind::City,       FieldKind::Street,
                                       FieldKind::AddressExtension};
    for (TFieldKind kind : kinds)
        DeleteField(IndexOf(FindKind(kind, location)));
}

void TSymbianPhoneNumberList::CompleteAddress(int location)
{
    if (IsAddressEmpty(location)) {
        RemoveEmptyAddress(location);
        return;
    }
    for (int kind = FieldKind::PostOfficeBox; kind <= FieldKind::Country; ++kind) {
        if (TSymbianPhoneNumber *part = FindKind(TFieldKind(kind), location)) {
            if (part->ValueText().isEmpty())
                part->SetHidden(true);
        } else if (TSymbianPhoneNumber *added =
                       AddNewField(-1, QString(), QString(), TSymbianPhoneNumber::TextValue, TFieldKind(kind),
                                   location, false, Append)) {
            added->SetHidden(true);
        }
    }
}

int TSymbianPhoneNumberList::IndexOf(const TSymbianPhoneNumber *field) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Fields[i].get() == field)
            return i;
    }
    return -1;
}

int TSymbianPhoneNumberList::CountNonAddress() const
{
    int count = 0;
    for (const auto &field : Fields) {
        if (!field->IsAddressPart())
            ++count;
    }
    return count;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::GetField(int position) const
{
    return position >= 0 && position < Count() ? Fields[position].get() : nullptr;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::FindByValue(const QString &text, TFieldKind kind, int location) const
{
    TSymbianPhoneNumber *lastEqual = nullptr;
    for (const auto &field : Fields) {
        if (field->GetValueText() != text)
            continue;
        if (Matches(*field, kind, location))
            return field.get();
        lastEqual = field.get();
    }
    return lastEqual;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::FindHeldValue(const TSymbianPhoneNumber &field) const
{
    const TFieldKind kind = field.GetKind();
    const QString text = field.GetValueText();
    // An empty value is no value to match by: only an empty field of its
    // kind and place is its like.
    if (text.isEmpty())
        return FindExact(text, kind, field.GetLocation());
    for (const auto &held : Fields) {
        if (SameValueKind(held->GetKind(), kind) && SameValueText(held->GetValueText(), text))
            return held.get();
    }
    if (kind != FieldKind::OneLineAddress || IsBlank(text))
        return nullptr;
    // A one-line address that is the formatted address of a location: the
    // parts of that location hold it already.
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        if (!SameValueText(GetAddressText(location), text))
            continue;
        for (const auto &held : Fields) {
            if (held->IsAddressPart() && held->GetLocation() == location)
                return held.get();
        }
    }
    return nullptr;
}

bool TSymbianPhoneNumberList::HoldsAddress(const QString &formatted) const
{
    if (IsBlank(formatted))
        return false;
    for (const auto &held : Fields) {
        if (held->GetKind() == FieldKind::OneLineAddress && SameValueText(held->GetValueText(), formatted))
            return true;
    }
    for (int location : {FieldLocation::General, FieldLocation::Home, FieldLocation::Business}) {
        if (SameValueText(GetAddressText(location), formatted))
            return true;
    }
    return false;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::FindExact(const QString &text, TFieldKind kind, int location) const
{
    for (const auto &field : Fields) {
        if (field->GetValueText() == text && Matches(*field, kind, location))
            return field.get();
    }
    return nullptr;
}

TSymbianPhoneNumber *TSymbianPhoneNumberList::FindKind(TFieldKind kind, int location) const
{
    for (const auto &field : Fields) {
        if (Matches(*field, kind, location))
            return field.get();
    }
    return nullptr;
}

QList<TSymbianPhoneNumber *> TSymbianPhoneNumberList::ListKind(TFieldKind kind, int location) const
{
    QList<TSymbianPhoneNumber *> list;
    for (const auto &field : Fields) {
        if (Matches(*field, kind, location))
            list.append(field.get());
    }
    return list;
}

void TSymbianPhoneNumberList::Clear()
{
    for (const auto &field : Fields)
        Release(*field);
    Fields.clear();
    Changed();
}

QByteArray TSymbianPhoneNumberList::SaveToString() const
{
    // The fields' records are made first and joined in one piece: appended
    // one by one, the text grew and was copied again several times.
    std::vector<QByteArray> records;
    records.reserve(Fields.size());
    qsizetype size = 0;
    for (const auto &field : Fields) {
        records.push_back(field->SaveToString());
        size += records.back().size() + 1;
    }
    QByteArray text;
    text.reserve(size);
    for (const QByteArray &record : records) {
        text += record;
        text += ',';
    }
    return text;
}

std::vector<TRecordText> TSymbianPhoneNumberList::Records() const
{
    std::vector<TRecordText> records;
    records.reserve(Fields.size());
    for (const auto &field : Fields)
        records.push_back(field->Record());
    return records;
}

qsizetype TSymbianPhoneNumberList::TextSize() const
{
    qsizetype size = 0;
    for (const auto &field : Fields)
        size += field->RecordSize() + 1;
    return size;
}

void TSymbianPhoneNumberList::LoadFromString(const QByteArray &text)
{
    Clear();
    // A saved field is taken back as it was: it was fitted to the phone and
    // its label set before it was saved, and the record sets every value
    // that adding a field would fit. So each is a plain append, silent while
    // it is read; the contact hears once, at the end.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype comma = text.indexOf(',', start);
        if (comma < 0)
            comma = text.size();
        if (comma > start) {
            auto field = std::make_unique<TSymbianPhoneNumber>();
            field->EntryRef = EntryRef;
            TSymbianPhoneNumber *added = AppendField(std::move(field));
            // The record is only read, in place.
            added->LoadFromString(QByteArray::fromRawData(text.constData() + start, comma - start));
            added->SetNotifying(true);
        }
        start = comma + 1;
    }
    Changed();
}

void TSymbianPhoneNumberList::UpdateDefaultFieldLabel(TSymbianPhoneNumber *field)
{
    if (!field || !field->FieldLabel().isEmpty())
        return;
    const TSymbianPhonebookEntry *entry = field->Entry();
    const TSymbianPhonebook *book = entry ? entry->Phonebook() : nullptr;
    const TFieldLabelList *labels = book ? book->FieldLabels() : nullptr;
    if (labels)
        field->AssignFieldLabel(labels->GetFieldLabel(field->GetKind(), field->GetLocation()));
}
