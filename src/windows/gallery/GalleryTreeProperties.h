#pragma once
// The properties of the folder tree's focused drive, folder or file in
// TPropertiesForm, a command group over the window's context; a new name
// typed there renames the folder or file, and the tree shows it.

class IGalleryContext;
class IGalleryFolderTree;

class TGalleryTreeProperties
{
public:
    TGalleryTreeProperties(IGalleryContext &context, IGalleryFolderTree &tree);

    void PropertiesFolderItemClick();

private:
    IGalleryContext &context_;
    IGalleryFolderTree &tree_;
};
