#pragma once
// Section cursors: the one way reports, the structured export and the report
// script functions read a phone's data. A cursor walks the items of one
// section of one phone as a table (named fields, a filtered and sorted item
// list, a current position) and can follow a master cursor, so that it lists
// only the items of the master's current item (the numbers of the current
// contact). One cursor lives per section for the whole run, kept in a
// registry keyed by the kind of data the section reads.

#include "platform/Exception.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class IPhone;
class TFastExportersList;

// The identities of one run: each object a cursor takes (a contact, a
// calendar entry, a message, a log event) gets the next number the first
// time, and keeps it in every cursor until the cursors are attached afresh.
// The models' own ids cannot serve: they repeat (0 for every contact made on
// the computer, one id for every entry a newer phone's calendar sends).
class TFastExportIdentities
{
public:
    // The object's number, given now when it has none; numbers start at 1.
    qint32 Take(const void *object);
    // 0 for an object not taken.
    qint32 Of(const void *object) const { return numbers_.value(object, 0); }
    // Forgets every number; the next one taken is 1 again.
    void Clear();

private:
    QHash<const void *, qint32> numbers_;
};

// The kinds of phone data the sections read; a cursor is registered under
// one. Only a key: the object a cursor reads is chosen when it attaches to a
// phone.
enum class TSectionDataKind {
    None,
    EventLog,          // 1 the call and event log
    Applications,      // 2 installed applications
    Phonebook,         // 3 contacts
    Calendar,          // 4
    ToDoList,          // 5
    FileManager,       // 6 the phone's files
    Messages,          // 7
    Profiles,          // 8
    ContactNotes,      // 9
    ContactLocations,  // 10 a contact's locations (home, work ...)
    ContactNumbers,    // 11
    ContactAddresses,  // 12
    Tarnel,            // 13 a report section that has no cursor
};

// The data kind of a report section number (1 to 13); None for any other.
TSectionDataKind GetSectionDataClass(int section);

// A cursor refused its set-up (a master it cannot follow).
class EFastExportError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

// Whether an item of the cursor's data object goes into the list; empty for
// every item.
using TFastExportFilter = std::function<bool(const void *dataObject, const void *item)>;
// A hook that may answer a field's value before the cursor does; a value it
// leaves invalid is asked of the cursor.
using TFastExportValueHook = std::function<void(const void *item, int field, QVariant &value)>;

class TCustomFastExport
{
public:
    // One master this cursor follows, and which of the master's fields must
    // equal which of this cursor's fields (master field, detail field).
    struct TMasterDataRec
    {
        TCustomFastExport *Master = nullptr;
        QList<std::pair<int, int>> Maps;
    };

    TCustomFastExport() = default;
    virtual ~TCustomFastExport();
    TCustomFastExport(const TCustomFastExport &) = delete;
    TCustomFastExport &operator=(const TCustomFastExport &) = delete;

    // ---- what a section's cursor provides ----
    // Item number `index` of the data object.
    virtual const void *GetItem(const void *dataObject, int index) const = 0;
    // Whether an item belongs to the section.
    virtual bool Accept(const void *dataObject, const void *item) const;
    // Lists the items again for the master's new position, as BuildList
    // with the stored keys and no filter (both arguments are there for
    // cursors that want them).
    virtual void Rebuild(TCustomFastExport *master, const void *masterItem);
    // Takes the phone (null detaches), sets DataObject and the field names.
    virtual void AttachPhone(IPhone *phone, int reserved) = 0;
    // Work after AttachPhone (cursors that keep their own item arrays).
    virtual void Prepare();
    // Number of items in the data object.
    virtual int GetCount() const = 0;
    // A field's value; a field the cursor does not serve leaves it invalid.
    virtual void GetFieldValue(const void *item, int field, QVariant &value) const = 0;
    // Whether the section exists for the phone's model.
    virtual bool IsSupported(IPhone *phone) const;
    // Fills Items: the accepted items that follow the masters and pass
    // `filter`, sorted by `keys` (key k >= 0: field k ascending; k < 0:
    // field -k-1 descending). Leaves CurrentIndex where it was.
    virtual void BuildList(const QList<int> &keys, const TFastExportFilter &filter = {}, bool reserved = true);

    // ---- masters and details ----
    // Follows the cursor registered for `master`: this cursor's field
    // `detailField` must equal the master's current `masterField`.
    void AddMasterDetail(TSectionDataKind master, int masterField, int detailField);
    void ResetMasterDetail();
    bool MatchesMasters(const void *dataObject, const void *item) const;
    // Reads now what the rebuilds at the masters' moves compare (the
    // accepted items and their linked values), unless it is read already;
    // false when there was nothing to read (no masters, no data). The first
    // move of a master then only compares: for thousands of numbers that
    // read is longer than one pass of the event loop may be.
    bool IndexLinks();

    // ---- the phone ----
    void SetMobile(IPhone *phone, int reserved = 0);

    // ---- moving ----
    void First();
    void Next();
    void Prev();
    bool IsEof() const;
    int CurrentIndex() const { return currentIndex_; }
    const QList<const void *> &Items() const { return items_; }
    const void *DataObject() const { return dataObject_; }

    // ---- fields and values ----
    void SetFieldNames(const QStringList &names);
    void GetFieldNames(QStringList &names) const;
    const QStringList &FieldNames() const { return fieldNames_; }
    void GetValue(const void *item, int field, QVariant &value) const;
    void GetCurrentValue(int field, QVariant &value) const;
    void GetValueByName(const QString &name, QVariant &value) const;

    // Negative: item1 first; positive: item2 first; 0: equal on every key.
    int CompareByKeys(const void *item1, const void *item2) const;
    // Rebuilds every detail for this cursor's new position.
    void NotifyDetails();

    // The identities of the registry that holds this cursor (a cursor
    // outside one keeps its own).
    TFastExportIdentities &Identities() const;

    const QList<int> &SortKeys() const { return sortKeys_; }
    const QList<TCustomFastExport *> &Details() const { return details_; }
    const QList<TMasterDataRec> &Masters() const { return masters_; }

    TFastExportValueHook OnGetValue;

protected:
    void SetDataObject(const void *dataObject) { dataObject_ = dataObject; }

private:
    friend class TFastExportersList;

    void SortByKeys();
    // A master's current value that this cursor's field must equal.
    struct TMasterValue
    {
        int DetailField;
        QVariant Value;
    };
    // Every link's values; `atEnd` when a master is past its end.
    QList<TMasterValue> CurrentMasterValues(bool &atEnd) const;
    bool MatchesMasterValues(const void *item, const QList<TMasterValue> &values) const;

    QStringList fieldNames_;
    // GetValueByName's answers: a field's index by the name as asked, -1
    // for none.
    mutable QHash<QString, int> fieldsByName_;
    QList<TCustomFastExport *> details_;
    QList<TMasterDataRec> masters_;
    QList<int> sortKeys_;
    int currentIndex_ = -1;
    const void *dataObject_ = nullptr;
    QList<const void *> items_;
    // What Rebuild compares at each move of a master: the accepted items and
    // the values of their linked fields, read at the first Rebuild after an
    // attach, a BuildList or a change of the links (or by IndexLinks). The
    // values lie in one array, `linkWidth_` for each item in turn, so that
    // tens of thousands of details are not as many small lists.
    std::vector<const void *> linkItems_;
    std::vector<QVariant> linkValues_;
    qsizetype linkWidth_ = 0;
    // The entries by their first linked value, when every one of those is
    // an integer (an identity), each list in list order: a move then looks
    // at the entries of one contact, not at every entry of the phone.
    QHash<int, std::vector<size_t>> linkBuckets_;
    bool linkBucketsUsable_ = false;
    bool linkIndexValid_ = false;
    // Set while Rebuild runs BuildList.
    bool rebuilding_ = false;
    void ListFromLinkIndex(const QList<TMasterValue> &masterValues);
    // Reads the link index unless it is valid; only the detail fields of
    // `masterValues` count.
    void BuildLinkIndex(const QList<TMasterValue> &masterValues);
    // The registry that holds this cursor: where its masters are found.
    TFastExportersList *registry_ = nullptr;
    mutable std::unique_ptr<TFastExportIdentities> ownIdentities_;
};

// Compares two field values the way the cursors sort: invalid values first,
// numbers and dates by value, texts by their UTF-16 code units (case
// matters; a prefix comes first). -1, 0 or 1.
int CompareFastExportValues(const QVariant &value1, const QVariant &value2);

// The cursors of the run, one per data kind, in registration order. The
// list owns them.
class TFastExportersList
{
public:
    using TFactory = std::function<std::unique_ptr<TCustomFastExport>()>;

    TFastExportersList() = default;
    ~TFastExportersList();
    TFastExportersList(const TFastExportersList &) = delete;
    TFastExportersList &operator=(const TFastExportersList &) = delete;

    // Makes a new cursor for `kind`, in place of (and freeing) one
    // registered before; a new kind comes last.
    TCustomFastExport &RegisterFastExporter(TSectionDataKind kind, const TFactory &make);
    template<class TCursor>
    TCursor &RegisterFastExporter(TSectionDataKind kind)
    {
        return static_cast<TCursor &>(
            RegisterFastExporter(kind, [] { return std::unique_ptr<TCustomFastExport>(new TCursor); }));
    }

    // The cursor of `kind`, remembered as the current one (also when there is
    // none); None gives null and leaves the current cursor as it was.
    TCustomFastExport *FindByClass(TSectionDataKind kind);
    TCustomFastExport *FindBySection(int section) { return FindByClass(GetSectionDataClass(section)); }
    bool HasCurrent() const { return current_ != nullptr; }
    // The cursor of `kind` without making it the current one; null when none.
    TCustomFastExport *CursorOf(TSectionDataKind kind) const;
    TCustomFastExport *Current() const { return current_; }

    // Attaches every cursor, in registration order, to `phone` (null
    // detaches); a new run, so the identities start afresh.
    void SetMobileAll(IPhone *phone, int reserved = 0);
    // The same, calling `between` after each cursor that took the phone: a
    // caller on the UI thread serves its event loop there, since each cursor
    // of a big phone book reads it whole.
    void SetMobileAll(IPhone *phone, const std::function<void()> &between);
    // Every cursor's IndexLinks, calling `between` after each that read
    // anything: once the lists are built and before the first move.
    void IndexLinksAll(const std::function<void()> &between);
    TFastExportIdentities &Identities() { return identities_; }
    const TFastExportIdentities &Identities() const { return identities_; }

    int Count() const { return int(cursors_.size()); }
    // Frees every cursor (each leaves its masters and details first).
    void Clear();

private:
    struct TEntry
    {
        TSectionDataKind Kind;
        std::unique_ptr<TCustomFastExport> Cursor;
    };
    std::vector<TEntry> cursors_;
    TCustomFastExport *current_ = nullptr;
    TFastExportIdentities identities_;
};

// The program's cursors, made on first use.
TFastExportersList &FastExportersList();
