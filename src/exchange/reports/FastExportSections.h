#pragma once
// The section cursors over a phone's data: one class per section (call log,
// applications, contacts, calendar, to-do list, files, messages, profiles)
// and four over the contacts' details (notes, locations, numbers,
// addresses), which follow the contacts cursor and the locations cursor as
// their masters. Each names its fields in a fixed order; reports, the
// structured export and the report functions address them by these names,
// so a name is never changed, even where it is misspelt.
//
// Identities: a contact, a calendar entry, a message and a log event each
// carry the identity of the run (TFastExportIdentities), never the model's
// own id, which repeats; the detail cursors carry their contact's. Cursors
// with identities index them when they attach, so the report functions
// find an entry without a walk.

#include "exchange/reports/FastExporter.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>

#include <vector>

class T7650AppMan;
class T7650Log;
class T7650Messages;
class T7650Phonebook;
class TFileManager;
class TFileTreeItem;
class TNokiaProfiles;
class TSymbianCalendar;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// Registers the program's cursors in their fixed order and links the
// contact details to their masters. Called once at start.
void RegisterFastExporters(TFastExportersList &list);

// A cursor's field names, in field order.
QStringList FastExportFieldNames(std::initializer_list<const char *> names);

// A cursor whose items carry an identity.
class TIdentityCursor : public TCustomFastExport
{
public:
    // The item with that identity since the last attach; null when none.
    const void *FindIdentity(qint32 identity) const { return byIdentity_.value(identity, nullptr); }
    // The item's identity of the run.
    qint32 Identity(const void *item) const { return Identities().Take(item); }

protected:
    // Takes every item of the data object, so that each has its identity,
    // and indexes them.
    void IndexIdentities();

private:
    QHash<qint32, const void *> byIdentity_;
};

// ---- calendar and to-do --------------------------------------------------------------

class TCustomCalendarExporter : public TIdentityCursor
{
public:
    const TSymbianCalendar *Calendar() const { return static_cast<const TSymbianCalendar *>(DataObject()); }
    const void *GetItem(const void *dataObject, int index) const override;
    int GetCount() const override;
    void Prepare() override { IndexIdentities(); }
};

class TCalendarExporter : public TCustomCalendarExporter
{
public:
    bool Accept(const void *dataObject, const void *item) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    bool IsSupported(IPhone *phone) const override;
};

class TToDoExporter : public TCustomCalendarExporter
{
public:
    bool Accept(const void *dataObject, const void *item) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    bool IsSupported(IPhone *phone) const override;
};

// ---- messages, applications, files, log, profiles ----------------------------------

class TMessageExporter : public TIdentityCursor
{
public:
    const T7650Messages *Messages() const { return static_cast<const T7650Messages *>(DataObject()); }
    const void *GetItem(const void *dataObject, int index) const override;
    bool Accept(const void *dataObject, const void *item) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    void Prepare() override { IndexIdentities(); }
    int GetCount() const override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
};

class TAppManExporter : public TCustomFastExport
{
public:
    const T7650AppMan *AppMan() const { return static_cast<const T7650AppMan *>(DataObject()); }
    const void *GetItem(const void *dataObject, int index) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    int GetCount() const override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    bool IsSupported(IPhone *phone) const override;
};

class TFilesExporter : public TCustomFastExport
{
public:
    TFileManager *Files() const { return files_; }
    const void *GetItem(const void *dataObject, int index) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    // Lists every drive, folder and file of the tree, parents before their
    // children.
    void Prepare() override;
    int GetCount() const override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;

private:
    void Walk(const TFileTreeItem *node);

    TFileManager *files_ = nullptr;
    std::vector<const TFileTreeItem *> nodes_;
};

class TEvLogExporter : public TIdentityCursor
{
public:
    const T7650Log *Log() const { return static_cast<const T7650Log *>(DataObject()); }
    const void *GetItem(const void *dataObject, int index) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    void Prepare() override { IndexIdentities(); }
    int GetCount() const override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    bool IsSupported(IPhone *phone) const override;
};

class TProfileExporter : public TCustomFastExport
{
public:
    const void *GetItem(const void *dataObject, int index) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    int GetCount() const override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    bool IsSupported(IPhone *phone) const override;
};

// ---- contacts and their details ---------------------------------------------------

// One field of a contact as the detail cursors read it, its kind and
// location taken once for all four (each to its low seven bits).
struct TContactFieldFacts
{
    const TSymbianPhonebookEntry *Contact = nullptr;
    const TSymbianPhoneNumber *Field = nullptr;
    qint32 Identity = 0;
    int Kind = 0;
    int Location = 0;
};
using TContactFieldFactsList = std::vector<TContactFieldFacts>;

// Every field of every contact of `phonebook`, in contact and field order,
// each contact with its identity of the run.
void CollectContactFieldFacts(const T7650Phonebook &phonebook, TFastExportIdentities &identities,
                              TContactFieldFactsList &facts);

class TPhoneBookExporter : public TIdentityCursor
{
public:
    const T7650Phonebook *Phonebook() const { return static_cast<const T7650Phonebook *>(DataObject()); }
    const void *GetItem(const void *dataObject, int index) const override;
    void AttachPhone(IPhone *phone, int reserved) override;
    void Prepare() override;
    int GetCount() const override;
    // Field -1 is the contact's ID.
    void GetFieldValue(const void *item, int field, QVariant &value) const override;
    // The fields of the attached phonebook, read once for the detail cursors.
    const TContactFieldFactsList &FieldFacts() const { return fieldFacts_; }

private:
    TContactFieldFactsList fieldFacts_;
};

// The facts a detail cursor reads: its contacts master's when that reads
// the same phonebook, else made into `scratch`.
const TContactFieldFactsList &ContactFieldFactsFor(const TCustomFastExport &detail, TContactFieldFactsList &scratch);

// What the detail cursors share: the contacts service as their data, and
// their own records, made when they attach.
template<class TRecord>
class TContactDetailsCursor : public TCustomFastExport
{
public:
    const T7650Phonebook *Phonebook() const { return static_cast<const T7650Phonebook *>(DataObject()); }
    const std::vector<TRecord> &Records() const { return records_; }
    const void *GetItem(const void *, int index) const override { return &records_.at(size_t(index)); }
    int GetCount() const override { return DataObject() ? int(records_.size()) : 0; }
    void Prepare() override
    {
        records_.clear();
        if (!Phonebook())
            return;
        TContactFieldFactsList scratch;
        Collect(ContactFieldFactsFor(*this, scratch), records_);
    }

protected:
    // Every record of the attached phonebook, in contact and field order.
    virtual void Collect(const TContactFieldFactsList &facts, std::vector<TRecord> &records) const = 0;

private:
    std::vector<TRecord> records_;
};

struct TPBNote
{
    qint32 Contact = 0;
    int Location = 0;
    int Kind = 0;
    QString Note;
    QString Label;
};

struct TPBNumber
{
    qint32 Contact = 0;
    QString Value;
    QString Label;
    int Location = 0;
    int Kind = 0;
};

struct TPBAddress
{
    // The parts in field order (Country first); labels alike.
    enum TPart { Country, Region, City, PostCode, Street, PostOffice, ExtAddress, Address1, Address2, PartCount };
    qint32 Contact = 0;
    int Location = 0;
    int Kind = 0;
    QString Values[PartCount];
    QString Labels[PartCount];
};

struct TPBLocation
{
    qint32 Contact = 0;
    int Location = 0;
};

class TPhoneBookNotesExporter : public TContactDetailsCursor<TPBNote>
{
public:
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;

protected:
    void Collect(const TContactFieldFactsList &facts, std::vector<TPBNote> &records) const override;
};

class TPhoneBookExporterEnum : public TContactDetailsCursor<TPBLocation>
{
public:
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;

protected:
    void Collect(const TContactFieldFactsList &facts, std::vector<TPBLocation> &records) const override;
};

class TPhoneBookNumbersExporter : public TContactDetailsCursor<TPBNumber>
{
public:
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;

protected:
    void Collect(const TContactFieldFactsList &facts, std::vector<TPBNumber> &records) const override;
};

class TPhoneBookAddressesExporter : public TContactDetailsCursor<TPBAddress>
{
public:
    void AttachPhone(IPhone *phone, int reserved) override;
    void GetFieldValue(const void *item, int field, QVariant &value) const override;

protected:
    void Collect(const TContactFieldFactsList &facts, std::vector<TPBAddress> &records) const override;
};
