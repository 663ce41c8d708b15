// The vdir calendar store: its folders, their files and the items in them.

#include "platform/calendar/DesktopCalendarStore.h"
#include "platform/calendar/ICalendarNesting.h"

#include "platform/DesktopContactStore.h"
#include "platform/DesktopContacts.h"
#include "platform/DesktopFileReads.h"
#include "platform/FileBatch.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace Zandrel {

namespace {

// The folder names the store falls back on. FolderNames offers both even when neither is on disk,
// and PickFolder compares against them to settle the kind of an empty folder, so a new name here
// changes all of those places at once.
const QString DefaultCalendarName = QStringLiteral("default");
const QString DefaultTaskName = QStringLiteral("tasks");

// The suffix matches in any letter case, so "Trip.ICS" counts and ".trip.ics" does not. The folder
// listing and the names of a selection both pass through this check.
bool IsCalendarFileName(const QString &name)
{
    return !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

// A name from outside (the chooser, the calendar window) taken as one
// component of a path, never more.
bool IsSingleComponent(const QString &name)
{
    // Both slash kinds are refused, as are the two dot names and a null character, because the
    // callers join the name to a folder with QDir::filePath. "a..b" passes, while "../a" fails on
    // its slash.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A file of the name exists, or waits in the batch to be put in place.
bool FileNameTaken(const QString &path)
{
    // A file waiting in a batch is not on disk yet. Without the second test, two new items with
    // the same UID saved in one batch would both be given the same name, and the later one would
    // take the place of the earlier.
    const TFileBatch *batch = TFileBatch::Current();
    return QFileInfo::exists(path) || (batch && batch->Holds(path));
}

QString NewFileName()
{
    // A random UUID makes a clash so unlikely that the callers do not test this name against the
    // folder.
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ics");
}

// One line of a file as it stands, with its folded continuations and its
// line end, and the name it begins with.
struct TRawLine
{
    // Kept byte for byte: the Bytes of all lines put together give the text again exactly, which
    // is what lets the merge copy untouched lines without altering them.
    QByteArray Bytes;
    QByteArray Name;  // upper case, before the first ":" or ";"
    // Also put in upper case, so it serves for comparing component names such as VEVENT and is not
    // fit to be written back to a file.
    QByteArray Value; // after the first ":", unfolded and trimmed
};

// Splits the text in two passes: first into lines with their continuations attached, then each
// line into its name and value. "begin:vevent" gives the name BEGIN and the value VEVENT;
// "DTSTART;TZID=X:2024" gives the name DTSTART, cut at the semicolon, and the value 2024. A line
// without a colon has an empty value.
QList<TRawLine> RawLinesOf(const QByteArray &text)
{
    QList<TRawLine> lines;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        // The line end stays with its line. A last line without one runs to the end of the text.
        end = end < 0 ? text.size() : end + 1;
        const QByteArray physical = text.mid(at, end - at);
        at = end;
        // A line that begins with a space or tab continues the one before it. At the very start of
        // the text there is nothing to continue, so it stands as a line of its own.
        if (!lines.isEmpty() && (physical.startsWith(' ') || physical.startsWith('\t'))) {
            lines.last().Bytes += physical;
            continue;
        }
        lines.append({physical, {}, {}});
    }
    for (TRawLine &line : lines) {
        QByteArray unfolded = line.Bytes;
        // The CRLF forms go first. Were "\n " replaced before "\r\n ", a stray carriage return
        // would stay in the middle of the unfolded text.
        unfolded.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
        unfolded = unfolded.trimmed();
        qsizetype cut = 0;
        while (cut < unfolded.size() && unfolded.at(cut) != ':' && unfolded.at(cut) != ';')
            ++cut;
        line.Name = unfolded.left(cut).trimmed().toUpper();
        const qsizetype colon = unfolded.indexOf(':');
        line.Value = colon < 0 ? QByteArray() : unfolded.mid(colon + 1).trimmed().toUpper();
    }
    return lines;
}

// The kinds of component that count as items. The merge finds an item by counting these, so the
// set has to agree with what the parsed calendar and its siblings are made from, or positions
// would point at the wrong item.
bool IsItemKind(const QByteArray &name)
{
    return name == "VEVENT" || name == "VTODO" || name == "VJOURNAL";
}

} // namespace

// Carries the differences between `before` and `after` into `original` and leaves the rest of its
// bytes alone. Both items are cut into named pieces, the names whose pieces differ are collected,
// and only the lines of those names are replaced, in their old place where they have one.
// `position` counts the items of the first calendar from 0. Where the item cannot be found in the
// text, the result is `after` written out whole.
QByteArray MergeCalendarFile(const QByteArray &original, const TICalendar &before, const TICalendar &after,
                             bool *changed, int position)
{
    const TICalendar::TItemPieces old = before.ItemPieces();
    const TICalendar::TItemPieces now = after.ItemPieces();
    QMap<QByteArray, QByteArrayList> oldByName;
    QMap<QByteArray, QByteArrayList> newByName;
    // The map sorts by name, so the order in which `after` first shows each name is kept here for
    // writing the pieces that have no old place.
    QByteArrayList newOrder;
    for (const auto &[name, text] : old.Pieces)
        oldByName[name].append(text);
    for (const auto &[name, text] : now.Pieces) {
        if (!newByName.contains(name))
            newOrder.append(name);
        newByName[name].append(text);
    }
    // The union of both key sets is needed: a removed property is found only among the old names
    // and an added one only among the new, and a missing name compares as an empty list. All
    // pieces of a name are compared together, so two CATEGORIES against one marks the name and
    // rewrites the whole group.
    QSet<QByteArray> differing;
    for (const QByteArray &name : oldByName.keys() + newByName.keys())
        if (oldByName.value(name) != newByName.value(name))
            differing.insert(name);
    // A difference in these two alone is no change: if only LAST-MODIFIED differs, `differing`
    // minus the stamps is empty and the original is returned. Once something else differs too,
    // they stay in `differing` and are written with it.
    const QSet<QByteArray> stamps{"DTSTAMP", "LAST-MODIFIED"};
    const bool any = old.Rest != now.Rest || !(differing - stamps).isEmpty();
    if (changed)
        *changed = any;
    if (!any)
        return original;
    // A difference outside the named pieces has no line here to be put on, so the calendar is
    // written out as a whole.
    if (old.Rest != now.Rest)
        return after.ToBytes();

    // The item's lines: from its BEGIN to its END, in the first calendar.
    const QList<TRawLine> lines = RawLinesOf(original);
    // Line indexes of the item's BEGIN and END; -1 means not found.
    qsizetype begin = -1;
    qsizetype end = -1;
    int depth = 0;
    bool inCalendar = false;
    for (qsizetype i = 0; i < lines.size() && end < 0; ++i) {
        const TRawLine &line = lines.at(i);
        if (line.Name == "BEGIN") {
            // `depth` is the number of components open before this line, so the items of a
            // calendar begin at depth 1 and an alarm within one at depth 2. `position` goes down
            // only when an item kind is met there: with a VEVENT, a VTODO and a VEVENT and
            // position 2, it is tested as 2, 1 and 0, and the third is taken. A VTIMEZONE is not
            // counted.
            if (depth == 0 && line.Value == "VCALENDAR")
                inCalendar = true;
            else if (depth == 1 && inCalendar && begin < 0 && IsItemKind(line.Value) && position-- == 0)
                begin = i;
            ++depth;
        } else if (line.Name == "END") {
            // Lowered before the test, so the item's own END is seen at depth 1 while the END of
            // an alarm inside it leaves depth 2.
            --depth;
            if (depth == 1 && begin >= 0)
                end = i;
            // The first calendar has closed without the item being reached. Later calendars in the
            // file are not searched.
            if (depth <= 0 && begin < 0)
                return after.ToBytes();
        }
    }
    if (begin < 0 || end < 0)
        return after.ToBytes();

    // New text follows the line ends of the file: a single CRLF in the original keeps CRLF,
    // otherwise they become plain LF.
    const bool crlf = original.contains("\r\n");
    const auto written = [crlf](const QByteArray &text) {
        QByteArray bytes = text;
        if (!crlf)
            bytes.replace("\r\n", "\n");
        return bytes;
    };
    // Names already written. All new pieces of a name go out together at its first old line; later
    // old lines of that name find it here and write nothing. A name that `after` no longer has
    // yields no text, which is how a removed property disappears.
    QSet<QByteArray> done;
    const auto writeName = [&](QByteArray &out, const QByteArray &name) {
        if (done.contains(name))
            return;
        done.insert(name);
        for (const QByteArray &text : newByName.value(name))
            out += written(text);
    };
    bool propertiesPlaced = false;
    // Writes the changed properties not yet written, once, ahead of the item's first component, or
    // before its END if it has none. This keeps properties from landing behind an alarm. A changed
    // property whose old line comes after a component is moved up here as well.
    const auto placeNewProperties = [&](QByteArray &out) {
        if (propertiesPlaced)
            return;
        propertiesPlaced = true;
        for (const QByteArray &name : newOrder)
            if (differing.contains(name) && !name.startsWith("BEGIN:"))
                writeName(out, name);
    };
    QByteArray out;
    for (qsizetype i = 0; i <= begin; ++i)
        out += lines.at(i).Bytes;
    for (qsizetype i = begin + 1; i < end; ++i) {
        const TRawLine &line = lines.at(i);
        if (line.Name == "BEGIN") {
            // A component of the item, whole to its END.
            qsizetype last = i;
            // Counts nested BEGIN and END lines to find the END that closes this component. If
            // there is none before the item's end, `last` stops at `end`, and the copy below stops
            // there too, so the item's END line is not written twice.
            for (int inner = 0; last < end; ++last) {
                if (lines.at(last).Name == "BEGIN")
                    ++inner;
                else if (lines.at(last).Name == "END" && --inner == 0)
                    break;
            }
            placeNewProperties(out);
            const QByteArray name = "BEGIN:" + line.Value;
            if (differing.contains(name)) {
                writeName(out, name);
            } else {
                for (qsizetype k = i; k <= last && k < end; ++k)
                    out += lines.at(k).Bytes;
            }
            // Skips to the component's END. Its inner lines must not reach the property test
            // below, since an alarm can have a DESCRIPTION of its own that is not the item's.
            i = last;
            continue;
        }
        if (differing.contains(line.Name)) {
            writeName(out, line.Name);
            continue;
        }
        out += line.Bytes;
    }
    placeNewProperties(out);
    // What remains are components of a kind the item did not have before, such as a first alarm.
    // Kinds already replaced in place are in `done` and are passed over.
    for (const QByteArray &name : newOrder)
        if (differing.contains(name) && name.startsWith("BEGIN:"))
            writeName(out, name);
    for (qsizetype i = end; i < lines.size(); ++i)
        out += lines.at(i).Bytes;
    return out;
}

// Writes through the current batch if there is one, in which case the file may be put in place
// only when that batch commits; otherwise the write is committed before returning. On failure
// `error` gets a message with the path and the reason.
bool WriteCalendarFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QCoreApplication::translate("DesktopCalendar", "Cannot write %1: %2")
                         .arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QCoreApplication::translate("DesktopCalendar", "the folder cannot be made"));
    QString why;
    if (TFileBatch *batch = TFileBatch::Current())
        return batch->Write(path, bytes, &why) || fail(why);
    // A batch of one: its temporary file is named as an export's, so that
    // what a killed write leaves is cleared by the next one.
    TFileBatch single;
    return (single.Write(path, bytes, &why) && single.Commit(&why)) || fail(why);
}

// ---- items

TDesktopCalendarItem::TDesktopCalendarItem(std::unique_ptr<TICalendar> calendar, const QString &defaultFolder,
                                           TFileNameCheck isSafeFileName)
    : TMappedCalendarItem(std::move(calendar)), DefaultFolder(defaultFolder), IsSafeFileName(std::move(isSafeFileName))
{
}

// An item read from a file. `bytes` is shared by all items of that file, and `position` is this
// item's place among them, which must match the order of TICalendar::Siblings.
TDesktopCalendarItem::TDesktopCalendarItem(std::unique_ptr<TICalendar> calendar, const QString &path,
                                           TFileNameCheck isSafeFileName, std::shared_ptr<QByteArray> bytes,
                                           int position)
    : TMappedCalendarItem(std::move(calendar)),
      Path(path),
      IsSafeFileName(std::move(isSafeFileName)),
      Bytes(std::move(bytes)),
      Position(position)
{
}

// Returns false so that a caller can keep the reason and leave in one statement.
bool TDesktopCalendarItem::Fail(const QString &why)
{
    Error = why;
    return false;
}

QString TDesktopCalendarItem::FileNameIn(const QString &folder) const
{
    // The UID makes the name only if it passes each test. A UID "a/b" gives "a/b.ics", which is no
    // single component, and an empty UID gives ".ics", which begins with a dot; both get a random
    // name instead. With no check supplied, the random name is used as well.
    const QString byUid = QString::fromUtf8(Calendar->Uid()) + QStringLiteral(".ics");
    if (IsSafeFileName && IsSafeFileName(byUid) && IsSingleComponent(byUid) && !byUid.startsWith(QLatin1Char('.'))
        && !FileNameTaken(QDir(folder).filePath(byUid)))
        return byUid;
    return NewFileName();
}

// Writes a new item whole and merges an existing one into the text of its file. Path and Bytes are
// set only after the write succeeded, so a failed save of a new item leaves it new and can be
// tried again.
bool TDesktopCalendarItem::Save()
{
    Error.clear();
    if (Path.isEmpty() && DefaultFolder.isEmpty())
        return Fail(QCoreApplication::translate("DesktopCalendar", "There is no calendar folder to save to"));
    // A file of the user's changes only where the item's members did; one
    // they did not change at all is not written.
    std::unique_ptr<TICalendar> before = ItemAsRead();
    QByteArray bytes;
    if (before) {
        // The merge runs twice. The first run only asks whether anything changed, because stamping
        // must wait for that answer; the second takes the new stamps into the text.
        bool changed = false;
        MergeCalendarFile(*Bytes, *before, *Calendar, &changed, Position);
        if (!changed)
            return true;
        Calendar->Stamp();
        bytes = MergeCalendarFile(*Bytes, *before, *Calendar, nullptr, Position);
    } else {
        Calendar->Stamp();
        bytes = Calendar->ToBytes();
    }
    const QString path = Path.isEmpty() ? QDir(DefaultFolder).filePath(FileNameIn(DefaultFolder)) : Path;
    if (!WriteCalendarFile(path, bytes, &Error))
        return false;
    Path = path;
    // Assigned through the pointer, not replaced: the other items of the file hold the same bytes,
    // and their next save has to build on this text or it would undo this one.
    if (Bytes)
        *Bytes = bytes;
    else
        Bytes = std::make_shared<QByteArray>(bytes);
    return true;
}

// Parses the item anew from the shared bytes, as the state that Save compares with. Position 0 is
// the parsed calendar itself and position n its sibling n-1, so position 2 is others[1]. Null for
// a new item, or when the bytes no longer yield an item there; Save then writes the calendar
// whole.
std::unique_ptr<TICalendar> TDesktopCalendarItem::ItemAsRead() const
{
    if (Path.isEmpty() || !Bytes || Bytes->isEmpty())
        return nullptr;
    std::unique_ptr<TICalendar> first = TICalendar::Parse(*Bytes);
    if (!first || Position == 0)
        return first;
    std::vector<std::unique_ptr<TICalendar>> others = first->Siblings();
    if (size_t(Position) > others.size())
        return nullptr;
    return std::move(others[size_t(Position - 1)]);
}

bool TDesktopCalendarItem::Move(IDesktopCalendarFolder &folder)
{
    Error.clear();
    // Only this store's folder class has a path on disk to move to.
    auto *target = dynamic_cast<TDesktopCalendarFolder *>(&folder);
    if (!target)
        return Fail(QCoreApplication::translate("DesktopCalendar", "The folder is not one of the calendar folders"));
    if (Path.isEmpty())
        return Fail(QCoreApplication::translate("DesktopCalendar", "The item has not been saved"));
    // A file still waiting in a batch is not in its place yet to be moved.
    if (TFileBatch *batch = TFileBatch::Current(); batch && batch->Holds(Path)) {
        QString why;
        // Commits the whole batch, not just this file, so the other files waiting in it are put in
        // place too.
        if (!batch->Commit(&why))
            return Fail(QCoreApplication::translate("DesktopCalendar", "Cannot write %1: %2")
                            .arg(QDir::toNativeSeparators(Path), why));
    }
    const QFileInfo source(Path);
    // Already in that folder: success, with the file left alone.
    if (QDir(source.absolutePath()) == QDir(target->Path()))
        return true;
    if (!QDir().mkpath(target->Path()))
        return Fail(QCoreApplication::translate("DesktopCalendar", "Cannot make the folder %1")
                        .arg(QDir::toNativeSeparators(target->Path())));
    // The file keeps its name unless the target has one like it. QFile::rename does not overwrite,
    // so a taken name would make the move fail.
    QString destination = QDir(target->Path()).filePath(source.fileName());
    if (QFileInfo::exists(destination))
        destination = QDir(target->Path()).filePath(NewFileName());
    QFile file(Path);
    if (!file.rename(destination))
        return Fail(QCoreApplication::translate("DesktopCalendar", "Cannot move %1: %2")
                        .arg(QDir::toNativeSeparators(Path), file.errorString()));
    Path = destination;
    return true;
}

// ---- folders

TDesktopCalendarFolder::TDesktopCalendarFolder(const QString &path, int emptyType, TFileNameCheck isSafeFileName,
                                               const QStringList &only, bool selection,
                                               const IDesktopCalendarStore::TReadProgress &progress)
    : FolderPath(path), ItemType(emptyType == dtTaskItem ? dtTaskItem : dtAppointmentItem)
{
    QStringList names = only;
    // A selection is read in the order it was given. An empty one reads nothing, rather than the
    // whole folder.
    if (!selection) {
        names = QDir(path).entryList(QDir::Files);
        // File-name order by character code, the same on every machine.
        std::sort(names.begin(), names.end());
    }
    // libical's time grows faster than a file: the files are read and
    // parsed on a worker, and the items are made here once it is done.
    struct TParsed
    {
        QString File;
        std::unique_ptr<TICalendar> Calendar;
        QByteArray Bytes;
    };
    std::vector<TParsed> parsed;
    // Counted by the worker, asked on this thread, which serves the cancel.
    std::atomic<int> done = 0;
    std::atomic<bool> cancelled = false;
    // The worker alone fills `parsed` and `Skipped`; the second function touches just the two
    // atomics and the number of names. The code after the call relies on the worker being
    // finished.
    RunOffTheEventThread(
        [&] {
            for (const QString &name : names) {
                if (cancelled)
                    break;
                // Counted before the name is tested, so files that are passed over still move the
                // progress on towards the total.
                ++done;
                if (!IsSingleComponent(name) || !IsCalendarFileName(name))
                    continue;
                const QString file = QDir(path).filePath(name);
                const std::optional<QByteArray> bytes = ReadDesktopFile(file, Skipped);
                if (!bytes)
                    continue;
                // Tested on the raw bytes before the parser gets them, so that a file nested too
                // deep is never handed to it.
                if (ICalendarNestsDeeperThan(*bytes)) {
                    Skipped << QCoreApplication::translate("DesktopCalendar",
                                                           "%1 was skipped: its components nest deeper than the %2 "
                                                           "levels a calendar file may have")
                                   .arg(QDir::toNativeSeparators(file))
                                   .arg(ICalendarNestingLimit);
                    continue;
                }
                QString why;
                bool refused = false;
                if (std::unique_ptr<TICalendar> calendar = TICalendar::Parse(*bytes, &why, &refused)) {
                    parsed.push_back({file, std::move(calendar), *bytes});
                    // The items of a second calendar object behind the
                    // first would be lost without a word.
                    if (const qsizetype objects = bytes->toUpper().count("BEGIN:VCALENDAR"); objects > 1)
                        Skipped << QCoreApplication::translate("DesktopCalendar",
                                                               "%1 holds %2 calendars one after the other; only the "
                                                               "items of the first were read")
                                       .arg(QDir::toNativeSeparators(file))
                                       .arg(objects);
                }
                else if (refused) // a file that simply holds no item is no news
                    Skipped << QCoreApplication::translate("DesktopCalendar", "%1 was skipped. %2")
                                   .arg(QDir::toNativeSeparators(file), why);
            }
        },
        [&] {
            // The progress function returns false to cancel. The worker sees the flag before its
            // next file, so the file in hand is still finished.
            if (progress && !cancelled && !progress(done, int(names.size())))
                cancelled = true;
        });
    if (cancelled) {
        // A folder read in part would show a part as the whole.
        parsed.clear();
        Skipped << QCoreApplication::translate("DesktopCalendar", "The reading of %1 was cancelled")
                       .arg(QDir::toNativeSeparators(path));
    }
    for (TParsed &one : parsed)
        TakeItemsOf(one.File, std::move(one.Calendar), one.Bytes, isSafeFileName);
    // The kind of a folder comes from what it holds: tasks alone make it a task folder, any event
    // makes it a calendar, and journals have no say. With 3 tasks and 1 event it is a calendar and
    // the tasks are dropped below. With neither, the kind given by the caller stands.
    int events = 0;
    int tasks = 0;
    for (const auto &item : Items)
        if (!item->File().IsJournal())
            ++(item->File().IsTask() ? tasks : events);
    if (events + tasks > 0)
        ItemType = tasks > 0 && events == 0 ? dtTaskItem : dtAppointmentItem;
    // A selection keeps the items of every kind, since the user pointed at those files.
    if (selection)
        return;
    // A folder shows the items of its kind; the other kind's items of a
    // shared collection stay in their files untouched.
    const bool wantTasks = ItemType == dtTaskItem;
    std::erase_if(Items, [wantTasks](const auto &item) {
        return item->File().IsJournal() || item->File().IsTask() != wantTasks;
    });
}

void TDesktopCalendarFolder::TakeItemsOf(const QString &file, std::unique_ptr<TICalendar> first,
                                         const QByteArray &bytes, const TFileNameCheck &isSafeFileName)
{
    // The siblings are asked for before `first` is moved into the list. Putting it at the front
    // gives the order that ItemAsRead counts by.
    std::vector<std::unique_ptr<TICalendar>> all = first->Siblings();
    all.insert(all.begin(), std::move(first));
    const auto shared = std::make_shared<QByteArray>(bytes);
    std::vector<std::unique_ptr<TDesktopCalendarItem>> items;
    std::vector<std::unique_ptr<TDesktopCalendarItem>> changed;
    int position = 0;
    for (std::unique_ptr<TICalendar> &calendar : all) {
        // Changed occurrences take a position too. They are components of the file like the
        // others, and leaving them out would shift the place of each item behind them.
        auto item =
            std::make_unique<TDesktopCalendarItem>(std::move(calendar), file, isSafeFileName, shared, position++);
        (item->File().Text("RECURRENCE-ID").isEmpty() ? items : changed).push_back(std::move(item));
    }
    // An occurrence goes with the repeating item of its UID, wherever the
    // file holds it; one without such an item stands on its own.
    for (std::unique_ptr<TDesktopCalendarItem> &occurrence : changed) {
        // Runs after all items are sorted, so a series that stands later in the file than its
        // occurrence is still found. An empty UID matches nothing, or unrelated items without one
        // would be joined.
        const auto series = std::find_if(items.begin(), items.end(), [&occurrence](const auto &item) {
            return !item->File().Uid().isEmpty() && item->File().Uid() == occurrence->File().Uid()
                   && item->File().IsTask() == occurrence->File().IsTask() && item->IsRecurring();
        });
        if (series != items.end())
            (*series)->AddChangedOccurrence(std::move(occurrence));
        else
            items.push_back(std::move(occurrence));
    }
    for (std::unique_ptr<TDesktopCalendarItem> &item : items)
        Items.push_back(std::move(item));
}

IDesktopCalendarItem *TDesktopCalendarFolder::Item(int index)
{
    // Indexes run from 1 to Count(); anything else, 0 included, gives null. The folder keeps
    // ownership of the item.
    if (index < 1 || index > Count())
        return nullptr;
    return Items.at(size_t(index - 1)).get();
}

// ---- the store

TDesktopCalendarStore::TDesktopCalendarStore(const QString &root, TFileNameCheck isSafeFileName)
    : RootPath(QDir::cleanPath(root)), IsSafeFileName(std::move(isSafeFileName))
{
}

QString TDesktopCalendarStore::ConfiguredRoot()
{
    QString root;
    try {
        Registry registry(HKEY_CURRENT_USER);
        if (registry.OpenKeyReadOnly(QStringLiteral("Software\\Zandrel\\Desktop")))
            root = registry.ReadString(QStringLiteral("CalendarsFolder")).trimmed();
    } catch (const RegistryException &) {
        root.clear(); // a value of another type: the default applies
    }
    if (root.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
    // The value is edited by hand: "~/" is the home folder, as in a shell.
    if (root == QLatin1String("~") || root.startsWith(QLatin1String("~/")))
        root = QDir::homePath() + root.mid(1);
    // A relative value is resolved against the process's current directory. For "~/cal", mid(1)
    // leaves "/cal" to follow the home folder; "~name/cal" is not expanded and counts as relative.
    return QDir(root).absolutePath();
}

QString TDesktopCalendarStore::FolderPath(const QString &name) const
{
    return QDir(RootPath).filePath(name);
}

QStringList TDesktopCalendarStore::FolderNames() const
{
    // The default folders are added even if they are not on disk, so they can be picked before the
    // first save makes them.
    QStringList names = QDir(RootPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : {DefaultCalendarName, DefaultTaskName})
        if (!names.contains(name))
            names.append(name);
    std::sort(names.begin(), names.end());
    return names;
}

IDesktopCalendarFolder *TDesktopCalendarStore::Keep(std::unique_ptr<TDesktopCalendarFolder> folder)
{
    // The store owns the folder and hands out a plain pointer. The vector holds pointers itself,
    // so growing it does not move folders given out earlier.
    Folders.push_back(std::move(folder));
    return Folders.back().get();
}

IDesktopCalendarFolder *TDesktopCalendarStore::DefaultCalendarFolder()
{
    // The folder itself is made by the first save into it.
    if (!TDesktopContactStore::RootUsable(RootPath))
        return nullptr;
    return Keep(std::make_unique<TDesktopCalendarFolder>(FolderPath(DefaultCalendarName), dtAppointmentItem,
                                                         IsSafeFileName, QStringList(), false, ReadProgress));
}

IDesktopCalendarFolder *TDesktopCalendarStore::DefaultTaskFolder()
{
    if (!TDesktopContactStore::RootUsable(RootPath))
        return nullptr;
    return Keep(std::make_unique<TDesktopCalendarFolder>(FolderPath(DefaultTaskName), dtTaskItem, IsSafeFileName,
                                                         QStringList(), false, ReadProgress));
}

IDesktopCalendarFolder *TDesktopCalendarStore::PickFolder(int offeredType)
{
    IDesktopFolderChooser *chooser = DesktopFolderChooser();
    if (!chooser || !TDesktopContactStore::RootUsable(RootPath))
        return nullptr;
    const QStringList names = FolderNames();
    const QString name = chooser->ChooseFolder(names);
    // An empty name means nothing was chosen. Any other has to be one of those offered, so the
    // chooser cannot lead to a folder outside the list.
    if (name.isEmpty() || !names.contains(name) || !IsSingleComponent(name))
        return nullptr;
    // An empty default folder keeps its kind; any other holds what it was
    // offered as.
    int emptyType = offeredType == dtTaskItem ? dtTaskItem : dtAppointmentItem;
    if (name == DefaultCalendarName)
        emptyType = dtAppointmentItem;
    else if (name == DefaultTaskName)
        emptyType = dtTaskItem;
    return Keep(std::make_unique<TDesktopCalendarFolder>(FolderPath(name), emptyType, IsSafeFileName, QStringList(),
                                                         false, ReadProgress));
}

IDesktopCalendarFolder *TDesktopCalendarStore::Selection()
{
    IDesktopFolderChooser *chooser = DesktopFolderChooser();
    QString name;
    QStringList fileNames;
    if (!chooser || !chooser->Selection(name, fileNames))
        return nullptr;
    if (!IsSingleComponent(name) || !QDir(RootPath).exists(name))
        return nullptr;
    // Unfit names are dropped one by one and the rest are still read. If none remain, the folder
    // comes out empty.
    QStringList safe;
    for (const QString &fileName : fileNames)
        if (IsSingleComponent(fileName))
            safe.append(fileName);
    return Keep(std::make_unique<TDesktopCalendarFolder>(FolderPath(name), dtAppointmentItem, IsSafeFileName, safe,
                                                         true, ReadProgress));
}

std::unique_ptr<IDesktopCalendarItem> TDesktopCalendarStore::CreateItem(int itemType)
{
    if (itemType != dtAppointmentItem && itemType != dtTaskItem)
        return nullptr;
    const bool task = itemType == dtTaskItem;
    // Without a usable root the item is still made, with an empty folder; it can be filled in, but
    // its Save fails with a message.
    const QString folder = TDesktopContactStore::RootUsable(RootPath)
                               ? FolderPath(task ? DefaultTaskName : DefaultCalendarName)
                               : QString();
    std::unique_ptr<TICalendar> calendar = TICalendar::New(task);
    if (!calendar)
        return nullptr;
    return std::make_unique<TDesktopCalendarItem>(std::move(calendar), folder, IsSafeFileName);
}

} // namespace Zandrel

std::unique_ptr<IDesktopCalendarStore>
OpenDesktopCalendarStore(const std::function<bool(const QString &)> &isSafeFileName)
{
    using Zandrel::TDesktopCalendarStore;
    // The root is checked before libical, and null in either case tells the caller that there is
    // no calendar store to use.
    const QString root = TDesktopCalendarStore::ConfiguredRoot();
    if (!Zandrel::TDesktopContactStore::RootUsable(root))
        return nullptr;
    // Without the libical module no calendar file can be read or made.
    if (!Zandrel::TICalendar::Unavailable().isEmpty())
        return nullptr;
    return std::make_unique<TDesktopCalendarStore>(root, isSafeFileName);
}
