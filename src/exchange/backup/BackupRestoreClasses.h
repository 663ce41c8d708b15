#pragma once
// The backup history ("BRHistory.dat" in the program's Data folder): per
// phone, by IMEI, the backup files made of it and when each was first made.
// Entries and items are only ever added. Names and IMEIs are compared
// without regard to letter case, both upper-cased by the locale's rule.
//
// The file (integers little-endian, strings a 16-bit byte count and that
// many bytes: Windows-1252, or, for a text with a character Windows-1252
// lacks, UTF-8 behind its byte-order mark):
//   phone count (32-bit), then per phone: IMEI, RetailModelNumber,
//   RetailModelName, InternalModelName, item count (32-bit), then per item:
//   FileName and the 8 bytes of its date-time.
// A file cut short keeps every record read whole before the cut; the file
// itself is kept aside, never written over with less.
//
// TSections: which sections a backup holds and which phone it came from,
// written into the backup as "Backup.ini".

#include "link/core/DateTimeValue.h"
#include "platform/UnreadableFiles.h"

#include <QIODevice>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class IPhone;

namespace Zandrel {

class TPhoneHistory;
class TPhonesHistory;

// The file's place: ProgramDir + "Data/BRHistory.dat".
QString BackupHistoryFileName();

// What an entry takes of a phone; the backup writer fills it from the phone
// it backs up.
struct TPhoneIdentity
{
    QString IMEI;          // GetIMEI
    QString PhoneModel;    // GetPhoneModel
    qint32 ModelNumber = 0; // GetModelNumber
    QString InternalModel;
};

// The identity of a phone as a backup records it; empty without a phone.
TPhoneIdentity PhoneIdentityOf(IPhone *phone);

// One backup file.
class TPhoneHistoryItem
{
public:
    explicit TPhoneHistoryItem(TPhoneHistory *owner = nullptr) : owner_(owner) {}
    virtual ~TPhoneHistoryItem() = default;

    TPhoneHistory *Owner() const { return owner_; }
    const QString &FileName() const { return fileName_; }
    void SetFileName(const QString &name) { fileName_ = name; }
    // When the file was first recorded, in local time.
    TDateTime Time() const { return time_; }
    void SetTime(TDateTime time) { time_ = time; }

    // False without a stream or when the item could not be read or written
    // whole.
    virtual bool LoadFromStream(QIODevice *stream);
    virtual bool SaveToStream(QIODevice *stream) const;

private:
    friend class TPhoneHistory;
    TPhoneHistory *owner_;
    QString fileName_;
    TDateTime time_ = 0;
};

// One phone: its model texts and its backup files in the order made.
class TPhoneHistory
{
public:
    explicit TPhoneHistory(TPhonesHistory *owner = nullptr) : owner_(owner) {}
    virtual ~TPhoneHistory();
    TPhoneHistory(const TPhoneHistory &) = delete;
    TPhoneHistory &operator=(const TPhoneHistory &) = delete;

    TPhonesHistory *Owner() const { return owner_; }
    const QString &IMEI() const { return imei_; }
    void SetIMEI(const QString &imei) { imei_ = imei; }
    const QString &InternalModelName() const { return internalModelName_; }
    void SetInternalModelName(const QString &name) { internalModelName_ = name; }
    const QString &RetailModelName() const { return retailModelName_; }
    void SetRetailModelName(const QString &name) { retailModelName_ = name; }
    const QString &RetailModelNumber() const { return retailModelNumber_; }
    void SetRetailModelNumber(const QString &number) { retailModelNumber_ = number; }

    // The first item of that name in any letter case, with its index; false,
    // index -1 and no item when there is none.
    bool FindItem(const QString &fileName, int *index = nullptr, TPhoneHistoryItem **item = nullptr) const;
    // An item of that name made now; not added.
    std::unique_ptr<TPhoneHistoryItem> NewItem(const QString &fileName);
    // Appends the item and returns its index; -1, and the item is dropped,
    // when one of its name is present.
    int AddItem(std::unique_ptr<TPhoneHistoryItem> item);
    // The item of that name as it is (its time kept), else a new one added.
    TPhoneHistoryItem *AddFile(const QString &fileName);

    int Count() const { return int(items_.size()); }
    // None when the index is out of range.
    TPhoneHistoryItem *Items(int index) const;

    // The item list is replaced by what the stream holds (a duplicate name
    // dropped); false without a stream or when the phone's own fields could
    // not be read.
    virtual bool LoadFromStream(QIODevice *stream);
    virtual bool SaveToStream(QIODevice *stream) const;

private:
    friend class TPhonesHistory;
    // As LoadFromStream; `whole` says whether every item was read whole, so
    // the reader of the file stops at a record cut short.
    bool ReadFrom(QIODevice *stream, bool &whole);

    TPhonesHistory *owner_;
    std::vector<std::unique_ptr<TPhoneHistoryItem>> items_;
    QString retailModelNumber_;
    QString retailModelName_;
    QString imei_;
    QString internalModelName_;
};

// The whole history: one entry per IMEI, in the order added.
class TPhonesHistory
{
public:
    TPhonesHistory() = default;
    virtual ~TPhonesHistory();
    TPhonesHistory(const TPhonesHistory &) = delete;
    TPhonesHistory &operator=(const TPhonesHistory &) = delete;

    bool FindPhone(const QString &imei, int *index = nullptr, TPhoneHistory **entry = nullptr) const;
    TPhoneHistory *FindByIMEI(const QString &imei) const;
    // An entry with the phone's texts (all empty without a phone); not added.
    std::unique_ptr<TPhoneHistory> NewPhoneHistory(const TPhoneIdentity *phone);
    // Appends the entry and returns its index; -1, and the entry is dropped,
    // when one of its IMEI is present.
    int AddPhone(std::unique_ptr<TPhoneHistory> entry);
    // Makes sure the phone has an entry.
    void GetPhoneHistory(const TPhoneIdentity &phone);

    int Count() const { return int(phones_.size()); }
    // None when the index is out of range.
    TPhoneHistory *Phones(int index) const;

    // The list is replaced by what the stream holds, up to the first record
    // cut short (a duplicate IMEI dropped); false without a stream or when
    // the count could not be read.
    virtual bool LoadFromStream(QIODevice *stream);
    virtual bool SaveToStream(QIODevice *stream) const;
    // False when the name is empty or the file is missing or did not read
    // whole. What did read is kept; the file that did not (damaged, cut
    // short, not a regular file) is set aside before anything is saved in
    // its place, and `error` tells the user so.
    bool LoadFromFile(const QString &fileName, QString *error = nullptr);
    // Makes the file's folder when missing and replaces the file whole; false
    // when it could not be written, the old file then staying as it was, and
    // while a file that did not read whole lies there and cannot be set
    // aside.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    // As LoadFromStream; `whole` says whether the stream held the records
    // its counts promise, whole, and nothing after them.
    bool ReadFrom(QIODevice *stream, bool &whole);

    std::vector<std::unique_ptr<TPhoneHistory>> phones_;
    // A save, even a const one, first sets aside what did not load whole.
    mutable TUnreadCacheFiles unread_;
};

// The sections of a backup, in the order of their flags in "Backup.ini".
enum class TBackupSection { Phonebook, Calendar, ToDoList, Gallery, Messages, Applications, LogRecords, Profiles };
inline constexpr int BackupSectionCount = 8;
// The five a phone may offer; the other three are carried as "0".
inline constexpr std::array<TBackupSection, 5> OfferedBackupSections = {
    TBackupSection::Phonebook, TBackupSection::Calendar, TBackupSection::ToDoList, TBackupSection::Messages,
    TBackupSection::Profiles};

// The user's choice of sections for a phone, and the description of a
// backup ("Backup.ini": "Key=value" lines ended by CR LF, the identity
// first, then the eight flags as "1" or "0").
class TSections
{
public:
    // Phonebook, calendar, to-do list, messages and profiles chosen. With a
    // phone (not owned) the identity is the phone's.
    explicit TSections(IPhone *phone = nullptr);

    IPhone *Phone() const { return phone_; }
    // The identity "Backup.ini" names; set by a phone, a load or a caller.
    const TPhoneIdentity &Identity() const { return identity_; }
    void SetIdentity(const TPhoneIdentity &identity);
    bool HasIdentity() const { return hasIdentity_; }

    // The eight plain flags of another choice.
    void Assign(const TSections &source) { flags_ = source.flags_; }
    void ClearAll() { flags_.fill(false); }

    bool Flag(TBackupSection section) const { return flags_[size_t(section)]; }
    void SetFlag(TBackupSection section, bool value) { flags_[size_t(section)] = value; }
    // The phone has the service that holds the section (always false for
    // gallery, applications and the log, which a backup never holds).
    bool Offered(TBackupSection section) const;
    // The flag, unless a phone is set that does not offer the section.
    bool Effective(TBackupSection section) const;

    static QString Key(TBackupSection section);

    // False without a stream or when the device refused a byte.
    virtual bool SaveToStream(QIODevice *stream) const;
    // Identity and flags from a "Backup.ini"; false without a stream or when
    // "RetailModelNumber" is missing or no number.
    virtual bool LoadFromStream(QIODevice *stream);
    // Makes the folder when missing and replaces the file whole.
    bool SaveToFile(const QString &fileName) const;

    virtual ~TSections() = default;

private:
    IPhone *phone_ = nullptr;
    std::array<bool, BackupSectionCount> flags_{};
    TPhoneIdentity identity_;
    bool hasIdentity_ = false;
};

} // namespace Zandrel
