// The "Phone access" commands of the main window on a real phone object:
// what each leaves as the phone's password and lock, and what the user is
// told.

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "shell/Main.h"
#include "shell/PhoneTree.h"
#include "support/shell/ModalDialogs.h"
#include "support/shell/ShellFakes.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A list of one phone that it owns. The pointer is public so that a test can put another phone in
// its place; that frees the old one, so the form has to let go of it first with SetPhone(nullptr).
class TOnePhoneList : public IPhoneList
{
public:
    int Count() const override { return 1; }
    IPhone *GetPhone(int index) const override { return index == 0 ? Phone.get() : nullptr; }
    std::unique_ptr<TSymbianPhone> Phone = std::make_unique<TSymbianPhone>();
};

// One answer for each dialog that comes up, in turn.
using TAnswer = std::function<void(QDialog &dialog)>;

// Puts the same text into all line edits of the dialog, so one answer serves a dialog with a
// single field as well as one that asks for the password twice, then presses OK. The text is
// captured by value because the answer runs after this function has returned.
TAnswer Typed(const QString &password)
{
    return [password](QDialog &dialog) {
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
            edit->setText(password);
        dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    };
}

TAnswer Cancelled()
{
    return [](QDialog &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click(); };
}

class MainPasswords : public ::testing::Test
{
protected:
    MainPasswords()
    {
        ClearProgramSettings();
        phones.Phone->SetIMEI(QStringLiteral("350000000000101"));
        phones.Phone->SetAlias(QStringLiteral("Work phone"));
        shell.Services.Phones = &phones;
        // Keeps the text and answers OK at once, so that no real box waits for a user.
        shell.Services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
        form = std::make_unique<TMainForm>(shell.Services);
        form->SetPhone(phone());
    }
    // A new password is saved with the phone at once: the other tests of
    // the program find no phone of these.
    ~MainPasswords() override { QDir(PhoneDataFolder::PathOf(QStringLiteral("350000000000101"))).removeRecursively(); }

    TSymbianPhone *phone() { return phones.Phone.get(); }

    // Runs the command, answering its dialogs in turn; the captions of the
    // dialogs that came up.
    QStringList Run(void (TMainForm::*command)(), std::vector<TAnswer> answers)
    {
        auto pending = std::make_shared<std::deque<TAnswer>>(answers.begin(), answers.end());
        auto captions = std::make_shared<QStringList>();
        // The function holds a pointer to itself so that a handler can arm the following one. That
        // is a cycle, which would keep everything it captured alive; setting the function to null
        // after the command breaks it.
        auto next = std::make_shared<std::function<void()>>();
        *next = [pending, captions, next] {
            // With no answers left no handler is armed, so an empty list suits a command that must
            // open no dialog.
            if (pending->empty())
                return;
            OnModal([pending, captions, next](QDialog &dialog) {
                *captions << dialog.windowTitle();
                // Copied out first, since pop_front destroys the element. It is taken off the
                // queue before it runs, and the next handler is armed after it, so one handler
                // waits at a time.
                const TAnswer answer = pending->front();
                pending->pop_front();
                answer(dialog);
                (*next)();
            });
        };
        (*next)();
        (form.get()->*command)();
        *next = nullptr;
        // An answer left over would wait for a dialog that never comes.
        EXPECT_TRUE(pending->empty());
        return *captions;
    }

    // Members go in reverse order, so the form is destroyed before the shell and the phone it was
    // given.
    TOnePhoneList phones;
    TFakeShell shell;
    QStringList boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainPasswords, SetStoresTheDigestAndAWrongCurrentPasswordChangesNothing)
{
    // Locked beforehand, to see that setting a password also unlocks the phone.
    phone()->SetLocked(true);
    EXPECT_EQ(Run(&TMainForm::PhoneSetPasswordItemClick, {Typed(QStringLiteral("s3cret"))}),
              QStringList{QStringLiteral("Phone access password: Work phone")});
    const QString digest = PasswordMD(QStringLiteral("s3cret"));
    EXPECT_EQ(phone()->GetPassword(), digest);
    EXPECT_EQ(digest.size(), 32);
    EXPECT_FALSE(phone()->IsLocked());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Password is set successfully")});

    // Changing or removing asks for the current password first; a wrong one
    // stops there.
    for (auto command : {&TMainForm::PhoneChangePasswordItemClick, &TMainForm::PhoneRemovePasswordItemClick,
                         &TMainForm::PhoneSetPasswordItemClick}) {
        // Emptied for each command, so that an error or a box left by the one before cannot pass
        // for this one's.
        shell.Errors.clear();
        boxes.clear();
        // The dialog for the current password has the alias alone as its caption. As it is the one
        // caption returned, the dialog for a new password did not come up.
        EXPECT_EQ(Run(command, {Typed(QStringLiteral("guess"))}), QStringList{QStringLiteral("Work phone")});
        EXPECT_EQ(shell.Errors, QStringList{QStringLiteral("Invalid password!")});
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(phone()->GetPassword(), digest);
    }
    // Neither the password nor its digest ever reaches the user.
    for (const QString &text : boxes + shell.Errors) {
        EXPECT_FALSE(text.contains(digest, Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret")));
    }
}

TEST_F(MainPasswords, ChangeReplacesThePasswordOnlyOnceTheNewOneIsConfirmed)
{
    const QString old = PasswordMD(QStringLiteral("old one"));
    // SetPassword takes the digest, while the dialogs are answered with the plain text.
    phone()->SetPassword(old);

    // Cancelling the new password keeps the old one in place.
    EXPECT_EQ(Run(&TMainForm::PhoneChangePasswordItemClick, {Typed(QStringLiteral("old one")), Cancelled()}),
              (QStringList{QStringLiteral("Work phone"), QStringLiteral("Phone access password: Work phone")}));
    EXPECT_EQ(phone()->GetPassword(), old);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(shell.Errors.isEmpty());

    phone()->SetLocked(true);
    Run(&TMainForm::PhoneChangePasswordItemClick, {Typed(QStringLiteral("old one")), Typed(QStringLiteral("new one"))});
    EXPECT_EQ(phone()->GetPassword(), PasswordMD(QStringLiteral("new one")));
    EXPECT_FALSE(phone()->IsLocked());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Password is set successfully")});
}

TEST_F(MainPasswords, RemoveWithTheRightPasswordLeavesThePhoneOpen)
{
    phone()->SetPassword(PasswordMD(QStringLiteral("pin")));
    phone()->SetLocked(true);
    Run(&TMainForm::PhoneRemovePasswordItemClick, {Typed(QStringLiteral("pin"))});
    EXPECT_FALSE(phone()->HasPassword());
    EXPECT_FALSE(phone()->IsLocked());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Password is removed successfully")});

    // Without a password there is nothing to change, remove or lock.
    boxes.clear();
    // Run gets no answers and must return no captions. The lock command is in the list too: a
    // phone locked without a password would have none to open it with.
    for (auto command : {&TMainForm::PhoneChangePasswordItemClick, &TMainForm::PhoneRemovePasswordItemClick,
                         &TMainForm::PhoneAccessLockItemClick})
        EXPECT_TRUE(Run(command, {}).isEmpty());
    EXPECT_FALSE(phone()->IsLocked());
    EXPECT_TRUE(boxes.isEmpty());
}

// One way to change the password. The passwords before and after are digests, with an empty string
// for none; typed holds the plain texts, one for each dialog in order.
struct KeyChange
{
    const char *what;
    QString before;  // the password the caches are saved under
    void (TMainForm::*command)();
    QStringList typed;  // the answers of the command's dialogs
    QString after;
};

// For each case a phone is saved under the old password, the command is run, and a second phone
// object reads the same folder. That one is given nothing but the IMEI, so what it finds comes
// from the disk alone.
TEST_F(MainPasswords, TheContactsCachesAreKeptUnderTheNewPasswordAtOnce)
{
    RegisterContactsService();
    const QString oldDigest = PasswordMD(QStringLiteral("old one"));
    const QString newDigest = PasswordMD(QStringLiteral("new one"));
    const QList<KeyChange> cases = {
        {"set", QString(), &TMainForm::PhoneSetPasswordItemClick, {QStringLiteral("new one")}, newDigest},
        {"changed", oldDigest, &TMainForm::PhoneChangePasswordItemClick,
         {QStringLiteral("old one"), QStringLiteral("new one")}, newDigest},
        {"removed", oldDigest, &TMainForm::PhoneRemovePasswordItemClick, {QStringLiteral("old one")}, QString()},
    };
    const QString imei = QStringLiteral("350000000000101");
    for (const KeyChange &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one IMEI and so one folder; emptied here, it cannot hand a case the
        // files of the one before.
        QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
        // The form must drop the phone before the next line frees it, or it would keep a dangling
        // pointer.
        form->SetPhone(nullptr);
        phones.Phone = std::make_unique<TSymbianPhone>();
        phone()->SetIMEI(imei);
        phone()->SetAlias(QStringLiteral("Work phone"));
        phone()->SetPassword(c.before);
        phone()->SetDataLoaded();
        T7650Phonebook *contacts = PhoneContacts(*phone());
        ASSERT_NE(contacts, nullptr);
        // A contact of the phone and one kept on the computer only.
        auto onPhone = std::make_unique<TSymbianPhonebookEntry>();
        onPhone->SetFirstName(QStringLiteral("Anna"));
        onPhone->SetID(5);
        // AddEntry takes over the entry and returns it, which is how the storage of the second one
        // is set below after its pointer was moved away.
        contacts->AddEntry(std::move(onPhone), true);
        auto computerOnly = std::make_unique<TSymbianPhonebookEntry>();
        computerOnly->SetFirstName(QStringLiteral("Jörg"));
        contacts->AddEntry(std::move(computerOnly), false)->SetStorage(1);
        contacts->CallerGroupList().NewGroup(0, QStringLiteral("Familie"), false);
        // Saved under the old password first, so that the command finds caches it has to replace.
        ASSERT_TRUE(phone()->SaveToDisk(true)) << phone()->LastSaveError().toStdString();
        form->SetPhone(phone());

        std::vector<TAnswer> answers;
        for (const QString &text : c.typed)
            answers.push_back(Typed(text));
        Run(c.command, answers);
        EXPECT_EQ(phone()->GetPassword(), c.after);
        // The program ends, saving what changed since ...
        phone()->SaveToDisk(false);

        // ... and starts again, and finds every contact.
        TSymbianPhone next;
        next.SetIMEI(imei);
        next.LoadData(false);
        EXPECT_EQ(next.GetPassword(), c.after);
        const T7650Phonebook *back = PhoneContacts(next);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->Count(), 2);
        EXPECT_EQ(back->CallerGroupList().Count(), 1);
        EXPECT_TRUE(QDir(next.GetDataDir()).entryList({QStringLiteral("*.err")}, QDir::Files).isEmpty());
        form->SetPhone(nullptr);
    }
}

// A phone that keeps no password.
class TPasswordlessPhone : public TSymbianPhone
{
public:
    // Drops the password, so GetPassword stays empty. The call itself reports nothing, and a
    // caller learns of it only by looking at the phone afterwards.
    void SetPassword(const QString &) override {}
};

TEST_F(MainPasswords, APhoneThatKeepsNoPasswordIsNotReportedAsProtected)
{
    form->SetPhone(nullptr);
    phones.Phone = std::make_unique<TPasswordlessPhone>();
    phone()->SetIMEI(QStringLiteral("350000000000101"));
    phone()->SetAlias(QStringLiteral("Work phone"));
    form->SetPhone(phone());
    Run(&TMainForm::PhoneSetPasswordItemClick, {Typed(QStringLiteral("s3cret"))});
    EXPECT_TRUE(phone()->GetPassword().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(shell.Errors,
              QStringList{QStringLiteral("The password could not be set: This phone cannot keep a password.")});
}

TEST_F(MainPasswords, LockSelectsThePhonesNodeAndALockedPhoneStaysAsItIs)
{
    form->FillPhoneTree();
    TTreeNode *root = form->PhoneTree->Nodes().RootNode();
    TTreeNode *node = form->PhoneNode(phone());
    ASSERT_NE(node, nullptr);
    phone()->SetPassword(PasswordMD(QStringLiteral("pin")));

    // Focus starts on the root, so that a move to the phone's node can be seen.
    form->PhoneTree->FocusNode(root);
    form->PhoneAccessLockItemClick();
    EXPECT_TRUE(phone()->IsLocked());
    EXPECT_EQ(form->PhoneTree->FocusedNode(), node);

    // The same start with the phone already locked: the command leaves the selection alone, and
    // the focus stays on the root.
    form->PhoneTree->FocusNode(root);
    form->PhoneAccessLockItemClick();
    EXPECT_TRUE(phone()->IsLocked());
    EXPECT_EQ(form->PhoneTree->FocusedNode(), root);
    EXPECT_EQ(phone()->GetPassword(), PasswordMD(QStringLiteral("pin")));
}

} // namespace
