#pragma once
// The phone's Applications service: T7650AppMan as one of the data services
// a phone owns. It hands the phone to the applications' file manager at
// every attach and close, restores the list from the phone's cache folder
// and writes it back when it changed or a full save is asked for.

#include "link/phone/PhoneService.h"
#include "services/applications/n7650App.h"

class IPhone;

class TApplicationsPhoneService final : public TPhoneService, public T7650AppMan
{
public:
    explicit TApplicationsPhoneService(IPhone &owner);
    ~TApplicationsPhoneService() override;

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Applications; }
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override;
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;

private:
    IPhone &owner_;
};

// Registers the Applications service with the phone session: every phone
// made from then on owns one. Registering again changes nothing.
void RegisterApplicationsService();
// Phones made from then on own none (a test's phones, say).
void UnregisterApplicationsService();

// The Applications service of the phone; null for a phone without one.
T7650AppMan *PhoneApplications(const IPhone &phone);
