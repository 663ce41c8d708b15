// The container's contact data files: "PB.dat" in the phone's cache folder
// and the user's ".spb" files, one contact record a line in a cache file.

#include "contacts/model/Phonebook.h"

#include "contacts/model/PhonebookEntry.h"
#include "contacts/files/PhonebookRecordFeed.h"
#include "link/core/ParallelSlices.h"
#include "link/store/CacheFile.h"
#include "link/store/CacheSaves.h"
#include "platform/UnreadableFiles.h"
#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// Records are made and read a few hundred at a time on each processor: each
// touches its own contact only, and a phone book holds tens of thousands.
constexpr qsizetype RecordsPerSlice = 256;

// How long the UI thread builds records before it lets events run.
constexpr int RecordSliceMs = 20;
// After this many restarts because the contacts changed under a save, the
// records are taken in one go.
constexpr int RecordRestarts = 2;
// From this size on the text of a save goes to the file as its records are
// made; a smaller one is held whole (it costs nothing to speak of, and a
// text too short to compress is written as it is, which needs it twice).
constexpr qint64 StreamedText = 1 << 20;

// The contacts a cache file holds, in its order. The removed contacts the
// phone still holds come last, marked so: a restart must not bring them back
// either; then what contacts gone left of their desktop cards.
template <class TItems, class TDeleted>
std::vector<const TSymbianPhonebookEntry *> EntriesToSave(const TItems &items, const TDeleted &deleted,
                                                          const TDeleted &tombstones)
{
    std::vector<const TSymbianPhonebookEntry *> entries;
    entries.reserve(items.size() + deleted.size() + tombstones.size());
    for (const auto &entry : items)
        entries.push_back(entry.get());
    for (const auto &entry : deleted)
        entries.push_back(entry.get());
    for (const auto &entry : tombstones)
        entries.push_back(entry.get());
    return entries;
}

// The records of entries [from, to) into `records`, the first at
// records[0] (detached already: the slices write to it from several
// threads). A batch of a slice per thread is cut finer, so that a thread
// held up elsewhere leaves little behind.
void MakeRecords(const std::vector<const TSymbianPhonebookEntry *> &entries, QByteArray *records, qsizetype from,
                 qsizetype to)
{
    RunInSlices(to - from, RecordsPerSlice / 4, [&entries, records, from](qsizetype first, qsizetype last) {
        for (qsizetype i = first; i < last; ++i)
            records[i] = entries[size_t(from + i)]->SaveToString(true);
    });
}

// The size of the records of entries [from, to), each with its CR LF,
// counted without making them.
qint64 TextSizeOf(const std::vector<const TSymbianPhonebookEntry *> &entries, qsizetype from, qsizetype to)
{
    std::atomic<qint64> size = 0;
    RunInSlices(to - from, RecordsPerSlice, [&entries, &size, from](qsizetype first, qsizetype last) {
        qint64 slice = 0;
        for (qsizetype i = first; i < last; ++i)
            slice += entries[size_t(from + i)]->RecordSize(true) + 2;
        size += slice;
    });
    return size;
}

// The records of entries [from, to), each followed by CR LF, after `text`.
void AppendRecords(const std::vector<const TSymbianPhonebookEntry *> &entries, qsizetype from, qsizetype to,
                   QByteArray &text)
{
    std::vector<QByteArray> records(size_t(to - from));
    MakeRecords(entries, records.data(), from, to);
    qsizetype size = text.size();
    for (const QByteArray &record : records)
        size += record.size() + 2;
    text.reserve(size);
    for (const QByteArray &record : records) {
        text += record;
        text += "\r\n";
    }
}

bool WriteText(QIODevice &text, QIODevice &device, const QByteArray &keyText, QString *error)
{
    try {
        SaveCacheFileText(text, device, keyText);
        return true;
    } catch (const Zandrel::Exception &failure) {
        if (error)
            *error = failure.Message();
        return false;
    }
}

bool OnOwnEventLoop()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

QByteArrayList TSymbianPhonebook::Records() const
{
    const std::vector<const TSymbianPhonebookEntry *> entries = EntriesToSave(Items, Deleted, Tombstones);
    QByteArrayList lines(qsizetype(entries.size()));
    MakeRecords(entries, lines.data(), 0, lines.size());
    return lines;
}

bool TSymbianPhonebook::LoadFromFile(const QString &path, bool trusted, const std::optional<QByteArray> &keyText)
{
    // A record is read into a contact of its own, before any container
    // knows it, as its batch of lines comes out of the file (the text of a
    // large phone book is never held whole); the contacts are taken in
    // order, as they were read, only once the whole file was read.
    std::vector<std::unique_ptr<TSymbianPhonebookEntry>> read;
    const qsizetype batch = RecordsPerSlice * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const bool found = ReadCacheFileInBatches(path, keyText.value_or(Key), batch, [&read](QByteArrayList &lines) {
        const size_t first = read.size();
        read.resize(first + size_t(lines.size()));
        RunInSlices(lines.size(), RecordsPerSlice / 4, [&lines, &read, first](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                // A blank line holds no record; it would only add an empty contact.
                const QByteArray &line = lines.at(i);
                if (line.isEmpty())
                    continue;
                auto entry = std::make_unique<TSymbianPhonebookEntry>();
                entry->LoadFromString(line);
                read[first + size_t(i)] = std::move(entry);
            }
        });
    });
    if (!found)
        return false;
    std::vector<TSymbianPhonebookEntry *> agreed;
    for (auto &entry : read) {
        if (!entry)
            continue;
        if (entry->Removed) {
            // Only the phone's own cache keeps what the user removed, and
            // what a contact gone left of its desktop card (under no phone
            // id); from any other file it is nothing to add.
            if (trusted && entry->ID() >= 1 && !IsRemoved(entry->ID())) {
                entry->SetPhonebook(this);
                Deleted.push_back(std::move(entry));
            } else if (trusted && entry->ID() < 1 && entry->Desktop.Agreed()
                       && !DesktopTombstone(entry->Desktop.Uid)) {
                entry->SetPhonebook(this);
                Tombstones.push_back(std::move(entry));
            }
            continue;
        }
        // The phone's own cache remembers what the user changed and did not
        // write yet: that is still to go to the phone after a restart.
        const bool unwritten = trusted && entry->Changed;
        // What another phone's cache or a user's file agreed on is nothing
        // to this one.
        if (!trusted && !entry->Changed)
            entry->AgreedDigest.clear();
        entry->Changed = false;
        const TSymbianPhonebookEntry *loaded = entry.get();
        TSymbianPhonebookEntry *held = AddEntry(std::move(entry), trusted);
        if (held && unwritten)
            held->Changed = true;
        else if (held && trusted && (held != loaded || held->AgreedDigest.isEmpty()))
            agreed.push_back(held);
    }
    // A contact the cache holds unchanged is the copy it and the phone's
    // last agreed on, as the container keeps it. Its record keeps that
    // copy's digest; one from a file written before records kept it, and
    // one the container merged another record into, is digested here, each
    // on its own, so the slices run side by side. (One the container merged
    // two records into is met once.)
    std::sort(agreed.begin(), agreed.end());
    agreed.erase(std::unique(agreed.begin(), agreed.end()), agreed.end());
    RunInSlices(qsizetype(agreed.size()), RecordsPerSlice / 4, [&agreed](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            agreed[size_t(i)]->RecordAgreed();
    });
    RebuildSpeedDials(trusted);
    RebuildNameIndex();
    return true;
}

bool TSymbianPhonebook::SaveToDevice(QIODevice &device, const QByteArray &keyText, QString *error)
{
    const std::unique_ptr<QIODevice> text = CacheFileTextDevice(std::make_shared<const QByteArrayList>(Records()));
    return WriteText(*text, device, keyText, error);
}

bool TSymbianPhonebook::SaveToBytes(QByteArray &bytes, QString *error)
{
    auto lines = std::make_shared<QByteArrayList>();
    if (!TakeRecords(*lines)) {
        if (error)
            *error = QCoreApplication::translate("T7650Phonebook", "The contacts were closed before they were saved");
        return false;
    }
    // Compressed on the cache-save worker; the container is not touched
    // after the records were taken, so it may go meanwhile.
    auto made = std::make_shared<QByteArray>();
    const bool saved = Zandrel::RunCacheSave(
        [write = RecordsWriter([lines] { return CacheFileTextDevice(lines); }, Key), made](QString *why) {
            QBuffer buffer(made.get());
            buffer.open(QIODevice::WriteOnly);
            return write(buffer, why);
        },
        error);
    if (saved)
        bytes = std::move(*made);
    return saved;
}

bool TSymbianPhonebook::WalkEntries(const TTakeEntries &take, const std::function<void()> &restart,
                                    TSavedEntries &entries, quint64 &edits, int restarts)
{
    const std::weak_ptr<char> alive = Alive;
    // Events may run between batches of a small slice for each pool thread:
    // a batch takes a millisecond or so however many processors share it,
    // and its records (a few kilobytes each) are held only while it lasts.
    const qsizetype batch = RecordsPerSlice / 4 * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    for (;; ++restarts) {
        const bool sliced = restarts < RecordRestarts;
        edits = Edits;
        // The caller may come straight from long work of its own (the end of
        // a read): the first slice starts a fresh event-loop pass.
        if (sliced) {
            QCoreApplication::processEvents();
            if (alive.expired())
                return false;
            if (Edits != edits)
                continue;
        }
        // The list may change while events run: a change starts the walk
        // again, so no contact is missed or taken twice.
        entries = EntriesToSave(Items, Deleted, Tombstones);
        restart();
        const qsizetype count = qsizetype(entries.size());
        QElapsedTimer slice;
        slice.start();
        bool changed = false;
        for (qsizetype from = 0; from < count && !changed; from += batch) {
            take(entries, from, std::min(count, from + batch));
            if (!sliced || slice.elapsed() < RecordSliceMs)
                continue;
            QCoreApplication::processEvents();
            if (alive.expired())
                return false;
            changed = Edits != edits;
            slice.start();
        }
        if (!changed)
            return true;
    }
}

bool TSymbianPhonebook::TakeRecords(QByteArrayList &lines)
{
    TSavedEntries entries;
    quint64 edits = 0;
    return WalkEntries(
        [&lines](const TSavedEntries &saved, qsizetype from, qsizetype to) {
            MakeRecords(saved, lines.data() + from, from, to);
        },
        [&lines, &entries] { lines = QByteArrayList(qsizetype(entries.size())); }, entries, edits);
}

bool TSymbianPhonebook::SaveRecords(const QString &path, const QByteArray &key, QString *error, bool *current,
                                    bool *gone)
{
    *current = false;
    *gone = false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("T7650Phonebook", "Cannot create the folder \"%1\"")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const std::weak_ptr<char> alive = Alive;
    bool wantedWhole = false;
    for (int restarts = 0;; ++restarts) {
        // The records are measured first: the text's size decides how the
        // engine cuts it, so the file is the one the text held whole gives.
        // A small text is kept as it is measured, and so is every text once
        // the save has begun again often enough or the engine wanted it
        // twice; a large one is measured without being made.
        const bool keepAll = wantedWhole || restarts >= RecordRestarts;
        TSavedEntries entries;
        quint64 edits = 0;
        qint64 size = 0;
        auto lines = std::make_shared<QByteArrayList>();
        std::vector<QByteArray> records;
        const bool walked = WalkEntries(
            [&size, &lines, &records, keepAll](const TSavedEntries &saved, qsizetype from, qsizetype to) {
                // Past the size held whole the records are only measured:
                // they are made once, as the file is written.
                if (!keepAll && size >= StreamedText) {
                    size += TextSizeOf(saved, from, to);
                    return;
                }
                records.resize(size_t(to - from));
                MakeRecords(saved, records.data(), from, to);
                for (QByteArray &record : records) {
                    size += record.size() + 2;
                    lines->append(std::move(record));
                }
                if (!keepAll && size >= StreamedText)
                    lines->clear();
            },
            [&size, &lines] {
                size = 0;
                lines->clear();
            },
            entries, edits, restarts);
        if (!walked) {
            *gone = true;
            if (error)
                *error
                    = QCoreApplication::translate("T7650Phonebook", "The contacts were closed before they were saved");
            return false;
        }
        std::shared_ptr<TRecordFeed> feed;
        TRecordsText text;
        if (keepAll || size < StreamedText) {
            text = [lines] { return CacheFileTextDevice(lines); };
        } else {
            lines.reset();
            const qsizetype count = qsizetype(entries.size());
            feed = std::make_shared<TRecordFeed>(
                count, size,
                [this, alive, edits, saved = std::make_shared<const TSavedEntries>(std::move(entries))](
                    qsizetype from, qsizetype to, QByteArray &records) {
                    if (alive.expired() || Edits != edits)
                        return false;
                    AppendRecords(*saved, from, to, records);
                    return true;
                },
                OnOwnEventLoop());
            text = [feed] { return feed->OpenText(); };
        }
        QString reason;
        const bool saved = Zandrel::RunCacheSave(
            [write = RecordsWriter(std::move(text), key), path](QString *why) {
                return Zandrel::SaveFileAtomically(path, write, why) == Zandrel::SaveResult::Saved;
            },
            &reason);
        if (feed)
            feed->Close();
        if (alive.expired()) {
            *gone = true;
            if (!saved && error)
                *error = reason;
            return saved;
        }
        // The contacts changed while their records went to the file: the
        // file was left as it was, and the save is made again.
        if (!saved && feed && feed->Stale())
            continue;
        if (!saved && feed && feed->WantedAgain()) {
            wantedWhole = true;
            continue;
        }
        if (!saved && error)
            *error = reason;
        // Changes made while the file was written are filed; a save of
        // contacts left as they were needs no new index.
        RefreshNameIndex();
        *current = Edits == edits;
        return saved;
    }
}

Zandrel::DeviceWriter TSymbianPhonebook::RecordsWriter(TRecordsText text, const QByteArray &keyText) const
{
    return [text = std::move(text), keyText](QIODevice &device, QString *error) {
        const std::unique_ptr<QIODevice> records = text();
        return WriteText(*records, device, keyText, error);
    };
}

bool TSymbianPhonebook::SaveToFile(const QString &path, QString *error, const std::optional<QByteArray> &keyText)
{
    bool current = false;
    bool gone = false;
    return SaveRecords(path, keyText.value_or(Key), error, &current, &gone);
}

bool TSymbianPhonebook::LoadFromFolder(const QString &folder, bool trusted)
{
    const QString path = QDir(folder).filePath(CacheFileName);
    bool loaded = true;
    try {
        LoadFromFile(path, trusted, Key);
        UnreadCacheFiles.LoadedWhole(path);
    } catch (const Zandrel::Exception &failure) {
        // The next save would write over contacts that a right key (or a
        // mended file) may still give back.
        UnreadCacheFiles.LoadedInPart(path, failure.Message());
        loaded = false;
    }
    if (!trusted)
        SavedFlag = false;
    return loaded;
}

bool TSymbianPhonebook::SaveToFolder(const QString &folder, QString *error)
{
    const QString path = QDir(folder).filePath(CacheFileName);
    if (!UnreadCacheFiles.MayWrite(
            path,
            QCoreApplication::translate("T7650Phonebook",
                                        "\"%1\" could not be read and is kept; the contacts were not saved."),
            error))
        return false;
    bool current = false;
    bool gone = false;
    if (!SaveRecords(path, Key, error, &current, &gone))
        return false;
    // A change made while the file was written is still to be saved.
    if (gone || !current)
        return true;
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
