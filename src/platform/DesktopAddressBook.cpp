// The address book over vCard files and its records.

#include "platform/DesktopAddressBook.h"

#include "platform/DesktopContactMapping.h"
#include "platform/DesktopFileReads.h"
#include "platform/FileBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <map>

namespace Zandrel {

// ---- records

TDesktopAddressRecord::TDesktopAddressRecord(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> card)
    : file_(std::move(file)), stored_(std::move(card))
{
    // The record edits its own copy of the card, so the shared card in the file keeps its old
    // content until the book is closed. A new record has no stored card, and Close tells it apart
    // by that.
    if (stored_)
        card_ = *stored_;
    else
        card_ = NewCard(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

QString TDesktopAddressRecord::Text(const QString &property) const
{
    return CardText(card_, TContactShape::Record, property);
}

void TDesktopAddressRecord::SetText(const QString &property, const QString &value)
{
    // The setter stands left of the "or" so that it runs even when the record is already changed;
    // with the operands swapped, the second edit of a record would be dropped.
    changed_ = SetCardText(card_, TContactShape::Record, property, value) || changed_;
}

QStringList TDesktopAddressRecord::Lines(const QString &property) const
{
    return CardLines(card_, property);
}

void TDesktopAddressRecord::SetLines(const QString &property, const QStringList &lines)
{
    changed_ = SetCardLines(card_, property, lines) || changed_;
}

QStringList TDesktopAddressRecord::Overflow(const QString &property) const
{
    return CardOverflow(card_, TContactShape::Record, property);
}

bool TDesktopAddressRecord::SetOverflow(const QString &property, const QStringList &values)
{
    // False means that the property has no overflow on a record. A supported property gives true
    // even when the values leave the card as it was.
    if (!CardOverflows(TContactShape::Record, property))
        return false;
    changed_ = SetCardOverflow(card_, TContactShape::Record, property, values) || changed_;
    return true;
}

QDateTime TDesktopAddressRecord::Birthday() const
{
    return CardBirthday(card_);
}

void TDesktopAddressRecord::SetBirthday(const QDateTime &birthday)
{
    changed_ = SetCardBirthday(card_, birthday) || changed_;
}

QString TDesktopAddressRecord::Uid() const
{
    return CardUid(card_);
}

// Makes the written card the new baseline. `stored` must be an entry of `file`'s card list,
// because the next Close looks it up there by pointer.
void TDesktopAddressRecord::Saved(std::shared_ptr<TCardFile> file, std::shared_ptr<TVCard> stored)
{
    file_ = std::move(file);
    stored_ = std::move(stored);
    card_ = *stored_;
    changed_ = false;
}

// ---- the book

std::unique_ptr<TDesktopAddressBook> TDesktopAddressBook::OpenFolder(const QString &folder, bool usable)
{
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<TDesktopAddressBook> book(new TDesktopAddressBook);
    book->folder_ = folder;
    book->active_ = usable;
    if (!usable) {
        book->error_ = QCoreApplication::translate("DesktopContacts", "The contacts folder %1 cannot be used")
                           .arg(QDir::toNativeSeparators(folder));
        // A book that fails to open is still returned, inactive, so that the caller can read the
        // reason from ErrorString.
        return book;
    }
    book->AddRecords(LoadCardFolder(folder, {}, &book->problems_));
    return book;
}

std::unique_ptr<TDesktopAddressBook> TDesktopAddressBook::OpenFile(const QString &fileName, bool create)
{
    std::unique_ptr<TDesktopAddressBook> book(new TDesktopAddressBook);
    const QFileInfo info(fileName);
    // Only a size of exactly 0 counts as empty; a file holding just a line break goes on to the
    // vCard check below.
    if (create && (!info.exists() || (info.isFile() && info.size() == 0))) {
        book->file_ = std::make_shared<TCardFile>();
        book->file_->path = info.absoluteFilePath();
        book->active_ = true;
        return book;
    }
    if (!info.isFile()) {
        book->error_
            = QCoreApplication::translate("DesktopContacts", "Cannot open %1").arg(QDir::toNativeSeparators(fileName));
        return book;
    }
    QStringList skipped;
    const std::optional<QByteArray> bytes = ReadDesktopFile(fileName, skipped);
    if (!bytes) {
        book->error_ = skipped.isEmpty()
            ? QCoreApplication::translate("DesktopContacts", "Cannot open %1").arg(QDir::toNativeSeparators(fileName))
            : skipped.first();
        book->problems_ = skipped;
        return book;
    }
    if (!LooksLikeVCard(*bytes)) {
        book->error_ = QCoreApplication::translate("DesktopContacts", "%1 is not a vCard file")
                           .arg(QDir::toNativeSeparators(fileName));
        return book;
    }
    book->file_ = std::make_shared<TCardFile>();
    book->file_->path = QFileInfo(fileName).absoluteFilePath();
    // The lambda writes through references to locals, and the lines after it use the cards, so
    // this call has to finish before it returns.
    RunOffTheEventThread([&] {
        for (const TVCard &card : ReadVCards(*bytes))
            book->file_->cards.append(std::make_shared<TVCard>(card));
    });
    book->active_ = true;
    book->AddRecords({book->file_});
    return book;
}

void TDesktopAddressBook::AddRecords(const QList<std::shared_ptr<TCardFile>> &files)
{
    // Group cards stay in their files but are no records.
    for (const auto &file : files)
        for (const auto &card : file->cards)
            if (CardIsContact(*card))
                records_.push_back(std::make_unique<TDesktopAddressRecord>(file, card));
}

IDesktopAddressRecord *TDesktopAddressBook::Record(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The book owns the record. Each one is held by its own pointer, so its address stays valid
    // when AddRecord makes the vector grow.
    return records_.at(size_t(index)).get();
}

IDesktopAddressRecord *TDesktopAddressBook::AddRecord()
{
    // A new record starts out unchanged, and Close passes it over until one of its setters reports
    // a change.
    records_.push_back(std::make_unique<TDesktopAddressRecord>(nullptr, nullptr));
    return records_.back().get();
}

namespace {

// The card as it will be written, with its bytes.
std::shared_ptr<TVCard> Prepared(const TDesktopAddressRecord &record, const QString &uid)
{
    auto card = std::make_shared<TVCard>(record.Card());
    StampCardForSave(*card, uid);
    // The raw bytes are made last, from the stamped card, so that they include what the stamping
    // changed.
    card->raw = RewriteVCard(*card);
    return card;
}

} // namespace

bool TDesktopAddressBook::Close()
{
    error_.clear();
    if (!active_) {
        error_ = QCoreApplication::translate("DesktopContacts", "The address book is not open");
        return false;
    }
    // Only a file book has file_ set, so the pointer also tells the two kinds of book apart.
    return file_ ? CloseFile() : CloseFolder();
}

bool TDesktopAddressBook::CloseFile()
{
    // The whole book is one file: it is written once, or not at all.
    TCardFile written = *file_;
    std::vector<std::pair<TDesktopAddressRecord *, std::shared_ptr<TVCard>>> saved;
    for (const auto &record : records_) {
        if (!record->Changed())
            continue;
        auto card = Prepared(*record, QUuid::createUuid().toString(QUuid::WithoutBraces));
        // Cards are matched by pointer, not by content, so two equal cards are not confused. With
        // cards A, B, C and a change to B, the copied list becomes A, B', C while file_ still
        // holds B.
        if (record->Stored())
            written.cards[written.cards.indexOf(record->Stored())] = card;
        else
            written.cards.append(card);
        saved.emplace_back(record.get(), card);
    }
    if (saved.empty())
        return true;
    // On failure neither file_ nor any record has been touched, so the records stay changed and a
    // later Close tries them again.
    if (!WriteCardFile(written, nullptr, nullptr, &error_))
        return false;
    // The list takes the new cards before the records point to them, which keeps every stored card
    // findable in its file.
    file_->cards = written.cards;
    for (auto &[record, card] : saved)
        record->Saved(file_, card);
    return true;
}

bool TDesktopAddressBook::CloseFolder()
{
    // Every file is made ready before the first is written, and each file is
    // replaced whole; a failure stops at that file, and the records of the
    // files written before it count as saved.
    struct TPending
    {
        std::shared_ptr<TCardFile> original; // null for a new file
        TCardFile file;
        std::vector<std::pair<TDesktopAddressRecord *, std::shared_ptr<TVCard>>> records;
    };
    std::vector<TPending> pending;
    // Holds positions in `pending`, not pointers, since the vector may move its entries as it
    // grows.
    std::map<TCardFile *, size_t> byFile;
    for (const auto &record : records_) {
        if (!record->Changed())
            continue;
        if (record->File()) {
            auto card = Prepared(*record, QUuid::createUuid().toString(QUuid::WithoutBraces));
            // Two changed cards of one file share an entry: the first is given index 0 and adds
            // the entry, the second finds index 0 and edits the same copy. Separate copies would
            // overwrite each other's change.
            auto [at, fresh] = byFile.try_emplace(record->File().get(), pending.size());
            if (fresh)
                pending.push_back({record->File(), *record->File(), {}});
            TPending &entry = pending.at(at->second);
            entry.file.cards[entry.file.cards.indexOf(record->Stored())] = card;
            entry.records.emplace_back(record.get(), card);
        } else {
            // A new record's file is named after the UID it was made with.
            const QString fileName = record->Uid() + QStringLiteral(".vcf");
            auto card = Prepared(*record, QUuid::createUuid().toString(QUuid::WithoutBraces));
            pending.push_back({nullptr, TCardFile{QDir(folder_).filePath(fileName), {card}}, {{record.get(), card}}});
        }
    }
    // The files reach the disk together, then each is put in place; a
    // commit that fails leaves every record unsaved (a file already put in
    // place is only written again).
    TFileBatch batch;
    // Counts the files written before the first failure. With three pending and the second failing
    // it stays 1: the first file is committed and its records count as saved, and Close returns
    // false because 1 is not 3.
    size_t written = 0;
    while (written < pending.size() && WriteCardFile(pending[written].file, nullptr, nullptr, &error_))
        ++written;
    QString why;
    if (!batch.Commit(&why)) {
        error_ = QCoreApplication::translate("DesktopContacts", "Cannot write the address book's files: %1").arg(why);
        return false;
    }
    for (size_t i = 0; i < written; ++i) {
        TPending &entry = pending[i];
        std::shared_ptr<TCardFile> file = entry.original;
        // An existing file object is updated in place because its unchanged records share it. A
        // new file gets an object of its own, so the next Close treats its record as one of an
        // existing file.
        if (file)
            file->cards = entry.file.cards;
        else
            file = std::make_shared<TCardFile>(entry.file);
        for (auto &[record, card] : entry.records)
            record->Saved(file, card);
    }
    return written == pending.size();
}

} // namespace Zandrel
