// The phone's Files service and its factory.

#include "services/files/FilesPhoneService.h"

#include "link/phone/Phone.h"
#include "link/phone/PhoneServiceFactories.h"
#include "link/phone/PhoneSubtree.h"
#include "link/phone/PhoneSystemView.h"
#include "services/files/GalleryNodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

std::unique_ptr<TPhoneService> MakeFilesService(IPhone &owner)
{
    return std::make_unique<TFilesPhoneService>(owner);
}

} // namespace

TFilesPhoneService::TFilesPhoneService(IPhone &owner) : owner_(owner)
{
    CreateThumbnails = true;
    SetPhone(&owner);
}

TFilesPhoneService::~TFilesPhoneService() = default;

void TFilesPhoneService::AttachTransport(TBasicReader *transport, qint32 modelNumber)
{
    // The file commands go through the phone's system service, which has the
    // link already.
    (void)transport;
    (void)modelNumber;
    // Before anything reads a folder: a read would list what a cut write
    // left there.
    SettleUnfinishedUploads();
    SettleRenamesInDoubt();
    ReadFoldersInDoubt();
}

void TFilesPhoneService::LoadFromDisk(const QString &folder)
{
    const QDir dir(folder);
    // The local copies lie beside the listing in the folder being loaded,
    // which need not be the phone's own cache folder (an archive's).
    ListingBase = QFileInfo(dir.filePath(QString::fromLatin1(ListingFileName))).absolutePath() + QLatin1Char('/');
    TAbstractFileManager::LoadListing(dir.filePath(QString::fromLatin1(ListingFileName)), true);
    InitSpecialFolders(CardUniqueId());
    const QString specials = dir.filePath(QString::fromLatin1(SpecialsFileName));
    // Neither is a file that is no regular one read (a link, a FIFO): it
    // is kept aside as a damaged one is.
    if (!SpecialFolders().LoadFromFile(specials))
        unreadSpecials_.LoadedInPart(
            specials, QCoreApplication::translate("FilesPhoneService", "damaged lines, or not a regular file"));
    else
        unreadSpecials_.LoadedWhole(specials);
}

bool TFilesPhoneService::SaveToDisk(const QString &folder, bool force, QString *error)
{
    (void)force;
    const QDir dir(folder);
    ListingBase = QFileInfo(dir.filePath(QString::fromLatin1(ListingFileName))).absolutePath() + QLatin1Char('/');
    if (!TAbstractFileManager::SaveListing(dir.filePath(QString::fromLatin1(ListingFileName)))) {
        if (error)
            *error = ListingError();
        return false;
    }
    const QString specials = dir.filePath(QString::fromLatin1(SpecialsFileName));
    if (!unreadSpecials_.MayWrite(
            specials,
            QCoreApplication::translate("FilesPhoneService",
                                        "\"%1\" could not be read and is kept; the special folders were not saved."),
            error))
        return false;
    if (!SpecialFolders().SaveToFile(specials)) {
        if (error)
            *error = QStringLiteral("Can't write file \"%1\"").arg(specials);
        return false;
    }
    return true;
}

void TFilesPhoneService::SetMediaFolders(const QString &defaultFolder, quint32 cardUniqueId, QChar cardLetter)
{
    DefaultFolder = defaultFolder;
    CardVolumeId = cardUniqueId;
    CardLetter = cardLetter.toUpper();
    InitSpecialFolders(cardUniqueId);
}

int TFilesPhoneService::GetDriveKind(const TFileTreeItem *item) const
{
    // The drive kind asks the phone's volume records only, never the link.
    return item ? const_cast<TFilesPhoneService *>(this)->TFileManager::GetDriveKind(item->GetPath()) : dkOther;
}

bool TFilesPhoneService::HasMemoryCard() const
{
    return !CardDriveLetter().isNull();
}

quint32 TFilesPhoneService::CardUniqueId() const
{
    const IPhoneSystemView *system = owner_.SystemView();
    return system ? system->MemoryCardUniqueId() : 0;
}

QString TFilesPhoneService::CardVolumeName() const
{
    const IPhoneSystemView *system = owner_.SystemView();
    return system ? system->MemoryCardName() : QString();
}

QChar TFilesPhoneService::CardDriveLetter() const
{
    const IPhoneSystemView *system = owner_.SystemView();
    return system ? system->MemoryCardLetter() : QChar();
}

void TFilesPhoneService::BuildGalleryNodes(TNodeTree &tree, const TPhoneNodes &nodes)
{
    RefreshGalleryBranches(tree, nodes, *this, PhoneTreeOptions().ShowAllFlashFolders);
}

qsizetype TFilesPhoneService::MediaFileCount(int kind) const
{
    auto *self = const_cast<TFilesPhoneService *>(this);
    if (kind == pmkImages)
        return self->GetImageFiles().size();
    if (kind == pmkSounds)
        return self->GetSoundFiles().size();
    return -1;
}

bool TFilesPhoneService::ReadMediaTree(int kindMask, bool ownBusy, bool force, const TReadTreeProgress &progress)
{
    return ReadTreeByMask(Root(), kindMask, ownBusy, force, progress);
}

void RegisterFilesService()
{
    RegisterPhoneServiceFactory(&MakeFilesService);
}

TFilesPhoneService *PhoneFiles(const IPhone &phone)
{
    return dynamic_cast<TFilesPhoneService *>(phone.Service(TPhoneServiceRole::Files));
}
