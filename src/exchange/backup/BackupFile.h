#pragma once
// The backup file (".sbk") of one phone: the chosen sections' files as their
// services write them, and "Backup.ini", packed into a cabinet (MSZIP), then
// the 6 bytes "QXJV2N". With a password the whole of that is encrypted with
// RC6-CBC (key: the password without surrounding blanks; vector: its ASCII
// upper-case form) and the 6 bytes "QXJV2P" follow. No header, no length.
//
// The section files and the cabinet are made in memory only: no plain copy
// of the phone's data is written to disk on the way, so none is left behind
// however the program ends (a kill, a crash, a power cut), and a password
// backup never exists unencrypted on disk. The backup reaches its
// destination in one atomic write, checked to its last byte, so a failed or
// refused backup leaves no file and an older backup of the name whole.
//
// A section goes into a backup only with data the phone gave: read in this
// run, or in an earlier one whose read was kept with the phone's cache (the
// caller is told when, so the user learns how old those data are). A chosen
// section the phone's data were never read for fails the backup: a backup
// that holds nothing is not made.
//
// The files are written through the services' device forms, which leave the
// services' saved and changed marks alone: a backup is not the phone's
// cache, and the next save of the phone must still write every edit.

#include "exchange/backup/BackupRestoreClasses.h"
#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class IPhone;
class TPhoneService;

namespace Zandrel {

// The files of a backup while it is made, each under its name in the
// cabinet, held in memory.
class TBackupFiles
{
public:
    // Runs `write` into memory and keeps what it wrote as the file `name`, in
    // place of an earlier file of that name; false with the writer's reason,
    // and nothing of it is kept.
    bool Write(const QString &name, const DeviceWriter &write, QString *error);
    void Put(const QString &name, const QByteArray &bytes) { files_[name] = bytes; }

    // Takes every file of `made`, in place of earlier files of their names.
    void Take(TBackupFiles &&made);

    // By name.
    const std::map<QString, QByteArray> &Files() const { return files_; }

private:
    std::map<QString, QByteArray> files_;
};

// A file of a section whose bytes are still to be made. The writer holds
// what it writes, taken from the phone's data on the UI thread (shared, not
// copied), so it runs on the save worker while those data change or go.
struct TBackupFileWrite
{
    QString Name;
    DeviceWriter Write;
};
using TBackupFileWrites = std::vector<TBackupFileWrite>;

// Writes one section's files; false with the reason.
using TBackupSectionSaver = std::function<bool(TBackupSection section, TBackupFiles &files, QString *error)>;

struct TBackupJob
{
    IPhone *Phone = nullptr;            // not owned
    const TSections *Sections = nullptr; // the user's choice; its effective flags count
    QString FileName;                   // as typed; surrounding blanks are dropped
    std::optional<QString> Password;    // none: a plain backup
    TPhonesHistory *History = nullptr;  // the file is recorded here when made; may be null
    // Told after each section was written, to mark it done.
    std::function<void(TBackupSection section)> SectionDone;
    // Told of each section written from an earlier run's read of the phone,
    // with the time of that read (UTC); not for sections read in this run.
    std::function<void(TBackupSection section, const QDateTime &readAt)> FromEarlierRead;
    // Serves the event queue after each section. Each section's data are
    // taken on the calling thread; its files, the cabinet, its encryption
    // and the file are made on the save worker, the calling thread serving
    // its event queue as every wait for a save does.
    std::function<void()> ServeEvents;
    // Empty: the services' own device forms (SaveBackupSection).
    TBackupSectionSaver SaveSection;
};

// The service whose data the section holds; none when the phone has none.
TPhoneService *BackupSectionService(const IPhone &phone, TBackupSection section);

// The section's files of the phone, taken now and made by the writers
// later, under the names the backup holds them by ("PB.dat",
// "Calendar1.dat", "Messages.qsb", ...); false with the reason.
bool TakeBackupSection(IPhone &phone, TBackupSection section, TBackupFileWrites &writes, QString *error);

// The writers' files made on the save worker, the calling thread serving
// its event queue meanwhile: the messages or the calendar of a large phone
// take longer to write than one pass of the event loop may. Nothing is kept
// when one fails.
bool MakeBackupFiles(TBackupFileWrites writes, TBackupFiles &files, QString *error);

// The section's files of the phone: TakeBackupSection, then MakeBackupFiles.
bool SaveBackupSection(IPhone &phone, TBackupSection section, TBackupFiles &files, QString *error);

// The whole backup written to `destination` (open for writing) by the save
// worker, the calling thread serving its event queue meanwhile; false with
// the reason shown to the user. The history is not touched.
bool WriteBackupFile(const TBackupJob &job, QIODevice &destination, QString *error);

// The backup made at the job's file name (its folder made when missing) and
// recorded in the history; false with the reason, and then no new file, an
// older one of the name whole and nothing recorded.
bool CreateBackupFile(const TBackupJob &job, QString *error);

// The trailers that end a plain and an encrypted backup.
inline constexpr char PlainBackupTrailer[] = "QXJV2N";
inline constexpr char EncryptedBackupTrailer[] = "QXJV2P";

} // namespace Zandrel
