// Writing to a stand-in device, over its databases and through its
// library: changed and new contacts, ids the device gives, refused
// contacts, pictures and speed dials.

#include "exchange/devicecontacts/WinCEPhonebookRig.h"

#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "winmobile/WinCESpeedDials.h"

#include <QImage>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests play a recorded device into the rig, read it into the phone under test, change the
// phonebook, write it back, and then read the device again through a separate phonebook to see
// what really arrived. Tests about conflicts also let a second phone change the device between the
// read and the write, so that the phonebook must weigh both sides against the state they last
// agreed on. The fixture here takes the access mode as its parameter, so its tests run over the
// databases and through the library. The read has to come first: it gives the contacts their
// device ids and the state later writes compare with.
class WinCEPhonebookWriteTest : public WinCEPhonebookTransferTest,
                                public ::testing::WithParamInterface<TWinCEAccessMode>
{
protected:
    // The recording follows the access mode, so a test of this fixture meets two different
    // devices. Names and speed dials it relies on, such as Anna or position 2, must be in both
    // recordings.
    const char *Device() const
    {
        return GetParam() == TWinCEAccessMode::Direct ? "wm-direct.json" : "wm5-library.json";
    }
    // The device's phonebook read into the phone under test.
    void ReadDevice()
    {
        // ASSERT macros return from the enclosing function without a value, which is why this
        // helper is void.
        ASSERT_TRUE(Play(Device(), GetParam()));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        // The phone has been read, so the kind of operation expected from here on is a write. Some
        // tests set it back to pbOpRead around a later read.
        expectedKind = pbOpWrite;
    }
    TSymbianPhonebookEntry *AddNew(const QString &first, const QString &last, const QString &mobile)
    {
        TSymbianPhonebookEntry *entry = AddLocal(first, last);
        entry->Fields().AddNewField(0, QString(), mobile, TSymbianPhoneNumber::TextValue, FieldKind::Mobile,
                                    FieldLocation::General, false, TSymbianPhoneNumberList::Append);
        // Storage 0 is where contacts read from the device stand; a contact held on the computer
        // alone has storage 1. Without this the new contact would not stand among those meant for
        // the device.
        entry->SetStorage(0);
        return entry;
    }
};

TEST_P(WinCEPhonebookWriteTest, ChangedAndNewContactsReachTheDeviceAndANewOneKeepsItsId)
{
    ReadDevice();
    const int before = phonebook->Count();
    TSymbianPhonebookEntry *edited = Named(S("Anna"));
    ASSERT_NE(edited, nullptr);
    edited->SetLastName(S("Бергман"));
    TSymbianPhonebookEntry *added = AddNew(S("Юрий"), S("Новиков"), S("+7900"));
    // Until the device has taken a contact its id is zero or less, so the positive id checked
    // after the write can only have been given by it.
    ASSERT_LE(added->ID(), 0);

    // The result is the number of contacts sent: Anna and the new one make 2. The finish callback
    // gets the same number once, and progress is told once for each of the two.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), 2);
    EXPECT_EQ(finished, QList<qint32>{2});
    EXPECT_EQ(progress.size(), 2);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_GT(added->ID(), 0);
    // The marks must go from every entry, otherwise the next write of changed contacts would send
    // them again and the count of 1 below would not hold.
    for (int i = 0; i < phonebook->Count(); ++i)
        EXPECT_FALSE(phonebook->GetEntry(i)->Changed) << i;
    EXPECT_FALSE(phone->BasicInfo().Busy);
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);

    // A second write of the new contact updates it on the device.
    added->SetLastName(S("Новиков-Петров"));
    // Just the renamed contact is sent, giving 1. Had the id from the first write been lost, the
    // device would make a second record and the fresh count would be before + 2 instead of before
    // + 1.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 1);

    // The check reads the device into another phonebook, since the one under test would show its
    // own edits whether or not they had arrived.
    TFreshRead fresh = FreshRead();
    ASSERT_NE(fresh.Phonebook, nullptr);
    ASSERT_EQ(fresh.Phonebook->Count(), before + 1);
    ASSERT_NE(NamedIn(*fresh.Phonebook, S("Anna")), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna"))->GetLastName(), S("Бергман"));
    ASSERT_NE(NamedIn(*fresh.Phonebook, S("Юрий")), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Юрий"))->GetLastName(), S("Новиков-Петров"));
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Юрий"))->ID(), added->ID());
}

TEST_P(WinCEPhonebookWriteTest, UnchangedContactsAreNotSentUnlessAllAreAsked)
{
    ReadDevice();
    // The first argument limits the write to changed contacts. Straight after a read there are
    // none, so the result is 0 and no progress is told.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), 0);
    EXPECT_TRUE(progress.isEmpty());
    const int onPhone = phonebook->Count();
    // With false every contact is sent, changed or not, and the result equals the phonebook's
    // count. The fresh read then shows the same count, so contacts sent again update their records
    // and make no duplicates.
    EXPECT_EQ(phonebook->WriteToPhone(false, 0, false, callbacks), onPhone);
    EXPECT_EQ(FreshRead().Phonebook->Count(), onPhone);
}

// This one line also covers the tests of the same fixture further down in the file: each of them
// runs once for either mode.
INSTANTIATE_TEST_SUITE_P(BothModes, WinCEPhonebookWriteTest,
                         ::testing::Values(TWinCEAccessMode::Direct, TWinCEAccessMode::Library));

using WinCEPhonebookRefusalTest = WinCEPhonebookTransferTest;

TEST_F(WinCEPhonebookRefusalTest, ARefusedContactKeepsItsMarkAndTheUserChoosesWhatFollows)
{
    // Anna is taken and the new contact refused, so going on gives 1, whether the user ignores the
    // error or retries. Aborting gives pbInterrupted instead of a count, although Anna has been
    // written by then as well.
    for (const auto &[choice, result] : {std::pair{qint32(pbActionIgnore), qint32(1)},
                                         std::pair{qint32(pbActionRetry), qint32(1)},
                                         std::pair{qint32(pbActionAbort), qint32(pbInterrupted)}}) {
        SCOPED_TRACE(choice);
        // gtest has already called SetUp for this test and will call TearDown after it, so the
        // pairs in the loop come on top of that. They give each choice a rig of its own, with
        // empty lists of errors and results.
        SetUp();
        ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        expectedKind = pbOpWrite;
        errorChoice = choice;
        // Anna's record exists and is taken; the new contact is refused.
        Named(S("Anna"))->SetLastName(S("Changed"));
        // A local contact with no number is enough here, as the device refuses the record itself.
        TSymbianPhonebookEntry *refused = AddLocal(S("Neu"), S("Kontakt"));
        refused->SetStorage(0);
        const qint32 localId = refused->ID();
        // The switch belongs to the simulated device and not to one phone, so it is lifted again
        // right after the write.
        DeviceSimRig::RefuseNewRecords(true);
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), result);
        DeviceSimRig::RefuseNewRecords(false);
        // Errors carry a position counted from 1: a contact at index 4 is told as 5. The list
        // holds one item for each of the three choices, so a retry too ends with a single report.
        EXPECT_EQ(errors, QList<qint32>{phonebook->IndexOf(refused) + 1});
        EXPECT_TRUE(refused->Changed);
        EXPECT_EQ(refused->PhoneStorage(), 0);
        // The refused contact keeps its local id, its storage and its mark, and so stands ready
        // for a later write just as it did for this one.
        EXPECT_EQ(refused->ID(), localId);
        // The mark is settled contact by contact: a refusal of one leaves the success of the other
        // in force, even when the user aborts.
        EXPECT_FALSE(Named(S("Anna"))->Changed);
        EXPECT_EQ(finished, QList<qint32>{result});
        TearDown();
    }
}

using WinCEPhonebookPictureTest = WinCEPhonebookTransferTest;

TEST_F(WinCEPhonebookPictureTest, PicturesAreSentAndAContactWithoutOneHasItsPictureRemoved)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_NE(Named(S("Anna"))->GetPicture(), nullptr);
    // Taking a picture away counts as a change of the contact, as does setting one: the write
    // below sends exactly these two.
    Named(S("Anna"))->SetPicture(nullptr);
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const TBitmap picture = ImageToBitmap(image);
    Named(S("Clara"))->SetPicture(&picture);
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 2);

    TFreshRead fresh = FreshRead();
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna"))->GetPicture(), nullptr);
    const TBitmap *sent = NamedIn(*fresh.Phonebook, S("Clara"))->GetPicture();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->width(), 5);
    // Boris was not touched, so his picture has to be there still. This shows that a removal
    // reaches the one contact meant and not those the write left out.
    ASSERT_NE(NamedIn(*fresh.Phonebook, S("Boris"))->GetPicture(), nullptr);
}

TEST_F(WinCEPhonebookPictureTest, TheWorkFolderIsEmptyAfterwards)
{
    // A temporary folder of its own: tests running beside it make work
    // folders of their own in the shared one.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The guard needs the difference to put back the exact state.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(own.path()));
    // The guard runs on any way out, a failed ASSERT included. Declared after the folder, it is
    // destroyed before it, so TMPDIR points elsewhere again by the time the folder is removed.
    const auto restore = qScopeGuard([&savedTmp] {
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);
    });
    const QDir temp(QDir::tempPath());
    // Proves that the new TMPDIR took effect. If tempPath still named the shared folder, the
    // comparison below would see work folders of other tests.
    ASSERT_EQ(temp.absolutePath(), QDir(own.path()).absolutePath());
    // Lists by name pattern and is called before and after, so the two lists can be compared
    // directly.
    const auto leftovers = [&] {
        return temp.entryList({QStringLiteral("zandrel-wince-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    const QStringList before = leftovers();
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    // All contacts are sent, so the count is that of the recorded device, 12. A write of
    // everything gives the work folder the most use before the check that nothing is left.
    EXPECT_EQ(phonebook->WriteToPhone(false, 0, false), 12);
    EXPECT_EQ(leftovers(), before);
}

using WinCEPhonebookSpeedDialTest = WinCEPhonebookTransferTest;

TEST_F(WinCEPhonebookSpeedDialTest, ChangedKeysAreClearedAndReboundThroughTheLibrary)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    // A null field frees the position. Key 2 is cleared and key 5 gets a number, while key 3 is
    // left alone and must come back as the device had it.
    phonebook->SetSpeedDial(2, nullptr);
    phonebook->SetSpeedDial(5, Named(S("Clara"))->Fields().FindKind(FieldKind::Mobile, FieldLocation::General));
    // The result counts contacts, not speed dials: two keys change and it is still 0.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
    for (int key = 2; key <= 9; ++key)
        EXPECT_FALSE(phonebook->SpeedDialChanged(key)) << key;

    TFreshRead fresh = FreshRead();
    EXPECT_EQ(fresh.Phonebook->GetSpeedDial(2), nullptr);
    ASSERT_NE(fresh.Phonebook->GetSpeedDial(5), nullptr);
    // The binding is compared by contact and not by number alone, which shows that the key leads
    // to Clara's own record in the fresh phonebook.
    EXPECT_EQ(fresh.Phonebook->GetSpeedDial(5)->Entry(), NamedIn(*fresh.Phonebook, S("Clara")));
    ASSERT_NE(fresh.Phonebook->GetSpeedDial(3), nullptr);
    EXPECT_EQ(fresh.Phonebook->GetSpeedDial(3)->Entry(), NamedIn(*fresh.Phonebook, S("Boris")));
}

TEST_F(WinCEPhonebookSpeedDialTest, AGeneralTelephoneIsDialledAsTheMobileOverTheDatabases)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    TSymbianPhonebookEntry *carl = Named(S("Carl"));
    // A plain telephone number is added in the General place, and the speed dial is then bound to
    // this very field. Carl now has a new number, so the write counts him and returns 1.
    TSymbianPhoneNumber *phoneField = carl->Fields().AddNewField(
        0, QString(), S("+4940555"), TSymbianPhoneNumber::TextValue, FieldKind::Telephone, FieldLocation::General,
        false, TSymbianPhoneNumberList::Append);
    phonebook->SetSpeedDial(7, phoneField);
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 1);
    EXPECT_FALSE(phonebook->SpeedDialChanged(7));

    // The device's speed dial table is read directly here, as a phonebook would show the field
    // found and not the contact id and property stored for the key.
    TRAPIConnection connection;
    ASSERT_TRUE(connection.Connect());
    TWinCESpeedDials reader;
    reader.VolumeName = QString::fromUtf16(WinCEDefaultVolume);
    ASSERT_TRUE(reader.Open());
    // The steps go in order: connect, name the volume, open, load the index, and then ask for
    // keys.
    reader.LoadIndex();
    std::uint32_t contact = 0;
    std::uint16_t property = 0;
    ASSERT_TRUE(reader.GetSpeedDial(7, contact, property));
    // The table holds the id unsigned while the contact holds it signed, hence the cast.
    EXPECT_EQ(contact, std::uint32_t(carl->ID()));
    EXPECT_EQ(property, 14876);
    // Keys not changed stay as the device had them.
    EXPECT_TRUE(reader.GetSpeedDial(2, contact, property));
    // The reader works over the connection, so it is closed before the connection goes.
    reader.Close();
    connection.Disconnect();
}

} // namespace

namespace {

TEST_P(WinCEPhonebookWriteTest, ADeviceThatGoesMidwayKeepsTheChangesNotWritten)
{
    ReadDevice();
    // The first two entries are changed and no others, so progress index 1 is the first of them
    // and index 2 the second.
    TSymbianPhonebookEntry *first = phonebook->GetEntry(0);
    TSymbianPhonebookEntry *second = phonebook->GetEntry(1);
    first->SetLastName(S("First"));
    second->SetLastName(S("Second"));
    // Progress is told before each contact: the second one meets no device.
    callbacks.OnProgress = [](IPhone *, int, int, qint32, qint32 index, qint32, bool &) {
        // The position is counted from 1, so the device goes away after the first contact is done
        // and before the second is sent.
        if (index == 2)
            DeviceSimRig::SetPresent(false);
    };
    // A lost device ends the write with an error code instead of the count 1. The error callback
    // is not asked, since this is no refusal of a single contact that a user could ignore or
    // retry.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), pbSaveContactError);
    EXPECT_EQ(finished, QList<qint32>{pbSaveContactError});
    EXPECT_TRUE(errors.isEmpty());
    // What had reached the device before it went is settled and loses its mark. The second contact
    // keeps its mark and its storage, so a later write can still send it.
    EXPECT_FALSE(first->Changed);
    EXPECT_TRUE(second->Changed);
    EXPECT_EQ(second->PhoneStorage(), 0);
    // The way out on failure must also close the connection and clear the busy state, or the phone
    // could not be used again.
    EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
    EXPECT_FALSE(phone->BasicInfo().Busy);
}

} // namespace

namespace {

TEST_F(WinCEPhonebookPictureTest, TheCallerPhotoApplicationTakesAReplacedPictureAndLosesARemovedOne)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_NE(Named(S("Иван"))->GetPicture(), nullptr);
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const TBitmap picture = ImageToBitmap(image);
    // Anna has a picture in the recording, so this replaces one, while Иван loses his. Both count
    // as changes, giving 2.
    Named(S("Anna"))->SetPicture(&picture);
    Named(S("Иван"))->SetPicture(nullptr);
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 2);

    TFreshRead fresh = FreshRead();
    const TBitmap *sent = NamedIn(*fresh.Phonebook, S("Anna"))->GetPicture();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->width(), 5);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Иван"))->GetPicture(), nullptr);
}

} // namespace

namespace {

// Another program's change to the device: a second phone reads the device,
// changes what `change` changes and writes it.
void ChangeOnDevice(const std::function<void(TWinCEPhonebook &)> &change, TWinCEAccessMode mode)
{
    // A phone object of its own keeps its own phonebook, so the one under test learns nothing of
    // the change until it reads or writes. Call this after that one has read the device; called
    // earlier, the change would simply be part of its read.
    TWinCEPhone other;
    auto *book = dynamic_cast<TWinCEPhonebook *>(other.GetPhonebook());
    ASSERT_NE(book, nullptr);
    // The mode is set before the read, so that the reading and the writing both go the same way.
    book->SetAccessMode(mode);
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    change(*book);
    // A change of speed dials alone writes no contact and gives 0, so any count from 0 up is a
    // success here.
    ASSERT_GE(book->WriteToPhone(true, 0, false), 0);
}

TEST_P(WinCEPhonebookWriteTest, AWriteNeverPutsTheComputersCopyOverOneTheDeviceChanged)
{
    ReadDevice();
    const int before = phonebook->Count();
    TSymbianPhonebookEntry *anna = Named(S("Anna"));
    ASSERT_NE(anna, nullptr);
    // The id is noted before the conflict, because afterwards it belongs to the copy that came
    // from the device and no longer to this entry.
    const qint32 id = anna->ID();
    ChangeOnDevice([](TWinCEPhonebook &book) { NamedIn(book, S("Anna"))->SetFirstName(S("Anna-P")); }, GetParam());
    anna->SetLastName(S("Bergman"));

    // Both sides changed Anna since the read, so the user's version is held back and the result is
    // 0. That is no error: the contact is named in the report under KeptBeside instead.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), 0);
    EXPECT_EQ(finished, QList<qint32>{0});
    EXPECT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside), QStringList{anna->GetDisplayName()});
    // The device keeps its own change.
    TFreshRead fresh = FreshRead();
    ASSERT_NE(NamedIn(*fresh.Phonebook, S("Anna-P")), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna-P"))->GetLastName(), S("Berg"));
    // The name is matched as a whole, so Anna-P does not pass for Anna. A null here shows that the
    // user's version was not put on the device as a second contact either.
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna")), nullptr);
    // Here both: the device's copy under its id, the user's beside it on
    // the computer only, marked.
    ASSERT_EQ(phonebook->Count(), before + 1);
    ASSERT_NE(Named(S("Anna-P")), nullptr);
    EXPECT_EQ(Named(S("Anna-P"))->ID(), id);
    EXPECT_EQ(Named(S("Anna-P"))->PhoneStorage(), 0);
    EXPECT_FALSE(Named(S("Anna-P"))->Changed);
    EXPECT_EQ(anna->GetLastName(), S("Bergman"));
    // The user's entry is cut loose from the device: storage 1 and no device id. With the old id
    // it would still point at the record that now belongs to the device's copy.
    EXPECT_EQ(anna->PhoneStorage(), 1);
    EXPECT_LE(anna->ID(), 0);
    EXPECT_TRUE(anna->Changed);
    // A read finds the two as they are.
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    // The count stays at before + 1. Were the separated copy still taken for the device's contact,
    // this read would find a conflict again and split it once more.
    EXPECT_EQ(phonebook->Count(), before + 1);
    EXPECT_TRUE(anna->Changed);
}

TEST_P(WinCEPhonebookWriteTest, AnEditUndoneIsNoChangeAndTheDevicesLaterCopyComesIn)
{
    // The same situation is settled once by a read and once by a write, and both must end alike.
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write);
        SetUp();
        ReadDevice();
        const int before = phonebook->Count();
        TSymbianPhonebookEntry *anna = Named(S("Anna"));
        ASSERT_NE(anna, nullptr);
        ChangeOnDevice([](TWinCEPhonebook &book) { NamedIn(book, S("Anna"))->SetFirstName(S("Anna-P")); },
                       GetParam());
        // The name is changed and put back, which leaves the mark set though nothing differs. The
        // phonebook therefore has to compare the contents with the copy last agreed on; going by
        // the mark alone it would find a conflict and keep two contacts.
        anna->SetLastName(S("Bergman"));
        anna->SetLastName(S("Berg"));
        ASSERT_TRUE(anna->Changed);

        if (write)
            EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
        else
            EXPECT_EQ(phonebook->ReadFromPhone(0, false), 0);
        EXPECT_EQ(phonebook->Count(), before);
        // The device's change came into the same entry, so the count did not grow and the pointer
        // taken before still shows the contact.
        EXPECT_EQ(anna->GetFirstName(), S("Anna-P"));
        EXPECT_FALSE(anna->Changed);
        EXPECT_EQ(phonebook->ContactsReport.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}), QStringList());
        EXPECT_TRUE(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside).isEmpty());
        EXPECT_EQ(NamedIn(*FreshRead().Phonebook, S("Anna-P"))->GetLastName(), S("Berg"));
        TearDown();
    }
}

// ---- the device was not reached ----

TEST_P(WinCEPhonebookWriteTest, ADeviceNotReachedAtTheWriteWritesNothingAndSaysSo)
{
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart);
        SetUp();
        ReadDevice();
        TSymbianPhonebookEntry *anna = Named(S("Anna"));
        anna->SetLastName(S("Bergman"));
        // The last contact is taken out to have a deletion waiting beside the edit. A write that
        // fails must lose neither.
        phonebook->RemoveEntry(phonebook->GetEntry(phonebook->Count() - 1));
        ASSERT_EQ(phonebook->DeletedCount(), 1);
        // Gone before the write, or as the write's first call starts it.
        if (atStart)
            callbacks.OnStart = [](IPhone *, int, int, bool &) { DeviceSimRig::SetPresent(false); };
        else
            DeviceSimRig::SetPresent(false);

        // Both moments give the same result code. Nothing was sent, so the edit keeps its mark,
        // the deletion stays counted and the phonebook still tells that it is modified.
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false, callbacks), pbNotReached);
        EXPECT_EQ(finished, QList<qint32>{pbNotReached});
        EXPECT_FALSE(PBResultText(pbNotReached, pbOpWrite).isEmpty());
        EXPECT_TRUE(anna->Changed);
        EXPECT_EQ(phonebook->DeletedCount(), 1);
        EXPECT_TRUE(phonebook->IsModified());
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
        EXPECT_FALSE(phone->BasicInfo().Busy);

        // Back again, the same write goes through, the deletion counted
        // where the device's way deletes.
        DeviceSimRig::SetPresent(true);
        callbacks.OnStart = nullptr;
        // Over the databases the edited contact and the deletion are both counted, 1 + 1 = 2.
        // Through the library the edit alone is counted, giving 1.
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), GetParam() == TWinCEAccessMode::Direct ? 2 : 1);
        EXPECT_FALSE(anna->Changed);
        EXPECT_EQ(NamedIn(*FreshRead().Phonebook, S("Anna"))->GetLastName(), S("Bergman"));
        TearDown();
    }
}

// A caller photo that cannot be read is unread: neither a read nor a write
// takes it for a change made on the device, so the user's edit of the
// contact stays one contact, marked until it reaches the device.
TEST_P(WinCEPhonebookWriteTest, AnUnreadablePhotoIsNoChangeOfTheDevices)
{
    ReadDevice();
    const int count = phonebook->Count();
    TSymbianPhonebookEntry *anna = Named(S("Anna"));
    ASSERT_NE(anna, nullptr);
    ASSERT_NE(anna->GetPicture(), nullptr);
    const qint32 id = anna->ID();
    anna->SetLastName(S("Lindqvist"));
    // These facts must hold after the failed read, the failed write and the good write. The mark
    // is left out because it differs: still set after the read, gone after the last write.
    const auto expectOneMarkedAnna = [&] {
        EXPECT_EQ(phonebook->Count(), count);
        EXPECT_EQ(anna->ID(), id);
        EXPECT_EQ(anna->PhoneStorage(), 0);
        EXPECT_EQ(anna->GetLastName(), S("Lindqvist"));
        EXPECT_NE(anna->GetPicture(), nullptr);
    };

    // From here no file is moved at all, while contacts can still be read. The guard after it
    // passes -1, which lifts the failure even if an ASSERT ends the test early.
    DeviceSimRig::FailFilesAfter(0);
    const auto filesMoveAgain = qScopeGuard([] { DeviceSimRig::FailFilesAfter(-1); });
    expectedKind = pbOpRead;
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(phonebook->ContactsReport.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}), QStringList());
    expectOneMarkedAnna();
    EXPECT_TRUE(anna->Changed);

    // The photo fails on the way back too; the contact is not split.
    expectedKind = pbOpWrite;
    // The result is left unchecked: what matters is that the contact was neither split nor named
    // as a conflict.
    phonebook->WriteToPhone(true, 0, false);
    EXPECT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside), QStringList());
    expectOneMarkedAnna();

    // The files move again before the final write, which must then bring the edit to the device
    // and clear the mark.
    DeviceSimRig::FailFilesAfter(-1);
    EXPECT_GE(phonebook->WriteToPhone(true, 0, false), 0);
    expectOneMarkedAnna();
    EXPECT_FALSE(anna->Changed);
    const TFreshRead fresh = FreshRead();
    ASSERT_NE(NamedIn(*fresh.Phonebook, S("Anna")), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Anna"))->GetLastName(), S("Lindqvist"));
}

// A number of the book that no position holds, other than `besides`.
TSymbianPhoneNumber *UndialledNumber(const TWinCEPhonebook &book, const QString &besides = QString())
{
    for (int i = 0; i < book.Count(); ++i) {
        const TSymbianPhonebookEntry *entry = book.GetEntry(i);
        const TSymbianPhoneNumberList &fields = entry->Fields();
        // Contacts that stand on the computer only are passed over: the device has no record of
        // theirs that a speed dial could name.
        for (int f = 0; entry->PhoneStorage() == 0 && f < fields.Count(); ++f) {
            TSymbianPhoneNumber *field = fields.GetField(f);
            // The first of its kind and place: the one the device's table
            // can name.
            const bool number = field->ValueText().startsWith(QLatin1Char('+'));
            // A field whose SpeedDial() is 0 is bound to no position. Of two mobiles in the same
            // place of one contact just the first can qualify, as FindKind returns that one.
            if (number && field->SpeedDial() == 0 && field->ValueText() != besides
                && fields.FindKind(field->GetKind(), field->GetLocation()) == field)
                return field;
        }
    }
    return nullptr;
}

QString DialledNumber(const TWinCEPhonebook &book, int key)
{
    // A free position and a field without a contact both give an empty text, so callers can test
    // for "free" by comparing with QString().
    const TSymbianPhoneNumber *field = book.GetSpeedDial(key);
    return field && field->Entry() ? field->ValueText() : QString();
}

// Each side changes a speed dial before a read and again before a write:
// the read keeps the user's unwritten change and takes the device's, and
// the write sends the user's alone, leaving what the device gained.
TEST_P(WinCEPhonebookWriteTest, SpeedDialsChangedOnBothSidesMeetByTheRule)
{
    ReadDevice();
    const QString two = DialledNumber(*phonebook, 2);
    ASSERT_FALSE(two.isEmpty());
    ASSERT_FALSE(DialledNumber(*phonebook, 3).isEmpty());
    const TSymbianPhoneNumber *first = UndialledNumber(*phonebook);
    ASSERT_NE(first, nullptr);
    // Numbers are carried as text, since the second phone's phonebook has field objects of its own
    // and a pointer from this one means nothing there.
    const QString gainedAtRead = first->ValueText();
    const TSymbianPhoneNumber *second = UndialledNumber(*phonebook, gainedAtRead);
    ASSERT_NE(second, nullptr);
    const QString gainedAtWrite = second->ValueText();

    // Before the read: the device gains position 6, the user frees 3.
    ChangeOnDevice([&](TWinCEPhonebook &book) {
        // The field is looked up by its number in the other phonebook. There is no stop at the
        // first hit, so if two contacts had the number the later one would be bound.
        for (int i = 0; i < book.Count(); ++i) {
            TSymbianPhonebookEntry *entry = book.GetEntry(i);
            if (TSymbianPhoneNumber *field = entry->Fields().FindValue(gainedAtRead))
                book.SetSpeedDial(6, field);
        }
    }, GetParam());
    // Only the phone under test knows of this change, as no write follows it before the read. The
    // read may not bring position 3 back just because the device still has it.
    phonebook->SetSpeedDial(3, nullptr);
    expectedKind = pbOpRead;
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(DialledNumber(*phonebook, 3), QString());
    EXPECT_TRUE(phonebook->SpeedDialChanged(3));
    // Position 6 changed on the device alone, so the read takes it over without a mark. Position 3
    // keeps its mark because the device does not know of it yet, and 2 was changed by nobody.
    EXPECT_EQ(DialledNumber(*phonebook, 6), gainedAtRead);
    EXPECT_FALSE(phonebook->SpeedDialChanged(6));
    EXPECT_EQ(DialledNumber(*phonebook, 2), two);
    EXPECT_FALSE(phonebook->SpeedDialChanged(2));

    // Before the write: the device gains position 7; nothing else changes.
    ChangeOnDevice([&](TWinCEPhonebook &book) {
        for (int i = 0; i < book.Count(); ++i) {
            TSymbianPhonebookEntry *entry = book.GetEntry(i);
            if (TSymbianPhoneNumber *field = entry->Fields().FindValue(gainedAtWrite))
                book.SetSpeedDial(7, field);
        }
    }, GetParam());
    expectedKind = pbOpWrite;
    // A freed position is the one change to send, and it adds nothing to the count, so 0 is a good
    // result.
    EXPECT_GE(phonebook->WriteToPhone(true, 0, false), 0);
    EXPECT_FALSE(phonebook->SpeedDialChanged(3));

    TFreshRead fresh = FreshRead();
    EXPECT_EQ(DialledNumber(*fresh.Phonebook, 2), two);
    EXPECT_EQ(DialledNumber(*fresh.Phonebook, 3), QString());
    EXPECT_EQ(DialledNumber(*fresh.Phonebook, 6), gainedAtRead);
    // The phonebook under test has never read position 7 itself. A write that sent its whole table
    // would wipe it; sending just the marked position 3 leaves it in place.
    EXPECT_EQ(DialledNumber(*fresh.Phonebook, 7), gainedAtWrite);
}

// One position changed on both sides: the read keeps the user's, marked,
// and tells; the next write sends it.
TEST_P(WinCEPhonebookWriteTest, ASpeedDialChangedOnBothSidesKeepsTheUsersAndTellsIt)
{
    ReadDevice();
    const TSymbianPhoneNumber *theirs = UndialledNumber(*phonebook);
    ASSERT_NE(theirs, nullptr);
    const QString deviceNumber = theirs->ValueText();
    // The second number excludes the first, so the two sides really bind position 2 to different
    // numbers. With the same number there would be no conflict to settle.
    TSymbianPhoneNumber *ours = UndialledNumber(*phonebook, deviceNumber);
    ASSERT_NE(ours, nullptr);
    const QString userNumber = ours->ValueText();
    ChangeOnDevice([&](TWinCEPhonebook &book) {
        for (int i = 0; i < book.Count(); ++i) {
            if (TSymbianPhoneNumber *field = book.GetEntry(i)->Fields().FindValue(deviceNumber))
                book.SetSpeedDial(2, field);
        }
    }, GetParam());
    phonebook->SetSpeedDial(2, ours);

    expectedKind = pbOpRead;
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(DialledNumber(*phonebook, 2), userNumber);
    EXPECT_TRUE(phonebook->SpeedDialChanged(2));
    // The report names speed dials by position, written as text: position 2 appears as "2".
    EXPECT_EQ(phonebook->SpeedDialsReport.Names(TCopyDone::KeptBeside), QStringList{QStringLiteral("2")});

    expectedKind = pbOpWrite;
    EXPECT_GE(phonebook->WriteToPhone(true, 0, false), 0);
    EXPECT_FALSE(phonebook->SpeedDialChanged(2));
    // The write starts from the state the read agreed on, so position 2 is now a change of the
    // user's alone. It is sent, its mark goes and the report is empty again.
    EXPECT_EQ(phonebook->SpeedDialsReport.Names(TCopyDone::KeptBeside), QStringList());
    EXPECT_EQ(DialledNumber(*FreshRead().Phonebook, 2), userNumber);
}

// A write with no speed dial changed here leaves every one the device
// gained since the last read.
TEST_P(WinCEPhonebookWriteTest, AWriteLeavesTheSpeedDialsTheDeviceGained)
{
    ReadDevice();
    const TSymbianPhoneNumber *number = UndialledNumber(*phonebook);
    ASSERT_NE(number, nullptr);
    const QString gained = number->ValueText();
    ChangeOnDevice([&](TWinCEPhonebook &book) {
        for (int i = 0; i < book.Count(); ++i) {
            TSymbianPhonebookEntry *entry = book.GetEntry(i);
            if (TSymbianPhoneNumber *field = entry->Fields().FindValue(gained))
                book.SetSpeedDial(8, field);
        }
    }, GetParam());
    // An edited contact gives the write something to do, so the test covers a write that really
    // sends and not one that ends early for want of changes.
    phonebook->GetEntry(0)->SetLastName(S("Edited"));

    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 1);
    EXPECT_EQ(DialledNumber(*FreshRead().Phonebook, 8), gained);
}

} // namespace

namespace {

using WinCEPhonebookDeviceDeleteTest = WinCEPhonebookTransferTest;

TEST_F(WinCEPhonebookDeviceDeleteTest, AContactTheDeviceDeletedIsMadeAgainOnlyWhenTheUserSaysSo)
{
    // Three states: no question installed, the answer no, and the answer yes. They show in the
    // trace as -1, 0 and 1.
    for (const std::optional<bool> answer : {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
        SCOPED_TRACE(answer ? int(*answer) : -1);
        SetUp();
        ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        const int before = phonebook->Count();
        TSymbianPhonebookEntry *carl = Named(S("Carl"));
        ASSERT_NE(carl, nullptr);
        const qint32 id = carl->ID();
        ChangeOnDevice([](TWinCEPhonebook &book) { book.MarkDeleted(NamedIn(book, S("Carl"))); },
                       TWinCEAccessMode::Direct);
        carl->SetLastName(S("Neu"));
        QList<QStringList> asked;
        if (answer)
            phonebook->SetMakeAgainQuestion([&](const QStringList &names) {
                asked.append(names);
                return *answer;
            });

        // With no question installed nobody can agree, so that counts as a no.
        const bool made = answer.value_or(false);
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), made ? 1 : 0);
        // All names come in one call, so a single contact gives one list with one name. Without a
        // question the list stays empty.
        EXPECT_EQ(asked, answer ? QList<QStringList>{{carl->GetDisplayName()}} : QList<QStringList>());
        TFreshRead fresh = FreshRead();
        EXPECT_EQ(fresh.Phonebook->Count(), made ? before : before - 1);
        if (made) {
            ASSERT_NE(NamedIn(*fresh.Phonebook, S("Carl")), nullptr);
            EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Carl"))->GetLastName(), S("Neu"));
            // The old record is gone from the device, so the contact made again gets a new id;
            // keeping the old one would point at nothing.
            EXPECT_NE(carl->ID(), id);
            EXPECT_FALSE(carl->Changed);
        } else {
            EXPECT_EQ(NamedIn(*fresh.Phonebook, S("Carl")), nullptr);
            EXPECT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::NotMadeAgain),
                      QStringList{carl->GetDisplayName()});
            // An edit that was not sent keeps its mark and is named under NotMadeAgain, so the
            // user's version is still here and the user is told.
            EXPECT_TRUE(carl->Changed);
        }
        TearDown();
    }
}

TEST_F(WinCEPhonebookDeviceDeleteTest, ADeletionDoesNotTakeAContactTheDeviceChangedSince)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    const int before = phonebook->Count();
    ChangeOnDevice([](TWinCEPhonebook &book) { NamedIn(book, S("Carl"))->SetLastName(S("Later")); },
                   TWinCEAccessMode::Direct);
    // The name is noted while the entry is still in the phonebook; it is needed for the report
    // after the entry has been taken out.
    const QString name = Named(S("Carl"))->GetDisplayName();
    phonebook->RemoveEntry(Named(S("Carl")));

    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
    // The deletion meets a copy that differs from the one last agreed on, so it is not sent. The
    // contact is named as kept and the result is 0.
    EXPECT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside), QStringList{name});
    ASSERT_NE(NamedIn(*FreshRead().Phonebook, S("Carl")), nullptr);
    ASSERT_NE(Named(S("Carl")), nullptr);
    EXPECT_EQ(Named(S("Carl"))->GetLastName(), S("Later"));
    // One contact was taken out and the device's copy came in, so the count is back at before. The
    // deletion is settled and does not wait for the next write.
    EXPECT_EQ(phonebook->Count(), before);
    EXPECT_EQ(phonebook->DeletedCount(), 0);
}

} // namespace

namespace {

// The user's deletions meet the device's copy in the loop: only a copy the
// device still holds as the two last agreed on is deleted; one it changed
// since stays, comes in and is named; one it deleted too is done with.
struct TDeletionCase
{
    const char *Case;
    // Marked deleted (kept among the deleted items), else taken out.
    bool Marked;
    // What the device did to Carl since the last read.
    enum { Nothing, Changed, Deleted } Device;
    // The expected result of the write, where a deletion carried out on the device counts as 1.
    qint32 Written;
    bool Told;
    bool OnDeviceAfter;
};

class WinCEPhonebookDeletionTest : public WinCEPhonebookTransferTest,
                                   public ::testing::WithParamInterface<TDeletionCase>
{
};

TEST_P(WinCEPhonebookDeletionTest, ADeletionIsSentOnlyWhileTheDevicesCopyIsTheAgreedOne)
{
    const TDeletionCase &row = GetParam();
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    const int before = phonebook->Count();
    TSymbianPhonebookEntry *carl = Named(S("Carl"));
    ASSERT_NE(carl, nullptr);
    const QString name = carl->GetDisplayName();
    // The device's side changes first. The user's deletion then rests on the copy from the earlier
    // read, which is what makes the two meet.
    if (row.Device == TDeletionCase::Changed)
        ChangeOnDevice([](TWinCEPhonebook &book) { NamedIn(book, S("Carl"))->SetLastName(S("Later")); },
                       TWinCEAccessMode::Direct);
    else if (row.Device == TDeletionCase::Deleted)
        ChangeOnDevice([](TWinCEPhonebook &book) { book.RemoveEntry(NamedIn(book, S("Carl"))); },
                       TWinCEAccessMode::Direct);
    // A marked contact stays in the phonebook with its Deleted flag and is still counted; a
    // contact taken out is counted no more. The sum further down depends on this.
    if (row.Marked)
        phonebook->MarkDeleted(carl);
    else
        phonebook->RemoveEntry(carl);
    QList<QStringList> asked;
    // The question would say yes if it were asked. A contact deleted on both sides must not be
    // offered for making again, so the list has to stay empty in every row.
    phonebook->SetMakeAgainQuestion([&](const QStringList &names) {
        asked.append(names);
        return true;
    });

    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), row.Written);
    EXPECT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside),
              row.Told ? QStringList{name} : QStringList());
    EXPECT_EQ(asked, QList<QStringList>());
    EXPECT_EQ(phonebook->DeletedCount(), 0);
    // The device's copy stands on the device, and here beside the user's
    // deletion; nothing else is lost.
    TFreshRead fresh = FreshRead();
    const TSymbianPhonebookEntry *onDevice = NamedIn(*fresh.Phonebook, S("Carl"));
    EXPECT_EQ(onDevice != nullptr, row.OnDeviceAfter);
    if (onDevice) {
        EXPECT_EQ(onDevice->GetLastName(), S("Later"));
    }
    QList<const TSymbianPhonebookEntry *> carls;
    for (int i = 0; i < phonebook->Count(); ++i) {
        if (phonebook->GetEntry(i)->GetFirstName() == S("Carl"))
            carls.append(phonebook->GetEntry(i));
    }
    // Worked through: taken out and unchanged gives before - 1; taken out but changed on the
    // device gives before - 1 + 1 = before; marked and changed gives before + 1, the marked
    // contact and the device's copy side by side.
    EXPECT_EQ(phonebook->Count(), before - (row.Marked ? 0 : 1) + (row.OnDeviceAfter ? 1 : 0));
    for (const TSymbianPhonebookEntry *held : std::as_const(carls)) {
        // Up to two Carls can be here, one deleted by the user and one come in from the device.
        // The flag tells which rules apply: the deleted one has lost its device id, the other has
        // one and is unmarked.
        if (held->Deleted) {
            // The user's deletion: a contact of this computer now.
            EXPECT_TRUE(row.Marked);
            EXPECT_LE(held->ID(), 0);
            EXPECT_EQ(held->PhoneStorage(), 1);
            EXPECT_EQ(held->PreviousStorage, 3);
        } else {
            EXPECT_TRUE(row.OnDeviceAfter);
            EXPECT_EQ(held->GetLastName(), S("Later"));
            EXPECT_GT(held->ID(), 0);
            EXPECT_FALSE(held->Changed);
        }
    }
    EXPECT_EQ(carls.size(), (row.Marked ? 1 : 0) + (row.OnDeviceAfter ? 1 : 0));
}

// The last three rows repeat the first three with Marked set: how the user deletes changes what
// remains here, not what is sent. A count of 1 comes only where the device did nothing; where it
// deleted Carl too, nothing is left to send and nothing to tell.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinCEPhonebookDeletionTest,
    ::testing::Values(TDeletionCase{"TakenOutUnchanged", false, TDeletionCase::Nothing, 1, false, false},
                      TDeletionCase{"TakenOutChangedOnTheDevice", false, TDeletionCase::Changed, 0, true, true},
                      TDeletionCase{"TakenOutDeletedOnTheDevice", false, TDeletionCase::Deleted, 0, false, false},
                      TDeletionCase{"MarkedUnchanged", true, TDeletionCase::Nothing, 1, false, false},
                      TDeletionCase{"MarkedChangedOnTheDevice", true, TDeletionCase::Changed, 0, true, true},
                      TDeletionCase{"MarkedDeletedOnTheDevice", true, TDeletionCase::Deleted, 0, false, false}),
    [](const ::testing::TestParamInfo<TDeletionCase> &info) { return std::string(info.param.Case); });

} // namespace

namespace {

// A deletion or an edit the device did not take (it changed the contact
// since) leaves the contact's speed dials with it: here they follow the
// device's copy, which came in, as a read that keeps both binds them, and
// the device keeps them; a restart changes nothing.
enum class TKeptChange { Marked, TakenOut, Edited };

class WinCEPhonebookKeptChangeTest : public WinCEPhonebookTransferTest,
                                     public ::testing::WithParamInterface<TKeptChange>
{
};

TEST_P(WinCEPhonebookKeptChangeTest, TheSpeedDialsOfAContactKeptBesideFollowTheDevicesCopy)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_NE(Named(S("Anna")), nullptr);
    const QString two = DialledNumber(*phonebook, 2);
    ASSERT_FALSE(two.isEmpty());
    // The test stands on position 2 being Anna's, since hers is the contact both sides change.
    ASSERT_EQ(phonebook->GetSpeedDial(2)->Entry(), Named(S("Anna")));
    ChangeOnDevice([](TWinCEPhonebook &book) { NamedIn(book, S("Anna"))->SetLastName(S("Later")); },
                   TWinCEAccessMode::Direct);
    switch (GetParam()) {
    case TKeptChange::Marked:
        phonebook->MarkDeleted(Named(S("Anna")));
        break;
    case TKeptChange::TakenOut:
        phonebook->RemoveEntry(Named(S("Anna")));
        break;
    case TKeptChange::Edited:
        Named(S("Anna"))->SetLastName(S("Mine"));
        break;
    }

    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 0);
    ASSERT_EQ(phonebook->ContactsWriteReport.Names(TCopyDone::KeptBeside).size(), 1);
    // Used for the phonebook at work and for the one loaded after the restart, so both are held to
    // the same state. It checks the contact's last name because a marked or edited Anna may still
    // be here beside the device's copy.
    const auto dialsTheDevicesAnna = [&](const TWinCEPhonebook &book) {
        const TSymbianPhoneNumber *field = book.GetSpeedDial(2);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->Entry(), nullptr);
        EXPECT_EQ(field->ValueText(), two);
        EXPECT_EQ(field->Entry()->GetLastName(), S("Later"));
        EXPECT_FALSE(field->Entry()->Deleted);
        EXPECT_FALSE(book.SpeedDialChanged(2));
    };
    dialsTheDevicesAnna(*phonebook);
    EXPECT_EQ(DialledNumber(*FreshRead().Phonebook, 2), two);

    // After a restart the position is still the agreed one: the next write
    // leaves it out of nothing and sends nothing for it.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(phonebook->SaveToFolder(folder.path()));
    // A new phone knows nothing but what the folder holds, so the state agreed with the device
    // must have been saved along with the contacts.
    TWinCEPhone restarted;
    auto *book = dynamic_cast<TWinCEPhonebook *>(restarted.GetPhonebook());
    ASSERT_NE(book, nullptr);
    book->SetAccessMode(TWinCEAccessMode::Direct);
    ASSERT_TRUE(book->LoadFromFolder(folder.path(), true));
    dialsTheDevicesAnna(*book);
    // In the edited case the user's copy is still here, but it stands on the computer only, so
    // this write too has nothing to send.
    EXPECT_EQ(book->WriteToPhone(true, 0, false), 0);
    EXPECT_EQ(book->SpeedDialsLeftOut, QList<int>());
    EXPECT_EQ(DialledNumber(*FreshRead().Phonebook, 2), two);
}

std::string KeptChangeName(const ::testing::TestParamInfo<TKeptChange> &info)
{
    // The enum value is the index, so the names must keep the order of TKeptChange. A new kind of
    // change needs its name at the same place.
    const char *const names[] = {"Marked", "TakenOut", "Edited"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, WinCEPhonebookKeptChangeTest,
                         ::testing::Values(TKeptChange::Marked, TKeptChange::TakenOut, TKeptChange::Edited),
                         KeptChangeName);

} // namespace

namespace {

// A speed dial whose contact's number went, on either side, settled by the
// loop between copies: the side that dropped the number frees the position
// on the other; a position the device gave another number meanwhile is
// changed on both sides and keeps the user's, marked, and is told.
struct TDroppedDialCase
{
    const char *Case;
    // True when the phone under test drops the number that position 2 dials.
    bool DroppedHere;
    enum { Nothing, DropsNumber, DialsAnother } Device;
    // A read, else a write.
    bool Read;
    // The outcome for position 2: free here, still marked as changed here, and free on the device.
    bool FreeHere;
    bool MarkedHere;
    bool FreeOnDevice;
};

class WinCEPhonebookDroppedDialTest
    : public WinCEPhonebookTransferTest,
      public ::testing::WithParamInterface<std::tuple<TDroppedDialCase, TWinCEAccessMode>>
{
};

void DropDialledNumber(TWinCEPhonebook &book, int position)
{
    TSymbianPhoneNumber *field = book.GetSpeedDial(position);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->Entry(), nullptr);
    // The contact is fetched first, because the field is gone after DeleteField and can no longer
    // lead to it.
    TSymbianPhonebookEntry *entry = field->Entry();
    entry->Fields().DeleteField(entry->Fields().IndexOf(field));
    // As the contact's editor marks it.
    entry->Changed = true;
}

TEST_P(WinCEPhonebookDroppedDialTest, APositionWhoseNumberWentIsSettledByTheRule)
{
    const auto &[row, mode] = GetParam();
    ASSERT_TRUE(Play(mode == TWinCEAccessMode::Direct ? "wm-direct.json" : "wm5-library.json", mode));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_FALSE(DialledNumber(*phonebook, 2).isEmpty());
    // A number no position holds, chosen before either side changes anything, so that DialsAnother
    // gives position 2 a different number than it had.
    const TSymbianPhoneNumber *another = UndialledNumber(*phonebook, DialledNumber(*phonebook, 2));
    ASSERT_NE(another, nullptr);
    const QString anotherNumber = another->ValueText();
    if (row.Device == TDroppedDialCase::DropsNumber)
        ChangeOnDevice([](TWinCEPhonebook &book) { DropDialledNumber(book, 2); }, mode);
    else if (row.Device == TDroppedDialCase::DialsAnother)
        ChangeOnDevice([&](TWinCEPhonebook &book) {
            for (int i = 0; i < book.Count(); ++i) {
                if (TSymbianPhoneNumber *field = book.GetEntry(i)->Fields().FindValue(anotherNumber))
                    book.SetSpeedDial(2, field);
            }
        }, mode);
    // The user's side drops the number after the device has changed, so the phone under test still
    // works from its first read.
    if (row.DroppedHere)
        DropDialledNumber(*phonebook, 2);

    if (row.Read) {
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    } else {
        expectedKind = pbOpWrite;
        EXPECT_GE(phonebook->WriteToPhone(true, 0, false), 0);
    }
    EXPECT_EQ(DialledNumber(*phonebook, 2).isEmpty(), row.FreeHere);
    EXPECT_EQ(phonebook->SpeedDialChanged(2), row.MarkedHere);
    // A position that stays marked is also told, and one that is settled is not; one field of the
    // row therefore covers both.
    EXPECT_EQ(phonebook->SpeedDialsReport.Names(TCopyDone::KeptBeside),
              row.MarkedHere ? QStringList{QStringLiteral("2")} : QStringList());
    const QString onDevice = DialledNumber(*FreshRead().Phonebook, 2);
    // Looks at the device itself after the read or the write. Where it had been given another
    // number, the freed position must not have been sent over it.
    EXPECT_EQ(onDevice.isEmpty(), row.FreeOnDevice);
    if (row.Device == TDroppedDialCase::DialsAnother) {
        EXPECT_EQ(onDevice, anotherNumber);
    }
}

std::string DroppedDialName(const ::testing::TestParamInfo<std::tuple<TDroppedDialCase, TWinCEAccessMode>> &info)
{
    // Each case runs in both modes, so the mode is added to keep the test names unique, as gtest
    // requires.
    return std::string(std::get<0>(info.param).Case)
           + (std::get<1>(info.param) == TWinCEAccessMode::Direct ? "Direct" : "Library");
}

// Three cases in two modes make six tests. Where one side dropped the number, position 2 ends free
// on both sides without a mark. In the third case both sides changed it: here it is free and
// marked, while the device keeps its other number.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinCEPhonebookDroppedDialTest,
    ::testing::Combine(
        ::testing::Values(
            TDroppedDialCase{"DroppedHereWritten", true, TDroppedDialCase::Nothing, false, true, false, true},
            TDroppedDialCase{"DroppedOnTheDeviceRead", false, TDroppedDialCase::DropsNumber, true, true, false, true},
            TDroppedDialCase{"DroppedHereWhileTheDeviceDialsAnother", true, TDroppedDialCase::DialsAnother, false,
                             true, true, false}),
        ::testing::Values(TWinCEAccessMode::Direct, TWinCEAccessMode::Library)),
    DroppedDialName);

} // namespace

namespace {

// A number the user took out of a contact is taken off the device by the
// write, and the next read does not bring it back.
TEST_P(WinCEPhonebookWriteTest, ANumberTakenOutLeavesTheDeviceAndDoesNotComeBack)
{
    ReadDevice();
    const TSymbianPhoneNumber *number = UndialledNumber(*phonebook);
    ASSERT_NE(number, nullptr);
    TSymbianPhonebookEntry *holder = number->Entry();
    ASSERT_NE(holder, nullptr);
    // Name and number are copied out before the field is deleted, as the pointer to it is of no
    // use afterwards.
    const QString first = holder->GetFirstName();
    const QString gone = number->ValueText();
    holder->Fields().DeleteField(holder->Fields().IndexOf(number));
    holder->Changed = true;

    // The contact is sent as changed and counts 1. The number must then be missing from the
    // device's record and not merely from the phonebook here.
    EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 1);
    TFreshRead fresh = FreshRead();
    ASSERT_NE(NamedIn(*fresh.Phonebook, first), nullptr);
    EXPECT_EQ(NamedIn(*fresh.Phonebook, first)->Fields().FindValue(gone), nullptr);
    expectedKind = pbOpRead;
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_NE(Named(first), nullptr);
    // Reading into the same phonebook is the second half of the check: the number must not return
    // from the agreed copy or from the device. The contact is looked up anew by its first name.
    EXPECT_EQ(Named(first)->Fields().FindValue(gone), nullptr);
}

} // namespace
