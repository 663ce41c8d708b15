// Whole-phone archives from the main window: "Save phone ..." writes a
// cabinet that other tools list, "Load phone ..." takes it back in place of
// the known phone of the same IMEI without leaving anything that names the
// old one.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneDataFolder.h"
#include "shell/FileDialogs.h"
#include "shell/PhoneRemoval.h"
#include "support/shell/PhoneSimRig.h"
#include "support/shell/ShellFakes.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFilter = QStringLiteral("Kestar Tarnel Phone data (.qfp)|*.qfp");

// Main-window tests with the dialogs answered from fields: picked is the file chosen, confirm the
// answer to the question, and picks and confirmations keep what was asked.
class MainPhoneArchivesTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        ASSERT_TRUE(files.isValid());
        // Notes the dialog as kind, title and filter in one string. An empty picked gives an empty
        // list, which stands for a cancelled dialog.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &dialog) {
            const bool save = dialog.Kind == TFileDialogSetup::Save;
            picks << QStringLiteral("%1|%2|%3").arg(save ? "save" : "open", dialog.Title, dialog.Filter);
            return picked.isEmpty() ? QStringList() : QStringList{picked};
        };
        services.AskConfirmation = [this](QWidget *, const QString &text) {
            confirmations << text;
            return confirm;
        };
        // The order matters: the phone has to be on disk before the list is loaded, and in the
        // list before the tree is filled, or MakeCurrent finds no node for it.
        StorePhone(kIMEI);
        phoneList.LoadPhones(true);
        ShowMainWindow(false);
        form->FillPhoneTree();
    }

    // Selects the phone's node and waits up to five seconds until the form has the phone, as that
    // need not follow at once. Null when there is no phone, no node to focus or the time runs out.
    IPhone *MakeCurrent(IPhone *phone)
    {
        if (!phone || !form->PhoneTree->FocusNode(form->PhoneNode(phone))
            || !WaitFor([&] { return form->Phone() == phone; }, 5000))
            return nullptr;
        return phone;
    }

    // The stored phone saved as "phone.qfp" (asked as "phone.dat").
    QString SaveArchive()
    {
        if (!MakeCurrent(phones.GetPhone(0)))
            return {};
        // The chosen name ends in .dat, while the path returned ends in .qfp: the tests rely on
        // the command putting its own extension in place of the given one.
        picked = files.filePath(QStringLiteral("phone.dat"));
        form->MiPhoneSaveClick();
        return files.filePath(QStringLiteral("phone.qfp"));
    }

    QTemporaryDir files;
    QString picked;
    QStringList picks;
    bool confirm = true;
    QStringList confirmations;
};

} // namespace

TEST_F(MainPhoneArchivesTest, SavedPhoneIsACabinetWithTheArchiveExtension)
{
    const QString archive = SaveArchive();
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(picks, QStringList{QStringLiteral("save|Save phone data to file|") + kFilter});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo(archive).isFile());
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("phone.dat"))));

    // An independent tool has to read the file too. Where it is missing the test is skipped here,
    // after the program's own checks have run.
    const QString cabextract = QStandardPaths::findExecutable(QStringLiteral("cabextract"));
    if (cabextract.isEmpty())
        GTEST_SKIP() << "cabextract is not installed";
    QProcess list;
    list.start(cabextract, {QStringLiteral("-l"), archive});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0) << list.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(list.readAllStandardOutput()).contains(QStringLiteral("BasicInfo.dat")));
}

TEST_F(MainPhoneArchivesTest, LoadingOverTheKnownPhoneReplacesItEverywhere)
{
    const QString archive = SaveArchive();
    ASSERT_TRUE(QFileInfo(archive).isFile());
    IPhone *old = phones.GetPhone(0);
    // The phone being replaced is also the current one, the case where the form itself still
    // points to it.
    ASSERT_EQ(form->Phone(), old);

    // No keeps the known phone as it was.
    confirm = false;
    picked = archive;
    form->MiPhoneLoadClick();
    EXPECT_EQ(confirmations, QStringList{QStringLiteral("Phone exists in your work directory, overwrite it?")});
    ASSERT_EQ(phones.Count(), 1);
    EXPECT_EQ(phones.GetPhone(0), old);
    EXPECT_EQ(Root()->ChildCount(), 1);
    EXPECT_TRUE(errors.isEmpty());

    confirm = true;
    form->MiPhoneLoadClick();
    EXPECT_EQ(picks.last(), QStringLiteral("open|Load phone data from file|") + kFilter);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(phones.Count(), 1);
    IPhone *loaded = phones.GetPhone(0);
    EXPECT_NE(loaded, old);
    EXPECT_EQ(loaded->GetIMEI(), kIMEI);
    EXPECT_EQ(loaded->GetAlias(), QStringLiteral("Mine"));
    // One node, of the new phone; the old one waits to be freed and nothing
    // names it.
    ASSERT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(phones.FindByNode(Root()->Child(0)), loaded);
    EXPECT_EQ(form->PhoneNode(loaded), Root()->Child(0));
    EXPECT_EQ(form->PhoneToFree(), old);
    EXPECT_NE(form->Phone(), old);
    // Counts left above zero would mean a busy state or a hold on tree events that the load did
    // not end.
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(form->TreeEventsCount(), 0);
    // Up to here the old object still exists; after this its pointer must not be used, and
    // selecting the new phone has to work without it.
    form->PhoneRemoval().FreeRemovedPhone();
    EXPECT_EQ(form->PhoneToFree(), nullptr);
    EXPECT_NE(MakeCurrent(loaded), nullptr);
}

// The question is the program's own box: Enter keeps the phone, and a phone
// with changes not written to it yet says they go.
TEST_F(MainPhoneArchivesTest, TheQuestionOverAKnownPhoneDefaultsToNoAndNamesUnwrittenChanges)
{
    const QString archive = SaveArchive();
    ASSERT_TRUE(QFileInfo(archive).isFile());
    auto *old = dynamic_cast<TSymbianPhone *>(phones.GetPhone(0));
    ASSERT_NE(old, nullptr);
    // Without this hook the question goes through MessageBox, where its text and buttons can be
    // seen.
    services.AskConfirmation = nullptr;
    QStringList asked;
    QList<int> buttons;
    services.MessageBox = [&](QWidget *, int, const QString &text, int shown) {
        asked << text;
        buttons << shown;
        return int(QMessageBox::No);
    };
    const QString question = QStringLiteral("Phone exists in your work directory, overwrite it?");
    picked = archive;
    // The unmodified case comes first, because the service added for the second stays with the
    // phone.
    for (const bool unwritten : {false, true}) {
        SCOPED_TRACE(unwritten ? "unwritten changes" : "nothing unwritten");
        if (unwritten)
            old->AddService(std::make_unique<TFakePhoneService>(TPhoneServiceRole::Log, [] { return true; }));
        ASSERT_EQ(old->IsModified(), unwritten);
        asked.clear();
        buttons.clear();
        form->MiPhoneLoadClick();
        ASSERT_EQ(asked.size(), 1);
        ASSERT_EQ(buttons.size(), 1);
        // The flag is one bit among the buttons, hence the mask and not a comparison.
        EXPECT_TRUE(buttons.first() & SafeDefaultButton);
        EXPECT_TRUE(asked.first().startsWith(question));
        EXPECT_EQ(asked.first().contains(QStringLiteral("not written to the phone")), unwritten);
        EXPECT_EQ(phones.GetPhone(0), old) << "No keeps the phone";
    }
}

TEST_F(MainPhoneArchivesTest, AFileThatIsNoArchiveIsReported)
{
    // The extension is right and the content is not, so the failure comes from reading the file.
    // It has to leave the phone list, the tree and the busy count as they were.
    QFile bad(files.filePath(QStringLiteral("bad.qfp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a cabinet");
    bad.close();
    picked = bad.fileName();
    form->MiPhoneLoadClick();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(phones.Count(), 1);
    EXPECT_EQ(Root()->ChildCount(), 1);
    EXPECT_EQ(form->BusyCount(), 0);
}
