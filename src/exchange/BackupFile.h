#pragma once
// The backup file (".sbk") of one phone: the chosen sections' files as their
// services write them, and "Backup.ini", packed into a cabinet (MSZIP), then
// the 6 bytes "QXJV2N". With a password the whole of that is encrypted with
// RC6-CBC (key: the password without surrounding blanks; vector: its ASCII
// upper-case form) and the 6 bytes "QXJV2P" follow. No header, no length.
//
// The section files go into a private temporary folder, made afresh for each
// backup and removed in every case; the cabinet is built in memory; the
// backup reaches its destination in one atomic write, so a failed or refused
// backup leaves no file and an older backup of the name whole.
//
// The files are written through the services' file forms, which leave the
// services' saved and changed marks alone: a backup is not the phone's
// cache, and the next save of the phone must still write every edit.

#include "exchange/BackupRestoreClasses.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

class IPhone;

namespace Zandrel {

// Writes one section's files into the work folder; false with the reason.
using TBackupSectionSaver = std::function<bool(TBackupSection section, const QString &folder, QString *error)>;

struct TBackupJob
{
    IPhone *Phone = nullptr;            // not owned
    const TSections *Sections = nullptr; // the user's choice; its effective flags count
    QString FileName;                   // as typed; surrounding blanks are dropped
    std::optional<QString> Password;    // none: a plain backup
    TPhonesHistory *History = nullptr;  // the file is recorded here when made; may be null
    // Told after each section was written, to mark it done.
    std::function<void(TBackupSection section)> SectionDone;
    // Serves the event queue: after each section and while a large backup
    // is encrypted, so the window stays alive. The cabinet is made in one
    // call of its library, which serves nothing meanwhile.
    std::function<void()> ServeEvents;
    // Empty: the services' own file forms (SaveBackupSection).
    TBackupSectionSaver SaveSection;
};

// The section's files of the phone into `folder`, under the names the
// backup holds ("PB.dat", "Calendar1.dat", "Messages.qsb", ...).
bool SaveBackupSection(IPhone &phone, TBackupSection section, const QString &folder, QString *error);

// The whole backup written to `destination` (open for writing); false with
// the reason shown to the user. The history is not touched.
bool WriteBackupFile(const TBackupJob &job, QIODevice &destination, QString *error);

// The backup made at the job's file name (its folder made when missing) and
// recorded in the history; false with the reason, and then no new file.
bool CreateBackupFile(const TBackupJob &job, QString *error);

// The trailers that end a plain and an encrypted backup.
inline constexpr char PlainBackupTrailer[] = "QXJV2N";
inline constexpr char EncryptedBackupTrailer[] = "QXJV2P";

} // namespace Zandrel
