// The container's contact data files: "PB.dat" in the phone's cache folder
// and the user's ".spb" files, one contact record a line in a cache file.

#include "contacts/Phonebook.h"

#include "contacts/PhonebookEntry.h"
#include "link/core/ParallelSlices.h"
#include "link/store/CacheFile.h"
#include "link/store/UnreadableFiles.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

// Records are made and read a few hundred at a time on each processor: each
// touches its own contact only, and a phone book holds tens of thousands.
constexpr qsizetype RecordsPerSlice = 256;

} // namespace

QByteArrayList TSymbianPhonebook::Records() const
{
    // The removed contacts the phone still holds come last, marked so: a
    // restart must not bring them back either.
    std::vector<const TSymbianPhonebookEntry *> entries;
    entries.reserve(Items.size() + Deleted.size());
    for (const auto &entry : Items)
        entries.push_back(entry.get());
    for (const auto &entry : Deleted)
        entries.push_back(entry.get());
    QByteArrayList lines(qsizetype(entries.size()));
    QByteArray *const records = lines.data(); // detached here, not in the slices
    RunInSlices(lines.size(), RecordsPerSlice, [&entries, records](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            records[i] = entries[size_t(i)]->SaveToString();
    });
    return lines;
}

bool TSymbianPhonebook::LoadFromFile(const QString &path, bool trusted, const std::optional<QByteArray> &keyText)
{
    QByteArrayList lines;
    if (!LoadStringListFromCacheFile(path, keyText.value_or(Key), &lines))
        return false;
    // A record is read into a contact of its own, before any container
    // knows it; the contacts are then taken in order, as they were read.
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> read(size_t(lines.size()));
    RunInSlices(lines.size(), RecordsPerSlice, [&lines, &read](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            // A blank line holds no record; it would only add an empty contact.
            const QByteArray &line = lines.at(i);
            if (line.isEmpty())
                continue;
            auto entry = std::make_unique<TSymbianPhonebookEntry>();
            entry->LoadFromString(line);
            read[size_t(i)] = std::move(entry);
        }
    });
    lines.clear();
    for (auto &entry : read) {
        if (!entry)
            continue;
        if (entry->Removed) {
            // Only the phone's own cache keeps what the user removed; from
            // any other file it is nothing to add.
            if (trusted && entry->ID() >= 1 && !IsRemoved(entry->ID())) {
                entry->SetPhonebook(this);
                Deleted.push_back(std::move(entry));
            }
            continue;
        }
        // The phone's own cache remembers what the user changed and did not
        // write yet: that is still to go to the phone after a restart.
        const bool unwritten = trusted && entry->Changed;
        entry->Changed = false;
        TSymbianPhonebookEntry *held = AddEntry(std::move(entry), trusted);
        if (held && unwritten)
            held->Changed = true;
    }
    RebuildSpeedDials(trusted);
    RebuildNameIndex();
    return true;
}

bool TSymbianPhonebook::SaveToDevice(QIODevice &device, const QByteArray &keyText, QString *error)
{
    const QByteArrayList lines = Records();
    try {
        return SaveStringListToCacheFile(&lines, device, keyText);
    } catch (const Zandrel::Exception &failure) {
        if (error)
            *error = failure.Message();
        return false;
    }
}

bool TSymbianPhonebook::SaveToFile(const QString &path, QString *error, const std::optional<QByteArray> &keyText)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder \"%1\"").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QByteArray key = keyText.value_or(Key);
    QString reason;
    const Zandrel::SaveResult result = Zandrel::SaveFileAtomically(
        path, [this, &key](QIODevice &device, QString *why) { return SaveToDevice(device, key, why); }, &reason);
    RebuildNameIndex();
    if (result != Zandrel::SaveResult::Saved) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool TSymbianPhonebook::LoadFromFolder(const QString &folder, bool trusted)
{
    const QString path = QDir(folder).filePath(CacheFileName);
    bool loaded = true;
    try {
        LoadFromFile(path, trusted, Key);
    } catch (const Zandrel::Exception &failure) {
        // The next save would write over contacts that a right key (or a
        // mended file) may still give back: keep the file aside.
        SetAsideUnreadableFile(path, failure.Message());
        loaded = false;
    }
    if (!trusted)
        SavedFlag = false;
    return loaded;
}

bool TSymbianPhonebook::SaveToFolder(const QString &folder, QString *error)
{
    if (!SaveToFile(QDir(folder).filePath(CacheFileName), error))
        return false;
    SavedFlag = true;
    // A contact kept on the computer only has no phone copy to differ from,
    // unless it was a phone contact once (its old storage 0 is recorded).
    for (const auto &entry : Items) {
        if (entry->PhoneStorage() == 1 && !entry->Deleted
            && (entry->PreviousStorage == 1 || entry->PreviousStorage == 3))
            entry->Changed = false;
    }
    return true;
}
