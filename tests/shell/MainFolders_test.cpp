// The main window's phone-data folders: the folder bar's entries, switching
// the phone list to another folder and back, a refused switch, adding a
// folder, and copying the current phone into a quick-list folder.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "shell/FileDialogs.h"
#include "shell/FolderBar.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/InputAnswers.h"
#include "support/shell/PhoneSimRig.h"
#include "support/shell/ShellFakes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both differ from kIMEI, the phone in the program's own folder, so a test can tell by the IMEI
// which folder was loaded.
const QString kOtherIMEI = QStringLiteral("350000000000001");
const QString kThirdIMEI = QStringLiteral("350000000000002");

// Puts the main window on a folder with one stored phone. Questions, message boxes and the folder
// probe are replaced by recorders whose answers a test sets through the members below.
class MainFoldersTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        // The base class comes first; the services, phone list and window used below belong to it.
        PhoneSimRig::SetUp();
        ASSERT_TRUE(external.isValid());
        // Reads the member at each call, so a test may change probe after SetUp and the window
        // sees the new state.
        services.ProbeFolder = [this](const QString &) { return probe; };
        services.AskConfirmation = [this](QWidget *, const QString &text) {
            confirmations << text;
            return confirm;
        };
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return int(QMessageBox::Ok);
        };
        // The program's own folder with one phone, shown in the tree.
        StorePhone(kIMEI);
        // The phone has to be stored before the list is loaded, and the list loaded before the
        // tree and the folder bar are filled from it.
        phoneList.LoadPhones(true);
        ShowMainWindow(false);
        form->FillPhoneTree();
        form->RefreshFolderList();
    }

    // A phone stored in a phone-data folder other than the program's.
    static void StoreIn(const QString &folder, const QString &imei)
    {
        TPhoneBasicInfo info;
        info.IMEI = imei;
        info.Model = QStringLiteral("NHL-12");
        // Joins without a separator of its own, so the folder has to end in a slash, as External()
        // gives it.
        const QString phoneFolder = folder + QStringLiteral("Symbian/") + imei;
        // A failed ASSERT here leaves only this function, not the test; the test then goes on with
        // a phone missing and fails at its counts.
        ASSERT_TRUE(CreateFolderPath(phoneFolder));
        ASSERT_TRUE(info.SaveToFile(phoneFolder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
    }

    // Adds the closing slash that QTemporaryDir leaves out and that the phone-data paths here are
    // built on.
    QString External() const { return external.path() + QLatin1Char('/'); }

    QStringList BarTexts() const
    {
        QStringList texts;
        for (int i = 0; i < FormControl<QComboBox>(*form, "CBBFolders")->count(); ++i)
            texts << FormControl<QComboBox>(*form, "CBBFolders")->itemText(i);
        return texts;
    }

    int TreePhones() const { return Root()->ChildCount(); }

    // The stored phone's node becomes the current phone.
    IPhone *MakeStoredPhoneCurrent()
    {
        IPhone *phone = phones.GetPhone(phones.IndexOfIMEI(kIMEI));
        // Focusing the node does not make the phone current at once, so this waits for it, up to
        // five seconds. Null tells the caller that the phone, its node or the switch failed.
        if (!phone || !form->PhoneTree->FocusNode(form->PhoneNode(phone))
            || !WaitFor([&] { return form->Phone() == phone; }, 5000))
            return nullptr;
        // Brings the menus in line with the phone that is now current before a test triggers one
        // of their actions.
        form->UpdateMenus();
        return phone;
    }

    QTemporaryDir external;
    // By default a folder that is there and can be written to; with the last value true nothing
    // can be saved into it.
    TFolderState probe{TDriveKind::Fixed, true, false};
    bool confirm = true;
    QStringList confirmations;
    QStringList boxes;
};

} // namespace

TEST(FolderBar, QuickListFoldersComeFirstThenASeparatorAndTheOthers)
{
    // Folder number i holds i phones, which gives "0 phones", "1 phone" and "2 phones". A work
    // index of -1 marks none. The empty text is the separator: missing when all folders are on the
    // quick list, and standing first when none is.
    const struct
    {
        QList<bool> quick;
        int work;
        QStringList texts;
    } rows[]{
        {{true}, 0, {QStringLiteral("F0 (0 phones) [Work folder]")}},
        {{true, false, true}, 2,
         {QStringLiteral("F0 (0 phones)"), QStringLiteral("F2 (2 phones) [Work folder]"), QString(),
          QStringLiteral("F1 (1 phone)")}},
        {{false, false}, -1, {QString(), QStringLiteral("F0 (0 phones)"), QStringLiteral("F1 (1 phone)")}},
    };
    for (const auto &row : rows) {
        QTemporaryDir base;
        TTarnelDirectories folders;
        for (int i = 0; i < row.quick.size(); ++i) {
            const QString path = base.path() + QStringLiteral("/f%1/").arg(i);
            for (int phone = 0; phone < i; ++phone) {
                const QString folder = path + QStringLiteral("Symbian/35000000000000%1").arg(phone);
                ASSERT_TRUE(CreateFolderPath(folder));
                // An empty file is enough: the count goes by the phone's folder and this file, not
                // by what is in it.
                QFile info(folder + QStringLiteral("/BasicInfo.dat"));
                ASSERT_TRUE(info.open(QIODevice::WriteOnly));
            }
            folders.Add(path, QStringLiteral("F%1").arg(i), row.quick.at(i));
        }
        // Has to come after the folders were added, as the entry texts show the numbers counted
        // here.
        folders.CountPhones();
        QStringList texts;
        QList<int> indexes;
        for (const TFolderBarEntry &entry : FolderBarEntries(folders, row.work)) {
            texts << entry.Text;
            indexes << entry.Folder;
        }
        EXPECT_EQ(texts, row.texts);
        // Only the separator has no folder.
        EXPECT_EQ(indexes.count(-1), row.texts.count(QString()));
    }
}

TEST_F(MainFoldersTest, SwitchingLoadsTheOtherFoldersPhonesAndBack)
{
    StoreIn(External(), kOtherIMEI);
    StoreIn(External(), kThirdIMEI);
    phoneList.Directories().Add(External(), QStringLiteral("Ext"), true);
    // Counts before the bar is refreshed; otherwise its text would not yet show the two phones
    // stored above.
    phoneList.Directories().CountPhones();
    form->RefreshFolderList();
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("Default (1 phone) [Work folder]"),
                                       QStringLiteral("Ext (2 phones)")}));

    form->CBBFoldersChange(1);
    EXPECT_TRUE(phoneList.ExternalDir());
    EXPECT_EQ(phones.Count(), 2);
    EXPECT_GE(phones.IndexOfIMEI(kOtherIMEI), 0);
    EXPECT_EQ(TreePhones(), 2);
    // The folder for phone data moves with the switch, so what is read or saved from now on goes
    // to the other folder.
    EXPECT_EQ(SymbianPhonesFolder(), external.path() + QStringLiteral("/Symbian"));
    EXPECT_EQ(FormControl<QComboBox>(*form, "CBBFolders")->currentText(), QStringLiteral("Ext (2 phones)"));
    // The folder is on the quick list, so the menu offers to take it off and hides the entry that
    // would put it on.
    EXPECT_TRUE(form->MenuItem("MiFolderNQuick")->isVisible());
    EXPECT_FALSE(form->MenuItem("MiFolderQuick")->isVisible());
    // No phone had unsaved changes, so leaving the folder asks nothing.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(form->BusyCount(), 0);

    form->CBBFoldersChange(0);
    EXPECT_FALSE(phoneList.ExternalDir());
    ASSERT_EQ(phones.Count(), 1);
    EXPECT_EQ(phones.GetPhone(0)->GetIMEI(), kIMEI);
    EXPECT_EQ(TreePhones(), 1);
    // The program's own folder cannot be taken out of the list.
    EXPECT_FALSE(form->MenuItem("MiFolderRemove")->isVisible());
}

TEST_F(MainFoldersTest, ANoToLeavingUnsavedPhonesKeepsTheFolderAndTheProgram)
{
    StoreIn(External(), kOtherIMEI);
    phoneList.Directories().Add(External(), QStringLiteral("Ext"), false);
    // The folder is there but nothing can be saved into it.
    probe = {TDriveKind::Fixed, true, true};
    // No comes first because it must leave everything as it was; the second pass then starts from
    // the same folder and phone.
    for (const bool yes : {false, true}) {
        IPhone *stored = phones.GetPhone(0);
        auto *phone = dynamic_cast<TSymbianPhone *>(stored);
        ASSERT_NE(phone, nullptr);
        phone->AddService(std::make_unique<TFakePhoneService>(TPhoneServiceRole::Log, [] { return true; }));
        ASSERT_TRUE(phone->IsModified());
        answer = yes;
        questions = 0;

        form->SetCustomFolder(External());

        EXPECT_EQ(questions, 1) << yes;
        EXPECT_TRUE(form->isVisible()) << yes;
        // Leaving a folder asks about unsaved phones as closing the program would; neither answer
        // may go on to close it.
        EXPECT_FALSE(form->Closing()) << yes;
        EXPECT_EQ(form->BusyCount(), 0) << yes;
        EXPECT_EQ(phoneList.ExternalDir(), yes);
        if (!yes) {
            // Compares the pointer, not the IMEI: a refused switch must keep the very same phone
            // with its unsaved changes, not load it again.
            EXPECT_EQ(phones.GetPhone(0), stored);
            EXPECT_EQ(TreePhones(), 1);
            EXPECT_EQ(FormControl<QComboBox>(*form, "CBBFolders")->currentText(), QStringLiteral("Default (1 phone) [Work folder]"));
            continue;
        }
        ASSERT_EQ(phones.Count(), 1);
        EXPECT_EQ(phones.GetPhone(0)->GetIMEI(), kOtherIMEI);
        EXPECT_EQ(FormControl<QComboBox>(*form, "CBBFolders")->currentText(), QStringLiteral("Ext (1 phone)"));
    }
}

TEST_F(MainFoldersTest, AnAddedFolderIsProposedItsNameAndListedApart)
{
    const QString folder = external.path() + QStringLiteral("/Phones");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Answers for the folder dialog and checks, from inside the call, what the window asked it
    // for.
    services.FileDialog = [&](QWidget *, const TFileDialogSetup &dialog) {
        EXPECT_EQ(dialog.Kind, TFileDialogSetup::Folder);
        EXPECT_EQ(dialog.Title, QStringLiteral("New folder"));
        return QStringList{folder};
    };
    {
        // Cancelling the alias adds nothing.
        TInputAnswers answers({QString()});
        form->MiFolderAddClick();
        EXPECT_EQ(answers.Asked, QStringList{QStringLiteral("Phones")});
        EXPECT_EQ(phoneList.Directories().Count(), 1);
    }
    // The blanks around the name are cut off before it is stored, leaving "Office".
    TInputAnswers answers({QStringLiteral("  Office ")});
    form->MiFolderAddClick();
    EXPECT_EQ(answers.Asked, QStringList{QStringLiteral("Phones")});
    ASSERT_EQ(phoneList.Directories().Count(), 2);
    EXPECT_EQ(phoneList.Directories().GetItem(1)->Name, QStringLiteral("Office"));
    // Adding a folder also switches to it.
    EXPECT_TRUE(phoneList.ExternalDir());
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("Default (1 phone) [Work folder]"), QString(),
                                       QStringLiteral("Office (0 phones)")}));
    // The new folder is not on the quick list, so the separator takes index 1 and "Office" comes
    // at 2.
    EXPECT_EQ(FormControl<QComboBox>(*form, "CBBFolders")->currentIndex(), 2);
    EXPECT_TRUE(form->MenuItem("MiFolderQuick")->isVisible());

    // Choosing the separator is choosing the entry above it.
    form->CBBFoldersChange(1);
    EXPECT_FALSE(phoneList.ExternalDir());
    EXPECT_EQ(FormControl<QComboBox>(*form, "CBBFolders")->currentIndex(), 0);
}

TEST_F(MainFoldersTest, ThePhoneIsCopiedIntoAQuickListFolderAndCounted)
{
    phoneList.Directories().Add(External(), QStringLiteral("Ext"), true);
    ASSERT_NE(MakeStoredPhoneCurrent(), nullptr);
    QMenu *copy = form->Menu("MiFolderCopy");
    // There are two folders but one entry: the folder in use is not offered as a target.
    ASSERT_EQ(copy->actions().size(), 1);
    EXPECT_EQ(copy->actions().first()->text(), External());
    EXPECT_TRUE(copy->menuAction()->isVisible());

    copy->actions().first()->trigger();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Phone copied succesfully")});
    EXPECT_TRUE(errors.isEmpty());
    // The target did not hold this phone yet, so there was nothing to ask about.
    EXPECT_TRUE(confirmations.isEmpty());
    // The copy brings the count up to date itself; the test does not call CountPhones.
    EXPECT_EQ(phoneList.Directories().GetPhoneCount(1), 1);
    EXPECT_EQ(BarTexts().last(), QStringLiteral("Ext (1 phone)"));
    QFile original(PhoneDataFolder::PathOf(kIMEI) + QStringLiteral("/BasicInfo.dat"));
    QFile copied(External() + QStringLiteral("Symbian/") + kIMEI + QStringLiteral("/BasicInfo.dat"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The stored file is copied byte for byte.
    EXPECT_EQ(copied.readAll(), original.readAll());

    // A second copy asks first; No leaves it.
    confirm = false;
    copy->actions().first()->trigger();
    EXPECT_EQ(confirmations, QStringList{QStringLiteral("There exists same phone in target directory\n\t") + External()
                                         + QStringLiteral("\n\nDo you want overwrite it?")});
    // Still the one box of the first copy: after No, nothing is reported as copied.
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(MainFoldersTest, ACopyWhoseFileCannotBeWrittenIsReportedAsFailed)
{
    phoneList.Directories().Add(External(), QStringLiteral("Ext"), true);
    // A folder where the phone's basic information should go.
    ASSERT_TRUE(QDir().mkpath(External() + QStringLiteral("Symbian/") + kIMEI + QStringLiteral("/BasicInfo.dat")));
    ASSERT_NE(MakeStoredPhoneCurrent(), nullptr);

    form->Menu("MiFolderCopy")->actions().first()->trigger();
    // The phone's folder is already there because of the obstacle made above, so the overwrite
    // question comes first; confirm is true by default, and the copy goes on until writing fails.
    EXPECT_EQ(confirmations.size(), 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("The phone could not be copied to \"") + External()))
        << errors.first().toStdString();
    EXPECT_TRUE(boxes.isEmpty());
    // The busy state has to be ended on the failing path as well.
    EXPECT_EQ(form->BusyCount(), 0);
}
