// The file manager base: look-ups, listing file, local copies, thumbnails.

#include "link/phone/FileManager.h"

#include "link/core/Converters.h"
#include "link/core/SafeFileName.h"
#include "platform/RegularFiles.h"
#include "platform/UnreadableFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <atomic>
#include <cmath>
#include <functional>

namespace {

std::atomic<TThumbnailWriter> thumbnailWriter = nullptr;

const char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr int kThumbnailSize = 96;

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Numbers in our files are written with "." whatever the locale; files made
// on systems with a decimal comma are read as well.
bool ParseDecimal(QStringView text, double &value)
{
    bool ok = false;
    value = DecimalTextToFloat(text, &ok);
    return ok && std::isfinite(value);
}

QString HostFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

bool Writable(const QString &path)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

} // namespace

QString GetMediaExtensions(int kind)
{
    switch (kind) {
    case pmkImages:
        return QStringLiteral(";bmp;jpg;jpeg;gif;wmbp;ota;ott;png;emf;wmf;nol;ngg;");
    case pmkSounds:
        return QStringLiteral(";rng;mid;amr;wav;midi;mp3;awb;ra;rv;au;xmf;aac;rmf;wma;mxmf;");
    case pmkVideos:
        return QStringLiteral(";3gp;avi;rm;ram;mp4;");
    default:
        return QString();
    }
}

bool IsFileOfKind(const QString &fileName, int kind)
{
    const QString list = GetMediaExtensions(kind);
    if (list.isEmpty())
        return false;
    return list.contains(QLatin1Char(';') + FileExtension(fileName).toLower() + QLatin1Char(';'));
}

int FileNameMediaKind(const QString &fileName)
{
    // The extension is cut and folded once for the three lists: a phone's
    // summary and its gallery branches classify every file of the phone.
    const QString key = QLatin1Char(';') + FileExtension(fileName).toLower() + QLatin1Char(';');
    for (int kind = pmkImages; kind <= pmkVideos; ++kind) {
        if (GetMediaExtensions(kind).contains(key))
            return kind;
    }
    return pmkOther;
}

int ComparePaths(const QString &a, const QString &b)
{
    const QString left = PathKey(a);
    const QString right = PathKey(b);
    if (left == right)
        return 1;
    if (left.startsWith(right))
        return 2;
    if (right.startsWith(left))
        return 3;
    return 0;
}

void SetThumbnailWriter(TThumbnailWriter writer)
{
    thumbnailWriter = writer;
}

QString GetThumbnailName(const QString &file)
{
    const QString name = HostFileName(file);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return QStringLiteral("tmb_") + name.left(dot + 1) + QStringLiteral("jpg");
}

// ---- TAbstractFileManager --------------------------------------------------

TAbstractFileManager::TAbstractFileManager()
    : root_(std::make_unique<TFileTreeItem>(QString())),
      specialFolders_(std::make_unique<TSpecialDirectoryList>())
{
    root_->Entry()->IsFolder = true;
}

TAbstractFileManager::~TAbstractFileManager() = default;

bool TAbstractFileManager::IsHiddenFolder(const QString &path) const
{
    for (const QString &hidden : HiddenFolders) {
        const int relation = ComparePaths(path, hidden);
        if (relation == 1 || relation == 2)
            return true;
    }
    return false;
}

bool TAbstractFileManager::IsOnMemoryCard(const QString &path) const
{
    return !path.isEmpty() && !CardLetter.isNull() && path.at(0).toUpper() == CardLetter.toUpper();
}

TFileTreeItem *TAbstractFileManager::FindItem(const QString &path) const
{
    return FindItemFrom(root_.get(), path);
}

TFileTreeItem *TAbstractFileManager::FindItemFrom(TFileTreeItem *node, const QString &path) const
{
    if (!node)
        return nullptr;
    return node->FindByPathKey(PathKey(path), IsOnMemoryCard(path) ? CardVolumeId : 0);
}

TFileTreeItem *TAbstractFileManager::FindItemByNameFrom(TFileTreeItem *node, const QString &name) const
{
    // Folders have no name here (their paths end with "\"): only files are found.
    if (!node || name.isEmpty())
        return nullptr;
    const QString key = PathKey(name);
    std::function<TFileTreeItem *(TFileTreeItem *)> visit = [&](TFileTreeItem *item) -> TFileTreeItem * {
        const QString path = item->GetPath();
        const QString itemName = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
        if (PathKey(itemName) == key && (!IsOnMemoryCard(path) || SameVolume(item->VolumeId, CardVolumeId)))
            return item;
        for (int i = 0; i < item->GetChildCount(); ++i) {
            if (TFileTreeItem *found = visit(item->GetChild(i)))
                return found;
        }
        return nullptr;
    };
    return visit(node);
}

TFileTreeItem *TAbstractFileManager::FindItemOrByName(const QString &path, bool exactOnly) const
{
    TFileTreeItem *found = FindItem(path);
    if (!found && !exactOnly)
        found = FindItemByNameFrom(root_.get(), ExtractPhoneFileName(path));
    return found;
}

QList<TFileTreeItem *> TAbstractFileManager::CollectFilesOfKind(TFileTreeItem *node, int kind,
                                                                quint32 cardVolumeId)
{
    QList<TFileTreeItem *> files;
    const bool everyFile = GetMediaExtensions(kind).isEmpty();
    std::function<void(TFileTreeItem *)> visit = [&](TFileTreeItem *item) {
        if (item->VolumeId != 0 && cardVolumeId != 0 && item->VolumeId != cardVolumeId
            && GetDriveKind(item->GetPath()) == dkMemoryCard)
            return;
        for (int i = 0; i < item->GetChildCount(); ++i) {
            TFileTreeItem *child = item->GetChild(i);
            if (child->GetKind() == tikFile) {
                if (child->VolumeId != 0 && cardVolumeId != 0 && child->VolumeId != cardVolumeId
                    && GetDriveKind(child->GetPath()) == dkMemoryCard)
                    continue;
                if (everyFile || IsFileOfKind(child->GetPath(), kind))
                    files.append(child);
            } else {
                visit(child);
            }
        }
    };
    if (node)
        visit(node);
    return files;
}

QString TAbstractFileManager::LocalCopyPath(const QString &phonePath) const
{
    const QString name = SafeFileName(ExtractPhoneFileName(ExcludeTrailingBackslashW(phonePath)));
    return MakeUniqueFileName(QDir(ListingBase).filePath(name));
}

QString TAbstractFileManager::MakeThumbnail(const QString &localFile, int size)
{
    const TThumbnailWriter writer = thumbnailWriter;
    if (!writer)
        return QString();
    const QFileInfo info(localFile);
    // Names like "photo.jpg" and "photo.png" share a thumbnail name: each
    // picture keeps its own file.
    const QString target = MakeUniqueFileName(info.absolutePath() + QLatin1Char('/')
                                              + GetThumbnailName(info.fileName()));
    return writer(localFile, target, size) ? target : QString();
}

QString TAbstractFileManager::ArchiveLocalFile(const QString &localFile)
{
    if (!QFileInfo::exists(localFile))
        return QString();
    QString keptName;
    if (!KeepFolder.isEmpty()) {
        QDir().mkpath(KeepFolder);
        const QString target =
            MakeUniqueFileName(QDir(KeepFolder).filePath(QFileInfo(localFile).fileName()));
        if (!QFile::rename(localFile, target))
            return QString();
        keptName = QFileInfo(target).fileName();
    }
    QFile::remove(localFile);
    return keptName;
}

// ---- listing ---------------------------------------------------------------

void TAbstractFileManager::WriteListingItem(TFileTreeItem *node, QString &text)
{
    TMobileFile *entry = node->Entry();
    const QString path = node->GetPath();
    TFileTreeItem *parent = node->Parent();
    const QString parentPath = parent ? parent->GetPath() : QString();
    // A name holding a line or field break cannot be kept in this format;
    // its subtree could not find its parent again either.
    if (!entry || !Writable(path) || !Writable(parentPath))
        return;
    if (!entry->LocalPath.isEmpty() && entry->ThumbnailPath.isEmpty())
        entry->ThumbnailPath = MakeThumbnail(entry->LocalPath, kThumbnailSize);
    const QLatin1Char tab('\t');
    text += path + tab + parentPath + tab + Flag(entry->IsFolder) + tab + Flag(entry->IsHidden) + tab
            + Flag(entry->IsReadOnly) + tab + Flag(entry->IsSystem) + tab + QString::number(entry->Size)
            + tab + FloatToDecimalText(entry->Date) + tab + HostFileName(entry->LocalPath) + tab
            + QString::number(node->VolumeId) + tab + HostFileName(entry->ThumbnailPath) + tab
            + QLatin1String("\r\n");
    for (int i = 0; i < node->GetChildCount(); ++i)
        WriteListingItem(node->GetChild(i), text);
}

QByteArray TAbstractFileManager::ListingBytes()
{
    QString text;
    for (int i = 0; i < root_->GetChildCount(); ++i)
        WriteListingItem(root_->GetChild(i), text);

    // Windows-1252 while that holds every name; else UTF-8 behind its mark.
    // A Windows-1252 text that begins with the mark's own bytes ("ï»¿") would
    // read as UTF-8 behind a mark, so it is written as UTF-8 too.
    QByteArray bytes = Zandrel::AnsiCodec::fromUnicode(text);
    if (Zandrel::AnsiCodec::toUnicode(bytes) != text || bytes.startsWith(kUtf8Mark))
        bytes = QByteArray(kUtf8Mark) + text.toUtf8();
    return bytes;
}

bool TAbstractFileManager::SaveListing(const QString &file)
{
    listingError_.clear();
    if (!unreadListing_.MayWrite(
            file,
            QCoreApplication::translate("FileManager",
                                        "\"%1\" is larger than a file listing can be and could not be set "
                                        "aside; it is kept, and the file listing was not saved."),
            &listingError_))
        return false;
    const QByteArray bytes = ListingBytes();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString reason;
    const auto write = [&bytes](QIODevice &device, QString *why) { return Zandrel::WriteAllTo(device, bytes, why); };
    if (Zandrel::SaveFileAtomically(file, write, &reason) != Zandrel::SaveResult::Saved) {
        listingError_ = QStringLiteral("Can't write file \"%1\": %2").arg(file, reason);
        return false;
    }
    return true;
}

bool TAbstractFileManager::SaveListingTo(QIODevice &device)
{
    listingError_.clear();
    QString reason;
    if (!Zandrel::WriteAllTo(device, ListingBytes(), &reason)) {
        listingError_ = QCoreApplication::translate("FileManager", "Can't write the file listing: %1").arg(reason);
        return false;
    }
    return true;
}

// Into an empty tree a listing is read back as it was written: each line is
// a node of its own, where the listing puts it. The tree's insert is for
// reads from the phone: it merges an entry into a sibling of the same path
// (and that sibling then takes the entry's memory card, not its children),
// and moves earlier siblings below a folder that arrives later; a listing
// that held such lines read back into a tree that wrote another listing,
// and the gallery's cache changed at every save. A node on no card of its
// own belongs to its parent's, as the tree's insert has it.
TFileTreeItem *TAbstractFileManager::AddListedNode(TFileTreeItem *parent, std::unique_ptr<TMobileFile> entry,
                                                   quint32 volumeId)
{
    std::unique_ptr<TFileTreeItem> node = TFileTreeItem::CreateFromFile(std::move(entry));
    node->VolumeId = volumeId != 0 ? volumeId : parent->VolumeId;
    return parent->AddChild(std::move(node));
}

bool TAbstractFileManager::LoadListing(const QString &file, bool setUpSpecialsWhenMissing)
{
    listingError_.clear();
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
        unreadListing_.LoadedWhole(file);
        if (setUpSpecialsWhenMissing)
            InitSpecialFolders(0);
        return true;
    }
    QFile in(file);
    QString why;
    if (!unreadListing_.OpenForLoad(in, &why)) {
        listingError_ = why;
        return false;
    }
    const QByteArray bytes = ReadAtMost(in, MaxListingSize + 1);
    if (in.error() != QFileDevice::NoError) {
        listingError_ = QStringLiteral("Can't read file \"%1\": %2").arg(file, in.errorString());
        return false;
    }
    if (bytes.size() > MaxListingSize) {
        // No listing this program writes comes near it. Kept aside, so that
        // a person may still look at it and the next save does not write
        // over it.
        listingError_
            = QCoreApplication::translate("FileManager", "File \"%1\" is larger than a file listing can be").arg(file);
        in.close();
        unreadListing_.LoadedInPart(file, listingError_);
        return false;
    }
    unreadListing_.LoadedWhole(file);
    int damaged = 0;
    if (LoadListingFrom(bytes, file, &damaged))
        return true;
    // What the skipped lines held is kept aside, not written over by a
    // listing that lacks them.
    if (damaged > 0)
        unreadListing_.LoadedInPart(file, listingError_);
    return false;
}

bool TAbstractFileManager::LoadListingFrom(const QByteArray &bytes, const QString &name, int *damagedLines)
{
    listingError_.clear();
    // Behind the mark, UTF-8 whose first name may itself begin with U+FEFF.
    // Listings of older versions wrote a first name beginning with "ï»¿" in
    // Windows-1252: such a file that is not UTF-8 reads as Windows-1252.
    QString text;
    bool utf8 = false;
    if (bytes.startsWith(kUtf8Mark)) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        text = decoder(QByteArrayView(bytes).sliced(3));
        utf8 = !decoder.hasError();
    }
    if (!utf8)
        text = Zandrel::AnsiCodec::toUnicode(bytes);

    // Over nodes the tree holds already, the lines refresh them as a read
    // from the phone does, rather than list them twice.
    const bool intoEmptyTree = root_->GetChildCount() == 0;
    int damaged = 0;
    int refusedLocal = 0;
    std::vector<TFileTreeItem *> stack;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        // Eleven fields, each closed by a TAB: anything else is a damaged or
        // cut-off line.
        if (fields.size() != 12 || !fields[11].isEmpty()) {
            ++damaged;
            continue;
        }
        const QString path = fields[0].toString();
        const QString parentPath = fields[1].toString();
        const QString pathKey = PathKey(path);
        const QString parentKey = PathKey(parentPath);
        double date = 0;
        if (path.isEmpty() || !pathKey.startsWith(parentKey) || pathKey.size() <= parentKey.size()
            || !ParseDecimal(fields[7], date)) {
            ++damaged;
            continue;
        }
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->IsFolder = fields[2] == QLatin1String("1");
        entry->IsHidden = fields[3] == QLatin1String("1");
        entry->IsReadOnly = fields[4] == QLatin1String("1");
        entry->IsSystem = fields[5] == QLatin1String("1");
        bool ok = false;
        entry->Size = fields[6].toLongLong(&ok);
        if (!ok)
            entry->Size = 0;
        entry->Date = date;

        // Local files are named relative to the listing base and are later
        // replaced and deleted: only a plain name inside it is taken.
        const QString localName = fields[8].toString();
        if (!localName.isEmpty()) {
            if (ListingBase.isEmpty() || !IsSafeFileName(localName)) {
                ++refusedLocal;
            } else {
                // A link could lead anywhere; our local copies are plain files.
                const QString local = QDir(ListingBase).filePath(localName);
                const QFileInfo info(local);
                if (info.isFile() && !info.isSymLink())
                    entry->LocalPath = local;
            }
        }
        const QString thumbnailName = fields[10].toString();
        if (!thumbnailName.isEmpty()) {
            if (ListingBase.isEmpty() || !IsSafeFileName(thumbnailName))
                ++refusedLocal;
            else
                entry->ThumbnailPath = QDir(ListingBase).filePath(thumbnailName);
        }
        quint32 volumeId = fields[9].toUInt(&ok);
        if (!ok)
            volumeId = 0;

        while (!stack.empty() && stack.back()->GetPath() != parentPath)
            stack.pop_back();
        TFileTreeItem *parent = stack.empty() ? FindItem(parentPath) : stack.back();
        if (!parent)
            continue; // its parent's line was dropped, or came later
        stack.push_back(intoEmptyTree ? AddListedNode(parent, std::move(entry), volumeId)
                                      : parent->InsertFile(std::move(entry), volumeId, true));
    }

    if (damaged == 0 && refusedLocal == 0)
        return true;
    QStringList problems;
    if (damaged > 0)
        problems << QStringLiteral("%1 damaged line(s) skipped").arg(damaged);
    if (refusedLocal > 0)
        problems << QCoreApplication::translate("FileManager",
                                                "%1 local file name(s) outside the folder \"%2\" refused")
                        .arg(refusedLocal)
                        .arg(ListingBase);
    listingError_ = QStringLiteral("File \"%1\" is damaged: %2").arg(name, problems.join(QStringLiteral("; ")));
    if (damagedLines)
        *damagedLines = damaged;
    return false;
}
