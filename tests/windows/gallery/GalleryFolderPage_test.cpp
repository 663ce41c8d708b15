// The gallery's folder tree page: the small preview of the focused picture
// and switching between tree and list.

#include "GalleryFilesFixture.h"

#include "link/phone/NodeTree.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryFolders.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// Tests the folder tree page on a window made directly, with a host that records which phone tree
// nodes it is asked to select. Focusing a tree row starts a delay timer, and the small preview
// follows when that timer ends, so the tests focus, wait and then look at the panel. Other tests
// switch between tree and list and check both the view state and the request to the host.
// UpdateView is called by hand after a switch, in place of the node change that the real phone
// tree would bring.
class GalleryFolderPageTest : public TGalleryFilesFixture
{
protected:
    void ShowTree()
    {
        const TSectionTarget target =
            MakeSectionTarget(phone->Tree, phone->Phone.get(), phone->Phone->Nodes().ImagesNode);
        form.reset(CreateSectionForm<TGalleryForm>(nullptr, host));
        form->resize(900, 600);
        // The view is chosen before the target is set, so the window opens on the tree instead of
        // the list.
        form->Views().SetTreeView(true);
        form->SetSectionTarget(target);
        form->show();
    }
    void FocusTreeOn(const QString &path)
    {
        // The focus goes to the name column, whichever column the path lookup returns.
        const QModelIndex node = form->FoldersRows->IndexOfPath(path).siblingAtColumn(fcName);
        ASSERT_TRUE(node.isValid()) << path.toStdString();
        FormControl<QTreeView>(*form, "FoldersTree")
            ->selectionModel()
            ->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect);
    }
    QString LabelText(const char *name) const { return form->findChild<QLabel *>(S(name))->text(); }
};

TEST_F(GalleryFolderPageTest, TheSmallPreviewShowsTheLastReadPictureFocused)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 2);
    ShowTree();
    ASSERT_EQ(form->Views().Page(), 1);
    FocusTreeOn(S("c:\\Nokia\\Images\\Roll\\p0000.png"));
    // The focus moves on before the delay is over, so the panel must still be hidden after two
    // changes of focus.
    FocusTreeOn(S("c:\\Nokia\\Images\\Roll\\p0001.png"));
    EXPECT_FALSE(FormControl<QWidget>(*form, "SmallImagePanel")->isVisible());
    WaitForTimer(FormControl<QTimer>(*form, "PreviewSmallTimer"));
    EXPECT_TRUE(FormControl<QWidget>(*form, "SmallImagePanel")->isVisible());
    EXPECT_EQ(LabelText("lbSmallDimensions"), S("Dimensions: 40 x 30"));
    EXPECT_EQ(LabelText("lbSmallSize"), S("Size: 2 Kb"));
    EXPECT_TRUE(LabelText("lbSmallDate").startsWith(S("Date: ")));

    // A file not read hides it.
    FocusTreeOn(S("c:\\Nokia\\Images\\a.jpg"));
    WaitForTimer(FormControl<QTimer>(*form, "PreviewSmallTimer"));
    EXPECT_FALSE(FormControl<QWidget>(*form, "SmallImagePanel")->isVisible());
}

// A picture focused just before the page is left for the file list is not
// shown there by the delay's end: the small preview waits for the page.
TEST_F(GalleryFolderPageTest, TheSmallPreviewShowsNothingAfterThePageWasLeft)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 2);
    ShowTree();
    QTimer *delay = FormControl<QTimer>(*form, "PreviewSmallTimer");
    QWidget *panel = FormControl<QWidget>(*form, "SmallImagePanel");
    FocusTreeOn(S("c:\\Nokia\\Images\\Roll\\p0001.png"));
    ASSERT_TRUE(delay->isActive());
    form->Views().ToggleTreeAndList();
    // The phone tree's node change rebuilds the window as a list.
    form->UpdateView();
    // The stacked widget counts its pages differently from Views().Page(): the tree is 0 here and
    // 1 there, the list is 1 here and 2 there.
    ASSERT_EQ(FormControl<QStackedWidget>(*form, "NBPages")->currentIndex(), 1);
    WaitForTimer(delay);
    // isVisible() would be false anyway, since the panel's page is not the current one. isHidden()
    // looks at the panel's own state, which shows that the timer's end did not open it.
    EXPECT_TRUE(panel->isHidden());
    // The label is still empty, so the preview was not even filled in behind the list.
    EXPECT_EQ(LabelText("lbSmallDimensions"), QString());

    // Back on the tree the focus shows again once it rests.
    form->Views().ToggleTreeAndList();
    FocusTreeOn(S("c:\\Nokia\\Images\\Roll\\p0000.png"));
    WaitForTimer(delay);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(LabelText("lbSmallDimensions"), S("Dimensions: 40 x 30"));
}

TEST_F(GalleryFolderPageTest, LeavingTheTreeMovesThePhoneTreeToTheFolder)
{
    ShowTree();
    FocusTreeOn(S("c:\\Nokia\\Images\\Holiday\\"));
    ASSERT_EQ(form->CurrentFolder(), phone->Item("c:\\Nokia\\Images\\Holiday\\"));
    form->Views().ToggleTreeAndList();
    EXPECT_EQ(form->Views().Page(), 2);
    EXPECT_FALSE(form->Views().TreeView());
    // Leaving the tree asks the host for one node, the folder that was focused. The way back asks
    // for nothing, so the count is still 1 at the end.
    ASSERT_EQ(host.NodesToSelect.size(), 1);
    EXPECT_EQ(host.NodesToSelect.first()->Data().Data.As<TFileTreeItem>(), phone->Item("c:\\Nokia\\Images\\Holiday\\"));

    // The switch's node change rebuilds the window as a list; back to the tree.
    form->UpdateView();
    EXPECT_EQ(FormControl<QStackedWidget>(*form, "NBPages")->currentIndex(), 1);
    form->Views().ToggleTreeAndList();
    EXPECT_EQ(form->Views().Page(), 1);
    EXPECT_TRUE(form->Views().TreeView());
    EXPECT_EQ(FormControl<QStackedWidget>(*form, "NBPages")->currentIndex(), 0);
    EXPECT_EQ(host.NodesToSelect.size(), 1);
}

TEST_F(GalleryFolderPageTest, ViewAllLinksShowEveryFileOfTheKindInDetails)
{
    const TSectionTarget target = MakeSectionTarget(phone->Tree, phone->Phone.get(), phone->Phone->Nodes().GalleryNode);
    form.reset(CreateSectionForm<TGalleryForm>(nullptr, host));
    // Starts from 1 so that the first link has to bring the files view to 0 itself.
    form->Views().SetFilesView(1);
    form->SetSectionTarget(target);
    form->show();
    ASSERT_EQ(form->Views().Page(), 0);
    const struct {
        const char *Link;
        TTreeNode *Node;
    } links[] = {{"lbDisplayAllImages", phone->Phone->Nodes().ImagesNode},
                 {"lbDisplayAllMelodies", phone->Phone->Nodes().SoundsNode},
                 {"lbDisplayAllVideos", phone->Phone->Nodes().VideosNode}};
    for (const auto &link : links) {
        // Both are set again for each link, otherwise the effect of the link before would pass for
        // this one's.
        host.NodesToSelect.clear();
        form->Views().SetTreeView(true);
        Q_EMIT form->Label(link.Link)->linkActivated(S("#"));
        EXPECT_FALSE(form->Views().TreeView()) << link.Link;
        EXPECT_EQ(form->Views().FilesView(), 0) << link.Link;
        // The root as current folder means that the list is not narrowed to one folder.
        EXPECT_EQ(form->CurrentFolder(), phone->Files->Root()) << link.Link;
        EXPECT_EQ(host.NodesToSelect, QList<TTreeNode *>({link.Node})) << link.Link;
    }
}

TEST_F(GalleryFolderPageTest, TheZoomMenuRecordsThePercentage)
{
    ShowTree();
    form->Views().ChooseZoom(50);
    EXPECT_EQ(form->Views().ZoomPercent(), 50);
    // Collecting the texts of all checked items also proves that no second percentage stays
    // checked.
    QStringList checked;
    for (QAction *item : form->Views().ZoomMenu()->actions())
        if (item->isChecked())
            checked << item->text();
    EXPECT_EQ(checked, QStringList({S("50 %")}));
}

} // namespace
