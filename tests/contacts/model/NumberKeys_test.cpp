// Matching logged numbers to contacts by their last seven dialable
// characters.

#include "contacts/model/NumberKeys.h"

#include "contacts/model/Phonebook.h"
#include "contacts/PhonebookTestContacts.h"

#include <gtest/gtest.h>

using namespace PhonebookTest;

// The key is the last seven characters in reverse, letters in upper case: "+4912345678" ends in
// 2345678 and gives "8765432". A separator among those seven leaves no key at all: "555 1234" ends
// in "55 1234". A number shorter than seven gives what it has.
TEST(NumberKey, KeepsTheLastSevenDialableCharactersLastFirst)
{
    struct TCase
    {
        const char *number;
        const char *key;
    } const cases[] = {
        {"+4912345678", "8765432"},
        {"555 1234", ""},
        {"12-34567", ""},
        // A separator before the last seven characters does not matter.
        {"+49 30 1234567", "7654321"},
        {"12p34w5", "5W43P21"},
        {"*#06#", "#60#*"},
        {"", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NumberKey(S(c.number)), S(c.key)) << c.number;
}

// Numbers shorter than seven characters have to agree whole: 12345 and 012345 give 54321 and
// 543210, which differ.
TEST(NumberKey, MatchesAsTheLogComparesNumbers)
{
    struct TCase
    {
        const char *a;
        const char *b;
        bool match;
    } const cases[] = {
        {"+441234567890", "01234567890", true},
        {"12345", "012345", false},
        {"12345", "12345", true},
        {"555 1234", "555 1234", false},
        {"", "", false},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(NumbersMatch(NumberKey(S(c.a)), S(c.b)), c.match) << c.a << " / " << c.b;
        // The list starts with a decoy, so a hit has to be position 1 and not 0. The last row puts
        // an empty key in the list and looks for an empty key, and still expects -1.
        EXPECT_EQ(FindNumberKey(NumberKey(S(c.a)), {S("x"), NumberKey(S(c.b))}), c.match ? 1 : -1) << c.a;
    }
}

TEST(NumberIndex, TheContactFirstInPhonebookOrderWinsAndMailIsIgnored)
{
    TSymbianPhonebook book;
    TSymbianPhonebookEntry *first = book.AddEntry(MakeContact({.id = 10, .first = "Ann"}), true);
    AddField(first, FieldKind::Email, S("7654321@mail.example"));
    AddField(first, FieldKind::Mobile, S("+49 170 1234567"));
    TSymbianPhonebookEntry *second = book.AddEntry(MakeContact({.id = 11, .first = "Bob"}), true);
    AddField(second, FieldKind::Telephone, S("01701234567"));
    AddField(second, FieldKind::Fax, S("0301112222"));
    AddField(second, FieldKind::Email, S("a@b.example"));

    TNumberIndex index;
    index.Build(book);
    // Two keys from the five fields added: Ann's mobile and Bob's telephone both end in 1234567,
    // the fax in 1112222, and the two mail addresses are not filed.
    EXPECT_EQ(index.Count(), 2);
    EXPECT_EQ(index.ContactIdOf(NumberKey(S("1234567"))), 10);
    EXPECT_EQ(index.ContactOf(book, NumberKey(S("1234567"))), first);
    EXPECT_EQ(index.ContactOf(book, NumberKey(S("+49301112222"))), second);
    EXPECT_FALSE(index.ContactIdOf(NumberKey(S("a@b.example"))).has_value());
}

TEST(NumberIndex, AContactThatLeftIsFoundByNobody)
{
    TSymbianPhonebook book;
    AddField(book.AddEntry(MakeContact({.id = 10, .first = "Ann"}), true), FieldKind::Mobile, S("1234567"));
    AddField(book.AddEntry(MakeContact({.id = 12, .first = "Cy"}), true), FieldKind::Mobile, S("7654321"));
    TNumberIndex index;
    index.Build(book);

    // The index is not built again after this. What it filed for Ann is id 10, and ContactOf has
    // to notice that the book given to it no longer holds that contact.
    book.DeleteEntry(0);
    EXPECT_EQ(index.ContactOf(book, NumberKey(S("1234567"))), nullptr);
    // Cy moved up a place: found by id, not by where he stood.
    ASSERT_NE(index.ContactOf(book, NumberKey(S("7654321"))), nullptr);
    EXPECT_EQ(index.ContactOf(book, NumberKey(S("7654321")))->ID(), 12);
}

TEST(NumberIndex, FiledInPartsItHoldsWhatOneBuildHolds)
{
    TSymbianPhonebook book;
    AddField(book.AddEntry(MakeContact({.id = 10, .first = "Ann"}), true), FieldKind::Mobile, S("1234567"));
    AddField(book.AddEntry(MakeContact({.id = 11, .first = "Bob"}), true), FieldKind::Email, S("b@mail.example"));
    // Bob's key again: the contact first in phonebook order keeps it, in
    // whichever part each is filed.
    AddField(book.AddEntry(MakeContact({.id = 12, .first = "Cy"}), true), FieldKind::Telephone, S("+491234567"));
    AddField(book.AddEntry(MakeContact({.id = 13, .first = "Di"}), true), FieldKind::Fax, S("0307654321"));
    TNumberIndex whole;
    whole.Build(book);

    // A deadline already passed: one contact a part.
    TNumberIndex parts;
    int position = 0;
    int calls = 0;
    // The second condition ends the loop if BuildPart stops moving forward. One call more than
    // there are contacts is allowed, so that the count checked below shows it.
    while (position < book.Count() && calls <= book.Count()) {
        // Time is up before the call starts, yet one contact must be filed each time, or a caller
        // with a short deadline would never finish. Bob has nothing to file and still counts as a
        // part.
        const int next = parts.BuildPart(book, position, QDeadlineTimer(0));
        EXPECT_EQ(next, position + 1);
        position = next;
        ++calls;
    }
    EXPECT_EQ(calls, book.Count());
    EXPECT_EQ(parts.Count(), whole.Count());
    for (const char *number : {"1234567", "7654321", "b@mail.example"}) {
        const QString key = NumberKey(S(number));
        EXPECT_EQ(parts.ContactIdOf(key), whole.ContactIdOf(key)) << number;
        EXPECT_EQ(parts.ContactOf(book, key), whole.ContactOf(book, key)) << number;
    }
    // Ann is filed by the first call and Cy by the third; Cy must not take the shared key over.
    EXPECT_EQ(parts.ContactIdOf(NumberKey(S("1234567"))), 10);
    // Past the phonebook's end (it shrank meanwhile): nothing left to file.
    EXPECT_EQ(parts.BuildPart(book, book.Count() + 3, QDeadlineTimer(0)), book.Count());
}
