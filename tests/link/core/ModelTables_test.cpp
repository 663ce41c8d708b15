/*
 * Checks the phone model tables and the predicates built on model numbers. The first half looks up
 * product codes and machine UIDs, forwards to names and numbers and backwards from a number to a
 * code. The second half works on bare model numbers, comparing each predicate and classification
 * with a row of expected answers. Zero stands for an unlisted model throughout, and the predicates
 * have to answer for it as well.
 */
#include "link/core/ModelTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

struct ProductCodeCase
{
    const char *Code;
    const char *DisplayName;
    int ModelNumber;
    bool Listed; // has a model value that is a number
};

// Similar codes must not be confused: NHL-8 is 3650 but NHL-8J is 3620. RM-302 has a name while
// its model value is no number, so it counts as unlisted here. The last row shows that a trailing
// blank is not trimmed.
const ProductCodeCase kProductCodes[] = {
    {"NHL-8", "Nokia 3650", 3650, true},
    {"nhl-8", "Nokia 3650", 3650, true},
    {"NHL-8J", "Nokia 3620", 3620, true},
    {"NHL-2NA", "Nokia 7650", 7650, true},
    {"RH-29", "Nokia N-Gage QD", 667, true},
    {"SGH-D728", "Samsung SGH-D728", 728, true},
    {"sgh-I400", "Samsung SGH-i400", 400, true},
    {"RM-302", "Nokia 5700b", 0, false},
    {"7130501-CN", "SonyEricsson P802", 800, true},
    {"FAB-1022013-BV", "SonyEricsson P1c", 11, true},
    {"X", "Sendo X", 2, true},
    {"X800", "Panasonic X800", 801, true},
    {"RM-91", "Nokia N80-3", 80, true},
    {"RM-320", "Nokia N95 8GB", 95, true},
    {"RM-88A", "Nokia E62-1", 162, true},
    {"M1000", "FOMA M1000", 1001, true},
    {"Z8", "Motorola MOTORIZR Z8", 10008, true},
    {"RM-122", "Nokia 6110 Navigator", 6110, true},
    {"RM-308", "Nokia 6121 Classic", 6121, true},
    {"RM-999", "", 0, false},
    {"", "", 0, false},
    {"NHL-8 ", "", 0, false},
};

TEST(ModelTables, LooksUpProductCodesWithoutRegardToCase)
{
    InitModelTables();
    for (const auto &c : kProductCodes) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(ProductCodeToDisplayName(c.Code), QString::fromLatin1(c.DisplayName));
        EXPECT_EQ(ProductCodeToModelNumber(c.Code), c.ModelNumber);
        // No model has the number -1, so it reveals whether a failed lookup wrote to the variable.
        int model = -1;
        EXPECT_EQ(TryProductCodeToModelNumber(QString::fromLatin1(c.Code), model), c.Listed);
        if (c.Listed)
            EXPECT_EQ(model, c.ModelNumber);
        else
            EXPECT_EQ(model, -1) << "an unlisted code must leave the number alone";
    }
}

// The plain number lookup gives 0 for RM-302; the text lookup is what still tells 5700b from an
// unknown code, which yields an empty text.
TEST(ModelTables, KeepsTheModelValueTextThatIsNoNumber)
{
    EXPECT_EQ(ProductCodeToModelValue("RM-302"), QStringLiteral("5700b"));
    EXPECT_EQ(ProductCodeToModelValue("rm-230"), QStringLiteral("5700"));
    EXPECT_EQ(ProductCodeToModelValue("nothing"), QString());
    EXPECT_EQ(ProductCodeToModelNumber(QByteArray("RM-230")), 5700);
}

// UIDs that differ in one digit can be different models: 0x101F466A is 3650 and 0x301F466A is
// 3660. A neighbour of a listed UID, 0x10200F96, must find nothing.
TEST(ModelTables, LooksUpMachineUIDs)
{
    const struct
    {
        quint32 UID;
        int Model; // 0: not listed
    } cases[] = {
        {0x10200F97u, 3230}, {0x101F466Au, 3650}, {0x301F466Au, 3660}, {0x101F3EE3u, 6620}, // twice listed: first row
        {0x101F408Bu, 800},  {0x10005F60u, 2},    {0x2000060Bu, 95},   {0x20002D7Cu, 5700},
        {0x1020E285u, 990},  {0x1027400Du, 10008}, {0x10274BF9u, 600}, {0x00000000u, 0},
        {0xFFFFFFFFu, 0},    {0x10200F96u, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(MachineUIDKey(c.UID).toStdString());
        EXPECT_EQ(MachineUIDToModelNumber(c.UID), c.Model);
        int model = -1;
        EXPECT_EQ(TryMachineUIDToModelNumber(c.UID, model), c.Model != 0);
        // As with product codes, a miss leaves the variable at -1, whereas the plain lookup
        // returns 0.
        EXPECT_EQ(model, c.Model != 0 ? c.Model : -1);
    }
    EXPECT_EQ(MachineUIDKey(0x10200f97u), QStringLiteral("0x10200F97"));
    // The key is padded to eight upper-case digits, so 0x5F becomes 0x0000005F and every UID has
    // exactly one spelling.
    EXPECT_EQ(MachineUIDKey(0x5Fu), QStringLiteral("0x0000005F"));
}

// Several codes can share a number, so the order of the table decides: 800 gives 7130501-BV
// although 7130501-CN is 800 too. Numbers without a code, such as 902, give an empty text.
TEST(ModelTables, FindsTheFirstProductCodeOfAModelNumber)
{
    const struct
    {
        int Model;
        const char *Code;
    } cases[] = {
        {3230, "RM-51"},       {800, "7130501-BV"}, {80, "RM-91"}, // the model table lists RM-91 first
        {667, "RH-29"},        {6260, "RM-25"},      {11, "FAD-3022015-BV"},
        {5700, "RM-230"},      {10008, "Z8"},        {720, "SGH-D720"},
        {0, ""},               {-1, ""},             {902, ""},
        {6121, "RM-308"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModelNumberToProductCode(c.Model), QString::fromLatin1(c.Code)) << c.Model;
}

// The code that comes back may differ from the one put in, so the numbers are compared: 7130501-CN
// would lead to 800, then 7130501-BV, then 800 again.
TEST(ModelTables, EveryListedModelNumberLeadsBackToACodeOfThatNumber)
{
    for (const char *code : {"NHM-10", "RH-52", "RA-3", "1031012-BV", "RM-29", "RM-176", "RH-68", "RA-8", "RM-52",
                             "RM-99", "RM-93", "RM-256", "RM-245", "RM-294", "RA-7", "SGH-D720S", "RM-310"}) {
        const int model = ProductCodeToModelNumber(code);
        // Without this check an unlisted code would pass the round trip, since 0 gives an empty
        // code and that gives 0 again.
        ASSERT_NE(model, 0) << code;
        EXPECT_EQ(ProductCodeToModelNumber(ModelNumberToProductCode(model)), model) << code;
        EXPECT_FALSE(ProductCodeToDisplayName(code).isEmpty()) << code;
    }
}

// Rows: a model number, the predicates that hold for it (every other one must
// not), its generation, UIQ version, platform class and phonebook kind.
struct PredicateRow
{
    int Model;
    // Words separated by blanks, each of them a key of kPredicates.
    const char *True;
    int Generation;
    int UIQVersion;
    int PlatformClass;
    int PhonebookKind;
};

const PredicateRow kPredicateRows[] = {
    {7650, "Nokia Gen1 Profiles CallLog ToDo", 1, 0, 0, 2},
    {3650, "Nokia Gen1 Profiles CallLog ToDo", 1, 0, 0, 2},
    {1, "Nokia Gen1 Profiles CallLog ToDo", 1, 0, 0, 2},
    {2, "Gen1 Profiles CallLog ToDo", 1, 0, 0, 2},
    {720, "Nokia Samsung Gen1 CallLog ToDo", 1, 0, 0, 2},
    {700, "Panasonic Gen1 CallLog ToDo", 1, 0, 1, 2},
    {801, "Panasonic Gen2 CallLog ToDo", 2, 0, 1, 2},
    {6600, "Nokia Gen2 CallLog ToDo", 2, 0, 1, 2},
    {70, "Nokia Gen2 N70N72N90 CallLog ToDo FieldSetA FieldSetB", 2, 0, 1, 2},
    {90, "Nokia Gen2 N70N72N90 CallLog ToDo FieldSetA FieldSetB", 2, 0, 1, 2},
    {6681, "Nokia Gen2 CallLog ToDo FieldSetA", 2, 0, 1, 2},
    {95, "Nokia Gen3 LateGen3 Symbian9 NewCalendar CallLog FieldSetA FieldSetB", 3, 0, 1, 2},
    {293, "Nokia Gen3 Symbian9 NewCalendar CallLog FieldSetA FieldSetB", 3, 0, 1, 2},
    {3250, "Nokia Gen3 LateGen3 Symbian9 NewCalendar CallLog FieldSetA FieldSetB", 3, 0, 1, 2},
    {6121, "LateGen3 CallLog ToDo", 0, 0, 1, 2},
    {400, "Samsung Gen3 Symbian9 NewCalendar CallLog FieldSetA FieldSetB", 3, 0, 1, 2},
    {9500, "Nokia 9300Or9500 9x00Or77x0 CallLog ToDo", 0, 0, 1, 2},
    {7710, "Nokia 7700Or7710 9x00Or77x0 CallLog ToDo", 0, 0, 1, 2},
    {800, "SonyEricsson UIQ ToDo", 0, 2, 2, 1},
    {902, "SonyEricsson UIQ P9xx ToDo", 0, 2, 2, 1},
    {910, "SonyEricsson UIQ P9xx ToDo", 0, 2, 2, 1},
    {990, "SonyEricsson UIQ UIQ3 Symbian9 NewCalendar", 0, 3, 2, 1},
    {11, "SonyEricsson UIQ UIQ3 Symbian9 NewCalendar", 0, 3, 2, 1},
    {925, "Motorola UIQ ToDo", 0, 2, 2, 2},
    {1001, "Motorola UIQ ToDo", 0, 2, 2, 2},
    {10008, "Motorola UIQ UIQ3 Symbian9 NewCalendar CallLog", 0, 3, 2, 2},
    {30, "BenQ UIQ ToDo", 0, 2, 2, 1},
    {6708, "BenQ UIQ ToDo", 0, 2, 2, 1},
    {0, "CallLog ToDo", 0, 0, 1, 2},
};

// Ties the words in the rows to the functions. A predicate missing from this map is not checked by
// the rows, and a new entry is expected to be false wherever no row names it.
const std::map<std::string, bool (*)(int)> kPredicates = {
    {"SonyEricsson", IsSonyEricssonModel},
    {"Nokia", IsNokiaPlatformModel},
    {"Panasonic", IsPanasonicModel},
    {"Motorola", IsMotorolaModel},
    {"BenQ", IsBenQModel},
    {"Samsung", IsSamsungModel},
    {"Gen1", IsGeneration1Model},
    {"Gen2", IsGeneration2Model},
    {"Gen3", IsGeneration3Model},
    {"LateGen3", IsLateGeneration3Model},
    {"9300Or9500", IsModel9300Or9500},
    {"7700Or7710", IsModel7700Or7710},
    {"9x00Or77x0", IsModel9x00Or77x0},
    {"UIQ", IsUIQModel},
    {"UIQ3", IsUIQ3Model},
    {"N70N72N90", IsModelN70N72N90},
    {"P9xx", IsModelP9xx},
    {"Symbian9", IsSymbian9Model},
    {"Profiles", SupportsProfiles},
    {"CallLog", SupportsCallLog},
    {"NewCalendar", UsesNewCalendarCommands},
    {"ToDo", SupportsToDo},
    {"FieldSetA", IsModelWithContactFieldSetA},
    {"FieldSetB", IsModelWithContactFieldSetB},
};

TEST(ModelPredicates, AnswerEachModelAsItsRowSays)
{
    for (const auto &row : kPredicateRows) {
        SCOPED_TRACE(row.Model);
        std::set<std::string> expected;
        std::istringstream words(row.True);
        for (std::string word; words >> word;) {
            // A misspelt word would otherwise sit in the set unnoticed, as the loop below goes
            // through the map's names only.
            ASSERT_TRUE(kPredicates.count(word)) << word;
            expected.insert(word);
        }
        // Each predicate is called for each row, so one that wrongly holds fails just like one
        // that wrongly does not.
        for (const auto &[name, predicate] : kPredicates)
            EXPECT_EQ(predicate(row.Model), expected.count(name) == 1) << name;
        EXPECT_EQ(GetModelGeneration(row.Model), row.Generation);
        EXPECT_EQ(GetUIQVersion(row.Model), row.UIQVersion);
        EXPECT_EQ(GetModelPlatformClass(row.Model), row.PlatformClass);
        EXPECT_EQ(GetPhonebookKind(row.Model), row.PhonebookKind);
        // These two hold for every row, the unknown model included, so they have no word of their
        // own.
        EXPECT_TRUE(SupportsCalendar(row.Model));
        EXPECT_TRUE(SupportsApplications(row.Model));
        // Two functions answer the same question and must agree.
        EXPECT_EQ(ModelIsNot7650(row.Model), row.Model != 7650);
        EXPECT_EQ(IsNotModel7650(row.Model), row.Model != 7650);
    }
}

// Starting from product codes also proves that they are listed: an unknown code would give 0,
// which is not a Nokia platform model.
TEST(ModelPredicates, NokiaPlatformCoversTheTablesNokiaModelsButTwo)
{
    // Every Nokia row of the tables (display name "Nokia ...") but 6121 and 6708.
    for (const char *code : {"NHM-10", "NHL-8", "NHL-8X", "NHL-2NA", "NEM-4", "RH-47", "NHL-10", "NHL-12", "RH-51",
                             "RAL-2", "RA-2", "RM-25", "RM-175", "RM-1", "RM-109", "RM-18", "RH-67", "RAE-6", "RM-51",
                             "RM-12", "RM-36", "RM-57", "RM-58", "RM-84", "RM-67", "RM-180", "RM-133", "RM-128",
                             "RM-135", "RM-194", "RM-92", "RM-179", "RM-42", "RM-43", "RM-100", "RM-55", "RM-156",
                             "RM-159", "RM-170", "RM-49", "RM-89", "RM-227", "RM-88", "RM-208", "RM-10", "RA-6",
                             "RM-38", "RM-86", "RM-122", "RM-230", "RM-243"})
        EXPECT_TRUE(IsNokiaPlatformModel(ProductCodeToModelNumber(code))) << code;
    // 6121 is one of the exceptions, so the display name alone does not decide the platform.
    EXPECT_FALSE(IsNokiaPlatformModel(ProductCodeToModelNumber("RM-308")));
    EXPECT_FALSE(IsNokiaPlatformModel(ProductCodeToModelNumber("RM-139")));
}

// The same group can be accepted by one model and refused by another: 4 is refused for 950, 925
// and 10008 but accepted for 800 and 6600. The unknown model 0 accepts the group tried here.
TEST(ModelPredicates, CallerGroupsRejectedPerFamily)
{
    const struct
    {
        int Model;
        int Group;
        bool Accepted;
    } cases[] = {
        {950, 4, false},  {950, 10, false}, {950, 1, true},    {950, 3, true},   {800, 4, true},
        {800, 1, false},  {800, 2, false},  {800, 3, true},    {925, 4, false},  {925, 2, true},
        {10008, 6, false}, {10008, 2, false}, {10008, 10, true}, {10008, 4, false}, {6600, 1, true},
        {6600, 4, true},  {0, 2, true},     {30, 1, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModelAcceptsCallerGroup(c.Model, c.Group), c.Accepted) << c.Model << "/" << c.Group;
}

} // namespace
