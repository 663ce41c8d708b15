#pragma once
// The lists of half-made work a phone's cache folder keeps for the next
// connection (the messages' "Messages/Unfinished.dat" and
// "Messages/InDoubt.dat", the files' "UnfinishedUploads.dat" and
// "RenamesInDoubt.dat", the contacts' "ContactCreates.dat", the calendar's
// and to-do list's "CalendarCreates.dat" and "ToDoCreates.dat"). Settling
// such a list deletes on the phone (the renames' only reads), so a
// list counts only where this program wrote it for this phone: its first
// line names the phone's IMEI and the cache folder's own identity on disk
// (device, inode and birth time). A folder installed from an archive,
// copied in or put back from elsewhere is a new folder with another
// identity, so its lists prove nothing; they are also dropped where the
// program installs or copies a folder itself.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The owner line's text for the phone `imei` with its cache folder
// `folder`; empty when the folder's identity cannot be read (nothing is
// then ever settled from the list).
QByteArray UnfinishedListOwner(const QString &imei, const QString &folder);

// The first line a list starts with (without its line end), and whether
// `line` is one for this phone and folder.
QByteArray UnfinishedListOwnerLine(const QByteArray &owner);
bool IsUnfinishedListOwnerLine(const QByteArray &line);
bool IsOwnUnfinishedList(const QByteArray &firstLine, const QByteArray &owner);

// The lines of the list `fileName` (without their line ends), read only
// from a regular file of at most `limit` bytes; false when there is none
// such (a missing file is none).
bool ReadUnfinishedListLines(const QString &fileName, qint64 limit, QList<QByteArray> &lines);

// The records of the list `fileName` (at most `limit` bytes) kept for
// `owner`: each line after the owner line, split at its TABs, goes to
// `take`, which says whether it could take the record. A list not kept
// for this owner gives none. What was passed over is told in the trace
// log, named by `what` ("calendar creates in doubt").
void ReadUnfinishedRecords(const QString &fileName, qint64 limit, const QByteArray &owner, const QString &what,
                           const std::function<bool(const QList<QByteArray> &)> &take);

// Removes the lists of half-made work from the phone folder `folder`: its
// files were made by another folder's program run (an archive, a copy).
void DropUnfinishedLists(const QString &folder);
