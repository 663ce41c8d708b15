#include "shell/SystemImages.h"

#include <QMimeDatabase>
#include <QSet>

namespace {

// What decides which theme icon a name finds: a change of any of them may
// give a type the icon it lacked.
QString IconThemeKey()
{
    return QIcon::themeName() + QLatin1Char('\n') + QIcon::fallbackThemeName() + QLatin1Char('\n')
           + QIcon::themeSearchPaths().join(QLatin1Char('\n')) + QLatin1Char('\n')
           + QIcon::fallbackSearchPaths().join(QLatin1Char('\n'));
}

} // namespace

QIcon DesktopFileIcon(const QString &fileName)
{
    // Every window asks again for the types its menus name, and a type the
    // theme has no icon for costs a search through the theme's folders each
    // time; such misses are remembered until the theme changes. Icons live
    // on the GUI thread, and so does this.
    static QString missesTheme;
    static QSet<QString> misses;
    const QString theme = IconThemeKey();
    if (theme != missesTheme) {
        misses.clear();
        missesTheme = theme;
    }
    if (misses.contains(fileName))
        return {};

    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon;
    if (type.isValid() && !type.isDefault())
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        misses.insert(fileName);
    return icon;
}

TSystemImages &TSystemImages::Instance()
{
    static TSystemImages images;
    return images;
}

void TSystemImages::SetLookup(TLookup lookup)
{
    lookup_ = std::move(lookup);
    cache_.clear();
}

int TSystemImages::IndexOf(const QString &key, const QString &fileName)
{
    const auto cached = cache_.constFind(key);
    if (cached != cache_.constEnd())
        return cached.value();
    const QIcon icon = lookup_ ? lookup_(fileName) : QIcon();
    if (icon.isNull())
        return -1;
    icons_.append(icon);
    const int index = int(icons_.size()) - 1;
    cache_.insert(key, index);
    return index;
}

int TSystemImages::GetFileTypeIconIndex(const QString &extension)
{
    const QString trimmed = extension.trimmed();
    if (trimmed.isEmpty())
        return -1;
    return IndexOf(trimmed.toUpper(), QStringLiteral("file.") + trimmed);
}

int TSystemImages::GetFileIconIndex(const QString &fileName)
{
    const QString trimmed = fileName.trimmed();
    if (trimmed.isEmpty())
        return -1;
    return IndexOf(trimmed.toUpper(), trimmed);
}

QIcon TSystemImages::FirstFileTypeIcon(const QStringList &extensions)
{
    for (const QString &extension : extensions) {
        const int index = GetFileTypeIconIndex(extension);
        if (index >= 0)
            return Icon(index);
    }
    return {};
}

QString GetOutlookExePath()
{
    return {};
}

QString GetLotusNotesExePath()
{
    return {};
}
