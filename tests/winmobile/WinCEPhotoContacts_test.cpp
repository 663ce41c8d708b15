// Caller photos on the stand-in device: whether the application is there,
// pictures read, replaced and removed, and a record never made.

#include "winmobile/WinCEPhotoContacts.h"

#include "support/Golden.h"
#include "support/TestText.h"
#include "winmobile/WinCEDatabaseRig.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Loads the sample picture from the test data. ASSERT_TRUE cannot stand in a function that returns
// a value, so a failed load is recorded with EXPECT_TRUE and the caller still gets the picture,
// perhaps a null one.
TBitmap CallerPicture()
{
    TBitmap picture;
    EXPECT_TRUE(LoadBitmapFromData(ReadTestFile(TestDataPath(S("winmobile/caller.jpg"))), &picture));
    return picture;
}

struct InstalledCase
{
    bool folder;
    bool registry;
};

class PhotoInstalledTest : public ::testing::TestWithParam<InstalledCase>
{
protected:
    void TearDown() override { connection_.Disconnect(); }

    DeviceSimRig rig_;
    TRAPIConnection connection_;
};

TEST_P(PhotoInstalledTest, NeedsBothTheFolderAndTheRegistryKeys)
{
    const InstalledCase &c = GetParam();
    DeviceSimRig::UseLibrary(true);
    QJsonObject device = DeviceSimRig::Description("wm-direct.json");
    // toObject() gives a copy, so the shortened object has to be stored back under its key;
    // without that the removal would be lost and the device would still have the folder's file.
    if (!c.folder) {
        QJsonObject files = device[u"Files"].toObject();
        files.remove(S("\\My Documents\\IA Caller ID Photos\\CONTACTS.DEF"));
        device[u"Files"] = files;
    }
    if (!c.registry) {
        QJsonObject registry = device[u"Registry"].toObject();
        registry.remove(S("HKCU\\Software\\IA Style\\IA Caller ID for Smartphone"));
        device[u"Registry"] = registry;
    }
    ASSERT_TRUE(rig_.Load(device));
    ASSERT_TRUE(connection_.Connect());
    TWinCEPhotoContacts photos;
    EXPECT_EQ(photos.IsInstalled(), c.folder && c.registry);
    // Each half keeps its own state, and one missing half does not hide the other: for {false,
    // true} IsInstalled() is false, FolderState is Absent and RegistryState is still Present.
    EXPECT_EQ(photos.FolderState, c.folder ? TWinCEPhotoContacts::Present : TWinCEPhotoContacts::Absent);
    EXPECT_EQ(photos.RegistryState, c.registry ? TWinCEPhotoContacts::Present : TWinCEPhotoContacts::Absent);
    // The documents folder, its trailing "\" removed.
    EXPECT_EQ(photos.Folder, S("\\My Documents"));
    // Asked once: the answer holds without the device.
    const int calls = DeviceSimRig::DeviceCalls();
    EXPECT_EQ(photos.IsInstalled(), c.folder && c.registry);
    EXPECT_EQ(DeviceSimRig::DeviceCalls(), calls);
}

INSTANTIATE_TEST_SUITE_P(Combinations, PhotoInstalledTest,
                         ::testing::Values(InstalledCase{true, true}, InstalledCase{true, false},
                                           InstalledCase{false, true}, InstalledCase{false, false}));

class WinCEPhotoContactsTest : public WinCEDatabaseTest
{
protected:
    // Brings photos_ to the state the tests start from: application found, database open, index
    // loaded. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void OpenPhotos()
    {
        ASSERT_TRUE(photos_.IsInstalled());
        ASSERT_TRUE(photos_.Open());
        photos_.LoadIndex();
    }

    TWinCEPhotoContacts photos_;
};

TEST_F(WinCEPhotoContactsTest, TheIndexLinksPhotoRecordsToContacts)
{
    OpenPhotos();
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(photos_.Index.size(), 2);
    EXPECT_EQ(photos_.Index[0].PhotoOid, 8193u);
    EXPECT_EQ(photos_.Index[0].ContactOid, 4097u);
    EXPECT_EQ(photos_.Index[1].ContactOid, 4098u);
    // The file is named after the photo record's object id, not the contact's, as eight
    // hexadecimal digits: 8193 is 0x2001, hence 00002001.CNT.
    EXPECT_EQ(photos_.PhotoFileName(8193), S("\\My Documents\\IA Caller ID Photos\\00002001.CNT"));
}

TEST_F(WinCEPhotoContactsTest, ReadsTheRecordsPictureOrTheFileItNames)
{
    OpenPhotos();
    TBitmap picture;
    // The last argument chooses the source: false reads the ".CNT" file, true prefers the file the
    // record names. The two pictures differ in width, 8 against 6, which shows which one was read.
    ASSERT_TRUE(photos_.ReadPhoto(picture, 4097, false));
    EXPECT_EQ(picture.width(), 8); // the ".CNT" file
    EXPECT_EQ(picture.height(), 6);
    ASSERT_TRUE(photos_.ReadPhoto(picture, 4097, true));
    EXPECT_EQ(picture.width(), 6); // the named file
    // A record naming no usable file falls back to its ".CNT" file.
    ASSERT_TRUE(photos_.ReadPhoto(picture, 4098, true));
    EXPECT_EQ(picture.width(), 6);
}

TEST_F(WinCEPhotoContactsTest, AContactWithoutARecordKeepsItsPicture)
{
    OpenPhotos();
    TBitmap picture = CallerPicture();
    // Without a record the read returns false and leaves the caller's picture alone; a record
    // whose files are gone also returns false but empties the picture.
    EXPECT_FALSE(photos_.ReadPhoto(picture, 4099, false));
    EXPECT_FALSE(picture.isNull());
    // Nor is a record ever made for it.
    EXPECT_FALSE(photos_.WritePhoto(&picture, 4099));
    EXPECT_EQ(photos_.RecordCount, 2u);
}

TEST_F(WinCEPhotoContactsTest, ARecordWhoseFilesAreMissingClearsThePicture)
{
    OpenPhotos();
    // Contact 4098 belongs to photo record 8194, which is 0x2002. Removing only the file leaves
    // the record in place, so the read finds the record but nothing to load.
    ASSERT_TRUE(WMRemote::CeDeleteFile(u"\\My Documents\\IA Caller ID Photos\\00002002.CNT"));
    TBitmap picture = CallerPicture();
    EXPECT_FALSE(photos_.ReadPhoto(picture, 4098, true));
    EXPECT_TRUE(picture.isNull());
}

TEST_F(WinCEPhotoContactsTest, WritingReplacesThePictureAndKeepsTheRecord)
{
    OpenPhotos();
    const TBitmap written = CallerPicture();
    ASSERT_TRUE(photos_.WritePhoto(&written, 4098));
    EXPECT_EQ(photos_.RecordCount, 2u);
    // Writing for contact 4098 leaves the reader on that contact's photo record.
    EXPECT_EQ(photos_.CurrentOid, 8194u);
    TBitmap picture;
    ASSERT_TRUE(photos_.ReadPhoto(picture, 4098, false));
    // This contact's picture was 6 wide before, so a width of 8 shows that the new one was stored.
    EXPECT_EQ(picture.width(), 8);
    EXPECT_EQ(picture.height(), 6);
    // The record still belongs to its contact and keeps its other text.
    ASSERT_TRUE(photos_.WritePhoto(&written, 4097));
    // Reading position 0 again fetches contact 4097's record from the device, so the checks see
    // what was stored. IndexOf turns a property id into a position: id 1 holds the contact, id 6 a
    // text that writing a picture must not drop.
    photos_.CurrentIndex = 0;
    ASSERT_TRUE(photos_.ReadRecord());
    EXPECT_EQ(photos_.PropertyBuffer.GetUnsigned(photos_.PropertyBuffer.IndexOf(1)), 4097u);
    EXPECT_EQ(photos_.PropertyBuffer.GetText(photos_.PropertyBuffer.IndexOf(6)), S("kept"));
}

TEST_F(WinCEPhotoContactsTest, DeletingRemovesTheFileAndTheRecord)
{
    OpenPhotos();
    ASSERT_TRUE(photos_.DeletePhoto(4097));
    EXPECT_EQ(photos_.RecordCount, 1u);
    EXPECT_EQ(photos_.FindByOid(8193), -1);
    TWinCEReader files;
    QTemporaryDir folder;
    // A result of 1 means the device has no such file, where 2 would be another failure. The
    // reader is never opened: copying files needs the connection, not a database.
    EXPECT_EQ(files.CopyFromDevice(photos_.PhotoFileName(8193), folder.filePath(S("x"))), 1);
    // No picture means delete, and a contact without a record is done.
    EXPECT_TRUE(photos_.WritePhoto(nullptr, 4098));
    EXPECT_EQ(photos_.RecordCount, 0u);
    EXPECT_TRUE(photos_.DeletePhoto(4098));
}

} // namespace
