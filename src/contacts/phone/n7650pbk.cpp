/*
 * Ties the contact container to the caller groups and labels it points at, and follows the link as
 * it comes and goes.
 */
#include "contacts/phone/n7650pbk.h"

#include "link/transport/BasicReader.h"

T7650Phonebook::T7650Phonebook()
{
    SetCallerGroups(&Groups);
    SetFieldLabels(&Labels);
}

// Members die before the base class destructor runs, so the container must drop its pointers here.
T7650Phonebook::~T7650Phonebook()
{
    // The container's contacts may still point at the groups and labels.
    SetFieldLabels(nullptr);
    SetCallerGroups(nullptr);
}

void T7650Phonebook::SetOwner(IPhone *phone, T7650System *system)
{
    Owner = phone;
    SystemService = system;
}

TPhoneServiceRole T7650Phonebook::Role() const
{
    return TPhoneServiceRole::Contacts;
}

void T7650Phonebook::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    Channel.Attach(transport);
    // Zero leaves the model number set earlier in place.
    if (modelNumber != 0)
        TSymbianPhonebook::SetModelNumber(modelNumber);
}

void T7650Phonebook::DetachTransport()
{
    Channel.Detach();
    // With the link gone, no close reply can clear these flags.
    DatabaseOpen = false;
    ContactOpen = false;
}

void T7650Phonebook::SetModelNumber(qint32 modelNumber)
{
    TSymbianPhonebook::SetModelNumber(modelNumber);
}
