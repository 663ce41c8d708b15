// The gallery window's view of the gallery section's nodes, on the subtree a
// phone with its file service builds.

#include "FilesTestSupport.h"

#include "link/phone/DirList.h"
#include "link/phone/n7650Phone.h"
#include "link/phone/NodeTree.h"
#include "services/files/FilesPhoneService.h"
#include "services/files/GalleryNodes.h"

#include <gtest/gtest.h>

namespace {

// The child of `parent` with the caption; fails the test when there is none.
const TTreeNode *ChildCaptioned(const TTreeNode *parent, const char *caption)
{
    for (int i = 0; parent && i < parent->ChildCount(); ++i) {
        if (parent->Child(i)->Data().Caption == QLatin1String(caption))
            return parent->Child(i);
    }
    ADD_FAILURE() << "no node " << caption;
    return nullptr;
}

} // namespace

TEST(GalleryView, NodesGiveTheWindowItsMediaKindFolderAndViewKind)
{
    TSymbianPhone phone;
    phone.AddService(std::make_unique<TFilesPhoneService>(phone));
    TFilesPhoneService *files = PhoneFiles(phone);
    ASSERT_NE(files, nullptr);
    files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Images\\"), sdfImages);
    files->SpecialFolders().Add(QStringLiteral("c:\\Nokia\\Videos\\"), sdfVideos);
    TFileTreeItem *images = AddNode(*files, QStringLiteral("c:\\Nokia\\Images\\a.jpg"))->Parent();
    TFileTreeItem *videos = AddNode(*files, QStringLiteral("c:\\Nokia\\Videos\\a.mp4"))->Parent();
    TNodeTree tree;
    phone.SetTree(&tree);
    phone.BuildPhoneTree();
    const TPhoneNodes &n = phone.Nodes();
    ASSERT_TRUE(n.ImagesNode && n.SoundsNode && n.VideosNode);

    const TGalleryView gallery = GalleryViewOf(phone, n.GalleryNode);
    EXPECT_EQ(gallery.MediaKind, 3);
    EXPECT_EQ(gallery.ViewKind, 0);
    EXPECT_FALSE(gallery.MediaRoot);
    EXPECT_EQ(gallery.CurrentFolder, nullptr);

    // A media node shows the whole file tree of its kind.
    const std::pair<const TTreeNode *, int> mediaRoots[] = {{n.ImagesNode, 0}, {n.SoundsNode, 1}, {n.VideosNode, 2}};
    for (const auto &[node, kind] : mediaRoots) {
        const TGalleryView media = GalleryViewOf(phone, node);
        EXPECT_EQ(media.MediaKind, kind);
        EXPECT_TRUE(media.MediaRoot);
        EXPECT_EQ(media.CurrentFolder, files->Root());
        EXPECT_EQ(GalleryViewKind(media, true), 1);
        EXPECT_EQ(GalleryViewKind(media, false), 2);
    }

    // A folder node shows its folder, of the kind of the media node above it.
    const TTreeNode *drive = ChildCaptioned(n.VideosNode, "Local Disk (C:)");
    const TTreeNode *videoFolder = ChildCaptioned(ChildCaptioned(drive, "Nokia"), "Videos");
    const TGalleryView inVideos = GalleryViewOf(phone, videoFolder);
    EXPECT_EQ(inVideos.MediaKind, 2);
    EXPECT_EQ(inVideos.CurrentFolder, videos);
    EXPECT_FALSE(inVideos.MediaRoot);
    EXPECT_EQ(GalleryViewKind(inVideos, true), 2);
    const TTreeNode *imageDrive = ChildCaptioned(n.ImagesNode, "Local Disk (C:)");
    const TGalleryView inImages = GalleryViewOf(phone, ChildCaptioned(ChildCaptioned(imageDrive, "Nokia"), "Images"));
    EXPECT_EQ(inImages.MediaKind, 0);
    EXPECT_EQ(inImages.CurrentFolder, images);
    const TGalleryView soundDrive = GalleryViewOf(phone, ChildCaptioned(n.SoundsNode, "Local Disk (C:)"));
    EXPECT_EQ(soundDrive.MediaKind, 1);
    EXPECT_EQ(soundDrive.ViewKind, 2);
    EXPECT_EQ(soundDrive.CurrentFolder, files->FindItem(QStringLiteral("c:\\")));

    // Nodes the gallery window is never made for.
    for (const TTreeNode *node : {static_cast<const TTreeNode *>(n.PhonebookNode),
                                  static_cast<const TTreeNode *>(nullptr)}) {
        const TGalleryView other = GalleryViewOf(phone, node);
        EXPECT_EQ(other.MediaKind, 3);
        EXPECT_EQ(other.ViewKind, 0);
        EXPECT_EQ(other.CurrentFolder, nullptr);
    }
}
