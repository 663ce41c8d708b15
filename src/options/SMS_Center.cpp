/*
 * Keeps a list of named numbers with priorities in memory and moves it to and from a small binary
 * file. Loading by path pulls the whole file into memory and hands it to the device reader; saving
 * by path runs the device writer inside an atomic replacement. Both device methods must keep the
 * same field order. The LoadFailed flag ties them together: a failed load sets it, saving by path
 * refuses while it stands, and a successful load or an added entry clears it.
 */
#include "options/SMS_Center.h"

#include "link/core/StrmPrcs.h"
#include "options/ListOrder.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray CenterFileTag = QByteArrayLiteral("Q7 SMSC");
// Priority, an empty number and an empty name: the least an entry takes.
constexpr qint64 SmallestCenterEntry = 1 + 2 + 4;
// Shorter numbers are no service centre's.
constexpr int ShortestCenterNumber = 3;

void SetCenterError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

TSMSCenterListItem *TSMSCenterList::GetItem(int index) const
{
    return index >= 0 && index < Count() ? Items[size_t(index)].get() : nullptr;
}

int TSMSCenterList::IndexOf(const QString &name, const QString &number) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Items[size_t(i)]->Name == name && Items[size_t(i)]->Number == number)
            return i;
    }
    return -1;
}

int TSMSCenterList::Add(std::unique_ptr<TSMSCenterListItem> item)
{
    // The null test comes first because the duplicate search reads the entry's fields.
    if (!item || IndexOf(item->Name, item->Number) >= 0)
        return -1;
    Items.push_back(std::move(item));
    // The list now holds something new, so saving by path is allowed again after a failed load.
    LoadFailed = false;
    return Count() - 1;
}

void TSMSCenterList::SortByPriority()
{
    // Equal priorities fall back to the number; entries equal in both keep their earlier order,
    // because the sort is stable.
    std::stable_sort(Items.begin(), Items.end(), [](const auto &a, const auto &b) {
        if (a->Priority != b->Priority)
            return a->Priority > b->Priority;
        return CompareListTexts(a->Number, b->Number) < 0;
    });
}

void TSMSCenterList::SortByName()
{
    std::stable_sort(Items.begin(), Items.end(), [](const auto &a, const auto &b) {
        const int byName = CompareListTexts(a->Name, b->Name);
        return byName != 0 ? byName < 0 : CompareListTexts(a->Number, b->Number) < 0;
    });
}

void TSMSCenterList::Assign(const TSMSCenterList *source)
{
    // Assigning a list to itself must stop here, since the clear below would destroy the entries
    // about to be copied.
    if (!source || source == this)
        return;
    if (source->Count() > 0) {
        Items.clear();
        for (const auto &entry : source->Items) {
            // Priority is not copied and stays 0. Going through Add merges entries of the source
            // that share name and number, so the result can be shorter than the source.
            auto copy = std::make_unique<TSMSCenterListItem>();
            copy->Name = entry->Name;
            copy->Number = entry->Number;
            Add(std::move(copy));
        }
    }
    SortByName();
}

bool TSMSCenterList::LoadFromFile(const QString &fileName, QString *error)
{
    if (fileName.isEmpty()) {
        SetCenterError(error, QCoreApplication::translate("Options", "No file name for the SMS centre list"));
        return false;
    }
    // The file made here is read back below like any other, so the short-number filter and the
    // priority order apply to the list's own entries too.
    if (!QFileInfo::exists(fileName) && !SaveToFile(fileName, error))
        return false;
    // A list of some dozen centres; what is far bigger is none.
    constexpr qint64 CenterFileLimit = 4 << 20;
    QByteArray bytes;
    QString why;
    if (ReadKeptFile(fileName, CenterFileLimit, bytes, &why) != TKeptFileRead::Read) {
        // Items is still untouched at this point, but the flag keeps the unread file from being
        // overwritten.
        LoadFailed = true;
        SetCenterError(error, why.isEmpty() ? QStringLiteral("Can't read file \"%1\"").arg(fileName) : why);
        return false;
    }
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    if (!LoadFromDevice(file, &why)) {
        SetCenterError(error, QStringLiteral("Can't read file \"%1\": %2").arg(fileName, why));
        return false;
    }
    return true;
}

bool TSMSCenterList::LoadFromDevice(QIODevice &device, QString *error)
{
    Items.clear();
    Title.clear();
    // Entries and title are collected in locals and handed over only after the last one has been
    // read, so a file cut in the middle leaves no partial list.
    std::vector<std::unique_ptr<TSMSCenterListItem>> read;
    QString title;
    try {
        StreamReadRawString(&device, CenterFileTag.size());
        const qint32 count = StreamReadInteger(&device);
        title = Zandrel::AnsiCodec::toUnicode(StreamReadString(&device));
        // Checked before a single entry is made, so a damaged count costs
        // nothing.
        if (count < 0 || count > StreamBytesLeft(&device) / SmallestCenterEntry)
            throw EReadError(QCoreApplication::translate("Options", "%1 entries do not fit in the file").arg(count));
        for (qint32 i = 0; i < count; ++i) {
            auto entry = std::make_unique<TSMSCenterListItem>();
            entry->Priority = StreamReadByte(&device);
            entry->Number = Zandrel::AnsiCodec::toUnicode(StreamReadString(&device));
            entry->Name = StreamReadWideString(&device);
            read.push_back(std::move(entry));
        }
    } catch (const EStreamError &e) {
        LoadFailed = true;
        SetCenterError(error, e.Message());
        return false;
    }
    Title = title;
    // Short numbers are dropped only now, because their bytes had to be read to reach the next
    // entry. Entries go in without Add, so duplicates in the file are kept.
    for (auto &entry : read) {
        if (entry->Number.size() >= ShortestCenterNumber)
            Items.push_back(std::move(entry));
    }
    LoadFailed = false;
    SortByPriority();
    return true;
}

bool TSMSCenterList::SaveToFile(const QString &fileName, QString *error) const
{
    if (fileName.isEmpty()) {
        SetCenterError(error, QCoreApplication::translate("Options", "No file name for the SMS centre list"));
        return false;
    }
    if (LoadFailed) {
        SetCenterError(error,
                       QCoreApplication::translate("Options",
                                                   "\"%1\" is kept as it is: the SMS centre list could not be read "
                                                   "and has not been changed since")
                           .arg(fileName));
        return false;
    }
    QString why;
    const auto write = [this](QIODevice &file, QString *reason) { return SaveToDevice(file, reason); };
    if (Zandrel::SaveFileAtomically(fileName, write, &why) != Zandrel::SaveResult::Saved) {
        SetCenterError(error, QStringLiteral("Can't write file \"%1\": %2").arg(fileName, why));
        return false;
    }
    return true;
}

bool TSMSCenterList::SaveToDevice(QIODevice &device, QString *error) const
{
    // The whole layout is built in memory first, so the device receives finished bytes and its
    // failures are reported from one place.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    StreamWriteRawString(&bytes, CenterFileTag);
    StreamWriteInteger(&bytes, qint32(Items.size()));
    StreamWriteString(&bytes, Zandrel::AnsiCodec::fromUnicode(Title));
    for (const auto &entry : Items) {
        StreamWriteByte(&bytes, entry->Priority);
        StreamWriteString(&bytes, Zandrel::AnsiCodec::fromUnicode(entry->Number));
        StreamWriteWideString(&bytes, entry->Name);
    }
    return Zandrel::WriteAllTo(device, bytes.data(), error);
}
