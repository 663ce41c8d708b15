#pragma once
// The backup history ("BRHistory.dat" in the program's Data folder): per
// phone, by IMEI, the backup files made of it and when each was first made.
// Entries and items are only ever added. Names and IMEIs are compared
// without regard to letter case, both upper-cased by the locale's rule.
//
// The file (integers little-endian, strings a 16-bit byte count and that
// many Windows-1252 bytes):
//   phone count (32-bit), then per phone: IMEI, RetailModelNumber,
//   RetailModelName, InternalModelName, item count (32-bit), then per item:
//   FileName and the 8 bytes of its date-time.
// A file cut short keeps every record read whole before the cut.

#include "link/core/DateTimeValue.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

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
    // False when the name is empty or the file is missing or unreadable.
    bool LoadFromFile(const QString &fileName);
    // Makes the file's folder when missing and replaces the file whole; false
    // when it could not be written, the old file then staying as it was.
    bool SaveToFile(const QString &fileName) const;

private:
    std::vector<std::unique_ptr<TPhoneHistory>> phones_;
};

} // namespace Zandrel
