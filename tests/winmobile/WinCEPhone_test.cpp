// The mobile-device phone over the stand-in device library: its access mode
// and texts, its subtree, its cache folder's "BasicInfo.dat", the poll that
// notices a lost device, and a device lost inside a contacts operation.

#include "winmobile/WinCEPhone.h"

#include "link/phone/PhoneServiceFactories.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "winmobile/DeviceSimRig.h"
#include "winmobile/WinCEBasicInfo.h"

#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The contacts service as the phone sees it: a role, the access mode it is
// handed, and nothing on disk.
class MobileTestPhonebook : public TPhoneService, public IWinCEPhonebook
{
public:
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Contacts; }
    // The transport and disk methods do nothing, so what these tests see on disk or on the
    // connection comes from the phone itself.
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    // Reports success without writing, so a failed save in these tests is the phone's own failure
    // and not the phonebook's.
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
    void SetAccessMode(TWinCEAccessMode mode) override { Mode = mode; }
    TWinCEAccessMode AccessMode() const override { return Mode; }

    // Starts as undetermined, so another value here shows that the phone handed over the mode it
    // found.
    TWinCEAccessMode Mode = TWinCEAccessMode::Undetermined;
};

// Fits the factory type for the mobile phone's phonebook, which gets the phone and its device; the
// test double needs neither.
std::unique_ptr<TPhoneService> MakeMobileTestPhonebook(IPhone &, const TWinCEDevice &)
{
    return std::make_unique<MobileTestPhonebook>();
}

// A registered service of the agent's phones, which the mobile phone must
// not get.
class AgentOnlyService : public TPhoneService
{
public:
    // Any role but Contacts would do. Calendar lets the test ask the phone for a role that its own
    // phonebook can't answer.
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Calendar; }
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
};

std::unique_ptr<TPhoneService> MakeAgentOnlyService(IPhone &)
{
    return std::make_unique<AgentOnlyService>();
}

class WinCEPhoneTest : public ::testing::Test
{
protected:
    // The factory has to be in place before a test constructs its phone. The phones folder is
    // removed so that no file from an earlier test is loaded or counted as saved.
    void SetUp() override
    {
        SetWinCEPhonebookFactory(&MakeMobileTestPhonebook);
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
        QDir(PhonesFolder()).removeRecursively();
    }
    // The factory is shared by the whole program and would otherwise reach phones made by later
    // tests.
    void TearDown() override
    {
        SetWinCEPhonebookFactory(nullptr);
        DeviceSimRig::Load(QString());
    }

    // Plays pocketpc2003 with another operating-system major version.
    void PlayMajorVersion(int major)
    {
        // JSON objects are values, so the inner object is taken out, changed and put back;
        // changing the copy alone would leave the description as it was.
        QJsonObject device = DeviceSimRig::Description("pocketpc2003.json");
        QJsonObject version = device.value(u"Version").toObject();
        version.insert(u"MajorVersion", major);
        device.insert(u"Version", version);
        ASSERT_TRUE(rig.Load(device));
    }

    // Gives null both when the phone has no phonebook and when it has one of another class, so the
    // tests check the result before they use it.
    static MobileTestPhonebook *PhonebookOf(TWinCEPhone &phone)
    {
        return dynamic_cast<MobileTestPhonebook *>(phone.GetPhonebook());
    }

    // Plays descriptions changed inside a test; those played from a file unchanged are loaded
    // through the class.
    DeviceSimRig rig;
};

// ---- access mode and the device's texts ----

TEST_F(WinCEPhoneTest, TheOperatingSystemChoosesTheAccessModeAndItsTexts)
{
    struct Row
    {
        int major; // 0: the library's own device
        TWinCEAccessMode mode;
        const char *model;
        const char *sw;
    };
    // Major versions 1 and 4 are read directly and 5 through the library. With 0 and 6 the mode
    // stays open, and then the model and software texts are empty rather than "UNKNOWN".
    const Row rows[] = {
        {1, TWinCEAccessMode::Direct, "WM_SMARTPHONE", "UNKNOWN"},
        {4, TWinCEAccessMode::Direct, "WM_SMARTPHONE", "UNKNOWN"},
        {5, TWinCEAccessMode::Library, "HTC Wizard", "5.1.195"},
        {0, TWinCEAccessMode::Undetermined, "", ""},
        {6, TWinCEAccessMode::Undetermined, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.major);
        // The model and version expected for this row are the library device's, so it needs that
        // device's own description and not the changed direct one.
        if (row.major == 5)
            ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("wm5-library.json")));
        else
            PlayMajorVersion(row.major);
        // A new phone for each row, because a phone keeps the mode once it has found it.
        TWinCEPhone phone;
        ASSERT_NE(PhonebookOf(phone), nullptr);
        EXPECT_EQ(phone.DetectAccessMode(), TWinCEAccessMode::Undetermined); // not connected: not looked
        ASSERT_TRUE(phone.Connect());
        EXPECT_EQ(phone.DetectAccessMode(), row.mode);
        // Detecting the mode also passes it on to the phonebook, which has to know how to reach
        // the contacts.
        EXPECT_EQ(PhonebookOf(phone)->Mode, row.mode);
        EXPECT_EQ(phone.GetPhoneModel(), QLatin1String(row.model));
        EXPECT_EQ(phone.GetSW(), QLatin1String(row.sw));
        // This text, the general model and the model number are the same whichever mode was found.
        EXPECT_EQ(phone.GetSWDate(), S("UNKNOWN"));
        EXPECT_EQ(phone.GetModel(), S("WINDOWS_MOBILE_SMARTPHONE"));
        EXPECT_EQ(phone.GetModelNumber(), -1);
        phone.Disconnect();
        // Found once, the mode stays.
        EXPECT_EQ(phone.DetectAccessMode(), row.mode);
    }
}

TEST_F(WinCEPhoneTest, TheIdentityIsTheDevicesOnlyWhenItCanNameAFolder)
{
    struct Row
    {
        const char *device;
        // The direct device's stored identity, or the library device's
        // general information; null leaves the description's.
        const char *stored;
        // An empty text means that the stored identity was refused and the phone has none.
        const char *identity;
    };
    // Fifteen digits are accepted. Five digits, fourteen digits and a text with path parts all
    // give an empty identity, since the identity becomes the name of the phone's data folder.
    const Row rows[] = {
        {"pocketpc2003.json", "358123456789012", "358123456789012"},
        {"pocketpc2003.json", "12345", ""},
        {"pocketpc2003.json", "../../etc/passwd", ""},
        {"wm5-library.json", nullptr, "358123456789555"},
        {"wm5-library.json", "Pocket PC - HTC Wizard - 5.1.195 - ../../Symbian/35 - RUS", ""},
        {"wm5-library.json", "Pocket PC - HTC Wizard - 5.1.195 - 35812345678955 - RUS", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : row.device);
        QJsonObject device = DeviceSimRig::Description(row.device);
        // The two kinds of device keep the identity in different places: the library device as the
        // fourth part of its general information, the direct one as a registry value.
        if (row.stored && device.contains(u"Library")) {
            QJsonObject library = device.value(u"Library").toObject();
            library.insert(u"GeneralInfo", QLatin1String(row.stored));
            device.insert(u"Library", library);
        } else if (row.stored) {
            QJsonObject registry = device.value(u"Registry").toObject();
            // Replaces the whole registry key, so PhoneID is the only value left under it.
            QJsonObject kestar;
            kestar.insert(u"PhoneID", QLatin1String(row.stored));
            registry.insert(u"HKLM\\Software\\Kestar", kestar);
            device.insert(u"Registry", registry);
        }
        ASSERT_TRUE(rig.Load(device));
        TWinCEPhone phone;
        ASSERT_TRUE(phone.Connect());
        EXPECT_EQ(phone.GetIMEI(), QLatin1String(row.identity));
        // The data folder must be empty exactly when the expected identity is empty.
        EXPECT_EQ(phone.GetDataDir().isEmpty(), !*row.identity);
    }
    // Never connected: no own connection, no identity asked.
    ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
    TWinCEPhone stored;
    // Disconnecting a phone that was never connected must do no harm; the connect that follows
    // still works.
    stored.Disconnect();
    ASSERT_TRUE(stored.Connect());
    stored.Disconnect();
    EXPECT_EQ(stored.OwnConnection(), nullptr);
    // Connecting alone does not fetch the identity. It was not asked for while the device was
    // there, so there is none after the disconnect.
    EXPECT_EQ(stored.GetIMEI(), QString());
}

TEST_F(WinCEPhoneTest, ThePhoneOwnsItsPhonebookAndNoRegisteredService)
{
    RegisterPhoneServiceFactory(&MakeAgentOnlyService);
    TWinCEPhone phone;
    // Registered only while the phone is constructed, and taken out at once so that later phones
    // don't get the service.
    UnregisterPhoneServiceFactory(&MakeAgentOnlyService);
    EXPECT_EQ(phone.ServiceCount(), 1);
    EXPECT_NE(PhonebookOf(phone), nullptr);
    EXPECT_EQ(phone.Service(TPhoneServiceRole::Calendar), nullptr);
    EXPECT_TRUE(phone.IsWinCE());
}

// ---- the subtree ----

TEST_F(WinCEPhoneTest, TheTreeShowsThePhonebookAndItsDeletedItems)
{
    // Declared before the phone so that it is destroyed after it; the phone keeps working on the
    // tree it was given.
    TNodeTree tree;
    TWinCEPhone phone;
    phone.SetTree(&tree);
    phone.SetAlias(S("Office"));
    ASSERT_TRUE(phone.Connect());
    phone.BuildPhoneTree();

    const TPhoneNodes &nodes = phone.Nodes();
    const TNodeData *record = tree.GetNodeData(nodes.PhoneNode);
    ASSERT_NE(record, nullptr);
    // The caption is the alias followed by the model in brackets.
    EXPECT_EQ(record->Caption, S("Office[WM_SMARTPHONE]"));
    EXPECT_EQ(record->Kind, nkPhoneConnected);
    EXPECT_EQ(tree.GetChildCount(nodes.PhoneNode), 1);
    ASSERT_NE(tree.GetNodeData(nodes.PhonebookNode), nullptr);
    EXPECT_EQ(tree.GetNodeData(nodes.PhonebookNode)->Kind, nkPhonebook);
    EXPECT_EQ(tree.GetNodeData(nodes.PhonebookNode)->Caption, S("Phonebook"));
    EXPECT_EQ(tree.GetChildCount(nodes.PhonebookNode), 1);
    ASSERT_NE(tree.GetNodeData(nodes.ContactsDeletedNode), nullptr);
    EXPECT_EQ(tree.GetNodeData(nodes.ContactsDeletedNode)->Kind, nkDeletedItems);
    // The node's data points to the phonebook, so whoever handles the node can get from it to the
    // service it belongs to.
    EXPECT_EQ(tree.GetNodeData(nodes.ContactsDeletedNode)->Data.As<TPhoneService>(), phone.GetPhonebook());

    // From the phonebook the deleted node is made anew; otherwise it stays.
    TTreeNode *deleted = nodes.ContactsDeletedNode;
    phone.UpdatePhoneTree(TTreeChange::Nothing());
    EXPECT_EQ(nodes.ContactsDeletedNode, deleted);
    phone.UpdatePhoneTree(TTreeChange::Of(phone.GetPhonebook()));
    EXPECT_TRUE(tree.Contains(nodes.ContactsDeletedNode));
    // Still one child: the old node was removed and not left beside the new one.
    EXPECT_EQ(tree.GetChildCount(nodes.PhonebookNode), 1);
    EXPECT_EQ(tree.GetNodeData(nodes.ContactsDeletedNode)->Kind, nkDeletedItems);

    phone.Disconnect();
    phone.UpdatePhoneTree();
    EXPECT_EQ(tree.GetNodeData(nodes.PhoneNode)->Kind, nkPhoneDisconnected);
    // The model stays in the caption after the disconnect; only the kind of the node changes.
    EXPECT_EQ(tree.GetNodeData(nodes.PhoneNode)->Caption, S("Office[WM_SMARTPHONE]"));
}

TEST_F(WinCEPhoneTest, AStoredPhoneNotReachedYetShowsTheModelItWasSavedWith)
{
    const struct
    {
        const char *title;
        // An empty text writes the key without a value, while null writes no key. Both lead to a
        // caption without brackets.
        const char *storedModel; // null: no "BasicInfo.dat" key
        const char *caption;
    } rows[] = {
        {"saved over the databases", "WM_SMARTPHONE", "Office[WM_SMARTPHONE]"},
        {"saved through the library", "HTC Wizard", "Office[HTC Wizard]"},
        {"saved while its access was not known", "", "Office"},
        {"no model kept", nullptr, "Office"},
    };
    const QString folder = WindowsMobilePhonesFolder() + S("/358123456789012");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // The alias is given in the form the file stores it in; the captions show it as "Office".
        QByteArray file = "[BasicInfo]\r\nIMEI=358123456789012\r\nAlias=004F00660066006900630065\r\n";
        if (row.storedModel)
            file += QByteArray("PhoneModel=") + row.storedModel + "\r\n";
        WriteFile(folder + S("/BasicInfo.dat"), file);

        TNodeTree tree;
        TWinCEPhone phone;
        phone.SetTree(&tree);
        // The identity is set by hand because no device is connected that could be asked for it.
        phone.SetIMEI(S("358123456789012"));
        phone.LoadFromDisk(folder, true);
        phone.BuildPhoneTree();
        // This phone has never been connected, so the model in the caption can only come from the
        // file.
        EXPECT_EQ(tree.GetNodeData(phone.Nodes().PhoneNode)->Caption, S(row.caption));
        EXPECT_EQ(tree.GetNodeData(phone.Nodes().PhoneNode)->Kind, nkPhoneDisconnected);

        // A save keeps the model for the next start.
        phone.SetAlias(S("Office"));
        ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
        TPhoneBasicInfo saved;
        ASSERT_TRUE(saved.LoadFromFile(folder + S("/BasicInfo.dat")));
        // QString treats null and empty as equal, so this holds both for the row without the key
        // and for the one with an empty value.
        EXPECT_EQ(saved.StoredPhoneModel, row.storedModel ? S(row.storedModel) : QString());
    }
    QDir(folder).removeRecursively();
}

// ---- the lost device ----

TEST_F(WinCEPhoneTest, ALostDeviceDisconnectsThePhoneAtThePoll)
{
    TWinCEPhone phone;
    int disconnected = 0;
    // The handler throws to show that its failure does not get out of the poll and does not stop
    // the phone from finishing its disconnect.
    phone.OnDisconnected = [&](IPhone *sender) {
        EXPECT_EQ(sender, &phone);
        ++disconnected;
        throw std::runtime_error("the handler's own failure stays with it");
    };
    ASSERT_TRUE(phone.Connect());
    EXPECT_TRUE(phone.BasicInfo().Polling());

    // What a tick costs is MobileDevice_bench's to measure.
    phone.BasicInfo().PollTimer();
    EXPECT_TRUE(phone.IsConnected());

    DeviceSimRig::SetPresent(false);
    phone.BasicInfo().PollTimer();
    EXPECT_FALSE(phone.IsConnected());
    EXPECT_EQ(disconnected, 1);
    // The polling ends with the connection, so a lost device is reported once and not again at the
    // next tick.
    EXPECT_FALSE(phone.BasicInfo().Polling());
    EXPECT_EQ(phone.OwnConnection(), nullptr);
}

TEST_F(WinCEPhoneTest, ADeviceLostInsideAnOperationIsDealtWithAfterIt)
{
    // Held by pointer so that the phone can be freed below while a call to it is still queued.
    auto phone = std::make_unique<TWinCEPhone>();
    int disconnected = 0;
    phone->OnDisconnected = [&](IPhone *) { ++disconnected; };
    ASSERT_TRUE(phone->Connect());
    {
        // Marks the device as busy until the end of the block. A poll inside may notice the loss
        // but must not disconnect, since the operation still uses the connection.
        TWinCEDeviceBusy busy(phone->BasicInfo());
        DeviceSimRig::SetPresent(false);
        phone->BasicInfo().PollTimer();
        // The operation's wait goes on over a phone still connected.
        EXPECT_TRUE(phone->IsConnected());
        EXPECT_EQ(disconnected, 0);
    }
    EXPECT_TRUE(phone->IsConnected()); // queued: after the operation has returned
    // The disconnect waits in the event queue, and without this call it would not run in the test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(phone->IsConnected());
    EXPECT_EQ(disconnected, 1);

    // A phone freed before the queued call runs is not reached by it.
    ASSERT_TRUE(phone->Connect());
    {
        TWinCEDeviceBusy busy(phone->BasicInfo());
        phone->BasicInfo().PollTimer();
    }
    // The queued call must not outlive the phone. The count stays at 1, so neither that call nor
    // the freeing of the phone reaches the handler.
    phone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnected, 1);
}

// ---- "BasicInfo.dat" ----

struct BasicInfoRow
{
    // The name of the input file, by which the test finds the row for its golden case.
    const char *file;
    const char *identity;
    const char *password; // the digest read back; "*" for the lock marker
    bool lowerCaseKey;
};

const BasicInfoRow BasicInfoRows[] = {
    {"lowercase-model-key.ini", "358123456789012", "", true},
    {"no-password.ini", "358123456789012", "", false},
    {"removed-password.ini", "358123456789012", "*", false},
    {"short-identity.ini", "35812345678901", "", false},
    {"with-password.ini", "358123456789012", "0123456789ABCDEF0123456789ABCDEF", false},
};

// Takes over the phone fixture's set-up and adds the golden case as the parameter, so each input
// file is a test of its own.
class WinCEBasicInfoFile : public WinCEPhoneTest, public ::testing::WithParamInterface<GoldenCase>
{
};

TEST_P(WinCEBasicInfoFile, ReadsAndWritesTheFile)
{
    const GoldenCase &golden = GetParam();
    const BasicInfoRow *row = nullptr;
    for (const BasicInfoRow &candidate : BasicInfoRows) {
        if (golden.fileName == QLatin1String(candidate.file))
            row = &candidate;
    }
    // A new input file without a row in the table fails here instead of running without
    // expectations.
    ASSERT_NE(row, nullptr) << "no expectations for " << golden.fileName.toStdString();

    const QString identity = QLatin1String(row->identity);
    const QString folder = WindowsMobilePhonesFolder() + QLatin1Char('/') + identity;
    // The input is put where the phone itself would have saved it, so that loading and saving work
    // on the same file.
    WriteFile(folder + S("/BasicInfo.dat"), ReadTestFile(golden.input));

    TWinCEPhone phone;
    phone.SetIMEI(identity);
    phone.LoadFromDisk(folder, true);
    // The lock marker in a row stands for UnusablePassword; every other row gives the text itself,
    // where an empty one means no password.
    const QString expected = *row->password == '*' ? QLatin1String(UnusablePassword) : QLatin1String(row->password);
    EXPECT_EQ(phone.GetPassword(), expected);
    EXPECT_EQ(phone.HasPassword(), !expected.isEmpty());
    // The phone is locked after loading whenever a password is kept, and this includes the
    // unusable one, which is not treated as no password.
    EXPECT_EQ(phone.IsLocked(), !expected.isEmpty());
    EXPECT_EQ(phone.BasicInfo().PhoneConnection, &phone.Connection());
    EXPECT_EQ(phone.GetModelNumber(), -1);

    ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
    // Nothing was changed between load and save, so this compares the form in which the phone
    // writes what it has read.
    EXPECT_TRUE(MatchesGoldenFile(golden, ReadFile(folder + S("/BasicInfo.dat")), GoldenForm::Text));
    // Readable and writable by the owner alone, also when the file was there before the save.
    EXPECT_EQ(FileMode(folder + S("/BasicInfo.dat")), 0600);

    // What was written reads back the same.
    TWinCEPhone again;
    again.SetIMEI(identity);
    again.LoadFromDisk(folder, true);
    EXPECT_EQ(again.GetPassword(), expected);
    EXPECT_EQ(again.GetAlias(), phone.GetAlias());
}

// Every .ini file in the folder becomes a case, so a new file also needs its golden output and a
// row in BasicInfoRows.
INSTANTIATE_TEST_SUITE_P(Golden, WinCEBasicInfoFile,
                         ::testing::ValuesIn(GoldenCases(S("winmobile/basicinfo"), {S("*.ini")})),
                         GoldenCaseName);

TEST_F(WinCEPhoneTest, ANewPhonesFolderIsPrivateAndABlockedWriteFailsTheSave)
{
    TWinCEPhone phone;
    // The identity names the folder, so without one there is no place to save to; the save fails
    // and leaves a text that says why.
    EXPECT_FALSE(phone.SaveToDisk(false)); // no identity yet
    EXPECT_FALSE(phone.LastSaveError().isEmpty());

    ASSERT_TRUE(phone.Connect());
    // Asking while the device is connected gives the phone its identity, and with it the folder
    // for the save below.
    ASSERT_EQ(phone.GetIMEI(), S("358123456789012"));
    phone.SetAlias(S("New phone"));
    ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
    const QString folder = WindowsMobilePhonesFolder() + S("/358123456789012");
    EXPECT_EQ(phone.GetDataDir(), folder);
    EXPECT_EQ(FileMode(folder), 0700);
    const QByteArray old = ReadFile(folder + S("/BasicInfo.dat"));
    EXPECT_FALSE(old.contains("Flash"));
    EXPECT_TRUE(old.contains("ModelNumber=-1"));

    // The file's name taken by a folder: the folder is set aside whole, as
    // every file the program keeps is, and the save writes the file.
    const QString blocked = folder + S("/BasicInfo.dat");
    ASSERT_TRUE(QFile::remove(blocked));
    // The inner folder makes the blocking one non-empty, and finding it again below shows that it
    // was moved whole and not emptied.
    ASSERT_TRUE(QDir().mkpath(blocked + S("/inside")));
    phone.SetAlias(S("Other"));
    EXPECT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
    EXPECT_TRUE(QFileInfo(blocked).isFile());
    // The folder set aside keeps the file's name and gets something between it and ".err", so the
    // pattern leaves the middle open. Exactly one is expected after one save.
    const QStringList aside = QDir(folder).entryList({S("BasicInfo.dat.*.err")}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + u'/' + aside.first() + S("/inside")));
}

TEST_F(WinCEPhoneTest, TheTimeOfAWholeContactsReadIsKeptWithTheCache)
{
    TWinCEPhone phone;
    ASSERT_TRUE(phone.Connect());
    ASSERT_EQ(phone.GetIMEI(), S("358123456789012"));
    phone.SetDataLoaded();
    // Sets the time of the read before the save, which then has something to keep.
    phone.GetPhonebook()->MarkRead();
    ASSERT_TRUE(phone.SaveToDisk(false)) << phone.LastSaveError().toStdString();
    const QString folder = WindowsMobilePhonesFolder() + S("/358123456789012");
    // The time has a file of its own beside "BasicInfo.dat", with the same owner-only rights. The
    // test phonebook writes nothing itself, so its empty SaveToDisk plays no part in this.
    EXPECT_EQ(FileMode(folder + S("/Reads.ini")), 0600);

    TWinCEPhone again;
    again.SetIMEI(S("358123456789012"));
    again.LoadFromDisk(folder, false);
    EXPECT_EQ(again.GetPhonebook()->LastRead(), phone.GetPhonebook()->LastRead());
    // The time was loaded from disk, so it tells when the contacts were last read but does not
    // count as a read in this run.
    EXPECT_FALSE(again.GetPhonebook()->ReadInThisRun());
}

TEST(WinCEXorString, IsItsOwnInverseAndNeedsAKey)
{
    const QByteArray text("0123456789ABCDEF0123456789ABCDEF");
    const QByteArray key("358123456789012");
    const QByteArray scrambled = XorString(text, key);
    EXPECT_EQ(scrambled.size(), text.size());
    // The key has 15 bytes, so bytes 0 to 14 of the text use it up and byte 15, an 'F', meets its
    // first byte, '3', once more.
    EXPECT_EQ(scrambled.at(15), char('F' ^ '3')); // the key starts again
    EXPECT_EQ(XorString(scrambled, key), text);
    // An empty key gives an empty result and not the unchanged text, so a caller without a key
    // never gets the plain text back as if it were scrambled.
    EXPECT_EQ(XorString(text, QByteArray()), QByteArray());
}

} // namespace
