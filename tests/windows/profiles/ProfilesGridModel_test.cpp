// The grid's cell texts and images over a profile list of our own.

#include "windows/profiles/ProfilesGridModel.h"

#include "services/profiles/SymbianProfileTypes.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The edit is applied to one profile, then the display text of the given column in that profile's
// row must equal the expected text.
struct GridTextCase
{
    const char *name;
    std::function<void(TProfile &)> edit;
    int column;
    QString text;
};

const QStringList kGridTones = {S("C:\\Nokia\\Sounds\\Digital\\Ring.mp3"), S("Z:\\System\\Sounds\\Simple\\beep.rng")};

class ProfilesGridTexts : public ::testing::TestWithParam<GridTextCase>
{
};

} // namespace

TEST_P(ProfilesGridTexts, CellShowsTheProfile)
{
    TNokiaProfiles profiles;
    TProfilesGridModel model;
    model.SetTones(kGridTones);
    // Just id 7 has a name here. A case that adds id 8 therefore tests the wording for several
    // groups without a name for each of them.
    model.GroupName = [](int id) { return id == 7 ? S("Family") : QString(); };
    model.SetProfiles(&profiles);
    ASSERT_EQ(model.rowCount(), TNokiaProfiles::ProfileCount);
    // The profile is edited in place after the model has received the list, and the model is not
    // told, so the cell text has to come from the live profile and not from a copy made in
    // SetProfiles.
    TProfile &profile = *profiles.Profiles[1];
    // Type 0 is the starting point, so a case that leaves the type alone reads "Ringing".
    profile.RingType = 0;
    GetParam().edit(profile);
    EXPECT_EQ(model.index(1, GetParam().column).data().toString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfilesGridTexts,
    ::testing::Values(
        GridTextCase{"SilentShowsOnlyTheType",
                     [](TProfile &p) {
                         // A listed tone is set on purpose: type 4 must hide it, or the cell would
                         // name Ring.mp3 after the type.
                         p.RingType = 4;
                         p.RingTone = S("C:\\Nokia\\Sounds\\Digital\\Ring.mp3");
                     },
                     pcIncomingCall, S("Silent")},
        // The phone's file system ignores case: the listed name is shown.
        GridTextCase{"ToneShowsItsFileNameOnly",
                     [](TProfile &p) {
                         p.RingType = 2;
                         p.RingTone = S("c:\\nokia\\sounds\\digital\\RING.MP3");
                     },
                     pcIncomingCall, S("Ring once: Ring.mp3")},
        GridTextCase{"UnlistedToneShowsTheTypeAlone",
                     [](TProfile &p) { p.RingTone = S("E:\\gone.mp3"); }, pcIncomingCall, S("Ringing")},
        GridTextCase{"NoGroupsIsAllCalls", [](TProfile &) {}, pcAlertFor, S("All calls")},
        GridTextCase{"OneGroupShowsItsName", [](TProfile &p) { p.AlertGroups.Add(7); }, pcAlertFor, S("Family")},
        GridTextCase{"TwoGroupsAreSeveral",
                     [](TProfile &p) {
                         p.AlertGroups.Add(7);
                         p.AlertGroups.Add(8);
                     },
                     pcAlertFor, S("Several groups")},
        GridTextCase{"WarningsOnSayYes", [](TProfile &p) { p.Warning = true; }, pcWarnings, S("Yes")},
        GridTextCase{"WarningsOffAreEmpty", [](TProfile &p) { p.Warning = false; }, pcWarnings, QString()},
        GridTextCase{"MessageToneByName", [](TProfile &p) { p.MsgTone = S("Z:\\System\\Sounds\\Simple\\BEEP.rng"); },
                     pcMessageAlert, S("beep.rng")}),
    [](const ::testing::TestParamInfo<GridTextCase> &info) { return std::string(info.param.name); });

TEST(ProfilesGridImages, ChangedVolumeAndKeypadPickTheirPictures)
{
    TNokiaProfiles profiles;
    TProfilesGridModel model;
    model.SetProfiles(&profiles);
    TProfile &profile = *profiles.Profiles[0];
    profile.Changed = false;
    EXPECT_EQ(model.ImageAt(0, pcChanged), -1);
    // Picks a volume that differs from the current one, 4 if it is 3 and otherwise 3, so SetVolume
    // has a real change to mark.
    profile.SetVolume(profile.Volume == 3 ? 4 : 3);
    EXPECT_EQ(model.ImageAt(0, pcChanged), int(piChanged));
    // Volume pictures count from volume 1, so volume 10 is piVolume1 + 9, while keypad pictures
    // count from 0.
    profile.Volume = 10;
    profile.Keypad = 0;
    EXPECT_EQ(model.ImageAt(0, pcIncomingCall), piVolume1 + 9);
    EXPECT_EQ(model.ImageAt(0, pcKeypad), int(piKeypad0));
    // The list has five profiles, rows 0 to 4, so row 5 is the first one past the end.
    EXPECT_EQ(model.ImageAt(5, pcChanged), -1) << "no row, no image";
}

TEST(ProfilesGridImages, TheCellsShowThePicturesAndVibrationDrawsOverTheVolume)
{
    ASSERT_EQ(ProfileImages().size(), int(ProfileImageCount));
    for (const QImage &image : ProfileImages())
        EXPECT_EQ(image.size(), QSize(20, 20)) << "every picture is built in";
    TNokiaProfiles profiles;
    TProfilesGridModel model;
    model.SetProfiles(&profiles);
    TProfile &profile = *profiles.Profiles[0];
    profile.Volume = 6;
    profile.Vibro = false;
    // Asks through the model's data for the decoration role, the way a view does, where the test
    // above calls ImageAt directly.
    const auto decoration = [&model](int column) {
        return model.index(0, column).data(Qt::DecorationRole).value<QImage>();
    };
    const QImage plain = decoration(pcIncomingCall);
    EXPECT_EQ(plain, ProfileImages().at(piVolume1 + 5));
    profile.Vibro = true;
    const QImage vibrating = decoration(pcIncomingCall);
    // Both images are brought to one pixel format first, so a difference can come only from the
    // picture drawn and not from how it is stored.
    EXPECT_NE(vibrating.convertToFormat(QImage::Format_ARGB32), plain.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(vibrating.size(), QSize(20, 20));
    EXPECT_TRUE(decoration(pcProfile).isNull());
}
