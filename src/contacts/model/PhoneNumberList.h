#pragma once
// TSymbianPhoneNumberList: the fields of one contact, owned in their order.
// Adds fields under merge rules, finds them, deletes them by kind and
// location, formats the contact's postal address, and reads and writes its
// part of the contact record.
//
// The list is the only owner of its fields, but not the only one pointing
// at them: the container's speed-dial table may name one (and the contact
// editor holds some while its dialog is open). So every field the list lets
// go, however (deleted, cleared, replaced by a merge or by a record loaded
// over it, moved), leaves through Release, which tells the contact's
// container (TSymbianPhonebook::FieldGoing, Phonebook.h) before it is freed.

#include "contacts/model/PhoneNumber.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TSymbianPhoneNumberList
{
public:
    // How AddField treats a field like one the list holds.
    enum MergeMode {
        Append = 0,
        // Single-value kinds: fill an empty held field (1) or take the new
        // values (2). Other kinds: a value the contact holds already, of the
        // same kind at any location, keeps its held field (1) or is replaced
        // by the new field (2); a new value is appended.
        MergeKeep = 1,
        MergeReplace = 2,
        // As 1 and 2 with a copy: the given field stays with its caller.
        CopyKeep = 3,
        CopyReplace = 4,
        AppendToo = 5,
    };

    explicit TSymbianPhoneNumberList(TSymbianPhonebookEntry *entry = nullptr);
    ~TSymbianPhoneNumberList();
    TSymbianPhoneNumberList(const TSymbianPhoneNumberList &) = delete;
    TSymbianPhoneNumberList &operator=(const TSymbianPhoneNumberList &) = delete;

    TSymbianPhonebookEntry *Entry() const { return EntryRef; }

    // Takes ownership of `field` (modes 0 to 2 and 5) and returns the field
    // that now holds the data: the given one or a held one (a merge frees
    // the given field). Modes 3 and 4 copy and leave `field` with the
    // caller, untouched (it may belong to another contact). Null for an
    // unknown mode, the field then not taken.
    TSymbianPhoneNumber *AddField(TSymbianPhoneNumber *field, int mode);
    // The same; whatever is not taken (a copied field, a field given with an
    // unknown mode) is freed on return.
    TSymbianPhoneNumber *AddField(std::unique_ptr<TSymbianPhoneNumber> field, int mode);
    // A field made from these values (value type 1 narrows the text through
    // the ANSI codec, 2 reads a date with "." or ","), added with AddField.
    TSymbianPhoneNumber *AddNewField(qint32 id, const QString &label, const QString &valueText, int valueType,
                                     TFieldKind kind, int location, bool voiceDial, int mode);

    // Deletes (frees) the field at the position; nothing for a bad one.
    // Positions are plain ints: a contact may hold more than 256 fields.
    void DeleteField(int position);
    void RemoveField(int position) { DeleteField(position); }
    // Position of the first field after `start` (-1: all) whose value
    // contains the text; case folded unless exact. -1 when none or for an
    // empty text.
    int FindNumber(const QString &text, bool exact, int start) const;
    // Every field of the kind at the location (3: any), last first.
    void DeleteKind(TFieldKind kind, int location);
    // Every address part at exactly that location, last first.
    void DeleteAddress(int location);
    // The postal address of a location in the container's address format;
    // empty without a container.
    QString GetAddressText(int location) const;
    bool IsAddressEmpty(int location) const;
    void RemoveEmptyAddress(int location);
    // Every address part of the location present (blank ones hidden).
    void CompleteAddress(int location);

    int IndexOf(const TSymbianPhoneNumber *field) const;
    int Count() const { return int(Fields.size()); }
    int CountNonAddress() const;
    TSymbianPhoneNumber *GetField(int position) const;
    TSymbianPhoneNumber *FindByValue(const QString &text, TFieldKind kind, int location) const;
    // The first field whose value is the text exactly, of any kind; null
    // for an empty text. How a speed dial held by its number finds it.
    TSymbianPhoneNumber *FindValue(const QString &text) const;
    TSymbianPhoneNumber *FindExact(const QString &text, TFieldKind kind, int location) const;
    // The held field that holds the value of `field` already: one of its
    // kind at any location with the same text (line breaks of any form
    // alike), or for a one-line address also an address part of that text or
    // a location whose formatted address it is; for an empty value an empty
    // field of its kind and location. Null when the value is new.
    TSymbianPhoneNumber *FindHeldValue(const TSymbianPhoneNumber &field) const;
    // Whether the list holds the postal address `formatted` (a location's
    // formatted address) whole: as a one-line address or as the parts of
    // a location. False for a blank text.
    bool HoldsAddress(const QString &formatted) const;
    TSymbianPhoneNumber *FindKind(TFieldKind kind, int location) const;
    // The fields of the kind at the location (3: any), in order; not owned.
    QList<TSymbianPhoneNumber *> ListKind(TFieldKind kind, int location) const;

    // A field told of a change: the contact is told.
    void FieldChanged(TSymbianPhoneNumber *field);
    void Clear();

    // Every field record followed by ",".
    QByteArray SaveToString() const;
    void LoadFromString(const QByteArray &text);
    // The size of SaveToString's text, counted without making it.
    qsizetype TextSize() const;
    // The items of the field records whose Base64 SaveToString joins.
    std::vector<TRecordText> Records() const;

    // The contact's label for a field without one (from the container's
    // contacts service; nothing without one).
    static void UpdateDefaultFieldLabel(TSymbianPhoneNumber *field);

private:
    void Changed();
    // Every field leaves the list here before it is freed: the contact's
    // container frees the speed-dial positions bound to it.
    void Release(const TSymbianPhoneNumber &field);
    // Modes 0 to 2 and 5 on a field the list owns from now on: fits it to
    // the contact, then appends or merges it; the field holding the data.
    TSymbianPhoneNumber *TakeField(std::unique_ptr<TSymbianPhoneNumber> field, int mode);
    TSymbianPhoneNumber *AppendField(std::unique_ptr<TSymbianPhoneNumber> field);

    TSymbianPhonebookEntry *EntryRef = nullptr;
    std::vector<std::unique_ptr<TSymbianPhoneNumber>> Fields;
};
