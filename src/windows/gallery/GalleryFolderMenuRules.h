#pragma once
// The folder tree's popup menu: which items are enabled and how they read
// for the focused node, as pure rules over a widget-free snapshot.

#include <QString>

struct TGalleryFolderMenuSnapshot
{
    // The phone is connected and the window runs none of its operations.
    bool Ready = false;
    // The focused node's item: 0 none, else tikDrive, tikFolder or tikFile.
    int NodeKind = 0;
    // A file whose local copy is on disk.
    bool FileRead = false;
    // The drive kind (dk*) of the node's path; ROM can be neither added to
    // nor changed.
    int DriveKind = 0;
    // The file service lets the node be renamed or deleted.
    bool CanModify = false;
    // 0 images, 1 melodies, 2 videos, 3 all kinds.
    int MediaKind = 0;
};

struct TGalleryMenuItemState
{
    bool Enabled = false;
    // Empty: the item keeps its caption; -1: its picture.
    QString Caption;
    int Image = -1;
};

struct TGalleryFolderMenuStates
{
    TGalleryMenuItemState ReadFolderInfo, ReadFolderFiles, AddFiles, OpenFolder, NewFolder, Rename, Delete,
        Properties;
};

TGalleryFolderMenuStates GalleryFolderMenuStates(const TGalleryFolderMenuSnapshot &s);
