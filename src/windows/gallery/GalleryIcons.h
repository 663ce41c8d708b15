#pragma once
// The small pictures of the gallery's grid and folder tree, made once: a
// style's standard icon is decoded anew on every request, which a tree of
// thousands of rows cannot afford.

#include <QIcon>

enum class TGalleryIcon { PhoneDrive, CardDrive, Folder, File, LocalCopy };

const QIcon &GalleryIcon(TGalleryIcon icon);
