// Speed dials on the stand-in device: the link block's bytes, the index,
// what a key leads to, and deletes that leave the device alone when there
// is nothing to delete.

#include "winmobile/WinCESpeedDials.h"

#include "support/Golden.h"
#include "support/TestText.h"
#include "winmobile/WinCEDatabaseRig.h"

#include <gtest/gtest.h>

namespace {

// Compares the block with stored bytes. The read-back test further down would still pass if
// writing and reading changed together, yet records already on a device would no longer match;
// this test notices such a change.
TEST(SpeedDialLinkGoldenTest, TheLinkBlockKeepsItsBytes)
{
    const GoldenCase golden{TestDataPath(S("winmobile/speed-dial-link.bin")), S("speed-dial-link.bin")};
    EXPECT_TRUE(MatchesGoldenFile(golden, SpeedDialLinkBlock(0x00011002, 0x3A1C), GoldenForm::Hex));
}

class WinCESpeedDialsTest : public WinCEDatabaseTest
{
protected:
    // Opens the database and then reads the keys into the index that the lookups use. A failure
    // here leaves only the helper.
    void OpenDials()
    {
        ASSERT_TRUE(dials_.Open());
        dials_.LoadIndex();
    }

    TWinCESpeedDials dials_;
};

TEST_F(WinCESpeedDialsTest, TheIndexHoldsEachRecordsKey)
{
    OpenDials();
    ASSERT_EQ(dials_.Index.size(), 3);
    EXPECT_EQ(dials_.Index[0].Oid, 12289u);
    // Keys are not positions: the three records hold keys 2, 3 and 5, so a dial has to be looked
    // up by its Key.
    EXPECT_EQ(dials_.Index[0].Key, 2);
    EXPECT_EQ(dials_.Index[1].Key, 3);
    EXPECT_EQ(dials_.Index[2].Key, 5);
}

TEST_F(WinCESpeedDialsTest, AKeyLeadsToItsContactAndNumberProperty)
{
    OpenDials();
    std::uint32_t contact = 0;
    std::uint16_t property = 0;
    QString number;
    ASSERT_TRUE(dials_.GetSpeedDial(5, contact, property, &number));
    EXPECT_EQ(contact, 4097u);
    EXPECT_EQ(property, 0x3A08);
    // Beside the link, the record holds the number it dials.
    EXPECT_EQ(number, S("+4940777"));
    // A key without a record returns false and also empties the number, so "+4940777" from the
    // lookup before does not linger.
    EXPECT_FALSE(dials_.GetSpeedDial(9, contact, property, &number));
    EXPECT_EQ(number, QString());
}

TEST_F(WinCESpeedDialsTest, ASetSpeedDialIsReadBack)
{
    OpenDials();
    ASSERT_TRUE(dials_.SetSpeedDial(9, 4098, 0x3A1D, S("+7 916")));
    EXPECT_EQ(dials_.RecordCount, 4u);
    // Loads the index again so that the lookup rests on the record now in the database.
    dials_.LoadIndex();
    std::uint32_t contact = 0;
    std::uint16_t property = 0;
    ASSERT_TRUE(dials_.GetSpeedDial(9, contact, property));
    EXPECT_EQ(contact, 4098u);
    EXPECT_EQ(property, 0x3A1D);
    // The lookup leaves the record it read in PropertyBuffer, where property 7 is the number. The
    // number argument can be left out, as above.
    EXPECT_EQ(dials_.PropertyBuffer.GetText(dials_.PropertyBuffer.IndexOf(7)), S("+7 916"));

    // Key 8 has no record yet, so setting it needs a new one. When the device refuses, the call
    // returns false and the count stays at 4.
    DeviceSimRig::RefuseNewRecords(true);
    EXPECT_FALSE(dials_.SetSpeedDial(8, 4098, 0x3A1D, S("+7")));
    EXPECT_EQ(dials_.RecordCount, 4u);
}

TEST_F(WinCESpeedDialsTest, DeletingAKeyRemovesItsRecord)
{
    OpenDials();
    ASSERT_TRUE(dials_.DeleteSpeedDial(3));
    EXPECT_EQ(dials_.RecordCount, 2u);
    // Key 3 was the second record, object id 12290.
    EXPECT_EQ(dials_.FindByOid(12290), -1);
    dials_.LoadIndex();
    std::uint32_t contact = 0;
    std::uint16_t property = 0;
    EXPECT_FALSE(dials_.GetSpeedDial(3, contact, property));
}

TEST_F(WinCESpeedDialsTest, NothingToDeleteLeavesTheDeviceAlone)
{
    OpenDials();
    // The count is taken after the index is loaded. Key 7 is not in it, so the delete succeeds
    // without a single call to the device.
    const int calls = DeviceSimRig::DeviceCalls();
    EXPECT_TRUE(dials_.DeleteSpeedDial(7));
    EXPECT_EQ(DeviceSimRig::DeviceCalls(), calls);
    EXPECT_EQ(dials_.RecordCount, 3u);

    // This reader never loads its index. Its database has no records, and the delete still reports
    // success.
    TWinCESpeedDials empty;
    empty.VolumeName = S("\\IPSM\\pim.vol");
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("wm-direct-nophoto.json")));
    ASSERT_TRUE(connection_.Connect());
    ASSERT_TRUE(empty.Open());
    EXPECT_EQ(empty.RecordCount, 0u);
    // Taken after Open, since opening makes calls of its own.
    const int before = DeviceSimRig::DeviceCalls();
    EXPECT_TRUE(empty.DeleteSpeedDial(2));
    EXPECT_EQ(DeviceSimRig::DeviceCalls(), before);
}

} // namespace
