// The editor's To field as text: how many recipients the status bar counts,
// which numbers a send goes to, which keys the field takes, and when a text
// needs the Unicode alphabet.

#include "windows/messages/SMSRecipients.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// The functions behind the To field are checked here on plain strings, without a window.
// CountRecipients and SyncRecipients read the same text differently: the count parts it at
// semicolons alone, while the sync also parts it at commas and cleans each number. The recipient
// list outlives a sync, so names and numbers carry over from one call to the next. Keys are judged
// one at a time before they enter the field, and pasted text is filtered afterwards.
// CompareRecipients sets the field against the list on the phone by cleaned number.
struct TToFieldCase
{
    const char *To;
    int Counted;
    QStringList Numbers;
};

class SMSToFieldTest : public ::testing::TestWithParam<TToFieldCase>
{
};

TEST_P(SMSToFieldTest, CountsAndSplitsAsTheStatusBarAndTheSendSee)
{
    const TToFieldCase &c = GetParam();
    EXPECT_EQ(CountRecipients(S(c.To)), c.Counted) << c.To;
    // The list starts empty, so each number found in it came from this text.
    TRecipientList recipients;
    SyncRecipients(recipients, S(c.To));
    QStringList numbers;
    for (const TRecipientData &r : recipients)
        numbers << r.Number;
    EXPECT_EQ(numbers, c.Numbers) << c.To;
}

// Stretches that hold nothing but blanks and commas are not counted, so "  ,;  " gives 0. Blanks
// inside a number do not part it, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Table, SMSToFieldTest,
    ::testing::Values(TToFieldCase{"123,456", 1, {"123", "456"}}, TToFieldCase{";;;123;;;", 1, {"123"}},
                      TToFieldCase{"", 0, {}}, TToFieldCase{"  ,;  ", 0, {}},
                      TToFieldCase{"123;456", 2, {"123", "456"}}, TToFieldCase{"123;456;", 2, {"123", "456"}},
                      TToFieldCase{"+44 (20) 7946-0958", 1, {"+442079460958"}}));

TEST(SMSRecipients, CleanNumberKeepsOnlyWhatAPhoneDials)
{
    EXPECT_EQ(CleanNumber(S("+44 (20) 7946-0958")), S("+442079460958"));
    // The small p and w are kept while A and b are dropped. The semicolon stays too, so cleaning
    // alone does not part recipients.
    EXPECT_EQ(CleanNumber(S("*31#p12w3;Ab")), S("*31#p12w3;"));
}

TEST(SMSRecipients, SyncMarksKnownNumbersAndKeepsTheirNames)
{
    TRecipientList recipients{{S("123"), S("Ann"), false}, {S("999"), S("Bob"), true}};
    // "1 2 3" is cleaned to 123 and finds Ann. 456 is unknown and is added at the end without a
    // name, and 999 stays in the list but loses its mark because the text lacks it.
    EXPECT_EQ(SyncRecipients(recipients, S("1 2 3;456")), 1);
    ASSERT_EQ(recipients.size(), 3);
    EXPECT_TRUE(recipients[0].Used);
    EXPECT_FALSE(recipients[1].Used);
    EXPECT_EQ(recipients[2].Number, S("456"));
    EXPECT_TRUE(recipients[2].Name.isEmpty());
    // Clearing the field leaves the numbers known but names nobody.
    SyncRecipients(recipients, QString());
    for (const TRecipientData &r : recipients)
        EXPECT_FALSE(r.Used);
}

TEST(SMSRecipients, MarkRecipientNeedsNumberAndNameExactly)
{
    TRecipientList recipients{{S("123"), S("Ann"), false}};
    // The case of the name matters, and a failed match adds nothing.
    EXPECT_FALSE(MarkRecipient(recipients, S("123"), S("ann")));
    EXPECT_TRUE(MarkRecipient(recipients, S("123"), S("Ann")));
    EXPECT_TRUE(recipients[0].Used);
}

// Key is judged as if it were typed into Text at Caret, before it is there.
struct TToKeyCase
{
    const char *Text;
    int Caret;
    char16_t Key;
    bool Accepted;
};

TEST(SMSRecipients, ToFieldKeys)
{
    // A separator is refused if its twin stands on either side of the caret: in "12 4" at 2 the
    // space follows, in "12 " at 3 it precedes. Control keys such as backspace must pass, or the
    // field could not be edited.
    const TToKeyCase cases[] = {
        {"12", 2, u'3', true},   {"12", 2, u'a', false},  {"12 ", 3, u' ', false}, {"12 4", 2, u' ', false},
        {"12", 2, u' ', true},   {"12;", 3, u';', false}, {"1;2", 1, u';', false}, {"12", 2, u';', true},
        {"12", 2, u'\b', true},  {"12", 2, u'w', true},   {"12", 2, u',', true},   {"12", 0, u'(', false},
    };
    // The key is printed as a number, because a backspace or a space would not show in the log.
    for (const TToKeyCase &c : cases)
        EXPECT_EQ(AcceptToKey(S(c.Text), c.Caret, QChar(c.Key)), c.Accepted) << c.Text << " + " << int(c.Key);
}

TEST(SMSRecipients, PastedLettersVanishAtTheKeyRelease)
{
    // Unlike CleanNumber, this keeps blanks and commas, since the result goes back into the field
    // and not to a phone.
    EXPECT_EQ(FilterToText(S("Ann 123, x;+44")), S(" 123, ;+44"));
}

TEST(SMSRecipients, UnicodeIsNeededForWhatTheSevenBitTextLoses)
{
    const struct
    {
        const char *Text;
        bool Needed;
    } cases[] = {
        {"plain text 123 @", false}, {"caf\xc3\xa9", true},          {"\xd0\x9f\xd1\x80\xd0\xb8", true},
        {"\xce\xb1\xce\xb2", true},  {"emoji \xf0\x9f\x98\x80", true}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NeedsUnicode(S(c.Text)), c.Needed) << c.Text;
}

} // namespace

TEST(SMSRecipients, TheFieldIsComparedWithTheListOnThePhoneByNumber)
{
    struct Row
    {
        const char *name;
        QStringList onPhone;
        QStringList field;
        // Places in the field's list, not texts. In "one more" the new number stands at 1 and 2,
        // and just the first is reported.
        QList<qsizetype> added;
        // The phone's own texts, name included, so that an entry can be found there again.
        QStringList dropped;
    };
    const Row rows[] = {
        {"same", {S("Anna <+358 40 111>"), S("555")}, {S("555"), S("+35840111")}, {}, {}},
        {"one more", {S("555")}, {S("555"), S("+358402"), S("+358402")}, {1}, {}},
        {"one taken out", {S("Paul Wise <+358401>"), S("555")}, {S("555")}, {}, {S("Paul Wise <+358401>")}},
        {"replaced", {S("555")}, {S("666")}, {0}, {S("555")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TRecipientChanges changes = CompareRecipients(row.onPhone, row.field);
        EXPECT_EQ(changes.Added, row.added);
        EXPECT_EQ(changes.Dropped, row.dropped);
    }
    // The name's letters never join the number, even those a phone dials.
    EXPECT_EQ(AddressNumber(S("Paul Wise <+358 (40) 1>")), S("+358401"));
    // Without angle brackets the whole text is taken as the number.
    EXPECT_EQ(AddressNumber(S("+358-401")), S("+358401"));
}
