// The gallery window over a phone that arrives through the simulated agent
// (tools/phonesim/phones/gallery.json): the section's nodes open it, and it
// shows the overview, the folder tree and the sorted grid of what was read.

#include "GalleryTransferRig.h"

#include "link/transport/AgentRequests.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryPie.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryPreview.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "support/widgets/FormControl.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

class GalleryLinkTest : public GalleryTransferRig
{
protected:
    // The gallery phone as it stands, without the rig's ten pictures.
    void Connect()
    {
        GalleryTransferRig::Connect([](PhoneDescription &phone) {
            phone.files.removeIf([](const PhoneFile &file) { return file.path.contains(u"\\Ten\\"); });
        });
    }
};

} // namespace

TEST_F(GalleryLinkTest, TheGalleryNodesShowOverviewTreeAndGrid)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());

    const qsizetype volumeReads = RequestsOf(AgentRequest::GetVolumeInfo);
    TGalleryForm *window = Select(phone->Nodes().GalleryNode);
    ASSERT_NE(window, nullptr);
    // Once the link is free the overview reads the drives afresh.
    EXPECT_TRUE(WaitFor([&] { return RequestsOf(AgentRequest::GetVolumeInfo) > volumeReads; }, 5000));
    EXPECT_EQ(window->Views().Page(), 0);
    EXPECT_EQ(FormControl<QStackedWidget>(*window, "NBPages")->currentIndex(), 2);
    // An 8 GB card with 2 GB free, in 64 bits.
    EXPECT_EQ(window->Label("lbFlashUsed")->text(), S("Used: 6291456 Kb"));
    EXPECT_EQ(FormControl<TGalleryPie>(*window, "FlashGraph")->Percent(), 75);
    EXPECT_EQ(window->Label("lbFlashCard")->text(), S("MMC (E:)"));

    TGalleryForm *same = Select(phone->Nodes().ImagesNode);
    EXPECT_EQ(same, window) << "the window is kept within the gallery";
    EXPECT_EQ(window->Views().Page(), 1);
    const QModelIndex c = window->FoldersRows->index(0, fcName);
    EXPECT_EQ(c.data().toString(), S("Local Disk (C:)"));

    TTreeNode *holiday = Child(Child(Child(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"), "Nokia"), "Images"),
                               "Holiday");
    ASSERT_NE(holiday, nullptr);
    Select(holiday);
    EXPECT_EQ(window->Views().Page(), 2);
    ASSERT_EQ(window->FilesRows->rowCount(), 2);
    EXPECT_EQ(window->FilesRows->index(0, gcName).data().toString(), S("ёлка.png"));
    EXPECT_EQ(window->FilesRows->index(1, gcName).data().toString(), S("Ямал.png"));
}

TEST_F(GalleryLinkTest, ReadPicturesShowInThumbnailsAndThePreview)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TTreeNode *moving = Child(Child(Child(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"), "Nokia"), "Images"),
                              "Moving");
    ASSERT_NE(moving, nullptr);
    TGalleryForm *window = Select(moving);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FilesRows->rowCount(), 2);
    // The local copies come through the file service, as a read does.
    for (const char *path : {"C:\\Nokia\\Images\\Moving\\wave.gif", "C:\\Nokia\\Images\\Moving\\broken.jpg"}) {
        int status = -1;
        ASSERT_TRUE(files->DownloadFile(files->FindItem(S(path)), status, true, {})) << path;
    }

    window->Views().SwitchFilesView();
    ASSERT_EQ(window->Views().FilesView(), 1);
    ASSERT_EQ(window->FilesRows->RowCount(), 2);
    EXPECT_TRUE(WaitFor([&] {
        return !window->FilesRows->Row(0)->PicturePending && !window->FilesRows->Row(1)->PicturePending;
    }));
    int gif = window->FilesRows->index(0, gcName).data().toString() == S("wave.gif") ? 0 : 1;
    EXPECT_FALSE(window->FilesRows->Row(gif)->Picture.isNull());
    EXPECT_TRUE(window->FilesRows->Row(1 - gif)->Picture.isNull()) << "a broken picture leaves no picture";

    FormControl<TGalleryPreviewPane>(*window, "PreviewPane")->ShowRow(gif);
    EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*window, "PreviewFilePanel")->ContentPage(), S("AnimGifPage"));
    FormControl<TGalleryPreviewPane>(*window, "PreviewPane")->ShowRow(1 - gif);
    EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*window, "PreviewFilePanel")->ImageCaption(),
              S("Can't show the image"));
}
