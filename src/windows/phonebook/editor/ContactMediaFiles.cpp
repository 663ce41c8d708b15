// The contact editor's view of the phone's sound and image files.

#include "windows/phonebook/editor/ContactMediaFiles.h"

#include "link/phone/FileManager.h"
#include "link/phone/Phone.h"

#include <QFileInfo>

namespace {

// Any file manager's tree seen as the editor's media lists.
class TFileManagerMediaFiles : public IContactMediaFiles
{
public:
    explicit TFileManagerMediaFiles(TAbstractFileManager &manager) : manager_(manager) {}

    QList<TFileTreeItem *> GetSoundFiles() override { return FilesOfKind(pmkSounds); }
    QList<TFileTreeItem *> GetImageFiles() override { return FilesOfKind(pmkImages); }
    TFileTreeItem *FindItem(const QString &path) override { return manager_.FindItem(path); }

    bool DownloadFile(TFileTreeItem *node) override
    {
        if (!node)
            return false;
        int status = 0;
        // The editor's fetch is a command of its own: it holds the
        // transport for its run.
        return manager_.DownloadFile(node, status, true, {});
    }

    QString LocalCopyOf(const TFileTreeItem *node) const override
    {
        return node && node->Entry() ? node->Entry()->LocalPath : QString();
    }

private:
    QList<TFileTreeItem *> FilesOfKind(int kind)
    {
        return manager_.CollectFilesOfKind(manager_.Root(), kind, manager_.CardVolumeId);
    }

    TAbstractFileManager &manager_;
};

} // namespace

std::shared_ptr<IContactMediaFiles> ContactMediaFilesOf(const IPhone *phone)
{
    TPhoneService *service = phone ? phone->Service(TPhoneServiceRole::Files) : nullptr;
    if (auto *own = dynamic_cast<IContactMediaFiles *>(service))
        return std::shared_ptr<IContactMediaFiles>(own, [](IContactMediaFiles *) {});
    if (auto *manager = dynamic_cast<TAbstractFileManager *>(service))
        return std::make_shared<TFileManagerMediaFiles>(*manager);
    return nullptr;
}

QString ExistingLocalCopy(const IContactMediaFiles &files, const TFileTreeItem *node)
{
    const QString local = files.LocalCopyOf(node);
    if (local.isEmpty())
        return {};
    // Only a file of this computer is opened: a copy path is never taken as
    // an address or a command.
    const QFileInfo info(local);
    return info.isAbsolute() && info.isFile() ? local : QString();
}
