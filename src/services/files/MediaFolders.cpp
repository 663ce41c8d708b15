// The families' drives and media folders, and TFileManager's classification
// of drives, folders and files by them.

#include "services/files/MediaFolders.h"

#include "link/core/ModelTables.h"
#include "link/phone/DirList.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"

#include <functional>
#include <numeric>

namespace {

bool NokiaFamily(qint32 model)
{
    return IsNokiaPlatformModel(model) || IsGeneration1Model(model);
}

// The models whose ROM carries a separate set of wallpapers and documents
// rather than "z:\nokia\images\".
bool OwnRomImages(qint32 model)
{
    return IsModel9x00Or77x0(model) || model == 6680 || model == 6681 || model == 6682
           || IsModelN70N72N90(model);
}

TSpecialFolderStep Fixed(const char *path, int flag, bool onCard = false)
{
    TSpecialFolderStep step;
    step.Path = QString::fromLatin1(path);
    step.FlagByte = flag;
    step.OnCard = onCard;
    return step;
}

// Path stays empty: InitSpecialFolders gets it from GetStandardFolder. OnCard follows from the
// location, so a card folder is registered with the card's volume id.
TSpecialFolderStep Standard(int kind, int location, int flag)
{
    TSpecialFolderStep step;
    step.Source = TSpecialFolderStep::Standard;
    step.Kind = kind;
    step.Location = location;
    step.FlagByte = flag;
    step.OnCard = location == dkMemoryCard;
    return step;
}

bool IsDriveOrFolder(const TFileTreeItem *node)
{
    const TreeItemKind kind = node->GetKind();
    return kind == tikDrive || kind == tikFolder || kind == tikRoot;
}

} // namespace

// Volume information, when given, settles the kind alone: a media type not in the switch gives
// dkOther and the drive letter is not tried. Without it the letter decides, in capitals or not: c
// is phone memory on any model, while the card's letter depends on the family.
int FamilyDriveKind(qint32 model, const QString &path, const TVolumeInfo *volume)
{
    if (path.isEmpty())
        return dkOther;
    if (volume) {
        switch (volume->MediaType) {
        case 3:
            return dkMemoryCard;
        case 7:
            return dkROM;
        case 6:
        case 9:
            return dkPhoneMemory;
        default:
            return dkOther;
        }
    }
    const QChar c = path.at(0).toLower();
    int kind = c == QLatin1Char('c') ? dkPhoneMemory : dkOther;
    if (NokiaFamily(model)) {
        if (c == QLatin1Char(IsModel9x00Or77x0(model) ? 'd' : 'e'))
            kind = dkMemoryCard;
        else if (c == QLatin1Char('z'))
            kind = dkROM;
    }
    if (IsUIQModel(model)) {
        if (c == QLatin1Char('z'))
            kind = dkROM;
        else if (c == QLatin1Char('d'))
            kind = dkMemoryCard;
    }
    return kind;
}

// An empty result means no such folder, and AddSpecialFolderIfExists passes over it. The order of
// the tests matters: the 9x00 and 77x0 group returns before the kind is looked at, so all its
// kinds share the default folder in the phone and the root of the card.
QString FamilyStandardFolder(qint32 model, int kind, int location, const QString &defaultFolder, QChar cardLetter)
{
    if (IsModel9x00Or77x0(model)) {
        if (location == dkPhoneMemory)
            return defaultFolder;
        if (location == dkMemoryCard && !cardLetter.isNull())
            return QString(cardLetter) + QStringLiteral(":\\");
        return QString();
    }
    if (kind == 0)
        return QStringLiteral("c:\\");
    if (kind < 1 || kind > 3)
        return QString();
    // The tables run images, sounds, videos. The guard above lets only 1 to 3 through, which keeps
    // the index in 0..2; kind 2 reads column 1.
    const int column = kind - 1;
    QString folder;
    if (NokiaFamily(model)) {
        if (location == 0 || location == dkPhoneMemory) {
            static const char *const phone[] = {"c:\\Nokia\\Images\\", "c:\\Nokia\\sounds\\digital\\",
                                                "c:\\Nokia\\Videos\\"};
            folder = QString::fromLatin1(phone[column]);
        } else if (location == dkMemoryCard && model != 7650 && !cardLetter.isNull()) {
            static const char *const card[] = {":\\images\\", ":\\sounds\\digital\\", ":\\Videos\\"};
            folder = QString(cardLetter) + QLatin1String(card[column]);
        }
    }
    if (IsUIQModel(model)) {
        if (location == dkMemoryCard) {
            static const char *const card[] = {":\\media files\\image\\", ":\\media files\\audio\\unfiled\\",
                                               ":\\media files\\video\\unfiled\\"};
            const QChar letter = QLatin1Char(IsUIQ3Model(model) && IsMotorolaModel(model) ? 'e' : 'd');
            folder = QString(letter) + QLatin1String(card[column]);
        } else {
            static const char *const phone[] = {"c:\\documents\\media files\\image\\",
                                                "c:\\documents\\media files\\audio\\unfiled\\",
                                                "c:\\documents\\media files\\video\\unfiled\\"};
            folder = QString::fromLatin1(phone[column]);
        }
    }
    return folder;
}

// Translates this program's numbering into the phone's. All media is kind 0 here but 5 there,
// while 1 to 3 stay the same: all media in phone memory gives (5, 1), sounds on the card (2, 2). A
// location that is none of the three tested asks with storage 0.
std::optional<std::pair<int, int>> SystemPathSelectors(int kind, int location)
{
    int mediaKind = 0;
    switch (kind) {
    case 0:
        mediaKind = 5;
        break;
    case 1:
    case 2:
    case 3:
        mediaKind = kind;
        break;
    default:
        return std::nullopt;
    }
    int storage = 0;
    if (location == dkPhoneMemory)
        storage = 1;
    else if (location == dkMemoryCard)
        storage = 2;
    else if (location == dkROM)
        storage = 3;
    return std::make_pair(mediaKind, storage);
}

// Lists candidates only; with an open link AddSpecialFolderIfExists asks the phone whether each
// one exists. A path may come up twice, as "e:\images\" can both as a Nokia card's standard folder
// and as a fixed one.
QList<TSpecialFolderStep> SpecialFolderSteps(qint32 model)
{
    QList<TSpecialFolderStep> steps;
    if (model == 0)
        return steps;
    const bool nokia = NokiaFamily(model);
    const bool gen3 = IsGeneration3Model(model);
    const bool series80or90 = IsModel9x00Or77x0(model);

    steps << Standard(1, dkPhoneMemory, sdfImages) << Standard(1, dkMemoryCard, sdfImages);
    if (IsUIQModel(model))
        steps << Fixed("c:\\documents\\media files\\image\\", sdfImages);
    const bool olderNokia = nokia && !IsSymbian9Model(model);
    // The conditions of the three ROM picture steps exclude one another, so a model gets at most
    // one of these sets. A model in OwnRomImages that belongs to neither of the pairs tested below
    // gets none.
    if (olderNokia && !OwnRomImages(model))
        steps << Fixed("z:\\nokia\\images\\", sdfImages);
    if (olderNokia && OwnRomImages(model) && IsModel9300Or9500(model))
        steps << Fixed("z:\\Documents\\Wallpapers\\APE\\", sdfImages) << Fixed("z:\\Documents\\WWW\\", sdfImages);
    if (olderNokia && OwnRomImages(model) && IsModel7700Or7710(model))
        steps << Fixed("z:\\Mydocs\\", sdfImages);
    if (olderNokia && !series80or90 && model != 7650)
        steps << Fixed("e:\\images\\", sdfImages, true);

    steps << Standard(2, dkPhoneMemory, sdfSounds) << Standard(2, dkMemoryCard, sdfSounds);
    if (gen3)
        steps << Fixed("z:\\data\\sounds\\", sdfSounds) << Fixed("z:\\system\\sounds\\", sdfSounds);
    const bool olderSounds = nokia && !gen3 && !series80or90;
    if (olderSounds)
        steps << Fixed("c:\\system\\sounds\\", sdfSounds) << Fixed("c:\\nokia\\sounds\\", sdfSounds);
    // The 7650 is kept out of the card folders here, as FamilyStandardFolder gives it none on the
    // card either.
    if (olderSounds && model != 7650) {
        steps << Fixed("e:\\sounds\\", sdfSounds, true) << Fixed("e:\\nokia\\sounds\\", sdfSounds, true);
        steps << Fixed("e:\\others\\", sdfImages | sdfSounds | sdfVideos, true);
    }
    if (olderSounds)
        steps << Fixed("z:\\nokia\\sounds\\", sdfSounds);
    if (nokia && !gen3 && IsModel9300Or9500(model))
        steps << Fixed("z:\\system\\ringing_tones\\", sdfSounds);
    if (nokia && !gen3 && IsModel7700Or7710(model))
        steps << Fixed("z:\\system\\ringing tones\\", sdfSounds);
    if (nokia && !gen3)
        steps << Fixed("z:\\system\\sounds\\", sdfSounds);
    if (IsMotorolaModel(model))
        steps << Fixed("a:\\documents\\RingTone\\", sdfSounds) << Fixed("z:\\documents\\RingTone\\", sdfSounds);

    steps << Standard(3, dkPhoneMemory, sdfVideos) << Standard(3, dkMemoryCard, sdfVideos);
    // On these models the standard steps already name DefaultFolder once per kind, since
    // FamilyStandardFolder ignores the kind for them; this step adds it for the three kinds
    // together.
    if (series80or90) {
        TSpecialFolderStep step;
        step.Source = TSpecialFolderStep::Default;
        step.FlagByte = sdfImages | sdfSounds | sdfVideos;
        steps << step;
    }
    if (IsGeneration1Model(model) || GetModelGeneration(model) == 2)
        steps << Fixed("c:\\nokia\\", sdfAllKinds);
    if (gen3)
        steps << Fixed("c:\\data\\", sdfAllKinds);
    if (IsUIQ3Model(model)) {
        steps << Fixed("Z:\\Resource\\SystemSounds\\Default\\", sdfSounds);
        steps << Fixed("c:\\Media files\\", sdfAllKinds);
        steps << Fixed(IsMotorolaModel(model) ? "e:\\" : "d:\\", sdfAllKinds, true);
    }
    // With the card's root registered, a card folder that has no entry of its own still has a
    // registered parent for GetMediaKind to go by.
    if (IsNokiaPlatformModel(model) && model != 7650)
        steps << Fixed(series80or90 ? "d:\\" : "e:\\", sdfAllKinds, true);
    return steps;
}

// ---- TFileManager: drives and media folders --------------------------------

int TFileManager::GetDriveKind(const QString &path)
{
    if (path.isEmpty() || !phone_)
        return dkOther;
    const T7650System *system = System();
    // The empty path was turned away above because its first character is read here. Without
    // System() the volume is null and the family's letter rule answers.
    return FamilyDriveKind(ModelNumber(), path, system ? system->Volume(path.at(0)) : nullptr);
}

// Symbian 9 phones, but for the exception below, are asked over the link; other models are
// answered from the family table. With the link closed the former get an empty path, so
// InitSpecialFolders registers no standard folders for them then.
QString TFileManager::GetStandardFolder(int kind, int location)
{
    if (!phone_)
        return QString();
    const qint32 model = ModelNumber();
    // Motorola's UIQ 3 phones keep their media where the family table says,
    // on drive e.
    if (!IsModel9x00Or77x0(model) && IsSymbian9Model(model) && !(IsUIQ3Model(model) && IsMotorolaModel(model))) {
        const std::optional<std::pair<int, int>> selectors = SystemPathSelectors(kind, location);
        if (!selectors || !IsLinkOpen())
            return QString();
        return System()->GetSystemPath(selectors->first, selectors->second);
    }
    return FamilyStandardFolder(model, kind, location, DefaultFolder, CardLetterNow());
}

void TFileManager::InitSpecialFolders(quint32 cardVolumeId)
{
    if (!phone_)
        return;
    for (const TSpecialFolderStep &step : SpecialFolderSteps(ModelNumber())) {
        QString path;
        switch (step.Source) {
        case TSpecialFolderStep::Fixed:
            path = step.Path;
            break;
        case TSpecialFolderStep::Standard:
            path = GetStandardFolder(step.Kind, step.Location);
            break;
        case TSpecialFolderStep::Default:
            path = DefaultFolder;
            break;
        }
        // Card steps carry the id of the card now in the phone, so that their folders can be told
        // from those of another card; the rest carry 0.
        AddSpecialFolderIfExists(path, step.FlagByte, step.OnCard ? cardVolumeId : 0);
    }
}

void TFileManager::AddSpecialFolderIfExists(const QString &path, int flagByte, quint32 volumeId)
{
    if (path.isEmpty())
        return;
    // The phone can be asked only over an open link. With the link closed the folder is registered
    // unchecked, so the list may then name folders the phone lacks.
    if (IsLinkOpen() && !System()->FolderExists(path))
        return;
    // A folder the tree holds already keeps its nodes: the table names it
    // in its own letters, and adding its path again would replace the
    // spelling the phone listed ("Nokia") with the table's ("nokia"). A
    // folder of another memory card than this one does not count.
    const TFileTreeItem *known = FindItem(path);
    // The families' tables spell drives in small letters, the phone lists
    // them in capitals: a drive the tree learns from a table first takes
    // the phone's letter.
    if (!known || (volumeId != 0 && known->VolumeId != volumeId))
        Root()->AddPath(path.at(0).toUpper() + path.mid(1), volumeId);
    // Done for a known folder too: GetMediaKind reads this list, and a folder with no entry here,
    // neither its own nor a parent's, counts as pmkOther.
    SpecialFolders().Add(path, flagByte);
}

// Judges a file by its path, not its content. Anything but a file gives pmkOther, so GetMediaKind
// can pass in subfolders without sorting them out first.
int TFileManager::GetFileMediaKind(const TFileTreeItem *node) const
{
    if (!node || node->GetKind() != tikFile)
        return pmkOther;
    return FileNameMediaKind(node->GetPath());
}

int TFileManager::GetMediaKind(const TFileTreeItem *node) const
{
    if (!node)
        return pmkOther;
    const QString path = node->GetPath();
    if (path.isEmpty())
        return pmkOther;
    // Tested before the file's own kind, so a picture inside a thumbnail folder counts as
    // pmkThumbnails and not as an image.
    if (path.contains(QLatin1String("\\_PAlbTN\\")) || path.contains(QLatin1String("Images_tn")))
        return pmkThumbnails;
    if (node->GetKind() == tikFile)
        return GetFileMediaKind(node);

    const TSpecialDirectoryList &specials = SpecialFolders();
    int index = specials.IndexOf(path);
    if (index < 0)
        index = specials.FindParent(path);
    if (index < 0)
        return pmkOther;
    const int kinds = specials.At(index).Kinds;
    int kind = pmkOther;
    // A folder registered for more than one kind is mixed at once. Past this test at most one of
    // the three flags is set, so the order of the checks below does not matter.
    if (kinds != sdkImages && kinds != sdkSounds && kinds != sdkVideos && kinds != 0)
        return pmkMixed;
    if (kinds & sdkVideos)
        kind = pmkVideos;
    else if (kinds & sdkSounds)
        kind = pmkSounds;
    else if (kinds & sdkImages)
        kind = pmkImages;
    if (kind != pmkOther) {
        // Looks at the files directly in the folder: one picture in a sounds folder makes it
        // mixed, while a picture in a subfolder does not. Files of no known kind change nothing.
        for (int i = 0; i < node->GetChildCount(); ++i) {
            const int fileKind = GetFileMediaKind(node->GetChild(i));
            if (fileKind != pmkOther && fileKind != kind)
                return pmkMixed;
        }
    }
    return kind;
}

// Answers for a whole subtree and stops at the first match. Kind 0 stands for any and is true even
// for a null node, because it is tested first.
bool TFileManager::ContainsKind(const TFileTreeItem *node, int kind) const
{
    if (kind == 0)
        return true;
    if (!node)
        return false;
    const TreeItemKind itemKind = node->GetKind();
    if (itemKind == tikDrive) {
        // Drive c and the drive of the card in use count as holding any kind without a look
        // inside, so they pass even when empty. Another drive, such as z, must match itself or
        // through a folder.
        const QString path = node->GetPath().toLower();
        const QChar card = CardLetterNow();
        if (path.startsWith(QLatin1String("c:"))
            || (!card.isNull() && path.startsWith(QString(card.toLower()) + QLatin1Char(':'))))
            return true;
    }
    if (IsDriveOrFolder(node)) {
        const int media = GetMediaKind(node);
        if (media == kind || (media == pmkMixed && kind >= pmkImages && kind <= pmkVideos))
            return true;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TFileTreeItem *child = node->GetChild(i);
        // Files answer only through their folders.
        if (child->GetKind() != tikFile && ContainsKind(child, kind))
            return true;
    }
    return false;
}

// Bit n of kindSet asks for media kind n, and bit 0 for anything. Images or videos is 2 | 8 = 10:
// a sounds folder (1 << 2 = 4) does not meet it, a mixed one does. Unlike in ContainsKind, no
// drive passes by its letter alone.
bool TFileManager::ContainsKindMask(const TFileTreeItem *node, int kindSet) const
{
    if (kindSet & 1)
        return true;
    if (!node)
        return false;
    if (IsDriveOrFolder(node)) {
        const int media = GetMediaKind(node);
        if (media == pmkMixed || (kindSet & (1 << media)))
            return true;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TFileTreeItem *child = node->GetChild(i);
        if (child->GetKind() != tikFile && ContainsKindMask(child, kindSet))
            return true;
    }
    return false;
}

// Kind 0 sums the whole array, thumbnails and files of no known kind included. A kind outside the
// range gives 0 instead of reading past the array.
int TMediaTotals::CountOf(int kind) const
{
    if (kind != 0)
        return kind > 0 && kind <= pmkThumbnails ? Count[kind] : 0;
    return std::accumulate(std::begin(Count), std::end(Count), 0);
}

qint64 TMediaTotals::SizeOf(int kind) const
{
    if (kind != 0)
        return kind > 0 && kind <= pmkThumbnails ? Size[kind] : 0;
    // The start value sets the type accumulate adds in; a plain 0 would cut the sums to int.
    return std::accumulate(std::begin(Size), std::end(Size), qint64(0));
}

int TFileManager::CountFiles(const TFileTreeItem *node, int kind, quint32 volumeId)
{
    return GetMediaTotals(node, volumeId).CountOf(kind);
}

qint64 TFileManager::GetTotalSize(const TFileTreeItem *node, int kind, quint32 volumeId)
{
    return GetMediaTotals(node, volumeId).SizeOf(kind);
}

// One walk for all kinds: a whole phone's summary asks for three kinds'
// counts and sizes, and each walk classifies every file of the phone.
TMediaTotals TFileManager::GetMediaTotals(const TFileTreeItem *node, quint32 volumeId)
{
    TMediaTotals totals;
    const auto walk = [&](const auto &self, const TFileTreeItem *folder) -> void {
        // Leaves out folders of another memory card than volumeId, the start node included.
        // Folders outside a card are counted whatever their id, and volumeId 0 counts all cards.
        if (volumeId != 0 && folder->VolumeId != volumeId && GetDriveKind(folder->GetPath()) == dkMemoryCard)
            return;
        for (int i = 0; i < folder->GetChildCount(); ++i) {
            const TFileTreeItem *child = folder->GetChild(i);
            if (child->GetKind() != tikFile) {
                self(self, child);
                continue;
            }
            // The kind serves as an array index, so what GetMediaKind gives for a file must stay
            // within Count and Size. A file without an Entry is counted but adds no size.
            const int kind = GetMediaKind(child);
            ++totals.Count[kind];
            // Memory cards hold more than 2 GB: the sums are 64-bit.
            if (child->Entry())
                totals.Size[kind] += child->Entry()->Size;
        }
    };
    if (node)
        walk(walk, node);
    return totals;
}

// Without an Entry there is nothing to tell whether the node may be changed, so the answer is no.
// Drive z is refused by its letter even when the entry is not read-only.
bool TFileManager::CanModify(const TFileTreeItem *node) const
{
    if (!node || !node->Entry())
        return false;
    return !node->Entry()->IsReadOnly && !node->GetPath().toLower().startsWith(QLatin1String("z:"));
}

QList<TFileTreeItem *> TFileManager::GetImageFiles()
{
    return CollectFilesOfKind(Root(), pmkImages, CardIdNow());
}

QList<TFileTreeItem *> TFileManager::GetSoundFiles()
{
    return CollectFilesOfKind(Root(), pmkSounds, CardIdNow());
}

QList<TFileTreeItem *> TFileManager::GetVideoFiles()
{
    return CollectFilesOfKind(Root(), pmkVideos, CardIdNow());
}
