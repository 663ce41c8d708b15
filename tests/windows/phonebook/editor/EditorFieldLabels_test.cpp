// The contact editor's default labels and the label a caption stands for.

#include "windows/phonebook/editor/EditorFieldLabels.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/phone/n7650pbk.h"

#include <gtest/gtest.h>

namespace {

// One expected default label for a field kind at a location. A null phonebookLabel means that the
// editor and the phonebook use the same text, so only rows that differ need to fill it in.
struct TDefaultCase
{
    TFieldKind kind;
    int location;
    const char *label;
    // The phonebook's built-in text, where it differs from the editor's.
    const char *phonebookLabel = nullptr;
};

constexpr int G = FieldLocation::General;
constexpr int H = FieldLocation::Home;
constexpr int B = FieldLocation::Business;

// Kind and location together also make up the test name, so a pair may appear only once. Kinds
// whose text does not depend on the location, such as 4 and 7, are listed at several locations to
// prove just that.
const TDefaultCase DefaultCases[] = {
    {1, G, "Telephone"}, {1, H, "Telephone (home)"}, {1, B, "Telephone (business)"},
    {2, G, "Mobile"}, {2, H, "Mobile (home)"}, {2, B, "Mobile (business)"},
    {3, G, "Fax"}, {3, H, "Fax (home)"}, {3, B, "Fax (business)"},
    {4, G, "Pager"}, {4, H, "Pager"}, {4, B, "Pager"},
    {5, G, "E-mail"}, {5, H, "E-mail (home)"}, {5, B, "E-mail (business)"},
    {6, G, "URL address"}, {6, H, "URL add. (home)"}, {6, B, "URL add. (business)"},
    {7, G, "Note"}, {7, H, "Note"}, {7, B, "Note"},
    {21, G, "Address"}, {21, H, "Address (home)"}, {21, B, "Address (business)"},
    {33, G, "Video call"}, {33, H, "Video call (home)"}, {33, B, "Video call (bus.)"},
    {35, G, "Internet telephone"}, {35, H, "Internet telephone (home)"}, {35, B, "Internet telephone (bus.)"},
    {9, G, "First name"}, {10, H, "Last name"}, {11, B, "Company"}, {12, G, "Job title"}, {13, G, "DTMF"},
    {14, G, "P.O. Box"}, {15, H, "Extension"}, {16, G, "Street"}, {16, B, "Street"},
    {17, G, "Postal/ZIP code"}, {18, H, "City"}, {19, G, "State/Province"}, {20, B, "Country/Region"},
    {22, G, "Ringing tone"}, {25, G, "Birthday"}, {26, G, "Middle name"}, {27, G, "Suffix"},
    {28, G, "Prefix"}, {29, G, "User ID"}, {31, G, "Web Call"}, {32, G, "Nickname"},
    {36, G, "Push to talk"}, {37, H, "Share view"}, {38, G, "SIP"}, {43, G, "Spouse"}, {44, G, "Children"},
    {45, G, "Anniversary"}, {46, G, "Assistant name", "Assistant"}, {46, H, "Assistant name", "Assistant"},
    {47, G, "Assistant phone"}, {48, G, "Department"}, {49, G, "Car phone"}, {49, B, "Car phone"},
};

// The empty fixture exists to tie the two parameterized tests below to the same table of cases.
class EditorDefaultLabels : public testing::TestWithParam<TDefaultCase>
{};

} // namespace

// A null phonebook selects the editor's own text. For kind 46 that is "Assistant name", while
// BuiltInFieldLabel gives "Assistant".
TEST_P(EditorDefaultLabels, WithoutAPhonebookTheEditorsBuiltInText)
{
    const TDefaultCase &c = GetParam();
    EXPECT_EQ(EditorDefaultLabel(nullptr, c.kind, c.location), QString::fromUtf8(c.label));
    // The phonebook's own table differs only where the case says so.
    EXPECT_EQ(BuiltInFieldLabel(c.kind, c.location), QString::fromUtf8(c.phonebookLabel ? c.phonebookLabel : c.label));
}

// Asks twice with the same phonebook: before the phone has a label of its own the built-in
// phonebook text is expected, and after one is appended that label must win.
TEST_P(EditorDefaultLabels, WithAPhonebookItsLabelList)
{
    const TDefaultCase &c = GetParam();
    T7650Phonebook phonebook;
    EXPECT_EQ(EditorDefaultLabel(&phonebook, c.kind, c.location),
              QString::fromUtf8(c.phonebookLabel ? c.phonebookLabel : c.label));
    // The text contains kind and location, so a label found for the wrong pair would not compare
    // equal.
    const QString phones = QStringLiteral("Phone's %1/%2").arg(c.kind).arg(c.location);
    // The cast is needed because a braced list does not accept an int variable where a narrower
    // type is wanted.
    phonebook.FieldLabelList().Labels.append({c.kind, quint8(c.location), phones});
    EXPECT_EQ(EditorDefaultLabel(&phonebook, c.kind, c.location), phones);
}

INSTANTIATE_TEST_SUITE_P(EditorFieldLabels, EditorDefaultLabels, testing::ValuesIn(DefaultCases),
                         [](const testing::TestParamInfo<TDefaultCase> &info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // words and numbers without separators.
                             return "Kind" + std::to_string(info.param.kind) + "At" +
                                    std::to_string(info.param.location);
                         });

// A label from the phone is matched by kind and location together. The home label must not reach
// the business field, nor the answer given without a phonebook.
TEST(EditorFieldLabels, ThePhonesLabelOfOneLocationLeavesTheOthers)
{
    T7650Phonebook phonebook;
    phonebook.FieldLabelList().Labels.append({FieldKind::Mobile, FieldLocation::Home, QStringLiteral("Cell home")});
    EXPECT_EQ(EditorDefaultLabel(&phonebook, FieldKind::Mobile, FieldLocation::Home), QStringLiteral("Cell home"));
    EXPECT_EQ(EditorDefaultLabel(&phonebook, FieldKind::Mobile, FieldLocation::Business),
              QStringLiteral("Mobile (business)"));
    EXPECT_EQ(EditorDefaultLabel(nullptr, FieldKind::Mobile, FieldLocation::Home), QStringLiteral("Mobile (home)"));
}

// Outer whitespace goes first, then a single colon at the end, and ampersands are dropped wherever
// they stand. So "City::" keeps one colon, "ZIP code :" keeps the blank before its colon, and a
// doubled ampersand leaves nothing but the two blanks around it.
TEST(EditorFieldLabels, LabelCaptionText)
{
    const struct
    {
        const char *caption;
        const char *text;
    } cases[] = {
        {"&Street:", "Street"},
        {"  Post&al/ZIP code :  ", "Postal/ZIP code "},
        {"\tCity::\r\n", "City:"},
        {"P.O. &Box", "P.O. Box"},
        {"Job && title:", "Job  title"},
        {"", ""},
        {" : ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LabelCaptionText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.text)) << c.caption;
}
