#include "shell/SystemImages.h"

#include <QMimeDatabase>

QIcon DesktopFileIcon(const QString &fileName)
{
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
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
