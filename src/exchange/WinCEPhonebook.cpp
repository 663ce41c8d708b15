// The mobile-device phone's contacts service.

#include "exchange/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "link/phone/Phone.h"

namespace {

std::unique_ptr<TPhoneService> MakeWinCEPhonebook(IPhone &owner, const TWinCEDevice &device)
{
    return std::make_unique<TWinCEPhonebook>(owner, device);
}

} // namespace

TWinCEPhonebook::TWinCEPhonebook(IPhone &owner, const TWinCEDevice &device) : device_(device)
{
    // Set before the model number; both come from the same owner.
    SetOwner(&owner, nullptr);
    SetModelNumber(owner.GetModelNumber());
}

void TWinCEPhonebook::AttachTransport(TBasicReader *, qint32)
{
}

qint32 TWinCEPhonebook::ReadFromPhone(quint8 memory, bool, const TPhoneCallbacks &callbacks)
{
    qint32 result = pbOpenDatabaseError;
    // The failure goes out both ways, through OnFinish and as the return value, so a caller
    // relying on either learns of it.
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpRead), result);
    return result;
}

qint32 TWinCEPhonebook::WriteToPhone(bool, quint8 memory, bool, const TPhoneCallbacks &callbacks)
{
    qint32 result = pbOpenDatabaseError;
    // pbOpWrite tells a handler shared with ReadFromPhone which transfer ended.
    CallHandler(callbacks.OnFinish, OwnerPhone(), int(memory), int(pbOpWrite), result);
    return result;
}

void RegisterWinCEPhonebook()
{
    // Passing the function's address lets the maker stay in the unnamed namespace.
    SetWinCEPhonebookFactory(&MakeWinCEPhonebook);
}
