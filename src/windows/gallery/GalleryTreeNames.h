#pragma once
// Naming in the folder tree, a command group over the window's context: a
// new folder below the focused node, and renaming the focused folder or file
// through the rename dialog. The tree is built again from the file tree
// afterwards, with the named node focused.

#include <QString>

class IGalleryContext;
class IGalleryFolderTree;

class TGalleryTreeNames
{
public:
    TGalleryTreeNames(IGalleryContext &context, IGalleryFolderTree &tree);

    // Makes a folder, named in TNewFolderForm, below the focused node and
    // focuses it.
    void NewFolderItemClick();
    // The focused folder or file through the rename dialog.
    void RenameItemClick();
    // Each asks the new name and renames; the path of the item afterwards
    // (the old one when nothing changed).
    QString RenameFileItem(const QString &path);
    QString RenameFolderItem(const QString &path);

private:
    void ShowTreeError(const QString &text);

    IGalleryContext &context_;
    IGalleryFolderTree &tree_;
};
