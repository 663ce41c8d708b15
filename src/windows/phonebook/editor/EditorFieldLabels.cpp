// The contact editor's default labels and the cleaning of label texts.

#include "windows/phonebook/editor/EditorFieldLabels.h"

#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"

#include <QCoreApplication>

namespace {

// Blanks and control characters, the characters trimmed from both ends.
bool IsTrimmed(QChar c)
{
    return c.unicode() <= u' ' || c.category() == QChar::Other_Control;
}

QString TrimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && IsTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

namespace {

// The editor's field has room for the whole name; the grid's column and the
// phonebook keep the short one.
const char *const kAssistantName = QT_TRANSLATE_NOOP("FieldLabels", "Assistant name");

bool IsEditorOwnLabel(TFieldKind kind, const QString &label)
{
    return kind == FieldKind::Assistant && label == QLatin1String(kAssistantName);
}

} // namespace

QString EditorBuiltInLabel(TFieldKind kind, int location)
{
    if (kind == FieldKind::Assistant && location >= FieldLocation::General && location <= FieldLocation::Business)
        return QLatin1String(kAssistantName);
    return NativeFieldLabel(kind, location);
}

QString EditorDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location)
{
    if (!phonebook)
        return EditorBuiltInLabel(kind, location);
    // The label the phone reported; where it reported none, the built-in one
    // as the phone would have it, never its translation.
    for (const TFieldLabelData &label : phonebook->FieldLabelList().Labels) {
        if (label.Kind == kind && label.Location == location)
            return label.Label;
    }
    return location == FieldLocation::Any ? QString() : NativeFieldLabel(kind, location);
}

QString EditorShownLabel(TFieldKind kind, const QString &label)
{
    if (IsEditorOwnLabel(kind, label))
        return QCoreApplication::translate("FieldLabels", kAssistantName);
    return ShownFieldLabel(kind, label);
}

QString EditorShownDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location)
{
    return EditorShownLabel(kind, EditorDefaultLabel(phonebook, kind, location));
}

QString EditorLabelOfCaption(const IContactsService *phonebook, TFieldKind kind, int location,
                             const QString &caption, const QString &fieldLabel)
{
    if (!fieldLabel.isEmpty() && caption == EditorShownLabel(kind, fieldLabel))
        return fieldLabel;
    const QString standard = EditorDefaultLabel(phonebook, kind, location);
    if (!standard.isEmpty() && caption == EditorShownLabel(kind, standard))
        return standard;
    return caption;
}

QString EditorLabelBehind(const IContactsService *phonebook, TFieldKind kind, int location, const QString &caption,
                          const QString &chosen, const QString &fieldLabel)
{
    if (!chosen.isEmpty() && caption == EditorShownLabel(kind, chosen))
        return chosen;
    return EditorLabelOfCaption(phonebook, kind, location, caption, fieldLabel);
}

QString LabelCaptionText(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = TrimBlanksAndControls(text);
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}
