#pragma once
// The texts behind the contact editor's field labels: the default label of a
// field kind and location and the label a label control's caption stands
// for. A label the user types is cleaned by CleanTypedLabel
// (PhonebookFieldCommands.h), as in the contacts grid.

#include "contacts/FieldKinds.h"

#include <QString>

class IContactsService;

// The label a field takes by default, as the phone keeps it. With a phonebook, the
// label its field-label list gives (the phone's own, else the built-in one);
// without one, the editor's built-in text, which differs from the
// phonebook's only where the editor has room to say more.
QString EditorDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location);
// The default label as the editor shows it (ShownFieldLabel).
QString EditorShownDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location);

// The label a field keeps for the caption the editor shows for it: a
// caption that still shows the field's own label, or the default label, in
// the program's language stands for that label as the phone has it; any
// other caption is the user's own label. `fieldLabel` is empty for a field
// the editor adds.
QString EditorLabelOfCaption(const IContactsService *phonebook, TFieldKind kind, int location,
                             const QString &caption, const QString &fieldLabel);

// The editor's built-in text of a kind at a location.
QString EditorBuiltInLabel(TFieldKind kind, int location);

// A label control's caption as a label: without "&", without blanks and
// control characters at both ends and without one trailing ":".
QString LabelCaptionText(const QString &caption);
