/*
 * Checks NumberMenuState and LocationMenuState, which turn a TNumberMenuFacts into the visibility,
 * enabled marks and captions of two context menus. The helper Facts builds the input from a model
 * number, a list tag and the focused row's location. Tables of cases drive two parameterized
 * tests, which pack the item flags into a short string so that one comparison shows the whole
 * pattern when it fails. Plain tests cover what the tables do not vary: a missing focused row, and
 * the default values that captions name.
 */
#include "windows/phonebook/editor/ContactNumberMenus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Named apart from the other tests' models and tags: the tests of this
// folder are compiled in batches.
namespace ListTag = NumberListTag;

constexpr int MenuNokia6600 = 6600;  // second generation: no video, Internet or push-to-talk fields
constexpr int MenuNokiaN93 = 93;     // third generation: all of them
constexpr int MenuUIQP800 = 800;     // no general e-mail, no default message numbers
constexpr int MenuNokia9500 = 9500;
constexpr int MenuNokia7710 = 7710;
constexpr int MenuMotorolaZ8 = 10008; // web call at the general location only

// HasFocusedRow is set here because the number menu stays shut without it, which would hide what a
// case says about model and tag. A rowFieldLocation of -1 means that the row has no location to
// exclude; 0 is general and 1 is home, in the order of the location items.
TNumberMenuFacts Facts(int model, int tag, int rowFieldLocation = -1)
{
    TNumberMenuFacts facts;
    facts.Model = model;
    facts.ListTag = tag;
    facts.HasFocusedRow = true;
    facts.RowFieldLocation = rowFieldLocation;
    return facts;
}

// ------------------------------------------------------------ number menu

struct TNumberMenuCase
{
    const char *Name;
    int Model;
    int Tag;
    // Show is independent of the marks: a menu can stay shut while its marks still come out
    // enabled, as the Never9500 case expects with "111-000".
    bool Show;
    // Enabled marks 1 to 7 as a string of 0 and 1 (the e-mail mark "-").
    const char *Enabled;
    // One flag serves both message items, as SMS and MMS are expected to be shown or hidden
    // together.
    bool MessageItemsVisible;
};

class NumberMenuRules : public ::testing::TestWithParam<TNumberMenuCase>
{};

// Builds the string in mark order and compares it whole. On a third generation phone a fax list
// gives "100-110": calls are offered, messages are not, then video and Internet calls are, and
// push to talk, the last mark, is not.
TEST_P(NumberMenuRules, OpensWithTheMarksTheListCanCarry)
{
    const TNumberMenuCase &c = GetParam();
    const TNumberMenuState state = NumberMenuState(Facts(c.Model, c.Tag));
    EXPECT_EQ(state.Show, c.Show);
    std::string enabled;
    // The loop relies on the marks being consecutive numbers from Call to PTT. A mark added
    // between them would lengthen the string and make the expected text of the whole table wrong.
    for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark)
        enabled += mark == NumberMark::Email ? '-' : (state.Marks[mark].Enabled ? '1' : '0');
    EXPECT_EQ(enabled, c.Enabled);
    EXPECT_EQ(state.Marks[NumberMark::SMS].Visible, c.MessageItemsVisible);
    EXPECT_EQ(state.Marks[NumberMark::MMS].Visible, c.MessageItemsVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMenuRules,
    ::testing::Values(TNumberMenuCase{"TelephoneList", MenuNokia6600, ListTag::GenPhones, true, "100-000", true},
                      TNumberMenuCase{"MobileListOffersMessages", MenuNokia6600, ListTag::BusMobilePhones, true, "111-000",
                                      true},
                      TNumberMenuCase{"PagerTakesCalls", MenuNokia6600, ListTag::Pagers, true, "100-000", true},
                      TNumberMenuCase{"ThirdGenerationCallList", MenuNokiaN93, ListTag::HomeFaxes, true, "100-110", true},
                      TNumberMenuCase{"PushToTalkList", MenuNokiaN93, ListTag::PTT, true, "000-001", true},
                      TNumberMenuCase{"PushToTalkUnsupported", MenuNokia6600, ListTag::PTT, false, "000-000", true},
                      TNumberMenuCase{"SipListHasNoMark", MenuNokiaN93, ListTag::SIP, false, "000-000", true},
                      TNumberMenuCase{"UIQHidesMessageItems", MenuUIQP800, ListTag::HomeMobilePhones, true, "100-000",
                                      false},
                      TNumberMenuCase{"Never9500", MenuNokia9500, ListTag::GenMobilePhones, false, "111-000", true},
                      TNumberMenuCase{"Never7710", MenuNokia7710, ListTag::GenPhones, false, "100-000", true},
                      TNumberMenuCase{"NotANumberList", MenuNokia6600, 0, false, "000-000", true},
                      TNumberMenuCase{"NotesAreNoNumberList", MenuNokia6600, ListTag::Notes, false, "000-000", true}),
    [](const ::testing::TestParamInfo<TNumberMenuCase> &info) { return std::string(info.param.Name); });

// These facts are those of the TelephoneList case, which expects the menu to open, so the missing
// focused row alone keeps it shut.
TEST(NumberMenuRulesWithoutAFocusedRow, StaysShut)
{
    TNumberMenuFacts facts = Facts(MenuNokia6600, ListTag::GenPhones);
    facts.HasFocusedRow = false;
    EXPECT_FALSE(NumberMenuState(facts).Show);
}

// A caption gets its default in brackets only if there is one: SMS is offered for a mobile list,
// but has no default value here and so keeps the bare text.
TEST(NumberMenuCaptions, NameTheCurrentDefaultOfEnabledItems)
{
    TNumberMenuFacts facts = Facts(MenuNokia6600, ListTag::GenMobilePhones);
    facts.DefaultValues[NumberMark::Call] = QStringLiteral("0401");
    facts.DefaultValues[NumberMark::VideoCall] = QStringLiteral("0402");
    facts.DefaultValues[NumberMark::PTT] = QStringLiteral("ptt@example.com");
    const TNumberMenuState state = NumberMenuState(facts);
    EXPECT_EQ(state.Marks[NumberMark::Call].Caption, QStringLiteral("Default &Call number (0401)"));
    EXPECT_EQ(state.Marks[NumberMark::SMS].Caption, QStringLiteral("Default &SMS number"));
    // A disabled video-call item does not name the default.
    EXPECT_EQ(state.Marks[NumberMark::VideoCall].Caption, QStringLiteral("Default &Video call number"));
    // Push to talk names its default even on this model, where the PushToTalkUnsupported case
    // expects the mark to be off. The rule that a disabled item stays bare is thus checked for
    // video calls alone.
    EXPECT_EQ(state.Marks[NumberMark::PTT].Caption, QStringLiteral("Default Push to talk (ptt@example.com)"));

    // Only the model changes. The default 0402 was in the facts before, but shows up in the
    // caption now that the phone has video-call fields.
    facts.Model = MenuNokiaN93;
    EXPECT_EQ(NumberMenuState(facts).Marks[NumberMark::VideoCall].Caption,
              QStringLiteral("Default &Video call number (0402)"));
}

// ------------------------------------------------------------ location menu

struct TLocationMenuCase
{
    const char *Name;
    int Model;
    int Tag;
    // A field that already has a location cannot be moved there again, so that item is expected
    // disabled: location 1 turns "111" into "101".
    int RowFieldLocation;
    bool Show;
    // General, home, office enabled; then default e-mail visible, default
    // video call and default Internet call enabled.
    const char *Items;
};

class LocationMenuRules : public ::testing::TestWithParam<TLocationMenuCase>
{};

// The string has two groups. "101 100" reads as general and office offered but not home, then the
// default e-mail item visible, and neither default call item enabled.
TEST_P(LocationMenuRules, OffersTheLocationsThePhoneKeeps)
{
    const TLocationMenuCase &c = GetParam();
    const TLocationMenuState state = LocationMenuState(Facts(c.Model, c.Tag, c.RowFieldLocation));
    EXPECT_EQ(state.Show, c.Show);
    std::string items;
    for (const TMenuItemState &item : state.Locations)
        items += item.Enabled ? '1' : '0';
    items += ' ';
    // The e-mail item is judged by Visible while the two call items are judged by Enabled, so the
    // digits of the second group do not mean the same thing.
    items += state.DefaultEmail.Visible ? '1' : '0';
    items += state.DefaultVideoCall.Enabled ? '1' : '0';
    items += state.DefaultInternetCall.Enabled ? '1' : '0';
    EXPECT_EQ(items, c.Items);
}

// The web call cases show how Show depends on what is left to choose. With general as the only
// location, a row without one gets "100" and a menu; a row already at general gets "000" and none.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationMenuRules,
    ::testing::Values(TLocationMenuCase{"NewEmailRow", MenuNokia6600, ListTag::Emails, -1, true, "111 100"},
                      TLocationMenuCase{"HomeEmailFieldNotMovedHomeAgain", MenuNokia6600, ListTag::Emails, 1, true,
                                        "101 100"},
                      TLocationMenuCase{"UIQKeepsNoGeneralEmail", MenuUIQP800, ListTag::Emails, -1, true, "011 000"},
                      TLocationMenuCase{"CommunicatorHasNoDefaultEmail", MenuNokia9500, ListTag::Emails, -1, true, "111 000"},
                      TLocationMenuCase{"WebPage", MenuNokia6600, ListTag::WebPages, -1, true, "111 000"},
                      TLocationMenuCase{"VideoCallUnsupported", MenuNokia6600, ListTag::VideoCalls, -1, false, "000 000"},
                      TLocationMenuCase{"VideoCall", MenuNokiaN93, ListTag::VideoCalls, -1, true, "111 010"},
                      TLocationMenuCase{"WebCallInsteadOfVideoCall", MenuMotorolaZ8, ListTag::VideoCalls, -1, true,
                                        "100 000"},
                      TLocationMenuCase{"WebCallFieldAlreadyGeneral", MenuMotorolaZ8, ListTag::VideoCalls, 0, false,
                                        "000 000"},
                      TLocationMenuCase{"InternetPhone", MenuNokiaN93, ListTag::InternetPhones, -1, true, "111 001"},
                      TLocationMenuCase{"NotAListWithLocations", MenuNokia6600, ListTag::GenPhones, -1, false,
                                        "000 000"}),
    [](const ::testing::TestParamInfo<TLocationMenuCase> &info) { return std::string(info.param.Name); });

TEST(LocationMenuCaptions, NameTheCurrentDefaults)
{
    TNumberMenuFacts facts = Facts(MenuNokia6600, ListTag::Emails);
    facts.DefaultValues[NumberMark::Email] = QStringLiteral("me@example.com");
    const TLocationMenuState state = LocationMenuState(facts);
    EXPECT_EQ(state.DefaultEmail.Caption, QStringLiteral("Default &E-mail address (me@example.com)"));
    EXPECT_EQ(state.Locations[0].Caption, QStringLiteral("General"));
    EXPECT_EQ(state.Locations[1].Caption, QStringLiteral("Home"));
    EXPECT_EQ(state.Locations[2].Caption, QStringLiteral("Office"));

    // Building the facts afresh also drops the e-mail default set above, so the Internet caption
    // is checked with its own default alone.
    facts = Facts(MenuNokiaN93, ListTag::InternetPhones);
    facts.DefaultValues[NumberMark::Internet] = QStringLiteral("sip:me@example.com");
    EXPECT_EQ(LocationMenuState(facts).DefaultInternetCall.Caption,
              QStringLiteral("Default &Internet call number (sip:me@example.com)"));
}

} // namespace
