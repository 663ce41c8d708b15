/*
 * Keeps one field of a contact and converts it to and from its Base64 record. Kind, location and
 * default marks are read out of the UID set, with the vCard type and KindBesideTypes settling what
 * the set cannot say. Changes of the set and of the other members both end in Changed, which tells
 * the contact's field list, so one setter may report twice. Answers that depend on the phone model
 * go through the contact to its phonebook.
 */
#include "contacts/model/PhoneNumber.h"

#include "contacts/files/ContactVCards.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/Base64.h"
#include "link/core/Converters.h"
#include "link/core/ModelTables.h"
#include "link/core/RecordText.h"
#include "platform/AnsiCodec.h"

#include <array>

namespace {

// The model whose limits decide whether a text is too long for a phone.
constexpr int ReferenceLengthModel = 7650;

bool HasMessagingMarks(int model)
{
    return IsNokiaPlatformModel(model) || IsGeneration1Model(model);
}

bool AnyModel(int)
{
    return true;
}

// Kinds 1 to 4 and 33, so a fax or pager number can carry the call mark too.
bool IsCallKind(TFieldKind kind)
{
    return (kind >= FieldKind::Telephone && kind <= FieldKind::Pager) || kind == FieldKind::VideoCall;
}

bool IsEmailKind(TFieldKind kind)
{
    return kind == FieldKind::Email;
}

bool AnyKind(TFieldKind)
{
    return true;
}

// One default-for mark: its UID, the models that have it, and the kinds on
// which the UID means this mark. The call and e-mail marks share a UID, so the
// kind test keeps one from answering or clearing for the other.
struct MarkRule
{
    qint32 Uid;
    bool (*ModelHasMark)(int model);
    bool (*KindCarriesMark)(TFieldKind kind);
};

const MarkRule &RuleOf(int mark)
{
    // Indexed by the number of the Mark value, so the rows must stay in the order of that
    // enumeration. The first and fourth rows have the same UID and differ in their kind test.
    static const MarkRule rules[] = {
        {FieldUid::GeneralAddressOrDefault, AnyModel, IsCallKind},
        {FieldUid::DefaultSMS, HasMessagingMarks, AnyKind},
        {FieldUid::DefaultMMS, HasMessagingMarks, AnyKind},
        {FieldUid::GeneralAddressOrDefault, HasMessagingMarks, IsEmailKind},
        {FieldUid::DefaultVideoCall, IsModelWithContactFieldSetB, AnyKind},
        {FieldUid::DefaultInternet, IsGeneration3Model, AnyKind},
        {FieldUid::DefaultPTT, IsGeneration3Model, AnyKind},
    };
    return rules[mark];
}

// A date as a decimal day count: up to 15 significant digits and "." always,
// the form the field record uses too.
QString DateValueText(TDateTime value)
{
    // 36526.5 stays "36526.5"; 1e+20 becomes "1E20", because the plus sign is dropped, while a
    // negative exponent keeps its minus.
    QString text = QString::number(value, 'g', 15).toUpper();
    text.replace(QLatin1String("E+"), QLatin1String("E"));
    return text;
}

// A one-byte number of a record: kept as it was when absent or not a number.
void ReadByteNumber(const TRecordText &items, QByteArrayView name, quint8 *value)
{
    qint32 number = 0;
    if (items.ReadNumber(name, &number))
        *value = quint8(number);
}

bool IsLengthLimitedKind(TFieldKind kind)
{
    // Leaves out 8, 22 to 25, 30, 34 to 42 and 45. Kinds 35 to 42 are therefore not checked for
    // length, although the Nokia table has a limit for them.
    return (kind >= 1 && kind <= 7) || (kind >= 9 && kind <= 21) || (kind >= 26 && kind <= 29) ||
           (kind >= 31 && kind <= 33) || kind == 43 || kind == 44 || (kind >= 46 && kind <= 49);
}

} // namespace

QString CleanFieldLabel(const QString &label)
{
    // "Tel.: [home]" becomes "Tel home": the marks are dropped and blanks are kept.
    QString clean;
    clean.reserve(label.size());
    for (QChar c : label) {
        if (c != u'.' && c != u':' && c != u',' && c != u'=' && c != u'[' && c != u']')
            clean += c;
    }
    return clean;
}

TSymbianPhoneNumber::TSymbianPhoneNumber()
{
    // Whoever changes the UID list, the field reports it. The callback holds this field's address,
    // so it is valid only while the field stays where it was built.
    Types.OnChange = [this](TIntegerList *) { Changed(); };
}

TSymbianPhoneNumber::~TSymbianPhoneNumber()
{
    // Runs before the members are destroyed, so the list cannot call back into a field that is
    // going away.
    Types.OnChange = nullptr;
}

TSymbianPhonebook *TSymbianPhoneNumber::Phonebook() const
{
    return EntryRef ? EntryRef->Phonebook() : nullptr;
}

int TSymbianPhoneNumber::ModelNumber() const
{
    const TSymbianPhonebook *book = Phonebook();
    // A field without a contact, or whose contact has no phonebook, counts as model 0, the model
    // not known yet.
    return book ? book->ModelNumber() : 0;
}

void TSymbianPhoneNumber::Changed()
{
    // Before the list has taken the field in, the contact has nothing to
    // hear: the field is still being built.
    if (Notifying && EntryRef)
        EntryRef->Fields().FieldChanged(this);
}

void TSymbianPhoneNumber::SetID(qint32 id)
{
    // As in the setters that follow, an equal value returns before Changed, so writing back what
    // is already there does not report a change.
    if (Id == id)
        return;
    Id = id;
    Changed();
}

void TSymbianPhoneNumber::SetDisabled(bool value)
{
    if (DisabledFlag == value)
        return;
    DisabledFlag = value;
    Changed();
}

void TSymbianPhoneNumber::SetHidden(bool value)
{
    if (HiddenFlag == value)
        return;
    HiddenFlag = value;
    Changed();
}

void TSymbianPhoneNumber::SetPrivate(bool value)
{
    if (PrivateFlag == value)
        return;
    PrivateFlag = value;
    Changed();
}

void TSymbianPhoneNumber::SetReadOnly(bool value)
{
    if (ReadOnlyFlag == value)
        return;
    ReadOnlyFlag = value;
    Changed();
}

void TSymbianPhoneNumber::SetVCardFieldType(qint32 type)
{
    if (VCardType == type)
        return;
    VCardType = type;
    Changed();
}

void TSymbianPhoneNumber::SetFieldLabel(const QString &label)
{
    // Cleaned before it is cut, so removed characters do not use up the length. The comparison
    // needs the cleaned text too: the stored label was cleaned, and a raw one with a full stop
    // would look different each time.
    const QString clean = CleanFieldLabel(label).left(MaxFieldLabelLength);
    if (clean == Label)
        return;
    Label = clean;
    Changed();
}

void TSymbianPhoneNumber::SetValueText(const QString &text)
{
    // Type tells which of the three value members counts. Setting one form leaves the contents of
    // the other two in place.
    Type = TextValue;
    if (text == Text)
        return;
    Text = text;
    // The hidden flag follows the value and overrides an earlier SetHidden; a caller that wants
    // another flag has to set it after the value.
    HiddenFlag = Text.isEmpty();
    Changed();
}

void TSymbianPhoneNumber::SetValueData(const QByteArray &data)
{
    Type = DataValue;
    if (data == Data)
        return;
    Data = data;
    HiddenFlag = Data.isEmpty();
    Changed();
}

void TSymbianPhoneNumber::SetValueDateTime(TDateTime value)
{
    Type = DateTimeValue;
    if (value == Date)
        return;
    Date = value;
    HiddenFlag = Date == 0;
    Changed();
}

bool TSymbianPhoneNumber::DateWithoutYear() const
{
    // A date without a year is stored with UnknownBirthYear as its year. 0 means no date at all
    // and is ruled out first.
    return Type == DateTimeValue && Date != 0 && DatePart(Date).year() == UnknownBirthYear;
}

QString TSymbianPhoneNumber::GetValueText() const
{
    switch (Type) {
    case TextValue:
        return Text;
    case DataValue:
        // MoveTo carries binary values through this text and back, so the codec has to map every
        // byte to a character of its own.
        return Zandrel::AnsiCodec::toUnicode(Data);
    case DateTimeValue:
        return Date == 0 ? QString() : DateValueText(Date);
    default:
        return QString();
    }
}

bool TSymbianPhoneNumber::HasSameValue(const TSymbianPhoneNumber &other) const
{
    // Values of the same form are compared directly, which spares decoding a picture. Two dates
    // fall through to the text form and are equal when their 15 significant digits are. Different
    // forms compare as text too, so the text "abc" equals the data "abc".
    if (Type == other.Type) {
        if (Type == TextValue)
            return ValueText() == other.ValueText();
        if (Type == DataValue)
            return Data == other.Data;
    }
    return GetValueText() == other.GetValueText();
}

TFieldKind TSymbianPhoneNumber::GetKind() const
{
    TFieldKind kind = GetFieldKind(Types);
    // KindBesideTypes is itself 0 unless the kind is 8 or 34, so a field of no known kind still
    // answers unknown.
    if (kind == FieldKind::Unknown)
        return KindBesideTypes;
    // The vCard type has the last word within each pair. A set decoding as street (16) with the
    // vCard type of a one-line address reads as kind 21; with any other type it reads as 16.
    if (kind == FieldKind::Picture || kind == FieldKind::PictureFile)
        kind = VCardType == VCardType::Picture ? FieldKind::Picture : FieldKind::PictureFile;
    else if (kind == FieldKind::Street || kind == FieldKind::OneLineAddress)
        kind = VCardType == VCardType::OneLineAddress ? FieldKind::OneLineAddress : FieldKind::Street;
    return kind;
}

void TSymbianPhoneNumber::SetKind(TFieldKind kind)
{
    // Splits the kind into what is kept beside the set and what the set will decode to: kind 8
    // gives 8 and 0, kind 2 gives 0 and 2. Both halves must agree with the present state before
    // the call can be skipped.
    const TFieldKind beside = IsKindWithoutUids(kind) ? kind : TFieldKind(FieldKind::Unknown);
    const TFieldKind encoded = beside == FieldKind::Unknown ? kind : TFieldKind(FieldKind::Unknown);
    if (encoded == GetFieldKind(Types) && beside == KindBesideTypes)
        return;
    KindBesideTypes = beside;
    SetFieldKind(Types, kind);
    // Derived from the set, so the set has to hold the new kind first.
    VCardType = GetVCardFieldType(Types, ModelNumber());
    // GetKind tells the two picture kinds apart by this type alone, so it is set outright instead
    // of being left to the derived one.
    if (kind == FieldKind::Picture)
        VCardType = VCardType::Picture;
    else if (kind == FieldKind::PictureFile)
        VCardType = VCardType::Unknown;
    Changed();
}

int TSymbianPhoneNumber::GetLocation() const
{
    return GetFieldLocation(Types);
}

void TSymbianPhoneNumber::SetLocation(int location)
{
    if (location == GetLocation())
        return;
    SetFieldLocation(Types, location);
    Changed();
}

bool TSymbianPhoneNumber::IsAddressPart() const
{
    return IsAddressPartKind(GetKind());
}

void TSymbianPhoneNumber::SetVoiceDial(bool flag)
{
    // Changed is not called here: the report comes from the UID list. The flag set below is the
    // copy that goes into the record.
    SetVoiceDialFlag(Types, flag);
    VoiceDialFlag = flag;
}

bool TSymbianPhoneNumber::IsFavorite() const
{
    // Bit 0 is the favourite mark. SetFavorite leaves the other bits alone, and they travel
    // through the record unchanged.
    return (FlagBits & 1) != 0;
}

void TSymbianPhoneNumber::SetFavorite(bool favorite)
{
    if (favorite && IsFavorite())
        return;
    if (favorite)
        FlagBits |= 1;
    else
        FlagBits &= ~1;
    // The favourite bit is part of the cache file only, so no change of the
    // contact: only the container's file is stale.
    if (TSymbianPhonebook *book = Phonebook())
        book->SetSaved(false);
}

bool TSymbianPhoneNumber::GetMark(Mark mark) const
{
    // An address part at the general location holds the same UID as the call and e-mail marks.
    // Without the kind test such a street would answer as the default for calls.
    const MarkRule &rule = RuleOf(int(mark));
    // The UID test first: it is the cheap one, and most fields carry no mark.
    return Types.IndexOf(rule.Uid) >= 0 && rule.ModelHasMark(ModelNumber()) && rule.KindCarriesMark(GetKind());
}

void TSymbianPhoneNumber::SetMark(Mark mark, bool value)
{
    const MarkRule &rule = RuleOf(int(mark));
    if (!value) {
        // Clearing asks the same three questions as GetMark, so clearing the call mark on an
        // e-mail field leaves that field's e-mail mark in place.
        if (Types.IndexOf(rule.Uid) >= 0 && rule.ModelHasMark(ModelNumber()) && rule.KindCarriesMark(GetKind()))
            Types.Remove(rule.Uid);
        return;
    }
    if (!rule.ModelHasMark(ModelNumber()))
        return;
    // A mark says "this one of the contact's fields": it means nothing on a
    // field that belongs to no contact.
    if (!EntryRef)
        return;
    const TSymbianPhoneNumberList &fields = EntryRef->Fields();
    // At most one field of a contact holds a mark. The inner calls pass false and return in the
    // branch above, so they go no deeper, and they spare a shared UID that means something else on
    // its field.
    for (int i = 0; i < fields.Count(); ++i) {
        TSymbianPhoneNumber *other = fields.GetField(i);
        if (other != this)
            other->SetMark(mark, false);
    }
    // The kind is not tested when setting, so the caller picks a fitting field: on any other kind,
    // GetMark still answers false.
    Types.AddUnique(rule.Uid);
}

bool TSymbianPhoneNumber::GetDefaultCall() const
{
    return GetMark(Mark::Call);
}

void TSymbianPhoneNumber::SetDefaultCall(bool value)
{
    SetMark(Mark::Call, value);
}

bool TSymbianPhoneNumber::GetDefaultSMS() const
{
    return GetMark(Mark::SMS);
}

void TSymbianPhoneNumber::SetDefaultSMS(bool value)
{
    SetMark(Mark::SMS, value);
}

bool TSymbianPhoneNumber::GetDefaultMMS() const
{
    return GetMark(Mark::MMS);
}

void TSymbianPhoneNumber::SetDefaultMMS(bool value)
{
    SetMark(Mark::MMS, value);
}

bool TSymbianPhoneNumber::GetDefaultEmail() const
{
    return GetMark(Mark::Email);
}

void TSymbianPhoneNumber::SetDefaultEmail(bool value)
{
    SetMark(Mark::Email, value);
}

bool TSymbianPhoneNumber::GetDefaultVideoCall() const
{
    return GetMark(Mark::VideoCall);
}

void TSymbianPhoneNumber::SetDefaultVideoCall(bool value)
{
    SetMark(Mark::VideoCall, value);
}

bool TSymbianPhoneNumber::GetDefaultInternet() const
{
    return GetMark(Mark::Internet);
}

void TSymbianPhoneNumber::SetDefaultInternet(bool value)
{
    SetMark(Mark::Internet, value);
}

bool TSymbianPhoneNumber::GetDefaultPTT() const
{
    return GetMark(Mark::PTT);
}

void TSymbianPhoneNumber::SetDefaultPTT(bool value)
{
    SetMark(Mark::PTT, value);
}

bool TSymbianPhoneNumber::ExceedsMaxLength() const
{
    // Asked of every field of every contact when the contacts window counts
    // the illegal ones: the limits are looked up once.
    static const std::array<int, FieldKind::Last + 1> limits = [] {
        // -1 marks a kind that is not checked. The limits are those of one fixed model, so the
        // answer does not depend on the phone the contact belongs to.
        std::array<int, FieldKind::Last + 1> made{};
        for (int kind = 0; kind <= FieldKind::Last; ++kind)
            made[size_t(kind)] = IsLengthLimitedKind(TFieldKind(kind)) ? MaxLengthOf(kind, ReferenceLengthModel) : -1;
        return made;
    }();
    const TFieldKind kind = GetKind();
    // The range test comes first because it guards the array index. Only Text is measured, not the
    // data or date member.
    return kind <= FieldKind::Last && limits[kind] >= 0 && Text.size() > limits[kind];
}

// Makes a new field in the other contact and deletes this one. Only label, value, kind and
// location go along; the copy starts with ID 0. Afterwards this field may be freed, so the caller
// goes on with the returned pointer. With a null contact nothing moves.
TSymbianPhoneNumber *TSymbianPhoneNumber::MoveTo(TSymbianPhonebookEntry *entry)
{
    if (!entry)
        return this;
    // The copy goes through the value's text form, which carries binary
    // values (pictures) byte for byte.
    TSymbianPhoneNumber *copy = entry->Fields().AddNewField(0, Label, GetValueText(), Type, GetKind(), GetLocation(),
                                                            false, TSymbianPhoneNumberList::Append);
    if (EntryRef) {
        TSymbianPhoneNumberList &own = EntryRef->Fields();
        // Looked up after the copy was added, since a move within the same contact changes that
        // very list. A field its contact does not list is not freed.
        const int position = own.IndexOf(this);
        if (position >= 0)
            own.DeleteField(position); // frees this field
    }
    return copy;
}

QByteArray TSymbianPhoneNumber::SaveToString() const
{
    return Record().ToBase64();
}

TRecordText TSymbianPhoneNumber::Record() const
{
    TRecordText record;
    PutRecord(record);
    return record;
}

qsizetype TSymbianPhoneNumber::RecordSize() const
{
    // The same PutRecord runs over a counter instead of a text, so the size follows the record. A
    // new item belongs in PutRecord, where both see it.
    TRecordTextSize record;
    PutRecord(record);
    return record.Base64Size();
}

template <class TRecord>
void TSymbianPhoneNumber::PutRecord(TRecord &record) const
{
    record.AddNumber("ID", Id);
    record.AddFlag("Disabled", DisabledFlag);
    record.AddFlag("Hidden", HiddenFlag);
    record.AddFlag("Private", PrivateFlag);
    record.AddFlag("ReadOnly", ReadOnlyFlag);
    record.AddHex("FieldLabel", Label);
    // All three value members are written whatever the type, so the record also keeps the ones
    // that do not count at present.
    record.AddNumber("ValueType", Type);
    record.AddHex("ValueText", Text);
    record.AddBase64("ValueData", Data);
    record.AddFloat("ValueDateTime", Date);
    record.AddNumbers("FieldTypes", Types.Values());
    record.AddNumber("VCardFieldType", VCardType);
    record.AddNumber("SpeedDial", SpeedDialPosition);
    record.AddFlag("VoiceDial", VoiceDialFlag);
    record.AddFlag("DefaultCall", GetDefaultCall());
    record.AddFlag("DefaultSMS", GetDefaultSMS());
    record.AddFlag("DefaultMMS", GetDefaultMMS());
    record.AddFlag("DefaultEmail", GetDefaultEmail());
    record.AddFlag("DefaultVideoCall", GetDefaultVideoCall());
    record.AddFlag("DefaultInternet", GetDefaultInternet());
    record.AddFlag("DefaultPTT", GetDefaultPTT());
    record.AddNumber("Flags", FlagBits);
    // Only where the UID set cannot say the kind: the records of every
    // other field read as before.
    if (KindBesideTypes != FieldKind::Unknown)
        record.AddNumber("Kind", KindBesideTypes);
}

void TSymbianPhoneNumber::LoadFromString(const QByteArray &record)
{
    const TRecordText items = TRecordText::FromBase64(record);
    items.ReadNumber("ID", &Id);
    // The members are filled directly: the value setters would set the type and the hidden flag
    // from the value and override what the record says.
    DisabledFlag = items.Flag("Disabled");
    HiddenFlag = items.Flag("Hidden");
    PrivateFlag = items.Flag("Private");
    ReadOnlyFlag = items.Flag("ReadOnly");
    Label = HexToWideStr(items.ValueView("FieldLabel"));
    ReadByteNumber(items, "ValueType", &Type);
    Text = HexToWideStr(items.ValueView("ValueText"));
    Data = Base64Decode(items.ValueView("ValueData"));
    items.ReadFloat("ValueDateTime", &Date);
    Types.SetCommaText(QLatin1StringView(items.ValueView("FieldTypes")));
    items.ReadNumber("VCardFieldType", &VCardType);
    ReadByteNumber(items, "SpeedDial", &SpeedDialPosition);
    VoiceDialFlag = items.Flag("VoiceDial");
    items.ReadNumber("Flags", &FlagBits);
    qint32 kind = FieldKind::Unknown;
    // The range is tested on the full number, before it is narrowed to a byte; otherwise 264 would
    // turn into 8 and pass as a known kind.
    const bool kindRead = items.ReadNumber("Kind", &kind) && kind > 0 && kind <= FieldKind::Last;
    // Has to be in place, like the UID set, before the marks are set, because their rules ask
    // GetKind.
    KindBesideTypes =
        kindRead && IsKindWithoutUids(TFieldKind(kind)) ? TFieldKind(kind) : TFieldKind(FieldKind::Unknown);
    // The marks go through their setters, so a mark set here is taken off
    // the contact's other fields, as when the user sets it.
    SetDefaultCall(items.Flag("DefaultCall"));
    // A flag that is off also takes the mark's UID out of the set just read, where model and kind
    // give it that meaning; elsewhere the UID stays.
    SetDefaultSMS(items.Flag("DefaultSMS"));
    SetDefaultMMS(items.Flag("DefaultMMS"));
    SetDefaultEmail(items.Flag("DefaultEmail"));
    SetDefaultVideoCall(items.Flag("DefaultVideoCall"));
    SetDefaultInternet(items.Flag("DefaultInternet"));
    SetDefaultPTT(items.Flag("DefaultPTT"));
    // Reports the members that were filled without their setters.
    Changed();
}
