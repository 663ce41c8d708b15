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
