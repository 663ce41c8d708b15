// Where a package goes: the drive with room for it (one table of free
// space) and the installation folder by platform.

#include "windows/applications/AppInstall.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

struct TRoomCase
{
    quint64 size;
    std::optional<quint64> freeOnC;
    std::optional<quint64> freeOnCard;
    TInstallDrive drive;
};

TEST(AppInstallDrive, FreeSpaceTable)
{
    constexpr quint64 GB = 1024ull * 1024 * 1024;
    const TRoomCase cases[] = {
        {1000000, 4000000, std::nullopt, TInstallDrive::PhoneDrive},
        {1000000, 3999999, 2000001, TInstallDrive::AskCard},
        {1000000, 3999999, 2000000, TInstallDrive::NoRoom},
        {1000000, std::nullopt, std::nullopt, TInstallDrive::NoRoom},
        // Four times 1.5 GB does not fit 32 bits: 5 GB free is too little.
        {3 * GB / 2, 5 * GB, 4 * GB, TInstallDrive::AskCard},
        {3 * GB / 2, 6 * GB, std::nullopt, TInstallDrive::PhoneDrive},
    };
    for (const TRoomCase &c : cases)
        EXPECT_EQ(ChooseInstallDrive(c.size, c.freeOnC, c.freeOnCard), c.drive) << c.size << ' ' << c.freeOnC.value_or(0);
}

TEST(AppInstallFolder, ByPlatformAndDrive)
{
    const int uiq3 = 990, generation3 = 6120, series60 = 6600;
    EXPECT_EQ(InstallFolderFor(uiq3, QLatin1Char('E'), QLatin1Char('E')), S("E:\\Other"));
    EXPECT_EQ(InstallFolderFor(uiq3, QLatin1Char('C'), QLatin1Char('E')), S("C:\\Media files\\Other"));
    EXPECT_EQ(InstallFolderFor(generation3, QLatin1Char('C'), QLatin1Char('E')),
              S("C:\\Data\\Installed applications"));
    EXPECT_EQ(InstallFolderFor(series60, QLatin1Char('C'), QLatin1Char('E')), S("C:\\Nokia\\Installs"));
}

} // namespace
