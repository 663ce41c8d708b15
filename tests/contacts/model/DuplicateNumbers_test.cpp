// Which fields the duplicate numbers window lists, and in what order.

#include "contacts/model/DuplicateNumbers.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/PhonebookTestContacts.h"
#include "support/TestText.h"

#include <QCollator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The cases fill this by position, so the members must stay in the order kind, location, value.
struct TField
{
    TFieldKind Kind;
    int Location;
    const char *Value;
};

// A contact in one line: the first name the tests call it by, where it is
// kept, whether it is marked for deletion, and its fields.
struct TContact
{
    // The cases use designated initialisers, which must follow the order of declaration, and a
    // member left out keeps the default given here. Contacts with storage 0 can be listed; the
    // case with storage 1 expects none.
    const char *First = "";
    quint8 Storage = 0;
    bool Deleted = false;
    std::vector<TField> Fields{};
};

// Adds the contacts in the order given, so a test can reach the first as book.GetEntry(0) and the
// next as book.GetEntry(1).
void AddContacts(TSymbianPhonebook &book, const std::vector<TContact> &contacts)
{
    for (const TContact &contact : contacts) {
        // Ids that never meet: one per contact added.
        auto owned = PhonebookTest::MakeContact(
            {.id = book.Count() + 1, .storage = contact.Storage, .first = contact.First});
        for (const TField &field : contact.Fields)
            AddField(owned.get(), field.Kind, S(field.Value), field.Location);
        // The fields go in before this step because owned is moved from here. Afterwards the
        // contact is reached through the pointer AddEntry returns, which MarkDeleted needs.
        TSymbianPhonebookEntry *entry = book.AddEntry(std::move(owned), true);
        if (contact.Deleted)
            book.MarkDeleted(entry);
    }
}

// Passes each literal through S, as AddContacts does with the field values, so both sides of a
// comparison are converted alike.
QStringList Texts(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << S(text);
    return list;
}

// "Name: value" for each listed field, in the list's order.
QStringList Listed(const QList<TDuplicateNumber> &duplicates)
{
    // Reads through the entry and field pointers of the list, so the book they come from must
    // still exist.
    QStringList texts;
    for (const TDuplicateNumber &duplicate : duplicates)
        texts << duplicate.Entry->GetFirstName() + S(": ") + duplicate.Field->GetValueText();
    return texts;
}

// Applies no filter of its own for storage or deletion mark, which leaves that choice to
// FindDuplicateNumbers.
QList<TSymbianPhonebookEntry *> AllOf(const TSymbianPhonebook &book)
{
    QList<TSymbianPhonebookEntry *> entries;
    for (int i = 0; i < book.Count(); ++i)
        entries << book.GetEntry(i);
    return entries;
}

} // namespace

TEST(DuplicateNumbersTest, ListsTheValuesMoreThanOneFieldHolds)
{
    struct TCase
    {
        const char *Name;
        std::vector<TContact> Contacts;
        QStringList Expected;
    };
    // Values are compared as whole texts across field kinds. "+4930123", "030 123" and "030123"
    // are three different values, so of Dora and Emil just Emil's two equal fields are listed.
    // Where Gina or Kai drops out, the other contact's number is left with a single holder and the
    // list is empty.
    const TCase cases[] = {
        {"one mobile in two contacts",
         {{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "+4917011"}}},
          {.First = "Bert", .Fields = {{FieldKind::Mobile, 0, "+4917011"}, {FieldKind::Mobile, 0, "+4917022"}}}},
         Texts({"Anna: +4917011", "Bert: +4917011"})},
        {"one contact's number as telephone and fax",
         {{.First = "Carl", .Fields = {{FieldKind::Telephone, 0, "0301234"}, {FieldKind::Fax, 0, "0301234"}}}},
         Texts({"Carl: 0301234", "Carl: 0301234"})},
        {"prefixes, an inner blank and letter case count",
         {{.First = "Dora",
           .Fields = {{FieldKind::Mobile, 0, "+4930123"}, {FieldKind::Telephone, 0, "030 123"},
                      {FieldKind::Email, 0, "d@x.org"}}},
          {.First = "Emil",
           .Fields = {{FieldKind::Mobile, 0, "030123"}, {FieldKind::Telephone, 0, "030123"},
                      {FieldKind::Email, 0, "D@x.org"}}}},
         Texts({"Emil: 030123", "Emil: 030123"})},
        {"contacts kept on the computer are not listed",
         {{.First = "Finn", .Fields = {{FieldKind::Mobile, 0, "555"}}},
          {.First = "Gina", .Storage = 1, .Fields = {{FieldKind::Mobile, 0, "555"}}}},
         {}},
        {"a contact marked for deletion repeats nothing",
         {{.First = "Jan", .Fields = {{FieldKind::Mobile, 0, "777"}}},
          {.First = "Kai", .Deleted = true, .Fields = {{FieldKind::Mobile, 0, "777"}}}},
         {}},
        {"e-mail addresses and notes count, web addresses do not",
         {{.First = "Hans", .Fields = {{FieldKind::Note, 0, "same"}, {FieldKind::WebAddress, 0, "www.x"}}},
          {.First = "Ida", .Fields = {{FieldKind::Email, 0, "same"}, {FieldKind::WebAddress, 0, "www.x"}}}},
         Texts({"Hans: same", "Ida: same"})},
    };
    for (const TCase &c : cases) {
        TSymbianPhonebook book;
        AddContacts(book, c.Contacts);
        // The expected order is the one FindDuplicateNumbers returns, without sorting. The case
        // name is printed on a mismatch, since the loop goes on to the next case.
        EXPECT_EQ(Listed(FindDuplicateNumbers(AllOf(book))), c.Expected) << c.Name;
    }
}

TEST(DuplicateNumbersTest, OnlyTheShownContactsAreSearched)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Anna", .Fields = {{FieldKind::Mobile, 0, "1"}}},
                       {.First = "Bert", .Fields = {{FieldKind::Mobile, 0, "1"}}},
                       {.First = "Carl", .Fields = {{FieldKind::Mobile, 0, "1"}}}});
    // Three contacts of the book hold "1", but the search sees one of them here, so nothing
    // repeats.
    EXPECT_EQ(Listed(FindDuplicateNumbers({book.GetEntry(0)})), QStringList());
    // Bert holds the value too and is not passed in, so he must be missing from the result.
    EXPECT_EQ(Listed(FindDuplicateNumbers({book.GetEntry(0), book.GetEntry(2)})), Texts({"Anna: 1", "Carl: 1"}));
}

TEST(DuplicateNumbersTest, SortsByValueThenByName)
{
    TSymbianPhonebook book;
    AddContacts(book, {{.First = "Zoe", .Fields = {{FieldKind::Mobile, 0, "222"}, {FieldKind::Fax, 0, "111"}}},
                       {.First = "Adam", .Fields = {{FieldKind::Mobile, 0, "222"}}},
                       {.First = "Mia", .Fields = {{FieldKind::Mobile, 0, "111"}}}});
    QList<TDuplicateNumber> list = FindDuplicateNumbers(AllOf(book));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // CompareDuplicates gives a three-way result; testing it for less than zero makes the
    // yes-or-no order std::stable_sort needs.
    std::stable_sort(list.begin(), list.end(), [&](const TDuplicateNumber &a, const TDuplicateNumber &b) {
        return CompareDuplicates(a, b, collator) < 0;
    });
    // The value decides first, putting both 111 before both 222. Within a value the name decides,
    // so Mia precedes Zoe although Zoe was added first.
    EXPECT_EQ(Listed(list), Texts({"Mia: 111", "Zoe: 111", "Adam: 222", "Zoe: 222"}));
}

TEST(DuplicateNumbersTest, DatesLessThanADayApartSortEqual)
{
    TSymbianPhonebook book;
    // All three share a first name, so that the names cannot decide and the dates alone make the
    // difference.
    AddContacts(book, {{.First = "Anna", .Fields = {{FieldKind::Note, 0, ""}}},
                       {.First = "Anna", .Fields = {{FieldKind::Note, 0, ""}}},
                       {.First = "Anna", .Fields = {{FieldKind::Note, 0, ""}}}});
    TSymbianPhoneNumber *a = book.GetEntry(0)->Fields().GetField(0);
    TSymbianPhoneNumber *b = book.GetEntry(1)->Fields().GetField(0);
    TSymbianPhoneNumber *c = book.GetEntry(2)->Fields().GetField(0);
    // The distance counts, not the whole day: a and b are 0.8 apart and equal, b and c are 0.3
    // apart and equal although 45000 becomes 45001, while a and c are 1.1 apart and ordered.
    a->SetValueDateTime(45000.1);
    b->SetValueDateTime(45000.9);
    c->SetValueDateTime(45001.2);
    QCollator collator;
    const auto compare = [&](TSymbianPhoneNumber *x, TSymbianPhoneNumber *y) {
        return CompareDuplicates({x->Entry(), x}, {y->Entry(), y}, collator);
    };
    EXPECT_EQ(compare(a, b), 0);
    EXPECT_EQ(compare(b, c), 0);
    EXPECT_LT(compare(a, c), 0);
    EXPECT_GT(compare(c, a), 0);
    // Another value type is neither before nor after: the names decide.
    b->SetValueText(S("45000"));
    EXPECT_EQ(compare(a, b), collator.compare(a->Entry()->GetDisplayName(), b->Entry()->GetDisplayName()));
}
