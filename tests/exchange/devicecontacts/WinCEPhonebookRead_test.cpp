// Reading a stand-in device's phonebook, over its databases and through
// its library: what the list holds afterwards, merged local contacts,
// pictures, speed dials, a cancel and an empty device.

#include "exchange/devicecontacts/WinCEPhonebookRig.h"

#include "winmobile/WinCESpeedDials.h"
#include "winmobile/llWMAgent.h"

#include <QDate>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using WinCEPhonebookReadTest = WinCEPhonebookTransferTest;

// The rig's Play and callbacks drive the read. ReadFromPhone returns 0 for a whole read, while the
// number of contacts, here 3, goes to OnFinish, where ExpectReadWhole looks for it.
TEST_F(WinCEPhonebookReadTest, TheDatabasesFillThePhonebookWithPicturesAndSpeedDials)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 0);
    ExpectReadWhole(3);
    // Each pair is index then total. The index counts from 1, so the last report is {3, 3} and not
    // {2, 3}.
    EXPECT_EQ(progress, (QList<std::pair<qint32, qint32>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_NE(Named(S("Иван")), nullptr);
    EXPECT_EQ(Named(S("Иван"))->GetLastName(), S("Петров"));
    EXPECT_EQ(Named(S("Anna"))->ID(), 4097);
    ASSERT_NE(Named(S("Anna"))->GetPicture(), nullptr);
    EXPECT_FALSE(Named(S("Anna"))->GetPicture()->isNull());
    // A contact without a picture gives a null pointer, not an empty bitmap.
    EXPECT_EQ(Named(S("Carl"))->GetPicture(), nullptr);
    // Speed dial 2 names Anna's mobile; 3 Ivan's.
    ASSERT_NE(phonebook->GetSpeedDial(2), nullptr);
    EXPECT_EQ(phonebook->GetSpeedDial(2)->ValueText(), S("+4917011111"));
    // Pointers are compared, so the dial must be bound to the very entry in the list and not to a
    // copy with the same number.
    EXPECT_EQ(phonebook->GetSpeedDial(2)->Entry(), Named(S("Anna")));
    ASSERT_NE(phonebook->GetSpeedDial(3), nullptr);
    EXPECT_EQ(phonebook->GetSpeedDial(3)->Entry(), Named(S("Иван")));
    // Binding the dials during a read must not count as the user's change, for the keys left empty
    // as well.
    for (int key = 2; key <= 9; ++key)
        EXPECT_FALSE(phonebook->SpeedDialChanged(key)) << key;
}

TEST_F(WinCEPhonebookReadTest, TheLibraryFillsThePhonebookWithPicturesAndSpeedDials)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 0);
    ExpectReadWhole(12);
    // Asserted first because last() on an empty list is undefined.
    ASSERT_EQ(progress.size(), 12);
    EXPECT_EQ(progress.last(), (std::pair<qint32, qint32>{12, 12}));
    TSymbianPhonebookEntry *anna = Named(S("Anna"));
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->ID(), 20481);
    EXPECT_EQ(anna->DeviceDisplayName, S("Anna Berg"));
    // The device's own company text wins over the written one.
    EXPECT_EQ(anna->GetCompany(), S("Nordwerk GmbH"));
    // Birthdays are held as days since 30 December 1899. 10 January 1960 is day 21925.
    EXPECT_EQ(anna->GetBirthday(), double(QDate(1899, 12, 30).daysTo(QDate(1960, 1, 10))));
    ASSERT_NE(anna->GetPicture(), nullptr);
    EXPECT_FALSE(anna->GetPicture()->isNull());
    EXPECT_EQ(Named(S("Clara"))->GetPicture(), nullptr);
    EXPECT_EQ(Named(S("Lev"))->GetLastName(), S("Толстой"));
    const TSymbianPhoneNumber *mobile = anna->Fields().FindKind(FieldKind::Mobile, FieldLocation::General);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->ValueText(), S("+49170000001"));
    EXPECT_TRUE(mobile->GetDefaultCall());
    ASSERT_NE(phonebook->GetSpeedDial(9), nullptr);
    EXPECT_EQ(phonebook->GetSpeedDial(9)->Entry(), Named(S("Lev")));
    EXPECT_EQ(phonebook->GetSpeedDial(4), nullptr);
    for (int key = 2; key <= 9; ++key)
        EXPECT_FALSE(phonebook->SpeedDialChanged(key)) << key;
}

TEST_F(WinCEPhonebookReadTest, ARecordIsBoundByItsIdAndTheUsersUnwrittenWorkSurvivesARead)
{
    // Each row gives the device, the way to reach it, the contact to rename and the id Anna has
    // there.
    for (const auto &[device, mode, renamed, id] :
         {std::tuple{"wm-direct.json", TWinCEAccessMode::Direct, "Carl", 4097},
          std::tuple{"wm5-library.json", TWinCEAccessMode::Library, "Clara", 20481}}) {
        SCOPED_TRACE(device);
        // The framework has already run SetUp once. Each round runs it again, before Play, because
        // the TearDown that ends a round leaves phonebook null.
        SetUp();
        // SetUp does not reset this, and the round before left it at pbOpWrite.
        expectedKind = pbOpRead;
        ASSERT_TRUE(Play(device, mode));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        const int onDevice = phonebook->Count();
        // An unwritten edit, a rename, and a new contact that looks like one
        // the device holds.
        TSymbianPhonebookEntry *edited = Named(S("Anna"));
        ASSERT_NE(edited, nullptr);
        ASSERT_EQ(edited->ID(), id);
        edited->SetLastName(S("Bergman"));
        TSymbianPhonebookEntry *renamedHere = Named(QString::fromUtf8(renamed));
        ASSERT_NE(renamedHere, nullptr);
        // The id is noted before the rename: it is the link to the device's record that has to
        // outlast the changed name.
        const qint32 renamedId = renamedHere->ID();
        renamedHere->SetFirstName(S("Karl"));
        TSymbianPhonebookEntry *lookAlike = AddLocal(S("Anna"), S("Berg"));
        // Storage 0 is the value that contacts read from the device carry. AddLocal alone does not
        // settle it, so the test puts the contact there for the next write to send.
        lookAlike->SetStorage(0);
        const qint32 newId = lookAlike->ID();

        // The second pass shows that a read does not use up what protects the edits. If the first
        // one took the edited contacts for the device's own state, the second would lose the
        // changes or clear Changed.
        for (int read = 0; read < 2; ++read) {
            SCOPED_TRACE(read);
            ASSERT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 0);
            // One more than the device holds: the new Anna Berg is not merged with the device's
            // Anna, although the names agree.
            EXPECT_EQ(phonebook->Count(), onDevice + 1);
            EXPECT_EQ(edited->GetLastName(), S("Bergman"));
            EXPECT_EQ(edited->ID(), id);
            EXPECT_TRUE(edited->Changed);
            EXPECT_EQ(edited->PhoneStorage(), 0);
            EXPECT_EQ(renamedHere->GetFirstName(), S("Karl"));
            EXPECT_EQ(renamedHere->ID(), renamedId);
            EXPECT_TRUE(renamedHere->Changed);
            EXPECT_EQ(renamedHere->PhoneStorage(), 0);
            // Matching by name would have brought the device's record back under its old name,
            // beside the renamed contact.
            EXPECT_EQ(Named(QString::fromUtf8(renamed)), nullptr);
            EXPECT_EQ(lookAlike->ID(), newId);
            EXPECT_TRUE(lookAlike->Changed);
            EXPECT_EQ(lookAlike->PhoneStorage(), 0);
            // The device's records did not change between the reads, so there is no conflict to
            // name.
            EXPECT_EQ(phonebook->ContactsReport.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}),
                      QStringList());
        }
        // All three reach the device at the next write.
        expectedKind = pbOpWrite;
        // With true only changed contacts are sent: the edited Anna, the renamed contact and the
        // new one make 3.
        EXPECT_EQ(phonebook->WriteToPhone(true, 0, false), 3);
        // Read through a phone of its own, so the list shows what the device holds and nothing
        // that lives only in this phonebook.
        TFreshRead fresh = FreshRead();
        ASSERT_EQ(fresh.Phonebook->Count(), onDevice + 1);
        EXPECT_NE(NamedIn(*fresh.Phonebook, S("Karl")), nullptr);
        EXPECT_EQ(NamedIn(*fresh.Phonebook, QString::fromUtf8(renamed)), nullptr);
        int annas = 0;
        QStringList lastNames;
        for (int i = 0; i < fresh.Phonebook->Count(); ++i) {
            if (fresh.Phonebook->GetEntry(i)->GetFirstName() == S("Anna")) {
                ++annas;
                lastNames << fresh.Phonebook->GetEntry(i)->GetLastName();
            }
        }
        EXPECT_EQ(annas, 2);
        // Sorted so that the check does not depend on the order in which the device lists the two.
        lastNames.sort();
        EXPECT_EQ(lastNames, (QStringList{S("Berg"), S("Bergman")}));
        TearDown();
    }
}

TEST_F(WinCEPhonebookReadTest, ADeviceWithoutContactsLeavesTheUsersNewContactAsItIs)
{
    QJsonObject description = DeviceSimRig::Description("wm5-library.json");
    QJsonObject library = description[u"Library"].toObject();
    library[u"Contacts"] = QJsonArray();
    library[u"SpeedDials"] = QJsonArray();
    // Qt's toObject() and toArray() return copies, so a changed inner object has no effect until
    // it is put back into its parent.
    description[u"Library"] = library;
    DeviceSimRig rig;
    // Play takes a device file's name. A description changed in memory is loaded through a rig
    // object instead, with the access mode set by hand.
    phonebook->SetAccessMode(TWinCEAccessMode::Library);
    ASSERT_TRUE(rig.Load(description));
    TSymbianPhonebookEntry *kept = AddLocal(S("Otto"), S("Only"));
    kept->SetStorage(0);
    EXPECT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 0);
    // An empty device still ends in a finished read with a count of 0, unlike an absent device,
    // for which OnFinish is not called.
    EXPECT_EQ(finished, QList<qint32>{0});
    ASSERT_EQ(phonebook->Count(), 1);
    // Never written to the device: still the user's new contact, to be sent.
    EXPECT_EQ(kept->PhoneStorage(), 0);
    EXPECT_TRUE(kept->Changed);
}

TEST_F(WinCEPhonebookReadTest, ACancelEndsTheReadAsInterrupted)
{
    for (auto mode : {TWinCEAccessMode::Direct, TWinCEAccessMode::Library}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        // Set after SetUp, which puts it back to -1. The rig's progress handler then asks to stop
        // at the second contact.
        cancelAt = 2;
        ASSERT_TRUE(Play(mode == TWinCEAccessMode::Direct ? "wm-direct.json" : "wm5-library.json", mode));
        // The return value is the negated code, while OnFinish receives the same code as a
        // positive number.
        EXPECT_EQ(phonebook->ReadFromPhone(0, false, callbacks), -pbInterrupted);
        EXPECT_EQ(finished, QList<qint32>{pbInterrupted});
        // The report that asked for the cancel is counted, and none follows it.
        EXPECT_EQ(progress.size(), 2);
        // An interrupted read leaves no trace of having taken place: neither the flag nor the time
        // of the last read is set.
        EXPECT_FALSE(phonebook->WasReadFromPhone());
        EXPECT_FALSE(phonebook->LastRead().isValid());
        EXPECT_FALSE(phone->BasicInfo().Busy);
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
        TearDown();
    }
}

TEST_F(WinCEPhonebookReadTest, ThePreferredFirstNameWinsAndOnlyPlausibleBirthdaysAreAdded)
{
    QJsonObject description = DeviceSimRig::Description("wm5-library.json");
    QJsonObject library = description[u"Library"].toObject();
    QJsonArray contacts = library[u"Contacts"].toArray();
    QJsonObject first = contacts[0].toObject();
    QJsonObject strings = first[u"Strings"].toObject();
    // Only the text read from the device is replaced. The written first name stays in the
    // description, so finding Annika and no Anna shows which of the two wins.
    strings[u"ReadFirstName"] = S("Annika");
    first[u"Strings"] = strings;
    first.remove(u"Birthday");
    contacts[0] = first;
    QJsonObject second = contacts[1].toObject();
    // The first day count that is dropped. 949000 days after 30 December 1899 falls in the year
    // 4498, and Boris ends with 0, the same as Annika, who has no birthday at all.
    second[u"Birthday"] = QDate(1899, 12, 30).addDays(949000).toString(Qt::ISODate);
    contacts[1] = second;
    QJsonObject third = contacts[2].toObject();
    // One day less is still accepted, so Clara keeps 948999. The two rows together fix the limit
    // exactly.
    third[u"Birthday"] = QDate(1899, 12, 30).addDays(948999).toString(Qt::ISODate);
    contacts[2] = third;
    library[u"Contacts"] = contacts;
    description[u"Library"] = library;
    DeviceSimRig rig;
    phonebook->SetAccessMode(TWinCEAccessMode::Library);
    ASSERT_TRUE(rig.Load(description));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 0);
    EXPECT_EQ(Named(S("Anna")), nullptr);
    ASSERT_NE(Named(S("Annika")), nullptr);
    EXPECT_EQ(Named(S("Annika"))->GetBirthday(), 0);
    EXPECT_EQ(Named(S("Boris"))->GetBirthday(), 0);
    EXPECT_EQ(Named(S("Clara"))->GetBirthday(), 948999);
}

TEST_F(WinCEPhonebookReadTest, NoDeviceReadsNothingAndSaysNothing)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    // Taken away only after Play has succeeded, so the read itself is what meets the missing
    // device.
    DeviceSimRig::SetPresent(false);
    AddLocal(S("Otto"), S("Only"))->SetStorage(0);
    EXPECT_EQ(phonebook->ReadFromPhone(0, false, callbacks), 1); // the speed dials could not be read
    EXPECT_TRUE(finished.isEmpty());
    // A read that never reached the device must not take the contact for one the device has lost
    // and move it to the computer's storage.
    EXPECT_EQ(phonebook->GetEntry(0)->PhoneStorage(), 0);
    EXPECT_FALSE(phone->BasicInfo().Busy);
}

} // namespace

namespace {

TEST_F(WinCEPhonebookReadTest, ADeviceThatGoesMidwayLeavesTheContactsNotReachedAsTheyWere)
{
    for (auto mode : {TWinCEAccessMode::Direct, TWinCEAccessMode::Library}) {
        SCOPED_TRACE(int(mode));
        SetUp();
        ASSERT_TRUE(Play(mode == TWinCEAccessMode::Direct ? "wm-direct.json" : "wm5-library.json", mode));
        ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
        const int contacts = phonebook->Count();
        TSymbianPhonebookEntry *local = AddLocal(S("Otto"), S("Only"));
        // Storage 1 marks a contact of this computer, so the checks below can tell it from the
        // device's contacts at storage 0.
        local->SetStorage(1);
        // Replaces the handler SetUp installs, so it has to be set again in each round. The device
        // disappears once the first contact is reported, and the read fails on a later one.
        callbacks.OnProgress = [](IPhone *, int, int, qint32, qint32 index, qint32, bool &) {
            if (index == 1)
                DeviceSimRig::SetPresent(false);
        };
        EXPECT_EQ(phonebook->ReadFromPhone(0, false, callbacks), -pbReadContactError);
        EXPECT_EQ(finished, QList<qint32>{pbReadContactError});
        ASSERT_EQ(phonebook->Count(), contacts + 1);
        // The local contact was added last, so the first entries are those of the device. They
        // keep storage 0 even though the broken read did not reach them all.
        for (int i = 0; i < contacts; ++i)
            EXPECT_EQ(phonebook->GetEntry(i)->PhoneStorage(), 0) << i;
        EXPECT_EQ(local->PhoneStorage(), 1);
        EXPECT_EQ(DeviceSimRig::OpenConnections(), 0);
        EXPECT_FALSE(phone->BasicInfo().Busy);
        TearDown();
    }
}

} // namespace

namespace {

TEST_F(WinCEPhonebookReadTest, WithoutAContactsReaderBothTransfersCannotOpenTheDatabase)
{
    // Built on an empty TWinCEDevice, so this phonebook has no contacts reader. It borrows the
    // fixture's phone and callbacks.
    TWinCEPhonebook readerless(*phone, TWinCEDevice{});
    readerless.SetAccessMode(TWinCEAccessMode::Direct);
    // This code is returned as it stands, not negated as for an interrupted read, and OnFinish
    // gets the same value.
    EXPECT_EQ(readerless.ReadFromPhone(0, false, callbacks), pbOpenDatabaseError);
    expectedKind = pbOpWrite;
    EXPECT_EQ(readerless.WriteToPhone(true, 0, false, callbacks), pbOpenDatabaseError);
    EXPECT_EQ(finished, (QList<qint32>{pbOpenDatabaseError, pbOpenDatabaseError}));
}

} // namespace

namespace {

TEST_F(WinCEPhonebookReadTest, RecordsThatCannotBeReadArePassedOverSilently)
{
    ASSERT_TRUE(Play("wm5-library.json", TWinCEAccessMode::Library));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_EQ(phonebook->Count(), 12);
    // Answers cut after 8 bytes keep the contact count and lose every
    // contact's id.
    callbacks.OnError = [](IPhone *, int, int, qint32, qint32 &) { ADD_FAILURE() << "no record error is reported"; };
    DeviceSimRig::ShapeAnswers(3, 8);
    {
        // Checks the premise: the cut answers still announce 12 contacts, so the read below has
        // records to pass over. The connection is closed again before that read starts.
        TRAPIConnection connection;
        ASSERT_TRUE(connection.Connect());
        TWinCEAgent agent;
        agent.Connection = &connection;
        ASSERT_EQ(agent.fGetItemsCount(CEItemRequest::Contacts), 12u);
        connection.Disconnect();
    }
    // The result is kept and checked only after the answers are whole again, since the shaping is
    // set on the class and would reach beyond this read.
    const qint32 result = phonebook->ReadFromPhone(0, false, callbacks);
    DeviceSimRig::ShapeAnswers(0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(finished, QList<qint32>{0});
    EXPECT_TRUE(progress.isEmpty());
    // Unreadable records are not taken for deleted ones: the 12 contacts of the earlier read stay.
    EXPECT_EQ(phonebook->Count(), 12);
}

} // namespace

namespace {

TEST_F(WinCEPhonebookReadTest, SpeedDialsAreBoundByTheirNumbersPropertyIdentifier)
{
    // Key 2 names Anna's second mobile number's identifier (read as her
    // mobile), key 3 Ivan's first name's (no number: left empty).
    QJsonObject description = DeviceSimRig::Description("wm-direct.json");
    QJsonArray volumes = description[u"Volumes"].toArray();
    QJsonObject volume = volumes[0].toObject();
    QJsonObject databases = volume[u"Databases"].toObject();
    QJsonObject speed = databases[u"speed.db"].toObject();
    QJsonArray records = speed[u"Records"].toArray();
    // Points one speed dial record at another contact and property by replacing the data of its
    // property 0006. The changed copies are then stored back level by level.
    const auto relink = [&](int index, std::uint32_t contact, std::uint16_t property) {
        QJsonObject record = records[index].toObject();
        QJsonArray properties = record[u"Properties"].toArray();
        for (qsizetype i = 0; i < properties.size(); ++i) {
            QJsonArray value = properties[i].toArray();
            if (value[0].toString() == u"0006")
                value[2] = QString::fromLatin1(SpeedDialLinkBlock(contact, property).toHex());
            properties[i] = value;
        }
        record[u"Properties"] = properties;
        records[index] = record;
    };
    // 14877 is 0x3A1D, a property of contact 4097, Anna.
    relink(0, 4097, 14877);
    relink(1, 4098, 0x3A06);
    speed[u"Records"] = records;
    databases[u"speed.db"] = speed;
    volume[u"Databases"] = databases;
    volumes[0] = volume;
    description[u"Volumes"] = volumes;
    DeviceSimRig rig;
    phonebook->SetAccessMode(TWinCEAccessMode::Direct);
    ASSERT_TRUE(rig.Load(description));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    ASSERT_NE(phonebook->GetSpeedDial(2), nullptr);
    EXPECT_EQ(phonebook->GetSpeedDial(2)->Entry(), Named(S("Anna")));
    // The dial is bound to a number field and not merely to the contact.
    EXPECT_EQ(phonebook->GetSpeedDial(2)->GetKind(), FieldKind::Mobile);
    EXPECT_EQ(phonebook->GetSpeedDial(3), nullptr);
}

} // namespace

namespace {

// The copy the two last agreed on is kept with the contacts: after a
// restart a read still tells the device's later change from the user's.
TEST_F(WinCEPhonebookReadTest, TheAgreedCopyOutlivesARestart)
{
    ASSERT_TRUE(Play("wm-direct.json", TWinCEAccessMode::Direct));
    ASSERT_EQ(phonebook->ReadFromPhone(0, false), 0);
    const int onDevice = phonebook->Count();
    // Anna will differ on both sides and Carl only here. The read after the restart can tell these
    // cases apart only by the copy saved with the contacts.
    Named(S("Anna"))->SetLastName(S("Bergman"));
    Named(S("Carl"))->SetLastName(S("Here"));
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Saved before the device changes, so the folder knows nothing of the other program's edit.
    ASSERT_TRUE(phonebook->SaveToFolder(folder.path()));
    {
        // Another program changes Anna on the device meanwhile.
        TFreshRead other = FreshRead();
        NamedIn(*other.Phonebook, S("Anna"))->SetFirstName(S("Anna-P"));
        ASSERT_EQ(other.Phonebook->WriteToPhone(true, 0, false), 1);
    }

    TWinCEPhone restarted;
    auto *book = dynamic_cast<TWinCEPhonebook *>(restarted.GetPhonebook());
    ASSERT_NE(book, nullptr);
    book->SetAccessMode(TWinCEAccessMode::Direct);
    ASSERT_TRUE(book->LoadFromFolder(folder.path(), true));
    ASSERT_EQ(book->ReadFromPhone(0, false), 0);
    // Anna: both kept and named; Carl: the user's edit stays to be written.
    EXPECT_EQ(book->Count(), onDevice + 1);
    // Only Anna is named, since both sides changed her. Carl's record still equals the agreed
    // copy, so his edit raises no conflict.
    EXPECT_EQ(book->ContactsReport.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}),
              QStringList{NamedIn(*book, S("Anna"))->GetDisplayName()});
    EXPECT_TRUE(NamedIn(*book, S("Anna"))->Changed);
    // The user's version moves to the computer's storage, while the device's version stands beside
    // it as Anna-P with the old last name.
    EXPECT_EQ(NamedIn(*book, S("Anna"))->PhoneStorage(), 1);
    ASSERT_NE(NamedIn(*book, S("Anna-P")), nullptr);
    EXPECT_EQ(NamedIn(*book, S("Anna-P"))->GetLastName(), S("Berg"));
    EXPECT_TRUE(NamedIn(*book, S("Carl"))->Changed);
    EXPECT_EQ(NamedIn(*book, S("Carl"))->PhoneStorage(), 0);
    EXPECT_EQ(NamedIn(*book, S("Carl"))->GetLastName(), S("Here"));
}

} // namespace
