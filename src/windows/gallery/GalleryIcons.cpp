#include "windows/gallery/GalleryIcons.h"

#include "link/phone/FileManager.h"
#include "shell/controls/FileTypeIcons.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

#include <algorithm>
#include <array>

const QIcon &GalleryIcon(TGalleryIcon icon)
{
    static const std::array<QIcon, 2> icons = [] {
        QStyle *style = QApplication::style();
        return std::array<QIcon, 2>{style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileIcon)};
    }();
    return icons[size_t(icon)];
}

const QIcon &GalleryImage(int index)
{
    static const QHash<int, QIcon> images = [] {
        static const std::pair<int, const char *> names[] = {
            {79, "PhoneMemory"},    {271, "MemoryCard"},   {78, "OtherDrive"},       {297, "LocalCopy"},
            {298, "NotRead"},       {272, "ReadOnly"},     {353, "NoPicture"},       {264, "AddImage"},
            {265, "DeleteImage"},   {266, "DeleteAllImage"}, {273, "AddMelody"},     {274, "DeleteMelody"},
            {275, "DeleteAllMelody"}, {347, "AddVideo"},   {348, "DeleteVideo"},     {349, "DeleteAllVideo"},
        };
        QHash<int, QIcon> loaded;
        for (const auto &[index, name] : names)
            loaded.insert(index, QIcon(QStringLiteral(":/Gallery/%1.png").arg(QString::fromLatin1(name))));
        return loaded;
    }();
    static const QIcon none;
    const auto found = images.constFind(index);
    return found == images.cend() ? none : found.value();
}

int DriveImageIndex(int driveKind)
{
    switch (driveKind) {
    case dkPhoneMemory:
    case dkROM:
        return 79;
    case dkMemoryCard:
        return 271;
    default:
        return 78;
    }
}

void TGalleryFileIcons::GetFileIcons(const QString &localFile, int &openIndex, int &index)
{
    // A file not read yet shows as a file whose type is not known.
    const QString name = localFile.isEmpty() ? QStringLiteral("file") : localFile;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString extension = dot > slash ? name.mid(dot).toLower() : QString();
    auto found = IconCache.constFind(extension);
    if (found == IconCache.cend())
        found = IconCache.insert(extension, GetShellIconIndex(name, sifSmallIcon));
    index = found.value();
    auto open = OpenIconCache.constFind(extension);
    if (open == OpenIconCache.cend())
        open = OpenIconCache.insert(extension, GetShellIconIndex(name, sifSmallIcon | sifOpenIcon));
    openIndex = open.value();
}
