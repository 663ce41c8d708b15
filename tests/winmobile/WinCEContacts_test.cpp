// Contacts and their records: the slot rules both ways without a device,
// and contacts read, written and read back through the stand-in's
// contacts database.

#include "winmobile/WinCEContacts.h"

#include "support/TestText.h"
#include "winmobile/WinCEDatabaseRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

void PrintTo(const TWinCEContactField &f, std::ostream *out)
{
    *out << "{kind " << f.Kind << ", location " << f.Location << ", \"" << f.Value.toStdString() << "\", date "
         << f.Date << (f.DefaultCall ? ", call" : "") << (f.DefaultSMS ? ", sms" : "") << (f.DefaultMMS ? ", mms" : "")
         << (f.DefaultEmail ? ", email" : "") << ", slot " << std::hex << f.Slot << std::dec << "}";
}

namespace {

namespace K = WinCEKind;
namespace L = WinCELocation;

// Slot, Date and the message and email marks keep the type's own defaults. A test that needs them
// adds them with From or Marked, or sets them by hand.
TWinCEContactField Field(int kind, int location, const char *value, bool defaultCall = false)
{
    TWinCEContactField f;
    f.Kind = kind;
    f.Location = location;
    f.Value = S(value);
    f.DefaultCall = defaultCall;
    return f;
}

// The field as read from the slot of the property `slot`.
TWinCEContactField From(std::uint16_t slot, TWinCEContactField f)
{
    f.Slot = slot;
    return f;
}

// The SMS and MMS marks are set together from one flag. The call mark is not touched, so it still
// has to come from Field.
TWinCEContactField Marked(TWinCEContactField f, bool sms, bool email)
{
    f.DefaultSMS = f.DefaultMMS = sms;
    f.DefaultEmail = email;
    return f;
}

// Without a display name the text is left empty, which makes the record build its display text
// from the first and last name.
TWinCEContact ContactOf(std::initializer_list<TWinCEContactField> fields, const char *displayName = "")
{
    TWinCEContact contact;
    contact.DisplayName = S(displayName);
    contact.Fields = fields;
    return contact;
}

TEST(ContactSlotsTest, FourGeneralMobilesTakeTheThreeMobileSlotsAndTheFirstFreeNumberSlot)
{
    // The mobiles fill Mobile1 to Mobile3 in list order. The fourth then overflows into HomePhone1
    // while BusinessPhone1 stays empty, so the home slots are tried before the business ones.
    const TCEContactRecord r = RecordFromContact(ContactOf({Field(K::Mobile, L::General, "1"),
        Field(K::Mobile, L::General, "2"), Field(K::Mobile, L::General, "3"), Field(K::Mobile, L::General, "4")}));
    EXPECT_EQ(r.Mobile1, S("1"));
    EXPECT_EQ(r.Mobile2, S("2"));
    EXPECT_EQ(r.Mobile3, S("3"));
    EXPECT_EQ(r.HomePhone1, S("4"));
    EXPECT_EQ(r.BusinessPhone1, QString());
}

TEST(ContactSlotsTest, MobilesGoBackToTheSlotsTheyCameFromAndNewOnesToTheFirstFree)
{
    namespace P = WinCEProperty;
    // Slot 0 stands for a field that was never read from a device.
    const auto mobile = [](std::uint16_t slot, const char *v, bool d = false) {
        return From(slot, Field(K::Mobile, L::General, v, d));
    };
    // Fields with a usable slot are placed before new ones. In "a new one between" the list is c,
    // n, a, yet n gets Mobile2, because a has its claim on Mobile1 although it comes later. In
    // "two from one slot" the first, b, keeps Mobile2, and b2 is treated as new and takes the free
    // Mobile1. A slot that belongs to another kind counts for nothing, so h goes to Mobile1 and
    // not to HomePhone1.
    const struct
    {
        const char *title;
        QList<TWinCEContactField> fields;
        const char *mobile1, *mobile2, *mobile3;
        // The code follows the slot the marked field ends up in, not its place in the list; 0
        // means that no field was marked.
        std::uint8_t preferred;
    } rows[] = {
        {"as read", {mobile(P::Mobile1, "a"), mobile(P::Mobile3, "c", true), mobile(P::Mobile2, "b")}, "a", "b", "c",
         WinCEPreferred::Mobile3},
        {"a new one between", {mobile(P::Mobile3, "c"), mobile(0, "n", true), mobile(P::Mobile1, "a")}, "a", "n",
         "c", WinCEPreferred::Mobile2},
        {"the first gone", {mobile(P::Mobile3, "c"), mobile(P::Mobile2, "b")}, "", "b", "c", 0},
        {"two from one slot", {mobile(P::Mobile2, "b"), mobile(P::Mobile2, "b2", true)}, "b2", "b", "",
         WinCEPreferred::Mobile1},
        {"another kind's slot", {mobile(P::HomePhone1, "h")}, "h", "", "", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        TWinCEContact contact;
        contact.Fields = row.fields;
        const TCEContactRecord r = RecordFromContact(contact);
        EXPECT_EQ(r.Mobile1, S(row.mobile1));
        EXPECT_EQ(r.Mobile2, S(row.mobile2));
        EXPECT_EQ(r.Mobile3, S(row.mobile3));
        EXPECT_EQ(r.PreferredNumber, row.preferred);
    }
}

TEST(ContactSlotsTest, AThirdHomeMobileTakesMobile3InsteadOfBeingDropped)
{
    // The location does not keep a mobile out of a mobile slot: a second home mobile after a
    // business one still gets Mobile3, and its call mark goes with it.
    const TCEContactRecord r = RecordFromContact(ContactOf({Field(K::Mobile, L::Home, "1"),
        Field(K::Mobile, L::Business, "2"), Field(K::Mobile, L::Home, "3", true)}));
    EXPECT_EQ(r.Mobile3, S("3"));
    EXPECT_EQ(r.PreferredNumber, WinCEPreferred::Mobile3);
}

TEST(ContactSlotsTest, ExtraEmailAndSecondHomeFaxAreDroppedAndSpareNumbersFillFreeSlots)
{
    // Only telephones overflow here. h1 and h2 fill the home slots and b1 and b2 the business
    // ones, so h3 and b3 are left over and go to the free mobile slots. The fourth email and the
    // second home fax have no such way out.
    const TCEContactRecord r = RecordFromContact(ContactOf({Field(K::Email, L::General, "a@x"),
        Field(K::Email, L::Home, "b@x"), Field(K::Email, L::Business, "c@x"), Field(K::Email, L::General, "d@x"),
        Field(K::Fax, L::Home, "f1"), Field(K::Fax, L::Home, "f2"), Field(K::Telephone, L::Home, "h1"),
        Field(K::Telephone, L::Home, "h2"), Field(K::Telephone, L::Home, "h3"),
        Field(K::Telephone, L::Business, "b1"), Field(K::Telephone, L::General, "b2"),
        Field(K::Telephone, L::Business, "b3")}));
    EXPECT_EQ(r.Email1, S("a@x"));
    EXPECT_EQ(r.Email2, S("b@x"));
    EXPECT_EQ(r.Email3, S("c@x"));
    EXPECT_EQ(r.HomeFax, S("f1"));
    // The second home fax is not moved here, although the slot is free.
    EXPECT_EQ(r.BusinessFax, QString());
    EXPECT_EQ(r.HomePhone2, S("h2"));
    // A telephone with a general location is placed like a business one, so b2 is the second
    // business number and b3 is the one left over.
    EXPECT_EQ(r.BusinessPhone2, S("b2"));
    // The numbers that found no slot of their kind, in order.
    EXPECT_EQ(r.Mobile1, S("h3"));
    EXPECT_EQ(r.Mobile2, S("b3"));
}

struct PreferredCase
{
    // The field marked for calls is the last in each list; the failure message relies on that to
    // name the case.
    QList<TWinCEContactField> fields;
    std::uint8_t code;
};

// The same mark gives a different code depending on how many numbers of its kind come before it:
// b1 alone gives BusinessPhone1, while b2 after b1 gives BusinessPhone2. A third home number gives
// 0 even though it may still be stored in a spare mobile slot.
TEST(ContactSlotsTest, TheDefaultForCallsSetsItsSlotsCode)
{
    const auto mobile = [](const char *v, bool d = false) { return Field(K::Mobile, L::General, v, d); };
    const auto home = [](const char *v, bool d = false) { return Field(K::Telephone, L::Home, v, d); };
    const auto work = [](const char *v, bool d = false) { return Field(K::Telephone, L::Business, v, d); };
    const PreferredCase cases[] = {
        {{work("b1", true)}, WinCEPreferred::BusinessPhone1},
        {{work("b1"), work("b2", true)}, WinCEPreferred::BusinessPhone2},
        {{home("h1", true)}, WinCEPreferred::HomePhone1},
        {{home("h1"), home("h2", true)}, WinCEPreferred::HomePhone2},
        {{mobile("m1", true)}, WinCEPreferred::Mobile1},
        {{mobile("m1"), mobile("m2", true)}, WinCEPreferred::Mobile2},
        {{mobile("m1"), mobile("m2"), mobile("m3", true)}, WinCEPreferred::Mobile3},
        {{Field(K::Pager, L::General, "p", true)}, WinCEPreferred::Pager},
        // A marked number that finds no slot of its kind marks nothing.
        {{home("h1"), home("h2"), home("h3", true)}, 0},
    };
    for (const PreferredCase &c : cases) {
        TWinCEContact contact;
        contact.Fields = c.fields;
        EXPECT_EQ(RecordFromContact(contact).PreferredNumber, c.code) << c.fields.last().Value.toStdString();
    }
}

TEST(ContactSlotsTest, TheDisplayTextIsTheNameOrFirstCommaLast)
{
    EXPECT_EQ(RecordFromContact(ContactOf({Field(K::FirstName, 0, "Anna"), Field(K::LastName, 0, "Berg")}))
                  .DisplayText,
              S("Anna, Berg"));
    // The comma is put in even when both names are empty, so a contact with only a note gets a
    // bare separator as its text.
    EXPECT_EQ(RecordFromContact(ContactOf({Field(K::Note, 0, "n")})).DisplayText, S(", "));
    EXPECT_EQ(RecordFromContact(ContactOf({Field(K::FirstName, 0, "Anna")}, "Dr. Anna")).DisplayText, S("Dr. Anna"));
}

TEST(ContactSlotsTest, PreferredNumber8MarksMobile1LikeCode4)
{
    for (const std::uint8_t code : {WinCEPreferred::Mobile1, WinCEPreferred::Mobile1Too}) {
        TCEContactRecord r;
        r.Mobile1 = S("+1");
        r.BusinessPhone1 = S("+2");
        r.PreferredNumber = code;
        const TWinCEContact contact = ContactFromRecord(r);
        ASSERT_EQ(contact.Fields.size(), 2);
        // Mobile1 is read before BusinessPhone1, so it comes first. Its SMS and MMS marks belong
        // to the slot and not to the preferred number: Anna's record below has them on Mobile1
        // while the call mark is on Mobile3.
        EXPECT_EQ(contact.Fields[0],
                  From(WinCEProperty::Mobile1, Marked(Field(K::Mobile, L::General, "+1", true), true, false)));
        EXPECT_FALSE(contact.Fields[1].DefaultCall);
    }
}

TEST(ContactSlotsTest, ABirthdayOf0IsNeitherReadNorWritten)
{
    TCEContactRecord r;
    r.FirstName = S("A");
    // The first name is the only field. Neither the zero birthday nor any of the empty texts makes
    // one.
    EXPECT_EQ(ContactFromRecord(r).Fields.size(), 1);
    TCEPropertyBuffer buffer;
    BuildContactProperties(r, buffer);
    EXPECT_EQ(buffer.IndexOf(0x4001), -1);
    // The preferred number is always written, also 0.
    const int preferred = buffer.IndexOf(0x0050);
    ASSERT_GE(preferred, 0);
    EXPECT_EQ(buffer.GetInteger(preferred), 0);
}

class WinCEContactsDeviceTest : public WinCEDatabaseTest
{
};

TEST_F(WinCEContactsDeviceTest, EverySlotIsReadIntoItsKindLocationAndMarks)
{
    TWinCEContacts contacts;
    ASSERT_TRUE(contacts.Open());
    // Three records mean the indexes 0 to 2; index 3 is where a new one would go.
    EXPECT_EQ(contacts.RecordCount, 3u);
    // The argument is the position of the record and not its ID: position 0 holds ID 4097 and
    // position 1 holds 4098.
    const std::optional<TWinCEContact> anna = contacts.ReadContact(0);
    ASSERT_TRUE(anna.has_value());
    EXPECT_EQ(anna->ID, 4097);
    EXPECT_EQ(anna->DisplayName, S("Anna Berg"));
    namespace P = WinCEProperty;
    // Built by hand because Field takes a text, and a birthday carries its value in Date.
    TWinCEContactField birthday;
    birthday.Kind = K::Birthday;
    birthday.Slot = P::Birthday;
    birthday.Date = EncodeDateTime(QDate(1980, 5, 17), QTime(0, 0));
    // Lists are compared position by position, so the order of reading is checked as well. It is
    // not the order of the slot names: Mobile3 comes before the home fax, and Mobile2 only after
    // the pager.
    const QList<TWinCEContactField> expected = {
        From(P::FirstName, Field(K::FirstName, 0, "Anna")),
        From(P::LastName, Field(K::LastName, 0, "Berg")),
        From(P::JobTitle, Field(K::JobTitle, 0, "Engineer")),
        From(P::Company, Field(K::Company, 0, "Nordwerk")),
        birthday,
        From(P::Suffix, Field(K::Suffix, 0, "Jr.")),
        From(P::HomeStreet, Field(K::Street, L::Home, "Lindenweg 1")),
        From(P::HomePostalCode, Field(K::PostalCode, L::Home, "10115")),
        From(P::HomeCity, Field(K::City, L::Home, "Berlin")),
        From(P::HomeState, Field(K::State, L::Home, "BE")),
        From(P::HomeCountry, Field(K::Country, L::Home, "Germany")),
        From(P::BusinessStreet, Field(K::Street, L::Business, "Hafenstr. 2")),
        From(P::BusinessPostalCode, Field(K::PostalCode, L::Business, "20095")),
        From(P::BusinessCity, Field(K::City, L::Business, "Hamburg")),
        From(P::BusinessState, Field(K::State, L::Business, "HH")),
        From(P::BusinessCountry, Field(K::Country, L::Business, "Germany")),
        From(P::OtherStreet, Field(K::Street, L::General, "Postfach 3")),
        From(P::OtherPostalCode, Field(K::PostalCode, L::General, "53111")),
        From(P::OtherCity, Field(K::City, L::General, "Bonn")),
        From(P::OtherState, Field(K::State, L::General, "NW")),
        From(P::OtherCountry, Field(K::Country, L::General, "Germany")),
        From(P::Mobile1, Marked(Field(K::Mobile, L::General, "+4917011111"), true, false)),
        From(P::ExtraPhone, Field(K::ExtraNumber, L::General, "+4930999")),
        From(P::Mobile3, Field(K::Mobile, L::General, "+4917033333", true)),
        From(P::HomeFax, Field(K::Fax, L::Home, "+4930222")),
        From(P::HomePhone1, Field(K::Telephone, L::Home, "+4930333")),
        From(P::HomePhone2, Field(K::Telephone, L::Home, "+4930444")),
        From(P::Pager, Field(K::Pager, L::General, "+4930555")),
        From(P::Mobile2, Field(K::Mobile, L::General, "+4917022222")),
        From(P::BusinessFax, Field(K::Fax, L::Business, "+4940666")),
        From(P::BusinessPhone1, Field(K::Telephone, L::Business, "+4940777")),
        From(P::BusinessPhone2, Field(K::Telephone, L::Business, "+4940888")),
        From(P::Email1, Marked(Field(K::Email, L::General, "anna@home.example"), false, true)),
        From(P::Email2, Field(K::Email, L::General, "anna@work.example")),
        From(P::Email3, Field(K::Email, L::General, "anna@other.example")),
        From(P::WebPage, Field(K::Url, L::General, "http://anna.example")),
        From(P::Notes, Field(K::Note, L::General, "Met at the fair."))};
    EXPECT_EQ(anna->Fields, expected);
}

TEST_F(WinCEContactsDeviceTest, ContactsRoundTripUnchangedIncludingCyrillicTexts)
{
    TWinCEContacts contacts;
    ASSERT_TRUE(contacts.Open());
    std::optional<TWinCEContact> ivan = contacts.ReadContact(1);
    ASSERT_TRUE(ivan.has_value());
    EXPECT_EQ(ivan->FirstOfKind(K::FirstName), S("Иван"));
    // The company has no slot from the device, so it is placed as a new text beside the ones that
    // were read.
    ivan->Fields.append(Field(K::Company, 0, "ООО «Ромашка»"));
    ASSERT_TRUE(contacts.WriteContact(1, *ivan));
    // Writing over an existing record keeps its ID.
    EXPECT_EQ(ivan->ID, 4098);

    // A new contact goes past the last record.
    TWinCEContact added = *ivan;
    // The stored display name is "Петров, Иван". With it cleared, the new record must build "Иван,
    // Петров" from the names, which tells the two records apart below.
    added.DisplayName.clear();
    // An index equal to RecordCount adds a record. The call raises the count and puts the new ID
    // into the contact it was given.
    ASSERT_TRUE(contacts.WriteContact(contacts.RecordCount, added));
    EXPECT_GT(added.ID, 0);
    EXPECT_EQ(contacts.RecordCount, 4u);
    ASSERT_TRUE(contacts.Close());

    ASSERT_TRUE(contacts.Open());
    EXPECT_EQ(contacts.RecordCount, 4u);
    const std::optional<TWinCEContact> again = contacts.ReadContact(1);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->FirstOfKind(K::Company), S("ООО «Ромашка»"));
    EXPECT_EQ(again->FirstOfKind(K::Note), S("Заметка"));
    EXPECT_EQ(again->DisplayName, S("Петров, Иван"));
    const std::optional<TWinCEContact> copy = contacts.ReadContact(3);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->ID, added.ID);
    EXPECT_EQ(copy->DisplayName, S("Иван, Петров"));
    // The copy was written with the slots of the original, so both records read back with the same
    // fields, although their IDs and display names differ.
    EXPECT_EQ(copy->Fields, again->Fields);
}

// A number or text taken out of a contact is taken off the device's record
// too; what stays keeps its slot.
TEST_F(WinCEContactsDeviceTest, ASlotTheContactNoLongerFillsIsDeletedOnTheDevice)
{
    TWinCEContacts contacts;
    ASSERT_TRUE(contacts.Open());
    std::optional<TWinCEContact> anna = contacts.ReadContact(0);
    ASSERT_TRUE(anna.has_value());
    const QList<TWinCEContactField> before = anna->Fields;
    // Picks by slot and not by value, and serves three times: to count the fields, to remove them,
    // and to build the expected list.
    const auto taken = [](const TWinCEContactField &f) {
        return f.Slot == WinCEProperty::Mobile1 || f.Slot == WinCEProperty::JobTitle;
    };
    // Both fields must be there at first, or the test would pass without anything having been
    // deleted.
    ASSERT_EQ(std::count_if(before.cbegin(), before.cend(), taken), 2);
    anna->Fields.removeIf(taken);
    ASSERT_TRUE(contacts.WriteContact(0, *anna));
    ASSERT_TRUE(contacts.Close());

    ASSERT_TRUE(contacts.Open());
    const std::optional<TWinCEContact> again = contacts.ReadContact(0);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->FirstOfKind(K::JobTitle), QString());
    // The rest must come back in the old order. If Mobile2 had moved up into the freed Mobile1, it
    // would be read before the extra phone and the lists would differ.
    QList<TWinCEContactField> expected = before;
    expected.removeIf(taken);
    EXPECT_EQ(again->Fields, expected);
}

TEST_F(WinCEContactsDeviceTest, ARefusedNewContactGetsId0AndIsNotCounted)
{
    TWinCEContacts contacts;
    TWinCEContact contact = ContactOf({Field(K::FirstName, 0, "New")});
    EXPECT_FALSE(contacts.WriteContact(0, contact)); // not open
    ASSERT_TRUE(contacts.Open());
    DeviceSimRig::RefuseNewRecords(true);
    // A value that cannot be mistaken for the result, so the 0 below must have been set by the
    // write.
    contact.ID = 55;
    // A refused record still returns true. The caller learns of the refusal only from the ID of 0
    // and the unchanged count.
    EXPECT_TRUE(contacts.WriteContact(contacts.RecordCount, contact));
    EXPECT_EQ(contact.ID, 0);
    EXPECT_EQ(contacts.RecordCount, 3u);
    EXPECT_FALSE(contacts.ReadContact(3).has_value());
}

} // namespace
