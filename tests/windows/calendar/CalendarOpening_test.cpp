// The first opening of a calendar: the window shows first, the entries of a
// big one and the planner page's controls come in passes after that frame.

#include "CalendarWindowFixture.h"

#include "support/shell/TreeFakes.h"
#include "support/widgets/FirstFrameProbe.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/MonthCalendar.h"
#include "windows/calendar/PlannerPane.h"

namespace {

class CalendarOpeningTest : public CalendarWindowFixture
{
protected:
    // The main window over the phone and a click on the calendar node;
    // nothing that comes after the window's first frame is waited for.
    void Click()
    {
        phones.phone_->SetDataLoaded();
        form = std::make_unique<TMainForm>(services);
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
        ASSERT_TRUE(form->PhoneTree->FocusNode(Nodes().CalendarNode));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        ASSERT_NE(CalendarForm, nullptr);
        window = CalendarForm;
    }

    // The planner page shown: the month calendar shows the planner's day
    // in its month with the day marked, and the planner an item for each
    // entry on its days (the entries' days given).
    void ExpectPlannerShowsTheMonth(const QList<QDate> &entryDays)
    {
        Pages()->setCurrentIndex(1);
        QApplication::processEvents();
        auto *month = window->findChild<TMonthCalendar *>(QStringLiteral("CalendarGroup"));
        ASSERT_NE(month, nullptr);
        EXPECT_TRUE(month->isVisible());
        const QDate day = window->CurrentDate();
        EXPECT_EQ(month->selectedDate(), day);
        EXPECT_EQ(month->yearShown(), day.year());
        EXPECT_EQ(month->monthShown(), day.month());
        ASSERT_TRUE(month->MarkedDaysOf);
        EXPECT_TRUE(month->MarkedDaysOf(day.year(), day.month()).contains(day));
        EXPECT_TRUE(month->IsPlannerDay(day));
        int shown = 0;
        for (const QDate &entryDay : entryDays)
            shown += month->IsPlannerDay(entryDay) ? 1 : 0;
        EXPECT_GT(shown, 0);
        EXPECT_EQ(Planner()->ItemCount(), shown);
        EXPECT_EQ(window->findChildren<TPlannerPane *>().size(), 1);
    }
};

TEST_F(CalendarOpeningTest, ABigCalendarListsItsEntriesInThePassAfterTheWindowsFirstFrame)
{
    MakePhone();
    const int count = TCalendarForm::DeferredUpdateEntries + 50;
    for (int i = 0; i < count; ++i)
        AddEntry(cekMeeting, QStringLiteral("Meeting %1").arg(i), 0, i % 60);
    Click();
    const TFirstFrameProbe<int> firstFrame(window, [&] { return window->EventsModel()->rowCount(); });

    ASSERT_TRUE(WaitFor([&] { return window->EventsModel()->rowCount() == count; }, 30000));
    ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
    EXPECT_EQ(*firstFrame.AtFirstFrame(), 0);
}

// The planner page is hidden as the window opens: its controls (the month
// calendar is many) are no part of the first frame, for a small calendar
// updated at once as for a big one updated after that frame. They come in a
// pass after it, and the page shows the month when the user switches to it.
TEST_F(CalendarOpeningTest, ThePlannerPageComesAfterTheFirstFrameAndShowsTheMonth)
{
    for (const int count : {3, TCalendarForm::DeferredUpdateEntries + 50}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        MakePhone();
        QList<QDate> days;
        for (int i = 0; i < count; ++i) {
            AddEntry(cekMeeting, QStringLiteral("Meeting %1").arg(i), 0, i % 60);
            days.append(QDate::currentDate().addDays(i % 60));
        }
        Click();
        const TFirstFrameProbe<bool> firstFrame(
            window, [&] { return window->findChild<TMonthCalendar *>() != nullptr || window->MadePlannerPane(); });

        ASSERT_TRUE(WaitFor(
            [&] { return window->EventsModel()->rowCount() == count && window->MadePlannerPane() != nullptr; },
            30000));
        ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
        EXPECT_FALSE(*firstFrame.AtFirstFrame());
        ExpectPlannerShowsTheMonth(days);
    }
}

// A switch to the planner page before its controls came makes them then,
// and the page is whole at once; they are not made a second time.
TEST_F(CalendarOpeningTest, SwitchingToThePlannerBeforeItsControlsCameMakesThem)
{
    MakePhone();
    AddEntry(cekMeeting, QStringLiteral("Dentist"));
    AddEntry(cekMeeting, QStringLiteral("Lunch"), 0, 40);
    Click();
    ASSERT_EQ(window->MadePlannerPane(), nullptr);
    ExpectPlannerShowsTheMonth({QDate::currentDate(), QDate::currentDate().addDays(40)});
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    QTest::qWait(150);
    EXPECT_EQ(window->findChildren<TPlannerPane *>().size(), 1);
    EXPECT_EQ(Planner()->ItemCount(), 1);
}

} // namespace
