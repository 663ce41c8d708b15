#pragma once
// The gallery's branches in the phone tree: under each of the Images,
// "Melodies and Sounds" and Videos nodes, the drives and folders of the
// phone's file tree that can hold that kind of file. Each added node has
// kind -1 (nkMessageFolder) and its file-tree item as data.

class IFileServiceView;
class TNodeTree;
class TTreeNode;
struct TPhoneNodes;

// Adds below `mediaRoot` the branch of one media kind (1 images, 2 sounds,
// 3 videos). With `showAllFlashFolders` every folder on the memory card is
// shown but the thumbnail folders.
void BuildGalleryBranch(TNodeTree &tree, TTreeNode *mediaRoot, int mediaKind, IFileServiceView &files,
                        bool showAllFlashFolders);

// Rebuilds the three branches of a phone's gallery, each keeping whether its
// media node was expanded; every drive and folder node below them ends
// collapsed. Nothing for a media node the phone does not have.
void RefreshGalleryBranches(TNodeTree &tree, const TPhoneNodes &nodes, IFileServiceView &files,
                            bool showAllFlashFolders);
