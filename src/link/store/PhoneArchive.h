#pragma once
// Whole-phone archives (".qfp"): a phone's cache folder saved as one
// uncompressed cabinet, every file under its path relative to the folder
// ("BasicInfo.dat", "Messages\Messages.dat"), and opened back into a phone
// folder.
//
// Opening never writes into a phone folder before it is known what the
// archive holds: it is extracted into a working folder beside the phone
// folders (a name no phone folder has), its "BasicInfo.dat" must name a
// valid IMEI, and only then is the folder moved to the phone folder of that
// IMEI, an existing one being replaced only when the caller agrees and only
// after the new one is whole.

#include "link/store/PhoneBasicInfo.h"

#include <QCoreApplication>
#include <QString>

#include <concepts>
#include <functional>

// Extension of whole-phone archives.
inline constexpr char PhoneArchiveExt[] = ".qfp";

// Extracts the cabinet into `folder`, made first (0700) when missing; the
// files extracted are the user's alone (0700 folders, 0600 files). False
// with the reason when anything failed; nothing of a refused cabinet (an
// unsafe name, a damaged one) is written.
bool ExtractCabinetTo(const QString &cabinetPath, const QString &folder, QString *error = nullptr);

// Packs every file below `folder` (links are left out) into an uncompressed
// cabinet at `archivePath`, making the archive's folder when missing. The
// archive is written through a temporary file and is readable by its owner
// only. False with the reason when it could not be written; an older
// archive of that name then stays whole.
bool PackPhoneFolder(const QString &folder, const QString &archivePath, QString *error = nullptr);

// One archive being opened. The working folder is removed at the object's
// end unless it was installed.
class TPhoneArchiveImport
{
public:
    TPhoneArchiveImport() = default;
    ~TPhoneArchiveImport();
    TPhoneArchiveImport(const TPhoneArchiveImport &) = delete;
    TPhoneArchiveImport &operator=(const TPhoneArchiveImport &) = delete;

    // Extracts the archive into a new working folder and reads its
    // "BasicInfo.dat". False (Error says why, nothing remains) when the file
    // is no readable cabinet, holds an unsafe name, has no "BasicInfo.dat",
    // or its IMEI is not 1 to 15 decimal digits.
    bool Open(const QString &archivePath);

    const TPhoneBasicInfo &BasicInfo() const { return info_; }
    const QString &IMEI() const { return info_.IMEI; }
    const QString &Error() const { return error_; }
    // The working folder while open and not installed, else empty.
    const QString &WorkFolder() const { return work_; }
    // The phone folder Install moves the files to; empty before Open.
    QString PhoneFolder() const;
    // A phone of this IMEI is kept already.
    bool PhoneFolderExists() const;

    // Moves the working folder to PhoneFolder(). An existing phone folder is
    // replaced only with `replace`: it is set aside, the new one moved in,
    // and only then removed (put back if the move failed). False with the
    // reason otherwise; the working folder then stays until Discard.
    bool Install(bool replace);
    // Removes the working folder.
    void Discard();

private:
    bool Fail(const QString &why);

    TPhoneBasicInfo info_;
    QString work_;
    QString error_;
    bool installed_ = false;
};

// ---- The phone object's side ----
//
// What the archive operations need of a phone: its archive flag, its save
// (force writes every domain file; false on a failed write, or because only
// the basic information is in memory, which IsDataLoaded tells apart), its
// cache folder, and taking over a folder (IMEI, then load).
template <class Phone>
concept ArchivedPhone = requires(Phone &phone, const QString &text, bool flag) {
    phone.SetArchived(flag);
    { phone.SaveToDisk(flag) } -> std::convertible_to<bool>;
    { phone.IsDataLoaded() } -> std::convertible_to<bool>;
    { phone.GetDataDir() } -> std::convertible_to<QString>;
    phone.SetIMEI(text);
    phone.LoadFromDisk(text, flag);
};

// Saves the phone (all its domain files) and packs its cache folder into
// the archive. A domain file that could not be written fails the archive
// rather than packing an old copy silently.
template <ArchivedPhone Phone>
bool SavePhoneToArchive(Phone &phone, const QString &archivePath, QString *error = nullptr)
{
    phone.SetArchived(true);
    if (!phone.SaveToDisk(true) && phone.IsDataLoaded()) {
        if (error)
            *error = QCoreApplication::translate("PhoneArchive",
                                                 "The phone's data could not be saved; no archive was written");
        return false;
    }
    return PackPhoneFolder(phone.GetDataDir(), archivePath, error);
}

// Asked when a phone of the archive's IMEI is kept already ("Phone exists in
// your work directory, overwrite it?"); true replaces it.
using TConfirmReplacePhone = std::function<bool(const QString &imei)>;

// Opens the archive into the phone folder of the IMEI it holds and loads a
// phone object (just created, without IMEI) from it: only the basic
// information with `onlyBasic`. False with the reason when the archive could
// not be opened or an existing phone was to be kept; the phone is then left
// as it was and no phone folder changed. The caller adds the phone to the
// list of known phones, or replaces the phone of the same IMEI.
template <ArchivedPhone Phone>
bool LoadPhoneFromArchive(Phone &phone, const QString &archivePath, bool onlyBasic,
                          const TConfirmReplacePhone &confirmReplace, QString *error = nullptr)
{
    phone.SetArchived(false);
    TPhoneArchiveImport archive;
    bool ok = archive.Open(archivePath);
    if (ok && archive.PhoneFolderExists() && !(confirmReplace && confirmReplace(archive.IMEI()))) {
        if (error)
            *error = QCoreApplication::translate("PhoneArchive", "The phone %1 is kept as it was").arg(archive.IMEI());
        return false;
    }
    ok = ok && archive.Install(true);
    if (!ok) {
        if (error)
            *error = archive.Error();
        return false;
    }
    phone.SetArchived(true);
    phone.SetIMEI(archive.IMEI());
    phone.LoadFromDisk(archive.PhoneFolder(), onlyBasic);
    return true;
}
