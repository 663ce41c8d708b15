// Reading file bodies from the gallery window, end to end against the
// simulated agent: the grid's rows one after another with their progress,
// rows already read passed over, cancel, a pulled cable and the folder
// tree's reads.

#include "GalleryTransferRig.h"

#include "shell/controls/WaitAnim.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "support/widgets/FormControl.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

namespace {

class GalleryReadsTest : public GalleryTransferRig
{
};

QStringList ReadingTexts(int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QStringLiteral("Reading images (%1 of %2)").arg(i).arg(count);
    return texts;
}

} // namespace

TEST_F(GalleryReadsTest, ReadsAllTenImagesOneAfterAnother)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const qsizetype opens = RequestsOf(AgentRequest::ReadFileBlock);
    FollowOverallText();

    window->ReadCurrentFile(AllRows(*window));

    EXPECT_EQ(overallTexts, ReadingTexts(10));
    EXPECT_EQ(RequestsOf(AgentRequest::ReadFileBlock) - opens, 10);
    for (int row = 0; row < 10; ++row) {
        EXPECT_TRUE(RowRead(*window, row)) << row;
        EXPECT_FALSE(window->FilesRows->Row(row)->Picture.isNull()) << row;
    }
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(GalleryReadsTest, PassesOverRowsThatHaveAPicture)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    QImage shown(4, 4, QImage::Format_RGB32);
    shown.fill(Qt::black);
    for (int row : {0, 3, 9})
        window->FilesRows->Row(row)->Picture = shown;
    const qsizetype opens = RequestsOf(AgentRequest::ReadFileBlock);

    window->ReadCurrentFile(AllRows(*window));

    EXPECT_EQ(RequestsOf(AgentRequest::ReadFileBlock) - opens, 7);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(RowRead(*window, row), row != 0 && row != 3 && row != 9) << row;
}

TEST_F(GalleryReadsTest, CancelEndsAfterTheCurrentFile)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    FollowOverallText([](const QString &text) {
        if (text == QStringLiteral("Reading images (4 of 10)"))
            WaitForm2->SetCancelled(true);
    });

    window->ReadCurrentFile(AllRows(*window));

    EXPECT_EQ(overallTexts, ReadingTexts(10).mid(0, 4));
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(RowRead(*window, row)) << row;
    for (int row = 4; row < 10; ++row)
        EXPECT_FALSE(RowRead(*window, row)) << row;
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryReadsTest, AHangUpEndsTheBusyPhaseAndLeavesTheRestUnread)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    sim->HangUpAt(AgentRequest::ReadFileBlock, 4);

    window->ReadCurrentFile(AllRows(*window));

    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(RowRead(*window, row)) << row;
    for (int row = 3; row < 10; ++row) {
        EXPECT_FALSE(RowRead(*window, row)) << row;
        EXPECT_TRUE(window->FilesRows->Row(row)->Picture.isNull()) << row;
    }
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The user reads why the read stopped and what it kept.
    EXPECT_EQ(boxes, QStringList{S("Connection lost. Data reading process incomplete.\n"
                                   "The files read before were kept on the computer.")});
}

TEST_F(GalleryReadsTest, ReadFolderFilesTakesItsKindFromTheFirstNode)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().SoundsNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().Page(), 1);
    FormControl<QTreeView>(*window, "FoldersTree")->expandAll();
    const QModelIndex ring = window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Sounds\\Digital\\ring.mp3"));
    const QModelIndex folder = window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Sounds\\Digital\\"));
    ASSERT_TRUE(ring.isValid());
    ASSERT_TRUE(folder.isValid());
    FollowOverallText();

    // A folder first: nothing is read.
    window->ReadFolderFiles({folder, ring});
    EXPECT_TRUE(overallTexts.isEmpty());
    EXPECT_EQ(files->FindItem(S("C:\\Nokia\\Sounds\\Digital\\ring.mp3"))->Entry()->LocalPath, QString());

    window->ReadFolderFiles({ring});
    EXPECT_EQ(overallTexts, QStringList{S("Reading melodies (1 of 1)")});
    const TMobileFile *read = files->FindItem(S("C:\\Nokia\\Sounds\\Digital\\ring.mp3"))->Entry();
    EXPECT_TRUE(QFileInfo::exists(read->LocalPath));
}

TEST_F(GalleryReadsTest, ABusyLinkRefusesWithTheCheckingText)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const qsizetype opens = RequestsOf(AgentRequest::ReadFileBlock);
    {
        TBusyGuard busy(phone->Service<TFileManager>()->System()->Transport());
        window->ReadFileList(AllRows(*window));
    }
    EXPECT_EQ(boxes, QStringList{S("The program is checking connection. Please repeat later.")});
    EXPECT_EQ(RequestsOf(AgentRequest::ReadFileBlock), opens);
}

TEST_F(GalleryReadsTest, ARowWhoseFileLeftDuringTheReadIsPassedOver)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const qsizetype reads = RequestsOf(AgentRequest::ReadFileBlock);
    // While the third file is read, a rescan drops the fifth file and the
    // grid is filled again, in the opposite order.
    FollowOverallText([&](const QString &text) {
        if (text != QStringLiteral("Reading images (3 of 10)"))
            return;
        TFileTreeItem *fifth = files->FindItem(S("C:\\Nokia\\Images\\Ten\\p05.png"));
        fifth->Parent()->RemoveChild(fifth);
        window->FillFileList();
        window->FilesRows->sort(gcName, Qt::DescendingOrder);
    });

    window->ReadCurrentFile(AllRows(*window));

    EXPECT_EQ(RequestsOf(AgentRequest::ReadFileBlock) - reads, 9);
    ASSERT_EQ(window->FilesRows->RowCount(), 9);
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(RowRead(*window, row)) << row;
}

TEST_F(GalleryReadsTest, ReadingTheThumbnailListRebuildsAndSelectsEachItem)
{
    TGalleryForm *window = OpenTenAsThumbnails();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !window->FilesRows->Row(9)->PicturePending; }));
    FormControl<TGalleryThumbsList>(*window, "ThumbsList")->clearSelection();

    window->ReadFileList({1, 2});

    EXPECT_TRUE(RowRead(*window, 1));
    EXPECT_TRUE(RowRead(*window, 2));
    EXPECT_FALSE(RowRead(*window, 3));
    EXPECT_FALSE(window->FilesRows->Row(1)->Picture.isNull()) << "the tile shows the picture read";
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*window, "ThumbsList")->selectionModel()->selectedIndexes().size(), 2);
}

TEST_F(GalleryReadsTest, DeleteProgressNamesTheItemInTheWaitWindow)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // Without the wait window nothing is made.
    if (!WaitAnimForm) {
        window->ShowDeleteProgress(S("C:\\Nokia\\Images\\Ten\\"));
        EXPECT_TRUE(WaitAnimForm.isNull());
        ASSERT_TRUE(CreateWaitAnimForm());
    }
    window->ShowDeleteProgress(S("C:\\Nokia\\Images\\Ten\\"));
    EXPECT_EQ(FormControl<QLabel>(*WaitAnimForm, "WaitLabel")->text(), S("Deleting item \"C:\\Nokia\\Images\\Ten\""));
    WaitAnimForm->HideForm();
}

// The preview panel tells the user to press its "Read file" button for a
// file not read yet: the button is on then, and reads the focused file.
TEST_F(GalleryReadsTest, ThePreviewPanelsReadFileButtonReadsTheFocusedFile)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // The panel's own step to the first row updates its buttons.
    window->Steps().StepFocus(0);
    ASSERT_EQ(window->FocusedFileRow(), 0);
    auto *button = FormControl<QToolButton>(*window, "btnReadFile");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    button->click();

    EXPECT_TRUE(RowRead(*window, 0));
    EXPECT_FALSE(RowRead(*window, 1));
    // A read file has nothing more to read.
    EXPECT_FALSE(button->isEnabled());
}

// The phone refuses the third file's block three times (the file in use):
// the read goes on with the rest, and the user reads which file stayed
// unread and why.
TEST_F(GalleryReadsTest, AFileThePhoneRefusesIsToldAndTheOthersAreRead)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const QString refused = window->FilesRows->FileAt(2)->GetName();
    // An error answer: its length field holds 0xFF and the reason (14).
    sim->RefuseRequest(AgentRequest::ReadFileBlock, QByteArray(0xFF0E, 0), 3, 3);

    window->ReadCurrentFile(AllRows(*window));

    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(RowRead(*window, row), row != 2) << row;
    EXPECT_EQ(boxes, QStringList{S("Cannot read \"%1\": The file locked or already in use.\n"
                                   "The files read before were kept on the computer.")
                                     .arg(refused)});
}
