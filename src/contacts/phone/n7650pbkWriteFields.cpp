// Carrying out a contact's field plan on the phone: each planned addition,
// deletion and update as its request, the picture files that go with
// pictures, and the indexes the local fields take on the phone afterwards.
// Data that cannot travel whole is never sent cut.

#include "contacts/phone/n7650pbk.h"

#include "contacts/model/FieldAction.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/ModelTables.h"
#include "link/media/Bitmap.h"
#include "link/phone/n7650sys.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

// The UID that stands on the phone for each mark of a field.
struct TMarkUid
{
    bool (TSymbianPhoneNumber::*Has)() const;
    qint32 Uid;
};
const TMarkUid kMarkUids[] = {
    {&TSymbianPhoneNumber::VoiceDial, 0x10006646},
    {&TSymbianPhoneNumber::GetDefaultCall, 0x10003E70},
    {&TSymbianPhoneNumber::GetDefaultSMS, 0x101F4CF1},
    {&TSymbianPhoneNumber::GetDefaultMMS, 0x101F4CF2},
    {&TSymbianPhoneNumber::GetDefaultEmail, 0x10003E70},
    {&TSymbianPhoneNumber::GetDefaultVideoCall, 0x101F85A6},
    {&TSymbianPhoneNumber::GetDefaultInternet, 0x101F8863},
    {&TSymbianPhoneNumber::GetDefaultPTT, 0x101F8842},
};

// The name fields a UIQ phone shows only when the contact has them, even
// empty.
struct TUIQNameField
{
    TFieldKind Kind;
    qint32 FieldType;
    qint32 VCardType;
};
const TUIQNameField kUIQNameFields[] = {
    {FieldKind::LastName, 0x1000137D, 0x1000402E},
    {FieldKind::FirstName, 0x1000137C, 0x1000402E},
    {FieldKind::Company, 0x1000130D, 0x10004026},
    {FieldKind::JobTitle, 0x10009398, 0x1000402C},
};

bool IsPictureKind(TFieldKind kind)
{
    return kind == FieldKind::Picture || kind == FieldKind::PictureFile;
}

bool SameAsKept(const TSymbianPhoneNumber &local, const TSymbianPhoneNumber &phone)
{
    return local.GetKind() == phone.GetKind() && local.GetLocation() == phone.GetLocation() &&
           local.FieldLabel() == phone.FieldLabel() && local.GetValueText() == phone.GetValueText();
}

} // namespace

QByteArray T7650Phonebook::FieldDataToSend(const TSymbianPhoneNumber &field) const
{
    const QByteArray &data = field.ValueData();
    if (data.size() <= MaxFieldData)
        return data;
    if (!IsPictureKind(field.GetKind()))
        return QByteArray();
    return FitPictureData(data, GetContactPictureWidth(ModelNumber()), GetContactPictureHeight(ModelNumber()),
                          MaxFieldData);
}

bool T7650Phonebook::WriteFieldActions(TSymbianPhonebookEntry &entry, TSymbianPhonebookEntry &phoneCopy,
                                       const TFieldActionScheduler &plan)
{
    bool allTaken = true;
    // The phone's fields as they stand after each request, and the local
    // field each one holds: the field requests and the speed dials address
    // a field by its index there, so every local field takes that index.
    std::vector<const TSymbianPhoneNumber *> onPhone;
    const TSymbianPhoneNumberList &phoneFields = phoneCopy.Fields();
    for (int i = 0; i < phoneFields.Count(); ++i)
        onPhone.push_back(phoneFields.GetField(i));
    QHash<const TSymbianPhoneNumber *, TSymbianPhoneNumber *> localOf;
    QSet<const TSymbianPhoneNumber *> paired;
    // The phone's fields the local contact never read: they keep no local
    // field, and the contact learns where they stand afterwards.
    QSet<const TSymbianPhoneNumber *> unread;
    for (const TSymbianPhoneNumber *held : onPhone) {
        if (entry.FieldUnread(held->ID()))
            unread.insert(held);
    }

    for (int a = 0; a < plan.Count(); ++a) {
        const TFieldAction *action = plan.GetAction(a);
        TSymbianPhoneNumber *newField = action->NewField;
        const TSymbianPhoneNumber *oldField = action->OldField;
        if (oldField)
            paired.insert(oldField);
        if (newField)
            paired.insert(newField);
        bool taken = true;
        switch (action->Kind) {
        case TFieldAction::Add: {
            if (!newField)
                break;
            qint32 fieldId = 0;
            taken = AddFieldFor(*newField, fieldId);
            if (taken) {
                onPhone.push_back(newField);
                localOf.insert(newField, newField);
            }
            break;
        }
        case TFieldAction::Delete:
            if (!oldField)
                break;
            taken = DeleteFieldFor(*oldField);
            if (taken)
                std::erase(onPhone, oldField);
            break;
        case TFieldAction::Update:
            if (!newField || !oldField)
                break;
            taken = UpdateFieldFor(*newField, *oldField);
            localOf.insert(oldField, newField);
            break;
        default:
            break;
        }
        allTaken = allTaken && taken;
    }

    if (IsUIQModel(ModelNumber())) {
        for (const TUIQNameField &name : kUIQNameFields) {
            const TSymbianPhoneNumber *local = entry.Fields().FindKind(name.Kind, FieldLocation::Any);
            if ((local && !local->ValueText().isEmpty()) || phoneFields.FindKind(name.Kind, FieldLocation::General))
                continue;
            TPBNewField field;
            field.Label = Labels.GetFieldLabel(name.Kind, FieldLocation::General);
            field.FieldTypes = {name.FieldType};
            field.VCardType = name.VCardType;
            field.Attributes = {0, 1, 0, 0, 1};
            qint32 fieldId = 0;
            if (AddField(field, fieldId) == 0)
                onPhone.push_back(nullptr);
            else
                allTaken = false;
        }
    }

    // The fields the plan kept pair with the phone's in the order the
    // planner pairs them: the first unpaired one of the same kind, location,
    // label and value.
    const TSymbianPhoneNumberList &localFields = entry.Fields();
    for (int i = 0; i < localFields.Count(); ++i) {
        TSymbianPhoneNumber *local = localFields.GetField(i);
        if (paired.contains(local))
            continue;
        for (const TSymbianPhoneNumber *phone : onPhone) {
            if (phone && !paired.contains(phone) && !localOf.contains(phone) && !unread.contains(phone) &&
                SameAsKept(*local, *phone)) {
                localOf.insert(phone, local);
                paired.insert(phone);
                break;
            }
        }
    }
    QList<qint32> stillUnread;
    for (size_t at = 0; at < onPhone.size(); ++at) {
        if (TSymbianPhoneNumber *local = localOf.value(onPhone[at]))
            local->SetID(qint32(at));
        if (unread.contains(onPhone[at]))
            stillUnread.append(qint32(at));
    }
    // A refused request drops the contact's changes on the phone, which
    // then keeps its fields where they were.
    if (allTaken && !entry.FieldUnread(TSymbianPhonebookEntry::AllFieldsUnread))
        entry.UnreadFields = stillUnread;
    return allTaken;
}

bool T7650Phonebook::AddFieldFor(const TSymbianPhoneNumber &field, qint32 &fieldId)
{
    TPBNewField added;
    switch (field.ValueType()) {
    case TSymbianPhoneNumber::DataValue:
        added.ValueKind = TPBNewField::FileKind;
        added.Data = FieldDataToSend(field);
        if (added.Data.isEmpty() && !field.ValueData().isEmpty())
            return false;
        break;
    case TSymbianPhoneNumber::DateTimeValue:
        added.ValueKind = TPBNewField::DateTimeKind;
        added.DateTimeValue = field.ValueDateTime();
        break;
    default:
        added.ValueKind = TPBNewField::TextKind;
        break;
    }
    if (field.FieldLabel() != Labels.GetFieldLabel(field.GetKind(), field.GetLocation()))
        added.Label = field.FieldLabel();
    added.Text = field.GetValueText();
    added.FieldTypes = field.FieldTypes().Values();
    added.VCardType = field.VCardFieldType();
    added.Attributes = {0, 0, 0, 0, 1};
    if (added.Text.isEmpty() && !IsUIQModel(ModelNumber()))
        added.Attributes[0] = 1;
    return AddField(added, fieldId) == 0;
}

bool T7650Phonebook::DeleteFieldFor(const TSymbianPhoneNumber &field)
{
    // Only a picture file the program put in the agent's folder goes with
    // the field; one elsewhere is the user's, in the gallery.
    if (field.GetKind() == FieldKind::Picture && !field.ValueText().isEmpty() && SystemService) {
        const QString path = PicturePath(field.ValueText());
        if (InAgentFolder(path))
            SystemService->DeleteFile(path);
    }
    return DeleteField(quint16(field.ID())) == 0;
}

bool T7650Phonebook::UpdateFieldFor(const TSymbianPhoneNumber &newField, const TSymbianPhoneNumber &oldField)
{
    if (newField.GetKind() == FieldKind::Picture && !newField.ValueText().isEmpty()) {
        const QString path = PicturePath(newField.ValueText());
        // Our own picture file is replaced where the field refers to it; a
        // picture elsewhere is left alone, and the field takes a copy
        // below.
        if (InAgentFolder(path)) {
            if (newField.ValueData().isEmpty())
                return true;
            const QByteArray data = FieldDataToSend(newField);
            return !data.isEmpty() && PutFieldFile(path, data) == fsDone;
        }
    }

    TPBFieldUpdate update;
    update.Index = quint16(oldField.ID());
    switch (newField.ValueType()) {
    case TSymbianPhoneNumber::TextValue:
        update.Text = newField.ValueText();
        break;
    case TSymbianPhoneNumber::DateTimeValue:
        update.DateTimeValue = newField.ValueDateTime();
        break;
    case TSymbianPhoneNumber::DataValue: {
        const QByteArray data = FieldDataToSend(newField);
        if (data.isEmpty() && !newField.ValueData().isEmpty())
            return false;
        update.Data = data;
        break;
    }
    default:
        break;
    }
    if (!newField.FieldLabel().isEmpty() && newField.FieldLabel() != oldField.FieldLabel())
        update.Label = newField.FieldLabel();
    if (newField.VCardFieldType() != oldField.VCardFieldType())
        update.VCardType = newField.VCardFieldType();
    QList<qint32> toAdd;
    QList<qint32> toRemove;
    for (const TMarkUid &mark : kMarkUids) {
        const bool now = (newField.*mark.Has)();
        if (now == (oldField.*mark.Has)())
            continue;
        QList<qint32> &list = now ? toAdd : toRemove;
        if (!list.contains(mark.Uid))
            list.append(mark.Uid);
    }
    if (!toAdd.isEmpty())
        update.UidsToAdd = toAdd;
    if (!toRemove.isEmpty())
        update.UidsToRemove = toRemove;
    update.Attributes[0] = 0;
    update.Attributes[1] = 0;
    return UpdateField(update) == 0;
}

