// The contact editor's default labels and the cleaning of label texts.

#include "windows/phonebook/EditorFieldLabels.h"

#include "contacts/ContactsService.h"
#include "contacts/FieldLabels.h"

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

QString EditorBuiltInLabel(TFieldKind kind, int location)
{
    // The editor's field has room for the whole name; the grid's column and
    // the phonebook keep the short one.
    if (kind == FieldKind::Assistant && location >= FieldLocation::General && location <= FieldLocation::Business)
        return QCoreApplication::translate("FieldLabels", "Assistant name");
    return BuiltInFieldLabel(kind, location);
}

QString EditorDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location)
{
    if (phonebook)
        return phonebook->FieldLabelList().GetFieldLabel(kind, location);
    return EditorBuiltInLabel(kind, location);
}

QString EditorShownDefaultLabel(const IContactsService *phonebook, TFieldKind kind, int location)
{
    return ShownFieldLabel(kind, EditorDefaultLabel(phonebook, kind, location));
}

QString EditorLabelOfCaption(const IContactsService *phonebook, TFieldKind kind, int location,
                             const QString &caption, const QString &fieldLabel)
{
    if (!fieldLabel.isEmpty() && caption == ShownFieldLabel(kind, fieldLabel))
        return fieldLabel;
    const QString standard = EditorDefaultLabel(phonebook, kind, location);
    if (!standard.isEmpty() && caption == ShownFieldLabel(kind, standard))
        return standard;
    return caption;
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
