#pragma once
// The phone's Files service: the gallery's TFileManager as one of the data
// services a phone owns. It keeps the file tree in "Files/Files.dat" and the
// special folders in "Files/Specials.dat" in the phone's cache folder, takes
// the default folder and the memory card at every connect, and answers what
// the phone tree, the gallery and the contacts window ask of it.

#include "link/phone/FileMediaFolders.h"
#include "link/phone/MediaLists.h"
#include "link/phone/PhoneService.h"
#include "platform/UnreadableFiles.h"
#include "services/files/FileServiceView.h"
#include "services/files/n7650files.h"

class IPhone;

class TFilesPhoneService final : public TPhoneService,
                                 public TFileManager,
                                 public IFileServiceView,
                                 public IFileMediaFolders,
                                 public IMediaLists
{
public:
    static constexpr char ListingFileName[] = "Files/Files.dat";
    static constexpr char SpecialsFileName[] = "Files/Specials.dat";

    explicit TFilesPhoneService(IPhone &owner);
    ~TFilesPhoneService() override;

    // ---- TPhoneService ----
    TPhoneServiceRole Role() const override { return TPhoneServiceRole::Files; }
    // Settles what a cut write left on the phone.
    void AttachTransport(TBasicReader *transport, qint32 modelNumber) override;
    void DetachTransport() override {}
    // The listing, then the family's special folders, then "Specials.dat"
    // (set aside when it did not read whole: platform/UnreadableFiles.h).
    void LoadFromDisk(const QString &folder) override;
    bool SaveToDisk(const QString &folder, bool force, QString *error) override;

    // ---- IFileMediaFolders ----
    void SetMediaFolders(const QString &defaultFolder, quint32 cardUniqueId, QChar cardLetter) override;

    // ---- IFileTreeNodes / IFileServiceView ----
    TFileTreeItem *FileTreeRoot() override { return Root(); }
    using TFileManager::GetDriveKind;
    int GetDriveKind(const TFileTreeItem *item) const override;
    bool HasMemoryCard() const override;
    int MediaKindOf(const TFileTreeItem *item) const override { return GetMediaKind(item); }
    bool HoldsKind(const TFileTreeItem *item, int kind) const override { return ContainsKind(item, kind); }
    quint32 CardUniqueId() const override;
    QString CardVolumeName() const override;
    QChar CardDriveLetter() const override;
    void BuildGalleryNodes(TNodeTree &tree, const TPhoneNodes &nodes) override;

    // ---- IMediaLists ----
    qsizetype MediaFileCount(int kind) const override;
    bool ReadMediaTree(int kindMask, bool ownBusy, bool force, const TReadTreeProgress &progress) override;

private:
    IPhone &owner_;
    // "Specials.dat" when a load did not read it whole and could not set it
    // aside.
    TUnreadCacheFiles unreadSpecials_;
};

// Registers the Files service with the phone session: every phone made from
// then on owns one. Registering again changes nothing.
void RegisterFilesService();

// The Files service of the phone; null for a phone without one.
TFilesPhoneService *PhoneFiles(const IPhone &phone);
