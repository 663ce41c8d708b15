// The gallery section in the phone tree: what its nodes show, and the
// files dragged from the gallery window onto a drive or folder, judged by
// the section's registration.

#include "windows/gallery/GallerySection.h"

#include "link/phone/FileTree.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "support/shell/TreeFakes.h"
#include "windows/gallery/GalleryUnit.h"

#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

class TFakeGallerySection : public TFakeSectionForm, public IGallerySection
{
public:
    explicit TFakeGallerySection(QWidget *parent) : TFakeSectionForm(nkGallery, parent), Grid(this), Thumbs(this) {}

    QWidget Grid;
    QWidget Thumbs;
    QList<TFileTreeItem *> Selected;
    bool Moving = false;
    QList<TFileTreeItem *> Moved;
    TFileTreeItem *MovedTo = nullptr;

    QObject *FilesGrid() const override { return const_cast<QWidget *>(&Grid); }
    QObject *ThumbsList() const override { return const_cast<QWidget *>(&Thumbs); }
    bool FileMoveRunning() const override { return Moving; }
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
        Zed = host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
        tree = std::make_unique<TPhoneTree>(host);
        tree->FillPhoneTree();
        // The section as the window library registers it, without its window.
        RegisterGalleryWindow();
        RegisterSectionWindow(nkGallery, {});
    }

    TTreeFakeHost host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    std::unique_ptr<TPhoneTree> tree;
};

} // namespace

TEST_F(GalleryTreeDropsTest, GalleryFilesDropOnlyWhereTheyCanMove)
{
    QStackedWidget container;
    QLabel panel;
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    switcher.RegisterSectionForm(nkGallery, [](QWidget *parent) { return new TFakeGallerySection(parent); });
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().ImagesNode));
    switcher.ChangeNodeTimerTimer();
    auto *gallery = dynamic_cast<TFakeGallerySection *>(switcher.ActiveSectionForm());
    ASSERT_NE(gallery, nullptr);
    TTreeNode *folderNode = Alpha->GalleryFolderNodes[0];
    TTreeNode *cardNode = Alpha->Nodes().ImagesNode->Child(1);

    const auto over = [&](TTreeNode *target) {
        int effect = 0;
        bool accept = false;
        tree->PhoneTreeDragOver(gallery->FilesGrid(), ssLeft, target, TPhoneTree::dmOnNode, effect, accept);
        return accept ? effect : -1;
    };
    gallery->Selected = {Alpha->ReadOnlyFile};
    EXPECT_EQ(over(folderNode), -1) << "read-only files stay where they are";
    gallery->Selected = {Alpha->ReadOnlyFile, Alpha->PictureFile};
    EXPECT_EQ(over(folderNode), TPhoneTree::deMove);
    EXPECT_EQ(over(cardNode), -1) << "no memory card in the phone";
    Alpha->HasMemoryCardDrive = true;
    EXPECT_EQ(over(cardNode), TPhoneTree::deMove);
    EXPECT_EQ(over(Alpha->Nodes().ImagesNode), -1) << "a media node is no folder";
    EXPECT_EQ(over(Zed->GalleryFolderNodes[0]), -1) << "another phone's folder";
    Alpha->Busy = true;
    EXPECT_EQ(over(folderNode), -1);
    Alpha->Busy = false;
    gallery->Moving = true;
    EXPECT_EQ(over(folderNode), -1);
    gallery->Moving = false;
    Alpha->Connected = false;
    EXPECT_EQ(over(folderNode), -1);
    Alpha->Connected = true;

    // A copy does nothing; a move takes the files that can move.
    tree->PhoneTreeDragDrop(gallery->FilesGrid(), ssLeft, folderNode, TPhoneTree::dmOnNode, TPhoneTree::deCopy);
    EXPECT_EQ(gallery->MovedTo, nullptr);
    tree->PhoneTreeDragDrop(gallery->FilesGrid(), ssLeft, folderNode, TPhoneTree::dmOnNode, TPhoneTree::deMove);
    EXPECT_EQ(gallery->MovedTo, Alpha->ImagesFolder);
    EXPECT_EQ(gallery->Moved, QList<TFileTreeItem *>{Alpha->PictureFile});
}


TEST_F(GalleryTreeDropsTest, TheSectionsNodesShowTheirFixedCaptionsAndTheirFolders)
{
    const TPhoneNodes &n = Alpha->Nodes();
    TPhoneTreeModel &model = *tree->Model();
    // A fixed node's caption follows the language, whatever the phone stored.
    tree->Nodes().GetNodeData(n.SoundsNode)->Caption = QStringLiteral("stale");
    EXPECT_EQ(model.GetText(n.SoundsNode), QStringLiteral("Melodies and Sounds"));
    EXPECT_EQ(model.GetStateImageIndex(n.ImagesNode->Child(0)), 346) << "a drive";
    EXPECT_EQ(model.GetStateImageIndex(Alpha->GalleryFolderNodes[0]), 307) << "a closed folder";
}
