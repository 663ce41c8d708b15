#pragma once
// IFileServiceView: what the phone tree and the gallery ask of a phone's file
// service beyond the file tree itself: the media kind of a node, whether a
// subtree can hold a kind, and the memory card in the phone now. The phone's
// Files service implements it; it is found through IPhone::Service<T>().

#include "link/phone/FileTreeNodes.h"

#include <QChar>
#include <QString>

class IFileServiceView : public IFileTreeNodes
{
public:
    // pmk* of the node (FileManager.h).
    virtual int MediaKindOf(const TFileTreeItem *item) const = 0;
    // The node or a folder below it can hold files of the kind (pmk*).
    virtual bool HoldsKind(const TFileTreeItem *item, int kind) const = 0;
    // The memory card in the phone now: unique id (0 none), volume name and
    // upper-case drive letter (null none).
    virtual quint32 CardUniqueId() const = 0;
    virtual QString CardVolumeName() const = 0;
    virtual QChar CardDriveLetter() const = 0;
};
