#pragma once
// The texts behind the contact editor's field labels: the default label of a
// field kind and location and the label a label control's caption stands
// for. A label the user types is cleaned by CleanTypedLabel
// (PhonebookFieldCommands.h), as in the contacts grid.

#include "contacts/model/FieldKinds.h"

#include <QString>

class IContactsService;

// The label a field takes by default, as the phone keeps it: the label the
// phone reported for the kind and location, else the built-in English one
// (without a phonebook, the editor's, which differs from the phonebook's
// only where the editor has room to say more). Never a translation.
QString EditorDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location);
// A label as the editor shows it (ShownFieldLabel, and the editor's own
// longer built-in texts in the program's language).
QString EditorShownLabel(TFieldKind kind, const QString &label);
// The default label as the editor shows it.
QString EditorShownDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location);

// The label a field keeps for the caption the editor shows for it: a
// caption that still shows the field's own label, or the default label, in
// the program's language stands for that label as the phone has it; any
// other caption is the user's own label. `fieldLabel` is empty for a field
// the editor adds.
QString EditorLabelOfCaption(const IContactsService *phonebook, TFieldKind kind, int location,
                             const QString &caption, const QString &fieldLabel);

// As EditorLabelOfCaption, but first the label the editor itself chose for
// the caption (a default it set, empty when none): a caption shows the same
// text for a phone's label and its built-in English one, so only the editor
// knows which of them a reset or a move meant.
QString EditorLabelBehind(const IContactsService *phonebook, TFieldKind kind, int location, const QString &caption,
                          const QString &chosen, const QString &fieldLabel);

// The editor's built-in text of a kind at a location, untranslated as the
// phone keeps labels.
QString EditorBuiltInLabel(TFieldKind kind, int location);

// A label control's caption as a label: without "&", without blanks and
// control characters at both ends and without one trailing ":".
QString LabelCaptionText(const QString &caption);
