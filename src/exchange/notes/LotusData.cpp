// The Notes storage: finding Notes, building the sections from a session,
// logging and progress; the address-book and calendar sections' documents.

#include "exchange/notes/LotusData.h"

#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "platform/NotesFolder.h"

#include <QFileInfo>
#include <QRandomGenerator>

using Zandrel::ENotesAutomationError;
using Zandrel::INotesDatabase;
using Zandrel::INotesDocumentCollection;
using Zandrel::TNotesArray;
using Zandrel::TNotesArrayKind;

// Entries pair by position with LotusFieldItems: index 4 is "Mail box" here and "InternetAddress"
// there, index 12 "Groups" and "CATEGORIES". An entry added, removed or moved here needs the same
// change there, and LotusFieldCount (29) has to follow.
const QStringList LotusFieldTitles = {
    QStringLiteral("Full name"),
    QStringLiteral("First name"),
    QStringLiteral("Middle name"),
    QStringLiteral("Last name"),
    QStringLiteral("Mail box"),
    QStringLiteral("Company name"),
    QStringLiteral("Web site"),
    QStringLiteral("Job title"),
    QStringLiteral("Manager"),
    QStringLiteral("Assistant"),
    QStringLiteral("Location"),
    QStringLiteral("Departament"),
    QStringLiteral("Groups"),
    QStringLiteral("Office country"),
    QStringLiteral("Office state"),
    QStringLiteral("Office city"),
    QStringLiteral("Office street"),
    QStringLiteral("Office zip"),
    QStringLiteral("Office phone number"),
    QStringLiteral("Office fax phone number"),
    QStringLiteral("Cell phone number"),
    QStringLiteral("Phone number"),
    QStringLiteral("Misc phone 1"),
    QStringLiteral("Misc phone 2"),
    QStringLiteral("Misc phone 3"),
    QStringLiteral("Home fax phone number"),
    QStringLiteral("pers pager"),
    QStringLiteral("Birth date"),
    QStringLiteral("Anniversary date"),
};

// These are item names as the Notes documents spell them, mixed case included, so they are data
// rather than text for display.
const QStringList LotusFieldItems = {
    QStringLiteral("FullName"),
    QStringLiteral("Firstname"),
    QStringLiteral("MiddleInitial"),
    QStringLiteral("LastName"),
    QStringLiteral("InternetAddress"),
    QStringLiteral("CompanyName"),
    QStringLiteral("WebSite"),
    QStringLiteral("JobTitle"),
    QStringLiteral("Manager"),
    QStringLiteral("Assistant"),
    QStringLiteral("Location"),
    QStringLiteral("Department"),
    QStringLiteral("CATEGORIES"),
    QStringLiteral("OfficeCountry"),
    QStringLiteral("OfficeState"),
    QStringLiteral("OfficeCity"),
    QStringLiteral("OfficeStreet"),
    QStringLiteral("OfficeZip"),
    QStringLiteral("OfficePhoneNumber"),
    QStringLiteral("OfficeFaxPhoneNumber"),
    QStringLiteral("CellPhoneNumber"),
    QStringLiteral("PhoneNumber"),
    QStringLiteral("MiscPhone1"),
    QStringLiteral("MiscPhone2"),
    QStringLiteral("MiscPhone3"),
    QStringLiteral("HomeFaxPhoneNumber"),
    QStringLiteral("persPager"),
    QStringLiteral("Birthday"),
    QStringLiteral("Anniversary"),
};

namespace {

// Older clients answer the database type wrongly; below this build the
// directory's databases are not asked for it.
constexpr qint32 LotusFirstTypedBuild = 190;
const QString LotusEmptyText;

// A file name without its extension (the text from its last dot on, when
// that dot comes after every folder separator).
QString LotusWithoutExtension(const QString &fileName)
{
    // A missing character gives -1, which makes the final comparison cover the odd cases:
    // "jdoe.nsf" has its dot at 4 against -1 and becomes "jdoe", "mail.d/jdoe" has 4 against 6 and
    // stays whole, and a name with neither dot nor separator compares -1 with -1 and stays whole
    // too.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype folder = std::max({fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')),
                                       fileName.lastIndexOf(QLatin1Char(':'))});
    return dot > folder ? fileName.left(dot) : fileName;
}

} // namespace

// The ends are stored as given: a reversed or invalid pair is neither swapped nor refused.
void MakeLotusDateRange(LotusDateRange &range, const QDateTime &start, const QDateTime &end)
{
    range.Start = start;
    range.End = end;
}

QString LotusAbbreviatedServer(const QString &mailServer)
{
    // Empty parts are kept by the split, so the number of slashes survives the join. An empty
    // setting gives an empty name, which InitSections takes as this machine.
    QStringList parts = mailServer.split(QLatin1Char('/'));
    for (QString &part : parts) {
        // Only the first "=" counts: "OU=a=b" becomes "a=b", and a part without one is left alone.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals >= 0)
            part = part.mid(equals + 1);
    }
    return parts.join(QLatin1Char('/'));
}

QString LotusMailBase(const QString &mailFile)
{
    // The setting comes from outside: it passes the one gate for outside
    // names, which keeps its last component only.
    return mailFile.isEmpty() ? QString() : LotusWithoutExtension(SafeFileName(mailFile));
}

QByteArray LotusNewUNID()
{
    // The bytes may start uninitialized because the loop writes all 16. bounded(256) excludes its
    // upper end, giving 0 to 255, and toHex writes two digits per byte, leading zero included,
    // hence the fixed length of 32.
    QByteArray bytes(16, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes.toHex().toUpper();
}

// NotesInstalled is determined once, here, and InitSections relies on that value instead of
// looking again. An empty factory is replaced by the data folder's, so sessionFactory_ can be
// called without a check.
TLotusStorage::TLotusStorage(Zandrel::TNotesSessionFactory sessionFactory)
    : NotesInstalled(IsNotesInstalled()),
      sessionFactory_(sessionFactory ? std::move(sessionFactory) : Zandrel::NotesFolderSessionFactory())
{
}

TLotusStorage::~TLotusStorage()
{
    // Sections first: calendars free their events while the storage stands.
    Sections.clear();
    // The slots hold Notes objects, so they are released before the session. Left to the members'
    // own destruction, the order would be the reverse of their declaration: Session first, then
    // Collections, then Sections.
    Collections.clear();
    Session.reset();
}

bool TLotusStorage::IsNotesInstalled()
{
    return Zandrel::IsNotesDataFolder(Zandrel::NotesProgramFolder());
}

void TLotusStorage::GetNotesProgramPath(QString &programFile) const
{
    const QString folder = Zandrel::NotesProgramFolder();
    if (folder.isEmpty())
        return;
    const QString program = folder + QStringLiteral("/NLNotes.exe");
    // The caller's string is written only after this check, so a default put there beforehand
    // survives a missing program.
    if (QFileInfo(program).isFile())
        programFile = program;
}

int TLotusStorage::GetSectionCount(int kind) const
{
    return int(std::count_if(Sections.begin(), Sections.end(),
                             [kind](const TLotusSectionEntry &entry) { return entry.Object->Kind == kind; }));
}

TCustomLotusSection *TLotusStorage::GetSection(int kind, int index) const
{
    if (index < 0)
        return nullptr;
    // The index is counted down only on sections of the wanted kind, because && skips the
    // decrement for others. With book, calendar, book and index 1 for books, the first book lowers
    // it to 0, the calendar leaves it, and the second book is returned. The pointer stays owned by
    // Sections and dies when the sections are rebuilt or dropped.
    for (const TLotusSectionEntry &entry : Sections) {
        if (entry.Object->Kind == kind && index-- == 0)
            return entry.Object.get();
    }
    return nullptr;
}

void TLotusStorage::LogError(const QString &text)
{
    if (OnError) {
        try {
            OnError(text);
        } catch (...) {
            // A failing error handler must not hide the error itself.
            CallLogger.Log(QStringLiteral("Notes storage: the error handler failed: %1")
                               .arg(Zandrel::CurrentExceptionMessage()));
        }
    }
    // The text is appended after the handler has run, so a handler that reads Errors does not find
    // it there yet; a handler that throws does not prevent the append.
    Errors << text;
}

void TLotusStorage::DoProcess(const TLotusObject *sender, int stage, int position, int maximum, const QString &text)
{
    if (!OnProcess)
        return;
    // Progress is reported from the middle of the build, where an escaping exception would abandon
    // the remaining databases. The handler stays installed after a failure and is called again at
    // the next step.
    try {
        OnProcess(sender, stage, position, maximum, text);
    } catch (...) {
        CallLogger.Log(QStringLiteral("Notes storage: the progress handler failed: %1")
                           .arg(Zandrel::CurrentExceptionMessage()));
        // The exception's own message goes to the trace log above; OnError and Errors receive this
        // fixed text.
        LogError(QStringLiteral("Wrong operations in \"onProcess event handler\"!"));
    }
}

TCustomLotusSection *TLotusStorage::AddSection(int kind)
{
    std::unique_ptr<TCustomLotusSection> section;
    if (kind == lskAddressBook)
        section = std::make_unique<TLotusAddressBook>(*this, kind);
    else if (kind == lskCalendar)
        section = std::make_unique<TLotusCalendar>(*this, kind);
    else
        return nullptr;
    // The index is read before the append, so it names the slot about to be made. Sections and
    // Collections grow together, one slot per section, and DropSectionsFrom depends on that
    // pairing.
    section->CollectionIndex = int(Collections.size());
    Collections.append(TLotusValue());
    // A braced list is evaluated from left to right, so the line's text reads CollectionIndex
    // before the section is moved away. Swapping the two would read through an emptied pointer.
    Sections.push_back({QStringLiteral("%1=%2").arg(kind).arg(section->CollectionIndex), std::move(section)});
    return Sections.back().Object.get();
}

void TLotusStorage::DropSectionsFrom(size_t count)
{
    // Both lists are cut to the same length to keep section and slot paired. Callers pass the
    // count they took before adding, so this only ever shrinks: with three sections before a
    // failed fourth, both return to three.
    Sections.resize(count);
    Collections.resize(qsizetype(count));
}

void TLotusStorage::InitSections()
{
    // The pair is handed by reference through the helper methods. The maximum of 5 is a starting
    // estimate that grows as address books turn up.
    int position = 0;
    int maximum = 5;
    if (!NotesInstalled) {
        Session.reset();
        DoProcess(this, lpsDone, maximum, maximum);
        Initialized = true;
        return;
    }
    DoProcess(this, lpsStart, 0, 5);
    Session = sessionFactory_();
    // Initialized keeps its earlier value on this path, and sections of an earlier build stay,
    // since clearing comes only once a session exists.
    if (!Session) {
        DoProcess(this, lpsDone, maximum, maximum);
        LogError(QStringLiteral("TLotusStorage.InitSections : Object \"Notes.NotesSession\" can not be created"));
        return;
    }
    // TakeDatabase decides by this number whether a database may be asked for its type, so it has
    // to be read before the walk.
    BuildVersion = Session->NotesBuildVersion();
    Sections.clear();
    Collections.clear();

    // Both failing answers leave Items empty, which later tells WalkServer to look for address
    // books among the databases itself.
    TNotesArray<INotesDatabase> books = Session->AddressBooks();
    if (books.Kind == TNotesArrayKind::Empty) {
        LogError(QStringLiteral("TLotusStorage.InitSections : Object \"Lotus.Addressbooks\" is NULL"));
        books.Items.clear();
    } else if (books.Kind == TNotesArrayKind::NotAnArray) {
        LogError(QStringLiteral("TLotusStorage.InitSections : Object \"Lotus.Addressbooks\" is not an array!"));
        books.Items.clear();
    } else {
        AddAddressBooks(books, position, maximum);
    }

    ++position;
    DoProcess(this, lpsListKnown, position, maximum);
    const QString mailServer =
        LotusAbbreviatedServer(Session->GetEnvironmentString(QStringLiteral("MailServer"), true));
    const QString mailBase = LotusMailBase(Session->GetEnvironmentString(QStringLiteral("MailFile"), true));
    // This machine, then the mail server's replica. Without a mail server
    // both name this machine, which is walked once: its mail file's calendar
    // would be offered twice.
    QStringList walked;
    for (const QString &server : {QString(), mailServer}) {
        if (walked.contains(server, Qt::CaseInsensitive))
            continue;
        walked << server;
        // The flag says whether the session listed any books, not whether they opened: when every
        // listed book fails, the directories are still not searched for others.
        WalkServer(server, mailBase, !books.Items.isEmpty(), position, maximum);
    }

    DoProcess(this, lpsDone, maximum, maximum);
    Initialized = true;
}

void TLotusStorage::AddAddressBooks(const TNotesArray<INotesDatabase> &books, int &position, int &maximum)
{
    // The array's upper bound, as the automation array counts it from 0.
    maximum += int(books.Items.size()) - 1;
    // With three books the maximum is 5 + 3 - 1 = 7; the position is 1 here, 4 after the books and
    // 5 at the next list step. A book that fails adds no step.
    ++position;
    DoProcess(this, lpsListKnown, position, maximum);
    for (const auto &book : books.Items) {
        const size_t before = Sections.size();
        try {
            // The section exists before the book is opened, so an error in any later call leaves
            // one with an empty slot; the handler below removes it by the count taken before.
            TCustomLotusSection *section = AddSection(lskAddressBook);
            book->Open(LotusEmptyText, LotusEmptyText);
            // The date is kept in a variable because Search receives only a raw pointer to it.
            const auto anyDate = Session->CreateDateTime(LotusEmptyText);
            Collections[section->CollectionIndex] = book->Search(QStringLiteral("type=\"Person\""), anyDate.get(), 0);
            section->Title = book->Title();
        } catch (const ENotesAutomationError &error) {
            // One damaged book costs its own section only.
            LogError(QStringLiteral("TLotusStorage.InitSections : %1").arg(error.Message()));
            DropSectionsFrom(before);
            continue;
        }
        ++position;
        DoProcess(this, lpsAddressBookAdded, position, maximum);
    }
}

void TLotusStorage::WalkServer(const QString &server, const QString &mailBase, bool haveBooks, int &position,
                               int &maximum)
{
    std::shared_ptr<Zandrel::INotesDbDirectory> directory;
    std::shared_ptr<INotesDatabase> db;
    // A directory that cannot be opened ends the walk of this server only; InitSections goes on
    // with the next one.
    try {
        directory = Session->GetDbDirectory(server);
        db = directory->GetFirstDatabase(Zandrel::NotesDatabaseAny);
    } catch (const ENotesAutomationError &) {
        LogError(QStringLiteral("TLotusStorage.InitSections : Object \"dbDir\" with \"%1\" is not exists").arg(server));
        return;
    }
    while (db) {
        const size_t before = Sections.size();
        try {
            // The same database is passed twice: the reference to work with, the shared pointer to
            // be kept in a calendar's slot beyond this loop.
            TakeDatabase(*db, db, server, mailBase, haveBooks, position, maximum);
        } catch (const ENotesAutomationError &error) {
            // A database that cannot be read is passed over with its error;
            // the others are still found.
            LogError(QStringLiteral("TLotusStorage.InitSections : %1").arg(error.Message()));
            DropSectionsFrom(before);
        }
        // This runs after a failed database as well, or the loop would take the same one again. It
        // stands outside the try block, so an automation error raised here leaves InitSections and
        // reaches its caller.
        db = directory->GetNextDatabase();
    }
}

// Sorts one database into at most one role: an address book, when the session listed none, or else
// the user's mail file, whose calendar views become sections. Errors are left to WalkServer, which
// also drops sections already added from this database.
void TLotusStorage::TakeDatabase(INotesDatabase &db, const std::shared_ptr<INotesDatabase> &shared,
                                 const QString &server, const QString &mailBase, bool haveBooks, int &position,
                                 int &maximum)
{
    if (!haveBooks) {
        // The comparison is strict: build 190 is still not asked and uses 0, build 191 is the
        // first to be asked.
        const int type = BuildVersion > LotusFirstTypedBuild ? db.Type() : 0;
        if (type == Zandrel::NotesAddressBookType) {
            db.Open(LotusEmptyText, LotusEmptyText);
            if (TCustomLotusSection *section = AddSection(lskAddressBook)) {
                const auto anyDate = Session->CreateDateTime(LotusEmptyText);
                Collections[section->CollectionIndex] = db.Search(QStringLiteral("form=\"Person\""), anyDate.get(), 0);
                section->Title = db.Title();
            }
            // This book was not in the estimate, so the maximum rises together with the position
            // and the steps still ahead stay the same in number.
            ++maximum;
            ++position;
            DoProcess(this, lpsAddressBookAdded, position, maximum);
            return;
        }
    }
    // Only the name before the extension decides, so "jdoe.nsf" matches the base "jdoe". The
    // comparison is exact, letter case included.
    if (LotusWithoutExtension(db.FileName()) != mailBase) {
        db.Close();
        return;
    }
    db.Open(LotusEmptyText, LotusEmptyText);
    const TNotesArray<Zandrel::INotesView> views = db.Views();
    if (views.Kind != TNotesArrayKind::Array)
        return;
    // Every calendar view gives a section of its own, yet all of them hold the same database, not
    // the view.
    for (const auto &view : views.Items) {
        if (!view->IsCalendar())
            continue;
        ++position;
        DoProcess(this, lpsCalendarStep, position, maximum);
        if (TCustomLotusSection *section = AddSection(lskCalendar)) {
            Collections[section->CollectionIndex] = shared;
            section->Title = server.isEmpty() ? QStringLiteral("\"Local machine\" calendar")
                                              : QStringLiteral("\"%1\" calendar").arg(server);
        }
    }
}

QString TCustomLotusSection::GetTitle() const
{
    return Kind == lskAddressBook || Kind == lskCalendar ? Title : QString();
}

TLotusValue TCustomLotusSection::GetSectionObject() const
{
    // The index is -1 until AddSection assigns a slot, so a section made outside the storage gets
    // an empty value here.
    if (CollectionIndex < 0 || CollectionIndex >= Storage.Collections.size())
        return TLotusValue();
    return Storage.Collections.at(CollectionIndex);
}

TLotusAddressBook::TLotusAddressBook(TLotusStorage &storage, int kind)
    : TCustomLotusSection(storage, kind), FieldTitles(LotusFieldTitles), FieldItems(LotusFieldItems)
{
}

std::shared_ptr<INotesDocumentCollection> TLotusAddressBook::Collection()
{
    // The slot is copied into a variable because get_if returns a pointer into it. An empty slot,
    // or one holding a database, gives null.
    const TLotusValue slot = GetSectionObject();
    const auto *documents = std::get_if<std::shared_ptr<INotesDocumentCollection>>(&slot);
    return documents ? *documents : nullptr;
}

TLotusCalendar::TLotusCalendar(TLotusStorage &storage, int kind) : TCustomLotusSection(storage, kind) {}

TLotusCalendar::~TLotusCalendar()
{
    ClearEvents();
    ClearExportEvents();
}

std::shared_ptr<INotesDocumentCollection> TLotusCalendar::Collection()
{
    const TLotusValue slot = GetSectionObject();
    const auto *db = std::get_if<std::shared_ptr<INotesDatabase>>(&slot);
    // Two cases end here: a slot that holds something other than a database, and one whose
    // database pointer is null.
    if (!db || !*db) {
        Storage.LogError(QStringLiteral("TCustomLotusSection.Collection : object \"db\" is empty."));
        return nullptr;
    }
    const TNotesArray<Zandrel::INotesView> views = (*db)->Views();
    if (views.Kind == TNotesArrayKind::Empty) {
        Storage.LogError(QStringLiteral("TCustomLotusSection.Collection : object \"views\" is empty."));
        return nullptr;
    }
    if (views.Kind == TNotesArrayKind::NotAnArray) {
        Storage.LogError(QStringLiteral("TCustomLotusSection.Collection : object \"views\" is not an array."));
        return nullptr;
    }
    // The view only proves that the database has a calendar; the search then covers the whole
    // database and runs anew on each call. Without such a view the result is null and nothing is
    // logged.
    for (const auto &view : views.Items) {
        if (view->IsCalendar()) {
            const auto anyDate = Storage.Session ? Storage.Session->CreateDateTime(LotusEmptyText) : nullptr;
            return (*db)->Search(QStringLiteral("form=\"Appointment\""), anyDate.get(), 0);
        }
    }
    return nullptr;
}

void TLotusCalendar::SetProcessHandler(const TLotusProcessEvent &handler)
{
    // The handler belongs to the storage, so this replaces the one in use for the build and for
    // the other sections too.
    Storage.OnProcess = handler;
}

TExportLotusEvent *TLotusCalendar::NewExportEvent()
{
    auto event = std::make_unique<TExportLotusEvent>();
    event->Calendar = this;
    // Taken before the append, so it equals the event's place in ExportEvents.
    event->Index = int(ExportEvents.size());
    event->UNID = LotusNewUNID();
    ExportEvents.push_back(std::move(event));
    // The local pointer has been moved from, hence the way through back(). The address stays valid
    // while the list grows, since the list holds pointers, and ends with ClearExportEvents.
    return ExportEvents.back().get();
}

void TLotusCalendar::ClearEvents()
{
    Events.clear();
}

void TLotusCalendar::ClearExportEvents()
{
    // Popping from the back fixes the order of destruction, which vector's clear leaves open.
    while (!ExportEvents.empty())
        ExportEvents.pop_back();
}
