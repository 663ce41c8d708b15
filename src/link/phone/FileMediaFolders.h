#pragma once
// IFileMediaFolders: what the phone tells its file service about where the
// media live, found through IPhone::Service<T>(): the phone's default
// folder and its memory card, after a link was attached or the card was
// found in the cache.

#include <QChar>
#include <QString>

class IFileMediaFolders
{
public:
    virtual ~IFileMediaFolders() = default;

    // A card unique id of 0 and a null letter: no memory card.
    virtual void SetMediaFolders(const QString &defaultFolder, quint32 cardUniqueId, QChar cardLetter) = 0;
};
