#pragma once
// IContactMediaFiles: what the contact editor asks of the phone's file
// service about the sound and image files it offers as ringing tones and
// picture paths. A file service that answers for these itself implements it
// beside its file manager; for any other TAbstractFileManager a view over
// the manager's file tree answers. Tests put a stand-in service of their own
// in its place.

#include <QList>
#include <QString>

#include <memory>

class IPhone;
class TFileTreeItem;

class IContactMediaFiles
{
public:
    virtual ~IContactMediaFiles() = default;

    // The sound or image files known from the reads of the phone's file tree
    // so far, in tree order, without another memory card's files. The nodes
    // stay the tree's.
    virtual QList<TFileTreeItem *> GetSoundFiles() = 0;
    virtual QList<TFileTreeItem *> GetImageFiles() = 0;
    // The node of a phone path, compared without case; null when none.
    virtual TFileTreeItem *FindItem(const QString &path) = 0;
    // Copies the node's file into the phone's cache folder and records the
    // copy with the node; false when it failed.
    virtual bool DownloadFile(TFileTreeItem *node) = 0;
    // The host path of the node's copy on this computer; empty when it has
    // none (or for no node). The file itself may have gone since.
    virtual QString LocalCopyOf(const TFileTreeItem *node) const = 0;
};

// The phone's media files: its file service when that answers for them,
// else a view over its file manager; null without either (or without a
// phone). The result must not outlive the phone.
std::shared_ptr<IContactMediaFiles> ContactMediaFilesOf(const IPhone *phone);

// The local copy's path when the file is there (absolute, existing); else
// empty.
QString ExistingLocalCopy(const IContactMediaFiles &files, const TFileTreeItem *node);
