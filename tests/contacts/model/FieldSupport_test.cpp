// Which kinds and locations each model family stores, and the longest texts.

#include "contacts/model/PhoneNumber.h"

#include "link/core/ModelTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>

namespace {

constexpr int HighestKindAsked = 50;

// The kinds 0 to 50 that the model accepts at the location, as ranges
// ("1-25,29").
std::string SupportedKinds(int model, int location)
{
    std::string text;
    for (int kind = 0; kind <= HighestKindAsked; ++kind) {
        if (!TSymbianPhoneNumber::IsFieldSupported(kind, location, model))
            continue;
        // Run forward while the next kind is accepted too. The bound is tested first, so kind 51
        // is not asked about. With 1, 2, 3 and 5 accepted, last goes from 1 to 3.
        int last = kind;
        while (last < HighestKindAsked && TSymbianPhoneNumber::IsFieldSupported(last + 1, location, model))
            ++last;
        if (!text.empty())
            text += ",";
        text += std::to_string(kind);
        if (last > kind)
            text += "-" + std::to_string(last);
        // Skip the rest of the range; the loop's own step then goes to last + 1. Without this, 1
        // to 3 would be listed as "1-3,2-3,3".
        kind = last;
    }
    return text;
}

// Position i here belongs to position i in the length arrays below, so a kind put in here needs a
// length at the same place in each of them. Kind 7 stands at position 4, where the Nokia array has
// 1000 and the UIQ ones 2000.
constexpr std::array<int, 15> KindsMeasured = {0, 1, 5, 6, 7, 9, 14, 17, 21, 22, 28, 35, 42, 45, 50};
constexpr std::array<int, 15> NokiaLengths = {0, 48, 150, 1000, 1000, 50, 20, 20, 1000, 0, 50, 100, 100, 0, 0};
constexpr std::array<int, 15> NoLengths = {};
// A length is expected even for a kind the model does not store: kind 0 has 127 here, though the
// P800 row lists it at no location.
constexpr std::array<int, 15> UIQLengths = {127, 127, 127, 127, 2000, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127};
// Differs from UIQLengths in one place, kind 28 at position 10: 12 instead of 127.
constexpr std::array<int, 15> UIQ3Lengths = {127, 127, 127, 127, 2000, 127, 127, 127, 127, 127, 12, 127, 127, 127, 127};

struct TModelCase
{
    const char *label;
    int model;
    // What the row stands for, asserted so that a change of the model tables
    // cannot quietly turn the row into another family.
    bool (*family)(int model);
    // Supported kinds at the general, home, business and any location.
    std::array<const char *, 4> supported;
    std::array<int, 15> maxLengths;
};

// Model 0 and model 4242 are opposites: with no model known each kind asked about is accepted,
// with an unlisted number none is, though both give zero lengths. The rows for 0 and -1 have no
// family to check.
const TModelCase ModelCases[] = {
    {"no model known", 0, nullptr, {"0-50", "0-50", "0-50", "0-50"}, NoLengths},
    {"the reference model",
     -1,
     nullptr,
     {"1-12,16-21,23,25,27", "1-12,16-21,23,25,27", "1-12,16-21,23,25,27", "1-12,16-21,23,25,27"},
     NokiaLengths},
    {"an unlisted model", 4242, [](int m) { return GetModelGeneration(m) == 0 && !IsUIQModel(m); },
     {"", "", "", ""}, NoLengths},
    {"UIQ (P800)",
     800,
     [](int m) { return IsUIQModel(m) && !IsUIQ3Model(m) && !IsNokiaPlatformModel(m); },
     {"6-7,9-12,22-23,26-28", "1-3,5,7-12,14,16-23,26-28", "1-3,5,7-12,14,16-23,26-28",
      "1-3,5-12,14,16-23,26-28"},
     UIQLengths},
    {"UIQ 3 (P990)",
     990,
     [](int m) { return IsUIQ3Model(m) && !IsMotorolaModel(m); },
     {"4-7,9-12,22-23,25-28,39-42", "1-12,14,16-23,26-28", "1-12,14,16-23,26-28",
      "1-12,14,16-23,26-28,39-42"},
     UIQ3Lengths},
    {"Motorola UIQ 3 (MOTORIZR Z8)",
     10008,
     [](int m) { return IsUIQ3Model(m) && IsMotorolaModel(m); },
     {"4-7,9-12,22-23,25,28,31,39-42", "1-12,14,16-23,28", "1-12,14,16-23,28", "1-12,14,16-23,28,39-42"},
     UIQ3Lengths},
    {"generation 1 (7650)",
     7650,
     [](int m) { return IsGeneration1Model(m) && IsNokiaPlatformModel(m); },
     {"1-25", "1-25", "1-25", "1-25"},
     NokiaLengths},
    {"generation 1 off the Nokia platform (Sendo X)",
     2,
     [](int m) { return IsGeneration1Model(m) && !IsNokiaPlatformModel(m); },
     {"1-25", "1-25", "1-25", "1-25"},
     NokiaLengths},
    {"Nokia platform (6600)",
     6600,
     [](int m) {
         // 6600 has to be a plain member of the platform. If it also fell into one of these
         // narrower groups, the row would no longer show the ranges that apply without them.
         return IsNokiaPlatformModel(m) && !IsGeneration1Model(m) && !IsGeneration3Model(m) &&
                !IsModel9x00Or77x0(m) && !IsModelWithContactFieldSetA(m) && !IsModelWithContactFieldSetB(m);
     },
     {"1-25,29", "1-25,29", "1-25,29", "1-25,29"},
     NokiaLengths},
    {"9x00/77x0 (9500)",
     9500,
     [](int m) { return IsModel9x00Or77x0(m) && !IsModelWithContactFieldSetA(m) && !IsGeneration3Model(m); },
     {"1-23,25-29", "1-20,22-23,25-29", "1-20,22-23,25-29", "1-20,22-23,25-29"},
     NokiaLengths},
    {"generation 3 (N73)",
     73,
     [](int m) { return IsGeneration3Model(m) && IsNokiaPlatformModel(m) && !IsLateGeneration3Model(m); },
     {"1-29,32-33,35-38", "1-29,32-33,35", "1-29,32-33,35", "1-29,32-33,35-38"},
     NokiaLengths},
    {"late generation 3 (5700)",
     5700,
     [](int m) { return IsLateGeneration3Model(m) && IsGeneration3Model(m) && IsNokiaPlatformModel(m); },
     {"1-29,32-33,35-38,43-49", "1-29,32-33,35,43-49", "1-29,32-33,35,43-49", "1-29,32-33,35-38,43-49"},
     NokiaLengths},
};

class FieldSupport : public ::testing::TestWithParam<TModelCase>
{
};

TEST_P(FieldSupport, KindsByLocation)
{
    const TModelCase &c = GetParam();
    // A null family skips the check. A failed ASSERT leaves the test, so a model that changed
    // family is reported as that and not as a set of wrong ranges.
    if (c.family) {
        ASSERT_TRUE(c.family(c.model)) << "model " << c.model << " is no longer of its row's family";
    }
    // The location is also the index into the row's four texts, so General has to be 0 and Any 3.
    for (int location = FieldLocation::General; location <= FieldLocation::Any; ++location)
        EXPECT_EQ(SupportedKinds(c.model, location), c.supported[location]) << "location " << location;
}

TEST_P(FieldSupport, LongestTexts)
{
    const TModelCase &c = GetParam();
    if (c.family) {
        ASSERT_TRUE(c.family(c.model)) << "model " << c.model << " is no longer of its row's family";
    }
    for (size_t i = 0; i < KindsMeasured.size(); ++i)
        EXPECT_EQ(TSymbianPhoneNumber::MaxLengthOf(KindsMeasured[i], c.model), c.maxLengths[i])
            << "kind " << KindsMeasured[i];
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TModelCase. Failures then show the label instead of the struct's raw bytes.
void PrintTo(const TModelCase &c, std::ostream *out)
{
    *out << c.label;
}

// Rows named by their label: "UIQ 3 (P990)" becomes "UIQ_3__P990_".
std::string RowName(const ::testing::TestParamInfo<TModelCase> &info)
{
    std::string name = info.param.label;
    // GoogleTest takes letters, digits and underscores in such names. The cast is needed because
    // isalnum is undefined for a negative char.
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Models, FieldSupport, ::testing::ValuesIn(ModelCases), RowName);

TEST(FieldSupportLengths, EveryNokiaKindHasItsLimit)
{
    // The whole per-kind table, on the reference model.
    const std::array<int, 50> expected = {
        0,  48,   48,   48, 48, 150, 1000, 1000, 0,  50,  50,  50,  50,  48,  20,  50,  50,
        20, 50,   50,   50, 1000, 0, 0,    0,    0,  50,  50,  50,  50,  0,   48,  50,  48,
        0,  100,  100,  100, 100, 100, 100, 100, 100, 50,  50,  0,   50,  48,  50,  48,
    };
    // The position is the kind. The first two lines of the table hold 17 values each, so they
    // start at kinds 0 and 17, and the third at 34.
    for (int kind = 0; kind < 50; ++kind)
        EXPECT_EQ(TSymbianPhoneNumber::MaxLengthOf(kind, -1), expected[size_t(kind)]) << "kind " << kind;
}

} // namespace
