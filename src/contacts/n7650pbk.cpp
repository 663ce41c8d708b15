/*
 * Words the service's failure codes and ties the container to what it works with: caller groups
 * and labels held as members, and a phone, system service and transport that are only borrowed.
 * Attaching stores the transport with a token of its life; detaching drops both and the state that
 * depended on the link.
 */
#include "contacts/n7650pbk.h"

#include "link/transport/BasicReader.h"

// Only the listed negative codes have a text. Zero, pbNoReply and a code already made positive,
// such as 6 for pbInterrupted, give an empty string.
QString PBResultText(int result, int operation)
{
    switch (result) {
    case pbAccessError: return QStringLiteral("Error accessing entry");
    case pbMemoryParametersError: return QStringLiteral("Can't read phonebook memory parameters");
    case pbCheckingConnection: return QStringLiteral("The program is checking connection. Please repeat later.");
    // The one result whose text depends on the operation; anything but write or delete gets the
    // read wording.
    case pbNotNow:
        return operation == pbOpWrite    ? QStringLiteral("Can't write phonebook now")
               : operation == pbOpDelete ? QStringLiteral("Can't delete from phonebook now")
                                         : QStringLiteral("Can't read phonebook now");
    case pbNoMemory: return QStringLiteral("No memory available");
    case pbInterrupted: return QStringLiteral("Process was interrupted by user");
    case pbDeleteCancelled: return QStringLiteral("Delete operation cancelled by user");
    case pbOpenDatabaseError: return QStringLiteral("Error opening contacts database");
    case pbReadCallerGroupsError: return QStringLiteral("Error reading caller groups");
    case pbReadCallerGroupNameError: return QStringLiteral("Error reading caller group name");
    case pbWriteCallerGroupNameError: return QStringLiteral("Error writing caller group name");
    case pbCreateCallerGroupError: return QStringLiteral("Error creating caller group");
    case pbReadSpeedDialError: return QStringLiteral("Error reading speed dial");
    case pbWriteSpeedDialError: return QStringLiteral("Error writing speed dial");
    case pbDeleteSpeedDialError: return QStringLiteral("Error deleting speed dial");
    case pbReadContactError: return QStringLiteral("Error reading contact");
    case pbCreateContactError: return QStringLiteral("Error creating contact");
    case pbModifyContactError: return QStringLiteral("Error modifying contact");
    case pbSaveContactError: return QStringLiteral("Error saving contact");
    case pbRemoveFromGroupError: return QStringLiteral("Error removing contact from caller group");
    case pbAddToGroupError: return QStringLiteral("Error adding contact to caller group");
    case pbReadContactsListError: return QStringLiteral("Error reading contacts list");
    case pbDeleteContactError: return QStringLiteral("Error deleting contact");
    default: return QString();
    }
}

// The container receives addresses of members, which are already built when this body runs.
T7650Phonebook::T7650Phonebook()
{
    SetCallerGroups(&Groups);
    SetFieldLabels(&Labels);
}

// Members are destroyed before the base class, so the container must let go of both lists here,
// while they still exist.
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
    Link = transport;
    // A bare pointer cannot tell that its object is gone; the weak token can expire, and it does
    // not keep the transport alive.
    LinkLife = transport ? transport->LifeToken() : std::weak_ptr<const void>();
    // Zero leaves the model number set earlier in place.
    if (modelNumber != 0)
        TSymbianPhonebook::SetModelNumber(modelNumber);
}

void T7650Phonebook::DetachTransport()
{
    Link = nullptr;
    LinkLife.reset();
    // No closing reply can come over a dropped link, so both open flags are reset here. Contacts,
    // groups, labels and the model number stay.
    DatabaseOpen = false;
    ContactOpen = false;
}

void T7650Phonebook::SetModelNumber(qint32 modelNumber)
{
    // The qualified name is needed: a plain call would reach this override again and never end.
    TSymbianPhonebook::SetModelNumber(modelNumber);
}
