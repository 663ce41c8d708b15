/*
 * Holds a list of phones, each with its list of backup files, and moves it between memory and one
 * binary file. Loading goes down the levels: the phone count is read, then each entry reads its
 * own texts and items, and a `whole` flag comes back up beside the plain result. Saving writes the
 * same fields in the same order, so a change to one side needs the same change to the other.
 * Stream failures travel as EStreamError and are turned into false inside the load and save
 * methods. What a load notes in unread_ is asked again before a save to the same file.
 */
#include "exchange/backup/BackupRestoreClasses.h"

#include "link/core/StrmPrcs.h"
#include "link/core/TextEncoding.h"
#include "platform/RegularFiles.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace Zandrel {

namespace {

// Names and IMEIs match as the user's locale upper-cases them, so a file
// named with accented or non-Latin letters matches in either case too.
bool HistorySameText(const QString &a, const QString &b)
{
    // This is the default locale at the time of the call, so which names count as equal can change
    // with the user's language settings; nothing upper-cased is stored.
    const QLocale locale;
    return locale.toUpper(a) == locale.toUpper(b);
}

// A text with a character Windows-1252 lacks (a file name in Cyrillic or
// Greek) is kept as UTF-8 behind a byte-order mark, so that it comes back
// exactly; every other text keeps the 8-bit form of files made elsewhere.
QString HistoryReadText(QIODevice *stream)
{
    // A short read throws EStreamError through here; the callers hold the try block.
    const QByteArray bytes = StreamReadString(stream);
    const QByteArray utf8Mark = TextFileStart(TTextEncoding::Utf8);
    if (bytes.startsWith(utf8Mark))
        return QString::fromUtf8(bytes.sliced(utf8Mark.size()));
    return AnsiCodec::toUnicode(bytes);
}

void HistoryWriteText(QIODevice *stream, const QString &text)
{
    // "é" is in Windows-1252 and takes one byte; a Cyrillic "Ж" is not, so the text is written as
    // the three mark bytes and then two bytes for that letter. HistoryReadText tells the two forms
    // apart by the mark alone.
    if (FitsWindows1252(text))
        StreamWriteString(stream, AnsiCodec::fromUnicode(text));
    else
        StreamWriteString(stream, TextFileStart(TTextEncoding::Utf8) + text.toUtf8());
}

} // namespace

QString BackupHistoryFileName()
{
    return ProgramPath(QStringLiteral("Data/BRHistory.dat"));
}

// ---- TPhoneHistoryItem ----

bool TPhoneHistoryItem::LoadFromStream(QIODevice *stream)
{
    if (!stream)
        return false;
    try {
        // Both values are read into locals first: if the time is cut off, the exception leaves the
        // item's old name and time as they were.
        QString fileName = HistoryReadText(stream);
        const TDateTime time = StreamReadDateTime(stream);
        fileName_ = std::move(fileName);
        time_ = time;
        return true;
    } catch (const EStreamError &) {
        // A record cut short is not taken; the caller stops reading there.
        return false;
    }
}

bool TPhoneHistoryItem::SaveToStream(QIODevice *stream) const
{
    if (!stream)
        return false;
    try {
        HistoryWriteText(stream, fileName_);
        StreamWriteDateTime(stream, time_);
        return true;
    } catch (const EStreamError &) {
        // Bytes written before the failure stay in the stream, so the caller has to discard the
        // whole output.
        return false;
    }
}

// ---- TPhoneHistory ----

TPhoneHistory::~TPhoneHistory() = default;

// A linear search that fills the outputs on both paths, so callers need not preset them; either
// pointer may be null.
bool TPhoneHistory::FindItem(const QString &fileName, int *index, TPhoneHistoryItem **item) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (HistorySameText(items_[i]->FileName(), fileName)) {
            if (index)
                *index = int(i);
            if (item)
                *item = items_[i].get();
            return true;
        }
    }
    if (index)
        *index = -1;
    if (item)
        *item = nullptr;
    return false;
}

std::unique_ptr<TPhoneHistoryItem> TPhoneHistory::NewItem(const QString &fileName)
{
    auto item = std::make_unique<TPhoneHistoryItem>(this);
    item->SetFileName(fileName);
    // The wall-clock time of this call, which for a name already in the list is never used, since
    // AddFile returns the old item before coming here.
    item->SetTime(EncodeDateTime(QDateTime::currentDateTime()));
    return item;
}

int TPhoneHistory::AddItem(std::unique_ptr<TPhoneHistoryItem> item)
{
    if (!item || FindItem(item->FileName()))
        return -1;
    // The item may have been made with another owner or none, so it is bound to the list that now
    // holds it.
    item->owner_ = this;
    items_.push_back(std::move(item));
    return Count() - 1;
}

TPhoneHistoryItem *TPhoneHistory::AddFile(const QString &fileName)
{
    TPhoneHistoryItem *item = nullptr;
    if (FindItem(fileName, nullptr, &item))
        return item;
    item = NewItem(fileName).release();
    // FindItem has just found no such name, so this add is not refused and the raw pointer stays
    // good. The list holds pointers to the items, so its later growth does not move them.
    AddItem(std::unique_ptr<TPhoneHistoryItem>(item));
    return item;
}

TPhoneHistoryItem *TPhoneHistory::Items(int index) const
{
    return index >= 0 && index < Count() ? items_[std::size_t(index)].get() : nullptr;
}

bool TPhoneHistory::LoadFromStream(QIODevice *stream)
{
    // The flag is dropped here: a caller of this form gets true even when the items broke off part
    // way.
    bool whole = false;
    return ReadFrom(stream, whole);
}

bool TPhoneHistory::ReadFrom(QIODevice *stream, bool &whole)
{
    whole = false;
    if (!stream)
        return false;
    qint32 count = 0;
    try {
        QString imei = HistoryReadText(stream);
        QString number = HistoryReadText(stream);
        QString name = HistoryReadText(stream);
        QString internal = HistoryReadText(stream);
        count = StreamReadInteger(stream);
        // The members change only after the four texts and the count have been read, so a failure
        // above leaves the entry, its items included, untouched.
        imei_ = std::move(imei);
        retailModelNumber_ = std::move(number);
        retailModelName_ = std::move(name);
        internalModelName_ = std::move(internal);
    } catch (const EStreamError &) {
        return false;
    }
    items_.clear();
    // Nothing is made ahead of the records: a count the file cannot hold (a
    // damaged one, 2^31) ends at the first item that is not there.
    for (qint32 i = 0; i < count; ++i) {
        // With a count of 3 and the second record cut short, the first item is kept and the method
        // returns true with `whole` still false.
        auto item = std::make_unique<TPhoneHistoryItem>(this);
        if (!item->LoadFromStream(stream))
            return true;
        // A repeated name is dropped without clearing `whole`, so a duplicate does not count as
        // damage.
        AddItem(std::move(item));
    }
    whole = true;
    return true;
}

bool TPhoneHistory::SaveToStream(QIODevice *stream) const
{
    if (!stream)
        return false;
    try {
        HistoryWriteText(stream, imei_);
        HistoryWriteText(stream, retailModelNumber_);
        HistoryWriteText(stream, retailModelName_);
        HistoryWriteText(stream, internalModelName_);
        StreamWriteInteger(stream, qint32(items_.size()));
    } catch (const EStreamError &) {
        return false;
    }
    // Outside the try block because an item catches its own stream errors and reports them as
    // false.
    for (const auto &item : items_) {
        if (!item->SaveToStream(stream))
            return false;
    }
    return true;
}

// ---- TPhonesHistory ----

TPhonesHistory::~TPhonesHistory() = default;

bool TPhonesHistory::FindPhone(const QString &imei, int *index, TPhoneHistory **entry) const
{
    for (std::size_t i = 0; i < phones_.size(); ++i) {
        if (HistorySameText(phones_[i]->IMEI(), imei)) {
            if (index)
                *index = int(i);
            if (entry)
                *entry = phones_[i].get();
            return true;
        }
    }
    if (index)
        *index = -1;
    if (entry)
        *entry = nullptr;
    return false;
}

TPhoneHistory *TPhonesHistory::FindByIMEI(const QString &imei) const
{
    TPhoneHistory *entry = nullptr;
    FindPhone(imei, nullptr, &entry);
    return entry;
}

std::unique_ptr<TPhoneHistory> TPhonesHistory::NewPhoneHistory(const TPhoneIdentity *phone)
{
    auto entry = std::make_unique<TPhoneHistory>(this);
    if (phone) {
        entry->SetInternalModelName(phone->InternalModel);
        entry->SetRetailModelName(phone->PhoneModel);
        // The number is kept as decimal text, so a phone with model number 0 is recorded as "0",
        // not as an empty text.
        entry->SetRetailModelNumber(QString::number(phone->ModelNumber));
        entry->SetIMEI(phone->IMEI);
    }
    return entry;
}

int TPhonesHistory::AddPhone(std::unique_ptr<TPhoneHistory> entry)
{
    // An empty IMEI is compared like any other, so the list holds at most one entry without an
    // IMEI.
    if (!entry || FindPhone(entry->IMEI()))
        return -1;
    entry->owner_ = this;
    phones_.push_back(std::move(entry));
    return Count() - 1;
}

void TPhonesHistory::GetPhoneHistory(const TPhoneIdentity &phone)
{
    // An entry already present is left as it is; its model texts are not refreshed from the phone.
    if (!FindPhone(phone.IMEI))
        AddPhone(NewPhoneHistory(&phone));
}

TPhoneHistory *TPhonesHistory::Phones(int index) const
{
    return index >= 0 && index < Count() ? phones_[std::size_t(index)].get() : nullptr;
}

bool TPhonesHistory::LoadFromStream(QIODevice *stream)
{
    bool whole = false;
    return ReadFrom(stream, whole);
}

bool TPhonesHistory::ReadFrom(QIODevice *stream, bool &readWhole)
{
    readWhole = false;
    if (!stream)
        return false;
    qint32 count = 0;
    try {
        count = StreamReadInteger(stream);
    } catch (const EStreamError &) {
        return false;
    }
    // Cleared only once the count was read: a stream too short for it leaves the old list in
    // place.
    phones_.clear();
    // What follows a record cut short is not a record: reading stops there,
    // keeping the phones (and the phone's items) read whole before it.
    for (qint32 i = 0; i < count; ++i) {
        auto entry = std::make_unique<TPhoneHistory>(this);
        bool whole = false;
        if (!entry->ReadFrom(stream, whole))
            break;
        AddPhone(std::move(entry));
        // The entry was added with the items it has; leaving here keeps readWhole false, and the
        // bytes that follow are not tried as another phone.
        if (!whole)
            return true;
    }
    // A damaged count leaves records behind it unread.
    readWhole = stream->atEnd();
    return true;
}

bool TPhonesHistory::SaveToStream(QIODevice *stream) const
{
    if (!stream)
        return false;
    try {
        StreamWriteInteger(stream, qint32(phones_.size()));
    } catch (const EStreamError &) {
        return false;
    }
    for (const auto &entry : phones_) {
        if (!entry->SaveToStream(stream))
            return false;
    }
    return true;
}

namespace {

// A phone's entry is a few hundred bytes a backup; thousands of backups of
// dozens of phones stay far below this.
constexpr qint64 MaxHistoryFileBytes = qint64(64) << 20;

} // namespace

bool TPhonesHistory::LoadFromFile(const QString &fileName, QString *error)
{
    // Done before any check, so a failed load never leaves the phones of an earlier file in the
    // list.
    phones_.clear();
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName);
    // exists() follows links and is false for a link whose target is gone; such a link goes on to
    // the open below instead of passing for a missing file. A file that is really missing counts
    // as loaded whole, which returns false but sets no error text.
    if (!info.exists() && !info.isSymLink()) {
        unread_.LoadedWhole(fileName);
        return false;
    }
    QFile file(fileName);
    QString why;
    bool whole = false;
    // When the open fails, `why` already holds the reason and `whole` stays false, which leads to
    // the report below. The size limit is 67,108,864 bytes, and a file of exactly that size is
    // still read.
    if (!OpenRegularFileForReading(file, &why)) {
        // Told below.
    } else if (file.size() > MaxHistoryFileBytes) {
        // Far past any history this program writes: read, its zeros or
        // junk would pass for records by the million.
        why = QCoreApplication::translate("BackupHistory", "It is larger than a backup history can be.");
    } else {
        // The result can be ignored, since `whole` is false whenever ReadFrom returns false.
        ReadFrom(&file, whole);
        // A device error can look like an early end of the data, so it is checked first and its
        // own text is reported instead of damage.
        if (file.error() != QFileDevice::NoError) {
            whole = false;
            why = file.errorString();
        } else if (!whole) {
            why = QCoreApplication::translate("BackupHistory", "A record is damaged or cut short.");
        }
        file.close();
    }
    if (whole) {
        unread_.LoadedWhole(fileName);
        return true;
    }
    // Made before LoadedInPart and read after it, to learn under which name the file was kept;
    // with no such name the shorter message is used.
    const TSetAsideRecord record;
    unread_.LoadedInPart(fileName, why);
    if (error) {
        const QString shown = QDir::toNativeSeparators(fileName);
        *error = record.Files().isEmpty() || record.Files().first().KeptAs.isEmpty()
            ? QCoreApplication::translate("BackupHistory", "The backup history \"%1\" could not be read whole: %2")
                  .arg(shown, why)
            : QCoreApplication::translate(
                  "BackupHistory", "The backup history \"%1\" could not be read whole and was kept as \"%2\": %3")
                  .arg(shown, QFileInfo(record.Files().first().KeptAs).fileName(), why);
    }
    return false;
}

bool TPhonesHistory::SaveToFile(const QString &fileName, QString *error) const
{
    // An empty name or a folder that cannot be made fails without setting `error`.
    if (fileName.isEmpty() || !QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    const QString refusal = QCoreApplication::translate(
        "BackupHistory", "The backup history \"%1\" could not be read whole and is kept; it was not saved.");
    // Must come before the write, which would replace the very file this check protects. The text
    // is passed with its "%1" unfilled and the file name beside it.
    if (!unread_.MayWrite(fileName, refusal, error))
        return false;
    // SaveToStream reports only true or false, so the lambda leaves the writer's error text unset.
    const auto write = [this](QIODevice &file, QString *) { return SaveToStream(&file); };
    // It names phones by IMEI and where their backups are: the user's alone.
    QString why;
    if (SaveFileAtomically(fileName, write, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        == SaveResult::Saved)
        return true;
    if (error)
        *error = why;
    return false;
}

} // namespace Zandrel
