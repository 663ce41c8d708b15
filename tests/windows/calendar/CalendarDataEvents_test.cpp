// The calendar window's list follows every change of the calendar it shows,
// through the program-wide calendar events, and only while it is the active
// section window.

#include "CalendarWindowFixture.h"

#include "tests/support/TestText.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/DayPlanner.h"

#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace {

class CalendarDataEventsTest : public CalendarWindowFixture
{
protected:
    QStringList ListedTexts() const
    {
        QStringList texts;
        for (T7650CalendarBasicEntry *entry : window->ListedEntries())
            texts.append(entry->GetText());
        return texts;
    }

    T7650CalendarBasicEntry *Focused() const { return window->FocusedEntry(); }
};

} // namespace

TEST_F(CalendarDataEventsTest, AddChangeRemoveAndRestoreKeepRowsAndLinksRight)
{
    MakePhone();
    AddEntry(cekMeeting, S("First"), 0, 1);
    AddEntry(cekMeeting, S("Third"), 0, 3);
    Open();
    ASSERT_EQ(ListedTexts(), QStringList({"First", "Third"}));

    // Added: at its sorted place, focused and selected alone.
    T7650CalendarBasicEntry *second = AddEntry(cekMeeting, S("Second"), 0, 2);
    EXPECT_EQ(ListedTexts(), QStringList({"First", "Second", "Third"}));
    EXPECT_EQ(window->EventsModel()->RowOf(second), 1);
    EXPECT_EQ(Focused(), second);
    EXPECT_EQ(EventList()->selectionModel()->selectedRows().size(), 1);

    // Changed: the row shows the new text.
    second->SetText(S("Second, moved"));
    EXPECT_EQ(window->EventsModel()->index(1, eclSubject).data().toString(), S("Second, moved"));

    // Deleted: the row goes, and so does the link; the others keep theirs.
    calendar->DeleteEntry(second);
    EXPECT_EQ(ListedTexts(), QStringList({"First", "Third"}));
    EXPECT_EQ(second->ListNode, nullptr);
    EXPECT_EQ(window->EventsModel()->RowOf(calendar->GetEntry(1)), 1);

    // Restored: back in its place.
    calendar->RestoreEntry(second);
    EXPECT_EQ(ListedTexts(), QStringList({"First", "Second, moved", "Third"}));
    EXPECT_EQ(window->EventsModel()->RowOf(second), 1);

    // Removed for good after a second delete: no row, no handle left.
    calendar->DeleteEntry(second);
    calendar->DeleteEntry(second);
    EXPECT_EQ(calendar->GetCount(), 2);
    EXPECT_EQ(ListedTexts(), QStringList({"First", "Third"}));
}

TEST_F(CalendarDataEventsTest, AnEntryTheFilterRefusesGetsNoRowAndNoPlannerRefresh)
{
    MakePhone();
    Open();
    Pages()->setCurrentIndex(1);
    window->SetEntryFilter(cekMemo);
    const int refreshes = window->PlannerRefreshes();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Meeting"));
    EXPECT_TRUE(ListedTexts().isEmpty());
    EXPECT_EQ(meeting->ListNode, nullptr);
    EXPECT_EQ(window->PlannerRefreshes(), refreshes);

    AddEntry(cekMemo, S("Memo"));
    EXPECT_EQ(ListedTexts(), QStringList({"Memo"}));
    EXPECT_EQ(window->PlannerRefreshes(), refreshes + 1);
}

TEST_F(CalendarDataEventsTest, ManyAddsRefreshThePlannerOnceAndOnceMoreAtTheEnd)
{
    MakePhone();
    Open();
    Pages()->setCurrentIndex(1);
    const int refreshes = window->PlannerRefreshes();
    for (int i = 0; i < 50; ++i)
        AddEntry(cekMeeting, S("Entry %1").arg(i), 0, i);
    EXPECT_EQ(window->PlannerRefreshes(), refreshes + 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->PlannerRefreshes(), refreshes + 2, 5000);
    EXPECT_EQ(window->EventsModel()->rowCount(), 50);
}

TEST_F(CalendarDataEventsTest, BehindTheListPageThePlannerWaitsForItsPageAndThenShowsEveryAdd)
{
    MakePhone();
    T7650CalendarBasicEntry *gone = AddEntry(cekMeeting, S("Gone"));
    Open();
    Pages()->setCurrentIndex(1);
    window->ViewExecute(3);
    ASSERT_EQ(Planner()->ItemCount(), 1);

    Pages()->setCurrentIndex(0);
    const int refreshes = window->PlannerRefreshes();
    for (int i = 0; i < 30; ++i)
        AddEntry(cekMeeting, S("Entry %1").arg(i));
    // Deleted, then removed for good: no item may point at it.
    calendar->DeleteEntry(gone);
    calendar->DeleteEntry(gone);
    // Nothing filled for the hidden page, and no item left of the old fill.
    EXPECT_EQ(window->PlannerRefreshes(), refreshes);
    EXPECT_TRUE(window->PlannerIsStale());
    EXPECT_EQ(Planner()->ItemCount(), 0);
    EXPECT_EQ(window->EventsModel()->rowCount(), 30);

    Pages()->setCurrentIndex(1);
    EXPECT_FALSE(window->PlannerIsStale());
    ASSERT_EQ(Planner()->ItemCount(), 30);
    QStringList shown;
    for (int item = 0; item < Planner()->ItemCount(); ++item)
        shown.append(Planner()->Item(item).Entry->GetText());
    EXPECT_FALSE(shown.contains(S("Gone")));
    EXPECT_TRUE(shown.contains(S("Entry 29")));
}

TEST_F(CalendarDataEventsTest, WhileAnotherSectionShowsTheEntriesAreLeftAlone)
{
    MakePhone();
    Open();
    Select(Nodes().PhoneNode);
    EXPECT_EQ(CalendarForm, nullptr);
    T7650CalendarBasicEntry *entry = AddEntry(cekMeeting, S("Elsewhere"));
    EXPECT_EQ(entry->ListNode, nullptr);
    entry->SetText(S("Changed elsewhere"));
    calendar->DeleteEntry(entry);
    EXPECT_EQ(entry->ListNode, nullptr);
}
