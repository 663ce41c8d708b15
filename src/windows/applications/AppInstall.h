#pragma once
// Where a package from the computer goes on the phone: the drive with room
// for it (the phone's own drive C when it has plenty, else the memory card
// after a question) and the installation folder the phone's installer
// looks in, which differs by platform.

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>

enum class TInstallDrive {
    PhoneDrive, // drive C, no question
    AskCard,    // the memory card, when the user agrees
    NoRoom,
};

// Free space on C is asked for four times the package, on the card more
// than twice; compared in 64 bits, so packages and cards of gigabytes
// compare true.
TInstallDrive ChooseInstallDrive(quint64 packageSize, std::optional<quint64> freeOnC,
                                 std::optional<quint64> freeOnCard);

// The installation folder on `drive` ("C:\Nokia\Installs" and the like),
// without a trailing backslash.
QString InstallFolderFor(int model, QChar drive, QChar cardLetter);

// The step at which an install stopped.
enum class TInstallStep {
    Folder,  // the installation folder could not be made
    Upload,  // the phone did not take the package
    Install, // the phone did not start its installer
};
// The one box an install that did not happen shows: the package's name and
// why. `status` is the file service's status of the upload: 28 a name the
// phone cannot take, 255 no answer, else the phone's own error.
QString InstallFailureText(TInstallStep step, int status, const QString &package, const QString &folder);
// The box of an install whose last answer the lost link took: the package
// may be on the phone (the upload's end) or be installing already (the
// installer's start), and the user must not take it for nothing done.
QString InstallLostText(TInstallStep step, const QString &package, const QString &folder);
