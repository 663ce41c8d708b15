// The user's special folders by shell folder number, from the XDG user folders.

#include "platform/ShellFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace Zandrel {

// Turns a shell folder number into one of Qt's standard locations and returns the writable path Qt
// names for it, cleaned up, or an empty text.
QString ShellFolderPath(int folder)
{
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case ShellFolderDesktop:
    case ShellFolderDesktopDirectory:
        location = QStandardPaths::DesktopLocation;
        break;
    case ShellFolderPersonal:
        location = QStandardPaths::DocumentsLocation;
        break;
    case ShellFolderMyMusic:
        location = QStandardPaths::MusicLocation;
        break;
    case ShellFolderMyVideo:
        location = QStandardPaths::MoviesLocation;
        break;
    case ShellFolderAppData:
        // The generic locations carry no organisation or program name, so callers get the shared
        // folder, by default ~/.config here and ~/.local/share for the next number.
        location = QStandardPaths::GenericConfigLocation;
        break;
    case ShellFolderLocalAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    case ShellFolderMyPictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case ShellFolderProfile:
        location = QStandardPaths::HomeLocation;
        break;
    // Returning here keeps `location`, which has no initial value, from being read for an unknown
    // number.
    default:
        return QString();
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(path);
}

} // namespace Zandrel
