#pragma once
// The properties of the folder tree's focused drive, folder or file in
// TPropertiesForm, a command group over the window's context; a new name
// typed there renames the folder or file, and the tree shows it.

class IGalleryContext;

class TGalleryTreeProperties
{
public:
    explicit TGalleryTreeProperties(IGalleryContext &context);

    void PropertiesFolderItemClick();

private:
    IGalleryContext &context_;
};
