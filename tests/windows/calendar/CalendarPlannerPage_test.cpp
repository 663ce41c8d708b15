// The calendar window's planner page, driven offscreen: the views and the
// days picked in the month calendar, the scale, adding and editing by
// double clicks (through stand-in editors), no moving by dragging, and the
// details panel.

#include "CalendarWindowFixture.h"

#include "tests/support/TestText.h"
#include "tests/windows/calendaredit/RecordingEditor.h"
#include "shell/HelpViewer.h"
#include "shell/SharedDialogs.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/DayPlanner.h"
#include "windows/calendar/MonthCalendar.h"
#include "support/widgets/FormControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class CalendarPlannerPageTest : public CalendarWindowFixture
{
protected:
    void TearDown() override
    {
        EntryEditorFactories() = TEntryEditorFactories();
        CalendarWindowFixture::TearDown();
    }

    // The options are set before the window opens, so the page is made with them. Weeks start on
    // Monday, and with half-hour rows the active time begins at row 16, which is 08:00. The switch
    // to page 1 matters too: the planner's controls may not exist until then.
    void OpenPlanner(const char *model = CalendarWindowTest::S60ThirdCode)
    {
        CalendarOptions.WeekStart = 1;
        CalendarOptions.ActiveTimeStartsOn = 16;
        CalendarOptions.ActiveTimeEndsOn = 42;
        CalendarOptions.ShowOnlyActiveTime = false;
        MakePhone(model);
        Open();
        Pages()->setCurrentIndex(1);
        QApplication::processEvents();
    }

    // Gives the days in column order, not sorted, so a test can check the order of picking.
    // Callers read single days with value(), which gives an invalid date for a missing column, so
    // the check fails instead of reading past the end.
    QList<QDate> ColumnDays() const
    {
        QList<QDate> days;
        for (int i = 0; i < window->PlannerColumns().Count(); ++i)
            days.append(window->PlannerColumns().Items(i)->Day());
        return days;
    }

    // Mouse events have to go to the viewport, because the cell, header and item rectangles are
    // used as positions in it.
    QWidget *PlannerViewport() const { return Planner()->viewport(); }
};

} // namespace

TEST_F(CalendarPlannerPageTest, ViewsAndDaysPickedInTheMonthCalendarGiveTheColumns)
{
    OpenPlanner();
    // 17 January 2024 is a Wednesday, so the working week runs from Monday the 15th to Friday the
    // 19th.
    window->SetCurrentDate(QDate(2024, 1, 17));
    window->ViewExecute(2);
    EXPECT_EQ(ColumnDays().value(0), QDate(2024, 1, 15));
    EXPECT_EQ(ColumnDays().size(), 5);
    window->ViewExecute(3);
    EXPECT_EQ(ColumnDays().size(), 7);
    window->SetCurrentDate(QDate(2024, 2, 7));
    window->ViewExecute(4);
    // February 2024 has 29 days, a leap year. The header has one caption more than there are
    // columns, as the sidebar has a header of its own.
    EXPECT_EQ(ColumnDays().size(), 29);
    EXPECT_EQ(Planner()->HeaderCaptions().size(), 30);

    window->ViewExecute(1);
    EXPECT_TRUE(FormControl<TMonthCalendar>(*window, "CalendarGroup")->MultiSelect());
    EXPECT_EQ(ColumnDays(), QList<QDate>{QDate(2024, 2, 7)});
    // The days are picked out of date order on purpose: the columns must follow the order of
    // picking. The current day, the 7th, was not toggled and so gets no column.
    for (const QDate &day : {QDate(2024, 2, 20), QDate(2024, 2, 3), QDate(2024, 2, 11)})
        FormControl<TMonthCalendar>(*window, "CalendarGroup")->ToggleDay(day);
    window->RefreshPlanner();
    EXPECT_EQ(ColumnDays(), (QList<QDate>{QDate(2024, 2, 20), QDate(2024, 2, 3), QDate(2024, 2, 11)}));
    EXPECT_TRUE(FormControl<TMonthCalendar>(*window, "CalendarGroup")->IsPlannerDay(QDate(2024, 2, 3)));
    FormControl<TMonthCalendar>(*window, "CalendarGroup")->ClearSelectedDays();
    // A single picked day does not replace the current one: with only the 20th toggled, the
    // planner still shows the 7th.
    FormControl<TMonthCalendar>(*window, "CalendarGroup")->ToggleDay(QDate(2024, 2, 20));
    window->RefreshPlanner();
    EXPECT_EQ(ColumnDays(), QList<QDate>{QDate(2024, 2, 7)});
}

TEST_F(CalendarPlannerPageTest, TheScaleSetsTheRowsAndIsKept)
{
    OpenPlanner();
    // Command 2 gives rows of ten minutes, so a day has 24 * 60 / 10 = 144 of them, and row 51
    // starts 510 minutes after midnight, at 08:30.
    window->ScaleExecute(2);
    EXPECT_EQ(CalendarOptions.PlannerScale, 10);
    EXPECT_EQ(Planner()->Ranges().DisplayStart, 0);
    EXPECT_EQ(Planner()->Ranges().DisplayEnd, 144);
    EXPECT_EQ(Planner()->CellTime(51), QTime(8, 30));
}

TEST_F(CalendarPlannerPageTest, DoubleClicksAddAtTheCellOrAllDayAndEditItems)
{
    UseRecordingEditors();
    // Each editor run is cancelled, so the double clicks on the cell and the header leave no entry
    // behind. The count of one item further down relies on that.
    EditorRecord().Answer = TEditorRecord::Cancel;
    OpenPlanner();
    // Has to come after OpenPlanner, which turns this option off.
    CalendarOptions.ShowOnlyActiveTime = true;
    window->ScaleExecute(4);
    window->SetEntryFilter(6);
    window->SetCurrentDate(QDate(2024, 1, 17));
    window->ViewExecute(3);
    Planner()->resize(700, 500);
    // The row must be scrolled into view before its rectangle is taken, or the click could land
    // outside the visible part.
    Planner()->ScrollToRow(16);
    QApplication::processEvents();

    // The first shown row of the active hours, Wednesday's column.
    QTest::mouseDClick(PlannerViewport(), Qt::LeftButton, {}, Planner()->CellRect(2, 16).center());
    EXPECT_EQ(EditorRecord().KindAtRun, 0);
    // Column 2 of a week that starts on Monday the 15th is Wednesday the 17th, and row 16 of half
    // an hour each is 08:00.
    EXPECT_TRUE(EditorRecord().Calls.contains(S("StartDate 2024-01-17"))) << EditorRecord().Calls.join(S(", ")).toStdString();
    EXPECT_TRUE(EditorRecord().Calls.contains(S("StartTime 08:00:00")));

    // Cleared so that the next checks cannot be met by calls left from the first double click.
    EditorRecord().Calls.clear();
    // Column 4 is Friday the 19th. A double click on its header asks for a different kind of
    // entry, 2 instead of 0, as it names a day but no time.
    const QRect header = Planner()->Layout().ColumnRect(4);
    QTest::mouseDClick(PlannerViewport(), Qt::LeftButton, {}, header.center());
    EXPECT_EQ(EditorRecord().KindAtRun, 2);
    EXPECT_TRUE(EditorRecord().Calls.contains(S("StartDate 2024-01-19")));

    // An item: edited, and a drag over it moves nothing.
    window->SetEntryFilter(10);
    // AddEntry takes the day as an offset from today, so a date in the past gives a negative
    // number here.
    T7650CalendarBasicEntry *entry = AddEntry(0, S("Review"), 0, int(QDate::currentDate().daysTo(QDate(2024, 1, 18))));
    window->RefreshPlanner();
    ASSERT_EQ(Planner()->ItemCount(), 1);
    // The rectangle and the start are taken before the drag, to be compared after it. The press
    // still selects the item, though the drag changes neither its place nor its time.
    const QRect item = Planner()->ItemRect(0);
    const TDateTime start = entry->GetStartDate();
    QTest::mousePress(PlannerViewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseMove(PlannerViewport(), item.center() + QPoint(0, 60));
    QTest::mouseRelease(PlannerViewport(), Qt::LeftButton, {}, item.center() + QPoint(0, 60));
    EXPECT_EQ(entry->GetStartDate(), start);
    EXPECT_EQ(Planner()->ItemRect(0), item);
    EXPECT_EQ(Planner()->SelectedItems(), QList<int>{0});

    QTest::mouseDClick(PlannerViewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(EditorRecord().EntryAtRun, entry);
}

TEST_F(CalendarPlannerPageTest, AHeaderDoubleClickOnASonyEricssonAddsAnAllDayEvent)
{
    UseRecordingEditors();
    EditorRecord().Answer = TEditorRecord::Cancel;
    OpenPlanner(CalendarWindowTest::UIQ3Code);
    window->SetCurrentDate(QDate(2024, 1, 17));
    window->ViewExecute(1);
    QTest::mouseDClick(PlannerViewport(), Qt::LeftButton, {}, Planner()->Layout().ColumnRect(0).center());
    // The same double click on a header asks for kind 5 on this phone, where the default model of
    // OpenPlanner gives kind 2.
    EXPECT_EQ(EditorRecord().KindAtRun, 5);
    // The sidebar's header adds nothing.
    EditorRecord() = TEditorRecord();
    QTest::mouseDClick(PlannerViewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(EditorRecord().Runs, 0);
}

TEST_F(CalendarPlannerPageTest, TheDetailsPanelShowsTheEntryWithoutAPhotoWhenPhotosAreOff)
{
    OpenPlanner();
    // U+2029 is the paragraph separator. Inside the entry it divides the subject's lines, and the
    // edit box must show it as a line break.
    T7650CalendarBasicEntry *entry = AddEntry(0, S("Dentist") + QChar(0x2029) + S("bring card"));
    entry->SetStartDate(EncodeDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    entry->SetEndDate(EncodeDateTime(QDate(2024, 3, 5), QTime(10, 15)));
    entry->Location = S("Main street");
    entry->SetAlarmDateTime(EncodeDateTime(QDate(2024, 3, 5), QTime(9, 15)));
    entry->SetHasAlarm(true);
    window->SetShowPhotos(false);
    window->ShowEntryDetails(*entry);
    auto *dateTime = window->findChild<QLabel *>(S("lblDateTime"));
    auto *alarm = window->findChild<QLabel *>(S("lblAlarm"));
    ASSERT_NE(dateTime, nullptr);
    // Start and end fall on one day, so the date is written once, followed by both times. The
    // alarm, on that day too, shows its time alone.
    EXPECT_EQ(dateTime->text(), S("  5 Mar 2024, 09:30 - 10:15  "));
    EXPECT_EQ(alarm->text(), S("  09:15"));
    EXPECT_EQ(window->findChild<QPlainTextEdit *>(S("EditSubject"))->toPlainText(), S("Dentist\nbring card"));
    EXPECT_EQ(window->findChild<QLineEdit *>(S("EditLocation"))->text(), S("Main street"));
    // isVisibleTo asks whether the control would show if the window did, so the answer does not
    // depend on the window itself being on screen.
    EXPECT_FALSE(FormControl<QFrame>(*window, "PanelViewNotePhoto")->isVisibleTo(window));
    EXPECT_FALSE(window->findChild<QLabel *>(S("lblRecurrence"))->isVisibleTo(window));

    window->ClearEntryDetails();
    EXPECT_FALSE(dateTime->isVisibleTo(window));
}

TEST_F(CalendarPlannerPageTest, HelpShowsTheCalendarTopic)
{
    OpenPlanner();
    const auto saved = TWMessageForm::HelpHook;
    int context = -1;
    // The hook is static and the lambda refers to a local variable, so the saved hook must be put
    // back before the test ends. A context still at -1 would mean that the hook was never called.
    TWMessageForm::HelpHook = [&](QWidget *, int help) { context = help; };
    window->Actions().Action("ActionHelp")->trigger();
    TWMessageForm::HelpHook = saved;
    EXPECT_EQ(context, 42000);
    EXPECT_EQ(HelpAnchor(context), S("calendar"));
}

TEST_F(CalendarPlannerPageTest, CtrlClicksInTheMonthCalendarPickDaysInTheDayViewOnly)
{
    OpenPlanner();
    FormControl<TMonthCalendar>(*window, "CalendarGroup")->setSelectedDate(QDate(2024, 5, 8));
    FormControl<TMonthCalendar>(*window, "CalendarGroup")->setCurrentPage(2024, 5);
    window->ViewExecute(1);
    // The month calendar's grid is a table view inside it, and clicks on days must be sent to that
    // view's viewport.
    auto *view = FormControl<TMonthCalendar>(*window, "CalendarGroup")->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    // The cell of a day of May, found by its number in a row of May's weeks.
    auto cellOf = [&](int day) {
        for (int row = 2; row < view->model()->rowCount(); ++row)
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                // The grid also shows days of the neighbouring months, so a number alone can be
                // ambiguous. From row 5 down a number below 15 is June's, and up to row 2 one
                // above 20 is April's. The rule fits May 2024 only.
                if (index.data().toInt() == day && !(row >= 5 && day < 15) && !(row <= 2 && day > 20))
                    return view->visualRect(index).center();
            }
        // A day that is not found gives the point (0, 0), so the click misses it and the checks on
        // the days fail.
        return QPoint();
    };
    for (int day : {20, 14, 27})
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellOf(day));
    // The 8th, current before the clicks, comes first though it was never clicked: Ctrl+clicks add
    // to the current day. The others follow in click order, and the columns follow without a call
    // of RefreshPlanner.
    EXPECT_EQ(FormControl<TMonthCalendar>(*window, "CalendarGroup")->SelectedDays(),
              (QList<QDate>{QDate(2024, 5, 8), QDate(2024, 5, 20), QDate(2024, 5, 14), QDate(2024, 5, 27)}));
    EXPECT_EQ(ColumnDays().size(), 4);
    EXPECT_EQ(ColumnDays().value(1), QDate(2024, 5, 20));

    // In the week view a Ctrl+click moves the day as a plain click does.
    window->ViewExecute(3);
    EXPECT_FALSE(FormControl<TMonthCalendar>(*window, "CalendarGroup")->MultiSelect());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, cellOf(15));
    EXPECT_EQ(window->CurrentDate(), QDate(2024, 5, 15));
}

TEST_F(CalendarPlannerPageTest, AnUnrecognisedEntryShowsNoDetails)
{
    OpenPlanner();
    T7650CalendarBasicEntry *entry = AddEntry(0, S("Call"));
    window->ShowEntryDetails(*entry);
    auto *subject = window->findChild<QPlainTextEdit *>(S("EditSubject"));
    EXPECT_EQ(subject->toPlainText(), S("Call"));
    window->ClearEntryDetails();
    // The entry is only held by this test and never added to the calendar, so it is freed when the
    // test ends.
    auto other = T7650CalendarBasicEntry::Create(TCalendarEntryClass::Basic, calendar);
    other->SetText(S("Unknown"));
    ASSERT_EQ(other->GetEntryKind(), cekUnrecognised);
    window->ShowEntryDetails(*other);
    // The old text staying in the hidden box shows that the call filled in nothing: an
    // unrecognised entry neither writes the fields nor shows them.
    EXPECT_EQ(subject->toPlainText(), S("Call"));
    EXPECT_FALSE(subject->isVisibleTo(window));
}

TEST_F(CalendarPlannerPageTest, TheMonthCalendarFollowsThePlannersDayAndDescribesItsMonth)
{
    OpenPlanner();
    // A lunch in the middle of the month after next, and a meeting on the
    // first of the month after it, which the grid shows in its last row.
    const QDate today = QDate::currentDate();
    // Counted from the first of the month, as adding months to a 31st could be cut to a shorter
    // month's end. Run on 20 January, this gives 15 March for the lunch and 1 April for the
    // meeting.
    const QDate lunch = QDate(today.year(), today.month(), 1).addMonths(2).addDays(14);
    const QDate following = QDate(lunch.year(), lunch.month(), 1).addMonths(1);
    AddEntry(0, S("Breakfast"), 0, 0);
    AddEntry(0, S("Lunch"), 0, int(today.daysTo(lunch)));
    AddEntry(0, S("Meeting"), 0, int(today.daysTo(following)));
    TMonthCalendar *month = FormControl<TMonthCalendar>(*window, "CalendarGroup");

    // Find moves the planner to the match's day, and the month calendar too.
    window->Actions().Action("ActionFindCalendar")->trigger();
    ASSERT_NE(CalendarFindForm, nullptr);
    // The guard closes the finder on each way out, also when an ASSERT returns early, so that it
    // does not stay open for later tests.
    const auto closeFinder = qScopeGuard([] { delete CalendarFindForm.data(); });
    FormControl<QLineEdit>(*CalendarFindForm, "EditText")->setText(S("lunch"));
    FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
    EXPECT_EQ(window->CurrentDate(), lunch);
    EXPECT_EQ(month->selectedDate(), lunch);
    EXPECT_EQ(month->monthShown(), lunch.month());
    // Drawn, the grid's other months leave the shown month's description.
    month->grab();
    // The lunch falls on a 15th whatever today is, so the text can be fixed. The meeting's day 1
    // must not appear, though drawing the grid covers its cell too.
    EXPECT_EQ(month->accessibleDescription(), S("Days with events: 15"));

    // "Today" and Find on either page take both along (on the list page
    // through the row they focus).
    for (int page : {1, 0}) {
        Pages()->setCurrentIndex(page);
        // Going to today first makes the search that follows a real move, as the window would
        // otherwise already be on the lunch's day.
        window->Actions().Action("ActionToday")->trigger();
        EXPECT_EQ(window->CurrentDate(), today) << page;
        EXPECT_EQ(month->selectedDate(), today) << page;
        EXPECT_EQ(month->monthShown(), today.month()) << page;
        ResetCalendarFind();
        FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
        EXPECT_EQ(window->CurrentDate(), lunch) << page;
        EXPECT_EQ(month->selectedDate(), lunch) << page;
    }
}

TEST_F(CalendarPlannerPageTest, EnterInTheMonthCalendarsYearFieldEditsNoEntry)
{
    UseRecordingEditors();
    EditorRecord().Answer = TEditorRecord::Cancel;
    // OpenPlanner is not used here, since the list page must be showing first for an entry to get
    // the focus.
    MakePhone();
    AddEntry(0, S("Lunch"), 0, 1);
    Open();
    window->activateWindow();
    EventList()->setFocus();
    EventList()->setCurrentIndex(window->EventsModel()->index(0, 0));
    // Without an enabled edit command the check on Enter in the year field would pass without
    // proving anything.
    ASSERT_TRUE(window->Actions().Action("ActionEditEvent")->isEnabled());

    Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    // These are the object names Qt itself gives to the year button and year field of a
    // QCalendarWidget. The field stays hidden until the button is clicked.
    auto *yearButton =
        FormControl<TMonthCalendar>(*window, "CalendarGroup")->findChild<QToolButton *>(S("qt_calendar_yearbutton"));
    auto *year =
        FormControl<TMonthCalendar>(*window, "CalendarGroup")->findChild<QSpinBox *>(S("qt_calendar_yearedit"));
    ASSERT_NE(yearButton, nullptr);
    ASSERT_NE(year, nullptr);
    QTest::mouseClick(yearButton, Qt::LeftButton);
    ASSERT_TRUE(year->isVisible());
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(EditorRecord().Runs, 0) << "the year is set, no entry opened";

    // Enter on the list still opens its focused entry.
    Pages()->setCurrentIndex(0);
    EventList()->setFocus();
    QTest::keyClick(EventList(), Qt::Key_Return);
    EXPECT_EQ(EditorRecord().Runs, 1);
}

TEST_F(CalendarPlannerPageTest, AHalfHourItemShowsItsSubjectWholeAtASmallScreensSize)
{
    OpenPlanner();
    form->resize(1024, 768);
    QApplication::processEvents();
    const QDate day(2024, 3, 5);
    T7650CalendarBasicEntry *entry = AddEntry(0, S("Dentist"));
    entry->SetStartDate(EncodeDateTime(day, QTime(9, 30)));
    entry->SetEndDate(EncodeDateTime(day, QTime(10, 0)));
    window->SetCurrentDate(day);
    // The day, the working week and the whole week.
    for (const int view : {1, 2, 3}) {
        SCOPED_TRACE(view);
        window->ViewExecute(view);
        window->RefreshPlanner();
        QApplication::processEvents();
        TDayPlanner *planner = Planner();
        int shown = -1;
        for (int i = 0; i < planner->ItemCount(); ++i) {
            // Items are matched by their entry, as the index may differ from view to view. If none
            // matches, shown stays -1 and the ASSERT ends the test before it is used as an index.
            if (planner->Item(i).Entry == entry)
                shown = i;
        }
        ASSERT_GE(shown, 0);
        const TPlannerItem &item = planner->Item(shown);
        // With half-hour rows, 09:30 to 10:00 runs from row 19 to row 20, a single row, so the
        // text has only one row's height.
        EXPECT_EQ(item.End - item.Begin, 1);
        EXPECT_TRUE(item.Caption.contains(S("Dentist")));
        const QRect rect = planner->ItemRect(shown);
        const QFontMetrics fm(planner->font());
        // One line of text with the item's frame and a pixel above and below.
        EXPECT_GE(rect.height(), fm.height() + 4);
        // Alone in its day, the item has the day's whole width for its
        // caption: it is elided only where the column is too narrow.
        const QRect cell = planner->CellRect(item.Column, item.Begin);
        // The item may be narrower than its cell by the layout's gap, but by no more.
        EXPECT_GE(rect.width(), cell.width() - planner->Layout().Metrics.Gap);
        if (view == 1) {
            // A day alone leaves room for the caption in one line, beside
            // the item's picture and margins.
            const int picture = item.Picture.isNull() ? 0 : std::min(16, fm.height()) + 2;
            // The sum is 3 pixels on the left, the picture with its 2 pixel margin, the caption
            // and 2 pixels on the right. With a font 20 pixels high the picture takes 16 + 2, so
            // the item needs the caption's width plus 23.
            EXPECT_GE(rect.width(), 3 + picture + fm.horizontalAdvance(item.Caption) + 2);
        }
    }
}
