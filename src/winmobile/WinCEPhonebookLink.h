#pragma once
// What the mobile-device phone hands its contacts service and asks of it.
// The service is the contact model's own service, which lies above this
// library; the program registers its factory at start, and a phone made
// without one has no contacts service.

#include "link/phone/PhoneService.h"

#include <memory>

class IPhone;
class TRAPIConnection;
class TWinCEAgent;
class TWinCEBasicInfo;
class TWinCEContacts;

// How the phone reaches the device's contacts, found from its operating
// system's major version and fixed once found.
enum class TWinCEAccessMode : quint8 {
    Direct = 0,       // the property databases, record by record
    Library = 1,      // the device library's functions
    Undetermined = 2, // not found yet, or a device neither way serves
};

// The phone's device objects, which it owns and outlive the service.
struct TWinCEDevice
{
    TRAPIConnection *Connection = nullptr;
    TWinCEContacts *ContactsReader = nullptr;
    TWinCEBasicInfo *BasicInfo = nullptr;
    TWinCEAgent *Agent = nullptr;
};

// Offered by the contacts service of a mobile-device phone.
class IWinCEPhonebook
{
public:
    virtual ~IWinCEPhonebook();
    virtual void SetAccessMode(TWinCEAccessMode mode) = 0;
    virtual TWinCEAccessMode AccessMode() const = 0;
};

using TWinCEPhonebookFactory = std::unique_ptr<TPhoneService> (*)(IPhone &owner, const TWinCEDevice &device);

// Set on the UI thread at start (and in tests), before the first phone.
void SetWinCEPhonebookFactory(TWinCEPhonebookFactory factory);
TWinCEPhonebookFactory WinCEPhonebookFactory();
