// The calendar's files: the phone's cache files ("Calendar1.dat" ...
// "Calendar5.dat", one per EntryType, and the to-do lists in
// "Calendar0.dat") and the calendar files the windows export and import,
// which share the cache files' layout: a cache container of lines "N=" and
// the Base64 of the comma text of that type's entry records.

#include "link/core/Base64.h"
#include "link/core/RecordText.h"
#include "link/core/TraceLog.h"
#include "link/store/CacheFile.h"
#include "link/store/UnreadableFiles.h"
#include "platform/AtomicFile.h"
#include "services/calendar/Calendar.h"
#include "services/calendar/CalendarEntry.h"
#include "services/calendar/CalendarKeyIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString TodoListsFileName = QStringLiteral("Calendar0.dat");

// What becomes of the changed mark of an entry read from a file.
enum class TChangedMark { Clear, Mark, AsStored };

// The result is false in every case, so a caller can store its reason and fail in one return
// statement. A null `error` just drops the reason.
bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Type 5 gives a reminder whatever the phone's model is, unlike CreateEntryByType, which makes an
// appointment when the model flags do not allow reminders. A file's records thus keep their class
// on any phone.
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
    // The name ends at the first '=', so the padding of the Base64 text stays in the value:
    // "3=QQ==" has the name "3" and the value "QQ==". Lines without '=' are passed over, and a
    // missing name gives the same empty result as an empty value.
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
    // An empty field in the comma text would otherwise be loaded as an entry of its own.
    records.removeAll(QByteArray());
    return records;
}

// The reverse of RecordsOfLine: the records are joined to comma text first and encoded second, so
// reading has to decode first and split second.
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
    return Fail(error, QStringLiteral("Cannot create the folder \"%1\"").arg(QDir::toNativeSeparators(folder)));
}

bool WriteLines(const QByteArrayList &lines, QIODevice &device, const QByteArray &keyText, QString *error)
{
    // Exceptions of the cache writer end here as a false result with their message, because this
    // runs inside the callbacks given to SaveFileAtomically, which report failure through their
    // return value.
    try {
        if (SaveStringListToCacheFile(&lines, device, keyText))
            return true;
        return Fail(error, QStringLiteral("Nothing to write"));
    } catch (...) {
        return Fail(error, Zandrel::CurrentExceptionMessage());
    }
}

// What a file holds, whether or not those types were asked for; both stay false for a missing or
// unreadable file.
struct TFileContents
{
    bool HasCalendar = false;
    bool HasToDo = false;
};

} // namespace

// Prepares the calendar for taking in many entries: change reports go off, MatchPhoneIds takes the
// value for this load, and the entries already there are indexed by comparison key and position.
// The former settings are read in the initializer list, before the body changes them, so that the
// destructor can put them back.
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

// Runs on every way out of the loading scope, so an early return or an exception cannot leave the
// reports off. The index is dropped along with the MatchPhoneIds setting its keys were built for.
TCalendarFileLoader::~TCalendarFileLoader()
{
    Calendar.KeyIndex.reset();
    Calendar.MatchPhoneIds = WasMatching;
    // Back to the former state rather than simply on: LoadFromDisk has already switched the
    // reports off around several loads, and they must stay off between its files.
    if (WasOn)
        Calendar.EnableControls();
    else
        Calendar.DisableControls();
}

namespace {

// Reads a calendar file into the calendar. A missing file holds nothing;
// an unreadable one is false with the reason, the calendar unchanged.
bool ReadCalendarCacheFile(TSymbianCalendar &calendar, const QString &fileName, TCalendarSet types,
                           TChangedMark mark, bool merge, TFileContents *contents, QString *error)
{
    if (!QFileInfo::exists(fileName))
        return true;
    QByteArrayList lines;
    // The whole file is read before the loader or any entry touches the calendar; this order is
    // what leaves the calendar unchanged when reading fails.
    try {
        LoadStringListFromCacheFile(fileName, calendar.KeyText, &lines);
    } catch (...) {
        QString why = Zandrel::CurrentExceptionMessage();
        if (why.isEmpty())
            why = QStringLiteral("not a calendar file");
        return Fail(error, QStringLiteral("\"%1\" could not be read: %2").arg(QDir::toNativeSeparators(fileName), why));
    }

    // A merge looks for duplicates with MatchPhoneIds off, while a plain load keeps the calendar's
    // own setting. The loader has to live to the end of the function, so that the marking pass
    // after the loop also runs with the change reports off.
    TCalendarFileLoader loader(calendar, merge ? false : calendar.MatchPhoneIds);
    for (int type = 1; type <= 5; ++type) {
        const QByteArrayList records = RecordsOfLine(lines, type);
        // Noted before the type filter below, so the caller also learns of records it did not ask
        // to load. Types 1, 3 and 4 count as calendar and type 2 as to-do; type 5 sets neither
        // flag.
        if (contents && !records.isEmpty()) {
            if (type == 2)
                contents->HasToDo = true;
            else if (type != 5)
                contents->HasCalendar = true;
        }
        if (!types.Has(type))
            continue;
        for (const QByteArray &text : records) {
            auto entry = T7650CalendarBasicEntry::Create(ClassOfType(type), &calendar);
            const TRecordText record = TRecordText::FromCommaText(text);
            entry->LoadFromRecord(record);
            // Comes after LoadFromRecord, so the mark chosen here replaces whatever loading the
            // record left on the entry.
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
            // Done before the duplicate search and before AddEntry, so both see the entry without
            // its ID and UID.
            if (calendar.ClearIdsOnLoad) {
                entry->SetID(0);
                entry->SetStrUid(QByteArray());
            }
            if (merge) {
                T7650CalendarBasicEntry *duplicate = nullptr;
                // The calendar's own entry wins: it is marked changed and handed to RestoreEntry,
                // while the one read from the file is destroyed when the loop continues.
                if (calendar.FindDuplicate(entry.get(), &duplicate) >= 0) {
                    duplicate->SetChanged(true);
                    calendar.RestoreEntry(duplicate);
                    continue;
                }
            }
            calendar.AddEntry(std::move(entry));
        }
    }
    // Marks more than what was just read: entries of the asked types that were in the calendar
    // before the load become changed too, and so do duplicates kept by a merge. A missing file
    // returned earlier and marks nothing.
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

// With `markChanged` false the marks stored in the file are cleared, not kept;
// LoadFromFileAsStored is the call that keeps them.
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
    // Written on failure as well, when both are false, so the caller's variables have a value
    // after every call. Either pointer may be null.
    if (hasCalendar)
        *hasCalendar = contents.HasCalendar;
    if (hasToDo)
        *hasToDo = contents.HasToDo;
    return loaded;
}

// There is no choice of mark here: a merge marks as changed both the entries it takes in and those
// of the asked types already in the calendar.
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
    // Collected apart from `error`, so that the message the caller gets can name the file around
    // it. Any result other than Saved counts as a failure.
    QString reason;
    if (Zandrel::SaveFileAtomically(fileName, write, &reason) == Zandrel::SaveResult::Saved)
        return true;
    return Fail(error,
                QStringLiteral("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(fileName), reason));
}

namespace {

// Builds one line per type, in type order, with the records in the order of `entries`. Entries of
// types 3, 1 and 3 give two lines: "1=" with one record, then "3=" with two. A type without
// entries gets no line, which RecordsOfLine reads back as no records. Null pointers are skipped.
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

// The pointers are borrowed from the calendar, so the list is good only until entries are removed
// from it.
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

// The new file is built from the calendar alone: types left out of `types` are not carried over
// from an existing file of that name.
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
    // An empty selection is a success that writes nothing, so an existing file of that name stays
    // as it is.
    if (entries.empty())
        return true;
    return WriteFileAtomically(
        fileName,
        [this, &entries](QIODevice &device, QString *why) { return SaveEntriesToDevice(device, entries, why); },
        error);
}

// ---- to-do lists ----

bool TSymbianCalendar::SaveTodoListsToDevice(QIODevice &device, QString *error)
{
    // Unlike the entry files, this is written straight to the device, without KeyText. Two lists
    // give the lines "0=" and "1=", each followed by its list's text and a line end.
    QByteArray text;
    for (int i = 0; i < GetTodoListCount(); ++i)
        text += QByteArray::number(i) + '=' + TodoLists[size_t(i)]->SaveToString() + "\r\n";
    QString reason;
    if (Zandrel::WriteAllTo(device, text, &reason))
        return true;
    return Fail(error, reason);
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
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("\"%1\" could not be read: %2")
                               .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArrayList lines = CacheFileLines(file.readAll());
    const bool wasOn = ControlsOn;
    ControlsOn = false;
    for (const QByteArray &line : lines) {
        // The number before '=' is not used: lists are added in the order of their lines. A line
        // without '=' is skipped and does not fail the load.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        auto list = std::make_unique<TSymbianCalendarTodoList>();
        list->LoadFromString(line.sliced(eq + 1));
        // Set after LoadFromString, so each list read from disk counts as changed whatever its
        // text said.
        list->SetChanged(true);
        AddTodoList(std::move(list));
    }
    ControlsOn = wasOn;
    return true;
}

// ---- the phone's cache folder ----

QString TSymbianCalendar::CacheFileName(const QString &folder, int entryType)
{
    // Type 3 gives "Calendar3.dat" in the folder. Type 0 would give the name of the to-do lists'
    // file, so pass only 1 to 5.
    return QDir(folder).filePath(QStringLiteral("Calendar%1.dat").arg(entryType));
}

// Reads one file per asked type and goes on after a failure, so one bad file does not keep the
// others from loading. False therefore means that at least one file was not read, not that the
// calendar is empty; `error` then has one reason per line.
bool TSymbianCalendar::LoadFromDisk(const QString &folder, TCalendarSet types, bool asStored, QString *error)
{
    const bool wasOn = ControlsOn;
    ControlsOn = false;
    QStringList failures;
    const auto loadOne = [&](const QString &fileName, const std::function<bool(QString *)> &load) {
        QString why;
        if (load(&why))
            return;
        failures << why;
        // A save would write over what a later run, or a person, may still
        // recover: keep the file aside, and when that fails, refuse to save
        // over it.
        if (SetAsideUnreadableFile(fileName, why).isEmpty() && QFileInfo::exists(fileName))
            UnreadableFiles << QFileInfo(fileName).absoluteFilePath();
    };
    for (int type = 1; type <= 5; ++type) {
        if (!types.Has(type))
            continue;
        const QString fileName = CacheFileName(folder, type);
        loadOne(fileName, [&](QString *why) {
            // Each file is asked only for its own type, so records of another type in it are
            // ignored. Unless `asStored` is set, everything loaded is marked changed.
            return asStored ? LoadFromFileAsStored(fileName, TCalendarSet{type}, why)
                            : LoadFromFile(fileName, TCalendarSet{type}, true, why);
        });
        // The to-do lists have no type of their own and travel with type 2, here and in
        // SaveToDisk.
        if (type == 2) {
            const QString listsName = QDir(folder).filePath(TodoListsFileName);
            loadOne(listsName, [&](QString *why) { return LoadTodoLists(listsName, why); });
        }
    }
    ControlsOn = wasOn;
    // Set even when a file failed; a bad file still in its place is remembered in UnreadableFiles,
    // not by this flag.
    Saved = true;
    if (failures.isEmpty())
        return true;
    CallLogger.Log(QStringLiteral("Calendar cache not read: %1").arg(failures.join(QStringLiteral("; "))));
    return Fail(error, failures.join(QLatin1Char('\n')));
}

// Writes the asked types in order and stops at the first failure. If type 3 fails out of 1 to 5,
// files 1 and 2 are already new, while 4 and 5 are not tried.
bool TSymbianCalendar::SaveToDisk(const QString &folder, TCalendarSet types, QString *error)
{
    const auto saveOne = [&](const QString &fileName, const std::function<bool(QString *)> &save) {
        // The same absolute form that LoadFromDisk stores; with another spelling of the path the
        // file would not be found in UnreadableFiles and would be written over.
        const QString path = QFileInfo(fileName).absoluteFilePath();
        if (UnreadableFiles.contains(path)) {
            // Tries once more to move the unread file aside. Only if it still exists and cannot be
            // moved is the save refused.
            if (QFileInfo::exists(fileName) && SetAsideUnreadableFile(fileName, QStringLiteral("not read at load")).isEmpty())
                return Fail(error, QStringLiteral("\"%1\" could not be read and is kept; the calendar was not saved.")
                                       .arg(QDir::toNativeSeparators(fileName)));
            // The old file has been moved or is gone, so nothing is left to protect: the path is
            // forgotten and this save and later ones write normally.
            UnreadableFiles.removeAll(path);
        }
        return save(error);
    };
    for (int type = 1; type <= 5; ++type) {
        if (!types.Has(type))
            continue;
        const QString fileName = CacheFileName(folder, type);
        bool saved = saveOne(fileName, [&](QString *why) { return SaveToFile(fileName, TCalendarSet{type}, why); });
        // The lists are written only after the to-dos themselves, and a failure of either counts
        // as a failure of type 2.
        if (saved && type == 2) {
            const QString listsName = QDir(folder).filePath(TodoListsFileName);
            saved = saveOne(listsName, [&](QString *why) { return SaveTodoLists(listsName, why); });
        }
        if (!saved) {
            // The edits are not on disk: the phone has to save again.
            Saved = false;
            return false;
        }
    }
    // Reached only when every asked type has been written, since a failure returns from inside the
    // loop.
    Saved = true;
    return true;
}
