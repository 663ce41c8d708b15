// The contact editor's table of field kinds.

#include "windows/phonebook/editor/VCardEditFields.h"

#include "contacts/model/PhonebookEntry.h"

namespace {

using E = TSymbianPhonebookEntry;
using enum TEditorValue;
using enum TEditorCleared;

// The names, the personal fields and the details as the form lays them
// out; the addresses, numbers and notes; the user ID and the photo last.
// Columns: the kind; how its control holds the value; what emptying the
// control takes away; a control or list per location (ByLocation); a Text
// kind's property (get, set) or a Date kind's setter.
const TEditorFieldKind Kinds[] = {
    // kind                         value         cleared      place  property
    {FieldKind::NamePrefix,         Text,         EveryField,  false, &E::GetPrefix, &E::SetPrefix},
    {FieldKind::FirstName,          Text,         EveryField,  false, &E::GetFirstName, &E::SetFirstName},
    {FieldKind::MiddleName,         Text,         EveryField,  false, &E::GetMiddleName, &E::SetMiddleName},
    {FieldKind::Nickname,           Text,         EveryField,  false, &E::GetNickname, &E::SetNickname},
    {FieldKind::LastName,           Text,         EveryField,  false, &E::GetLastName, &E::SetLastName},
    {FieldKind::NameSuffix,         Text,         EveryField,  false, &E::GetSuffix, &E::SetSuffix},
    {FieldKind::Company,            Text,         EveryField,  false, &E::GetCompany, &E::SetCompany},
    // Every job title, joined with "; ".
    {FieldKind::JobTitle,           Text,         EveryField,  false, &E::GetJobTitles, &E::SetJobTitles},
    {FieldKind::Birthday,           Date,         EveryField,  false, nullptr, nullptr, &E::SetBirthday},
    {FieldKind::Spouse,             Text,         EveryField,  false, &E::GetSpouse, &E::SetSpouse},
    {FieldKind::Children,           Text,         EveryField,  false, &E::GetChildren, &E::SetChildren},
    {FieldKind::Anniversary,        Date,         EveryField,  false, nullptr, nullptr, &E::SetAnniversary},
    {FieldKind::Department,         Text,         EveryField,  false, &E::GetDepartment, &E::SetDepartment},
    {FieldKind::Assistant,          Text,         EveryField,  false, &E::GetAssistant, &E::SetAssistant},
    {FieldKind::RingingTone,        Ringtone,     EveryField,  false},
    {FieldKind::PictureFile,        PictureFile,  EveryField,  false},
    {FieldKind::Dtmf,               OneValue,     ShownField,  false},
    // Every address-part kind.
    {FieldKind::Unknown,            AddressParts, LeftOut,     true},
    // The combined addresses' page.
    {FieldKind::OneLineAddress,     OneValue,     ShownField,  true},
    {FieldKind::Telephone,          Numbers,      DeletedRows, true},
    {FieldKind::Mobile,             Numbers,      DeletedRows, true},
    {FieldKind::Fax,                Numbers,      DeletedRows, true},
    {FieldKind::Email,              Numbers,      DeletedRows, false},
    {FieldKind::WebAddress,         Numbers,      DeletedRows, false},
    // Web calls where the model has them.
    {FieldKind::VideoCall,          Numbers,      DeletedRows, false},
    {FieldKind::Pager,              Numbers,      DeletedRows, false},
    {FieldKind::InternetTelephone,  Numbers,      DeletedRows, false},
    {FieldKind::ShareView,          Numbers,      DeletedRows, false},
    {FieldKind::Sip,                Numbers,      DeletedRows, false},
    {FieldKind::PushToTalk,         Numbers,      DeletedRows, false},
    {FieldKind::CarTelephone,       Numbers,      DeletedRows, false},
    {FieldKind::AssistantTelephone, Numbers,      DeletedRows, false},
    {FieldKind::Note,               Notes,        DeletedRows, false},
    {FieldKind::UserId,             Text,         EveryField,  false, &E::GetUserID, &E::SetUserID},
    {FieldKind::Picture,            Photo,        ShownField,  false},
};

} // namespace

std::span<const TEditorFieldKind> EditorFieldKinds()
{
    return Kinds;
}
