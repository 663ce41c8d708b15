// The calendar's files: the phone's cache files ("Calendar1.dat" ...
// "Calendar5.dat", one per EntryType, and the to-do lists in
// "Calendar0.dat") and the calendar files the windows export and import,
// which share the cache files' layout: a cache container of lines "N=" and
// the Base64 of the comma text of that type's entry records.

#include "link/core/Base64.h"
#include "link/core/ParallelSlices.h"
#include "link/core/RecordText.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"
#include "link/store/CacheSaves.h"
#include "platform/RegularFiles.h"
#include "platform/UnreadableFiles.h"
#include "platform/AtomicFile.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarKeyIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

const QString TodoListsFileName = QStringLiteral("Calendar0.dat");

QString EntryTypeFileName(int entryType)
{
    return QStringLiteral("Calendar%1.dat").arg(entryType);
}

// A phone calendar holds thousands of entries: their records are made a few
// hundred at a time on each processor.
constexpr qsizetype RecordsPerSlice = 256;

// What becomes of the changed mark of an entry read from a file.
enum class TChangedMark { Clear, Mark, AsStored };

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

TCalendarEntryClass ClassOfType(int entryType)
{
    switch (entryType) {
    case 2:
        return TCalendarEntryClass::ToDo;
    case 3:
        return TCalendarEntryClass::Event;
    case 4:
        return TCalendarEntryClass::Anniversary;
    case 5:
        return TCalendarEntryClass::Reminder;
    default:
        return TCalendarEntryClass::Appointment;
    }
}

// The value of the first line named `name`, as a string list's values are.
QByteArray LineValue(const QByteArrayList &lines, QByteArrayView name)
{
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0 && QByteArrayView(line).first(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.sliced(eq + 1);
    }
    return QByteArray();
}

// The records of one type's line.
QByteArrayList RecordsOfLine(const QByteArrayList &lines, int entryType)
{
    const QByteArray value = LineValue(lines, QByteArray::number(entryType));
    if (value.isEmpty())
        return {};
    QByteArrayList records = SplitCommaText(Base64Decode(value));
    records.removeAll(QByteArray());
    return records;
}

QByteArray TypeLine(int entryType, const QByteArrayList &records)
{
    return QByteArray::number(entryType) + '=' + Base64Encode(JoinCommaText(records));
}

// The folder of a file to be written: made when missing (one level only,
// as a user's export names an existing place).
bool EnsureFolderOf(const QString &fileName, QString *error)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QFileInfo(folder).isDir() || QDir().mkdir(folder))
        return true;
    return Fail(error,
                QCoreApplication::translate("TSymbianCalendar", "Cannot create the folder \"%1\"")
                    .arg(QDir::toNativeSeparators(folder)));
}

bool WriteLines(const QByteArrayList &lines, QIODevice &device, const QByteArray &keyText, QString *error)
{
    try {
        if (SaveStringListToCacheFile(&lines, device, keyText))
            return true;
        return Fail(error, QStringLiteral("Nothing to write"));
    } catch (...) {
        return Fail(error, Zandrel::CurrentExceptionMessage());
    }
}

struct TFileContents
{
    bool HasCalendar = false;
    bool HasToDo = false;
};

} // namespace

TCalendarFileLoader::TCalendarFileLoader(TSymbianCalendar &calendar, bool matchPhoneIds)
    : Calendar(calendar), WasOn(calendar.ControlsEnabled()), WasMatching(calendar.MatchPhoneIds)
{
    Calendar.DisableControls();
    Calendar.MatchPhoneIds = matchPhoneIds;
    // The keys depend on MatchPhoneIds: index them once it is set.
    auto index = std::make_unique<TSymbianCalendar::TKeyIndex>();
    index->Reserve(Calendar.GetCount());
    for (int i = 0; i < Calendar.GetCount(); ++i)
        index->Add(Calendar.Entries[size_t(i)]->GetComparisonKey(), i);
    Calendar.KeyIndex = std::move(index);
}

TCalendarFileLoader::~TCalendarFileLoader()
{
    Calendar.KeyIndex.reset();
    Calendar.MatchPhoneIds = WasMatching;
    if (WasOn)
        Calendar.EnableControls();
    else
        Calendar.DisableControls();
}

namespace {

// Reads a calendar file into the calendar. A missing file holds nothing;
// an unreadable one is false with the reason, the calendar unchanged. The
// phone's own cache files (`cache`) also give the tombstones of their types.
bool ReadCalendarCacheFile(TSymbianCalendar &calendar, const QString &fileName, TCalendarSet types,
                           TChangedMark mark, bool merge, TFileContents *contents, QString *error,
                           bool cache = false)
{
    if (!QFileInfo::exists(fileName))
        return true;
    QByteArrayList lines;
    try {
        LoadStringListFromCacheFile(fileName, calendar.KeyText, &lines);
    } catch (...) {
        QString why = Zandrel::CurrentExceptionMessage();
        if (why.isEmpty())
            why = QStringLiteral("not a calendar file");
        return Fail(error,
                    QCoreApplication::translate("TSymbianCalendar", "\"%1\" could not be read: %2")
                        .arg(QDir::toNativeSeparators(fileName), why));
    }

    TCalendarFileLoader loader(calendar, merge ? false : calendar.MatchPhoneIds);
    for (int type = 1; type <= 5; ++type) {
        const QByteArrayList records = RecordsOfLine(lines, type);
        if (contents && !records.isEmpty()) {
            if (type == 2)
                contents->HasToDo = true;
            else if (type != 5)
                contents->HasCalendar = true;
        }
        if (!types.Has(type))
            continue;
        if (cache)
            calendar.DesktopTombstones.ReadLines(lines, type);
        for (const QByteArray &text : records) {
            auto entry = T7650CalendarBasicEntry::Create(ClassOfType(type), &calendar);
            const TRecordText record = TRecordText::FromCommaText(text);
            entry->LoadFromRecord(record);
            switch (mark) {
            case TChangedMark::Clear:
                entry->SetChanged(false);
                break;
            case TChangedMark::Mark:
                entry->SetChanged(true);
                break;
            case TChangedMark::AsStored:
                // Edits made while the phone was away are still to be sent.
                entry->SetChanged(record.Flag("Changed"));
                break;
            }
            if (calendar.ClearIdsOnLoad) {
                entry->SetID(0);
                entry->SetStrUid(QByteArray());
            }
            if (merge) {
                T7650CalendarBasicEntry *duplicate = nullptr;
                if (calendar.FindDuplicate(entry.get(), &duplicate) >= 0) {
                    // An entry the file keeps as deleted was deleted before
                    // the save: it brings no copy back.
                    if (!entry->Deleted) {
                        duplicate->SetChanged(true);
                        calendar.RestoreEntry(duplicate);
                    }
                    continue;
                }
            }
            calendar.AddEntry(std::move(entry));
        }
    }
    if (mark == TChangedMark::Mark) {
        for (int i = 0; i < calendar.GetCount(); ++i) {
            T7650CalendarBasicEntry *entry = calendar.GetEntry(i);
            if (types.Has(entry->GetEntryType()))
                entry->SetChanged(true);
        }
    }
    return true;
}

} // namespace

bool TSymbianCalendar::LoadFromFile(const QString &fileName, TCalendarSet types, bool markChanged, QString *error)
{
    return ReadCalendarCacheFile(*this, fileName, types, markChanged ? TChangedMark::Mark : TChangedMark::Clear,
                                 false, nullptr, error);
}

bool TSymbianCalendar::LoadFromFileAsStored(const QString &fileName, TCalendarSet types, QString *error)
{
    return ReadCalendarCacheFile(*this, fileName, types, TChangedMark::AsStored, false, nullptr, error);
}

bool TSymbianCalendar::LoadFromFileEx(const QString &fileName, TCalendarSet types, bool markChanged,
                                      bool *hasCalendar, bool *hasToDo, QString *error)
{
    TFileContents contents;
    const bool loaded = ReadCalendarCacheFile(
        *this, fileName, types, markChanged ? TChangedMark::Mark : TChangedMark::Clear, false, &contents, error);
    if (hasCalendar)
        *hasCalendar = contents.HasCalendar;
    if (hasToDo)
        *hasToDo = contents.HasToDo;
    return loaded;
}

bool TSymbianCalendar::MergeFromFile(const QString &fileName, TCalendarSet types, QString *error)
{
    return ReadCalendarCacheFile(*this, fileName, types, TChangedMark::Mark, true, nullptr, error);
}

bool TSymbianCalendar::MergeFromFileEx(const QString &fileName, TCalendarSet types, bool *hasCalendar,
                                       bool *hasToDo, QString *error)
{
    TFileContents contents;
    const bool loaded = ReadCalendarCacheFile(*this, fileName, types, TChangedMark::Mark, true, &contents, error);
    if (hasCalendar)
        *hasCalendar = contents.HasCalendar;
    if (hasToDo)
        *hasToDo = contents.HasToDo;
    return loaded;
}

// ---- writing ----

bool TSymbianCalendar::WriteFileAtomically(const QString &fileName,
                                           const std::function<bool(QIODevice &, QString *)> &write, QString *error)
{
    if (!EnsureFolderOf(fileName, error))
        return false;
    QString reason;
    if (Zandrel::SaveFileAtomically(fileName, write, &reason) == Zandrel::SaveResult::Saved)
        return true;
    return Fail(error,
                QCoreApplication::translate("TSymbianCalendar", "\"%1\" could not be written: %2")
                    .arg(QDir::toNativeSeparators(fileName), reason));
}

namespace {

QByteArrayList CacheLines(const std::vector<T7650CalendarBasicEntry *> &entries, TCalendarSet types)
{
    QByteArrayList lines;
    for (int type = 1; type <= 5; ++type) {
        if (!types.Has(type))
            continue;
        QByteArrayList records;
        for (T7650CalendarBasicEntry *entry : entries) {
            if (entry && entry->GetEntryType() == type)
                records.append(entry->SaveToString());
        }
        if (!records.isEmpty())
            lines.append(TypeLine(type, records));
    }
    return lines;
}

std::vector<T7650CalendarBasicEntry *> AllEntries(const TSymbianCalendar &calendar)
{
    std::vector<T7650CalendarBasicEntry *> entries;
    entries.reserve(size_t(calendar.GetCount()));
    for (int i = 0; i < calendar.GetCount(); ++i)
        entries.push_back(calendar.GetEntry(i));
    return entries;
}

} // namespace

bool TSymbianCalendar::SaveToDevice(QIODevice &device, TCalendarSet types, QString *error)
{
    return WriteLines(CacheLines(AllEntries(*this), types), device, KeyText, error);
}

bool TSymbianCalendar::SaveToFile(const QString &fileName, TCalendarSet types, QString *error)
{
    return WriteFileAtomically(
        fileName, [this, types](QIODevice &device, QString *why) { return SaveToDevice(device, types, why); }, error);
}

bool TSymbianCalendar::SaveEntriesToDevice(QIODevice &device, const std::vector<T7650CalendarBasicEntry *> &entries,
                                           QString *error)
{
    return WriteLines(CacheLines(entries, kAllEntryTypes), device, KeyText, error);
}

bool TSymbianCalendar::SaveEntriesToFile(const QString &fileName,
                                         const std::vector<T7650CalendarBasicEntry *> &entries, QString *error)
{
    if (entries.empty())
        return true;
    return WriteFileAtomically(
        fileName,
        [this, &entries](QIODevice &device, QString *why) { return SaveEntriesToDevice(device, entries, why); },
        error);
}

// ---- to-do lists ----

namespace {

QByteArray TodoListsText(const TSymbianCalendar &calendar)
{
    QByteArray text;
    for (int i = 0; i < calendar.GetTodoListCount(); ++i)
        text += QByteArray::number(i) + '=' + calendar.GetTodoList(i)->SaveToString() + "\r\n";
    return text;
}

bool WriteText(const QByteArray &text, QIODevice &device, QString *error)
{
    QString reason;
    if (Zandrel::WriteAllTo(device, text, &reason))
        return true;
    return Fail(error, reason);
}

} // namespace

bool TSymbianCalendar::SaveTodoListsToDevice(QIODevice &device, QString *error)
{
    return WriteText(TodoListsText(*this), device, error);
}

bool TSymbianCalendar::SaveTodoLists(const QString &fileName, QString *error)
{
    return WriteFileAtomically(
        fileName, [this](QIODevice &device, QString *why) { return SaveTodoListsToDevice(device, why); }, error);
}

bool TSymbianCalendar::LoadTodoLists(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (QString why; !OpenRegularFileForReading(file, &why))
        return Fail(error, why);
    if (const QString refusal = CacheFileSizeRefusal(file, fileName); !refusal.isEmpty())
        return Fail(error, refusal);
    const QByteArrayList lines = CacheFileLines(file.readAll());
    const bool wasOn = ControlsOn;
    ControlsOn = false;
    qsizetype damaged = 0;
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            damaged += line.isEmpty() ? 0 : 1;
            continue;
        }
        auto list = std::make_unique<TSymbianCalendarTodoList>();
        list->LoadFromString(line.sliced(eq + 1));
        list->SetChanged(true);
        AddTodoList(std::move(list));
    }
    ControlsOn = wasOn;
    // The lists read are shown; the file, kept aside, holds what the
    // damaged lines did.
    if (damaged > 0)
        return Fail(error, QStringLiteral("%1 damaged line(s) in \"%2\"").arg(damaged).arg(fileName));
    return true;
}

// ---- the phone's cache folder ----

QString TSymbianCalendar::CacheFileName(const QString &folder, int entryType)
{
    return QDir(folder).filePath(EntryTypeFileName(entryType));
}

bool TSymbianCalendar::LoadFromDisk(const QString &folder, TCalendarSet types, bool asStored, QString *error)
{
    const bool wasOn = ControlsOn;
    ControlsOn = false;
    QStringList failures;
    const auto loadOne = [&](const QString &fileName, const std::function<bool(QString *)> &load) {
        QString why;
        if (load(&why)) {
            UnreadCacheFiles.LoadedWhole(fileName);
            return;
        }
        failures << why;
        UnreadCacheFiles.LoadedInPart(fileName, why);
    };
    for (int type = 1; type <= 5; ++type) {
        if (!types.Has(type))
            continue;
        const QString fileName = CacheFileName(folder, type);
        loadOne(fileName, [&](QString *why) {
            return ReadCalendarCacheFile(*this, fileName, TCalendarSet{type},
                                         asStored ? TChangedMark::AsStored : TChangedMark::Mark, false, nullptr, why,
                                         true);
        });
        if (type == 2) {
            const QString listsName = QDir(folder).filePath(TodoListsFileName);
            loadOne(listsName, [&](QString *why) { return LoadTodoLists(listsName, why); });
        }
    }
    ControlsOn = wasOn;
    Saved = true;
    if (failures.isEmpty())
        return true;
    CallLogger.Log(QStringLiteral("Calendar cache not read: %1").arg(failures.join(QStringLiteral("; "))));
    return Fail(error, failures.join(QLatin1Char('\n')));
}

namespace {

// One cache file of a save by folder, ready to be written on the worker.
struct TCacheFileWrite
{
    QString FileName;
    Zandrel::DeviceWriter Write;
};

// The writers of a type's file and of the to-do lists' file: they hold
// copies (shared, not copied) of what they write. A type's file has its
// tombstones' line after its records, when it has any.
Zandrel::DeviceWriter TypeFileWriter(int entryType, const QByteArrayList &records, const QByteArray &keyText,
                                     const QByteArray &tombstones)
{
    return [entryType, records, keyText, tombstones](QIODevice &device, QString *error) {
        QByteArrayList lines;
        if (!records.isEmpty())
            lines.append(TypeLine(entryType, records));
        if (!tombstones.isEmpty())
            lines.append(tombstones);
        return WriteLines(lines, device, keyText, error);
    };
}

Zandrel::DeviceWriter TextFileWriter(const QByteArray &text)
{
    return [text](QIODevice &device, QString *error) { return WriteText(text, device, error); };
}

// The record of every entry of the types, built over the processors (each
// reads its own entry only); an empty one for the other entries.
QByteArrayList RecordsOf(const std::vector<T7650CalendarBasicEntry *> &entries, TCalendarSet types)
{
    QByteArrayList records(qsizetype(entries.size()));
    QByteArray *const record = records.data(); // detached here, not in the slices
    RunInSlices(records.size(), RecordsPerSlice, [&entries, types, record](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            T7650CalendarBasicEntry *entry = entries[size_t(i)];
            if (types.Has(entry->GetEntryType()))
                record[i] = entry->SaveToString();
        }
    });
    return records;
}

// Writes the files in order on the cache-save worker and waits for them;
// the first that fails ends the save.
bool WriteCacheFiles(std::vector<TCacheFileWrite> files, QString *reason)
{
    if (files.empty())
        return true;
    return Zandrel::RunCacheSave(
        [files = std::move(files)](QString *why) {
            for (const TCacheFileWrite &file : files) {
                QString failure;
                if (Zandrel::SaveFileAtomically(file.FileName, file.Write, &failure) != Zandrel::SaveResult::Saved) {
                    *why = QCoreApplication::translate("TSymbianCalendar", "\"%1\" could not be written: %2")
                               .arg(QDir::toNativeSeparators(file.FileName), failure);
                    return false;
                }
            }
            return true;
        },
        reason);
}

} // namespace

std::vector<std::pair<QString, std::function<bool(QIODevice &, QString *)>>>
TSymbianCalendar::TakeDeviceWriters(TCalendarSet types)
{
    std::vector<std::pair<QString, std::function<bool(QIODevice &, QString *)>>> writers;
    const std::vector<T7650CalendarBasicEntry *> entries = AllEntries(*this);
    const QByteArrayList entryRecords = RecordsOf(entries, types);
    for (int type = 1; type <= 5; ++type) {
        if (!types.Has(type))
            continue;
        QByteArrayList records;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->GetEntryType() == type)
                records.append(entryRecords[qsizetype(i)]);
        }
        writers.emplace_back(EntryTypeFileName(type),
                             TypeFileWriter(type, records, KeyText, DesktopTombstones.LineOf(type)));
    }
    writers.emplace_back(TodoListsFileName, TextFileWriter(TodoListsText(*this)));
    return writers;
}

std::function<bool(QIODevice &, QString *)>
TSymbianCalendar::CacheFileWriter(const QString &fileName, std::function<bool(QIODevice &, QString *)> write) const
{
    (void)fileName;
    return write;
}

bool TSymbianCalendar::SaveToDisk(const QString &folder, TCalendarSet types, QString *error)
{
    // A file that could not be read at load is set aside first; when that
    // fails, the save stops before it (the files before it are written).
    QString refused;
    const auto mayWrite = [&](const QString &fileName) {
        return UnreadCacheFiles.MayWrite(
            fileName,
            QCoreApplication::translate("TSymbianCalendar",
                                        "\"%1\" could not be read and is kept; the calendar was not saved."),
            &refused);
    };
    // The records are taken now; joining, encoding and compressing them is
    // the worker's.
    std::vector<TCacheFileWrite> files;
    const std::vector<T7650CalendarBasicEntry *> entries = AllEntries(*this);
    const QByteArrayList entryRecords = RecordsOf(entries, types);
    for (int type = 1; type <= 5 && refused.isEmpty(); ++type) {
        if (!types.Has(type))
            continue;
        const QString fileName = CacheFileName(folder, type);
        if (!mayWrite(fileName))
            break;
        QByteArrayList records;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->GetEntryType() == type)
                records.append(entryRecords[qsizetype(i)]);
        }
        files.push_back({fileName, CacheFileWriter(fileName, TypeFileWriter(type, records, KeyText,
                                                                            DesktopTombstones.LineOf(type)))});
        if (type == 2) {
            const QString listsName = QDir(folder).filePath(TodoListsFileName);
            if (!mayWrite(listsName))
                break;
            files.push_back({listsName, CacheFileWriter(listsName, TextFileWriter(TodoListsText(*this)))});
        }
    }
    if (!files.empty() && !EnsureFolderOf(files.front().FileName, error)) {
        Saved = false;
        return false;
    }
    // An edit made while the files are written clears Saved again.
    const std::weak_ptr<char> alive = Alive;
    Saved = true;
    QString reason;
    const bool written = WriteCacheFiles(std::move(files), &reason);
    if (written && refused.isEmpty())
        return true;
    if (!alive.expired()) {
        // The edits are not on disk: the phone has to save again.
        Saved = false;
    }
    return Fail(error, written ? refused : reason);
}
