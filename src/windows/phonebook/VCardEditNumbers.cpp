// The contact editor's number lists: filling them from the contact and
// writing them back, the default-for marks, and the lists' menus.

#include "windows/phonebook/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/PhoneNumber.h"
#include "options/OptionsModel.h"

// Folds the kinds that have no case of their own into Telephone: CarTelephone and
// AssistantTelephone both end in the default branch.
TFieldKind TVCardEditForm::KindOfList(const TEditorNumberList &list)
{
    switch (list.Kind) {
    case FieldKind::Mobile:
    case FieldKind::Fax:
    case FieldKind::Email:
    case FieldKind::WebAddress:
    case FieldKind::InternetTelephone:
    case FieldKind::ShareView:
    case FieldKind::Sip:
    case FieldKind::Pager:
    case FieldKind::PushToTalk:
        return list.Kind;
    // The video list may hold either kind, and both give the same result.
    case FieldKind::VideoCall:
    case FieldKind::WebCall:
        return FieldKind::VideoCall;
    default:
        return FieldKind::Telephone;
    }
}

QString TVCardEditForm::DefaultRowLabel(const TContactNumberList *list, int location) const
{
    // The cast is needed only because GetDefaultLabel takes a non-const widget.
    return GetDefaultLabel(const_cast<TContactNumberList *>(list), location);
}

void TVCardEditForm::ListChanged()
{
    // Filling guards against changes made by the program itself, which must not mark the contact
    // as modified.
    if (!Filling)
        SetModified(true);
}

void TVCardEditForm::QueueDeletedField(TSymbianPhoneNumber *field)
{
    // Null and repeated fields are ignored, so each field is queued once until SetContact empties
    // the queue.
    if (field && !DeletedFields.contains(field))
        DeletedFields.append(field);
}

bool TVCardEditForm::ConfirmRowDelete()
{
    return true;
}

bool TVCardEditForm::BoldDefaults() const
{
    return OptionsModel().Phonebook.BoldDefaultNumbers;
}

QColor TVCardEditForm::IllegalColor() const
{
    return QColor(Qt::red);
}
