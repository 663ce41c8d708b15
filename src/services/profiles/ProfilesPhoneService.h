#pragma once
// The profiles as one of a phone's data services: the phone hands them the
// link, loads "Profiles/Profiles.dat" at start and has it written when the
// cache no longer matches the profiles (or the save is forced). The phone
// tree learns of unsent changes through IProfileNodes.

#include "link/phone/PhoneService.h"
#include "services/profiles/ProfileNodes.h"
#include "services/profiles/SymbianProfileTypes.h"


class TProfilesPhoneService final : public TPhoneService, public IProfileNodes
{
public:
    // `phone` (not owned, may be null) is named in the callbacks.
    explicit TProfilesPhoneService(IPhone *phone = nullptr);

    TNokiaProfiles &Profiles() { return List; }
    const TNokiaProfiles &Profiles() const { return List; }

    // The cache's folder below the phone's data folder.
    static QString CacheFolder(const QString &phoneFolder);

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Profiles; }
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override;
    void SetModelNumber(qint32 modelNumber) override;
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;
    bool IsModified() const override { return List.IsChanged(); }
    bool ProfilesChanged() const override { return List.IsChanged(); }

private:
    TNokiaProfiles List;
};

// From then on every phone that is made owns a profiles service. The program
// calls it once at start; registering again changes nothing.
void RegisterProfilesService();
// The profiles of the phone; null for a phone without them.
TNokiaProfiles *PhoneProfiles(const IPhone &phone);
