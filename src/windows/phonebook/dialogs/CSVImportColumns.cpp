/*
 * Holds the table of fields that a column of a contact import can be given, and looks up header
 * pictures in it. The table is built once, on first use, and handed out by reference, so the menu
 * order and the pictures come from the same rows.
 */
#include "windows/phonebook/dialogs/CSVImportColumns.h"

#include <QCoreApplication>

const QList<TCSVFieldChoice> &CSVFieldChoices()
{
    // The captions are merely marked for translation in the TPBImportCSVForm context; whoever
    // shows them has to translate them. Kind 0 stands for a column that is not imported.
    static const QList<TCSVFieldChoice> choices = {
        {FieldKind::FirstName, QT_TRANSLATE_NOOP("TPBImportCSVForm", "First name"), -1, -1},
        {FieldKind::MiddleName, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Middle name"), -1, -1},
        {FieldKind::LastName, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Last name"), -1, -1},
        {FieldKind::Telephone, QT_TRANSLATE_NOOP("TPBImportCSVForm", "General"), 144, 144},
        {FieldKind::Mobile, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Mobile"), 145, 84},
        {FieldKind::Fax, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Fax"), 148, 148},
        {FieldKind::Email, QT_TRANSLATE_NOOP("TPBImportCSVForm", "E-Mail"), 150, 150},
        {FieldKind::WebAddress, QT_TRANSLATE_NOOP("TPBImportCSVForm", "WWW"), 152, 152},
        {FieldKind::Note, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Note"), 151, 151},
        {FieldKind::OneLineAddress, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Address"), 149, 149},
        {FieldKind::Birthday, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Birthday"), 19, 19},
        {FieldKind::Company, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Company"), -1, -1},
        {FieldKind::JobTitle, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Job titile"), -1, -1},
        {CSVCallerGroupKind, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Caller group"), -1, -1},
        {0, QT_TRANSLATE_NOOP("TPBImportCSVForm", "Do not import"), 53, 53},
    };
    return choices;
}

int CSVHeaderImage(TFieldKind kind, bool fromTitle)
{
    // The first row of the kind decides: Mobile gives 84 when its title named the field and 145
    // when it was chosen by hand. A kind missing from the table gives -1, like a row without a
    // picture.
    for (const TCSVFieldChoice &choice : CSVFieldChoices()) {
        if (choice.Kind == kind)
            return fromTitle ? choice.TitleImage : choice.MenuImage;
    }
    return -1;
}
