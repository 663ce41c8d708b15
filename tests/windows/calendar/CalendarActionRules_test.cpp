/*
 * Checks the rules behind the calendar window's commands as plain values: model tests give a
 * family, a family and a filter give the add commands, and a snapshot of window and phone gives
 * the state of the actions. The state test rebuilds one baseline snapshot for each table row, lets
 * the row change it, and compares the one action the row names. Status texts are compared as exact
 * strings and the kinds counted for a filter as bit masks. No window or phone is created, so how
 * widgets apply these results is not covered here.
 */
#include "windows/calendar/CalendarActionRules.h"

#include "services/calendar/model/CalendarEntry.h"
#include "tests/support/TestText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Model tests that answer by the family wanted, or throw.
TCalendarFamilyTests FamilyTestsFor(bool newCommands, bool generation3, bool nokia, bool generation1,
                                    bool failing = false)
{
    // Both lambdas capture by value because the returned predicates outlive this call. The model
    // number passed in is ignored, so an answer depends on the flags alone.
    auto answer = [failing](bool value) {
        return [value, failing](int) -> bool {
            if (failing)
                throw std::runtime_error("no such model");
            return value;
        };
    };
    // Filled by position, so this order has to match the members of TCalendarFamilyTests. The four
    // closures share one type, and swapping two of them would still compile.
    return {answer(newCommands), answer(generation3), answer(nokia), answer(generation1)};
}

QByteArrayList AddShown(TCalendarFamily family)
{
    // The filter is fixed because the callers compare just the shown commands; the default that
    // depends on the filter has its own table.
    return CalendarAddActions(family, cefAllEntries).Shown;
}

TCalendarSnapshot ConnectedListPage()
{
    // Fields not set below keep the defaults of TCalendarSnapshot, and some rows depend on that:
    // "scale 30" and "both" change nothing, yet expect the 30 minute and all events items checked.
    TCalendarSnapshot s;
    s.PhoneSet = true;
    s.Connected = true;
    s.Page = 0;
    s.ListRows = 10;
    s.ListHasFocusedRow = true;
    s.ListSelected = 1;
    // Copying and moving need a second phone: with 2 the copy command is enabled, and the rows
    // that lower this to 1 expect both commands disabled.
    s.KnownPhones = 2;
    s.Family = TCalendarFamily::NokiaPlatform;
    return s;
}

} // namespace

// The rows overlap on purpose. The first answers true to the Nokia test as well but must come out
// as S60Third, so the more specific pair of tests has to win. Generation 1 alone also gives
// NokiaPlatform. In the last row the flags are all true but the predicates throw, and the expected
// OtherUIQ shows that CalendarFamilyOf absorbs the exception instead of passing it on.
TEST(CalendarActionRules, TheFamilyIsTestedInTheTablesOrder)
{
    const struct
    {
        const char *name;
        TCalendarFamilyTests tests;
        TCalendarFamily family;
    } cases[] = {
        {"S60 third edition", FamilyTestsFor(true, true, true, false), TCalendarFamily::S60Third},
        {"UIQ 3", FamilyTestsFor(true, false, false, false), TCalendarFamily::UIQ3},
        {"Nokia platform", FamilyTestsFor(false, false, true, false), TCalendarFamily::NokiaPlatform},
        {"generation 1", FamilyTestsFor(false, false, false, true), TCalendarFamily::NokiaPlatform},
        {"other", FamilyTestsFor(false, false, false, false), TCalendarFamily::OtherUIQ},
        {"failing test", FamilyTestsFor(true, true, true, true, true), TCalendarFamily::OtherUIQ},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalendarFamilyOf(1, c.tests), c.family) << c.name;
}

// The shown commands and the default are checked apart because one does not follow from the other:
// on NokiaPlatform the task filter makes ActionAddTask the default, although the shown list for
// that family leaves it out. The lists are compared in order, so reordering the commands fails
// too.
TEST(CalendarActionRules, EachFamilyShowsItsAddCommandsAndMarksTheFiltersDefault)
{
    using F = TCalendarFamily;
    EXPECT_EQ(AddShown(F::S60Third),
              QByteArrayList({"ActionAddMeeting", "ActionAddMemo", "ActionAddAnniversary", "ActionAddTask"}));
    EXPECT_EQ(AddShown(F::UIQ3), QByteArrayList({"ActionAddAppointment", "ActionAddReminder", "ActionAddAllDayEvent",
                                                 "ActionAddAnniversaryUIQ", "ActionAddTask"}));
    EXPECT_EQ(AddShown(F::NokiaPlatform),
              QByteArrayList({"ActionAddMeeting", "ActionAddMemo", "ActionAddAnniversary"}));
    EXPECT_EQ(AddShown(F::OtherUIQ),
              QByteArrayList({"ActionAddAppointment", "ActionAddReminder", "ActionAddAllDayEvent"}));

    // family × filter -> the window's default.
    const struct
    {
        F family;
        int filter;
        const char *window;
    } cases[] = {
        {F::S60Third, cefAllEntries, "ActionAddMeeting"},
        {F::S60Third, cefDeletedEntries, "ActionAddMeeting"},
        {F::S60Third, cekMeeting, "ActionAddMeeting"},
        {F::S60Third, cekMemo, "ActionAddMemo"},
        {F::S60Third, cekAnniversary, "ActionAddAnniversary"},
        {F::S60Third, cekTask, "ActionAddTask"},
        {F::S60Third, cekAppointment, ""},
        {F::NokiaPlatform, cekTask, "ActionAddTask"},
        {F::NokiaPlatform, cekReminder, ""},
        {F::UIQ3, cefAllEntries, "ActionAddAppointment"},
        {F::UIQ3, cefDeletedEntries, "ActionAddAppointment"},
        {F::UIQ3, cekAppointment, "ActionAddAppointment"},
        {F::UIQ3, cekReminder, "ActionAddReminder"},
        {F::UIQ3, cekAllDayEvent, "ActionAddAllDayEvent"},
        {F::UIQ3, cekAnniversary, "ActionAddAnniversaryUIQ"},
        {F::UIQ3, cekTask, ""},
        {F::OtherUIQ, cekMeeting, ""},
        {F::OtherUIQ, cefAllEntries, "ActionAddAppointment"},
        {F::OtherUIQ, 8, ""},
    };
    for (const auto &c : cases) {
        const TCalendarAddActions add = CalendarAddActions(c.family, c.filter);
        // The family is cast because a scoped enum has no stream output; a failure prints its
        // number and then the filter.
        EXPECT_EQ(add.Default, QByteArray(c.window)) << int(c.family) << " " << c.filter;
    }
}

TEST(CalendarActionRules, TheEdgeCasesOfTheRules)
{
    const struct
    {
        const char *name;
        // Changes the baseline for one row. An empty body means the row tests the baseline itself.
        std::function<void(TCalendarSnapshot &)> set;
        const char *action;
        bool enabled, visible, checked;
    } cases[] = {
        {"connected reads", [](TCalendarSnapshot &) {}, "ActionReadAllCalendar", true, true, false},
        {"not connected", [](TCalendarSnapshot &s) { s.Connected = false; }, "ActionReadAllCalendar", false, true,
         false},
        {"not connected", [](TCalendarSnapshot &s) { s.Connected = false; }, "ActionReadCalendar", false, true, false},
        {"no phone", [](TCalendarSnapshot &s) { s.PhoneSet = false; }, "ActionReadCalendar", false, true, false},
        {"never written", [](TCalendarSnapshot &) {}, "ActionWriteAllCalendar", false, true, false},
        {"never written", [](TCalendarSnapshot &) {}, "ActionWriteCalendar", false, true, false},
        {"two phones", [](TCalendarSnapshot &) {}, "ActionCopyToPhone", true, true, false},
        {"one known phone", [](TCalendarSnapshot &s) { s.KnownPhones = 1; }, "ActionCopyToPhone", false, true, false},
        {"one known phone", [](TCalendarSnapshot &s) { s.KnownPhones = 1; }, "ActionMoveToPhone", false, true, false},
        {"nothing selected", [](TCalendarSnapshot &s) { s.ListSelected = 0; }, "ActionDeleteEvents", false, true,
         false},
        {"planner selection counts on the planner",
         [](TCalendarSnapshot &s) {
             // The list selection stays at 1 from the baseline, so a disabled delete command
             // proves that the count is taken from the page in view.
             s.Page = 1;
             s.PlannerSelected = 0;
         },
         "ActionDeleteEvents", false, true, false},
        {"views on the planner", [](TCalendarSnapshot &s) { s.Page = 1; }, "BtnView", true, true, false},
        {"no views on the list", [](TCalendarSnapshot &) {}, "BtnScale", false, true, false},
        {"nothing to print yet", [](TCalendarSnapshot &) {}, "BtnPrint", false, true, false},
        {"reports to print", [](TCalendarSnapshot &s) { s.PrintOffered = true; }, "BtnPrint", true, true, false},
        {"filter 6", [](TCalendarSnapshot &s) { s.Filter = cekTask; }, "ActionShowPhotos", false, true, false},
        {"photos shown", [](TCalendarSnapshot &s) { s.ShowPhotos = true; }, "ActionShowPhotos", true, true, true},
        {"restore with the deleted", [](TCalendarSnapshot &s) { s.Filter = cefDeletedEntries; },
         "ActionRestoreEvents", true, true, false},
        {"restore otherwise hidden", [](TCalendarSnapshot &) {}, "ActionRestoreEvents", true, false, false},
        {"outdated", [](TCalendarSnapshot &s) { s.HasOutdated = true; }, "ActionDeleteOutdated", true, true, false},
        {"none outdated", [](TCalendarSnapshot &) {}, "ActionDeleteOutdated", true, false, false},
        {"Notes", [](TCalendarSnapshot &s) { s.NotesInstalled = true; }, "ActionImpPim", true, true, false},
        {"no Notes", [](TCalendarSnapshot &) {}, "ActionImpPim", false, false, false},
        {"all location bits off", [](TCalendarSnapshot &s) { s.FilterLocation = 0; }, "ActionShowAllEvents", true,
         true, false},
        {"phone only", [](TCalendarSnapshot &s) { s.FilterLocation = 1; }, "ActionShowPhoneEvents", true, true,
         true},
        {"phone only", [](TCalendarSnapshot &s) { s.FilterLocation = 1; }, "ActionShowDiskEvents", true, true, false},
        {"both", [](TCalendarSnapshot &) {}, "ActionShowAllEvents", true, true, true},
        {"scale 30", [](TCalendarSnapshot &) {}, "Action30Minutes", true, true, true},
        {"scale 60", [](TCalendarSnapshot &s) { s.PlannerScale = 60; }, "Action1Hour", true, true, true},
        {"no Outlook", [](TCalendarSnapshot &) {}, "ActionImportFromOutlook", false, true, false},
        {"Outlook", [](TCalendarSnapshot &s) { s.OutlookVersion = 12; }, "ActionExportOutlookSelected", true, true,
         false},
        {"Outlook, empty list",
         [](TCalendarSnapshot &s) {
             // With Outlook present, the empty list is the one reason left for the export to be
             // disabled.
             s.OutlookVersion = 12;
             s.ListRows = 0;
         },
         "ActionExportOutlook", false, true, false},
        {"birthdays on Nokia", [](TCalendarSnapshot &) {}, "ActionImportPhonebookBirthdays", true, true, false},
        {"no birthdays on older UIQ", [](TCalendarSnapshot &s) { s.Family = TCalendarFamily::OtherUIQ; },
         "ActionImportPhonebookBirthdays", false, true, false},
        {"empty list", [](TCalendarSnapshot &s) { s.ListRows = 0; }, "ActionDeleteAllEvents", false, true, false},
        {"empty list", [](TCalendarSnapshot &s) { s.ListRows = 0; }, "ActionEditEvent", false, true, false},
        {"note info on the planner", [](TCalendarSnapshot &s) { s.Page = 1; }, "ActionViewNoteInfo", true, true,
         false},
        {"no note info on now", [](TCalendarSnapshot &s) { s.Page = 2; }, "ActionViewNoteInfo", false, true, false},
    };
    for (const auto &c : cases) {
        // A fresh snapshot for each row keeps one row's change from reaching the next.
        TCalendarSnapshot s = ConnectedListPage();
        c.set(s);
        const TCalendarActionStates states = CalendarActionStates(s);
        // An action absent from the result could otherwise pass through the fallback values below.
        // A failure here leaves the whole test, so later rows and the checks after the loop do not
        // run.
        ASSERT_TRUE(states.Actions.contains(c.action)) << c.action;
        const TCalendarActionState state = states.State(c.action);
        // A state the rules leave unset counts as enabled, visible and unchecked, so these rows do
        // not tell an unset value from one set to that same default.
        EXPECT_EQ(state.Enabled.value_or(true), c.enabled) << c.name << ": " << c.action;
        EXPECT_EQ(state.Visible.value_or(true), c.visible) << c.name << ": " << c.action;
        EXPECT_EQ(state.Checked.value_or(false), c.checked) << c.name << ": " << c.action;
    }

    // A scale the menu does not have checks none of its items.
    TCalendarSnapshot odd = ConnectedListPage();
    odd.PlannerScale = 20;
    const TCalendarActionStates states = CalendarActionStates(odd);
    // Checked is compared without a fallback here: an empty optional does not equal false, so the
    // rules must set each scale item to unchecked explicitly.
    for (const char *scale : {"Action5Minutes", "Action10Minutes", "Action15Minutes", "Action30Minutes", "Action1Hour"})
        EXPECT_EQ(states.State(scale).Checked, false) << scale;

    // The caption names the page the switch leads to: the list on page 0 offers the planner, and
    // page 2 offers the list.
    EXPECT_EQ(CalendarActionStates(ConnectedListPage()).SwitchCaption, S("Switch to Planner"));
    odd.Page = 2;
    EXPECT_EQ(CalendarActionStates(odd).SwitchCaption, S("Switch to Events list"));
}

TEST(CalendarActionRules, TheStatusTexts)
{
    // The five counts differ from one another, so a text that picks up the wrong field fails.
    TCalendarCounts counts;
    counts.Total = 12;
    counts.OnPhone = 9;
    counts.LocalOnly = 3;
    counts.Deleted = 1;
    counts.Today = 2;

    // One selected row: the focused row's place; two: the selection.
    TCalendarStatusTexts one = CalendarStatusTexts(counts, 1, 4);
    // The focused row is zero-based and shown one higher: row 4 reads as 5 of 12.
    EXPECT_EQ(one.Position, S("Event <font color=\"clBlue\">5</font> of <font color=\"clBlue\">12</font>"));
    // With two rows selected the focused row 4 no longer appears; the text gives the selection
    // size instead.
    EXPECT_EQ(CalendarStatusTexts(counts, 2, 4).Position,
              S("Selected <font color=\"clBlue\">2</font> of <font color=\"clBlue\">12</font>"));
    // No selection and no focused row: -1 comes out as 0 under the same step of one.
    EXPECT_EQ(CalendarStatusTexts(counts, 0, -1).Position,
              S("Event <font color=\"clBlue\">0</font> of <font color=\"clBlue\">12</font>"));
    // Spacing is part of the match: three spaces before Phone and Disk, two before Deleted.
    EXPECT_EQ(one.Counts, S("Total: <font color=\"clBlue\">12</font>   Phone: <font color=\"clBlue\">9</font>   "
                            "Disk: <font color=\"clBlue\">3</font>  Deleted: <font color=\"clBlue\">1</font>"));
    EXPECT_EQ(one.CaptionInfo, S("You have 2 events today"));
    // Zero has its own wording, "no events", rather than the digit.
    counts.Today = 0;
    EXPECT_EQ(CalendarStatusTexts(counts, 1, 0).CaptionInfo, S("You have no events today"));
}

TEST(CalendarActionRules, TheKindsCountedFollowTheFilter)
{
    // One bit stands for each kind. 0x7F sets bits 0 to 6 and 0x3F bits 0 to 5, so the deleted
    // filter counts one kind fewer than the filter for all entries.
    EXPECT_EQ(CountedKinds(cefAllEntries).Mask(), 0x7Fu);
    EXPECT_EQ(CountedKinds(cefDeletedEntries).Mask(), 0x3Fu);
    EXPECT_EQ(CountedKinds(cekTask).Mask(), 1u << cekTask);
    // A filter number that matches no kind counts nothing; it does not fall back to all kinds.
    EXPECT_TRUE(CountedKinds(8).IsEmpty());
    EXPECT_TRUE(CountsDeleted(cefDeletedEntries));
    EXPECT_FALSE(CountsDeleted(cefAllEntries));
}
