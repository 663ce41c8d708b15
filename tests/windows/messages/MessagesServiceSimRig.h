#pragma once
// A phone that arrives through the simulated agent with the messages
// service. The service is registered for the test alone, so that the phones
// of later tests get the services they ask for and no more.

#include "link/phone/PhoneServiceFactories.h"
#include "services/messages/MessagesPhoneService.h"
#include "support/shell/PhoneSimRig.h"

#include <algorithm>
#include <vector>

class MessagesServiceSimRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        factoriesBefore = PhoneServiceFactories();
        RegisterMessagesService();
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        for (TPhoneServiceFactory factory : PhoneServiceFactories()) {
            if (std::find(factoriesBefore.begin(), factoriesBefore.end(), factory) == factoriesBefore.end())
                UnregisterPhoneServiceFactory(factory);
        }
    }

    // The phone of `description` arriving through the simulated agent;
    // false when it did not connect.
    bool Arrive(const PhoneDescription &description)
    {
        sim = std::make_unique<PhoneSim>(description);
        StartSim();
        if (!WaitFor([&] { return Connected(description.identity.imei); }, kArrivalMs))
            return false;
        phone = phones.GetPhone(phones.IndexOfIMEI(description.identity.imei));
        return phone != nullptr;
    }
    // The phone of a file of tools/phonesim/phones, as it stands.
    bool Arrive(const char *phoneFile) { return Arrive(SimPhone(phoneFile)); }
    static PhoneDescription SimPhone(const char *phoneFile)
    {
        return PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/") + QLatin1String(phoneFile));
    }

    // The phone arrived, its messages service holding the standard folders
    // and nothing read; null when it did not connect.
    T7650Messages *ArriveWithStandardFolders(const PhoneDescription &description)
    {
        if (!Arrive(description))
            return nullptr;
        T7650Messages *messages = PhoneMessages(*phone);
        if (messages)
            messages->CreateStandardFolders();
        return messages;
    }

    std::vector<TPhoneServiceFactory> factoriesBefore;
    IPhone *phone = nullptr;
};
