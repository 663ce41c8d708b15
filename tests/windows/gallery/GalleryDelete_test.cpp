// Deleting files from the gallery's Files page through the window's own
// commands, end to end against the simulated agent.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "phonesim/SimFiles.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// Deletes go to the simulated phone and are checked in two places: in the phone's own files, and
// in the rows and boxes the user sees. The two can differ when a delete is refused or its answer
// is lost.
class GalleryDeleteTest : public GalleryTransferRig
{
protected:
    // Asks the simulator's file store and not the program's tree, which shows only what the
    // program believes.
    bool OnPhone(const char *name) const
    {
        return sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\") + S(name)) != nullptr;
    }

    // Works for the grid and for the thumbnails, since row numbers of both come from FilesRows.
    // `rows` must not be empty, because its first entry becomes the current row.
    static void SelectRows(QAbstractItemView &view, const TGalleryForm &window, const QList<int> &rows)
    {
        view.selectionModel()->clearSelection();
        // NoUpdate moves the focus without touching the selection, which the loop then builds row
        // by row.
        view.selectionModel()->setCurrentIndex(window.FilesRows->index(rows.first(), gcName),
                                               QItemSelectionModel::NoUpdate);
        for (int row : rows)
            view.selectionModel()->select(window.FilesRows->index(row, gcName),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The phone deletes the files of `rows` up to `lost`, whose answer goes
    // with the cable: the user reads that it may be gone, the files after it
    // stay, and the next connection shows the folder as the phone holds it.
    void LoseTheAnswerOfADelete(const QList<int> &rows, int lostDelete, const char *lost, const char *kept)
    {
        Connect();
        ASSERT_FALSE(HasFatalFailure());
        TGalleryForm *window = OpenTen();
        ASSERT_NE(window, nullptr);
        SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, rows);
        // Counted in delete requests, not in pictures: a picture and its phone thumbnail take one
        // each, so 3 is the second picture.
        sim->DropReplyAt(AgentRequest::DeleteFile, lostDelete);
        boxAnswer = QMessageBox::Yes;

        window->Action("DeleteButton")->trigger();

        // Asserted first because last() must not be called on an empty list.
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.last(), S("Connection lost. \"C:\\Nokia\\Images\\Ten\\%1\" may have been deleted.\n"
                                  "The phone's answer was lost; the folder is read again at the next connection.")
                                    .arg(S(lost)));
        // The phone did delete the file, only its answer was lost; the program can't know this,
        // hence the "may have been" in the box.
        EXPECT_FALSE(OnPhone(lost));
        EXPECT_TRUE(OnPhone(kept));
        // A new simulator start stands for the cable being plugged in again.
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        // Being connected does not yet mean that the folder was read, so the test also waits until
        // the phone has gone quiet before it looks into the tree.
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs));
        ASSERT_TRUE(sim->WaitForIdle(30000));
        EXPECT_EQ(files->FindItem(S("C:\\Nokia\\Images\\Ten\\") + S(lost)), nullptr);
        EXPECT_NE(files->FindItem(S("C:\\Nokia\\Images\\Ten\\") + S(kept)), nullptr);
    }
};

} // namespace

TEST(GalleryDeleteTextTest, ReasonsAndProgress)
{
    // Codes 0 and 1 give no reason, 14 and 22 share one text, and a code without its own text,
    // such as 255, falls back to "Unknown error."
    EXPECT_EQ(GalleryDeleteReason(0), QString());
    EXPECT_EQ(GalleryDeleteReason(1), QString());
    EXPECT_EQ(GalleryDeleteReason(14), S("The file locked or already in use."));
    EXPECT_EQ(GalleryDeleteReason(22), S("The file locked or already in use."));
    EXPECT_EQ(GalleryDeleteReason(255), S("Unknown error."));
    // The arguments are the item being worked on, the number of items and the number deleted so
    // far, so a refused file makes the last one lag behind.
    EXPECT_EQ(GalleryDeleteProgressText(3, 3, 2), S("Deleting items...\r\nDeleting item 3 of 3. Deleted: 2"));
    // Code 21 is told as a drive that can't be written only when the last argument is true, with
    // the drive taken from the path. When it is false, the same code reads as an unknown error.
    EXPECT_EQ(GalleryDeleteFailureLine(21, S("Z:\\a.png"), true),
              S("Cannot delete \"Z:\\a.png\": Drive \"Z:\" is read-only or not accessible"));
    EXPECT_EQ(GalleryDeleteFailureLine(21, S("C:\\a.png"), false), S("Cannot delete \"C:\\a.png\": Unknown error."));
}

TEST_F(GalleryDeleteTest, ALockedFileAmongSeveralStaysAndTheOthersGo)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, {0, 1, 2});
    // Each picture's delete also asks for its phone thumbnail's: the third
    // delete is the second picture's.
    sim->RefuseRequest(AgentRequest::DeleteFile, BE16ToBytes(14), 3);
    boxAnswer = QMessageBox::Yes;
    FollowOverallText();
    QAction *del = window->Action("DeleteButton");
    ASSERT_TRUE(del->isEnabled());

    del->trigger();

    // The file the phone would not delete is named, with its reason.
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete 3 items?"),
                                  S("Cannot delete \"C:\\Nokia\\Images\\Ten\\p02.png\": The file locked or already "
                                    "in use.")}));
    EXPECT_FALSE(OnPhone("p01.png"));
    EXPECT_TRUE(OnPhone("p02.png"));
    EXPECT_FALSE(OnPhone("p03.png"));
    // Ten rows less the two deleted; the refused picture keeps its row.
    EXPECT_EQ(window->FilesRows->RowCount(), 8);
    // The last progress text stands at item 3 of 3 with 2 deleted, which shows that the refusal
    // did not end the run.
    EXPECT_EQ(WaitForm2->GetFullText(), GalleryDeleteProgressText(3, 3, 2));
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}

// The question before a delete is the program's real box, captioned as a
// warning rather than with the program's name; No keeps the file.
TEST_F(GalleryDeleteTest, TheQuestionIsAWarningAndNoKeepsTheFile)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, {0});
    // Without this hook the command opens a modal box and does not return until it is closed, so
    // the answer has to be arranged through OnModal before the command is triggered.
    services.MessageBox = nullptr;
    QString caption;
    QString text;
    OnModal([&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });

    window->Action("DeleteButton")->trigger();

    EXPECT_EQ(caption, S("Warning"));
    EXPECT_EQ(text, S("Are you sure you want to delete the file?"));
    EXPECT_TRUE(OnPhone("p01.png"));
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
}

TEST_F(GalleryDeleteTest, OneLockedFileIsReportedAndKept)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // Rows count from 0, so row 3 is p04.png.
    SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, {3});
    sim->RefuseRequest(AgentRequest::DeleteFile, BE16ToBytes(14));
    boxAnswer = QMessageBox::Yes;

    window->Action("DeleteButton")->trigger();

    // A single file gets a question of its own, without a number in it.
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete the file?"),
                                  S("Cannot delete \"C:\\Nokia\\Images\\Ten\\p04.png\": The file locked or already "
                                    "in use.")}));
    EXPECT_TRUE(OnPhone("p04.png"));
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
}

TEST_F(GalleryDeleteTest, ADeleteWhoseAnswerTheLinkTookIsToldAsMaybeDoneAndReadAgain)
{
    // The first delete request is the picture itself. p05.png was never selected and stands for
    // the files that must not be touched.
    LoseTheAnswerOfADelete({3}, 1, "p04.png", "p05.png");
}

// Each picture's delete also deletes its phone thumbnail: the third delete
// is the second picture's.
TEST_F(GalleryDeleteTest, SeveralDeletesEndAtTheOneWhoseAnswerTheLinkTook)
{
    // p01.png and its thumbnail take requests 1 and 2, so the third is p02.png. p03.png was
    // selected as well and must survive, because the run ends with the lost connection.
    LoseTheAnswerOfADelete({0, 1, 2}, 3, "p02.png", "p03.png");
}

// The cable goes with the second picture's phone thumbnail, after the
// picture itself was deleted: the third picture's delete never leaves the
// computer, so it is not named as one the phone may have deleted.
TEST_F(GalleryDeleteTest, AFileWhoseDeleteNeverLeftIsNotToldAsMaybeDeleted)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, {0, 1, 2, 3});
    // Requests 1 and 2 belong to p01.png, 3 and 4 to p02.png, so the fourth is the thumbnail of a
    // picture already gone.
    sim->HangUpAt(AgentRequest::DeleteFile, 4);
    boxAnswer = QMessageBox::Yes;

    window->Action("DeleteButton")->trigger();

    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete 4 items?"),
                                  S("Connection lost. The files not deleted stay on the phone.")}));
    EXPECT_FALSE(OnPhone("p01.png"));
    EXPECT_FALSE(OnPhone("p02.png"));
    EXPECT_TRUE(OnPhone("p03.png"));
    EXPECT_TRUE(OnPhone("p04.png"));
    // p02.png loses its row although the cable went during its thumbnail, since the delete of the
    // picture itself had been answered.
    EXPECT_EQ(window->FilesRows->RowCount(), 8);
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}

// Details always asks; the list's Shift+Del does not.
TEST_F(GalleryDeleteTest, ShiftDeletesAThumbnailWithoutAQuestionButNotARow)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // With No as the standing answer, a file can disappear only if no question was asked, which is
    // what the two halves of this test tell apart.
    boxAnswer = QMessageBox::No;
    SelectRows(*FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), *window, {0});
    QKeyEvent gridShiftDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), &gridShiftDel);
    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete the file?")});
    EXPECT_TRUE(OnPhone("p01.png"));

    boxes.clear();
    // The list with thumbnails is view 1; both views show the same rows, so row 0 is still
    // p01.png, kept by the first half.
    window->Views().SwitchFilesView();
    ASSERT_EQ(window->Views().FilesView(), 1);
    SelectRows(*FormControl<TGalleryThumbsList>(*window, "ThumbsList"), *window, {0});
    QKeyEvent listShiftDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*window, "ThumbsList"), &listShiftDel);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    // Gone despite the standing No, so the delete did not wait for an answer.
    EXPECT_FALSE(OnPhone("p01.png"));
    EXPECT_EQ(window->FilesRows->RowCount(), 9);
}

TEST_F(GalleryDeleteTest, CancelEndsAfterTheCurrentFile)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    boxAnswer = QMessageBox::Yes;
    // The text for item 2 of 10 with 2 deleted appears after the second file is done and before
    // the third is begun. Cancelling at that point must leave p03.png and the eight remaining
    // rows.
    FollowOverallText([](const QString &text) {
        if (text == GalleryDeleteProgressText(2, 10, 2))
            WaitForm2->SetCancelled(true);
    });

    window->Action("DeleteAllButton")->trigger();

    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete 10 items?")});
    EXPECT_EQ(window->FilesRows->RowCount(), 8);
    EXPECT_TRUE(OnPhone("p03.png"));
    EXPECT_EQ(form->BusyCount(), 0);
}

// The loader neither runs nor is restarted by a queued turn while the
// thumbnails are deleted, and goes on afterwards.
TEST_F(GalleryDeleteTest, TheThumbnailLoaderRestsDuringTheDelete)
{
    TGalleryForm *window = OpenTenAsThumbnails();
    ASSERT_NE(window, nullptr);
    // The loader is started by hand so that the delete has something to pause.
    FormControl<TGalleryThumbsPane>(*window, "ThumbsPane")->Loader()->start();
    // The tag is remembered for the comparison at the end. It must not be -1 now, as that is the
    // value expected during the delete and a restored tag could not be told from a paused one.
    const int tag = FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Tag();
    ASSERT_NE(tag, -1);
    boxAnswer = QMessageBox::Yes;
    bool loaderRan = false;
    bool tagKept = true;
    // The flags only ever move towards failure: one moment with the loader active, or with another
    // tag, is enough to fail the test however the run goes on.
    FollowOverallText([&](const QString &) {
        loaderRan |= FormControl<TGalleryThumbsPane>(*window, "ThumbsPane")->Loader()->isActive();
        tagKept &= FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Tag() == -1;
    });
    SelectRows(*FormControl<TGalleryThumbsList>(*window, "ThumbsList"), *window, {0, 1, 2});

    window->Action("DeleteButton")->trigger();
    // Following ends here, before the loader is expected to be active again.
    follower->stop();

    // If no progress text had been seen, both flags would still hold their starting values and the
    // next two checks would prove nothing.
    EXPECT_FALSE(overallTexts.isEmpty());
    EXPECT_FALSE(loaderRan);
    EXPECT_TRUE(tagKept);
    EXPECT_TRUE(FormControl<TGalleryThumbsPane>(*window, "ThumbsPane")->Loader()->isActive());
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Tag(), tag);
    EXPECT_EQ(window->FilesRows->RowCount(), 7);
}

// "Delete ALL images" over files of the phone's ROM drive: the phone
// deletes none, and each is named with why.
TEST_F(GalleryDeleteTest, DeletingAllFilesOfTheRomDriveNamesEachOneNotDeleted)
{
    // Both pictures are placed on drive Z: of the simulated phone as it is set up for the
    // connection.
    Connect([](PhoneDescription &phone) {
        StoreSimFile(phone, S("Z:\\Nokia\\Images\\Rom\\r1.png"), SmallPng(10), {});
        StoreSimFile(phone, S("Z:\\Nokia\\Images\\Rom\\r2.png"), SmallPng(20), {});
    });
    ASSERT_FALSE(HasFatalFailure());
    // The files are read first and the phone tree is brought up to date after that, so that the
    // nodes looked up below exist.
    ASSERT_TRUE(files->ReadTree(files->Root(), 0, true, true, {}));
    phone->UpdatePhoneTree();
    TTreeNode *rom = Child(Child(Child(Child(phone->Nodes().ImagesNode, "ROM Disk (Z:)"), "Nokia"), "Images"), "Rom");
    ASSERT_NE(rom, nullptr);
    TGalleryForm *window = Select(rom);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FilesRows->RowCount(), 2);
    boxAnswer = QMessageBox::Yes;

    // Called directly because a disabled QAction ignores trigger(), and the action rules turn
    // "Delete ALL" off in a folder that holds ROM files only.
    window->DeleteAllButtonClick();

    // Both failures come in one box, a line for each file, and the first one does not stop the
    // second from being tried.
    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete 2 items?"),
                                  S("Cannot delete \"Z:\\Nokia\\Images\\Rom\\r1.png\": Drive \"Z:\" is read-only "
                                    "or not accessible\nCannot delete \"Z:\\Nokia\\Images\\Rom\\r2.png\": Drive "
                                    "\"Z:\" is read-only or not accessible")}));
    EXPECT_NE(sim->Phone().File(S("Z:\\Nokia\\Images\\Rom\\r1.png")), nullptr);
    EXPECT_NE(sim->Phone().File(S("Z:\\Nokia\\Images\\Rom\\r2.png")), nullptr);
    EXPECT_EQ(window->FilesRows->RowCount(), 2);
}
