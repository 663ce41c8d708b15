// The alarm lead-time list: the arithmetic, what a click writes into the
// editor's alarm fields, and the ways it closes without writing.

#include "services/calendar/model/CalendarDates.h"
#include "windows/calendaredit/SelectTime.h"

#include "AccessibleNames.h"
#include "RecordingEditor.h"

#include <QApplication>
#include <QDateEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Checks the alarm lead times from the arithmetic up to the popup list. SubtractMinutes is tested
// by itself, then the fixture builds an editor with start and alarm fields, opens the list over
// them and clicks a row. A click is followed through to the alarm fields and to the editor's
// record of calls; closing in another way must leave both untouched. The record is shared between
// tests, so SetUp clears it.
TDateTime LeadAt(int year, int month, int day, int hour, int minute)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Turns a label into its row in the table, which the list is expected to follow in order. An
// unknown label gives -1, for which the list has no item, so Click fails on it.
int LeadRow(const char *text)
{
    for (int i = 0; i < int(std::size(AlarmLeadTimes)); ++i) {
        if (qstrcmp(AlarmLeadTimes[i].Text, text) == 0)
            return i;
    }
    return -1;
}

// An editor with start and alarm fields, as the calendar editors have them.
class SelectTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Calls recorded by an earlier test would otherwise show up in this one's list.
        EditorRecord() = TEditorRecord();
        editor.resize(300, 200);
        // Ten past midnight on 1 March of a leap year: a lead of 15 minutes has to cross midnight
        // and land on 29 February.
        startDate = new QDateEdit(QDate(2008, 3, 1), &editor);
        startTime = new QTimeEdit(QTime(0, 10), &editor);
        startTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        alarmDate = new QDateEdit(QDate(2008, 3, 1), &editor);
        alarmTime = new QTimeEdit(QTime(0, 5), &editor);
        // Moved off the corner so that the position check can tell the field's place from the
        // editor's.
        alarmDate->move(10, 100);
        editor.show();
    }

    TTimeForm *Open()
    {
        TTimeForm *form = ShowAlarmLeadTimes(&editor, startDate, startTime, alarmDate, alarmTime);
        // EXPECT is used because ASSERT needs a function that returns nothing.
        EXPECT_NE(form, nullptr);
        return form;
    }

    void Click(TTimeForm *form, const char *text)
    {
        QListWidget *list = form->List();
        QListWidgetItem *item = list->item(LeadRow(text));
        ASSERT_NE(item, nullptr) << text;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    TRecordingEditor editor{QStringLiteral("Other")};
    // The four fields are children of the editor, which deletes them; these pointers own nothing.
    QDateEdit *startDate = nullptr;
    QTimeEdit *startTime = nullptr;
    QDateEdit *alarmDate = nullptr;
    QTimeEdit *alarmTime = nullptr;
};

} // namespace

TEST(SubtractMinutesTest, CountsAcrossDaysMonthsAndYears)
{
    const struct
    {
        TDateTime Start;
        // For example, 7200 minutes are five days, taking 3 January 2009 back to 29 December 2008
        // at the same hour, while 0 must return the start unchanged.
        int Minutes;
        TDateTime Alarm;
    } cases[] = {
        {LeadAt(2008, 3, 1, 0, 10), 15, LeadAt(2008, 2, 29, 23, 55)},
        {LeadAt(2009, 1, 3, 9, 0), 7200, LeadAt(2008, 12, 29, 9, 0)},
        {LeadAt(2024, 5, 2, 8, 30), 0, LeadAt(2024, 5, 2, 8, 30)},
        {LeadAt(2024, 1, 1, 0, 0), 1, LeadAt(2023, 12, 31, 23, 59)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SubtractMinutes(c.Minutes, c.Start), c.Alarm) << c.Minutes;
}

TEST(SubtractMinutesTest, ExactAcrossTheDaylightSavingChange)
{
    // A null value means the variable was not set at all, which differs from set but empty; the
    // end of the test restores whichever it was.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // The C library keeps the old zone until tzset reads the variable again.
    tzset();
    // 02:30 on 31 March 2024 does not exist on a Berlin clock.
    const TDateTime alarm = SubtractMinutes(60, LeadAt(2024, 3, 31, 3, 30));
    EXPECT_EQ(DatePart(alarm), QDate(2024, 3, 31));
    // Plain calendar arithmetic gives 03:30 less an hour, 02:30. Counting elapsed time on the
    // Berlin clock would give 01:30, because 02:00 jumps to 03:00 that night.
    EXPECT_EQ(TimePart(alarm), QTime(2, 30));
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(SubtractMinutesTest, TheListHoldsFifteenLeadTimes)
{
    // Asserted, not expected, because index 14 is read below.
    ASSERT_EQ(std::size(AlarmLeadTimes), 15u);
    EXPECT_STREQ(AlarmLeadTimes[0].Text, "0 minutes");
    EXPECT_EQ(AlarmLeadTimes[5].Minutes, 60);
    EXPECT_STREQ(AlarmLeadTimes[14].Text, "5 days");
    EXPECT_EQ(AlarmLeadTimes[14].Minutes, 7200);
}

TEST_F(SelectTimeTest, AClickSetsTheAlarmAndCloses)
{
    // QPointer turns null when the form is deleted, which is how the test sees that it is gone.
    QPointer<TTimeForm> form = Open();
    EXPECT_EQ(form->List()->count(), 15);
    // The list opens with its top left corner at the lower left corner of the alarm date field.
    EXPECT_EQ(form->pos(), alarmDate->mapToGlobal(QPoint(0, alarmDate->height())));
    Click(form, "15 minutes");
    EXPECT_EQ(alarmDate->date(), QDate(2008, 2, 29));
    EXPECT_EQ(alarmTime->time(), QTime(23, 55));
    EXPECT_EQ(EditorRecord().Calls, QStringList({"ApplyControls"}));
    // Deletion is posted, not done at once, so the pending delete events are run by hand before
    // the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(SelectTimeTest, TheStartSecondsNeverReachTheAlarm)
{
    startDate->setDate(QDate(2024, 6, 10));
    startTime->setTime(QTime(10, 0, 42));
    TTimeForm *form = Open();
    // Seconds are dropped when the list opens; with a lead of 0 minutes they would otherwise
    // arrive in the alarm as 10:00:42.
    EXPECT_EQ(form->StartDateTime, LeadAt(2024, 6, 10, 10, 0));
    Click(form, "0 minutes");
    EXPECT_EQ(alarmDate->date(), QDate(2024, 6, 10));
    EXPECT_EQ(alarmTime->time(), QTime(10, 0));
}

TEST_F(SelectTimeTest, EscapeOrAClickOutsideChangesNothing)
{
    // Both rounds can share one editor because neither may change the alarm, so the second starts
    // from the same 00:05.
    for (bool escape : {true, false}) {
        QPointer<TTimeForm> form = Open();
        if (escape)
            QTest::keyClick(form, Qt::Key_Escape);
        else
            QTest::mouseClick(form, Qt::LeftButton, {}, QPoint(-20, -20));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << escape;
        EXPECT_EQ(alarmDate->date(), QDate(2008, 3, 1));
        EXPECT_EQ(alarmTime->time(), QTime(0, 5));
        EXPECT_TRUE(EditorRecord().Calls.isEmpty());
    }
}

TEST_F(SelectTimeTest, TheListHasAName)
{
    TTimeForm *form = Open();
    EXPECT_EQ(UnnamedControls(*form), QStringList());
    form->close();
}
