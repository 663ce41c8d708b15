#pragma once
// TSymbianPhoneNumber: one field of a contact (a number, a name part, an
// address part, a picture, a date ...) with what the phone reports for it,
// its speed-dial position, favourite and default-for marks, and its record
// in the cache and contact files.
//
// Fields are plain objects (a phone has tens of thousands): a change travels
// by direct calls to the list of the contact the field belongs to, once the
// list has taken the field in.
//
// A field is owned by its contact's list alone, and freed only by it
// (PhoneNumberList.h): the container's speed-dial table and the contact
// editor point at fields without owning them, and the container hears of
// every field that goes (Phonebook.h says the rule). Never delete a field
// the list holds, nor keep a pointer to one past the next edit of its
// contact.

#include "contacts/model/FieldKinds.h"
#include "link/core/DateTimeValue.h"
#include "link/core/RecordText.h"

#include <QByteArray>
#include <QString>

class TSymbianPhonebook;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumberList;

class TSymbianPhoneNumber
{
public:
    // 4: a value of a kind the phone sent that the program does not know.
    enum ValueKind : quint8 { TextValue = 0, DataValue = 1, DateTimeValue = 2, UnknownValue = 4 };

    TSymbianPhoneNumber();
    ~TSymbianPhoneNumber();
    TSymbianPhoneNumber(const TSymbianPhoneNumber &) = delete;
    TSymbianPhoneNumber &operator=(const TSymbianPhoneNumber &) = delete;

    // The contact the field belongs to (not owned; null while in no list),
    // its container and the container's model number (0 without one).
    TSymbianPhonebookEntry *Entry() const { return EntryRef; }
    void SetEntry(TSymbianPhonebookEntry *entry) { EntryRef = entry; }
    TSymbianPhonebook *Phonebook() const;
    int ModelNumber() const;

    qint32 ID() const { return Id; }
    bool Disabled() const { return DisabledFlag; }
    bool Hidden() const { return HiddenFlag; }
    bool Private() const { return PrivateFlag; }
    bool ReadOnly() const { return ReadOnlyFlag; }
    const QString &FieldLabel() const { return Label; }
    quint8 ValueType() const { return Type; }
    const QString &ValueText() const { return Text; }
    const QByteArray &ValueData() const { return Data; }
    TDateTime ValueDateTime() const { return Date; }
    // A date the computer keeps without a year (a card's "--MMDD", held in
    // UnknownBirthYear): a phone stores whole dates only, so it has no
    // place for this one.
    bool DateWithoutYear() const;
    qint32 VCardFieldType() const { return VCardType; }
    quint8 SpeedDial() const { return SpeedDialPosition; }
    bool VoiceDial() const { return VoiceDialFlag; }
    qint32 Flags() const { return FlagBits; }
    // The UID set; every change of it is a change of the field.
    TFieldList &FieldTypes() { return Types; }
    const TFieldList &FieldTypes() const { return Types; }

    // Store when different, then tell the list.
    void SetID(qint32 id);
    void SetDisabled(bool value);
    void SetHidden(bool value);
    void SetPrivate(bool value);
    void SetReadOnly(bool value);
    void SetVCardFieldType(qint32 type);
    // Cleaned (CleanFieldLabel) and cut to 35 characters.
    void SetFieldLabel(const QString &label);
    // Set the value type always; a different value is stored, Hidden
    // follows its emptiness (a date: 0), and the list is told.
    void SetValueText(const QString &text);
    void SetValueData(const QByteArray &data);
    void SetValueDateTime(TDateTime value);
    // The phone sent a value of a kind the program does not know: the field
    // keeps none.
    void SetUnknownValue() { Type = UnknownValue; }
    // Bytes kept beside a text value without changing its type: the picture
    // a "file://" reference names, fetched from the phone.
    void SetDataBesideText(const QByteArray &data)
    {
        Data = data;
        Changed();
    }
    // Plain stores: the speed-dial position belongs to the container's
    // speed-dial table, the flags to the record.
    void SetSpeedDial(quint8 position) { SpeedDialPosition = position; }
    void SetFlags(qint32 flags) { FlagBits = flags; }
    // The label as loaded or set by the container, without cleaning or
    // change.
    void AssignFieldLabel(const QString &label) { Label = label; }

    // The value as text: data widened through the ANSI codec (exact: every
    // byte round-trips), a date as a decimal number of up to 15 significant
    // digits with "." whatever the locale (empty for 0), so the text reads
    // back the same after a locale switch.
    QString GetValueText() const;
    // The values are equal as GetValueText shows them; two pictures' bytes
    // compare as bytes, which the exact widening makes the same thing.
    bool HasSameValue(const TSymbianPhoneNumber &other) const;

    // Kind with the vCard refinement of pictures and addresses. A kind no
    // UID stands for (IsKindWithoutUids) is kept beside the UID set and
    // answered while the set decodes as unknown.
    TFieldKind GetKind() const;
    void SetKind(TFieldKind kind);
    int GetLocation() const;
    void SetLocation(int location);
    bool IsAddressPart() const;
    void SetVoiceDial(bool flag);

    bool IsFavorite() const;
    // Clears the container's Saved as described for favourites; no change
    // event.
    void SetFavorite(bool favorite);

    // Default-for marks: a getter is false and a setter does nothing where
    // the model does not have the mark; setting one clears it on the
    // contact's other fields.
    bool GetDefaultCall() const;
    void SetDefaultCall(bool value);
    bool GetDefaultSMS() const;
    void SetDefaultSMS(bool value);
    bool GetDefaultMMS() const;
    void SetDefaultMMS(bool value);
    bool GetDefaultEmail() const;
    void SetDefaultEmail(bool value);
    bool GetDefaultVideoCall() const;
    void SetDefaultVideoCall(bool value);
    bool GetDefaultInternet() const;
    void SetDefaultInternet(bool value);
    bool GetDefaultPTT() const;
    void SetDefaultPTT(bool value);

    // Longer than the kind allows on the model 7650.
    bool ExceedsMaxLength() const;
    // With a contact: a copy is added to it and this field is deleted from
    // its own list (and freed); the copy is returned. Without one: this. A
    // field in no list stays with its caller.
    TSymbianPhoneNumber *MoveTo(TSymbianPhonebookEntry *entry);

    // The field record: Base64 of the comma text of Name=Value items.
    QByteArray SaveToString() const;
    void LoadFromString(const QByteArray &record);
    // The record's items, whose Base64 SaveToString gives.
    TRecordText Record() const;
    // The size of SaveToString's text, counted without making it.
    qsizetype RecordSize() const;

    // The 1-based place the contact editor gives the field when it applies
    // its changes; memory only.
    qint32 Position = 0;

    // The longest text a kind may hold on a model (0: no limit of its own)
    // and whether a kind may stand at a location (3: any) on a model.
    // Model 0 means no model known, -1 a reference model.
    static int MaxLengthOf(int kind, int modelNumber);
    static bool IsFieldSupported(int kind, int location, int modelNumber);

    // Fired after a change while the field is in a list: the list's
    // FieldChanged. The list switches it on when it takes the field in.
    void Changed();
    void SetNotifying(bool on) { Notifying = on; }
    bool IsNotifying() const { return Notifying; }

private:
    // The list builds fields from raw values without the setters' rules.
    friend class TSymbianPhoneNumberList;

    enum class Mark { Call, SMS, MMS, Email, VideoCall, Internet, PTT };
    bool GetMark(Mark mark) const;
    void SetMark(Mark mark, bool value);
    // The record's items, into a TRecordText or a TRecordTextSize.
    template <class TRecord>
    void PutRecord(TRecord &record) const;

    TSymbianPhonebookEntry *EntryRef = nullptr;
    qint32 Id = 0;
    bool DisabledFlag = false;
    bool HiddenFlag = false;
    bool PrivateFlag = false;
    bool ReadOnlyFlag = false;
    bool VoiceDialFlag = false;
    bool Notifying = false;
    quint8 Type = TextValue;
    quint8 SpeedDialPosition = 0;
    QString Label;
    QString Text;
    QByteArray Data;
    TDateTime Date = 0;
    TFieldList Types;
    // The kind when it is one the UID set cannot say (8, 34); else 0.
    TFieldKind KindBesideTypes = 0;
    qint32 VCardType = 0;
    qint32 FlagBits = 0;
};

// The label with every ".", ":", ",", "=", "[" and "]" removed.
QString CleanFieldLabel(const QString &label);

// The longest field label the phone keeps.
constexpr int MaxFieldLabelLength = 35;
