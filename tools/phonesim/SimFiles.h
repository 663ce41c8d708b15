#pragma once
// The simulated agent's file commands (group 1): folder listings, file
// information, block and chunk reads, block uploads stored back into the
// phone's tree, deleting, renaming, copying, moving, folders, existence
// tests and the standard media folders. The file system is the phone
// description's drives and files; a folder exists when it is listed or when
// a file or folder lies below it.

#include "phonesim/PhoneDescription.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class PhoneSim;

void InstallFileHandlers(PhoneSim &sim);

// Symbian error codes the simulated agent answers with.
enum : qint16 {
    SimErrNone = 0,
    SimErrNotFound = -1,
    SimErrArgument = -6,
    SimErrAlreadyExists = -11,
    SimErrPathNotFound = -12,
    SimErrInUse = -14,
    SimErrNotReady = -18,
    SimErrAccessDenied = -21,
    SimErrDiskFull = -26,
};

// File attribute bits of PhoneFile::attributes (the file server's).
enum : quint32 {
    SimAttReadOnly = 0x01,
    SimAttHidden = 0x02,
    SimAttSystem = 0x04,
    SimAttDir = 0x10,
};

// Puts a file into the phone (replacing one of the same path) and charges
// its drive's free space.
void StoreSimFile(PhoneDescription &phone, const QString &path, const QByteArray &data, const QDateTime &modified);

// Puts `count` new files of `size` bytes into the folder (which must not
// hold files of those names yet): "file00000.jpg", "file00001.jpg" ... with
// `extension`, each dated a second after the one before. For large folders:
// the names are not checked against what is there.
void AddGeneratedFiles(PhoneDescription &phone, const QString &folder, int count, qsizetype size = 16,
                       const QString &extension = QStringLiteral("jpg"));

// Takes the memory card out: its drive goes, its files stay with the card
// and come back when it is put in again. None when there is no card.
std::optional<PhoneDrive> EjectMemoryCard(PhoneDescription &phone);
void InsertMemoryCard(PhoneDescription &phone, const PhoneDrive &card);

// A memory card out of the phone, with the files it holds: another card
// put into the same drive shows only its own files.
struct PhoneCard
{
    PhoneDrive drive;
    QList<PhoneFile> files;
};
// Takes the memory card out with its files; none when there is no card.
std::optional<PhoneCard> TakeOutMemoryCard(PhoneDescription &phone);
// Puts the card in (in place of one still in its drive, whose files go
// with it and are lost to the phone).
void PutInMemoryCard(PhoneDescription &phone, const PhoneCard &card);
