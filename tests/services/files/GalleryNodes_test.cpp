// The gallery's drive and folder nodes in the phone tree.

#include "FilesTestSupport.h"

#include "link/phone/DirList.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/NodeTree.h"
#include "services/files/FileServiceView.h"
#include "services/files/FilesPhoneService.h"
#include "services/files/GalleryNodes.h"

#include <gtest/gtest.h>

namespace {

// The file manager of a phone with a card in drive e, seen as the tree sees it.
class TestView : public IFileServiceView
{
public:
    // Keeps only a reference, so the file manager must outlive the view.
    explicit TestView(TFileManager &files) : files_(files) {}

    TFileTreeItem *FileTreeRoot() override { return files_.Root(); }
    int GetDriveKind(const TFileTreeItem *item) const override { return files_.GetDriveKind(item->GetPath()); }
    // This and the card id and letter below are constants that repeat what the fixture gives its
    // phone, 0x1111 and E. Change them together, or the view and the file manager will speak of
    // different cards.
    bool HasMemoryCard() const override { return true; }
    int MediaKindOf(const TFileTreeItem *item) const override { return files_.GetMediaKind(item); }
    bool HoldsKind(const TFileTreeItem *item, int kind) const override { return files_.ContainsKind(item, kind); }
    quint32 CardUniqueId() const override { return 0x1111; }
    QString CardVolumeName() const override { return VolumeName; }
    QChar CardDriveLetter() const override { return QLatin1Char('E'); }

    QString VolumeName;

private:
    TFileManager &files_;
};

// The captions below `node`, one line each, indented by depth.
QString Render(const TTreeNode *node, int depth = 0)
{
    // The node itself is not written, only what lies under it. A node with an empty caption still
    // gets its line, which is how drive D shows up in the expected texts as a blank line with "
    // pics" below it.
    QString text;
    for (int i = 0; i < node->ChildCount(); ++i) {
        const TTreeNode *child = node->Child(i);
        text += QString(depth * 2, QLatin1Char(' ')) + child->Data().Caption + QLatin1Char('\n');
        text += Render(child, depth + 1);
    }
    return text;
}

class GalleryNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        phone.System = &system;
        phone.Model = 6600;
        phone.FixedCardLetter = QLatin1Char('E');
        phone.FixedCardId = 0x1111;
        files.SetPhone(&phone);
        // Only the folders below, not the family's.
        files.SpecialFolders().Clear();
        // InitSpecialFolders puts nodes into the tree as well as entries into the list, so both
        // are emptied before the test's own folders go in.
        files.Root()->Clear();
        TSpecialDirectoryList &specials = files.SpecialFolders();
        specials.Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);
        specials.Add(QStringLiteral("d:\\pics\\"), sdfImages);
        specials.Add(QStringLiteral("e:\\Tunes\\"), sdfSounds);
        specials.Add(QStringLiteral("z:\\nokia\\images\\"), sdfImages);
        AddNode(files, QStringLiteral("c:\\Nokia\\Images\\a.jpg"));
        AddNode(files, QStringLiteral("c:\\Data\\notes.txt"));
        AddNode(files, QStringLiteral("d:\\pics\\"));
        AddNode(files, QStringLiteral("e:\\Tunes\\"), 0, 0x1111);
        AddNode(files, QStringLiteral("e:\\Images\\_PAlbTN\\"), 0, 0x1111);
        AddNode(files, QStringLiteral("e:\\Docs\\"), 0, 0x1111);
        // What was read of another card, which is not in the phone now.
        AddNode(files, QStringLiteral("e:\\Old\\"), 0, 0x2222);
        AddNode(files, QStringLiteral("z:\\nokia\\images\\b.jpg"));
        // Drives C, D and Z make three, and E counts twice: the same letter with volume 0x1111 and
        // with 0x2222 gives two separate drive nodes.
        ASSERT_EQ(files.Root()->GetChildCount(), 5);
        media = tree.AddChild(nullptr);
    }

    T7650System system;
    FakeFilesPhone phone;
    TFileManager files;
    TNodeTree tree;
    TTreeNode *media = nullptr;
};

TEST_F(GalleryNodesTest, ImagesBranchByDriveKindCardAndOption)
{
    struct Row
    {
        bool showAll;
        const char *volumeName;
        const char *expected;
    };
    const Row rows[] = {
        {false, "MMC",
         "Local Disk (C:)\n  Nokia\n    Images\n\n  pics\nMMC (E:)\n  Docs\n  Images\nROM Disk (Z:)\n  nokia\n    images\n"},
        {false, "",
         "Local Disk (C:)\n  Nokia\n    Images\n\n  pics\nFlash Disk (E:)\n  Docs\n  Images\nROM Disk (Z:)\n  nokia\n"
         "    images\n"},
        // Every card folder but the thumbnails.
        {true, "MMC",
         "Local Disk (C:)\n  Nokia\n    Images\n\n  pics\nMMC (E:)\n  Docs\n  Images\n  Tunes\nROM Disk (Z:)\n  nokia\n"
         "    images\n"},
    };
    TestView view(files);
    for (const Row &row : rows) {
        view.VolumeName = QString::fromLatin1(row.volumeName);
        // Each row starts from a bare media node, so its text holds nothing of the row before.
        tree.DeleteChildren(media);
        BuildGalleryBranch(tree, media, pmkImages, view, row.showAll);
        EXPECT_EQ(Render(media).toStdString(), row.expected) << row.showAll << " " << row.volumeName;
    }
    // The branch of the last row is still in place. Its drive node points at the file manager's
    // own item, not at a copy, so the tree's data relies on that item staying alive.
    const TTreeNode *drive = media->Child(0);
    EXPECT_EQ(drive->Data().Kind, nkMessageFolder);
    EXPECT_EQ(drive->Data().Data.As<TFileTreeItem>(), files.FindItem(QStringLiteral("c:\\")));
}

TEST_F(GalleryNodesTest, SoundsBranchKeepsTheCardsOwnFolders)
{
    TestView view(files);
    BuildGalleryBranch(tree, media, pmkSounds, view, false);
    EXPECT_EQ(Render(media).toStdString(), "Local Disk (C:)\nFlash Disk (E:)\n  Docs\n  Images\n  Tunes\n");
}

TEST_F(GalleryNodesTest, ARefreshKeepsTheMediaNodesStateAndCollapsesTheRest)
{
    TPhoneNodes nodes;
    nodes.ImagesNode = media;
    nodes.VideosNode = tree.AddChild(nullptr);
    TestView view(files);
    view.VolumeName = QStringLiteral("MMC");
    RefreshGalleryBranches(tree, nodes, view, false);
    tree.SetExpanded(media, true);
    // One node is opened on each level, as the refresh is to treat them differently: the media
    // node stays open, the drive below it closes.
    tree.SetExpanded(media->Child(0), true);
    const QString before = Render(media);

    AddNode(files, QStringLiteral("c:\\Nokia\\Images\\New\\"));
    RefreshGalleryBranches(tree, nodes, view, false);
    EXPECT_TRUE(tree.GetExpanded(media));
    // The drive is fetched again by its index, since a pointer to a node below the media node
    // should not be carried over a refresh.
    EXPECT_FALSE(tree.GetExpanded(media->Child(0)));
    EXPECT_NE(Render(media), before);
    // Six spaces are depth 3 at two spaces a level: drive 0, Nokia 1, Images 2, New 3.
    EXPECT_TRUE(Render(media).contains(QStringLiteral("      New\n")));
    EXPECT_EQ(Render(nodes.VideosNode).toStdString(), "Local Disk (C:)\nMMC (E:)\n  Docs\n  Images\n");
}

TEST(GalleryPhoneTreeTest, ThePhonesSubtreeCarriesTheGalleryBranches)
{
    TSymbianPhone phone;
    phone.AddService(std::make_unique<TFilesPhoneService>(phone));
    TFilesPhoneService *files = PhoneFiles(phone);
    ASSERT_NE(files, nullptr);
    // The folder must be marked and filled before BuildPhoneTree, which makes the gallery branches
    // from what the file service knows at that time.
    files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);
    AddNode(*files, QStringLiteral("c:\\Nokia\\Images\\a.jpg"));
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TPhoneNodes &nodes = phone.Nodes();
    ASSERT_TRUE(nodes.ImagesNode && nodes.SoundsNode);
    EXPECT_EQ(Render(nodes.ImagesNode).toStdString(), "Local Disk (C:)\n  Nokia\n    Images\n");
    EXPECT_EQ(Render(nodes.SoundsNode).toStdString(), "Local Disk (C:)\n");

    // AddNode makes the missing Trip folder as the parent of b.jpg. After the update the folder
    // has its node, while b.jpg, like a.jpg before it, has none.
    AddNode(*files, QStringLiteral("c:\\Nokia\\Images\\Trip\\b.jpg"));
    phone.UpdatePhoneTree();
    EXPECT_EQ(Render(nodes.ImagesNode).toStdString(), "Local Disk (C:)\n  Nokia\n    Images\n      Trip\n");
}

} // namespace
