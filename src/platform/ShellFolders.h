#pragma once
// The user's special folders (documents, desktop, pictures ...), asked for by
// the shell folder numbers the program was designed with. On Linux they come
// from the XDG user folders.

#include <QString>

namespace Zandrel {

// The shell folder numbers the program asks for.
enum ShellFolder : int {
    ShellFolderDesktop = 0x0000,
    ShellFolderPersonal = 0x0005, // the user's documents
    ShellFolderMyMusic = 0x000d,
    ShellFolderMyVideo = 0x000e,
    ShellFolderDesktopDirectory = 0x0010,
    ShellFolderAppData = 0x001a,
    ShellFolderLocalAppData = 0x001c,
    ShellFolderMyPictures = 0x0027,
    ShellFolderProfile = 0x0028,
};

// The folder's path with "/" separators and no trailing separator; empty for
// a number without a Linux counterpart or a folder the system does not name.
QString ShellFolderPath(int folder);

} // namespace Zandrel
