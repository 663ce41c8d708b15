#pragma once
// The fields a column of the contact import can be given: the choices of
// the column menu with their pictures (the field a title of the program's
// own export stands for is contacts/files/CSVContactImport's CSVKindOfTitle).

#include "contacts/files/CSVContactImport.h"
#include "contacts/model/FieldKinds.h"

#include <QList>
#include <QString>

// The field kinds a column can be given, in the menu's order, with their
// captions and pictures.
struct TCSVFieldChoice
{
    TFieldKind Kind;
    const char *Caption;
    // The picture in the menu and, for a column given the field by hand,
    // in its header; -1 none.
    int MenuImage;
    // The header's picture when the title gave the field.
    int TitleImage;
};
const QList<TCSVFieldChoice> &CSVFieldChoices();
// The header picture of a column of this kind; -1 none.
int CSVHeaderImage(TFieldKind kind, bool fromTitle);
