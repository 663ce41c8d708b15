// The folder tree's listing read and the scan progress, end to end against
// the simulated agent.

#include "GalleryTransferRig.h"

#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryFolders.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTreeView>

namespace {

// Runs the gallery window against a simulated phone and checks how scan progress becomes label
// text and how a listing read brings the folder tree up to date. The tests connect first and then
// select a phone tree node, because the node decides the page: 0 for the gallery itself, 1 for a
// kind such as images. Pictures are added behind the window's back, so they can reach the tree
// only by a read. A read has to end with the first information page showing and the busy state
// released, also when the phone hangs up.
class GalleryFolderInfoTest : public GalleryTransferRig
{
protected:
    QStackedWidget *ImagesInfoPages(TGalleryForm &window)
    {
        return window.findChild<QStackedWidget *>(QStringLiteral("NBImagesInfo"));
    }

    // A new picture in "Ten" that the window has not listed yet.
    void AddEleventh()
    {
        sim->WithPhone([](PhoneDescription &phone) {
            PhoneFile file;
            file.path = QStringLiteral("C:\\Nokia\\Images\\Ten\\p11.png");
            file.data = SmallPng(7);
            file.modified = QDateTime(QDate(2008, 4, 1), QTime(9, 0));
            phone.files << file;
        });
    }
};

} // namespace

TEST_F(GalleryFolderInfoTest, ScanCountersAddUpOutsideTheTreeAndShowTheKindsValuesInIt)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().GalleryNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().Page(), 0);
    ASSERT_TRUE(CreateWaitForm() || WaitForm2);
    // The progress calls on this page add to the number already in the label, so both counters
    // need a known start: 1 + 2 + 3 gives 6 folders and 4 + 5 + 6 gives 15 files.
    FormControl<QLabel>(*WaitForm2, "lbDirsCount")->setText(S("0"));
    FormControl<QLabel>(*WaitForm2, "lbFilesCount")->setText(S("0"));
    // Starts as true so that the false expected afterwards has to be written by the progress
    // calls.
    bool cancel = true;
    window->ShowScanProgress(S("C:\\a\\"), 1, cancel, 1, 4);
    window->ShowScanProgress(S("C:\\b\\"), 2, cancel, 1, 5);
    window->ShowScanProgress(S("C:\\c\\"), 3, cancel, 1, 6);
    EXPECT_EQ(FormControl<QLabel>(*WaitForm2, "lbDirName")->text(), S("C:\\c\\"));
    EXPECT_EQ(FormControl<QLabel>(*WaitForm2, "lbDirsCount")->text(), S("6"));
    EXPECT_EQ(FormControl<QLabel>(*WaitForm2, "lbFilesCount")->text(), S("15"));
    EXPECT_FALSE(cancel);

    Select(phone->Nodes().SoundsNode);
    ASSERT_EQ(window->Views().Page(), 1);
    window->ShowScanProgress(S("C:\\Nokia\\Sounds\\"), 3, cancel, 2, 12);
    EXPECT_EQ(window->Label("lbMelodyDirName")->text(), S("C:\\Nokia\\Sounds\\"));
    EXPECT_EQ(window->Label("lbMelodyDirsCount")->text(), S("3"));
    EXPECT_EQ(window->Label("lbMelodyFilesCount")->text(), S("12"));
    // The three calls made on page 0 went to the wait window and the last one to the melody
    // labels, so the image counter is still empty.
    EXPECT_EQ(window->Label("lbImageDirsCount")->text(), QString());

    // The Files page's panel shows the values as given and never cancels.
    cancel = true;
    window->ShowFolderScanProgress(S("C:\\Nokia\\Images\\"), 4, cancel, 1, 9);
    EXPECT_EQ(window->Label("lbDirName")->text(), S("C:\\Nokia\\Images\\"));
    EXPECT_EQ(window->Label("lbDirsCount")->text(), S("4"));
    EXPECT_EQ(window->Label("lbFilesCount")->text(), S("9"));
    EXPECT_FALSE(cancel);
}

TEST_F(GalleryFolderInfoTest, ReadsTheListingAndFillsTheTreeAgain)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().Page(), 1);
    const QModelIndex ten = window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Ten\\"));
    ASSERT_TRUE(ten.isValid());
    AddEleventh();

    // While the window is busy nothing is asked of the phone.
    const qsizetype before = sim->RequestCount();
    window->Busy = true;
    window->ReadFolderInfo(ten, 1);
    window->Busy = false;
    EXPECT_EQ(sim->RequestCount(), before);
    EXPECT_FALSE(window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Ten\\p11.png")).isValid());

    bool scanPageShown = false;
    // ReadFolderInfo comes back with the page already switched back to 0. A zero-interval timer
    // fires whenever the read runs the event loop, and so catches the scan page while it shows.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { scanPageShown |= ImagesInfoPages(*window)->currentIndex() == 1; });
    watch.start(0);
    // The index is looked up again, as a plain QModelIndex is not kept up to date when the model
    // changes.
    window->ReadFolderInfo(window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Ten\\")), 1);
    watch.stop();

    EXPECT_TRUE(scanPageShown);
    EXPECT_TRUE(window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Ten\\p11.png")).isValid());
    EXPECT_EQ(ImagesInfoPages(*window)->currentIndex(), 0);
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryFolderInfoTest, AHangUpStillEndsTheListingRead)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    const QModelIndex images = window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\"));
    ASSERT_TRUE(images.isValid());
    sim->HangUpAfter(1);

    window->ReadFolderInfo(images, 1);

    EXPECT_EQ(ImagesInfoPages(*window)->currentIndex(), 0);
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
    // A failed read must not leave the tree emptied.
    EXPECT_GT(window->FoldersRows->rowCount(), 0);
}
