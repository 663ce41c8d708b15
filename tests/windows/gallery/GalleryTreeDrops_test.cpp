// The gallery section in the phone tree: what its nodes show, and the
// files dragged from the gallery window onto a drive or folder, judged by
// the section's registration.

#include "windows/gallery/GallerySection.h"

#include "link/phone/FileTree.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeDropRig.h"
#include "windows/gallery/GalleryUnit.h"

#include <gtest/gtest.h>

namespace {

// Checks which gallery files the phone tree lets drop on which node, and what the gallery's own
// nodes show. The fixture fills a tree with phones and registers the real section, and the drop
// test opens this fake form in place of the gallery window. The tree's drag handlers get the
// fake's grid as the source, the rules read the selection and the running move from the fake, and
// an accepted drop ends in a move call that the fake only records.
class TFakeGallerySection : public TFakeSectionForm, public IGallerySection
{
public:
    // Both widgets are members as well as children of the form. They are destroyed before the base
    // class and leave its child list then, so Qt does not delete them a second time.
    explicit TFakeGallerySection(QWidget *parent) : TFakeSectionForm(nkGallery, parent), Grid(this), Thumbs(this) {}

    QWidget Grid;
    QWidget Thumbs;
    QList<TFileTreeItem *> Selected;
    bool Moving = false;
    QList<TFileTreeItem *> Moved;
    // Stays null until a move is asked for, which is how a test sees that a drop did nothing. Both
    // move methods write here, and a later call overwrites an earlier one.
    TFileTreeItem *MovedTo = nullptr;

    QObject *FilesGrid() const override { return const_cast<QWidget *>(&Grid); }
    QObject *ThumbsList() const override { return const_cast<QWidget *>(&Thumbs); }
    bool FileMoveRunning() const override { return Moving; }
    // The source is ignored: the grid and the thumbnails report the same selection.
    QList<TFileTreeItem *> SelectedItems(const QObject *) const override { return Selected; }
    void MoveFilesToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) override
    {
        Moved = items;
        MovedTo = target;
    }
    void MoveThumbsToFolder(const QList<TFileTreeItem *> &items, TFileTreeItem *target) override
    {
        Moved = items;
        MovedTo = target;
    }
};

class GalleryTreeDropsTest : public ::testing::Test
{
protected:
    GalleryTreeDropsTest()
    {
        rig.FillTree();
        // The section as the window library registers it, without its window.
        RegisterGalleryWindow();
        // Has to follow the full registration, as both are for nkGallery and this one leaves the
        // window out.
        RegisterSectionWindow(nkGallery, {});
    }

    TTreeDropRig rig;
};

} // namespace

TEST_F(GalleryTreeDropsTest, GalleryFilesDropOnlyWhereTheyCanMove)
{
    auto *gallery = rig.OpenSection<TFakeGallerySection>(nkGallery, rig.Alpha->Nodes().ImagesNode);
    ASSERT_NE(gallery, nullptr);
    TTreeNode *folderNode = rig.Alpha->GalleryFolderNodes[0];
    TTreeNode *cardNode = rig.Alpha->Nodes().ImagesNode->Child(1);

    // Gives the effect of an accepted drag, or -1 for a refused one, so that a refusal cannot be
    // mistaken for an effect.
    const auto over = [&](TTreeNode *target) {
        int effect = 0;
        bool accept = false;
        rig.Tree->PhoneTreeDragOver(gallery->FilesGrid(), ssLeft, target, TPhoneTree::dmOnNode, effect, accept);
        return accept ? effect : -1;
    };
    gallery->Selected = {rig.Alpha->ReadOnlyFile};
    EXPECT_EQ(over(folderNode), -1) << "read-only files stay where they are";
    // One file that can move is enough for the whole selection to be accepted; the drop below then
    // leaves the read-only one out.
    gallery->Selected = {rig.Alpha->ReadOnlyFile, rig.Alpha->PictureFile};
    EXPECT_EQ(over(folderNode), TPhoneTree::deMove);
    EXPECT_EQ(over(cardNode), -1) << "no memory card in the phone";
    // Only this flag changes between the two checks of the card's node, so the refusal before came
    // from the missing card.
    rig.Alpha->HasMemoryCardDrive = true;
    EXPECT_EQ(over(cardNode), TPhoneTree::deMove);
    EXPECT_EQ(over(rig.Alpha->Nodes().ImagesNode), -1) << "a media node is no folder";
    EXPECT_EQ(over(rig.Zed->GalleryFolderNodes[0]), -1) << "another phone's folder";
    // From here each state is set alone and put back before the next, so each refusal has a single
    // cause.
    rig.Alpha->Busy = true;
    EXPECT_EQ(over(folderNode), -1);
    rig.Alpha->Busy = false;
    gallery->Moving = true;
    EXPECT_EQ(over(folderNode), -1);
    gallery->Moving = false;
    rig.Alpha->Connected = false;
    EXPECT_EQ(over(folderNode), -1);
    rig.Alpha->Connected = true;

    // A copy does nothing; a move takes the files that can move.
    rig.Tree->PhoneTreeDragDrop(gallery->FilesGrid(), ssLeft, folderNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    // The copy has to be tried before the move, since MovedTo is null only until the first
    // recorded move.
    EXPECT_EQ(gallery->MovedTo, nullptr);
    rig.Tree->PhoneTreeDragDrop(gallery->FilesGrid(), ssLeft, folderNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(gallery->MovedTo, rig.Alpha->ImagesFolder);
    // Two files were selected and one arrives: ReadOnlyFile is dropped from the list, not the
    // whole move.
    EXPECT_EQ(gallery->Moved, QList<TFileTreeItem *>{rig.Alpha->PictureFile});
}


// No section form is opened here: the fixture's registration alone is enough for the model to give
// captions and images.
TEST_F(GalleryTreeDropsTest, TheSectionsNodesShowTheirFixedCaptionsAndTheirFolders)
{
    const TPhoneNodes &n = rig.Alpha->Nodes();
    TPhoneTreeModel &model = *rig.Tree->Model();
    // A fixed node's caption follows the language, whatever the phone stored.
    rig.Tree->Nodes().GetNodeData(n.SoundsNode)->Caption = QStringLiteral("stale");
    EXPECT_EQ(model.GetText(n.SoundsNode), QStringLiteral("Melodies and Sounds"));
    EXPECT_EQ(model.GetStateImageIndex(n.ImagesNode->Child(0)), 346) << "a drive";
    EXPECT_EQ(model.GetStateImageIndex(rig.Alpha->GalleryFolderNodes[0]), 307) << "a closed folder";
}
