#pragma once
// What a phone's cache folder keeps of the phone itself: the record behind
// "BasicInfo.dat" (an INI file with the one section "BasicInfo"), its reading
// with the defaults of a missing file or key, and the password scramble.
//
// The password is the upper-case hex MD5 digest of what the user chose. It is
// an access lock, not encryption: stored combined with the IMEI so that it
// does not stand in the file as it is. It is never logged.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace Zandrel {
class IniFile;
}

// Stored in place of an empty password, so that a file without one cannot be
// told from one with one by its length.
inline constexpr char NoPasswordText[] = "-no-password-set";
// The password of a file whose password cannot be restored: no digest (32 hex
// digits) equals it, so no entry unlocks the phone.
inline constexpr char UnusablePassword[] = "*unusable-lock**";

// The format of "Password" written by this program.
inline constexpr qint32 CurrentPasswordKey = 3;

// Each byte of `text` combined by exclusive-or with the byte of `key` at the
// same position, the key repeated from its start as often as needed; empty
// when either is empty. Applied twice it gives the text back.
QByteArray ScrambleWithKey(const QByteArray &text, const QByteArray &key);

// The phone's identity and the facts kept between runs. The phone holds one
// and hands it the two values that depend on the model tables when saving.
struct TPhoneBasicInfo
{
    QString Model;             // the product code ("Model"; "NHL-8" when missing)
    QString InternalModel;     // the product code as the phone reported it
    qint32 StoredModelNumber = 0; // "ModelNumber" as read back
    QString IMEI;
    QString SW;                // software version
    QString SWDate;            // software date
    QString Alias;             // the user's name for the phone
    QString FlashName;         // memory-card volume name
    quint32 FlashId = 0;       // memory-card unique id
    QString Password;          // digest text, or empty
    // "PhoneModel" as read back: the display name the phone had when it was
    // last saved (a mobile device's shows while its access is not known).
    QString StoredPhoneModel;
    // The file read last spelled the display-name key "Phonemodel"; it is
    // written so again.
    bool LowerCaseModelKey = false;
    // The file keeps the memory card ("FlashName", "FlashId"). A mobile
    // device's file has no such keys (a save takes stray ones out) and is
    // written with its keys in their fixed order.
    bool MemoryCardKeys = true;

    // Reads the file over this record: every key present takes its value, a
    // missing one its default. An IMEI the file lacks, or one that could not
    // name a folder, leaves a valid IMEI the record already has. A "FlashId"
    // that is no number is ignored. True when the file was read; a missing
    // file gives the defaults and false, an unreadable one the defaults,
    // false and the reason in `error`.
    bool LoadFromFile(const QString &fileName, QString *error = nullptr);

    // Writes every key in order, the password scrambled with the IMEI and
    // "PasswordKey" 3; keys and sections of the file that are not ours stay.
    // `modelNumber` and `phoneModel` are the phone's model number and display
    // name at the time of writing. The file is written atomically, owner
    // only. Refused (false, with the reason) without an IMEI, which the
    // password could not be stored without.
    bool SaveToFile(const QString &fileName, qint32 modelNumber, const QString &phoneModel,
                    QString *error = nullptr) const;
    // The file SaveToFile writes where there is none yet, written to `device`;
    // false with the reason when the device refused it, or without an IMEI.
    bool SaveToDevice(QIODevice &device, qint32 modelNumber, const QString &phoneModel,
                      QString *error = nullptr) const;

    bool HasPassword() const { return !Password.isEmpty(); }

    bool operator==(const TPhoneBasicInfo &other) const = default;

private:
    // Sets every key of the record in the file's memory copy.
    void StoreIn(Zandrel::IniFile &ini, qint32 modelNumber, const QString &phoneModel) const;
};
