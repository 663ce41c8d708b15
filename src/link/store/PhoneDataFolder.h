#pragma once
// The phone cache folders: where a phone's folder lies ("Data/Phones/Symbian/
// <IMEI>" below the program folder; Windows Mobile devices under
// "WindowsMobile"), the names of the files the services keep in it, which
// folder names are phones, and the moves and copies of whole folders.
//
// An IMEI names a folder only in its valid form, 1 to 15 decimal digits: an
// IMEI comes from the phone or from an archive, and anything else could name
// a folder outside the phones folder. Phone folders are the user's alone:
// folders made here are 0700, files 0600 (SecureFolderTree).

#include "platform/Exception.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// An IMEI (or device id) that cannot name a phone folder, or a phone folder
// that cannot be made.
class EPhoneFolderError : public Zandrel::Exception
{
public:
    using Exception::Exception;
};

// ---- Files of a phone cache folder (paths relative to the folder) ----

inline constexpr char BasicInfoFileName[] = "BasicInfo.dat";
inline constexpr char BasicInfoSection[] = "BasicInfo";
inline constexpr char DefLabelsFileName[] = "DefLabels.dat";
inline constexpr char PhonebookCacheFileName[] = "PB.dat";
inline constexpr char CallerGroupsFileName[] = "CallerGroups.dat";
// The to-do lists of the calendar cache.
inline constexpr char TodoListsFileName[] = "Calendar0.dat";
inline constexpr char MessagesCacheFileName[] = "Messages/Messages.dat";
// The profiles service is handed this folder and keeps "Profiles.dat" in it.
inline constexpr char ProfilesFolderName[] = "Profiles";
inline constexpr char ProfilesCacheFileName[] = "Profiles/Profiles.dat";
inline constexpr char CallsLogFileName[] = "Callslog.dat";
// The names the phone gives the directions of its log's events.
inline constexpr char CallsLogNamesFileName[] = "CallslogNames.dat";
inline constexpr char FilesFolderName[] = "Files";
inline constexpr char FilesListFileName[] = "Files/Files.dat";
inline constexpr char SpecialFoldersFileName[] = "Files/Specials.dat";
inline constexpr char ApplicationsCacheFileName[] = "Apps.dat";
inline constexpr char ApplicationFilesFileName[] = "amFiles.dat";
// The files a write left on the phone when the link broke in its middle
// (services/files/UnfinishedUploads.h).
inline constexpr char UnfinishedUploadsFileName[] = "UnfinishedUploads.dat";
// The renames whose answer a cut link lost, settled at the next connection
// (services/files/RenamesInDoubt.h).
inline constexpr char RenamesInDoubtFileName[] = "RenamesInDoubt.dat";
// The messages a write or restore left half-made on the phone
// (services/messages/MessagesUnfinished.cpp).
inline constexpr char UnfinishedMessagesFileName[] = "Messages/Unfinished.dat";
// The message steps whose answer a cut link lost, settled at the next
// connection (services/messages/MessagesInDoubtList.cpp).
inline constexpr char MessagesInDoubtFileName[] = "Messages/InDoubt.dat";
// The contact creates whose end the cache does not know yet, settled at the
// next write (contacts/phone/n7650pbkCreates.cpp).
inline constexpr char ContactCreatesFileName[] = "ContactCreates.dat";
// The calendar's and the to-do list's creates whose end the cache does not
// know yet (services/calendar/phone/n7650agnCreates.cpp).
inline constexpr char CalendarCreatesFileName[] = "CalendarCreates.dat";
inline constexpr char ToDoCreatesFileName[] = "ToDoCreates.dat";
// When each service last read its data whole from the phone
// (link/phone/PhoneReadTimes.h).
inline constexpr char ReadTimesFileName[] = "Reads.ini";

// "Calendar<type>.dat", the calendar cache of one entry type (1 to 5).
QString CalendarCacheFileName(int entryType);

// ---- Where the phone folders lie ----

enum class TPhoneFolderKind { Symbian, WindowsMobile };

// 1 to 15 decimal digits (ASCII 0-9), nothing else.
bool IsValidIMEI(QStringView imei);
// Throws EPhoneFolderError with a readable reason when the IMEI is not valid.
void CheckIMEI(const QString &imei);

// "<ProgramDir>/Data/Phones" (or the folder SetPhonesFolder chose), and its
// "Symbian" and "WindowsMobile" folders; no trailing "/". Nothing is created.
QString PhonesFolder();
// The phones folder the program works in from now on, for the user's other
// phone-data folders; an empty folder goes back to the program's own. Only
// the phone list switches it (TSymbianPhoneList::SetCurrentDir).
void SetPhonesFolder(const QString &folder);
// The program's own phones folder, whichever folder is chosen.
QString DefaultPhonesFolder();
QString SymbianPhonesFolder();
QString WindowsMobilePhonesFolder();
QString PhoneKindFolder(TPhoneFolderKind kind);

// Makes the folder and every missing folder above it, each new one 0700.
// True when the folder exists afterwards.
bool CreateFolderPath(const QString &folder, QString *error = nullptr);

// The cache folder of one phone.
class PhoneDataFolder
{
public:
    // Throws EPhoneFolderError for an IMEI that is not valid.
    explicit PhoneDataFolder(const QString &imei, TPhoneFolderKind kind = TPhoneFolderKind::Symbian);

    // The folder of the IMEI, without a trailing "/"; empty for an IMEI that
    // is not valid (nothing can be kept for it).
    static QString PathOf(const QString &imei, TPhoneFolderKind kind = TPhoneFolderKind::Symbian);

    const QString &IMEI() const { return imei_; }
    TPhoneFolderKind Kind() const { return kind_; }
    const QString &Path() const { return path_; }
    // `relative` uses "/" (say MessagesCacheFileName).
    QString FilePath(const QString &relative) const;

    // True for a folder of its own; a link to a folder is none.
    bool Exists() const;
    // Makes the folder (0700) with the missing folders above it; writes the
    // trace line "Saving to disk: creating directory" when it makes it.
    // False with the reason when it cannot, and when a link or anything
    // else but a folder stands under its name (IsUsablePhoneFolder).
    bool Create(QString *error = nullptr) const;

private:
    QString imei_;
    TPhoneFolderKind kind_;
    QString path_;
};

// ---- Folder helpers ----

// Whether `path` may hold a phone's data: nothing stands there yet, or a
// folder of its own. A link there (to a folder kept on another disk, or to
// nothing) is never followed, neither to read the caches nor to write them,
// and whatever else stands in the way is not written over.
bool IsUsablePhoneFolder(const QString &path);

// The names of the subfolders of `folder` that are phone folders: a valid
// IMEI as name and a "BasicInfo.dat" inside; links are not followed. In the
// order of the names, so that phones load in the same order on every run.
QStringList ListPhoneFolders(const QString &folder);

// The files the services keep in a phone's cache folder, relative to it
// ("/" between folders).
QStringList PhoneCacheFileNames();

// Removes from the phone cache folder `folder` what saves of its cache files
// that never finished (the program was killed) left beside them: regular
// files of this user, named as the atomic save names its temporary file
// (IsSaveTemporaryName) after one of PhoneCacheFileNames, their six letters
// not all of one case. Nothing else is touched; links are left alone.
// Answers how many files went.
int RemoveStaleSaveTemporaries(const QString &folder);
// The same for the files `names` (relative to `folder`, "/" between
// folders) of any folder the program keeps files in.
int RemoveStaleSaveTemporaries(const QString &folder, const QStringList &names);

// Folders 0700 and files 0600 in the tree, the folder itself included;
// links are left alone and never followed. False when one could not be set.
bool SecureFolderTree(const QString &folder);

// Moves a folder tree to `target`, merging into it when it exists (a file of
// the same name is replaced). Within one file system a target that does not
// exist is made by renaming the folder. Otherwise every file is copied and
// the copy compared with its source; the source is deleted only when every
// file arrived whole, so a failed move loses nothing (the copies made stay).
// Links inside the source are not copied and keep the source from being
// deleted. False with the first failure's reason.
bool CopyFolderTree(const QString &source, const QString &target, QString *error = nullptr);

// Copies every file below `source` to the same relative path below
// `target`, making the folders on the way (0700) and replacing files of the
// same name, each file written atomically and compared with its source.
// Links are skipped and count as failures. False with the first failure's
// reason; the files that could be copied are.
bool CopyFolderFiles(const QString &source, const QString &target, QString *error = nullptr);
