#pragma once
// Whether the folders of a message tree form a tree a phone could have: no
// folder inside itself, however far down, and no deeper than a phone's
// folders go. A file from outside can describe any graph; every walk over
// the folders (the phone tree's nodes, the restore picker) recurses, so a
// tree of another shape is refused where it is read.

#include <QString>

class T7650Messages;

// Deeper than any phone's folders: the phone's own paths end long before.
inline constexpr int MaxMessageFolderDepth = 64;

// Empty when the folders below the root are a tree of at most
// MaxMessageFolderDepth levels; else what is wrong, to tell the user.
QString MessageFolderShapeFault(const T7650Messages &messages);
