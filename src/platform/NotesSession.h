#pragma once
// Lotus Notes as the program's Notes storage and calendar exchange reach it:
// a session and the objects it hands out (database directories, databases,
// views, document collections, documents and their item values), with the
// member names of the Notes automation objects. On Windows these are the
// client's automation objects; Linux has no Notes client, so the one
// implementation here is a Notes data folder of our own format
// (NotesFolder.h), and tests build in-memory sessions on the same classes.
//
// Every member may fail as an automation call fails: it throws
// ENotesAutomationError with the text of the error. Objects are shared
// (std::shared_ptr), as automation references are: a document taken from a
// collection stays valid after the collection is gone. A null pointer is
// Notes' "Nothing" (an empty value).

#include "platform/Exception.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

namespace Zandrel {

// An automation call that Notes answered with an error.
class ENotesAutomationError : public Exception
{
public:
    using Exception::Exception;
};

// One element of an item's value: text, integer, number or date-time
// (a local time without a zone, as Notes hands it to automation).
using TNotesValue = std::variant<QString, qint32, double, QDateTime>;
// An item's value is always an array; a single value is an array of one.
using TNotesValues = QList<TNotesValue>;

// Database types of the directory and of a database's Type.
inline constexpr int NotesDatabaseAny = 1247;
inline constexpr int NotesAddressBookType = 10;

// What a member that answers an array of objects gave: Notes answers
// "Nothing" (Empty), a value that is no array (NotAnArray), or an array.
enum class TNotesArrayKind { Empty, NotAnArray, Array };

template <class T> struct TNotesArray
{
    TNotesArrayKind Kind = TNotesArrayKind::Empty;
    QList<std::shared_ptr<T>> Items;
};

class INotesDocument;
class INotesDocumentCollection;

// The date-time object that Search takes: made from an empty text, it
// matches every document.
class INotesDateTime
{
public:
    virtual ~INotesDateTime() = default;
    virtual QString LocalTime() const = 0;
};

class INotesView
{
public:
    virtual ~INotesView() = default;
    virtual bool IsCalendar() = 0;
    virtual void Refresh() = 0;
};

class INotesDocumentCollection
{
public:
    virtual ~INotesDocumentCollection() = default;
    virtual int Count() = 0;
    // Counted from 1; null outside 1..Count().
    virtual std::shared_ptr<INotesDocument> GetNthDocument(int position) = 0;
    virtual void RemoveAll(bool force) = 0;
};

class INotesDocument
{
public:
    virtual ~INotesDocument() = default;
    // Item names compare without regard to case.
    virtual bool HasItem(const QString &name) = 0;
    // The first item of that name; an empty array when there is none.
    virtual TNotesValues GetItemValue(const QString &name) = 0;
    // Adds one more item of that name (an item of the name may be there
    // already); the elements of one item are of one kind.
    virtual void AppendItemValue(const QString &name, const TNotesValues &value) = 0;
    virtual bool IsResponse() = 0;
    virtual QString ParentDocumentUNID() = 0;
    virtual QString UniversalID() = 0;
    virtual void SetUniversalID(const QString &unid) = 0;
    virtual void MakeResponse(INotesDocument &parent) = 0;
    virtual bool Save(bool force, bool makeResponse, bool markRead) = 0;
    virtual bool ComputeWithForm(bool doDataTypes, bool raiseError) = 0;
    virtual std::shared_ptr<INotesDocumentCollection> Responses() = 0;
    virtual bool Remove(bool force) = 0;
};

class INotesDatabase
{
public:
    virtual ~INotesDatabase() = default;
    // The database's file name without its folder ("jdoe.nsf").
    virtual QString FileName() = 0;
    virtual QString Title() = 0;
    virtual int Type() = 0;
    virtual bool Open(const QString &server, const QString &fileName) = 0;
    virtual void Close() = 0;
    // `maxDocs` 0: every matching document.
    virtual std::shared_ptr<INotesDocumentCollection> Search(const QString &formula, const INotesDateTime *since,
                                                             int maxDocs) = 0;
    virtual TNotesArray<INotesView> Views() = 0;
    virtual std::shared_ptr<INotesDocument> CreateDocument() = 0;

    // Brackets many saves and removals that may reach the disk together:
    // a database that keeps itself in one file writes it once at the end
    // instead of after each document (EndUpdate then throws when that write
    // fails, and every change of the bracket is gone). Notes itself saves
    // each document at once, which these defaults leave as it is.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

class INotesDbDirectory
{
public:
    virtual ~INotesDbDirectory() = default;
    // Null when the directory holds no database (of that type).
    virtual std::shared_ptr<INotesDatabase> GetFirstDatabase(int fileType) = 0;
    // Null at the end.
    virtual std::shared_ptr<INotesDatabase> GetNextDatabase() = 0;
};

class INotesSession
{
public:
    virtual ~INotesSession() = default;
    virtual qint32 NotesBuildVersion() = 0;
    virtual TNotesArray<INotesDatabase> AddressBooks() = 0;
    virtual std::shared_ptr<INotesDateTime> CreateDateTime(const QString &text) = 0;
    // A setting of notes.ini ("MailServer", "MailFile"); empty when unset.
    virtual QString GetEnvironmentString(const QString &name, bool system) = 0;
    // The databases of a server; the empty name is this machine.
    virtual std::shared_ptr<INotesDbDirectory> GetDbDirectory(const QString &server) = 0;
};

// Makes a new session as creating the automation object does; null when
// the object cannot be made.
using TNotesSessionFactory = std::function<std::shared_ptr<INotesSession>()>;

} // namespace Zandrel
