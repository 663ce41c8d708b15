#pragma once
// The program's access to Lotus Notes on this machine: the storage collects,
// from one Notes session, the user's address books and the calendar views of
// the user's mail database, and keeps each as a section, through which the
// calendar window reads and writes appointments. Notes is reached through
// the session interface of platform/NotesSession.h; by default the session
// is the Notes data folder that stands in for a Notes client
// (platform/NotesFolder.h), tests hand in sessions of their own.
//
// Automation errors that the build does not expect reach the caller as
// Zandrel::ENotesAutomationError; the calendar window guards its calls.

#include "exchange/notes/LotusLocalTimes.h"
#include "exchange/notes/LotusTypes.h"
#include "platform/NotesSession.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>
#include <vector>

class TCustomLotusSection;

// One slot of the storage's collections: an address book's person documents
// or a calendar's mail database; empty when nothing was stored.
using TLotusValue = std::variant<std::monostate, std::shared_ptr<Zandrel::INotesDocumentCollection>,
                                 std::shared_ptr<Zandrel::INotesDatabase>>;

// One line of the storage's sections: "<kind>=<slot>" and the section.
struct TLotusSectionEntry
{
    QString Line;
    std::unique_ptr<TCustomLotusSection> Object;
};

class TLotusStorage : public TLotusObject
{
public:
    // Nothing is started in Notes yet; sessions come from `sessionFactory`.
    explicit TLotusStorage(Zandrel::TNotesSessionFactory sessionFactory = {});
    ~TLotusStorage() override;
    TLotusStorage(const TLotusStorage &) = delete;
    TLotusStorage &operator=(const TLotusStorage &) = delete;

    // Whether this machine has Notes: the registry names the Notes program's
    // folder and that folder is a Notes data folder.
    static bool IsNotesInstalled();
    // `programFile` receives the Notes program when the registry names its
    // folder and the program is there (the caller takes its icon); it is
    // left as it is otherwise, as always with the data folder stand-in.
    void GetNotesProgramPath(QString &programFile) const;

    // Builds the sections anew from a new session.
    void InitSections();
    int GetSectionCount(int kind) const;
    // The index-th section of the kind in the order of creation; null
    // outside the range.
    TCustomLotusSection *GetSection(int kind, int index) const;

    // Tells OnError (whose errors are swallowed) and keeps the text in Errors.
    void LogError(const QString &text);
    // Tells OnProcess; an error it raises is logged and swallowed.
    void DoProcess(const TLotusObject *sender, int stage, int position, int maximum, const QString &text = {});

    TLotusProcessEvent OnProcess;
    std::vector<TLotusSectionEntry> Sections;
    TLotusErrorEvent OnError;
    QList<TLotusValue> Collections;
    bool NotesInstalled = false;
    bool Initialized = false;
    std::shared_ptr<Zandrel::INotesSession> Session;
    qint32 BuildVersion = 0;
    QStringList Errors;

private:
    // Adds a section of the kind with a new collection slot; null for
    // another kind.
    TCustomLotusSection *AddSection(int kind);
    void DropSectionsFrom(size_t count);
    void AddAddressBooks(const Zandrel::TNotesArray<Zandrel::INotesDatabase> &books, int &position, int &maximum);
    void WalkServer(const QString &server, const QString &mailBase, bool haveBooks, int &position, int &maximum);
    void TakeDatabase(Zandrel::INotesDatabase &db, const std::shared_ptr<Zandrel::INotesDatabase> &shared,
                      const QString &server, const QString &mailBase, bool haveBooks, int &position, int &maximum);

    Zandrel::TNotesSessionFactory sessionFactory_;
};

class TCustomLotusSection : public TLotusObject
{
public:
    TCustomLotusSection(TLotusStorage &storage, int kind) : Storage(storage), Kind(kind) {}

    // Title for address books and calendars, empty for any other kind.
    QString GetTitle() const;
    // A copy of the section's slot in the storage's collections.
    TLotusValue GetSectionObject() const;
    // The section's documents; null (with a logged reason) when there are none.
    virtual std::shared_ptr<Zandrel::INotesDocumentCollection> Collection() = 0;

    TLotusStorage &Storage;
    QString Title;
    int Kind;
    int CollectionIndex = -1;
};

// The person-document fields of an address book: titles and Notes item names.
inline constexpr int LotusFieldCount = 29;
extern const QStringList LotusFieldTitles;
extern const QStringList LotusFieldItems;

class TLotusAddressBook : public TCustomLotusSection
{
public:
    TLotusAddressBook(TLotusStorage &storage, int kind);

    // The person documents the build stored.
    std::shared_ptr<Zandrel::INotesDocumentCollection> Collection() override;

    QStringList List;
    QStringList FieldTitles;
    QStringList FieldItems;
};

// 32 upper-case hexadecimal digits from the system's random source.
QByteArray LotusNewUNID();

// The calendar of the mail database: the section's slot holds the database.
class TLotusCalendar : public TCustomLotusSection
{
public:
    TLotusCalendar(TLotusStorage &storage, int kind);
    ~TLotusCalendar() override;

    // The database's appointments when it has a calendar view.
    std::shared_ptr<Zandrel::INotesDocumentCollection> Collection() override;

    // Makes the handler the storage's OnProcess.
    void SetProcessHandler(const TLotusProcessEvent &handler);

    // Reads every appointment of the database into Events: the repeating
    // ones first, then the single ones that are no instance of them. Throws
    // Notes' automation errors.
    void LoadEvents();
    // Hands every event (a range of equal ends), or those in the range as
    // SelectEvents takes them, to the callback, reading the events first
    // when asked. A callback that throws costs its event only; one that
    // answers false ends the walk.
    void ExportAll(const LotusDateRange &range, int value, bool loadFirst, const TLotusExportCallback &callback);
    enum class TSelectMode { StartAndEnd, StartOrEnd };
    // Copies of the events with instances in the range, each with just
    // those instances; a one-off appointment (one without instance dates)
    // by its own start and end, its copy without dates.
    std::vector<std::unique_ptr<TLotusEvent>> SelectEvents(const LotusDateRange &range, TSelectMode mode) const;
    int GetEventCount() const { return int(Events.size()); }
    TLotusEvent *GetEvent(int index) const { return Events.at(index).get(); }

    // A new pending event with a new identity.
    TExportLotusEvent *NewExportEvent();
    static QByteArray NewUNID() { return LotusNewUNID(); }
    // Writes every pending event as an appointment with one response per
    // instance, each replacing an earlier copy of it only once it is saved,
    // and frees the pending events. False with the first error's text when
    // some event could not be written (the others still are) or when the
    // database that holds them all could not be saved (then none is).
    bool SaveEvents(QString *error = nullptr);
    // Writes one event and then removes the earlier copies of its UNID;
    // after an error the old copy stays and nothing of the new one. Throws
    // Notes' automation errors.
    void WriteEvent(TExportLotusEvent &event);
    // Removes every appointment of that UNID with its responses.
    void DeleteByUNID(const QByteArray &unid);
    // The items of a main document (target is the event) or of an instance
    // copy's response document (range: its instance).
    void FillDocument(TExportLotusEvent &event, TExportLotusEvent &target, const LotusDateRange *range);

    void ClearEvents();
    // Last first.
    void ClearExportEvents();

    std::vector<std::unique_ptr<TLotusEvent>> Events;
    std::vector<std::unique_ptr<TExportLotusEvent>> ExportEvents;

private:
    std::shared_ptr<Zandrel::INotesDatabase> Database();
    void IndexOldCopies();
    // Fills a response per instance (into newResponses_, saved by
    // WriteEvent) and lists the instances on the main document.
    void WriteRepeatInstances(TExportLotusEvent &event);
    void WriteRepeatItems(TExportLotusEvent &event);
    void RemoveHalfMade(const QStringList &responseIds);

    // The appointments by their UNID while SaveEvents runs, so that each
    // event finds its earlier copies without a search of its own.
    QHash<QByteArray, QList<std::shared_ptr<Zandrel::INotesDocument>>> oldCopies_;
    // False until indexed, and again after a failed write: Notes may then
    // have dropped the documents the index holds.
    bool oldCopiesKnown_ = false;
    std::vector<std::shared_ptr<Zandrel::INotesDocument>> newResponses_;
    TLotusLocalTimes localTimes_;
};

// The mail server setting as a server name: each "/"-part keeps what follows
// its first "=" ("CN=mail01/O=Example" → "mail01/Example").
QString LotusAbbreviatedServer(const QString &mailServer);
// The mail file setting's database name without folders and extension
// ("mail\jdoe.nsf" → "jdoe").
QString LotusMailBase(const QString &mailFile);

