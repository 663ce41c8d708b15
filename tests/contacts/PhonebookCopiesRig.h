#pragma once
// The contacts service against the simulated agent, the phone's contacts
// read whole and the write's pauses off: the start of every case in which
// the handset and the user change the two copies.

#include "n7650pbkReadRig.h"

class PhonebookCopiesRig : public PhonebookRig
{
public:
    void SetUp() override
    {
        Begin();
        book.WritePauses.AfterContactMs = 0;
        book.WritePauses.AfterBatchMs = 0;
        ASSERT_EQ(book.ReadFromPhone(0, false), 0);
    }

    // For a case's edits, which a table holds outside the fixture.
    T7650Phonebook &Book() { return book; }
};
