#pragma once
// TSymbianPhonebookEntry: one contact: the phone's id and storage, the flags
// and times the phone reports, the caller groups it is in, and its fields.
// Typed properties (names, company, birthday, picture, ringing tone ...)
// read through small caches and write by creating, changing or deleting the
// field of their kind; any change of any field makes every cache stale.
//
// A held contact is freed only by its container (DeleteEntry), which first
// frees the speed-dial positions bound to its fields; its fields go only
// through its field list (Phonebook.h says who points at fields).

#include "contacts/model/PhoneNumberList.h"
#include "link/core/DateTimeValue.h"
#include "link/core/IntegerList.h"
#include "link/media/Bitmap.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>

class TSymbianPhonebook;

// What a contact and its card in the user's desktop contacts or address book
// last agreed on.
struct TDesktopCopy
{
    // The card's UID, written or read there: the identity an export finds
    // that card by.
    QString Uid;
    // Digests of the contact's exchanged values (Digest) and of the card's
    // as an import reads them (ItemDigest) at the last export into that card
    // or import from it; they tell which side changed since.
    QByteArray Digest;
    QByteArray ItemDigest;
    // The folder or address book the card lives in, as the exchange names
    // it: a card gone from that store was deleted there, not exported
    // somewhere else. Empty for a card bound before stores were told apart.
    QString Store;
    // The card's properties that held the contact's values at the last
    // export into it, each with a stamp of the text it held
    // (TDesktopContactMerge::Stamp; a list's, such as the e-mail addresses,
    // one for each value, joined by commas): a value cleared here since is
    // cleared there only while the card still holds that very text.
    QMap<QString, QByteArray> Owned;
    // Stamps of the values the contact gave table exports (a CSV file, a
    // sheet) for other programs (TableValueStamp): such a file read back
    // holds them still, and one the contact no longer holds was deleted
    // since, here or on the phone, which the CSV import does not undo.
    QByteArrayList TableValues;
    bool Agreed() const { return !Uid.isEmpty() && !Digest.isEmpty() && !ItemDigest.isEmpty(); }
};

class TSymbianPhonebookEntry
{
public:
    TSymbianPhonebookEntry();
    virtual ~TSymbianPhonebookEntry();
    TSymbianPhonebookEntry(const TSymbianPhonebookEntry &) = delete;
    TSymbianPhonebookEntry &operator=(const TSymbianPhonebookEntry &) = delete;

    // The container (not owned); set when the container adds the contact.
    TSymbianPhonebook *Phonebook() const { return Container; }
    void SetPhonebook(TSymbianPhonebook *phonebook) { Container = phonebook; }
    // The container's model number; 0 without one.
    int ModelNumber() const;

    TSymbianPhoneNumberList &Fields() { return FieldList; }
    const TSymbianPhoneNumberList &Fields() const { return FieldList; }

    // 0: in the phone's contacts; 1: kept on the computer only (never
    // written to the phone); 3 comes only from old files.
    quint8 PhoneStorage() const { return Storage; }
    // The user's move (the contact's location): the contact is changed.
    void SetStorage(quint8 storage);
    // A move of the program's own, as a read makes while it learns which
    // contacts the phone still lists: no edit, so the change mark stays as
    // it is; the container still files the contact anew.
    void MoveStorage(quint8 storage);
    // 3 while none is recorded; 0 once a phone contact left storage 0.
    quint8 PreviousStorage = 3;

    // The phone's id when above 0, else a local one.
    qint32 ID() const { return Id; }
    void SetID(qint32 id);
    // The program's own change of id: binding the user's copy to the
    // phone's contact it matches, or forgetting an id the phone no longer
    // has. No edit, so the change mark stays as it is; the container still
    // files the contact anew.
    void RebindID(qint32 id);

    QString StringUid;
    // The contact's bookkeeping with its card in the user's desktop contacts
    // or address book, kept as one value: a read of the phone replaces the
    // phone's values only and carries this over whole, an import replaces
    // only this. Keeping it is bookkeeping, never an edit.
    TDesktopCopy Desktop;
    // A digest of what the contact held when it and the phone's copy last
    // agreed (a read or a write): a change of the user's is a difference
    // from it, so an edit undone is none. Empty while not known. Keeping it
    // is bookkeeping, never an edit; the record keeps it only while the
    // contact is changed, as an unchanged contact is its own agreed copy.
    QByteArray AgreedDigest;
    // The digest of what the contact holds now, in AgreedDigest's terms:
    // the fields as a write compares them with the phone's (kind, location,
    // label, value, flags, marks; in any order) and the caller groups.
    QByteArray ContentDigest() const;
    // The copies agree on what the contact holds now.
    void RecordAgreed() { AgreedDigest = ContentDigest(); }
    // The user changed the contact since the copies last agreed: its change
    // mark, unless it holds the agreed copy again and is not marked deleted.
    // Without a known agreed copy the mark alone tells.
    bool ChangedSinceAgreed() const;
    qint32 AccessCount = 0;
    bool MarkDeleted = false;
    bool Hidden = false;
    TDateTime LastModified = 0;
    // The caller groups the contact is in.
    TIntegerList Groups;
    // The contact differs from the phone's copy.
    bool Changed = false;
    // Marked deleted in the container.
    bool Deleted = false;
    // Taken out of the container by the user while the phone still holds
    // it (the container's deleted list); kept so that no read brings it back.
    bool Removed = false;
    // The indexes of the phone's fields that the last read of the contact
    // could not bring (AllFieldsUnread: it saw none of them); empty after a
    // whole read. Such a contact is read again by the next read, even a fast
    // one, and a write leaves the phone's fields it never read alone.
    QList<qint32> UnreadFields;
    static constexpr qint32 AllFieldsUnread = -1;
    bool ReadInPart() const { return !UnreadFields.isEmpty(); }
    bool FieldUnread(qint32 index) const
    {
        return UnreadFields.contains(AllFieldsUnread) || UnreadFields.contains(index);
    }
    // A display name the device gives (mobile devices only).
    QString DeviceDisplayName;
    // A digest of the device's copy of the contact as the two copies last
    // agreed on it, at a read or a write (mobile devices only, which keep
    // no change time): it tells whether the device changed the contact
    // since, and whether the user's copy still differs from it. Keeping
    // it is bookkeeping, never an edit.
    QByteArray DeviceDigest;

    // Name format with "%First", "%Last" and "%Middle"; new contacts take
    // the program-wide default.
    const QString &FullNameFormat() const { return NameFormat; }
    // Refused unless the text holds all three placeholders.
    void SetFullNameFormat(const QString &format);
    static bool IsFullNameFormat(const QString &format);

    // Typed text properties: the first field of their kind. Setters trim the
    // text and do nothing when it is what the cache holds; an emptied field
    // is deleted, but for the first name's, which stays empty.
    QString GetFirstName() const;
    void SetFirstName(const QString &text);
    QString GetLastName() const;
    void SetLastName(const QString &text);
    QString GetMiddleName() const;
    void SetMiddleName(const QString &text);
    QString GetPrefix() const;
    void SetPrefix(const QString &text);
    QString GetSuffix() const;
    void SetSuffix(const QString &text);
    QString GetNickname() const;
    void SetNickname(const QString &text);
    QString GetCompany() const;
    void SetCompany(const QString &text);
    QString GetJobTitle() const;
    void SetJobTitle(const QString &text);
    QString GetUserID() const;
    void SetUserID(const QString &text);
    QString GetSpouse() const;
    void SetSpouse(const QString &text);
    QString GetChildren() const;
    void SetChildren(const QString &text);
    QString GetAssistant() const;
    void SetAssistant(const QString &text);
    QString GetDepartment() const;
    void SetDepartment(const QString &text);

    // Every job title, joined with "; ".
    QString GetJobTitles() const;
    void SetJobTitles(const QString &text);
    // The file-name part of the ringing tone's phone path.
    QString GetRingtone() const;
    virtual void SetRingtone(const QString &path);
    // The decoded picture, owned by the contact and valid until its next
    // change; null without a picture field, an empty bitmap for data that
    // does not decode. Decoded only when asked for.
    const TBitmap *GetPicture() const;
    // Stored as JPEG of quality 100; null removes the picture.
    void SetPicture(const TBitmap *picture);
    // 0 without a field; setting NoDate removes the field.
    TDateTime GetBirthday() const;
    void SetBirthday(TDateTime value);
    TDateTime GetAnniversary() const;
    void SetAnniversary(TDateTime value);
    static constexpr TDateTime NoDate = 99999;
    QString GetDisplayName() const;
    QString GetFullName() const;
    // The formatted postal address of location 0 to 2.
    QString GetAddress(int location) const;

    // Changed := true, caches stale, OnChange.
    void NotifyChanged();
    void ResetCache() const;
    std::function<void(TSymbianPhonebookEntry *entry)> OnChange;

    // The contact record: Base64 of the comma text of Name=Value items.
    // Loading replaces fields and groups, keeps what was read when an item
    // fails, and fires OnChange once at the end. withAgreed keeps the agreed
    // digest of an unchanged contact too, as the container's files do, so
    // that loading them need not digest every contact again.
    QByteArray SaveToString(bool withAgreed = false) const;
    void LoadFromString(const QByteArray &record);
    // The size of SaveToString's text, counted without making it.
    qsizetype RecordSize(bool withAgreed = false) const;

private:
    // The record's items, into a TRecordText or a TRecordTextSize.
    template <class TRecord>
    void PutRecord(TRecord &record, bool withAgreed) const;
    struct TCache;
    TCache &Caches() const;
    // With idOnly the container re-files the contact by id and storage alone.
    void NotifyChange(bool idOnly);
    // Takes the storage; false when it held it already.
    bool TakeStorage(quint8 storage);
    QString GetText(int slot, TFieldKind kind) const;
    void SetText(int slot, TFieldKind kind, const QString &text, bool mayDelete);
    TDateTime GetDate(bool anniversary, TFieldKind kind) const;
    void SetDate(bool anniversary, TFieldKind kind, TDateTime value);
    std::unique_ptr<TSymbianPhoneNumber> NewFieldOfKind(TFieldKind kind) const;

    TSymbianPhonebook *Container = nullptr;
    qint32 Id = 0;
    quint8 Storage = 0;
    // While a record loads, the field list's changes raise no event of
    // their own: one follows at the end.
    bool Loading = false;
    QString NameFormat;
    // The caches (a text of one U+0000 or a date of 99999 is stale), apart
    // so that a change empties them with one reset; none until first read.
    // Declared before the fields, which tell the contact of their removal
    // while the contact is destroyed.
    mutable std::unique_ptr<TCache> Cache;
    TSymbianPhoneNumberList FieldList{this};
};

// Plain functions on a contact.
int CountFieldsOfKind(const TSymbianPhonebookEntry *entry, TFieldKind kind);
void GetFieldValuesOfKind(const TSymbianPhonebookEntry *entry, TFieldKind kind, QStringList *values);
// Two of the phone's modification times of a contact are the same one.
inline bool SamePhoneTime(TDateTime a, TDateTime b)
{
    return std::abs(a - b) <= 0.00001;
}

bool SameFields(const TSymbianPhonebookEntry *a, const TSymbianPhonebookEntry *b);
int IndexOfTooLongField(const TSymbianPhonebookEntry *entry);
void ClearVoiceDials(TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultCallField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultSMSField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultMMSField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultEmailField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultVideoCallField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultInternetField(const TSymbianPhonebookEntry *entry);
TSymbianPhoneNumber *GetDefaultPTTField(const TSymbianPhonebookEntry *entry);
// The size contact pictures are scaled to on a model: 240x300 on UIQ 3,
// 197x208 on other UIQ models, else 80x96.
int GetContactPictureWidth(int modelNumber);
int GetContactPictureHeight(int modelNumber);
