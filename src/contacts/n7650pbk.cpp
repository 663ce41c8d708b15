#include "contacts/n7650pbk.h"

#include "link/transport/BasicReader.h"

T7650Phonebook::T7650Phonebook()
{
    SetFieldLabels(&Labels);
}

T7650Phonebook::~T7650Phonebook()
{
    // The container's contacts may still point at the groups and labels.
    SetFieldLabels(nullptr);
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
    Link = transport;
    LinkLife = transport ? transport->LifeToken() : std::weak_ptr<const void>();
    if (modelNumber != 0)
        TSymbianPhonebook::SetModelNumber(modelNumber);
}

void T7650Phonebook::DetachTransport()
{
    Link = nullptr;
    LinkLife.reset();
    DatabaseOpen = false;
    ContactOpen = false;
}

void T7650Phonebook::SetModelNumber(qint32 modelNumber)
{
    TSymbianPhonebook::SetModelNumber(modelNumber);
}
