// The backup wizard: which buttons each page shows, the choice of sections
// across pages, the file page's checks and default name, and a backup made
// through it to the end, well or badly.

#include "windows/backup/BackupUnit.h"

#include "contacts/ContactsRegistration.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/ProgramDir.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "shell/ThemePictures.h"

#include "support/FullDisk.h"
#include "support/ProgramServices.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Zandrel;

namespace {

// ---- the rules ----

struct WizardButtonsCase
{
    // The state the wizard's button rule is asked about. In the table only the fourth expected
    // flag turns with the three conditions: the Sections page looks at checked, the File page at
    // named and passwordsOk together, and the other pages at none of them.
    TBackupPage page;
    bool checked;
    bool named;
    bool passwordsOk;
    TBackupButtons expected;
};

TEST(BackupWizardRules, EachPageShowsItsButtons)
{
    const WizardButtonsCase cases[] = {
        {TBackupPage::Welcome, false, false, false, {false, true, true, true, false}},
        {TBackupPage::Sections, true, false, false, {true, true, true, true, false}},
        {TBackupPage::Sections, false, true, true, {true, true, true, false, false}},
        {TBackupPage::File, false, true, true, {true, true, true, true, false}},
        {TBackupPage::File, true, false, true, {true, true, true, false, false}},
        {TBackupPage::File, true, true, false, {true, true, true, false, false}},
        {TBackupPage::Review, false, false, false, {true, true, true, true, false}},
        {TBackupPage::Progress, true, true, true, {false, false, false, false, false}},
        {TBackupPage::Finish, true, true, true, {false, false, true, false, true}},
        {TBackupPage::Error, true, true, true, {false, false, true, false, true}},
    };
    for (const WizardButtonsCase &c : cases) {
        // The rule is a plain function of page and conditions, so it is tried here without a
        // window or a phone.
        const TBackupButtons got = BackupButtons({c.page, c.checked, c.named, c.passwordsOk});
        EXPECT_EQ(got, c.expected) << "page " << int(c.page) << " checked " << c.checked << " named " << c.named
                                   << " passwords " << c.passwordsOk;
    }
}

TEST(BackupWizardRules, PasswordsMustBeMoreThanBlanksAndRepeatedExactly)
{
    // Without a password the two texts do not matter, even when they differ. With one, blanks
    // alone are refused though both texts agree, and a blank at the end counts as a difference.
    EXPECT_TRUE(BackupPasswordsOK(false, QString(), S("x")));
    EXPECT_TRUE(BackupPasswordsOK(true, S("Secret"), S("Secret")));
    EXPECT_FALSE(BackupPasswordsOK(true, S("   "), S("   ")));
    EXPECT_FALSE(BackupPasswordsOK(true, QString(), QString()));
    EXPECT_FALSE(BackupPasswordsOK(true, S("Secret"), S("secret")));
    EXPECT_FALSE(BackupPasswordsOK(true, S("Secret"), S("Secret ")));
}

// ---- the wizard ----

class BackupWizardTest : public ::testing::Test
{
protected:
    // First, so that it goes last.
    TProgramServices services;

    void SetUp() override
    {
        services.RegisterBackupSections();
        ASSERT_TRUE(outDir.isValid());
        // The history file lies in the program's folder and outlives a test. Left in place, it
        // would offer one test's backups to the next.
        QFile::remove(BackupHistoryFileName());
    }

    // A phone of the product code, loaded from a cache folder of its own;
    // with `read`, every section it offers as after the whole-phone read.
    static std::unique_ptr<TSymbianPhone> MakePhone(const QString &productCode, const QString &imei, bool read = true)
    {
        // The folder is named after the IMEI and emptied first, because some tests share a number
        // and would otherwise load what an earlier one left.
        const QString folder = PhoneDataFolder::PathOf(imei);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        TPhoneBasicInfo info;
        info.Model = productCode;
        info.IMEI = imei;
        // The product code reaches the phone through this file: it has to be written before
        // LoadFromDisk reads the folder. The code decides which sections the phone offers.
        info.SaveToFile(QDir(folder).filePath(S("BasicInfo.dat")), 0, QString());
        auto phone = std::make_unique<TSymbianPhone>();
        phone->SetIMEI(imei);
        phone->LoadFromDisk(folder, true);
        phone->SetDataLoaded();
        for (TBackupSection section : OfferedBackupSections) {
            // A section the phone does not have gives no service and is skipped. With read set to
            // false no service is marked, and a backup of such a phone has to fail.
            if (TPhoneService *service = BackupSectionService(*phone, section); service && read)
                service->MarkRead();
        }
        return phone;
    }

    // Through every page to the end of a backup into `file`.
    void BackUpTo(const QString &file)
    {
        // The two clicks lead from Welcome over Sections to the File page; the later ones go to
        // Review and then start the backup. It comes back as soon as the Progress page is left,
        // for Finish or for Error, so the caller has to check which one it was.
        Next();
        Next();
        Get<QComboBox>("EditFileName")->setEditText(file);
        Next();
        ASSERT_EQ(form->Page(), TBackupPage::Review);
        Next();
        QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    }

    QString ErrorShown() { return Get<QLabel>("LabelErrorReason")->text(); }

    void Open(IPhone *phone)
    {
        // The new window is made before the assignment destroys the old one. A test that needs the
        // old one gone first calls form.reset() itself.
        form = std::make_unique<TBackupForm>(host);
        form->SetPhone(phone);
        // The backup starts from this timer, not from the click on Next. With an interval of 0 it
        // waits just for the event loop, so a test still finds the Progress page right after the
        // click.
        form->findChild<QTimer *>(S("TimerBackupStart"))->setInterval(0);
        form->show();
    }

    template <class T>
    T *Get(const char *name)
    {
        T *widget = form->findChild<T *>(QString::fromLatin1(name));
        // ASSERT would not compile here, since it returns without a value. EXPECT records the
        // missing name and lets the function return its pointer.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A click on a disabled button does nothing, so calling this while Next is off leaves the
    // wizard on its page.
    void Next() { Get<QPushButton>("BtnNext")->click(); }
    void Back() { Get<QPushButton>("BtnBack")->click(); }

    QStringList Rows(const char *tree)
    {
        // Column 1 holds the texts of the sections and, in the review, the values beside the
        // captions. In the sections tree the check boxes are in column 0. Only top-level rows are
        // read.
        QStringList rows;
        QAbstractItemModel *model = Get<QTreeView>(tree)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 1).data().toString();
        return rows;
    }

    void SetChecked(const QString &text, bool checked)
    {
        // Sets the box through the model, the way the view does on a mouse click, so the wizard
        // learns of it as it would from a user.
        QAbstractItemModel *model = Get<QTreeView>("TreeSections")->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 1).data().toString() == text)
                model->setData(model->index(r, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
    }

    bool IsChecked(const QString &text)
    {
        QAbstractItemModel *model = Get<QTreeView>("TreeSections")->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 1).data().toString() == text)
                return model->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        // A misspelled row must not pass for an unchecked one, so the test fails here even where
        // false is the expected answer.
        ADD_FAILURE() << "no row " << text.toStdString();
        return false;
    }

    bool NextEnabled() { return Get<QPushButton>("BtnNext")->isEnabled(); }

    QTemporaryDir outDir;
    TFakeShellHost host;
    // Declared last and so destroyed first, while the host it refers to and the folder it writes
    // to still exist.
    std::unique_ptr<TBackupForm> form;
};

// The rows of a phone that has all five sections, in the order of the page. The comparison is of
// whole lists, so a changed order fails as well.
const QStringList kEverySection = {S("Phonebook"), S("Calendar"), S("To-Do list"), S("Messaging"), S("Profiles")};

TEST_F(BackupWizardTest, TheSectionsPageNeedsOneCheckedSectionAndKeepsTheChoiceAcrossPages)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000011"));
    Open(phone.get());
    EXPECT_EQ(form->Page(), TBackupPage::Welcome);
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Sections);
    EXPECT_EQ(Rows("TreeSections"), kEverySection);

    Get<QPushButton>("BtnUnselectAll")->click();
    EXPECT_FALSE(NextEnabled());
    Get<QPushButton>("BtnSelectAll")->click();
    EXPECT_TRUE(NextEnabled());
    // Inverting a full selection leaves nothing checked, which has to turn Next off just like the
    // button that unselects all.
    Get<QPushButton>("BtnInvertSelection")->click();
    EXPECT_FALSE(NextEnabled());
    Get<QPushButton>("BtnSelectAll")->click();

    SetChecked(S("Calendar"), false);
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::File);
    // The choice is already in the wizard's own record once the page is left. Going back then has
    // to show that record and not a fresh page with everything checked.
    EXPECT_FALSE(form->Sections()->Flag(TBackupSection::Calendar));
    Back();
    ASSERT_EQ(form->Page(), TBackupPage::Sections);
    EXPECT_FALSE(IsChecked(S("Calendar")));
    EXPECT_TRUE(IsChecked(S("Messaging")));
}

TEST_F(BackupWizardTest, APhoneWithoutAToDoListShowsNoRowForIt)
{
    // This product code stands for a phone without the to-do section. The calendar is checked too,
    // so that an empty page could not pass.
    auto phone = MakePhone(S("RM-243"), S("350000000000012"));
    Open(phone.get());
    Next();
    EXPECT_FALSE(Rows("TreeSections").contains(S("To-Do list")));
    EXPECT_TRUE(Rows("TreeSections").contains(S("Calendar")));
}

TEST_F(BackupWizardTest, TheFilePageFollowsTheNameAndThePasswords)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000013"));
    Open(phone.get());
    Next();
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::File);
    auto *name = Get<QComboBox>("EditFileName");
    // Filled once with the default, then kept.
    EXPECT_TRUE(name->currentText().endsWith(S("/My Phones Backups/Nokia 7650.sbk"))) << name->currentText().toStdString();
    // In the program's own home, never the user's documents.
    EXPECT_TRUE(name->currentText().startsWith(Zandrel::ProgramDir() + QLatin1Char('/')))
        << name->currentText().toStdString();
    // No earlier backup is on record, so there is nothing to choose from and the box appears as a
    // simple edit field.
    EXPECT_TRUE(form->FileNameIsPlainEdit());
    EXPECT_TRUE(NextEnabled());
    name->setEditText(QString());
    EXPECT_FALSE(NextEnabled());
    // Going back and forth enters the File page a second time. The default name must not replace
    // what was typed.
    name->setEditText(S("/somewhere/mine.sbk"));
    Back();
    Next();
    EXPECT_EQ(name->currentText(), S("/somewhere/mine.sbk"));

    auto *password1 = Get<QLineEdit>("EditPassword1");
    auto *password2 = Get<QLineEdit>("EditPassword2");
    EXPECT_FALSE(password1->isEnabled());
    EXPECT_EQ(password1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password2->echoMode(), QLineEdit::Password);
    Get<QRadioButton>("CheckSpecifyPassword")->click();
    EXPECT_TRUE(password1->isEnabled());
    const struct
    {
        const char *first, *second;
        bool ok;
    } passwords[] = {{"", "", false}, {"  ", "  ", false}, {"Secret", "secret", false},
                     {"Secret", "Secret ", false}, {"Secret", "Secret", true}};
    // The button is looked at after both fields are set. Next has to follow each change of text at
    // once, with no click in between.
    for (const auto &p : passwords) {
        password1->setText(QString::fromLatin1(p.first));
        password2->setText(QString::fromLatin1(p.second));
        EXPECT_EQ(NextEnabled(), p.ok) << p.first << "|" << p.second;
    }
    Get<QRadioButton>("CheckDoNotUsePassword")->click();
    EXPECT_TRUE(NextEnabled());
}

TEST_F(BackupWizardTest, TheReviewShowsTheWholeFileName)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000014"));
    Open(phone.get());
    Next();
    Next();
    const QString file = outDir.filePath(S("Nokia 7650 as it was on the morning before the long journey across the mountains.sbk"));
    Get<QComboBox>("EditFileName")->setEditText(file);
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Review);
    // The column gets its width from its contents; this lets the pending layout run before it is
    // measured.
    QApplication::processEvents();
    auto *review = Get<QTreeView>("TreeReview");
    ASSERT_TRUE(Rows("TreeReview").contains(file));
    // The free space on one side of a text in a view. With a focus margin of 2 it is 3, so a name
    // 500 pixels wide needs a column of 506.
    const int margin = review->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, review) + 1;
    EXPECT_LE(review->fontMetrics().horizontalAdvance(file) + 2 * margin, review->columnWidth(1));
}

TEST_F(BackupWizardTest, ANameOfBlanksOrAnUnwritableFolderStopsTheFilePage)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000014"));
    Open(phone.get());
    Next();
    Next();
    auto *name = Get<QComboBox>("EditFileName");
    // The button asks only whether the box is empty, so blanks leave it on. The click then looks
    // at the name without its blanks, finds no folder in it, and the page stays with a message
    // that names the empty folder.
    name->setEditText(S("   "));
    EXPECT_TRUE(NextEnabled());
    Next();
    EXPECT_EQ(form->Page(), TBackupPage::File);
    ASSERT_EQ(host.Boxes.size(), 1);
    EXPECT_EQ(host.Boxes.at(0), S("Folder \"\" is readonly!\r\nPlease choose another folder for backup."));

    // A folder below a regular file cannot be made, root or not.
    const QString blocker = QDir(outDir.path()).filePath(S("file"));
    WriteFile(blocker, "x");
    EXPECT_TRUE(TBackupForm::FolderIsReadOnly(blocker + S("/sub/b.sbk")));
    // A folder that does not exist yet is no obstacle as long as it can be made.
    EXPECT_FALSE(TBackupForm::FolderIsReadOnly(QDir(outDir.path()).filePath(S("new/b.sbk"))));
}

TEST_F(BackupWizardTest, TheNameBoxOffersOnlyEarlierBackupsThatStillExist)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000015"));
    const QString kept = QDir(outDir.path()).filePath(S("kept.sbk"));
    WriteFile(kept, "backup");
    {
        TPhonesHistory history;
        TPhoneIdentity identity;
        identity.IMEI = phone->GetIMEI();
        // Asked first for its effect: it makes the phone's entry where none is there, and
        // FindByIMEI below can then find it.
        history.GetPhoneHistory(identity);
        // No file of this name is written, unlike kept.sbk. Both are on record, but just the one
        // on the disk may be offered.
        history.FindByIMEI(identity.IMEI)->AddFile(QDir(outDir.path()).filePath(S("gone.sbk")));
        history.FindByIMEI(identity.IMEI)->AddFile(kept);
        ASSERT_TRUE(history.SaveToFile(BackupHistoryFileName()));
    }
    Open(phone.get());
    Next();
    Next();
    auto *name = Get<QComboBox>("EditFileName");
    // One entry is enough to turn the box from a simple edit field into a list.
    ASSERT_EQ(name->count(), 1);
    EXPECT_EQ(name->itemText(0), kept);
    EXPECT_FALSE(form->FileNameIsPlainEdit());
}

// Opening the wizard and cancelling it writes no history: a whole one stays
// the very file it was, and one that did not read whole is set aside, told
// once, and not written over with the little that read.
TEST_F(BackupWizardTest, CancelLeavesTheHistoryAsItWasAndADamagedOneIsKeptAside)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000018"));
    TPhonesHistory history;
    for (const char *imei : {"350000000000021", "350000000000022", "350000000000023"}) {
        history.GetPhoneHistory({S(imei), S("Model"), 7650, S("RM-1")});
        for (const char *file : {"/backups/a.sbk", "/backups/b.sbk"})
            history.FindByIMEI(S(imei))->AddFile(S(file));
    }
    ASSERT_TRUE(history.SaveToFile(BackupHistoryFileName()));
    const QByteArray whole = ReadFile(BackupHistoryFileName());
    QByteArray damaged = whole;
    const qsizetype firstName = damaged.indexOf("/backups/a.sbk");
    // The two bytes in front of the name are overwritten below, so they have to exist. The file
    // then begins well and breaks off at its first file name: some of it can be read, but not the
    // whole.
    ASSERT_GT(firstName, 2);
    damaged[firstName - 2] = char(0xFF);
    damaged[firstName - 1] = char(0xFF);

    const QDir data = QFileInfo(BackupHistoryFileName()).dir();
    const auto keptAside = [&data] { return data.entryList({S("BRHistory.dat.*.err")}, QDir::Files); };
    for (const bool isDamaged : {false, true}) {
        SCOPED_TRACE(isDamaged ? "damaged" : "whole");
        // Takes away what an earlier pass or run set aside, so that the count below speaks of this
        // pass alone.
        for (const QString &name : keptAside())
            QFile::remove(data.filePath(name));
        WriteFile(BackupHistoryFileName(), isDamaged ? damaged : whole);
        // Equal contents would not prove that nothing was written. Saving through a temporary file
        // that is then renamed gives the same bytes under a new inode number, so the number is
        // compared too.
        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(BackupHistoryFileName()).constData(), &before), 0);
        host.Boxes.clear();

        Open(phone.get());
        Get<QPushButton>("BtnCancel")->click();
        EXPECT_FALSE(form->isVisible());
        if (!isDamaged) {
            struct stat after = {};
            ASSERT_EQ(::stat(QFile::encodeName(BackupHistoryFileName()).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(ReadFile(BackupHistoryFileName()), whole);
            EXPECT_TRUE(host.Boxes.isEmpty());
            EXPECT_TRUE(keptAside().isEmpty());
            continue;
        }
        const QStringList kept = keptAside();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(ReadFile(data.filePath(kept.first())), damaged);
        // The damaged file was moved and not copied: its bytes are under the new name, and the old
        // name is free.
        EXPECT_FALSE(QFileInfo::exists(BackupHistoryFileName()));
        ASSERT_EQ(host.Boxes.size(), 1);
        EXPECT_TRUE(host.Boxes.first().contains(kept.first())) << host.Boxes.first().toStdString();

        // Told once: the next opening finds nothing left to tell.
        form.reset();
        Open(phone.get());
        Get<QPushButton>("BtnCancel")->click();
        // The boxes were not cleared since the first opening, so the count stays at 1 if the
        // second one has nothing to say.
        EXPECT_EQ(host.Boxes.size(), 1);
        EXPECT_EQ(keptAside().size(), 1);
    }
}

TEST_F(BackupWizardTest, ABackupRunsToTheFinishPageAndTheHistoryIsWrittenAtClose)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000016"));
    Open(phone.get());
    Next();
    Next();
    const QString file = QDir(outDir.path()).filePath(S("phone.sbk"));
    // The blanks around the name must not get into the file's path. The backup is looked for below
    // under the name without them.
    Get<QComboBox>("EditFileName")->setEditText(S(" ") + file + S(" "));
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Review);
    EXPECT_EQ(Rows("TreeReview").first(), S("Information to backup:"));
    EXPECT_TRUE(Rows("TreeReview").contains(S("Backup file name: ")));
    Next();
    // Holds right after the click because the backup waits for its timer, which needs the event
    // loop. The button is gone as well: a running backup cannot be cancelled.
    EXPECT_EQ(form->Page(), TBackupPage::Progress);
    EXPECT_FALSE(Get<QPushButton>("BtnCancel")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    ASSERT_EQ(form->Page(), TBackupPage::Finish) << form->LastError().toStdString();
    EXPECT_TRUE(ReadFile(file).endsWith("QXJV2N"));
    // The last pages reuse the Cancel button under another caption; Next is hidden there.
    auto *finish = Get<QPushButton>("BtnCancel");
    EXPECT_EQ(finish->text(), S("Finish"));
    EXPECT_FALSE(Get<QPushButton>("BtnNext")->isVisible());
    finish->click();
    EXPECT_FALSE(form->isVisible());

    // Read anew from the disk, since the wizard's own copy would not show whether closing saved
    // it.
    TPhonesHistory written;
    ASSERT_TRUE(written.LoadFromFile(BackupHistoryFileName()));
    ASSERT_NE(written.FindByIMEI(phone->GetIMEI()), nullptr);
    EXPECT_TRUE(written.FindByIMEI(phone->GetIMEI())->FindItem(file));
}

TEST_F(BackupWizardTest, EachStepAndEachSectionShowsAPictureOfItsOwn)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000026"));
    Open(phone.get());
    QList<QImage> sidePictures;
    // Takes the picture of the page shown at the moment and compares its pixels with those of all
    // steps before. Called on Welcome, Sections, File, Review and Finish, it gathers five
    // different pictures; the Progress page is passed over.
    const auto keepSidePicture = [&] {
        const QPixmap side = Get<QLabel>("BackupImage")->pixmap();
        EXPECT_FALSE(side.isNull()) << int(form->Page());
        // One size on every step: the page beside it stays where it is.
        EXPECT_EQ(side.deviceIndependentSize().toSize(), QSize(96, 96)) << int(form->Page());
        const QImage drawn = side.toImage();
        EXPECT_FALSE(sidePictures.contains(drawn)) << "step " << int(form->Page()) << " looks like another";
        sidePictures << drawn;
    };
    keepSidePicture();
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Sections);
    keepSidePicture();
    QAbstractItemModel *sections = Get<QTreeView>("TreeSections")->model();
    QSet<int> sectionPictures;
    for (int r = 0; r < sections->rowCount(); ++r) {
        // A negative number means the icon is not one of the theme's pictures. The set below keeps
        // each number once, so it is as large as the list only if no two sections share a picture.
        const int number = ThemePictureIndexOf(sections->index(r, 1).data(Qt::DecorationRole).value<QIcon>());
        EXPECT_GE(number, 0) << sections->index(r, 1).data().toString().toStdString();
        sectionPictures.insert(number);
    }
    EXPECT_EQ(sectionPictures.size(), sections->rowCount());
    Next();
    keepSidePicture();
    Get<QComboBox>("EditFileName")->setEditText(QDir(outDir.path()).filePath(S("steps.sbk")));
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Review);
    keepSidePicture();
    Next();
    QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    ASSERT_EQ(form->Page(), TBackupPage::Finish) << form->LastError().toStdString();
    keepSidePicture();
}

TEST_F(BackupWizardTest, AFailedBackupShowsTheErrorPageWithTheReason)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000017"));
    Open(phone.get());
    Next();
    Next();
    const QString file = QDir(outDir.path()).filePath(S("long.sbk"));
    Get<QComboBox>("EditFileName")->setEditText(file);
    Get<QRadioButton>("CheckSpecifyPassword")->click();
    // One byte more than the key may have. The File page lets it through, because it checks for
    // blanks and for equal repetition but not for length, so the failure comes when the backup is
    // written.
    Get<QLineEdit>("EditPassword1")->setText(QString(157, QLatin1Char('p')));
    Get<QLineEdit>("EditPassword2")->setText(QString(157, QLatin1Char('p')));
    Next();
    Next();
    QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    ASSERT_EQ(form->Page(), TBackupPage::Error);
    EXPECT_EQ(Get<QLabel>("LabelErrorReason")->text(), S("RC6: Key must be between 1 and 156 bytes"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Get<QPushButton>("BtnCancel")->text(), S("Finish"));
    // Closing without a backup leaves the history as it was.
    QFile::remove(BackupHistoryFileName());
    Get<QPushButton>("BtnCancel")->click();
    EXPECT_FALSE(QFileInfo::exists(BackupHistoryFileName()));
}

TEST_F(BackupWizardTest, APhoneNeverReadEndsOnTheErrorPageWithTheReason)
{
    // The last argument leaves every section unread, which is the difference to the other tests.
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000021"), false);
    Open(phone.get());
    const QString file = QDir(outDir.path()).filePath(S("empty.sbk"));
    BackUpTo(file);
    ASSERT_EQ(form->Page(), TBackupPage::Error);
    // Compares the beginning alone, up to the reason for the first section.
    EXPECT_TRUE(ErrorShown().startsWith(S("Phonebook could not be backed up: it was never read from the phone")))
        << ErrorShown().toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(form->History().FindByIMEI(phone->GetIMEI()), nullptr);
}

TEST_F(BackupWizardTest, AnEarlierReadIsNamedOnTheFinishPage)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000022"));
    const QDateTime readAt(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC);
    // Gives the phonebook an older time of reading. The other sections were marked as read by
    // MakePhone and must not appear in the label.
    BackupSectionService(*phone, TBackupSection::Phonebook)->RestoreLastRead(readAt);
    Open(phone.get());
    BackUpTo(QDir(outDir.path()).filePath(S("older.sbk")));
    ASSERT_EQ(form->Page(), TBackupPage::Finish) << form->LastError().toStdString();
    auto *label = Get<QLabel>("LabelEarlierReads");
    // The time is kept in UTC and shown in local time. Building the expected text the same way
    // keeps the test independent of the machine's time zone and language.
    EXPECT_EQ(label->text(),
              S("Phonebook: from the read of ") + QLocale().toString(readAt.toLocalTime(), QLocale::ShortFormat));
    EXPECT_TRUE(label->isVisible());
}

TEST_F(BackupWizardTest, AFullDiskEndsOnTheErrorPageNamingTheFolderAndWhy)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000023"));
    FullDisk disk(64 * 1024, outDir.path());
    const QString file = QDir(disk.Folder()).filePath(S("phone.sbk"));
    // Has to be written while there is still room. It shows at the end that a failed backup leaves
    // the file of the same name as it was.
    WriteFile(file, "an older backup");
    ASSERT_TRUE(disk.LeaveFree(0));
    Open(phone.get());
    BackUpTo(file);
    // Lifted before the first ASSERT that follows the backup, since a failed one would leave the
    // test with the disk still full.
    disk.LiftCap();
    ASSERT_EQ(form->Page(), TBackupPage::Error);
    EXPECT_EQ(ErrorShown(), S("The backup could not be written to the folder \"%1\": %2")
                                .arg(QDir::toNativeSeparators(disk.Folder()), disk.Reason()));
    EXPECT_EQ(ReadFile(file), "an older backup");
    EXPECT_EQ(form->History().FindByIMEI(phone->GetIMEI()), nullptr);
}

TEST_F(BackupWizardTest, AReadOnlyFolderIsRefusedOnTheFilePageOrNamedOnTheErrorPage)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000024"));
    SmallDisk disk(64 * 1024);
    if (!disk.Mounted()) {
        // Without a read-only file system only a user other than root meets
        // a folder it cannot write to.
        if (::geteuid() == 0)
            GTEST_SKIP() << disk.WhyNot().toStdString()
                         << "; root writes into any folder, so there is no read-only folder to try";
    }
    // Either a small disk of its own, to be made read-only as a whole, or a normal folder that
    // loses its write permission. The rest of the test is the same for both.
    const QString folder = disk.Mounted() ? disk.Path() : outDir.filePath(S("locked"));
    QDir().mkpath(folder);
    const auto lock = [&] {
        return disk.Mounted() ? disk.MakeReadOnly()
                              : QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    const QString file = QDir(folder).filePath(S("phone.sbk"));
    const QString shown = QDir::toNativeSeparators(folder);

    // The folder turns read-only after the File page looked at it.
    Open(phone.get());
    Next();
    Next();
    Get<QComboBox>("EditFileName")->setEditText(file);
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Review);
    ASSERT_TRUE(lock());
    Next();
    QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    ASSERT_EQ(form->Page(), TBackupPage::Error);
    const QString lead = S("The backup could not be written to the folder \"%1\": ").arg(shown);
    EXPECT_TRUE(ErrorShown().startsWith(lead)) << ErrorShown().toStdString();
    // The reason comes from the system and differs between the two kinds of folder, so it only has
    // to be there.
    EXPECT_GT(ErrorShown().size(), lead.size()) << "no reason given";
    EXPECT_FALSE(QFileInfo::exists(file));
    Get<QPushButton>("BtnCancel")->click();

    // Read-only already: the File page says so and stays.
    Open(phone.get());
    Next();
    Next();
    Get<QComboBox>("EditFileName")->setEditText(file);
    Next();
    EXPECT_EQ(form->Page(), TBackupPage::File);
    // Exactly one box in the whole test: the first half told its failure on the Error page and not
    // in a box.
    ASSERT_EQ(host.Boxes.size(), 1);
    // This message names the folder with a slash at its end; the one on the Error page has none.
    EXPECT_EQ(host.Boxes.at(0),
              S("Folder \"%1/\" is readonly!\r\nPlease choose another folder for backup.").arg(shown));
}

TEST_F(BackupWizardTest, BrowseStartsAtTheTypedNameAndTakesTheChosenOne)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000020"));
    Open(phone.get());
    Next();
    Next();
    const QString typed = QDir(outDir.path()).filePath(S("typed.sbk"));
    const QString chosen = QDir(outDir.path()).filePath(S("chosen"));
    Get<QComboBox>("EditFileName")->setEditText(typed);
    TFileDialogSetup seen;
    // Takes the place of the real file dialog: it keeps what the wizard asked for and answers with
    // a name that has no extension. The wizard then has to add .sbk itself.
    host.ShellServices.FileDialog = [&](QWidget *, const TFileDialogSetup &dialog) {
        seen = dialog;
        return QStringList{chosen};
    };
    Get<QPushButton>("BtnBrowse")->click();
    EXPECT_EQ(seen.Kind, TFileDialogSetup::Save);
    EXPECT_EQ(seen.Title, S("Select file"));
    EXPECT_EQ(seen.Filter, S("Kestar Backup File (*.sbk)|*.sbk"));
    EXPECT_TRUE(seen.OverwritePrompt);
    EXPECT_EQ(seen.FileName, typed);
    EXPECT_EQ(Get<QComboBox>("EditFileName")->currentText(), chosen + S(".sbk"));
}

TEST_F(BackupWizardTest, ClosingIsRefusedWhileTheBackupRuns)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000019"));
    Open(phone.get());
    Next();
    Next();
    Get<QComboBox>("EditFileName")->setEditText(QDir(outDir.path()).filePath(S("busy.sbk")));
    Next();
    // Before the backup starts and while the writer serves the event queue
    // after a section.
    int askedOnProgressPage = 0;
    const auto tryToClose = [this, &askedOnProgressPage] {
        // The comparison counts as 1 or 0, so attempts made after the backup has ended do not add
        // to the number.
        askedOnProgressPage += form->Page() == TBackupPage::Progress;
        // Both ways out are tried: reject is what Esc does in a dialog, and close is what the
        // window's own button does.
        form->reject();
        form->close();
    };
    // Longer than the 0 that Open sets, so that the first attempt to close, queued with no delay,
    // comes before the backup starts.
    form->findChild<QTimer *>(S("TimerBackupStart"))->setInterval(20);
    Next();
    ASSERT_EQ(form->Page(), TBackupPage::Progress);
    QTimer::singleShot(0, form.get(), tryToClose);
    bool sawRunning = false;
    // The progress rows change while the writer is at work. Each change queues another attempt,
    // which runs when the writer next lets the event loop through.
    QObject::connect(Get<QTreeView>("TreeProgress")->model(), &QAbstractItemModel::dataChanged, form.get(),
            [&] { sawRunning = sawRunning || form->Running(); QTimer::singleShot(0, form.get(), tryToClose); });
    QTRY_VERIFY_WITH_TIMEOUT(form->Page() != TBackupPage::Progress, 5000);
    EXPECT_TRUE(sawRunning);
    // At least one attempt before the start and one during the run. Fewer would mean that the test
    // did not try what it claims to.
    EXPECT_GE(askedOnProgressPage, 2);
    EXPECT_EQ(form->Page(), TBackupPage::Finish);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(BackupWizardTest, EveryControlHasAnAccessibleName)
{
    auto phone = MakePhone(S("NHL-2NA"), S("350000000000018"));
    Open(phone.get());
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // The form's own controls; the parts Qt builds inside them are named by them.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(S("qt_")) || !widget->focusPolicy()
            || qobject_cast<QLabel *>(widget) || widget->inherits("QStackedWidget"))
            continue;
        // A button may be named by its own text, so the two are joined and just one of them has to
        // be there.
        QString name = widget->accessibleName();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            name += button->text();
        EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
    }
}

} // namespace
