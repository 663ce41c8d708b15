#pragma once
// The file listing ("Files.dat") over arbitrary bytes: what loads is written
// again, and that file loads without damage into the same listing.

#include "FuzzInput.h"
#include "link/phone/FileManager.h"

#include <QBuffer>

namespace ListingFuzz {

// A file manager without a phone: only the listing is used.
class TListingOnly : public TAbstractFileManager
{
public:
    bool ScanDrives(bool) override { return false; }
    bool ReadFolder(TFileTreeItem *) override { return false; }
    bool ReadTree(TFileTreeItem *, int, bool, bool, const TReadTreeProgress &) override { return false; }
    TFileTreeItem *CreateFolder(TFileTreeItem *, const QString &, bool, int &status) override
    {
        status = 255;
        return nullptr;
    }
    int DeleteFolder(TFileTreeItem *, bool) override { return 255; }
    int RenameFolder(TFileTreeItem *, const QString &, bool) override { return 255; }
    int RenameFile(TFileTreeItem *, const QString &, bool) override { return 255; }
    int DeleteFile(TFileTreeItem *, bool) override { return 255; }
    bool DownloadFile(TFileTreeItem *, int &status, bool, const TFilePartProgress &) override
    {
        status = 255;
        return false;
    }
    TFileTreeItem *CopyFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &status) override
    {
        status = 255;
        return nullptr;
    }
    TFileTreeItem *MoveFile(TFileTreeItem *, TFileTreeItem *, bool, const QString &, bool, int &status) override
    {
        status = 255;
        return nullptr;
    }
    TFileTreeItem *UploadFile(TFileTreeItem *, const QString &, bool, const TFilePartProgress &, int &status,
                              const QString &) override
    {
        status = 255;
        return nullptr;
    }
    int GetDriveKind(const QString &) override { return 0; }
    QString GetStandardFolder(int, int) override { return QString(); }
    void InitSpecialFolders(quint32) override {}
};

inline QByteArray Written(TListingOnly &manager)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ZANDREL_FUZZ_CHECK(manager.SaveListingTo(out));
    return out.data();
}

inline int RunOne(const uint8_t *data, size_t size)
{
    // In memory: a damaged listing's file would be set aside under a name of
    // its own at each run, and each run would look past all the earlier ones.
    // The file's part (the guard, the bound) is the loader tests'.
    const QString base = FuzzInput::ScratchFolder() + QStringLiteral("/Files/");
    TListingOnly first;
    first.ListingBase = base;
    const QByteArray bytes = FuzzInput::Bytes(data, size);
    if (bytes.size() <= TAbstractFileManager::MaxListingSize)
        first.LoadListingFrom(bytes, QStringLiteral("Files.dat"));
    const QByteArray written = Written(first);

    TListingOnly second;
    second.ListingBase = base;
    ZANDREL_FUZZ_CHECK(second.LoadListingFrom(written, QStringLiteral("Again.dat")));
    ZANDREL_FUZZ_CHECK(Written(second) == written);
    return 0;
}

} // namespace ListingFuzz
