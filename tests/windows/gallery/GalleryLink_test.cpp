// The gallery window over a phone that arrives through the simulated agent
// (tools/phonesim/phones/gallery.json): the section's nodes open it, and it
// shows the overview, the folder tree and the sorted grid of what was read.

#include "windows/gallery/GalleryUnit.h"

#include "link/phone/NodeTree.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/AgentRequests.h"
#include "services/files/FilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "support/TestText.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryPie.h"
#include "windows/gallery/GalleryPreview.h"
#include "windows/gallery/GalleryThumbs.h"

#include <QLabel>
#include <QLocale>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

const QString GallerySimIMEI = QStringLiteral("352099001761990");

class GalleryLinkTest : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        RegisterFilesService();
        RegisterGalleryWindow();
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        RegisterSectionWindow(nkGallery, {});
        QLocale::setDefault(QLocale::c());
        QDir(PhoneDataFolder::PathOf(GallerySimIMEI)).removeRecursively();
    }

    // The phone connected, its media read and its gallery nodes built.
    void Connect()
    {
        ShowMainWindow(true, false);
        ASSERT_FALSE(HasFatalFailure());
        sim = std::make_unique<PhoneSim>(PhoneDescription::Load(
            QStringLiteral(ZANDREL_TEST_DATA "/../../tools/phonesim/phones/gallery.json")));
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(GallerySimIMEI); }));
        phone = phones.GetPhone(phones.IndexOfIMEI(GallerySimIMEI));
        TFilesPhoneService *files = PhoneFiles(*phone);
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(files->ReadMediaTree(0x0E, true, true, {}));
        phone->UpdatePhoneTree();
    }

    TGalleryForm *Select(TTreeNode *node)
    {
        EXPECT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        EXPECT_TRUE(WaitFor([] { return ActiveGalleryForm() && ActiveGalleryForm()->isVisible(); }, 5000));
        return ActiveGalleryForm();
    }

    TTreeNode *Child(TTreeNode *parent, const char *caption)
    {
        for (int i = 0; parent && i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Data().Caption == S(caption))
                return parent->Child(i);
        ADD_FAILURE() << "no node " << caption;
        return nullptr;
    }

    IPhone *phone = nullptr;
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
    EXPECT_EQ(window->ShowMode, 0);
    EXPECT_EQ(window->NBPages->currentIndex(), 2);
    // An 8 GB card with 2 GB free, in 64 bits.
    EXPECT_EQ(window->Label("lbFlashUsed")->text(), S("Used: 6291456 Kb"));
    EXPECT_EQ(window->FlashGraph->Percent(), 75);
    EXPECT_EQ(window->Label("lbFlashCard")->text(), S("MMC (E:)"));

    TGalleryForm *same = Select(phone->Nodes().ImagesNode);
    EXPECT_EQ(same, window) << "the window is kept within the gallery";
    EXPECT_EQ(window->ShowMode, 1);
    const QModelIndex c = window->FoldersRows->index(0, fcName);
    EXPECT_EQ(c.data().toString(), S("Local Disk (C:)"));

    TTreeNode *holiday = Child(Child(Child(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"), "nokia"), "Images"),
                               "Holiday");
    ASSERT_NE(holiday, nullptr);
    Select(holiday);
    EXPECT_EQ(window->ShowMode, 2);
    ASSERT_EQ(window->FilesRows->rowCount(), 2);
    EXPECT_EQ(window->FilesRows->index(0, gcName).data().toString(), S("ёлка.png"));
    EXPECT_EQ(window->FilesRows->index(1, gcName).data().toString(), S("Ямал.png"));
}

TEST_F(GalleryLinkTest, ReadPicturesShowInThumbnailsAndThePreview)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TTreeNode *moving = Child(Child(Child(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"), "nokia"), "Images"),
                              "Moving");
    ASSERT_NE(moving, nullptr);
    TGalleryForm *window = Select(moving);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FilesRows->rowCount(), 2);
    // The local copies come through the file service, as a read does.
    TFilesPhoneService *files = PhoneFiles(*phone);
    for (const char *path : {"C:\\Nokia\\Images\\Moving\\wave.gif", "C:\\Nokia\\Images\\Moving\\broken.jpg"}) {
        int status = -1;
        ASSERT_TRUE(files->DownloadFile(files->FindItem(S(path)), status, true, {})) << path;
    }

    window->ViewModeButtonClick();
    ASSERT_EQ(window->FilesViewMode, 1);
    ASSERT_EQ(window->FilesRows->RowCount(), 2);
    EXPECT_TRUE(WaitFor([&] {
        return !window->FilesRows->Row(0)->PicturePending && !window->FilesRows->Row(1)->PicturePending;
    }));
    int gif = window->FilesRows->index(0, gcName).data().toString() == S("wave.gif") ? 0 : 1;
    EXPECT_FALSE(window->FilesRows->Row(gif)->Picture.isNull());
    EXPECT_TRUE(window->FilesRows->Row(1 - gif)->Picture.isNull()) << "a broken picture leaves no picture";

    window->ShowPreview(gif);
    EXPECT_EQ(window->PreviewFilePanel->ContentPage(), S("AnimGifPage"));
    window->ShowPreview(1 - gif);
    EXPECT_EQ(window->PreviewFilePanel->ImageCaption(), S("Can't show the image"));
}
