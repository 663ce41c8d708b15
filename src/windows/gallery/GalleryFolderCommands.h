#pragma once
// The Files page's folder commands, a command group over the window's
// context: a new folder in the folder shown, and the step up to its parent.
// Both end in the phone tree, whose node change rebuilds the window on the
// folder it selects.

class IGalleryContext;
class TFileTreeItem;

class TGalleryFolderCommands
{
public:
    explicit TGalleryFolderCommands(IGalleryContext &context);

    // A new folder, named in TNewFolderForm, in the folder shown (at the
    // root, in the kind's folder of the phone memory); the phone tree then
    // shows it.
    void NewFolderButtonClick();
    // Where NewFolderButtonClick makes its folder; none when the view has
    // no such folder.
    TFileTreeItem *NewFolderParent() const;
    // The phone tree shows the folder's parent, or from a drive the media
    // kind's node.
    void UpButtonClick();

private:
    IGalleryContext &context_;
};
