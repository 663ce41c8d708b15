#pragma once
// The desktop calendar store on a folder of iCalendar files (the vdir layout
// the desktop's calendar and sync tools share): the root's subfolders are the
// store's folders, "default" the default calendar and "tasks" the default
// task list; each ".ics" file holds one item, or several where another
// program wrote them together (an export, a series with changed occurrences). Layout, folder rule and the
// CalendarsFolder setting: README.md in src/platform.
//
// A folder reads its files when it is opened and keeps what it read; saving
// an item rewrites its own file and nothing else.

#include "platform/DesktopCalendar.h"
#include "platform/calendar/DesktopCalendarMapping.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Zandrel {

using TFileNameCheck = std::function<bool(const QString &)>;

// The file `original` (whose item `before` was read from it) as it is to
// hold `after`: the lines of every property and component of the item
// whose pieces (TICalendar::ItemPieces) are the same in both stay byte for
// byte, with their folding and line ends; only the others are written
// anew, where their first line stood (a new property before the item's
// first component, a new component at its end). DTSTAMP and
// LAST-MODIFIED count as changed only beside another change: `changed` is
// false, and `original` the answer, when nothing else differs. A file
// whose item cannot be found line by line is written whole from `after`.
// The item is the `position`-th VEVENT, VTODO or VJOURNAL of the file's
// first VCALENDAR (from 0), so that one of several items in a file changes
// only its own lines.
QByteArray MergeCalendarFile(const QByteArray &original, const TICalendar &before, const TICalendar &after,
                             bool *changed = nullptr, int position = 0);

// Writes `bytes` to "<path>.tmp" and renames that over `path`; the old file
// stays whole, and no ".tmp" file is left, when any step fails.
bool WriteCalendarFile(const QString &path, const QByteArray &bytes, QString *error);

class TDesktopCalendarFolder;

class TDesktopCalendarItem : public TMappedCalendarItem
{
public:
    // A new item; saving it puts it in `defaultFolder`.
    TDesktopCalendarItem(std::unique_ptr<TICalendar> calendar, const QString &defaultFolder,
                         TFileNameCheck isSafeFileName);
    // The `position`-th item (from 0) of the file `path`, read from
    // `bytes`, which the file's other items share.
    TDesktopCalendarItem(std::unique_ptr<TICalendar> calendar, const QString &path, TFileNameCheck isSafeFileName,
                         std::shared_ptr<QByteArray> bytes, int position = 0);

    bool Save() override;
    bool Move(IDesktopCalendarFolder &folder) override;
    QString ErrorString() const override { return Error; }

    // The file the item lives in; empty before its first save.
    QString FilePath() const { return Path; }

private:
    bool Fail(const QString &why);
    // This item as its file last held it; none for a new item.
    std::unique_ptr<TICalendar> ItemAsRead() const;
    // The file name for this item in `folder`: its UID when the check takes
    // it and no other file has it, else a fresh UUID.
    QString FileNameIn(const QString &folder) const;

    QString DefaultFolder;
    QString Path;
    TFileNameCheck IsSafeFileName;
    // The file as it was read or last written, shared by the items it
    // holds: a save changes only what the item's members changed in it, and
    // the next save of a neighbour starts from what this one wrote.
    std::shared_ptr<QByteArray> Bytes;
    int Position = 0;
    QString Error;
};

class TDesktopCalendarFolder : public IDesktopCalendarFolder
{
public:
    // The folder at `path`; `emptyType` is the kind it holds while it has no
    // items. With `only`, just those files, of either kind (a selection).
    // `progress` is asked while the files are read (SetReadProgress).
    TDesktopCalendarFolder(const QString &path, int emptyType, TFileNameCheck isSafeFileName,
                           const QStringList &only = {}, bool selection = false,
                           const IDesktopCalendarStore::TReadProgress &progress = {});

    int DefaultItemType() const override { return ItemType; }
    int Count() const override { return int(Items.size()); }
    IDesktopCalendarItem *Item(int index) override;
    QStringList Problems() const override { return Skipped; }

    QString Path() const { return FolderPath; }

private:
    // Every item of a file, the one read first and the others it holds;
    // an occurrence changed on its own joins its repeating item.
    void TakeItemsOf(const QString &file, std::unique_ptr<TICalendar> first, const QByteArray &bytes,
                     const TFileNameCheck &isSafeFileName);

    QString FolderPath;
    QStringList Skipped;
    int ItemType = dtAppointmentItem;
    std::vector<std::unique_ptr<TDesktopCalendarItem>> Items;
};

class TDesktopCalendarStore : public IDesktopCalendarStore
{
public:
    TDesktopCalendarStore(const QString &root, TFileNameCheck isSafeFileName);

    // The root the user set (HKEY_CURRENT_USER "Software\Zandrel\Desktop",
    // value "CalendarsFolder"), else $XDG_DATA_HOME/calendars.
    static QString ConfiguredRoot();

    IDesktopCalendarFolder *DefaultCalendarFolder() override;
    IDesktopCalendarFolder *DefaultTaskFolder() override;
    IDesktopCalendarFolder *PickFolder(int offeredType) override;
    IDesktopCalendarFolder *Selection() override;
    std::unique_ptr<IDesktopCalendarItem> CreateItem(int itemType) override;
    void SetReadProgress(TReadProgress progress) override { ReadProgress = std::move(progress); }

    QString Root() const { return RootPath; }
    QString FolderPath(const QString &name) const;
    // The names of the root's folders, "default" and "tasks" always among
    // them.
    QStringList FolderNames() const;

private:
    IDesktopCalendarFolder *Keep(std::unique_ptr<TDesktopCalendarFolder> folder);

    QString RootPath;
    TFileNameCheck IsSafeFileName;
    TReadProgress ReadProgress;
    std::vector<std::unique_ptr<TDesktopCalendarFolder>> Folders;
};

} // namespace Zandrel
