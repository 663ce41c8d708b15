#pragma once
// Texts of the gallery's commands that depend only on their numbers, so the
// commands and their tests share one wording.

#include <QString>
#include <QStringList>

// The report after adding files of file-model kind 1 to 3: `written` of
// `chosen`; empty when nothing was written, for then no report is shown.
QString GalleryAddedText(int fileModelKind, int written, int chosen);

// The file service's status as the user reads it: nothing for 0 and 1
// (done; gone counts as done), "The file locked or already in use." for 14
// and 22, the drive of `path` ("E:") being read-only or not accessible for
// 18 and 21, the bad-name text for 28, and "Unknown error." for the rest,
// 11 and 12 among them, which each command words or accepts itself.
QString GalleryStatusReason(int status, const QString &path);

// One file a write to the phone could not put there: its name and the
// reason; 26 is a full drive.
QString GalleryWriteFailureLine(int status, const QString &name, const QString &path);
// A file the phone would not give to a read (it refused its blocks, or no
// longer has it), with the reason.
QString GalleryReadFailureLine(int status, const QString &name, const QString &path);
// Why something could not be written into `path` (a file, a new folder):
// the phone's "disk full" belongs to writes only, and a status that means
// success elsewhere is no reason.
QString GalleryWriteReason(int status, const QString &path);
// The same for a file that could not be moved into the folder `path`.
QString GalleryMoveFailureLine(int status, const QString &name, const QString &path);
// A file moved into the folder `path` whose source the phone would not
// delete: the move became a copy.
QString GalleryMoveSourceStaysLine(int status, const QString &name, const QString &path);

// A step whose answer the lost link took along: the phone may have carried
// it out, and the folder is read again at the next connection.
QString GalleryRenameLostText(const QString &oldName, const QString &newName);
// A file the phone answered "not found" for on its rename: it is gone.
QString GalleryRenameGoneText(const QString &oldName);
QString GalleryMoveSourceLostText(const QString &name, const QString &path);
// A file whose move into `path` lost the phone's answer on the way: it may
// be there, `over` a file of its name, and (`copied` across drives, where
// the source goes only after) stays where it was.
QString GalleryMoveLostText(const QString &name, const QString &path, bool over, bool copied);
QString GalleryDeleteLostText(const QString &name);
// A folder deleted file by file whose delete lost an answer on the way.
QString GalleryFolderDeleteLostText(const QString &path);
QString GalleryCreateLostText(const QString &path);
// A name that is no single component of a phone path ("..", ".", one with
// a separator); empty for a good name.
QString GalleryBadNameText(const QString &name);

// Why a delete of `status` failed: "The file locked or already in use." for
// 14 and 22, else "Unknown error."; empty for a success (0 or 1).
QString GalleryDeleteReason(int status);
// One file or folder the phone would not delete, with its reason: a file
// `onRom` names its read-only drive.
QString GalleryDeleteFailureLine(int status, const QString &path, bool onRom);
// A folder deleted item by item that the phone refused midway: the item it
// would not delete (the folder itself or one inside it) and why.
QString GalleryFolderDeleteRefusedText(const QString &folder, const QString &item, int status);
// The question before a folder is deleted from the folder tree, which
// shows the files of one kind only: the files of other kinds it holds go
// with it, so their number is named when there are any.
QString GalleryDeleteFolderQuestion(int otherFiles);
// The question for a folder whose contents the phone would not list.
QString GalleryDeleteUnreadFolderQuestion();
// The progress text of a delete of several items.
QString GalleryDeleteProgressText(int processed, int count, int deleted);

// The error box of a folder the phone would not make at `path`: the drive
// for 18 and 21, the bad-name text for 28, else "Cannot create" with the
// phone's reason (GalleryWriteReason); empty for a success (0 or 11).
QString GalleryCreateErrorText(int status, const QString &path);

// The error box of a rename through the rename dialog: the old name with
// the "already exists" text of a file or folder for 11, the folder's drive
// for 18 and 21, the bad-name text for 28, a file's GalleryRenameGoneText
// for 1, else "Cannot rename" with the typed name and "Unknown error.";
// empty for a success (0, or 1 for a folder, made under the new name).
QString GalleryRenameDialogErrorText(int status, bool folder, const QString &oldName, const QString &typedName,
                                     const QString &path);

// A number with its digits in threes from the right, parted by blanks:
// "1 234 567".
QString GroupDigits(qint64 value);
