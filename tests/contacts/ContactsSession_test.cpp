// The contacts as part of the phone session: every phone owns a contacts
// service, which keeps the caller groups, the contacts and the field labels
// in the phone's cache folder under the phone's password, loads them back in
// order, and reports a write that failed; a new phone's first read from the
// simulated agent is kept for the next run.

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsProgressTexts.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/EntryTexts.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kDigestA = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
const QString kDigestB = QStringLiteral("FEDCBA9876543210FEDCBA9876543210");

std::unique_ptr<TSymbianPhonebookEntry> NamedEntry(const QString &first, const QString &last)
{
    auto entry = std::make_unique<TSymbianPhonebookEntry>();
    entry->SetFirstName(first);
    entry->SetLastName(last);
    return entry;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files of the folder set aside as unreadable.
QStringList SetAside(const QString &folder, const QString &name)
{
    return QDir(folder).entryList({name + QStringLiteral("*.err")}, QDir::Files);
}

class ContactsSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterContactsService();
        QDir(PhonesFolder()).removeRecursively();
    }

    // A phone with two contacts, a caller group and a label, under
    // `password`. As read from the phone (`fromPhone`): the phone's ids, not
    // changed, the contacts not yet saved. Else the user's: local ids and
    // changed.
    static std::unique_ptr<TSymbianPhone> FilledPhone(const QString &imei, const QString &password,
                                                      bool fromPhone = false)
    {
        auto phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(imei);
        phone->SetPassword(password);
        phone->SetDataLoaded();
        T7650Phonebook *contacts = PhoneContacts(*phone);
        contacts->CallerGroupList().NewGroup(fromPhone ? 3 : 0, QStringLiteral("Familie"), fromPhone);
        const QStringList names[] = {{QStringLiteral("Anna"), QStringLiteral("Berg")},
                                     {QStringLiteral("Jörg"), QStringLiteral("Ærø")}};
        qint32 id = 5;
        for (const QStringList &name : names) {
            std::unique_ptr<TSymbianPhonebookEntry> entry = NamedEntry(name.at(0), name.at(1));
            if (fromPhone)
                entry->SetID(id++);
            contacts->AddEntry(std::move(entry), fromPhone);
        }
        if (fromPhone)
            contacts->SetSaved(false);
        contacts->FieldLabelList().Labels.append(TFieldLabelData{1, 0, QStringLiteral("Handy")});
        return phone;
    }

    static std::unique_ptr<TSymbianPhone> Reloaded(const QString &imei)
    {
        auto phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(imei);
        phone->LoadData(false);
        return phone;
    }
};

TEST_F(ContactsSessionTest, EveryPhoneOwnsOneContactsServiceThatKnowsItsPhone)
{
    RegisterContactsService();
    TSymbianPhone phone;
    ASSERT_EQ(phone.ServiceCount(), 1);
    T7650Phonebook *contacts = PhoneContacts(phone);
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(phone.GetPhonebook(), contacts);
    EXPECT_EQ(contacts->OwnerPhone(), &phone);
    EXPECT_EQ(contacts->System(), &phone.System());

    // The password keys both the contacts' file and the groups' file.
    phone.SetPassword(kDigestA);
    EXPECT_EQ(contacts->KeyText(), kDigestA.toLatin1());
    EXPECT_EQ(contacts->CallerGroupList().KeyText(), kDigestA.toLatin1());
}

TEST_F(ContactsSessionTest, AWritesNoticeNamesTheContactsItKeptBesideOrDidNotMakeAgain)
{
    TSymbianPhone phone;
    T7650Phonebook *contacts = PhoneContacts(phone);
    const IEntryTexts &texts = PhonebookEntryTexts();
    EXPECT_FALSE(texts.ResultIsNotice(pbOpWrite, 1, &phone));

    contacts->ContactsWriteReport.Add(TCopyDone::KeptBeside, QStringLiteral("Anna Berg"));
    contacts->ContactsWriteReport.Add(TCopyDone::NotMadeAgain, QStringLiteral("Jörg Ærø"));
    EXPECT_TRUE(texts.ResultIsNotice(pbOpWrite, 1, &phone));
    const QString text = texts.ResultText(pbOpWrite, 1, &phone);
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Berg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Jörg Ærø"))) << text.toStdString();
    // The advice goes through the phone's copy: the user's own, moved to
    // the phone's memory, would go there as a second contact.
    EXPECT_FALSE(text.contains(QStringLiteral("\"Phone memory\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("into the phone's copy"))) << text.toStdString();
    // A failed write tells its failure, not what it kept.
    EXPECT_FALSE(texts.ResultIsNotice(pbOpWrite, pbSaveContactError, &phone));
}

TEST_F(ContactsSessionTest, ContactsGroupsAndLabelsSurviveASaveAndAReload)
{
    const QString imei = QStringLiteral("350000000000101");
    std::unique_ptr<TSymbianPhone> phone = FilledPhone(imei, kDigestA);
    EXPECT_TRUE(phone->IsModified());
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();
    const QString folder = phone->GetDataDir();
    for (const char *name : {"PB.dat", "CallerGroups.dat", "DefLabels.dat"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(name))) << name;
    // Keyed: the names are not in the file as they are.
    EXPECT_FALSE(ReadBytes(folder + QStringLiteral("/PB.dat")).contains("Anna"));

    std::unique_ptr<TSymbianPhone> back = Reloaded(imei);
    EXPECT_TRUE(back->IsLocked());
    T7650Phonebook *contacts = PhoneContacts(*back);
    ASSERT_EQ(contacts->Count(), 2);
    EXPECT_EQ(contacts->GetEntry(0)->GetFirstName(), QStringLiteral("Anna"));
    EXPECT_EQ(contacts->GetEntry(1)->GetLastName(), QStringLiteral("Ærø"));
    ASSERT_EQ(contacts->CallerGroupList().Count(), 1);
    EXPECT_EQ(contacts->CallerGroupList().GetGroup(0)->Name(), QStringLiteral("Familie"));
    EXPECT_EQ(contacts->FieldLabelList().GetFieldLabel(1, 0), QStringLiteral("Handy"));
    // The contacts made here were never written to the phone: after the
    // restart they are still to be written.
    EXPECT_TRUE(contacts->GetEntry(0)->Changed);
    EXPECT_TRUE(contacts->GetEntry(1)->Changed);
    EXPECT_TRUE(back->IsModified());
    // Once they are written, nothing else is left to write back.
    contacts->GetEntry(0)->Changed = false;
    contacts->GetEntry(1)->Changed = false;
    EXPECT_FALSE(back->IsModified());
    EXPECT_TRUE(back->IsSaved());

    // A change to a group alone is a change of the phone.
    contacts->CallerGroupList().NewGroup(0, QStringLiteral("Arbeit"), false);
    EXPECT_TRUE(back->IsModified());
}

TEST_F(ContactsSessionTest, AFileUnderAnotherPasswordIsSetAsideNotOverwritten)
{
    const QString imei = QStringLiteral("350000000000102");
    ASSERT_TRUE(FilledPhone(imei, kDigestA)->SaveToDisk(false));
    const QString folder = PhoneDataFolder::PathOf(imei);
    const QByteArray contactsBytes = ReadBytes(folder + QStringLiteral("/PB.dat"));
    const QByteArray groupsBytes = ReadBytes(folder + QStringLiteral("/CallerGroups.dat"));
    ASSERT_FALSE(contactsBytes.isEmpty());
    {
        // The phone's basic information now names another password.
        TSymbianPhone other;
        other.SetIMEI(imei);
        other.SetPassword(kDigestB);
        EXPECT_FALSE(other.SaveToDisk(false));
        EXPECT_TRUE(other.LastSaveError().isEmpty());
    }

    std::unique_ptr<TSymbianPhone> back = Reloaded(imei);
    EXPECT_EQ(back->GetPassword(), kDigestB);
    T7650Phonebook *contacts = PhoneContacts(*back);
    EXPECT_EQ(contacts->Count(), 0);
    EXPECT_EQ(contacts->CallerGroupList().Count(), 0);
    const QStringList asideContacts = SetAside(folder, QStringLiteral("PB.dat"));
    const QStringList asideGroups = SetAside(folder, QStringLiteral("CallerGroups.dat"));
    ASSERT_EQ(asideContacts.size(), 1);
    ASSERT_EQ(asideGroups.size(), 1);

    // Saving writes new files; the unreadable ones stay as they were.
    ASSERT_TRUE(back->SaveToDisk(true)) << back->LastSaveError().toStdString();
    EXPECT_EQ(ReadBytes(folder + QLatin1Char('/') + asideContacts.first()), contactsBytes);
    EXPECT_EQ(ReadBytes(folder + QLatin1Char('/') + asideGroups.first()), groupsBytes);
    EXPECT_NE(ReadBytes(folder + QStringLiteral("/PB.dat")), contactsBytes);
}

TEST_F(ContactsSessionTest, AFailedWriteMakesTheSaveFalseWithItsReason)
{
    // Each file in turn cannot be replaced: a folder holds its name, which
    // no rename overwrites, even for root. The others are written all the
    // same.
    const char *order[] = {"CallerGroups.dat", "PB.dat", "DefLabels.dat"};
    for (int blocked = 0; blocked < 3; ++blocked) {
        SCOPED_TRACE(order[blocked]);
        const QString imei = QStringLiteral("35000000000011%1").arg(blocked);
        const QString folder = PhoneDataFolder::PathOf(imei);
        ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(order[blocked])));
        std::unique_ptr<TSymbianPhone> phone = FilledPhone(imei, QString(), true);

        EXPECT_FALSE(phone->SaveToDisk(false));
        EXPECT_FALSE(phone->LastSaveError().isEmpty());
        EXPECT_FALSE(phone->IsSaved());
        for (int i = 0; i < 3; ++i) {
            if (i == blocked)
                continue;
            EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(order[i])).isFile()) << order[i];
        }
    }
}

TEST_F(ContactsSessionTest, SavedContactsAreWrittenAgainOnlyWhenForced)
{
    const QString imei = QStringLiteral("350000000000103");
    std::unique_ptr<TSymbianPhone> phone = FilledPhone(imei, kDigestA, true);
    ASSERT_TRUE(phone->SaveToDisk(false));
    EXPECT_TRUE(phone->IsSaved());
    const QString folder = phone->GetDataDir();
    for (const char *name : {"PB.dat", "CallerGroups.dat", "DefLabels.dat"})
        ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + QLatin1String(name))) << name;

    // Groups and labels are written every time; unchanged contacts are not.
    ASSERT_TRUE(phone->SaveToDisk(false));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/PB.dat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/CallerGroups.dat")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/DefLabels.dat")));
    ASSERT_TRUE(phone->SaveToDisk(true));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/PB.dat")));
}

TEST_F(ContactsSessionTest, ANewPhonesFirstReadIsSavedAndComesBackInTheNextRun)
{
    PhoneSim sim(PhoneDescription::Load(QStringLiteral(PHONESIM_PHONES_DIR "/contacts.json")));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    auto link = std::make_unique<TComReader>();
    ASSERT_TRUE(link->OpenDevice(sim.SlavePath(), false));
    const QString imei = link->GetIMEI();
    ASSERT_FALSE(imei.isEmpty());

    // Met for the first time, as the main window takes it in.
    TSymbianPhoneList phones;
    std::unique_ptr<IPhone> made = phones.CreatePhone(imei, false);
    made->Attach(link.release());
    ASSERT_TRUE(made->IsConnected());
    made->SetDataLoaded();
    TSymbianPhone *phone = phones.GetPhone(phones.Add(std::move(made)));
    T7650Phonebook *contacts = PhoneContacts(*phone);
    ASSERT_EQ(contacts->Transport(), phone->Transport());

    ASSERT_EQ(contacts->ReadFromPhone(pbPhoneMemory, false), pbDone);
    const int count = contacts->Count();
    ASSERT_GT(count, 0);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(contacts->GetEntry(i)->GetLastName());
    const int groups = contacts->CallerGroupList().Count();
    ASSERT_GT(groups, 0);
    EXPECT_TRUE(phones.SaveAll());
    phone->Disconnect();
    sim.Stop();

    TSymbianPhoneList later;
    later.LoadPhones(false);
    ASSERT_EQ(later.Count(), 1);
    T7650Phonebook *back = PhoneContacts(*later.GetPhone(0));
    ASSERT_EQ(back->Count(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(back->GetEntry(i)->GetLastName(), names.at(i));
    EXPECT_EQ(back->CallerGroupList().Count(), groups);
    EXPECT_FALSE(later.GetPhone(0)->IsModified());
}

} // namespace
