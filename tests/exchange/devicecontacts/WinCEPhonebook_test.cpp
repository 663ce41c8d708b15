// The mobile-device phone with its contacts service: what a save writes of
// the phonebook, a failed write, and the transfers of a phone whose access
// mode is not known yet.

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "contacts/ContactsOperations.h"
#include "link/store/PhoneDataFolder.h"
#include "winmobile/WinCEPhone.h"

#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Saves a phone to a folder on disk and checks which files appear there, what the phone reports
// when one cannot be written, and what a second phone reads back. Each test starts from an emptied
// phones folder and a new phone with an IMEI and an alias. The folder's path ends in that same
// IMEI, so the tests can look for files by name. The phonebook is reached through the phone and
// cast to its concrete type, which depends on the registration made during set-up.
class WinCEPhonebookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterWinCEPhonebook();
        QDir(PhonesFolder()).removeRecursively();
        phone = std::make_unique<TWinCEPhone>();
        phone->SetIMEI(S("358123456789012"));
        phone->SetAlias(S("Office"));
        folder = WindowsMobilePhonesFolder() + S("/358123456789012");
    }
    void TearDown() override
    {
        // The phone goes first, so it never outlives the factory that is withdrawn next. The
        // factory is shared by the whole program and would otherwise leak into later tests.
        phone.reset();
        SetWinCEPhonebookFactory(nullptr);
    }

    QString File(const char *name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

    std::unique_ptr<TWinCEPhone> phone;
    QString folder;
};

TEST_F(WinCEPhonebookTest, AnUnchangedPhonebookIsWrittenOnlyWhenForced)
{
    auto *phonebook = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
    ASSERT_NE(phonebook, nullptr);
    EXPECT_EQ(phonebook->OwnerPhone(), phone.get());
    // Addresses are compared, not contents: the phonebook has to work on the phone's own objects,
    // and an equal copy would fail here.
    EXPECT_EQ(phonebook->Device().BasicInfo, &phone->BasicInfo());
    EXPECT_EQ(phonebook->Device().Agent, &phone->Agent());
    EXPECT_EQ(phonebook->Device().Connection, &phone->Connection());

    ASSERT_TRUE(phone->SaveToDisk(true)) << phone->LastSaveError().toStdString();
    ASSERT_TRUE(QFile::exists(File("PB.dat")));
    ASSERT_TRUE(QFile::exists(File("DefLabels.dat")));

    // Marked so that a rewrite shows; the labels and the basic information
    // are written every time.
    WriteFile(File("PB.dat"), "kept");
    ASSERT_TRUE(QFile::remove(File("DefLabels.dat")));
    ASSERT_TRUE(QFile::remove(File("BasicInfo.dat")));
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();
    EXPECT_EQ(ReadFile(File("PB.dat")), QByteArray("kept"));
    EXPECT_TRUE(QFile::exists(File("DefLabels.dat")));
    EXPECT_TRUE(QFile::exists(File("BasicInfo.dat")));

    // Nothing has changed since the last save, so only the force flag can make the marker
    // disappear.
    ASSERT_TRUE(phone->SaveToDisk(true));
    EXPECT_NE(ReadFile(File("PB.dat")), QByteArray("kept"));
}

TEST_F(WinCEPhonebookTest, OnlyADeviceReachedThroughItsLibraryIsSaidToKeepDeletedContacts)
{
    auto *phonebook = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
    ASSERT_NE(phonebook, nullptr);
    // The second value is the expected answer. A mode not determined yet counts as deleting, just
    // like direct access.
    for (const auto &[mode, deletes] : {std::pair{TWinCEAccessMode::Undetermined, true},
                                        std::pair{TWinCEAccessMode::Direct, true},
                                        std::pair{TWinCEAccessMode::Library, false}}) {
        phonebook->SetAccessMode(mode);
        EXPECT_EQ(phonebook->DeletesContactsOnPhone(), deletes) << int(mode);
    }
}

TEST_F(WinCEPhonebookTest, TheFolderKeepsNoCallerGroups)
{
    ASSERT_TRUE(phone->SaveToDisk(true)) << phone->LastSaveError().toStdString();
    // Shows that the save reached this folder; without it, the missing file below would prove
    // nothing.
    ASSERT_TRUE(QFile::exists(File("PB.dat")));
    EXPECT_FALSE(QFile::exists(File("CallerGroups.dat")));
}

TEST_F(WinCEPhonebookTest, AFileThatCannotBeWrittenFailsTheSave)
{
    // The phone's basic facts go through the guard of the files the
    // program keeps, which sets such a folder aside (tested with the phone).
    for (const char *name : {"PB.dat", "DefLabels.dat"}) {
        SCOPED_TRACE(name);
        // Clears the directory that the previous round left under PB.dat's name, which would make
        // the good save below fail.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(phone->SaveToDisk(true)) << phone->LastSaveError().toStdString();
        // The file's name taken by a folder: nothing can replace it.
        ASSERT_TRUE(QFile::remove(File(name)));
        ASSERT_TRUE(QDir().mkpath(File(name)));
        // The phone now differs from what the good save wrote, so it must still count as unsaved
        // after the failure.
        phone->SetAlias(S("Changed"));
        EXPECT_FALSE(phone->SaveToDisk(true));
        EXPECT_FALSE(phone->LastSaveError().isEmpty());
        EXPECT_FALSE(phone->IsSaved());
        phone->SetAlias(S("Office"));
    }
}

TEST_F(WinCEPhonebookTest, TheTransfersAnswerThatTheDatabaseCannotBeOpened)
{
    auto *phonebook = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
    ASSERT_NE(phonebook, nullptr);
    QList<qint32> finished;
    TPhoneCallbacks callbacks;
    callbacks.OnFinish = [&](IPhone *owner, int, int, qint32 &result) {
        EXPECT_EQ(owner, phone.get());
        finished.append(result);
    };
    EXPECT_EQ(phonebook->ReadFromPhone(0, false, callbacks), pbOpenDatabaseError);
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), pbOpenDatabaseError);
    // Each transfer reports its error twice, as the return value and through OnFinish, which must
    // have run by now, once per call.
    EXPECT_EQ(finished, (QList<qint32>{pbOpenDatabaseError, pbOpenDatabaseError}));
    EXPECT_FALSE(phonebook->IsModified());
}

TEST_F(WinCEPhonebookTest, APasswordReachesThePhonebooksFilesAndSurvivesAReload)
{
    phone->SetPassword(S("0123456789ABCDEF0123456789ABCDEF"));
    ASSERT_TRUE(phone->SaveToDisk(true));
    // Only the IMEI is given to this second phone, so the alias and password checked below can
    // come only from the folder.
    TWinCEPhone again;
    again.SetIMEI(S("358123456789012"));
    again.LoadFromDisk(folder, false);
    EXPECT_EQ(again.GetPassword(), S("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(again.GetAlias(), S("Office"));
    EXPECT_TRUE(again.IsDataLoaded());
    EXPECT_TRUE(again.IsSaved());
    // Octal modes: the folder is open to its owner alone, and the file can be read and written by
    // the owner alone.
    EXPECT_EQ(FileMode(folder), 0700u);
    EXPECT_EQ(FileMode(File("PB.dat")), 0600u);
}

} // namespace
