#pragma once
// What the file service's tests share: a phone the file manager can be
// given without a whole phone session, and a quick way to grow a file tree.

#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"

#include <QString>

#include <functional>
#include <memory>

// A phone of a chosen model; its system service has a link only when the
// test attaches one. The memory card comes from the functions when set.
class FakeFilesPhone : public IFileManagerPhone
{
public:
    T7650System *FileSystem() override { return System; }
    qint32 FileModelNumber() const override { return Model; }
    quint32 CardUniqueId() const override { return CardId ? CardId() : FixedCardId; }
    QChar CardDriveLetter() const override { return CardLetter ? CardLetter() : FixedCardLetter; }
    QString CacheFolder() const override { return Cache; }

    T7650System *System = nullptr;
    qint32 Model = 6600;
    quint32 FixedCardId = 0;
    QChar FixedCardLetter;
    std::function<quint32()> CardId;
    std::function<QChar()> CardLetter;
    QString Cache;
};

// Puts an entry of `path` (folder form for folders) into the tree.
inline TFileTreeItem *AddNode(TFileManager &files, const QString &path, qint64 size = 0, quint32 volume = 0)
{
    const bool folder = path.endsWith(QLatin1Char('\\'));
    TFileTreeItem *parent = files.Root()->AddPath(ExtractParentFolder(path), volume);
    if (!parent)
        parent = files.Root();
    auto entry = std::make_unique<TMobileFile>();
    entry->Path = path;
    entry->IsFolder = folder;
    entry->Size = size;
    return parent->InsertFile(std::move(entry), volume, true);
}
