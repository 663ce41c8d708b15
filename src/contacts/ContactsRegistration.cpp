// The contacts service's factory for the phone session.

#include "contacts/ContactsRegistration.h"

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookPhone.h"
#include "link/phone/FileManager.h"
#include "link/phone/n7650sys.h"
#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "options/OptionTables.h"
#include "options/OptionsModel.h"

#include <memory>

namespace {

// The phone's file tree as the contacts see it. The file manager is another
// service of the phone and may be made after the contacts or never, so it
// is looked up at each question rather than kept.
class TOwnerFileTree : public IPhonebookPhone
{
public:
    explicit TOwnerFileTree(const IPhone &owner) : Owner(owner) {}

    QString FullPhonePath(const QString &value) const override
    {
        return TFileManagerPhonebookPhone(Owner.Service<TAbstractFileManager>()).FullPhonePath(value);
    }

private:
    const IPhone &Owner;
};

// The contacts service of a phone session: the phone names it in the
// callbacks, its system service fetches picture files, its file tree gives
// ringing tones their full paths, and its model number is the one known
// when the phone is made (the phone hands over later ones).
class TSessionPhonebook final : public T7650Phonebook
{
public:
    TSessionPhonebook(IPhone &owner, T7650System &system) : FileTree(owner)
    {
        SetOwner(&owner, &system);
        SetPhone(&FileTree);
        SetModelNumber(system.ModelNumber);
    }
    ~TSessionPhonebook() override { SetPhone(nullptr); }

private:
    TOwnerFileTree FileTree;
};

std::unique_ptr<TPhoneService> MakeContactsService(IPhone &owner)
{
    T7650System *system = owner.AgentSystem();
    return system ? std::make_unique<TSessionPhonebook>(owner, *system) : nullptr;
}

} // namespace

void RegisterContactsService()
{
    RegisterPhoneServiceFactory(&MakeContactsService);
    // The contacts compose their postal addresses by the options' format;
    // a format without the parts every address needs is refused.
    FollowOption("Contacts", OptionKey(&TPhonebookPage::AddressFormat), [](IPhone &phone) {
        if (TSymbianPhonebook *contacts = phone.Service<TSymbianPhonebook>())
            contacts->SetAddressFormat(AddressFormat);
    });
}

T7650Phonebook *PhoneContacts(const IPhone &phone)
{
    return dynamic_cast<T7650Phonebook *>(phone.Service(TPhoneServiceRole::Contacts));
}
