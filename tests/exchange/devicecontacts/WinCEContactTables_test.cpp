// The mobile device's contact tables: which field fills which text of the
// library's strings record, and the speed dials' property identifiers.

#include "exchange/devicecontacts/WinCEContactTables.h"

#include "contacts/model/PhonebookEntry.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

namespace {

// Checks the tables that carry a contact between the phonebook's fields and a mobile device's
// strings record, in both directions, and those that tie speed-dial property identifiers to a
// field kind and location. Add appends fields in the order of the calls, and that order matters:
// numbered slots such as the first and second home phone are filled by it. The reverse direction
// starts from a filled record and looks at the fields it adds to an empty entry.
void Add(TSymbianPhonebookEntry &entry, TFieldKind kind, int location, const char *text)
{
    entry.Fields().AddNewField(0, QString(), S(text), TSymbianPhoneNumber::TextValue, kind, location, false,
                               TSymbianPhoneNumberList::Append);
}

TEST(WinCEContactTablesTest, TheStringsRecordTakesFirstSecondAndThirdByFieldOrder)
{
    TSymbianPhonebookEntry entry;
    Add(entry, FieldKind::FirstName, FieldLocation::General, "Anna");
    Add(entry, FieldKind::LastName, FieldLocation::General, "Berg");
    Add(entry, FieldKind::Telephone, FieldLocation::Home, "home 1");
    Add(entry, FieldKind::Email, FieldLocation::Home, "a@home");
    // Placed between the home numbers and before the business one, so it must not disturb the home
    // count and must come out as BusinessPhone1, ahead of \"business 1\".
    Add(entry, FieldKind::Telephone, FieldLocation::General, "general 1");
    Add(entry, FieldKind::Telephone, FieldLocation::Home, "home 2");
    Add(entry, FieldKind::Email, FieldLocation::Business, "a@work");
    Add(entry, FieldKind::Telephone, FieldLocation::Home, "home 3");
    Add(entry, FieldKind::Email, FieldLocation::General, "a@general");
    // The three e-mail slots are already taken by the home, business and general addresses,
    // counted together whatever their location; this fourth one must not displace any of them.
    Add(entry, FieldKind::Email, FieldLocation::General, "a@fourth");
    Add(entry, FieldKind::Street, FieldLocation::Business, "Work street");
    Add(entry, FieldKind::Street, FieldLocation::General, "Other street");
    Add(entry, FieldKind::Telephone, FieldLocation::Business, "business 1");
    Add(entry, FieldKind::Mobile, FieldLocation::Home, "mobile 1");
    Add(entry, FieldKind::Mobile, FieldLocation::General, "mobile 2");
    // Home and general mobiles fill slots, a business one does not, so Mobile3 stays empty.
    Add(entry, FieldKind::Mobile, FieldLocation::Business, "mobile 3 not general");
    Add(entry, FieldKind::NameSuffix, FieldLocation::General, "Jr.");
    // Of two suffixes the later one stands in the record.
    Add(entry, FieldKind::NameSuffix, FieldLocation::General, "PhD");

    const CEContactStrings s = StringsFromEntry(entry);
    // Empty texts are listed too: HomeStreet stays empty because the general street goes to
    // OtherStreet and not to the home slot.
    const std::pair<CEContactStrings::Slot, const char *> expected[] = {
        {CEContactStrings::FirstName, "Anna"},
        {CEContactStrings::LastName, "Berg"},
        {CEContactStrings::HomePhone1, "home 1"},
        {CEContactStrings::HomePhone2, "home 2"},
        {CEContactStrings::Email1, "a@home"},
        {CEContactStrings::Email2, "a@work"},
        {CEContactStrings::Email3, "a@general"},
        {CEContactStrings::BusinessStreet, "Work street"},
        {CEContactStrings::OtherStreet, "Other street"},
        {CEContactStrings::HomeStreet, ""},
        // A general telephone counts among the business ones.
        {CEContactStrings::BusinessPhone1, "general 1"},
        {CEContactStrings::BusinessPhone2, "business 1"},
        {CEContactStrings::Mobile1, "mobile 1"},
        {CEContactStrings::Mobile2, "mobile 2"},
        {CEContactStrings::Mobile3, ""},
        {CEContactStrings::Suffix, "PhD"},
    };
    for (const auto &[slot, text] : expected)
        EXPECT_EQ(s[slot], S(text)) << "slot " << int(slot);
    EXPECT_EQ(s.ObjectId, 0u);
}

TEST(WinCEContactTablesTest, ANamelessDisplayNameIsMadeOfFirstAndLastName)
{
    TSymbianPhonebookEntry entry;
    Add(entry, FieldKind::Company, FieldLocation::General, "Nordwerk");
    // The company does not stand in for a missing name: two empty names around the separator leave
    // just \", \".
    EXPECT_EQ(StringsFromEntry(entry)[CEContactStrings::DisplayText], S(", "));
}

TEST(WinCEContactTablesTest, ReadingAddsEveryTextOnceWithTheDefaultMarks)
{
    CEContactStrings s;
    s[CEContactStrings::FirstName] = S("Anna");
    // Both first names are filled, and ReadFirstName is the one that must win.
    s[CEContactStrings::ReadFirstName] = S("Annika");
    s[CEContactStrings::Mobile1] = S("+491");
    s[CEContactStrings::Email1] = S("a@b");
    // The second home slot is filled without the first, and must still give a field.
    s[CEContactStrings::HomePhone2] = S("+492");
    s[CEContactStrings::DisplayText] = S("Annika B.");
    TSymbianPhonebookEntry entry;
    AddFieldsFromStrings(entry, s);
    EXPECT_EQ(entry.DeviceDisplayName, S("Annika B."));
    EXPECT_EQ(entry.GetFirstName(), S("Annika"));
    // First name, mobile, e-mail and home telephone make four; the display text goes to
    // DeviceDisplayName and adds no field, nor does the second first name.
    ASSERT_EQ(entry.Fields().Count(), 4);
    const TSymbianPhoneNumber *mobile = entry.Fields().FindKind(FieldKind::Mobile, FieldLocation::General);
    ASSERT_NE(mobile, nullptr);
    EXPECT_TRUE(mobile->GetDefaultCall());
    // The message and e-mail marks are the phone model's to keep or drop.
    EXPECT_NE(entry.Fields().FindKind(FieldKind::Email, FieldLocation::General), nullptr);
    EXPECT_NE(entry.Fields().FindKind(FieldKind::Telephone, FieldLocation::Home), nullptr);
}

TEST(WinCEContactTablesTest, SpeedDialPropertiesBothWays)
{
    const struct
    {
        quint16 Id;
        TFieldKind Kind;
        // Several identifiers may lead to one place: 14856 and 16391 both give kind 1 at location
        // 2, and 14876 to 14878 all give kind 2 at location 0.
        int Location;
    } read[] = {{14856, 1, 2}, {16391, 1, 2}, {14857, 1, 1}, {14895, 1, 1}, {14876, 2, 0}, {14877, 2, 0},
                {14878, 2, 0}, {14884, 3, 2}, {14885, 3, 1}, {16393, 4, 0}, {16388, 34, 0}};
    for (const auto &row : read) {
        const auto place = SpeedDialFieldOfProperty(row.Id);
        // An identifier without a place gives an empty result, so this has to hold before place is
        // read.
        ASSERT_TRUE(place) << row.Id;
        EXPECT_EQ(place->Kind, row.Kind) << row.Id;
        EXPECT_EQ(place->Location, row.Location) << row.Id;
    }
    // 14858 lies next to known identifiers and still has no place, so the lookup must not go by
    // ranges.
    EXPECT_FALSE(SpeedDialFieldOfProperty(14858));

    const struct
    {
        TFieldKind Kind;
        int Location;
        // Writing picks one identifier per place, so the way back is not always exact: 16391 reads
        // as 1/2, which is written as 14856. Pairs without an identifier of their own, such as 1/0
        // and 3/0, go out as 14876, which reads back as 2/0.
        quint16 Id;
    } written[] = {{1, 2, 14856}, {1, 1, 14857}, {1, 0, 14876}, {2, 0, 14876}, {2, 1, 14876},
                   {3, 2, 14884}, {3, 1, 14885}, {3, 0, 14876}, {4, 0, 16393}, {34, 0, 16388}};
    for (const auto &row : written)
        EXPECT_EQ(SpeedDialPropertyOfField(row.Kind, row.Location), row.Id) << int(row.Kind) << "/" << row.Location;
}

} // namespace
