#pragma once
// TWinCEPhonebook: the contacts service of a mobile-device phone. It is the
// agent phones' contacts service (its contact list, "PB.dat",
// "DefLabels.dat" and their key text) reaching the device through the
// phone's device objects instead of the agent. It lives here because it
// stands on both the contact model and the mobile-device back end, which
// lie beside each other; the program registers its factory at start
// (RegisterWinCEPhonebook).
//
// The transfers to and from the device are not there yet: both answer
// "Error opening contacts database" and change nothing.

#include "contacts/n7650pbk.h"
#include "winmobile/WinCEPhonebookLink.h"

class TWinCEPhonebook : public T7650Phonebook, public IWinCEPhonebook
{
public:
    TWinCEPhonebook(IPhone &owner, const TWinCEDevice &device);

    // No agent link ever reaches it.
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override {}

    qint32 ReadFromPhone(quint8 memory, bool smart, const TPhoneCallbacks &callbacks = {}) override;
    qint32 WriteToPhone(bool changedOnly, quint8 memory, bool pack, const TPhoneCallbacks &callbacks = {}) override;

    void SetAccessMode(TWinCEAccessMode mode) override { accessMode_ = mode; }
    TWinCEAccessMode AccessMode() const override { return accessMode_; }
    const TWinCEDevice &Device() const { return device_; }

private:
    TWinCEDevice device_;
    TWinCEAccessMode accessMode_ = TWinCEAccessMode::Undetermined;
};

// Makes TWinCEPhonebook the contacts service of every mobile-device phone
// made from now on.
void RegisterWinCEPhonebook();
