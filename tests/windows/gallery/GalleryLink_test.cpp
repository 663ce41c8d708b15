// The gallery window over a phone that arrives through the simulated agent
// (tools/phonesim/phones/gallery.json): the section's nodes open it, and it
// shows the overview, the folder tree and the sorted grid of what was read.

#include "GalleryTransferRig.h"

#include "link/phone/n7650Phone.h"
#include "link/transport/AgentRequests.h"
#include "phonesim/SimFiles.h"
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

#include <optional>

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

namespace {

// The names the grid shows.
QStringList RowNames(const TGalleryForm &window)
{
    QStringList names;
    for (int row = 0; row < window.FilesRows->rowCount(); ++row)
        names << window.FilesRows->index(row, gcName).data().toString();
    names.sort();
    return names;
}

// Puts `files` in on a card of `id` in place of the card in the phone;
// answers the card taken out.
PhoneCard ChangeCard(PhoneSim &sim, quint32 id, const QList<PhoneFile> &files)
{
    std::optional<PhoneCard> out;
    sim.WithPhone([&](PhoneDescription &p) {
        out = TakeOutMemoryCard(p);
        PhoneCard in{out->drive, files};
        in.drive.uniqueId = id;
        PutInMemoryCard(p, in);
    });
    return *out;
}

} // namespace

// The card changed while the phone stays connected: the program's own card
// poll takes the old card's rows away and reads the new card. A row shown
// for a card taken out since, acted on before a poll saw the change, is
// refused and told: the card in the phone keeps its file of that name.
TEST_F(GalleryLinkTest, TheGridShowsTheCardInThePhoneAndNoStepActsOnAnotherCard)
{
    GalleryTransferRig::Connect([](PhoneDescription &p) {
        p.files.removeIf([](const PhoneFile &file) { return file.path.contains(u"\\Ten\\"); });
        StoreSimFile(p, "E:\\Images\\Photo0001.png", "card A's photo", QDateTime(QDate(2008, 1, 1), QTime(9, 0)));
    });
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(Child(Child(phone->Nodes().ImagesNode, "MMC (E:)"), "Images"));
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RowNames(*window), (QStringList{"Photo0001.png", "card.png"}));
    auto &system = static_cast<TSymbianPhone *>(phone)->System();
    const auto poll = [&] {
        // The poll of the link's keep-alive, as its timer runs it.
        return WaitFor([&] { return system.Handshake(true); }, 20000);
    };

    const PhoneCard cardA = ChangeCard(*sim, 0x0BADCAFE,
                                       {{S("E:\\Images\\Photo0001.png"), "card B's photo", {}, {}, 0},
                                        {S("E:\\Images\\Snap.png"), "card B's snap", {}, {}, 0}});
    ASSERT_TRUE(poll());
    EXPECT_TRUE(WaitFor([&] { return RowNames(*window).contains(S("Snap.png")); }, kArrivalMs))
        << RowNames(*window).join(u' ').toStdString();
    EXPECT_FALSE(RowNames(*window).contains(S("card.png"))) << RowNames(*window).join(u' ').toStdString();

    // Card A back, no poll yet: the row listed from card B is not card A's.
    sim->WithPhone([&](PhoneDescription &p) {
        TakeOutMemoryCard(p);
        PutInMemoryCard(p, cardA);
    });
    boxes.clear();
    EXPECT_FALSE(window->DeleteFileRow(S("E:\\Images\\Photo0001.png")));
    const PhoneDescription now = sim->Phone();
    ASSERT_NE(now.File(S("E:\\Images\\Photo0001.png")), nullptr);
    EXPECT_EQ(now.File(S("E:\\Images\\Photo0001.png"))->Content(), QByteArray("card A's photo"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).contains(S("not the card this was listed on"))) << boxes.at(0).toStdString();
    // The window follows the card in the phone.
    EXPECT_TRUE(WaitFor([&] { return RowNames(*window).contains(S("card.png")); }, kArrivalMs))
        << RowNames(*window).join(u' ').toStdString();
    EXPECT_FALSE(RowNames(*window).contains(S("Snap.png")));
}
