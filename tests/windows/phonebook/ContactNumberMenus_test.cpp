/*
 * Checks which items the number menu and the location menu of a contacts list offer, as
 * NumberMenuState and LocationMenuState work them out from a TNumberMenuFacts without opening a
 * window. Facts builds that input from a phone model, a list tag and the location of the row's
 * field. Two parameterised tests run tables of cases through the functions and pack the answers
 * into short strings of 0 and 1, so that one comparison covers most of a menu. Separate tests set
 * default values and check the captions that name them.
 */
#include "windows/phonebook/ContactNumberMenus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Tag = NumberListTag;

constexpr int Nokia6600 = 6600;  // second generation: no video, Internet or push-to-talk fields
constexpr int NokiaN93 = 93;     // third generation: all of them
constexpr int UIQP800 = 800;     // no general e-mail, no default message numbers
constexpr int Nokia9500 = 9500;
constexpr int Nokia7710 = 7710;
constexpr int MotorolaZ8 = 10008; // web call at the general location only

// The row counts as focused, so whether a menu opens rests on the model, the list and the field
// location. A location of -1 stands for a row without a field; 0 and 1 are general and home. No
// default values are set, so a test about captions must add them.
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
    // Becomes the suffix of the test's name, so it must be unique in its table and use only
    // characters that an identifier may hold.
    const char *Name;
    int Model;
    int Tag;
    // Kept apart from the marks: the 9500 case expects 111-000 and still no menu, so enabled marks
    // alone do not open it.
    bool Show;
    // Enabled marks 1 to 7 as a string of 0 and 1 (the e-mail mark "-").
    const char *Enabled;
    bool MessageItemsVisible;
};

class NumberMenuRules : public ::testing::TestWithParam<TNumberMenuCase>
{};

TEST_P(NumberMenuRules, OpensWithTheMarksTheListCanCarry)
{
    const TNumberMenuCase &c = GetParam();
    const TNumberMenuState state = NumberMenuState(Facts(c.Model, c.Tag));
    EXPECT_EQ(state.Show, c.Show);
    std::string enabled;
    // Counts on the marks being consecutive numbers from Call to PTT. For a fax list on the N93,
    // 100-110 reads: call on, SMS and MMS off, e-mail skipped, video and Internet call on,
    // push-to-talk off.
    for (int mark = NumberMark::Call; mark <= NumberMark::PTT; ++mark)
        enabled += mark == NumberMark::Email ? '-' : (state.Marks[mark].Enabled ? '1' : '0');
    EXPECT_EQ(enabled, c.Enabled);
    // Hidden and disabled are separate answers: the UIQ phone hides the two message items, while a
    // telephone list on the 6600 shows them disabled.
    EXPECT_EQ(state.Marks[NumberMark::SMS].Visible, c.MessageItemsVisible);
    EXPECT_EQ(state.Marks[NumberMark::MMS].Visible, c.MessageItemsVisible);
}

// Some rows share a list and differ in the model, to show what decides. The push-to-talk list
// opens on the N93 and stays shut on the 6600, where no mark is left. A row without an enabled
// mark expects no menu, but the reverse does not hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMenuRules,
    ::testing::Values(TNumberMenuCase{"TelephoneList", Nokia6600, Tag::GenPhones, true, "100-000", true},
                      TNumberMenuCase{"MobileListOffersMessages", Nokia6600, Tag::BusMobilePhones, true, "111-000",
                                      true},
                      TNumberMenuCase{"PagerTakesCalls", Nokia6600, Tag::Pagers, true, "100-000", true},
                      TNumberMenuCase{"ThirdGenerationCallList", NokiaN93, Tag::HomeFaxes, true, "100-110", true},
                      TNumberMenuCase{"PushToTalkList", NokiaN93, Tag::PTT, true, "000-001", true},
                      TNumberMenuCase{"PushToTalkUnsupported", Nokia6600, Tag::PTT, false, "000-000", true},
                      TNumberMenuCase{"SipListHasNoMark", NokiaN93, Tag::SIP, false, "000-000", true},
                      TNumberMenuCase{"UIQHidesMessageItems", UIQP800, Tag::HomeMobilePhones, true, "100-000",
                                      false},
                      TNumberMenuCase{"Never9500", Nokia9500, Tag::GenMobilePhones, false, "111-000", true},
                      TNumberMenuCase{"Never7710", Nokia7710, Tag::GenPhones, false, "100-000", true},
                      TNumberMenuCase{"NotANumberList", Nokia6600, 0, false, "000-000", true},
                      TNumberMenuCase{"NotesAreNoNumberList", Nokia6600, Tag::Notes, false, "000-000", true}),
    [](const ::testing::TestParamInfo<TNumberMenuCase> &info) { return std::string(info.param.Name); });

// Takes the facts of the TelephoneList case, which opens the menu, and drops the focus alone.
TEST(NumberMenuRulesWithoutAFocusedRow, StaysShut)
{
    TNumberMenuFacts facts = Facts(Nokia6600, Tag::GenPhones);
    facts.HasFocusedRow = false;
    EXPECT_FALSE(NumberMenuState(facts).Show);
}

TEST(NumberMenuCaptions, NameTheCurrentDefaultOfEnabledItems)
{
    TNumberMenuFacts facts = Facts(Nokia6600, Tag::GenMobilePhones);
    facts.DefaultValues[NumberMark::Call] = QStringLiteral("0401");
    facts.DefaultValues[NumberMark::VideoCall] = QStringLiteral("0402");
    facts.DefaultValues[NumberMark::PTT] = QStringLiteral("ptt@example.com");
    const TNumberMenuState state = NumberMenuState(facts);
    EXPECT_EQ(state.Marks[NumberMark::Call].Caption, QStringLiteral("Default &Call number (0401)"));
    // No SMS default was set, so the caption ends without brackets.
    EXPECT_EQ(state.Marks[NumberMark::SMS].Caption, QStringLiteral("Default &SMS number"));
    // A disabled video-call item does not name the default.
    EXPECT_EQ(state.Marks[NumberMark::VideoCall].Caption, QStringLiteral("Default &Video call number"));
    // Push-to-talk differs from video call here: its caption names the address on the 6600 too, a
    // model without such fields.
    EXPECT_EQ(state.Marks[NumberMark::PTT].Caption, QStringLiteral("Default Push to talk (ptt@example.com)"));

    // Nothing but the model changes. The video-call default set above now appears in the caption.
    facts.Model = NokiaN93;
    EXPECT_EQ(NumberMenuState(facts).Marks[NumberMark::VideoCall].Caption,
              QStringLiteral("Default &Video call number (0402)"));
}

// ------------------------------------------------------------ location menu

struct TLocationMenuCase
{
    const char *Name;
    int Model;
    int Tag;
    // Where the row's present field lies, or -1 for none. That place is not offered again: for an
    // e-mail field at home, 1, the locations go from 111 to 101.
    int RowFieldLocation;
    bool Show;
    // General, home, office enabled; then default e-mail visible, default
    // video call and default Internet call enabled.
    const char *Items;
};

class LocationMenuRules : public ::testing::TestWithParam<TLocationMenuCase>
{};

TEST_P(LocationMenuRules, OffersTheLocationsThePhoneKeeps)
{
    const TLocationMenuCase &c = GetParam();
    const TLocationMenuState state = LocationMenuState(Facts(c.Model, c.Tag, c.RowFieldLocation));
    EXPECT_EQ(state.Show, c.Show);
    std::string items;
    for (const TMenuItemState &item : state.Locations)
        items += item.Enabled ? '1' : '0';
    items += ' ';
    // The e-mail item is judged by being visible and the two call items by being enabled. A
    // video-call list on the N93 gives 111 010: three locations, no e-mail item, video call
    // enabled, Internet call not.
    items += state.DefaultEmail.Visible ? '1' : '0';
    items += state.DefaultVideoCall.Enabled ? '1' : '0';
    items += state.DefaultInternetCall.Enabled ? '1' : '0';
    EXPECT_EQ(items, c.Items);
}

// The Z8 rows show the menu closing when nothing is left to offer. Its web call can only be
// general, hence 100; once the field is already at 0 that choice goes too, which gives 000 and no
// menu.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationMenuRules,
    ::testing::Values(TLocationMenuCase{"NewEmailRow", Nokia6600, Tag::Emails, -1, true, "111 100"},
                      TLocationMenuCase{"HomeEmailFieldNotMovedHomeAgain", Nokia6600, Tag::Emails, 1, true,
                                        "101 100"},
                      TLocationMenuCase{"UIQKeepsNoGeneralEmail", UIQP800, Tag::Emails, -1, true, "011 000"},
                      TLocationMenuCase{"CommunicatorHasNoDefaultEmail", Nokia9500, Tag::Emails, -1, true, "111 000"},
                      TLocationMenuCase{"WebPage", Nokia6600, Tag::WebPages, -1, true, "111 000"},
                      TLocationMenuCase{"VideoCallUnsupported", Nokia6600, Tag::VideoCalls, -1, false, "000 000"},
                      TLocationMenuCase{"VideoCall", NokiaN93, Tag::VideoCalls, -1, true, "111 010"},
                      TLocationMenuCase{"WebCallInsteadOfVideoCall", MotorolaZ8, Tag::VideoCalls, -1, true,
                                        "100 000"},
                      TLocationMenuCase{"WebCallFieldAlreadyGeneral", MotorolaZ8, Tag::VideoCalls, 0, false,
                                        "000 000"},
                      TLocationMenuCase{"InternetPhone", NokiaN93, Tag::InternetPhones, -1, true, "111 001"},
                      TLocationMenuCase{"NotAListWithLocations", Nokia6600, Tag::GenPhones, -1, false,
                                        "000 000"}),
    [](const ::testing::TestParamInfo<TLocationMenuCase> &info) { return std::string(info.param.Name); });

TEST(LocationMenuCaptions, NameTheCurrentDefaults)
{
    TNumberMenuFacts facts = Facts(Nokia6600, Tag::Emails);
    facts.DefaultValues[NumberMark::Email] = QStringLiteral("me@example.com");
    const TLocationMenuState state = LocationMenuState(facts);
    EXPECT_EQ(state.DefaultEmail.Caption, QStringLiteral("Default &E-mail address (me@example.com)"));
    // The index of a location is the number that RowFieldLocation uses for it.
    EXPECT_EQ(state.Locations[0].Caption, QStringLiteral("General"));
    EXPECT_EQ(state.Locations[1].Caption, QStringLiteral("Home"));
    EXPECT_EQ(state.Locations[2].Caption, QStringLiteral("Office"));

    // Starts from fresh facts, so the e-mail default set above is gone.
    facts = Facts(NokiaN93, Tag::InternetPhones);
    facts.DefaultValues[NumberMark::Internet] = QStringLiteral("sip:me@example.com");
    EXPECT_EQ(LocationMenuState(facts).DefaultInternetCall.Caption,
              QStringLiteral("Default &Internet call number (sip:me@example.com)"));
}

} // namespace
