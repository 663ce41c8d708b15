#pragma once
// What the contacts service's operations share inside the library: the
// database bracket around a chain of requests. Not for use outside the
// service.

#include "contacts/phone/n7650pbk.h"
#include "link/transport/BasicReader.h"

#include <optional>

// The bracket around the requests of one operation. A stand-alone operation
// takes the link's Busy flag and opens the database itself; whatever way it
// ends, the database it opened is closed again (while the link lives) and
// Busy gets back the value it had.
class T7650Phonebook::TDatabaseBracket
{
public:
    explicit TDatabaseBracket(T7650Phonebook &book) : Book(book) {}
    ~TDatabaseBracket() { Close(); }
    TDatabaseBracket(const TDatabaseBracket &) = delete;
    TDatabaseBracket &operator=(const TDatabaseBracket &) = delete;

    // 0 when the operation may go on, else `failure`.
    int Begin(bool standAlone, int failure)
    {
        if (!Book.LinkAlive())
            return failure;
        if (standAlone) {
            if (Book.Transport()->Busy)
                return failure;
            Busy.emplace(Book.Transport());
        }
        Book.OpenedHere = false;
        if (standAlone) {
            if (Book.OpenDatabase() != 0)
                return failure;
            Book.OpenedHere = true;
            Opened = true;
        }
        return 0;
    }

    void Close()
    {
        if (Opened && Book.LinkAlive())
            Book.CloseDatabase();
        Opened = false;
        Busy.reset();
    }

private:
    T7650Phonebook &Book;
    std::optional<TBusyGuard> Busy;
    bool Opened = false;
};
