// The contacts window over a phone whose contacts service is not the phone
// session's: every phone back end hands the window an IContactsService, and
// the window shows those contacts and sends its phone commands there.

#include "contacts/model/CallerGroups.h"
#include "contacts/ContactsService.h"
#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "GridTestContacts.h"
#include "options/OptionsModel.h"
#include "platform/Registry.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/MainIntf.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>

namespace ContactsServiceWindow {

// Returned by both size methods of the service below, so the status bar text can be compared with
// a known number.
constexpr qint32 DatabaseBytes = 20480;

// The contacts service of another back end: contacts, caller groups and
// labels of its own, and a record of what the window asks of the phone.
class TOtherContactsService final : public IContactsService
{
public:
    TOtherContactsService()
    {
        // The book works with the groups and labels held beside it. This body runs once all three
        // members are built, so both addresses are valid.
        Book.SetCallerGroups(&Groups);
        Book.SetFieldLabels(&Labels);
    }
    // Members are destroyed in reverse order, labels and groups before the book. Clearing the
    // pointers first keeps the book from holding addresses of destroyed lists while it is torn
    // down.
    ~TOtherContactsService() override
    {
        Book.SetFieldLabels(nullptr);
        Book.SetCallerGroups(nullptr);
    }

    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Contacts; }
    // The transport and disk calls do nothing, since the contacts live in memory and come from the
    // test. Saving reports success.
    void AttachTransport(TBasicReader *, qint32) override {}
    void DetachTransport() override {}
    void LoadFromDisk(const QString &) override {}
    bool SaveToDisk(const QString &, bool, QString *) override { return true; }
    bool IsModified() const override { return Book.IsModified(); }

    TSymbianPhonebook &Contacts() override { return Book; }
    const TSymbianPhonebook &Contacts() const override { return Book; }
    TSymbianCallerGroupList &CallerGroupList() override { return Groups; }
    const TSymbianCallerGroupList &CallerGroupList() const override { return Groups; }
    TFieldLabelList &FieldLabelList() override { return Labels; }
    const TFieldLabelList &FieldLabelList() const override { return Labels; }
    void SetImportOptions(TImportOptions *) override {}

    // Read from a field, so a test can switch the answer while the window is open.
    bool DeletesContactsOnPhone() const override { return DeletesContacts; }
    // The phone commands leave their name in Asked and do no more. No callback is called and the
    // book stays as it was, so several commands can run one after another on the same contacts.
    qint32 ReadFromPhone(quint8, bool, const TPBCallbacks &) override { return Record("read contacts"); }
    bool WasReadFromPhone() const override { return true; }
    qint32 WriteToPhone(bool changedOnly, quint8, bool, const TPBCallbacks &) override
    {
        // Two texts, so a test can tell which of the two write commands arrived.
        return Record(changedOnly ? "write changed contacts" : "write all contacts");
    }
    qint32 ReadCallerGroups() override { return Record("read groups"); }
    qint32 WriteCallerGroups(bool) override { return Record("write groups"); }
    qint32 LastDatabaseSize() const override { return DatabaseBytes; }
    // Record gives 0, so the sum is the database size, and the request is noted in the same
    // expression.
    qint32 UpdateDatabaseSize() override { return Record("read size") + DatabaseBytes; }
    qint32 PackDatabase() override { return Record("pack"); }

    TSymbianPhonebook Book;
    TSymbianCallerGroupList Groups;
    TFieldLabelList Labels;
    // Requests in the order they came. A test clears the list before the step it wants to judge.
    QStringList Asked;
    bool DeletesContacts = false;

private:
    qint32 Record(const char *what)
    {
        Asked << QLatin1String(what);
        return 0;
    }
};

// A connected phone with that service alone and no cache folder.
class TOtherBackEndPhone : public TFakePhone
{
public:
    explicit TOtherBackEndPhone(TEventLog &log) : TFakePhone(log, QString()) {}
    int ServiceCount() const override { return 1; }
    // The method is const, yet it hands out a service that can be changed, hence the mutable
    // member. An index other than 0 gives null, in line with a count of 1.
    TPhoneService *ServiceAt(int index) const override { return index == 0 ? &Service : nullptr; }
    mutable TOtherContactsService Service;
};

// Members are destroyed from last to first, so the window goes before the shell and the phone it
// was given. The log stands before the phone, whose constructor takes it by reference.
class ContactsServiceWindowTest : public ::testing::Test
{
protected:
    // Stored settings are removed first, so an earlier run cannot change how the window opens. The
    // contacts are in the book before SetPhone, and pending events are handled before a test looks
    // at the window.
    void SetUp() override
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
        GridTest::AddContacts(phone.Service.Book, {{.First = "Anna"}, {.First = "Boris"}, {.First = "Carl"}});
        shell.CurrentPhone = &phone;
        // A question put before a command is answered with Yes, so it does not stop the command.
        shell.BoxAnswer = QMessageBox::Yes;
        window = std::make_unique<TPhonebookForm>(shell);
        window->show();
        window->SetPhone(&phone);
        window->UpdateForm();
        QApplication::processEvents();
    }

    TEventLog log;
    TOtherBackEndPhone phone{log};
    TFakeShellHost shell;
    std::unique_ptr<TPhonebookForm> window;
};

TEST_F(ContactsServiceWindowTest, ShowsTheContactsAndTheDatabaseSizeOfTheService)
{
    EXPECT_EQ(window->Phonebook, &phone.Service);
    EXPECT_EQ(window->GridModel()->rowCount(), 3);
    EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::DatabaseSize),
              DatabaseSizeText(DatabaseBytes, true));
    // The whole list is compared: opening the window asks for the size once and starts no read of
    // the contacts.
    EXPECT_EQ(phone.Service.Asked, QStringList{S("read size")});
}

TEST_F(ContactsServiceWindowTest, PhoneCommandsGoToTheService)
{
    const struct
    {
        const char *command;
        std::function<void(TPhonebookForm &)> run;
        const char *asked;
    } cases[] = {
        {"read all", [](TPhonebookForm &w) { w.ReadAllContactsItemClick(); }, "read contacts"},
        {"write changed", [](TPhonebookForm &w) { w.WriteChangedItemClick(); }, "write changed contacts"},
        {"write all", [](TPhonebookForm &w) { w.WriteAllItemClick(); }, "write all contacts"},
        {"read groups", [](TPhonebookForm &w) { w.ReadCallerGroupsItemClick(); }, "read groups"},
        {"write groups", [](TPhonebookForm &w) { w.WriteCallerGroupsItemClick(); }, "write groups"},
        {"pack", [](TPhonebookForm &w) { w.PackContactsDatabaseItemClick(); }, "pack"},
    };
    // The write of changed contacts needs a change to write.
    phone.Service.Book.GetEntry(0)->Changed = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // Drops what earlier steps asked, beginning with the size request made while the window
        // opened.
        phone.Service.Asked.clear();
        c.run(*window);
        // Expects one entry and no other, so a command that also sent a second request would fail.
        EXPECT_EQ(phone.Service.Asked, QStringList{S(c.asked)});
    }
}

TEST_F(ContactsServiceWindowTest, ARemovedContactIsToldToStayOnThePhoneOnlyWhereTheServiceCannotDeleteIt)
{
    const TPhonebookPage options = OptionsModel().Phonebook;
    // With the ordinary delete warning off, the box counted below is the one about contacts
    // staying on the phone. The page saved above is put back at the end because later tests use
    // the same options.
    OptionsModel().Phonebook.WarnPhonebookContactDelete = false;
    // Both rounds work on one book, so the deleted count adds up: 1 after the first, 2 after the
    // second. Row 0 is a new contact in the second round, as the first one was taken out.
    // AddContact gave the contacts ids other than 0, so they count as being on the phone.
    for (const bool deletes : {true, false}) {
        SCOPED_TRACE(deletes);
        phone.Service.DeletesContacts = deletes;
        shell.Boxes.clear();
        FormControl<TPhonebookGrid>(*window, "PBGrid")
            ->selectionModel()
            ->select(window->GridModel()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        window->DeleteSelectedContacts(true);
        EXPECT_EQ(phone.Service.Book.DeletedCount(), deletes ? 1 : 2) << "taken out until the phone deletes it";
        EXPECT_EQ(shell.Boxes.size(), deletes ? 0 : 1);
        if (!deletes) {
            EXPECT_TRUE(shell.Boxes.value(0).startsWith(S("1 removed contact(s) stay on the phone")));
        }
    }
    OptionsModel().Phonebook = options;
}

TEST_F(ContactsServiceWindowTest, AMarkedContactIsToldToStayOnThePhoneOnlyWhereTheServiceCannotDeleteIt)
{
    const TPhonebookPage options = OptionsModel().Phonebook;
    OptionsModel().Phonebook.WarnPhonebookContactDelete = false;
    const struct
    {
        const char *title;
        bool deletes;
        qint32 id; // 0: added here, not yet on the phone
        qsizetype told;
    } cases[] = {
        {"the service deletes it at the next write", true, 7, 0},
        {"the phone keeps it", false, 7, 1},
        {"not on the phone yet", false, 0, 0},
    };
    // One contact of the three for each case.
    int next = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        phone.Service.DeletesContacts = c.deletes;
        shell.Boxes.clear();
        // Taken by its place in the book. Marking a contact leaves it there, so stepping the index
        // reaches another contact in each round.
        TSymbianPhonebookEntry *contact = phone.Service.Book.GetEntry(next++);
        // Replaces the id given by AddContact. With 0 there is nothing on the phone to delete, so
        // no box appears even where the service cannot delete.
        contact->SetID(c.id);
        contact->SetStorage(0);
        // A place in the book need not be the same as a row of the grid, so the row is looked up
        // before it is selected.
        const int row = window->GridModel()->VisibleRowOfEntry(contact);
        ASSERT_GE(row, 0);
        FormControl<TPhonebookGrid>(*window, "PBGrid")
            ->selectionModel()
            ->select(window->GridModel()->index(row, 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        window->DeleteSelectedContacts(false);
        EXPECT_TRUE(contact->Deleted);
        // DeletedCount leaves out contacts that are merely marked. Passing true, as in the test
        // above, takes them out and raises it.
        EXPECT_EQ(phone.Service.Book.DeletedCount(), 0) << "marked, not taken out";
        ASSERT_EQ(shell.Boxes.size(), c.told);
        if (c.told > 0) {
            EXPECT_EQ(shell.Boxes.value(0),
                      S("1 deleted contact(s) stay on the phone: this program cannot delete a contact on the phone. "
                        "Delete them on the phone itself; here they stay among the deleted items."));
        }
    }
    OptionsModel().Phonebook = options;
}

} // namespace ContactsServiceWindow
