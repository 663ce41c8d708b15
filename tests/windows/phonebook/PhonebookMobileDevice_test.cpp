// The contacts window over a mobile device found through the stand-in
// device library, in either access mode: read fills the grid, an edited
// name and a new contact are written, and a fresh read of the device gives
// what the grid shows.

#include "contacts/ContactsOperations.h"
#include "contacts/model/PhonebookEntry.h"
#include "exchange/devicecontacts/WinCEPhonebook.h"
#include "platform/MobileDevice.h"
#include "shell/SectionSwitch.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/grid/PhonebookRows.h"
#include "winmobile/DeviceSimRig.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/WinMobileDeviceQuery.h"

#include <QMessageBox>

#include <algorithm>

namespace {

// One device description and the access mode that the phone found through it is expected to use.
struct TMobileDeviceCase
{
    const char *Device;
    TWinCEAccessMode Mode;
};

class PhonebookMobileDeviceTest : public PhoneSimRig, public ::testing::WithParamInterface<TMobileDeviceCase>
{
protected:
    // The device library, the device query and the phonebook factory are in place before the base
    // rig starts, so that they are there when phones are looked for. The stored phones folder is
    // emptied first because FindDevice counts on finding exactly one phone.
    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath(GetParam().Device)));
        QDir(WindowsMobilePhonesFolder()).removeRecursively();
        Zandrel::SetMobileDeviceQuery(std::make_shared<TWinMobileDeviceQuery>());
        RegisterWinCEPhonebook();
        PhoneSimRig::SetUp();
        RegisterPhonebookWindow();
        phoneList.CreateWinCEPhone = [](qint32 tag) -> std::unique_ptr<TSymbianPhone> {
            return std::make_unique<TWinCEPhone>(tag);
        };
        // Every question is answered with Yes, so that a write goes ahead without a user, and the
        // texts are kept for the tests to search.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Yes);
        };
    }
    // The rig is torn down first, while the registrations it worked with still stand. Those are
    // process-wide and are withdrawn afterwards, so that later tests start without them.
    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkPhonebook, {});
        Zandrel::SetMobileDeviceQuery(nullptr);
        SetWinCEPhonebookFactory(nullptr);
        DeviceSimRig::Load(QString());
        QDir(WindowsMobilePhonesFolder()).removeRecursively();
    }

    // Enables the ActiveSync port in the options and applies them, which starts the search.
    // Returns null when no single connected phone turns up within ten seconds, or when the phone
    // is of another type.
    TWinCEPhone *FindDevice()
    {
        ShowMainWindow(false, false);
        for (TPortRow &row : OptionsModel().Common.Ports) {
            if (row.Code == prActiveSync)
                row.Enabled = true;
        }
        OptionsModel().ApplyConnectionOptions();
        if (!WaitFor([&] { return phones.Count() == 1 && phones.GetPhone(0)->IsConnected(); }, 10000))
            return nullptr;
        return dynamic_cast<TWinCEPhone *>(phones.GetPhone(0));
    }

    void ShowPhonebookOf(IPhone *phone)
    {
        ASSERT_TRUE(form->PhoneTree->FocusNode(phone->Nodes().PhonebookNode));
        // The timer's handler is called directly, so the section switches at once instead of after
        // the delay that follows a change of node.
        form->SectionSwitcher->ChangeNodeTimerTimer();
        ASSERT_TRUE(WaitFor([] { return PhonebookForm != nullptr && PhonebookForm->isVisible(); }, 5000));
    }

    // The names the grid shows, sorted.
    static QStringList GridNames()
    {
        // Built in the same form as Names and sorted like it, so the grid and a phonebook can be
        // compared whatever order each keeps.
        QStringList names;
        for (const TPhonebookRow *row : PhonebookForm->GridModel()->VisibleRows())
            names << row->Entry->GetFirstName() + QLatin1Char(' ') + row->Entry->GetLastName();
        names.sort();
        return names;
    }

    static QStringList Names(const TSymbianPhonebook &book)
    {
        QStringList names;
        for (int i = 0; i < book.Count(); ++i)
            names << book.GetEntry(i)->GetFirstName() + QLatin1Char(' ') + book.GetEntry(i)->GetLastName();
        names.sort();
        return names;
    }

    QStringList boxes;
};

TEST_P(PhonebookMobileDeviceTest, ReadEditWriteAndReadAgain)
{
    TWinCEPhone *phone = FindDevice();
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->AccessMode(), GetParam().Mode);
    ShowPhonebookOf(phone);
    auto *book = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
    ASSERT_NE(book, nullptr);

    PhonebookForm->ReadAllContactsItemClick();
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
    ASSERT_GT(book->Count(), 0);
    EXPECT_TRUE(book->WasReadFromPhone());
    EXPECT_EQ(GridNames(), Names(*book));

    // An edited name, in Cyrillic, and a new contact.
    book->GetEntry(0)->SetLastName(QStringLiteral("Жуковский"));
    auto added = std::make_unique<TSymbianPhonebookEntry>();
    added->SetFirstName(QStringLiteral("Ольга"));
    added->SetLastName(QStringLiteral("Neu"));
    // The book takes over the entry, so `added` is empty from here on.
    book->AddEntry(std::move(added), false);
    // The edits went straight into the book, past the window. The grid has to be rebuilt to show
    // them, and the last comparisons read the names from the grid.
    PhonebookForm->RebuildGrid();
    PhonebookForm->WriteChangedItemClick();
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
    // One edited name plus one added contact make the 2 that the message must report.
    EXPECT_TRUE(std::any_of(boxes.cbegin(), boxes.cend(),
                            [](const QString &box) { return box.startsWith(QLatin1String("2 contact(s)")); }))
        << qPrintable(boxes.join(QLatin1Char('\n')));
    EXPECT_FALSE(book->IsModified());

    // Another phone object reads the device afresh.
    TWinCEPhone fresh;
    auto *freshBook = dynamic_cast<TWinCEPhonebook *>(fresh.GetPhonebook());
    ASSERT_NE(freshBook, nullptr);
    // This phone was not found through a connection, so nothing has chosen its access mode. It
    // must be set before the read, which has to go the same way as the write did.
    freshBook->SetAccessMode(GetParam().Mode);
    ASSERT_EQ(freshBook->ReadFromPhone(0, false), 0);
    EXPECT_EQ(Names(*freshBook), GridNames());
    EXPECT_TRUE(GridNames().contains(QStringLiteral("Ольга Neu")));
}

// A device gone by the write's first call: the window says the device was
// not reached and that the changes stay, never that it wrote 0 contacts.
TEST_P(PhonebookMobileDeviceTest, AWriteThatMeetsNoDeviceSaysSoAndKeepsTheChanges)
{
    TWinCEPhone *phone = FindDevice();
    ASSERT_NE(phone, nullptr);
    ShowPhonebookOf(phone);
    auto *book = dynamic_cast<TWinCEPhonebook *>(phone->GetPhonebook());
    ASSERT_NE(book, nullptr);
    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_GT(book->Count(), 0);
    TSymbianPhonebookEntry *edited = book->GetEntry(0);
    edited->SetLastName(QStringLiteral("Жуковский"));
    // The messages from finding and reading the device are dropped, so the checks below see only
    // what the write said.
    boxes.clear();
    errors.clear();

    // The device is absent for the write alone and is back before the checks and the teardown.
    DeviceSimRig::SetPresent(false);
    PhonebookForm->WriteChangedItemClick();
    DeviceSimRig::SetPresent(true);

    EXPECT_TRUE(std::none_of(boxes.cbegin(), boxes.cend(),
                             [](const QString &box) { return box.contains(QLatin1String("updated successfully")); }))
        << qPrintable(boxes.join(QLatin1Char('\n')));
    EXPECT_TRUE(std::any_of(errors.cbegin(), errors.cend(),
                            [](const QString &error) { return error.contains(PBResultText(pbNotReached, pbOpWrite)); }))
        << qPrintable(errors.join(QLatin1Char('\n')));
    // The change mark must survive on the entry as well as on the book, or a later write would
    // pass this contact over.
    EXPECT_TRUE(edited->Changed);
    EXPECT_TRUE(book->IsModified());
}

// Runs each test above once per access mode, with a device description that belongs to that mode.
INSTANTIATE_TEST_SUITE_P(BothModes, PhonebookMobileDeviceTest,
                         ::testing::Values(TMobileDeviceCase{"wm-direct.json", TWinCEAccessMode::Direct},
                                           TMobileDeviceCase{"wm5-library.json", TWinCEAccessMode::Library}));

} // namespace
