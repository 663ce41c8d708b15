// The Notes stand-in's session, directory, databases, views, collections and
// documents over a Notes data folder.

#include "platform/NotesFolder.h"

#include "platform/AtomicFile.h"
#include "platform/DesktopFileReads.h"
#include "platform/IniFile.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>

namespace Zandrel {

namespace {

const QString NotesIniName = QStringLiteral("notes.ini");
// What the stand-in answers for "NotesBuildVersion": a client of the
// release line whose automation the program was written against.
constexpr qint32 NotesFolderBuildVersion = 390;

// One database file, read at its first use and shared by every object that
// stands for the database in the session.
class NotesDatabaseState
{
public:
    NotesDatabaseState(QString path, TNotesFileWriter writer) : path_(std::move(path)), writer_(std::move(writer)) {}

    QString Label() const { return QFileInfo(path_).fileName(); }

    // Throws the database's automation error when its file cannot be read.
    TNotesDatabaseData &Data()
    {
        // The flag is set after a failed read too, so a damaged file is not parsed again at each
        // call: the kept message is thrown instead. Only a failed save clears the flag and brings
        // about another read.
        if (!loaded_) {
            // A mail database of thousands of appointments takes longer to
            // parse than the event loop may wait; no exception crosses the
            // worker thread.
            data_ = {};
            // A message left from an earlier read must go first, or a successful read after it
            // would still end in the throw below.
            error_.clear();
            RunOffTheEventThread([this] {
                try {
                    data_ = ReadNotesDatabaseFile(path_);
                } catch (const ENotesAutomationError &error) {
                    data_ = {};
                    error_ = error.Message();
                }
            });
            loaded_ = true;
        }
        // The worker leaves its failure in error_ as text, and the exception is made anew here, on
        // the caller's own thread.
        if (!error_.isEmpty())
            throw ENotesAutomationError(error_);
        return data_;
    }

    // Writes the whole database over its file, or throws and leaves the old
    // file whole; the session then forgets what it changed in memory, so
    // that it shows what the disk holds. Inside an update bracket the write
    // waits for its end.
    void Save()
    {
        if (updates_ > 0) {
            changed_ = true;
            return;
        }
        Write();
    }

    void BeginUpdate() { ++updates_; }
    void EndUpdate()
    {
        // With two BeginUpdate calls and a Save between, the first EndUpdate lowers the count from
        // 2 to 1 and returns, and the second reaches 0 and writes. An EndUpdate without a bracket
        // stops at the first test, before the count could fall below zero.
        if (updates_ == 0 || --updates_ > 0 || !changed_)
            return;
        // Cleared before the write because Write may throw; a later bracket without changes then
        // does not write again.
        changed_ = false;
        Write();
    }

private:
    void Write()
    {
        // Refuses a save that arrives while an earlier one is still with the worker, which reads
        // the same data and writes the same path.
        if (writing_)
            throw ENotesAutomationError(
                QCoreApplication::translate("NotesDatabase", "The Notes database \"%1\" is being saved already")
                    .arg(Label()));
        // Data throws when the file could not be read, so a damaged database is not overwritten
        // with an empty one. It also has to run before writing_ is set, as an exception here would
        // leave that flag standing.
        const TNotesDatabaseData &data = Data();
        QString reason;
        SaveResult result = SaveResult::NotWritten;
        // A mail database of thousands of appointments takes longer to turn
        // into its file than the event loop may wait. Nothing changes the
        // database meanwhile: the one program part that writes it, the
        // calendar export, is waiting for this write.
        writing_ = true;
        RunOffTheEventThread([&] {
            try {
                const QByteArray bytes = NotesDatabaseJson(data);
                // A writer given with the session replaces the plain write of the bytes. Either
                // way the bytes pass through SaveFileAtomically, and the reason for a failure
                // comes back through the same string.
                const auto write = [&](QIODevice &file, QString *why) {
                    return writer_ ? writer_(file, bytes, why) : WriteAllTo(file, bytes, why);
                };
                result = SaveFileAtomically(path_, write, &reason);
            } catch (...) {
                // Whatever was thrown is turned into text on the worker, and the result is set to
                // a failure, so that the check after the worker reports it like a refused write.
                reason = CurrentExceptionMessage();
                result = SaveResult::NotWritten;
            }
        });
        writing_ = false;
        if (result != SaveResult::Saved) {
            // The next Data call reads the file again and makes new document objects. Documents
            // and collections handed out earlier still hold the old ones, which are not in the new
            // list, so Remove on such a document returns false.
            loaded_ = false;
            throw ENotesAutomationError(
                QCoreApplication::translate("NotesDatabase", "The Notes database \"%1\" cannot be saved: %2")
                    .arg(Label(), reason));
        }
    }

    QString path_;
    TNotesFileWriter writer_;
    bool loaded_ = false;
    int updates_ = 0;
    bool changed_ = false;
    bool writing_ = false;
    QString error_;
    TNotesDatabaseData data_;
};

using NotesDatabaseRef = std::shared_ptr<NotesDatabaseState>;
using NotesDocumentRef = std::shared_ptr<TNotesDocumentData>;

// Gives 32 upper-case hexadecimal digits without braces or hyphens. Responses compares these
// identities with regard to case, so the spelling has to stay uniform.
QString NotesNewUNID()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

class NotesFolderDateTime : public INotesDateTime
{
public:
    explicit NotesFolderDateTime(QString text) : text_(std::move(text)) {}
    QString LocalTime() const override { return text_; }

private:
    QString text_;
};

class NotesFolderView : public INotesView
{
public:
    explicit NotesFolderView(bool isCalendar) : isCalendar_(isCalendar) {}
    bool IsCalendar() override { return isCalendar_; }
    // The stand-in's views are computed when asked for.
    void Refresh() override {}

private:
    bool isCalendar_;
};

// The list is fixed when the collection is made: documents stored later do not appear in it. The
// documents themselves are shared with the database, so changes to their items do show.
class NotesFolderCollection : public INotesDocumentCollection
{
public:
    NotesFolderCollection(NotesDatabaseRef database, QList<NotesDocumentRef> documents)
        : database_(std::move(database)), documents_(std::move(documents))
    {
    }

    int Count() override { return int(documents_.size()); }
    std::shared_ptr<INotesDocument> GetNthDocument(int position) override;
    void RemoveAll(bool) override
    {
        QList<NotesDocumentRef> &stored = database_->Data().Documents;
        // Documents are matched by pointer, not by contents, and one that has already left the
        // database is passed over. The single Save after the loop writes the file once for the
        // whole collection.
        for (const NotesDocumentRef &document : std::as_const(documents_))
            stored.removeOne(document);
        documents_.clear();
        database_->Save();
    }

private:
    NotesDatabaseRef database_;
    QList<NotesDocumentRef> documents_;
};

// Stands for one document whose data is shared with the database and with other objects for the
// same document. Changes to items, identity or parent are seen by these at once, but they reach
// the disk with the next save of the database.
class NotesFolderDocument : public INotesDocument
{
public:
    NotesFolderDocument(NotesDatabaseRef database, NotesDocumentRef document)
        : database_(std::move(database)), document_(std::move(document))
    {
    }

    bool HasItem(const QString &name) override { return Find(name) != nullptr; }
    TNotesValues GetItemValue(const QString &name) override
    {
        const TNotesItemData *item = Find(name);
        return item ? item->Values : TNotesValues();
    }
    void AppendItemValue(const QString &name, const TNotesValues &value) override
    {
        // The kinds are compared before anything is added, so a mismatch leaves the document as it
        // was. An empty list skips the loop, and first is then not called on it.
        for (const TNotesValue &element : value) {
            if (element.index() != value.first().index())
                throw ENotesAutomationError(
                    QCoreApplication::translate("NotesDatabase", "Type mismatch in the values of the item \"%1\"")
                        .arg(name));
        }
        // An item of the same name is not replaced. Find returns the first match, so the earlier
        // values are still the ones GetItemValue gives.
        document_->Items << TNotesItemData{name, value};
    }
    bool IsResponse() override { return !document_->ParentUNID.isEmpty(); }
    QString ParentDocumentUNID() override { return document_->ParentUNID; }
    QString UniversalID() override { return document_->UniversalID; }
    void SetUniversalID(const QString &unid) override { document_->UniversalID = unid; }
    // Copies the parent's identity as it is now. A SetUniversalID on the parent afterwards does
    // not reach the response, so the parent needs its final identity first.
    void MakeResponse(INotesDocument &parent) override { document_->ParentUNID = parent.UniversalID(); }
    bool Save(bool, bool, bool) override
    {
        QList<NotesDocumentRef> &stored = database_->Data().Documents;
        // contains compares pointers, so saving a document again does not store it twice.
        if (!stored.contains(document_))
            stored << document_;
        database_->Save();
        return true;
    }
    // The stand-in has no forms: the items stay as they were written.
    bool ComputeWithForm(bool, bool) override { return true; }
    std::shared_ptr<INotesDocumentCollection> Responses() override
    {
        QList<NotesDocumentRef> responses;
        for (const NotesDocumentRef &document : std::as_const(database_->Data().Documents)) {
            // Without the test for an empty identity, a document that has none would claim as
            // responses all documents that have no parent, since both texts are empty.
            if (!document_->UniversalID.isEmpty() && document->ParentUNID == document_->UniversalID)
                responses << document;
        }
        return std::make_shared<NotesFolderCollection>(database_, responses);
    }
    bool Remove(bool) override
    {
        // A document that was created but not saved is not in the list; the answer is then false
        // and nothing is written.
        if (!database_->Data().Documents.removeOne(document_))
            return false;
        database_->Save();
        return true;
    }

private:
    // Item names are compared without regard to case. The pointer leads into the document's own
    // list and must not be kept across a change to the items.
    const TNotesItemData *Find(const QString &name) const
    {
        for (const TNotesItemData &item : std::as_const(document_->Items)) {
            if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &item;
        }
        return nullptr;
    }

    NotesDatabaseRef database_;
    NotesDocumentRef document_;
};

std::shared_ptr<INotesDocument> NotesFolderCollection::GetNthDocument(int position)
{
    // Positions count from 1: position 1 is index 0, and with three documents both 0 and 4 give
    // null.
    if (position < 1 || position > documents_.size())
        return nullptr;
    return std::make_shared<NotesFolderDocument>(database_, documents_.at(position - 1));
}

// The formulas the program sends: an item ("Form" or "Type") equal to a text.
const QRegularExpression NotesSearchFormula(QStringLiteral(R"formula(^\s*(form|type)\s*=\s*"([^"]*)"\s*$)formula"),
                                            QRegularExpression::CaseInsensitiveOption);

class NotesFolderDatabase : public INotesDatabase
{
public:
    explicit NotesFolderDatabase(NotesDatabaseRef state) : state_(std::move(state)) {}

    QString FileName() override
    {
        const QString name = state_->Data().FileName;
        // A database that names no file goes by its file on disk without the last suffix:
        // "jdoe.nsf.json" gives "jdoe.nsf".
        return name.isEmpty() ? QFileInfo(state_->Label()).completeBaseName() : name;
    }
    QString Title() override { return state_->Data().Title; }
    int Type() override { return state_->Data().Type; }
    bool Open(const QString &, const QString &) override
    {
        // Reads the file if that has not happened yet, so a damaged database shows itself here as
        // an exception and not as a false result.
        state_->Data();
        return true;
    }
    void Close() override {}
    std::shared_ptr<INotesDocumentCollection> Search(const QString &formula, const INotesDateTime *,
                                                     int maxDocs) override
    {
        const QRegularExpressionMatch match = NotesSearchFormula.match(formula);
        if (!match.hasMatch())
            throw ENotesAutomationError(
                QCoreApplication::translate("NotesDatabase",
                                            "The formula '%1' is not one this Notes data folder can "
                                            "search by")
                    .arg(formula));
        // The formula Form = "Appointment" gives the item "Form" and the text "Appointment". The
        // pattern is anchored at both ends, so a formula with a second condition does not match
        // and is refused above.
        const QString item = match.captured(1);
        const QString wanted = match.captured(2);
        QList<NotesDocumentRef> found;
        for (const NotesDocumentRef &document : std::as_const(state_->Data().Documents)) {
            // A limit of zero or less means no limit. The date argument plays no part in the
            // search.
            if (maxDocs > 0 && found.size() >= maxDocs)
                break;
            NotesFolderDocument reader(state_, document);
            const TNotesValues values = reader.GetItemValue(item);
            // Just the first value of the item is compared, without regard to case. An item that
            // is missing or holds something other than text does not match, and the type test
            // keeps std::get from throwing.
            if (!values.isEmpty() && std::holds_alternative<QString>(values.first())
                && std::get<QString>(values.first()).compare(wanted, Qt::CaseInsensitive) == 0)
                found << document;
        }
        return std::make_shared<NotesFolderCollection>(state_, found);
    }
    TNotesArray<INotesView> Views() override
    {
        TNotesArray<INotesView> views;
        for (const TNotesViewData &view : std::as_const(state_->Data().Views))
            views.Items << std::make_shared<NotesFolderView>(view.IsCalendar);
        // A database without views answers Nothing, as Notes does.
        views.Kind = views.Items.isEmpty() ? TNotesArrayKind::Empty : TNotesArrayKind::Array;
        return views;
    }
    std::shared_ptr<INotesDocument> CreateDocument() override
    {
        // The new document belongs to no list yet; its own Save puts it into the database.
        auto document = std::make_shared<TNotesDocumentData>();
        document->UniversalID = NotesNewUNID();
        return std::make_shared<NotesFolderDocument>(state_, document);
    }
    void BeginUpdate() override { state_->BeginUpdate(); }
    void EndUpdate() override { state_->EndUpdate(); }

private:
    NotesDatabaseRef state_;
};

// What every object of one session shares: the folder and its databases.
class NotesFolderState
{
public:
    NotesFolderState(QString folder, TNotesFileWriter writer) : folder_(std::move(folder)), writer_(std::move(writer))
    {
    }

    QString Folder() const { return folder_; }

    // The folder's databases in file-name order. The paths come from the
    // folder's own listing, never from a file's contents.
    QList<NotesDatabaseRef> Databases()
    {
        QList<NotesDatabaseRef> databases;
        const QDir dir(folder_);
        for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            // The index operator adds an empty entry for a name not seen before, which is filled
            // right after. A known name gives the same state again, so all objects of the session
            // share its loaded data and its open update brackets.
            NotesDatabaseRef &state = databases_[name];
            if (!state)
                state = std::make_shared<NotesDatabaseState>(dir.filePath(name), writer_);
            databases << state;
        }
        return databases;
    }

private:
    QString folder_;
    TNotesFileWriter writer_;
    QHash<QString, NotesDatabaseRef> databases_;
};

// Walks the folder's databases with a cursor. GetFirstDatabase takes a fresh listing and resets
// the cursor; before that call the list is empty and GetNextDatabase returns null.
class NotesFolderDirectory : public INotesDbDirectory
{
public:
    NotesFolderDirectory(std::shared_ptr<NotesFolderState> folder, QString server)
        : folder_(std::move(folder)), server_(std::move(server))
    {
    }

    std::shared_ptr<INotesDatabase> GetFirstDatabase(int) override
    {
        if (!server_.isEmpty())
            throw ENotesAutomationError(
                QCoreApplication::translate("NotesDatabase",
                                            "Unable to find path to server \"%1\": a Notes data "
                                            "folder has no network")
                    .arg(server_));
        databases_ = folder_->Databases();
        next_ = 0;
        return GetNextDatabase();
    }
    std::shared_ptr<INotesDatabase> GetNextDatabase() override
    {
        if (next_ >= databases_.size())
            return nullptr;
        // Handing out a database does not read its file; that waits for the first call that needs
        // its data.
        return std::make_shared<NotesFolderDatabase>(databases_.at(next_++));
    }

private:
    std::shared_ptr<NotesFolderState> folder_;
    QString server_;
    QList<NotesDatabaseRef> databases_;
    qsizetype next_ = 0;
};

// Ties one folder's databases to its notes.ini. The directories it makes share the folder state,
// so they see the same loaded databases as AddressBooks and stay usable after the session object
// is gone.
class NotesFolderSession : public INotesSession
{
public:
    NotesFolderSession(const QString &folder, TNotesFileWriter writer)
        : folder_(std::make_shared<NotesFolderState>(folder, std::move(writer))),
          ini_(QDir(folder).filePath(NotesIniName))
    {
    }

    qint32 NotesBuildVersion() override { return NotesFolderBuildVersion; }
    TNotesArray<INotesDatabase> AddressBooks() override
    {
        TNotesArray<INotesDatabase> books;
        for (const NotesDatabaseRef &state : folder_->Databases()) {
            // A damaged database is no address book here; the directory's
            // walk reports it.
            try {
                // Asking for the type loads the database, so this loop reads each file that the
                // session has not read yet.
                if (state->Data().Type == NotesAddressBookType)
                    books.Items << std::make_shared<NotesFolderDatabase>(state);
            } catch (const ENotesAutomationError &) {
            }
        }
        books.Kind = books.Items.isEmpty() ? TNotesArrayKind::Empty : TNotesArrayKind::Array;
        return books;
    }
    std::shared_ptr<INotesDateTime> CreateDateTime(const QString &text) override
    {
        return std::make_shared<NotesFolderDateTime>(text);
    }
    QString GetEnvironmentString(const QString &name, bool) override
    {
        return ini_.ReadString(QStringLiteral("Notes"), name, QString());
    }
    std::shared_ptr<INotesDbDirectory> GetDbDirectory(const QString &server) override
    {
        return std::make_shared<NotesFolderDirectory>(folder_, server);
    }

private:
    std::shared_ptr<NotesFolderState> folder_;
    IniFile ini_;
};

} // namespace

QString NotesProgramFolder()
{
    Registry registry(HKEY_CURRENT_USER);
    QString folder;
    try {
        // The user's key decides when it opens, and the machine-wide key is tried just when it
        // does not. The two store the folder under different value names.
        if (registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Lotus\\Notes\\Installer\\"))) {
            folder = registry.ReadString(QStringLiteral("PROGDIR"));
        } else {
            registry.SetRootKey(HKEY_LOCAL_MACHINE);
            if (registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Lotus\\Notes\\")))
                folder = registry.ReadString(QStringLiteral("Path"));
        }
    } catch (const RegistryException &) {
        // A value of another type than text names no folder.
        folder.clear();
    }
    // Trailing slashes are cut one at a time, so "/opt/notes//" becomes "/opt/notes". The size
    // test keeps the root folder "/" from turning into an empty string.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool IsNotesDataFolder(const QString &folder)
{
    // The empty name is ruled out first because QDir takes it for the current directory, where a
    // notes.ini might happen to lie. A directory called notes.ini does not count.
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(NotesIniName)).isFile();
}

std::shared_ptr<INotesSession> OpenNotesDataFolder(const QString &folder, TNotesFileWriter writer)
{
    if (!IsNotesDataFolder(folder))
        return nullptr;
    return std::make_shared<NotesFolderSession>(folder, std::move(writer));
}

TNotesSessionFactory NotesFolderSessionFactory()
{
    // The folder is looked up at each call of the factory, so a change in the registry takes
    // effect with the next session. The result is null when the folder found is no data folder.
    return [] { return OpenNotesDataFolder(NotesProgramFolder()); };
}

} // namespace Zandrel
