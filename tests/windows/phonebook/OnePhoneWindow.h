#pragma once
// The main window over one stored phone whose contacts a test makes, with
// the contacts window shown for the phone's "Phonebook" node (or its
// "Deleted items" node). The contacts come as read from the phone: none is
// changed. Boxes are answered with `boxAnswer` and their texts kept.

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "GridTestContacts.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGrid.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace OnePhone {

inline const QString kIMEI = QStringLiteral("352099001761483");
inline constexpr const char *NokiaCode = "RM-159";
inline constexpr const char *UIQCode = "7130501-BV";

class TOnePhone : public IPhoneList
{
public:
    int Count() const override { return phone_ ? 1 : 0; }
    IPhone *GetPhone(int index) const override { return index == 0 ? phone_.get() : nullptr; }
    std::unique_ptr<TSymbianPhone> phone_;
};

} // namespace OnePhone

class OnePhoneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRegistry();
        OptionsModel().Phonebook = TPhonebookPage();
        QDir(PhoneDataFolder::PathOf(OnePhone::kIMEI)).removeRecursively();
        RegisterContactsService();
        RegisterPhonebookWindow();
        services.Phones = &phones;
        services.MessageBox = [this](QWidget *, int, const QString &text, int buttons) {
            boxes << text;
            boxButtons << buttons;
            return boxAnswer;
        };
    }

    void TearDown() override
    {
        form.reset();
        phones.phone_.reset();
        OptionsModel().Phonebook = TPhonebookPage();
        RegisterSectionWindow(nkPhonebook, {});
        QDir(PhoneDataFolder::PathOf(OnePhone::kIMEI)).removeRecursively();
    }

    static void ClearRegistry()
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
    }

    // What a test gives the phone's contacts before they are added.
    virtual void PrepareBook(T7650Phonebook &) {}
    // What a test does once the main window shows, before the click.
    virtual void BeforeSwitch() {}

    void Open(const std::vector<GridTest::TContact> &contacts, const char *productCode = OnePhone::NokiaCode,
              bool deletedView = false)
    {
        TPhoneBasicInfo info;
        info.IMEI = OnePhone::kIMEI;
        info.Model = QString::fromLatin1(productCode);
        const QString folder = PhoneDataFolder::PathOf(OnePhone::kIMEI);
        ASSERT_TRUE(CreateFolderPath(folder));
        ASSERT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        phones.phone_ = std::make_unique<TSymbianPhone>();
        phones.phone_->SetIMEI(OnePhone::kIMEI);
        phones.phone_->LoadFromDisk(folder, true);
        book = PhoneContacts(*phones.phone_);
        ASSERT_NE(book, nullptr);
        PrepareBook(*book);
        GridTest::AddContacts(*book, contacts);
        for (int i = 0; i < book->Count(); ++i)
            book->GetEntry(i)->Changed = false;
        phones.phone_->SetDataLoaded();

        form = std::make_unique<TMainForm>(services);
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
        BeforeSwitch();
        const TPhoneNodes &nodes = phones.phone_->Nodes();
        ASSERT_TRUE(form->PhoneTree->FocusNode(deletedView ? nodes.ContactsDeletedNode : nodes.PhonebookNode));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        ASSERT_NE(PhonebookForm, nullptr);
        window = PhonebookForm;
    }

    // The window's contacts grid, found by the name its form gives it.
    TPhonebookGrid *Grid() const { return FormControl<TPhonebookGrid>(*window, "PBGrid"); }

    TSymbianPhonebookEntry *Contact(const char *first) const
    {
        for (int i = 0; i < book->Count(); ++i) {
            if (book->GetEntry(i)->GetFirstName() == QLatin1String(first))
                return book->GetEntry(i);
        }
        ADD_FAILURE() << "no contact " << first;
        return nullptr;
    }

    OnePhone::TOnePhone phones;
    TShellServices services;
    std::unique_ptr<TMainForm> form;
    T7650Phonebook *book = nullptr;
    TPhonebookForm *window = nullptr;
    QStringList boxes;
    // The buttons of each box, as the shell's boxes take them.
    QList<int> boxButtons;
    int boxAnswer = QMessageBox::Yes;
};
