// A mobile device against the real main window: found by the finder through
// the stand-in device library, listed and saved, lost at the poll and found
// again, listed from its folder after a restart, and removed with its folder.

#include "contacts/model/PhonebookEntry.h"
#include "exchange/devicecontacts/WinCEPhonebook.h"
#include "platform/MobileDevice.h"
#include "shell/PhoneRemoval.h"
#include "winmobile/DeviceSimRig.h"
#include "winmobile/WinCEBasicInfo.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/WinMobileDeviceQuery.h"

#include "support/shell/PhoneSimRig.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kDeviceId = QStringLiteral("358123456789012");

class MobilePhoneArrivalTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath("pocketpc2003.json")));
        QDir(WindowsMobilePhonesFolder()).removeRecursively();
        // The program's start-up wiring of the back end.
        Zandrel::SetMobileDeviceQuery(std::make_shared<TWinMobileDeviceQuery>());
        RegisterWinCEPhonebook();
        PhoneSimRig::SetUp();
        phoneList.CreateWinCEPhone = MakePhone;
    }
    void TearDown() override
    {
        PhoneSimRig::TearDown();
        Zandrel::SetMobileDeviceQuery(nullptr);
        SetWinCEPhonebookFactory(nullptr);
        DeviceSimRig::Load(QString());
    }

    static std::unique_ptr<TSymbianPhone> MakePhone(qint32 tag) { return std::make_unique<TWinCEPhone>(tag); }

    // The synchronisation-service search switched on in the options, as
    // the user does.
    void StartSearching()
    {
        ShowMainWindow(false);
        bool listed = false;
        for (TPortRow &row : OptionsModel().Common.Ports) {
            if (row.Code == prActiveSync) {
                row.Enabled = true;
                listed = true;
            }
        }
        ASSERT_TRUE(listed);
        OptionsModel().ApplyConnectionOptions();
        ASSERT_TRUE(finder->Enabled());
    }
};

TEST_F(MobilePhoneArrivalTest, ADeviceIsFoundListedLostAndFoundAgain)
{
    StartSearching();
    ASSERT_TRUE(WaitFor([&] { return phones.Count() == 1 && phones.GetPhone(0)->IsConnected(); }, 10000));
    auto *phone = dynamic_cast<TWinCEPhone *>(phones.GetPhone(0));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->GetIMEI(), kDeviceId);
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(Root()->Child(0)->Data().Caption, QStringLiteral("New phone[WM_SMARTPHONE]"));
    EXPECT_TRUE(ShownConnected(0));
    const QString folder = WindowsMobilePhonesFolder() + QLatin1Char('/') + kDeviceId;
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/BasicInfo.dat")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/PB.dat")));
    phone->SetPassword(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    ASSERT_TRUE(phone->SaveToDisk(false)) << phone->LastSaveError().toStdString();

    // Present at the poll: still connected. What a tick costs is measured by
    // MobileDevice_bench's PollPresentDevice.
    phone->BasicInfo().PollTimer();
    EXPECT_TRUE(phone->IsConnected());

    // Gone at the poll: disconnected, and the finder searches again.
    DeviceSimRig::SetPresent(false);
    finder->SearchActiveSync = false;
    phone->BasicInfo().PollTimer();
    EXPECT_FALSE(phone->IsConnected());
    EXPECT_TRUE(finder->SearchActiveSync);
    EXPECT_TRUE(WaitFor([&] { return !ShownConnected(0); }, 5000));

    // Back again: the same phone, connected once more.
    DeviceSimRig::SetPresent(true);
    ASSERT_TRUE(WaitFor([&] { return phone->IsConnected(); }, 10000));
    EXPECT_EQ(phones.Count(), 1);
    EXPECT_EQ(phones.GetPhone(0), phone);
    EXPECT_TRUE(WaitFor([&] { return ShownConnected(0); }, 5000));

    form->close();
    ASSERT_TRUE(form->Closing());

    // The next start lists it from its folder, with its alias and password.
    TSymbianPhoneList next;
    next.CreateWinCEPhone = MakePhone;
    next.LoadPhones(true);
    ASSERT_EQ(next.Count(), 1);
    IPhone *stored = next.GetPhone(0);
    EXPECT_TRUE(stored->IsWinCE());
    EXPECT_EQ(stored->GetIMEI(), kDeviceId);
    EXPECT_EQ(stored->GetAlias(), QStringLiteral("New phone"));
    EXPECT_EQ(stored->GetPassword(), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_FALSE(stored->IsConnected());
}

TEST_F(MobilePhoneArrivalTest, RemovingADeviceErasesItsWholeFolder)
{
    // A device an earlier run kept: its contacts, and a file below its folder.
    const QString folder = WindowsMobilePhonesFolder() + QLatin1Char('/') + kDeviceId;
    {
        TWinCEPhone stored;
        stored.SetIMEI(kDeviceId);
        stored.SetAlias(QStringLiteral("Pocket"));
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(QStringLiteral("Anna"));
        auto *phonebook = dynamic_cast<TWinCEPhonebook *>(stored.GetPhonebook());
        ASSERT_NE(phonebook, nullptr);
        phonebook->AddEntry(std::move(contact), false);
        ASSERT_TRUE(stored.SaveToDisk(true)) << stored.LastSaveError().toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Pictures")));
    QFile picture(folder + QStringLiteral("/Pictures/anna.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();

    ShowMainWindow(false);
    ASSERT_EQ(phones.Count(), 1);
    IPhone *device = phones.GetPhone(0);
    ASSERT_TRUE(device->IsWinCE());
    form->SetPhone(device);
    answer = true;
    form->PhoneRemoval().RemoveCurrentPhone();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(phones.Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo(WindowsMobilePhonesFolder()).isDir()) << "only the device's own folder goes";
    form->PhoneRemoval().FreeRemovedPhone();

    // The next start knows no device.
    TSymbianPhoneList next;
    next.CreateWinCEPhone = MakePhone;
    next.LoadPhones(true);
    EXPECT_EQ(next.Count(), 0);
}

} // namespace
