/*
 * Finds an icon from the extension alone and keeps it under the upper-case key.
 */
#include "windows/messages/MessagesFileIcons.h"

#include <QMimeDatabase>

QIcon TFileTypeIcons::IconOf(const QString &extension)
{
    const QString key = extension.toUpper();
    const auto found = icons_.constFind(key);
    if (found != icons_.cend())
        return *found;
    // The name is made up: MatchExtension goes by the suffix and opens no file.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension.toLower(), QMimeDatabase::MatchExtension);
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    icons_.insert(key, icon);
    return icon;
}
