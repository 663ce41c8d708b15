/*
 * Checks the texts of the contacts window's status panels and the counts behind them. The text
 * functions turn plain numbers into small pieces of HTML, compared here character for character,
 * or into an empty text when the panel has nothing to say. CountContacts supplies numbers of the
 * kind those texts show, from a phonebook or from a list of contacts.
 */
#include "windows/phonebook/PhonebookStatusTexts.h"

#include "GridTestContacts.h"

#include <gtest/gtest.h>

namespace {

using namespace GridTest;

// The focused row counts from 0 and is -1 without a focus; adding one gives both answers, 4
// reading as "Entry 5" and -1 as "Entry 0".
TEST(PhonebookStatusTexts, EntryPanelCountsFromOne)
{
    struct Case
    {
        int focused;
        int rows;
        const char *text;
    } cases[] = {
        {-1, 0,
         R"(<p align="center">Entry <font color="clBlue">0</font> of <font color="clBlue">0</font></p>)"},
        {-1, 7,
         R"(<p align="center">Entry <font color="clBlue">0</font> of <font color="clBlue">7</font></p>)"},
        {4, 10,
         R"(<p align="center">Entry <font color="clBlue">5</font> of <font color="clBlue">10</font></p>)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryPositionText(c.focused, c.rows), QString::fromLatin1(c.text)) << c.focused << ' ' << c.rows;
}

TEST(PhonebookStatusTexts, CountPanels)
{
    EXPECT_EQ(FilteredText(3), QStringLiteral(R"(<p align="center">Filtered: <font color="clBlue">3</font></p>)"));
    EXPECT_EQ(PhoneMemoryText(12),
              QStringLiteral(R"(<p align="center">Phone memory: <font color="clBlue">12</font></p>)"));
    EXPECT_EQ(DiskText(0), QStringLiteral(R"(<p align="center">Disk: <font color="clBlue">0</font></p>)"));
}

// A size of 0 is a known size and is shown; -1 stands for an unknown one. The link's target is
// part of the text compared, so renaming it fails here.
TEST(PhonebookStatusTexts, DatabaseSizeOnlyWhileKnownAndConnected)
{
    EXPECT_EQ(DatabaseSizeText(20480, true),
              QStringLiteral(R"(Contacts DB size: <a href="pack_database">20480 bytes</a>)"));
    EXPECT_TRUE(DatabaseSizeText(20480, false).isEmpty());
    EXPECT_TRUE(DatabaseSizeText(-1, true).isEmpty());
    EXPECT_FALSE(DatabaseSizeText(0, true).isEmpty());
}

TEST(PhonebookStatusTexts, IllegalPanelOnlyWhenHighlighted)
{
    struct Case
    {
        int count;
        bool highlight;
        const char *text;
    } cases[] = {
        {2, true, R"(<p align="center"><font color="clRed">Illegal: 2</font></p>)"},
        {2, false, ""},
        {0, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IllegalText(c.count, c.highlight), QString::fromLatin1(c.text)) << c.count << c.highlight;
}

TEST(PhonebookStatusTexts, CountsByStorageAndTooLongFields)
{
    TSymbianPhonebook book;
    // The 6600 keeps numbers of up to 48 characters.
    book.SetModelNumber(6600);
    const std::string longNumber(60, '5');
    AddContacts(book, {
                          {.First = "Anna", .Storage = 0},
                          {.First = "Boris", .Storage = 0, .Fields = {{FieldKind::Telephone, 0, longNumber.c_str()}}},
                          {.First = "Clara", .Storage = 1},
                          {.First = "Dmitri", .Storage = 1, .Fields = {{FieldKind::Mobile, 0, longNumber.c_str()}}},
                          {.First = "Eva", .Storage = 1, .Fields = {{FieldKind::Mobile, 0, "+4912345"}}},
                      });
    // An overlong number does not take a contact out of its storage's count: Boris and Dmitri,
    // with 60 digits against 48, are counted as illegal and also among the 2 in the phone and the
    // 3 on the disk.
    const TPhonebookCounts counts = CountContacts(book);
    EXPECT_EQ(counts.PhoneMemory, 2);
    EXPECT_EQ(counts.Disk, 3);
    EXPECT_EQ(counts.Illegal, 2);

    const TPhonebookCounts none = CountContacts(QList<const TSymbianPhonebookEntry *>{});
    EXPECT_EQ(none.PhoneMemory + none.Disk + none.Illegal, 0);
}

} // namespace
