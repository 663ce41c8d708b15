/*
 * Tests set up the fake session through its public fields or AddDatabase, and the storage then
 * walks it through the Notes interfaces: session to directory to database to views or search
 * results. Directories, views and collections are made anew on each request, but the databases are
 * shared pointers. A test that keeps the pointer AddDatabase returned can therefore set Damage or
 * CalendarViews at any time and read the counters afterwards. A failure surfaces as
 * ENotesAutomationError, either from a damaged database or from reading the first database of an
 * unreachable server.
 */
#pragma once
// An in-memory Notes session for the storage's tests: servers with their
// databases, address books of any answer kind, databases with calendar views
// and documents, and the failures Notes can give (a server that cannot be
// reached, a database whose every member raises). It counts what the
// storage asks.

#include "platform/NotesSession.h"

#include <QHash>
#include <QStringList>

#include <memory>

class LotusFakeCollection : public Zandrel::INotesDocumentCollection
{
public:
    LotusFakeCollection(QString formula, int count) : Formula(std::move(formula)), count_(count) {}
    int Count() override { return count_; }
    std::shared_ptr<Zandrel::INotesDocument> GetNthDocument(int) override { return nullptr; }
    // Empties this collection only; the Documents number of the database stays, so a later Search
    // counts them again.
    void RemoveAll(bool) override { count_ = 0; }

    // Keeps the search text so that a test can look at what was asked; the fake itself never
    // evaluates it.
    const QString Formula;

private:
    int count_;
};

class LotusFakeView : public Zandrel::INotesView
{
public:
    explicit LotusFakeView(bool calendar) : calendar_(calendar) {}
    bool IsCalendar() override { return calendar_; }
    void Refresh() override {}

private:
    bool calendar_;
};

class LotusFakeDatabase : public Zandrel::INotesDatabase
{
public:
    LotusFakeDatabase(QString fileName, QString title, int type = 0) :
        FileNameText(std::move(fileName)), TitleText(std::move(title)), TypeNumber(type)
    {
    }

    QString FileName() override
    {
        Check();
        return FileNameText;
    }
    QString Title() override
    {
        Check();
        return TitleText;
    }
    int Type() override
    {
        Check();
        // Counted after Check, so a call that raises leaves the counter as it was.
        ++TypeAsked;
        return TypeNumber;
    }
    bool Open(const QString &, const QString &) override
    {
        Check();
        ++Opened;
        return true;
    }
    // Runs without Check, so a database with Damage set can still be closed and the close is
    // counted.
    void Close() override { ++Closed; }
    std::shared_ptr<Zandrel::INotesDocumentCollection> Search(const QString &formula, const Zandrel::INotesDateTime *,
                                                              int) override
    {
        Check();
        return std::make_shared<LotusFakeCollection>(formula, Documents);
    }
    Zandrel::TNotesArray<Zandrel::INotesView> Views() override
    {
        Check();
        Zandrel::TNotesArray<Zandrel::INotesView> views;
        // Kind and items are set independently, so a test can pair any answer kind with any list
        // of views.
        views.Kind = ViewsKind;
        for (bool calendar : CalendarViews)
            views.Items << std::make_shared<LotusFakeView>(calendar);
        return views;
    }
    std::shared_ptr<Zandrel::INotesDocument> CreateDocument() override { return nullptr; }

    QString FileNameText;
    QString TitleText;
    int TypeNumber;
    QList<bool> CalendarViews;
    Zandrel::TNotesArrayKind ViewsKind = Zandrel::TNotesArrayKind::Array;
    int Documents = 0;
    // Every member but Close raises this text when it is set.
    QString Damage;
    int TypeAsked = 0;
    int Opened = 0;
    int Closed = 0;

private:
    void Check() const
    {
        if (!Damage.isEmpty())
            throw Zandrel::ENotesAutomationError(Damage);
    }
};

class LotusFakeDirectory : public Zandrel::INotesDbDirectory
{
public:
    LotusFakeDirectory(QList<std::shared_ptr<LotusFakeDatabase>> databases, bool unreachable)
        : databases_(std::move(databases)), unreachable_(unreachable)
    {
    }
    std::shared_ptr<Zandrel::INotesDatabase> GetFirstDatabase(int) override
    {
        // An unreachable server still yields a directory object; the error comes only when its
        // first database is asked for.
        if (unreachable_)
            throw Zandrel::ENotesAutomationError(QStringLiteral("Unable to find path to server"));
        next_ = 0;
        return GetNextDatabase();
    }
    std::shared_ptr<Zandrel::INotesDatabase> GetNextDatabase() override
    {
        // Past the last database this keeps returning null, until GetFirstDatabase sets the
        // position back to 0.
        return next_ < databases_.size() ? databases_.at(next_++) : nullptr;
    }

private:
    QList<std::shared_ptr<LotusFakeDatabase>> databases_;
    bool unreachable_;
    qsizetype next_ = 0;
};

class LotusFakeDateTime : public Zandrel::INotesDateTime
{
public:
    QString LocalTime() const override { return {}; }
};

class LotusFakeSession : public Zandrel::INotesSession
{
public:
    qint32 NotesBuildVersion() override { return BuildVersion; }
    Zandrel::TNotesArray<Zandrel::INotesDatabase> AddressBooks() override
    {
        Zandrel::TNotesArray<Zandrel::INotesDatabase> books;
        books.Kind = BooksKind;
        for (const auto &book : Books)
            books.Items << book;
        return books;
    }
    std::shared_ptr<Zandrel::INotesDateTime> CreateDateTime(const QString &) override
    {
        return std::make_shared<LotusFakeDateTime>();
    }
    QString GetEnvironmentString(const QString &name, bool) override { return Environment.value(name); }
    std::shared_ptr<Zandrel::INotesDbDirectory> GetDbDirectory(const QString &server) override
    {
        // A server name that was never added gives an empty directory, not an error, unless
        // Unreachable lists it. The directory gets its own copy of the list, so databases added
        // afterwards show only in a directory requested later.
        return std::make_shared<LotusFakeDirectory>(Servers.value(server), Unreachable.contains(server));
    }

    // A database of this machine or of a server.
    std::shared_ptr<LotusFakeDatabase> AddDatabase(const QString &server, const QString &fileName,
                                                   const QString &title, int type = 0)
    {
        auto db = std::make_shared<LotusFakeDatabase>(fileName, title, type);
        // Puts the database in the server's directory only; an address book has to be added to
        // Books separately.
        Servers[server] << db;
        return db;
    }

    qint32 BuildVersion = 400;
    // Filling Books does not change this kind, so a test that wants a normal list of books must
    // set both.
    Zandrel::TNotesArrayKind BooksKind = Zandrel::TNotesArrayKind::Empty;
    QList<std::shared_ptr<LotusFakeDatabase>> Books;
    QHash<QString, QString> Environment;
    QHash<QString, QList<std::shared_ptr<LotusFakeDatabase>>> Servers;
    QStringList Unreachable;
};
