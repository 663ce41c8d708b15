// The vdir contact store: its folders, their files and the items in them.

#include "platform/DesktopContactStore.h"

#include "platform/AtomicFile.h"
#include "platform/DesktopContactMapping.h"
#include "platform/DesktopFileReads.h"
#include "platform/FileBatch.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>

namespace Zandrel {

namespace {

// Loads the files of a folder into TCardFile objects and wraps each card they hold in an item that
// edits its own copy. Setters change that copy alone; Save stamps it, turns it back into bytes,
// writes the whole file and then updates the shared stored card. Items from one file share one
// TCardFile, so what one of them saves or moves is there when a neighbour next writes that file.
// The store checks folder and file names that come from outside before it makes paths of them, and
// owns each folder it hands out.
const QString DefaultFolderName = QStringLiteral("default");

bool IsCardFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    // The suffix is what follows the last dot: "anna.vcf.tmp" has "tmp" and is passed over,
    // "anna.tmp.vcf" has "vcf" and is read.
    const QString suffix = QFileInfo(name).suffix();
    return !suffix.isEmpty() && suffix.compare(QLatin1String("tmp"), Qt::CaseInsensitive) != 0;
}

// Narrower than IsCardFileName: it only decides whether a file that gave no card is worth a line
// in the problems. A "notes.txt" without cards is passed over in silence.
bool IsVCardFileName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix();
    return suffix.compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0
           || suffix.compare(QLatin1String("vcard"), Qt::CaseInsensitive) == 0;
}

// A name from outside (the chooser, the address-book window) taken as one
// component of a path, never more.
bool IsSingleComponent(const QString &name)
{
    // The backslash is refused on every platform, also where it is an ordinary character in a file
    // name.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The cards of a file are joined end to end, so a card without a final line end would run its END
// line into the BEGIN line of the next. Bytes that already end in a newline stay as they are.
QByteArray WithLineEnd(QByteArray raw)
{
    if (!raw.endsWith('\n'))
        raw += "\r\n";
    return raw;
}

} // namespace

QList<std::shared_ptr<TCardFile>> LoadCardFolder(const QString &folder, const QStringList &only,
                                                 QStringList *problems)
{
    QStringList names = only;
    // An empty `only` means the whole folder. A caller that wants no file at all passes a list
    // with one empty name, which IsSingleComponent then refuses.
    if (names.isEmpty()) {
        names = QDir(folder).entryList(QDir::Files);
        // File-name order by character code, the same on every machine.
        std::sort(names.begin(), names.end());
    }
    QList<std::shared_ptr<TCardFile>> files;
    // The lambda fills both lists by reference and the code after it reads them at once, so this
    // relies on RunOffTheEventThread returning only when the lambda is done.
    QStringList skipped;
    // Reading thousands of cards takes a while: the event loop goes on.
    RunOffTheEventThread([&] {
        for (const QString &name : names) {
            if (!IsSingleComponent(name) || !IsCardFileName(name))
                continue;
            const QString path = QDir(folder).filePath(name);
            const std::optional<QByteArray> bytes = ReadDesktopFile(path, skipped);
            // One file that cannot be read costs only itself; the loop goes on with the next name.
            if (!bytes)
                continue;
            auto cardFile = std::make_shared<TCardFile>();
            cardFile->path = path;
            for (const TVCard &card : ReadVCards(*bytes))
                cardFile->cards.append(std::make_shared<TVCard>(card));
            if (!cardFile->cards.isEmpty())
                files.append(cardFile);
            else if (IsVCardFileName(name))
                // A card file that gives no card is no empty success: it may
                // be damaged, or in a form this reader does not know.
                skipped << QCoreApplication::translate("DesktopContacts", "No vCard was found in %1")
                               .arg(QDir::toNativeSeparators(path));
        }
    });
    // Added to what the caller's list already holds, not put in its place.
    if (problems)
        *problems += skipped;
    return files;
}

// Finds `card` by its address among the file's cards, not by content or UID. Only the raw bytes
// are written, so a changed card must have been through RewriteVCard first. The file object itself
// is not touched: callers update it after success.
bool WriteCardFile(const TCardFile &file, const TVCard *card, const TVCard *replaced, QString *error)
{
    QByteArray bytes;
    for (const auto &each : file.cards)
        bytes += WithLineEnd(each.get() == card && replaced ? replaced->raw : each->raw);
    // The default folder may not exist before the first save into it.
    QDir().mkpath(QFileInfo(file.path).absolutePath());
    QString why;
    if (SaveBytesAtomically(file.path, bytes, &why))
        return true;
    if (error)
        *error = QCoreApplication::translate("DesktopContacts", "Cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(file.path), why);
    return false;
}

// Used when a card leaves a file of several, whose name stays with the cards left behind.
QString NewCardFileName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".vcf");
}

// ---- items

TDesktopContactItem::TDesktopContactItem(const QString &defaultFolder)
    : defaultFolder_(defaultFolder), card_(NewCard(QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    // The UID is there before the first save, so that the exchange can bind
    // the contact to its card; the file is named after it.
}

// card_ is copied from *stored_, so stored_ must be declared before card_ in the class, and `card`
// must not be null.
TDesktopContactItem::TDesktopContactItem(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> card)
    : file_(std::move(file)), stored_(std::move(card)), card_(*stored_)
{
}

bool TDesktopContactItem::IsContact() const
{
    return CardIsContact(card_);
}

QString TDesktopContactItem::Text(const QString &property) const
{
    return CardText(card_, TContactShape::Item, property);
}

// Changes card_ only; the file and stored_ keep the old value until Save. A name the mapping does
// not know is ignored without a word.
void TDesktopContactItem::SetText(const QString &property, const QString &value)
{
    SetCardText(card_, TContactShape::Item, property, value);
}

namespace {

// The line properties of an item; the others are a record's.
bool IsItemLines(const QString &property)
{
    return property.compare(QLatin1String("WebPages"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList TDesktopContactItem::Lines(const QString &property) const
{
    // A record's line property, such as EmailAddresses, gives an empty list here instead of
    // reaching CardLines.
    return IsItemLines(property) ? CardLines(card_, property) : QStringList();
}

void TDesktopContactItem::SetLines(const QString &property, const QStringList &lines)
{
    if (IsItemLines(property))
        SetCardLines(card_, property, lines);
}

QStringList TDesktopContactItem::Overflow(const QString &property) const
{
    return CardOverflow(card_, TContactShape::Item, property);
}

// The result says whether the property takes a list at all, not whether anything changed: setting
// the values the card already has still gives true.
bool TDesktopContactItem::SetOverflow(const QString &property, const QStringList &values)
{
    if (!CardOverflows(TContactShape::Item, property))
        return false;
    SetCardOverflow(card_, TContactShape::Item, property, values);
    return true;
}

QDateTime TDesktopContactItem::Birthday() const
{
    return CardBirthday(card_);
}

void TDesktopContactItem::SetBirthday(const QDateTime &birthday)
{
    SetCardBirthday(card_, birthday);
}

QStringList TDesktopContactItem::Categories() const
{
    return CardCategories(card_);
}

void TDesktopContactItem::SetCategories(const QStringList &categories)
{
    SetCardCategories(card_, categories);
}

QByteArray TDesktopContactItem::Picture() const
{
    return CardPicture(card_);
}

void TDesktopContactItem::SetPicture(const QByteArray &jpeg)
{
    SetCardPicture(card_, jpeg);
}

QString TDesktopContactItem::Uid() const
{
    return CardUid(card_);
}

bool TDesktopContactItem::Fail(const QString &why)
{
    error_ = why;
    return false;
}

// Works on a copy, so a failed write leaves card_, stored_ and file_ as they were and the save can
// be tried again with the edits intact.
bool TDesktopContactItem::Save()
{
    error_.clear();
    TVCard card = card_;
    // A new item's UID and file name are the same fresh UUID, made with the
    // item; a card's own UID never becomes a file name.
    const QString fileName = file_ ? QString() : Uid() + QStringLiteral(".vcf");
    StampCardForSave(card, QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Must come after the stamping: the file gets the raw bytes, and a UID or REV set later would
    // be missing from them.
    card.raw = RewriteVCard(card);
    if (!file_) {
        // CreateItem passes an empty folder when the root is not usable; the error comes out here.
        if (defaultFolder_.isEmpty())
            return Fail(QCoreApplication::translate("DesktopContacts", "There is no contacts folder to save to"));
        auto file = std::make_shared<TCardFile>();
        file->path = QDir(defaultFolder_).filePath(fileName);
        // A separate copy, so that later setters on card_ do not reach the card the file object
        // holds.
        auto stored = std::make_shared<TVCard>(card);
        file->cards.append(stored);
        if (!WriteCardFile(*file, nullptr, nullptr, &error_))
            return false;
        // Set only after the write, so an item whose first save failed still counts as new.
        file_ = file;
        stored_ = stored;
    } else {
        // On success the new card is assigned through the shared pointer, not swapped for a new
        // one. In a file with A and B, saving A and then B writes the new A again; otherwise B's
        // save would bring the old A back.
        if (!WriteCardFile(*file_, stored_.get(), &card, &error_))
            return false;
        *stored_ = card;
    }
    card_ = card;
    return true;
}

// Moves the card as last saved; edits not yet saved stay in card_ for the next Save. The item
// lists of both folder objects stay as they were read.
bool TDesktopContactItem::Move(IDesktopContactFolder &folder)
{
    error_.clear();
    auto *target = dynamic_cast<TDesktopContactFolder *>(&folder);
    if (!target)
        return Fail(QCoreApplication::translate("DesktopContacts", "The folder is not one of the contacts folders"));
    if (!file_)
        return Fail(QCoreApplication::translate("DesktopContacts", "The contact has not been saved"));
    // A file still waiting in a batch is not in its place yet to be moved.
    if (TFileBatch *batch = TFileBatch::Current(); batch && batch->Holds(file_->path)) {
        QString why;
        if (!batch->Commit(&why))
            return Fail(QCoreApplication::translate("DesktopContacts", "Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(file_->path), why));
    }
    const QFileInfo source(file_->path);
    // Without this, a card moved to the folder it is in would meet its own file in the check for
    // an existing destination, or be split from its neighbours for nothing.
    if (QDir(source.absolutePath()) == QDir(target->Path()))
        return true;
    if (!QDir().mkpath(target->Path()))
        return Fail(QCoreApplication::translate("DesktopContacts", "Cannot make the folder %1")
                        .arg(QDir::toNativeSeparators(target->Path())));

    if (file_->cards.size() == 1) {
        // The card keeps its file name in its new folder.
        const QString destination = QDir(target->Path()).filePath(source.fileName());
        if (QFileInfo::exists(destination))
            return Fail(QCoreApplication::translate("DesktopContacts", "%1 already exists")
                            .arg(QDir::toNativeSeparators(destination)));
        QFile file(file_->path);
        if (!file.rename(destination))
            return Fail(QCoreApplication::translate("DesktopContacts", "Cannot move %1: %2")
                            .arg(QDir::toNativeSeparators(file_->path), file.errorString()));
        // The path changes in the shared file object, so the next Save writes to the new place.
        file_->path = destination;
        return true;
    }

    // One card of several: it gets a file of its own there, and its old file
    // is rewritten without it; when that fails the new file goes again.
    auto moved = std::make_shared<TCardFile>();
    moved->path = QDir(target->Path()).filePath(NewCardFileName());
    // The same pointer goes into the new file object, because WriteCardFile finds the card by
    // address on later saves.
    moved->cards.append(stored_);
    // The new file is written before the old one is cut down, so a stop in between leaves the card
    // in two files rather than in none.
    if (!WriteCardFile(*moved, nullptr, nullptr, &error_))
        return false;
    // A copy with its own list: if the rewrite fails, file_ still names all its cards.
    TCardFile rest = *file_;
    rest.cards.removeAll(stored_);
    if (!WriteCardFile(rest, nullptr, nullptr, &error_)) {
        QFile::remove(moved->path);
        return false;
    }
    // The shared object must lose the card before file_ turns to the new one. With A, B and C in a
    // file and B moved, a later save of A then writes A and C, and B does not come back.
    file_->cards = rest.cards;
    file_ = moved;
    return true;
}

// ---- folders

TDesktopContactFolder::TDesktopContactFolder(const QString &path, const QStringList &only)
    : path_(path)
{
    // Each card becomes an item, in file order: two files with one and three cards give a Count of
    // 4, and the last three items share a file object.
    for (const auto &file : LoadCardFolder(path, only, &problems_))
        for (const auto &card : file->cards)
            items_.push_back(std::make_unique<TDesktopContactItem>(file, card));
}

// The marker file decides alone, even beside vCards. Otherwise three .ics files and one .vcf pass,
// three .ics files alone do not, and an empty or not yet made folder passes.
bool TDesktopContactFolder::FolderHoldsContacts(const QString &path)
{
    const QDir dir(path);
    if (QFileInfo(dir.filePath(QStringLiteral("calendar"))).isFile())
        return false;
    const QStringList calendars = dir.entryList({QStringLiteral("*.ics")}, QDir::Files);
    const QStringList cards = dir.entryList({QStringLiteral("*.vcf"), QStringLiteral("*.vcard")}, QDir::Files);
    return calendars.isEmpty() || !cards.isEmpty();
}

bool TDesktopContactFolder::HoldsContacts() const
{
    return FolderHoldsContacts(path_);
}

// Indexes run from 1 to Count(); 0 or Count() + 1 gives null. The folder keeps ownership of the
// item.
IDesktopContactItem *TDesktopContactFolder::Item(int index)
{
    if (index < 1 || index > Count())
        return nullptr;
    return items_.at(size_t(index - 1)).get();
}

// ---- the store

TDesktopContactStore::TDesktopContactStore(const QString &root)
    : root_(QDir::cleanPath(root))
{
}

QString TDesktopContactStore::ConfiguredRoot()
{
    QString root;
    try {
        Registry registry(HKEY_CURRENT_USER);
        // A missing key and a blank value both leave `root` empty, which leads to the default
        // below.
        if (registry.OpenKeyReadOnly(QStringLiteral("Software\\Zandrel\\Desktop")))
            root = registry.ReadString(QStringLiteral("ContactsFolder")).trimmed();
    } catch (const RegistryException &) {
        root.clear(); // a value of another type: the default applies
    }
    if (root.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/contacts");
    // The value is edited by hand: "~/" is the home folder, as in a shell.
    if (root == QLatin1String("~") || root.startsWith(QLatin1String("~/")))
        root = QDir::homePath() + root.mid(1);
    // With /home/me as home, "~/cards" is "/home/me/cards" by now. A relative value is taken from
    // the current folder.
    return QDir(root).absolutePath();
}

bool TDesktopContactStore::RootUsable(const QString &root)
{
    // An empty path would otherwise stand for the current folder.
    if (root.isEmpty())
        return false;
    // The nearest folder that exists decides: the rest can be made in it.
    QFileInfo info(QDir::cleanPath(QDir(root).absolutePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // The top of the file system is its own parent; without this stop the loop would never end
        // there.
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    // For /data/a/contacts with only /data there, /data is what gets tested. A plain file in the
    // way makes the root unusable.
    return info.isDir() && info.isWritable();
}

int TDesktopContactStore::Version() const
{
    // The root is tested again at each call, so the answer can change while the store lives.
    return RootUsable(root_) ? 12 : 0;
}

QString TDesktopContactStore::DefaultFolderPath() const
{
    return QDir(root_).filePath(DefaultFolderName);
}

// The default name is added when its folder is not on disk yet, and sorted in afterwards: "family"
// and "work" give "default", "family", "work".
QStringList TDesktopContactStore::FolderNames() const
{
    QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (!names.contains(DefaultFolderName))
        names.append(DefaultFolderName);
    std::sort(names.begin(), names.end());
    return names;
}

// The vector holds pointers, so its growth does not move the folders and those handed out earlier
// stay valid. Each opening adds one more, even for the same path, with its own reading of the
// files.
IDesktopContactFolder *TDesktopContactStore::Keep(std::unique_ptr<TDesktopContactFolder> folder)
{
    folders_.push_back(std::move(folder));
    return folders_.back().get();
}

IDesktopContactFolder *TDesktopContactStore::DefaultFolder()
{
    // The folder itself is made by the first save into it.
    if (!RootUsable(root_))
        return nullptr;
    return Keep(std::make_unique<TDesktopContactFolder>(DefaultFolderPath()));
}

IDesktopContactFolder *TDesktopContactStore::PickFolder()
{
    IDesktopFolderChooser *chooser = DesktopFolderChooser();
    if (!chooser || !RootUsable(root_))
        return nullptr;
    const QStringList names = FolderNames();
    const QString name = chooser->ChooseFolder(names);
    // The answer must be one of the names offered; an empty one ends the pick with null.
    if (name.isEmpty() || !names.contains(name) || !IsSingleComponent(name))
        return nullptr;
    return Keep(std::make_unique<TDesktopContactFolder>(QDir(root_).filePath(name)));
}

IDesktopContactFolder *TDesktopContactStore::Selection()
{
    IDesktopFolderChooser *chooser = DesktopFolderChooser();
    QString name;
    QStringList fileNames;
    if (!chooser || !chooser->Selection(name, fileNames))
        return nullptr;
    // The name is checked before the disk is asked, since ".." would exist too.
    if (!IsSingleComponent(name) || !QDir(root_).exists(name))
        return nullptr;
    QStringList safe;
    // A name that is more than one component is dropped by itself; the rest of the selection
    // stands.
    for (const QString &fileName : fileNames)
        if (IsSingleComponent(fileName))
            safe.append(fileName);
    // An empty selection is an empty folder, not the whole one.
    if (safe.isEmpty())
        return Keep(std::make_unique<TDesktopContactFolder>(QDir(root_).filePath(name), QStringList{QString()}));
    return Keep(std::make_unique<TDesktopContactFolder>(QDir(root_).filePath(name), safe));
}

// Gives an item even when the root is not usable, and writes nothing: the folder and file are made
// by Save.
std::unique_ptr<IDesktopContactItem> TDesktopContactStore::CreateItem()
{
    return std::make_unique<TDesktopContactItem>(RootUsable(root_) ? DefaultFolderPath() : QString());
}

} // namespace Zandrel
