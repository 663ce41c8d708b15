#pragma once
// The data services the program gives every phone, registered for a test
// that plays a whole phone, and taken back when the test is done: later
// tests of the same program meet phones with only the services they
// register themselves. A factory that was registered before stays.

#include "contacts/ContactsRegistration.h"
#include "link/phone/PhoneServiceFactories.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/files/FilesPhoneService.h"
#include "services/log/LogPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"

#include <algorithm>
#include <vector>

class TProgramServices
{
public:
    enum TMessages { WithMessages, WithoutMessages };

    TProgramServices() = default;
    TProgramServices(const TProgramServices &) = delete;
    TProgramServices &operator=(const TProgramServices &) = delete;
    ~TProgramServices() { Release(); }

    // Every service, the messages' only `WithMessages`.
    void Register(TMessages messages = WithMessages)
    {
        const std::vector<TPhoneServiceFactory> before = PhoneServiceFactories();
        RegisterContactsService();
        RegisterCalendarServices();
        RegisterProfilesService();
        RegisterLogService();
        RegisterFilesService();
        RegisterApplicationsService();
        if (messages == WithMessages)
            RegisterMessagesService();
        KeepAdded(before);
    }

    // The services whose data a whole-phone backup holds: the contacts, the
    // calendar and to-do list, the messages and the profiles.
    void RegisterBackupSections()
    {
        const std::vector<TPhoneServiceFactory> before = PhoneServiceFactories();
        RegisterContactsService();
        RegisterCalendarServices();
        RegisterMessagesService();
        RegisterProfilesService();
        KeepAdded(before);
    }

    // The factories Register added, taken back.
    void Release()
    {
        for (const TPhoneServiceFactory factory : added_)
            UnregisterPhoneServiceFactory(factory);
        added_.clear();
    }

private:
    void KeepAdded(const std::vector<TPhoneServiceFactory> &before)
    {
        for (const TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(before.begin(), before.end(), factory) == before.end())
                added_.push_back(factory);
        }
    }

    std::vector<TPhoneServiceFactory> added_;
};
