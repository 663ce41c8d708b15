#pragma once
// The field kinds the contact editor shows, one row each: how the kind's
// control shows the contact's value and writes it back, and what the user
// emptying it does to the contact. SetContact and ApplyChanges are one loop
// over this table each (VCardEditContact.cpp); the controls are the form's
// control tables (TEditorFieldControl, TEditorNumberList), found by kind.

#include "contacts/model/FieldKinds.h"
#include "link/core/DateTimeValue.h"

#include <QString>

#include <span>

class TSymbianPhonebookEntry;

// How a kind's control holds the contact's value.
enum class TEditorValue : quint8 {
    // A line edit showing one of the contact's text properties (the first
    // field of the kind at any location), written through its setter.
    Text,
    // A date edit: the first field of the kind at any location.
    Date,
    // An edit or memo: the first field of the kind at its place, changed,
    // added with the label its caption stands for, or deleted.
    OneValue,
    // The parts of the postal address, a control per part and location: a
    // location's parts are written anew together, each with its label.
    AddressParts,
    // A list of the phone's files: written only when the user picked an
    // item, for a file the list does not hold shows as its first item.
    Ringtone,
    PictureFile,
    // The number lists of the kind.
    Numbers,
    Notes,
    Photo,
};

// What a control the user emptied does to the contact. A field leaves the
// contact only through its list of fields, which frees the speed-dial
// positions bound to it: the speed-dial table may point at any field.
enum class TEditorCleared : quint8 {
    // Every field of the kind goes, at any location.
    EveryField,
    // The field shown goes; the next of its kind shows then.
    ShownField,
    // The part is left out when its location's address is written anew.
    LeftOut,
    // Each row or note the user deleted takes its field along, when the
    // changes are applied (DeletedFields).
    DeletedRows,
};

struct TEditorFieldKind
{
    // AddressParts: every address-part kind.
    TFieldKind Kind;
    TEditorValue Value;
    TEditorCleared Cleared;
    // A control or list per location, each showing the fields of its own
    // location; else one showing the kind wherever the contact keeps it.
    bool ByLocation = false;
    // The contact's property of a Text kind.
    QString (TSymbianPhonebookEntry::*GetText)() const = nullptr;
    void (TSymbianPhonebookEntry::*SetText)(const QString &) = nullptr;
    // The setter of a Date kind.
    void (TSymbianPhonebookEntry::*SetDate)(TDateTime) = nullptr;
};

// In the order ApplyChanges writes them, which is the order in which new
// fields join the contact.
std::span<const TEditorFieldKind> EditorFieldKinds();
