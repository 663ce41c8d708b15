// The profiles as a phone session's service: made with every phone, cached
// with the phone's data and back after a restart, unwritten changes and all.

#include "link/phone/n7650Phone.h"
#include "services/profiles/ProfilesPhoneService.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ProfilesSession, APhoneKeepsItsProfilesAcrossARestart)
{
    RegisterProfilesService();
    const QString imei = QStringLiteral("350000000000421");
    {
        TSymbianPhone phone;
        phone.SetIMEI(imei);
        phone.SetDataLoaded();
        TNokiaProfiles *profiles = PhoneProfiles(phone);
        ASSERT_NE(profiles, nullptr);
        EXPECT_EQ(profiles->Phone, &phone);
        profiles->Profiles[4]->SetName(QStringLiteral("Night"));
        EXPECT_TRUE(phone.Service<IProfileNodes>()->ProfilesChanged());
        ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(phone.GetDataDir() + QStringLiteral("/Profiles/Profiles.dat")));
    }
    TSymbianPhone back;
    back.SetIMEI(imei);
    back.LoadData(false);
    TNokiaProfiles *profiles = PhoneProfiles(back);
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->Profiles[4]->Name, "Night");
    // The rename was never written: after the restart it is still the
    // user's change to send, not the phone's name.
    EXPECT_TRUE(profiles->Profiles[4]->Changed);
    EXPECT_TRUE(back.Service<IProfileNodes>()->ProfilesChanged());
    EXPECT_EQ(TNokiaProfiles::SettingsToWrite(*profiles->Profiles[4]), quint16(psName));
    EXPECT_FALSE(profiles->Profiles[3]->Changed);
    // The cache already holds the change.
    EXPECT_TRUE(profiles->IsCacheUpToDate());
}

} // namespace
