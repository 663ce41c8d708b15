// One database reader on the stand-in device: opening on each kind of
// volume, positions by object id, records deleted, and file copies that
// succeed, find nothing or fail half-way.

#include "winmobile/WinCEReader.h"

#include "support/TestFiles.h"
#include "support/OutsideFiles.h"
#include "support/TestText.h"
#include "winmobile/WinCEDatabaseRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One attempt to open a database; records is the count expected afterwards, 0 when it does not
// open.
struct OpenCase
{
    const char *device;
    const char *volume;
    const char *database;
    bool opens;
    std::uint32_t records;
};

void PrintTo(const OpenCase &c, std::ostream *out)
{
    *out << c.device << ' ' << c.volume << ' ' << c.database;
}

class ReaderOpenTest : public ::testing::TestWithParam<OpenCase>
{
protected:
    // If an assertion fails here GoogleTest skips the test body but still runs TearDown, so
    // Disconnect is called even when Connect did not succeed.
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath(GetParam().device)));
        ASSERT_TRUE(connection_.Connect());
    }
    void TearDown() override { connection_.Disconnect(); }

    TRAPIConnection connection_;
};

TEST_P(ReaderOpenTest, OpensTheDatabaseOnItsVolume)
{
    const OpenCase &c = GetParam();
    TWinCEReader reader;
    // Open looks the database up by both names, so they have to be set first.
    reader.VolumeName = S(c.volume);
    reader.DatabaseName = S(c.database);
    EXPECT_EQ(reader.Open(), c.opens);
    EXPECT_EQ(reader.IsOpen(), c.opens);
    EXPECT_EQ(reader.RecordCount, c.records);
    // The "System" volume is the one with an id of all zeros; for the others the id is not
    // checked.
    if (reader.VolumeName == S("System")) {
        const RapiVolumeId zero{};
        EXPECT_EQ(std::memcmp(&reader.VolumeGuid, &zero, sizeof zero), 0);
    }
    // Close succeeds for the cases that never opened too, so a caller may close without asking
    // first.
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.IsOpen());
}

// The same database name on another volume is another database: "Contacts Database" has 3 records
// on the storage volume and 1 on "System". An empty database, such as "Notifications", still opens
// with 0 records, whereas an unknown or empty name does not open. The cases are numbered because
// volume names contain characters a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Volumes, ReaderOpenTest,
    ::testing::Values(OpenCase{"wm-direct.json", "\\Storage\\mxip_initdb.vol", "Contacts Database", true, 3},
                      OpenCase{"wm-direct.json", "\\Storage\\mxip_initdb.vol", "speed.db", true, 3},
                      OpenCase{"wm-direct.json", "System", "Contacts Database", true, 1},
                      // Names are compared exactly, as the device lists them.
                      OpenCase{"wm-direct.json", "\\storage\\mxip_initdb.vol", "Contacts Database", false, 0},
                      OpenCase{"wm-direct.json", "\\Storage\\mxip_initdb.vol", "", false, 0},
                      OpenCase{"wm-direct.json", "\\Storage\\mxip_initdb.vol", "no.db", false, 0},
                      OpenCase{"wm-direct-nophoto.json", "\\IPSM\\pim.vol", "Contacts Database", true, 1},
                      OpenCase{"wm-direct-nophoto.json", "\\Storage\\mxip_initdb.vol", "Notifications", true, 0},
                      OpenCase{"wm-direct-nophoto.json", "System", "Contacts Database", true, 0}),
    [](const ::testing::TestParamInfo<OpenCase> &info) { return "case" + std::to_string(info.index); });

class WinCEReaderTest : public WinCEDatabaseTest
{
protected:
    // Opens the contacts on the default volume. A failed assertion returns only from this helper,
    // so the calling test would go on with a closed reader.
    static void OpenContacts(TWinCEReader &reader)
    {
        reader.VolumeName = QString::fromUtf16(WinCEDefaultVolume);
        reader.DatabaseName = S("Contacts Database");
        ASSERT_TRUE(reader.Open());
    }
};

TEST_F(WinCEReaderTest, PositionsByObjectIdAndIndex)
{
    TWinCEReader reader;
    // Before opening, FindByOid gives -2, which keeps "not open" apart from the -1 for "no such
    // record". SeekToIndex has only 0 for both, as it returns an object id.
    EXPECT_EQ(reader.FindByOid(4097), -2);
    EXPECT_EQ(reader.SeekToIndex(0), 0u);
    EXPECT_FALSE(reader.ReadRecord());
    OpenContacts(reader);
    EXPECT_EQ(reader.FindByOid(4098), 1);
    EXPECT_EQ(reader.FindByOid(99), -1);
    EXPECT_EQ(reader.SeekToIndex(2), 4099u);
    // Three records have positions 0 to 2, so 3 is already past the end.
    EXPECT_EQ(reader.SeekToIndex(3), 0u);
    // ReadRecord goes by CurrentIndex, which the caller sets, and then stores the id of the record
    // it found in CurrentOid.
    reader.CurrentIndex = 2;
    ASSERT_TRUE(reader.ReadRecord());
    EXPECT_EQ(reader.CurrentOid, 4099u);
    EXPECT_EQ(reader.PropertyBuffer.GetText(0), S("Carl"));
}

TEST_F(WinCEReaderTest, DeletesTheRecordAtTheCurrentIndex)
{
    TWinCEReader reader;
    OpenContacts(reader);
    reader.CurrentIndex = 1;
    ASSERT_TRUE(reader.DeleteRecord());
    // CurrentOid still names the deleted record, so it must not be used to find a record
    // afterwards.
    EXPECT_EQ(reader.CurrentOid, 4098u);
    EXPECT_EQ(reader.RecordCount, 2u);
    EXPECT_EQ(reader.FindByOid(4098), -1);
    // Later records move up: 4099 was at position 2 and is now at 1. A loop that deletes must not
    // step forward after each one.
    EXPECT_EQ(reader.SeekToIndex(1), 4099u);
}

TEST_F(WinCEReaderTest, CopiesFilesBothWays)
{
    QTemporaryDir folder;
    TWinCEReader reader;
    const QString local = folder.filePath(S("welcome.txt"));
    // Copies answer 0 for done, 1 when the device file is missing or may not be replaced, and 2
    // for other failures. The reader is not opened, as copying does not need a database.
    EXPECT_EQ(reader.CopyFromDevice(S("\\My Documents\\IA Caller ID Photos\\CONTACTS.DEF"), local), 0);
    EXPECT_EQ(ReadFile(local), QByteArray("contacts\n"));
    EXPECT_EQ(reader.CopyFromDevice(S("\\nothing.txt"), local), 1);

    // A file of several transfers, there and back.
    QByteArray big(TWinCEReader::TransferSize * 2 + 5, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    const QString source = folder.filePath(S("big.bin"));
    WriteFile(source, big);
    EXPECT_EQ(reader.CopyToDevice(source, S("\\Temp\\big.bin"), false), 0);
    // With true an existing device file is not replaced and the result is 1. The copy back below
    // shows that its content is unharmed.
    EXPECT_EQ(reader.CopyToDevice(source, S("\\Temp\\big.bin"), true), 1);
    const QString back = folder.filePath(S("back.bin"));
    EXPECT_EQ(reader.CopyFromDevice(S("\\Temp\\big.bin"), back), 0);
    EXPECT_EQ(ReadFile(back), big);
    EXPECT_EQ(reader.CopyToDevice(folder.filePath(S("missing")), S("\\Temp\\x.bin"), false), 2);
}


// A local file copied to the device is opened without waiting on what is
// no file: the copy comes back at once as failed.
TEST_F(WinCEReaderTest, ACopyOfWhatIsNoFileIsRefusedAtOnce)
{
    ExpectNoFileRefusedAtOnce(
        [](const QString &path) {
            // Turns the result into text for the helper: 2 becomes the message, and anything else
            // an empty string.
            TWinCEReader reader;
            return reader.CopyToDevice(path, S("\\Temp\\x.bin"), false) == 2 ? QStringLiteral("not a regular file")
                                                                              : QString();
        },
        S("photo.bin"));
}

TEST_F(WinCEReaderTest, AnEmptyOrHalfCopiedDeviceFileLeavesNoLocalFile)
{
    QTemporaryDir folder;
    TWinCEReader reader;
    const QString empty = folder.filePath(S("empty"));
    WriteFile(folder.filePath(S("none")), QByteArray());
    ASSERT_EQ(reader.CopyToDevice(folder.filePath(S("none")), S("\\Temp\\empty.txt"), false), 0);
    // The result is 0 although no local file is made, so a caller must not take success to mean
    // that the file exists.
    EXPECT_EQ(reader.CopyFromDevice(S("\\Temp\\empty.txt"), empty), 0);
    EXPECT_FALSE(QFile::exists(empty));

    WriteFile(folder.filePath(S("big")), QByteArray(TWinCEReader::TransferSize * 3, 'z'));
    ASSERT_EQ(reader.CopyToDevice(folder.filePath(S("big")), S("\\Temp\\big.bin"), false), 0);
    // Set only after the upload, which would otherwise fail itself. The first transfer gets
    // through and the second breaks off, so part of the content has already arrived when the copy
    // fails.
    DeviceSimRig::FailFilesAfter(TWinCEReader::TransferSize + 10);
    const QString half = folder.filePath(S("half"));
    EXPECT_EQ(reader.CopyFromDevice(S("\\Temp\\big.bin"), half), 2);
    EXPECT_FALSE(QFile::exists(half));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2); // "none" and "big": no work file left
}

TEST_F(WinCEReaderTest, ACopyFromTheDeviceGoesOnPastShortReadsToTheReportedSize)
{
    QTemporaryDir folder;
    TWinCEReader reader;
    QByteArray big(TWinCEReader::TransferSize * 2 + 5, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    WriteFile(folder.filePath(S("big")), big);
    ASSERT_EQ(reader.CopyToDevice(folder.filePath(S("big")), S("\\Temp\\big.bin"), false), 0);
    // The device hands back less than a transfer a call.
    DeviceSimRig::LimitFileReads(TWinCEReader::TransferSize / 3);
    const QString back = folder.filePath(S("back.bin"));
    EXPECT_EQ(reader.CopyFromDevice(S("\\Temp\\big.bin"), back), 0);
    EXPECT_EQ(ReadFile(back), big);
}

} // namespace
