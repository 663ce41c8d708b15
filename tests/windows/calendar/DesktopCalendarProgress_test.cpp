// The progress of the calendar window's exchange with the desktop calendar:
// the program locked from start to end, the step texts in the shared
// progress window, and the stop question once the user pressed stop.

#include "CalendarWindowFixture.h"

#include "shell/controls/Wait2.h"
#include "tests/support/TestText.h"
#include "windows/calendar/DesktopCalendarProgress.h"

#include <QMessageBox>

namespace {

class DesktopCalendarProgressTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        // The stop question goes to this function instead of a real dialog: its text is kept in
        // Asked and Answer comes back as the pressed button. Answer is read at the time of the
        // call, so a test can change it between two steps.
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            Asked.append(text);
            return Answer;
        };
    }

    QStringList Asked;
    int Answer = QMessageBox::No;
};

} // namespace

TEST_F(DesktopCalendarProgressTest, AnImportLocksShowsItsStepsAndAsksBeforeStopping)
{
    MakePhone();
    Open();
    const TDesktopCalendarCallbacks callbacks = DesktopCalendarCallbacks(*form);
    callbacks.ImportDefaultStart(calendar);
    EXPECT_EQ(form->BusyCount(), 1);
    ASSERT_NE(WaitForm2, nullptr);

    // It starts as true so that the check below proves the callback itself writes false.
    bool stop = true;
    // A negative total is raised to 1 and a negative position to 0, so -1 and -5 read "entry 0
    // from 1".
    callbacks.ImportProgress(-1, -5, 0, stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(WaitForm2->GetFullText(),
              S("Importing default Calendar events from Microsoft Outlook...\r\nProcessing entry 0 from 1. Added: 0"));
    callbacks.ImportProgress(10, 3, 2, stop);
    EXPECT_TRUE(Asked.isEmpty()) << "no question until the user presses stop";

    // Stop pressed, answered No: the import goes on.
    WaitForm2->SetCancelled(true);
    callbacks.ImportProgress(10, 4, 3, stop);
    EXPECT_EQ(Asked, QStringList({S("Do you want to stop the operation?")}));
    EXPECT_FALSE(stop);
    // The answer No used up the press, so this step asks nothing and the list stays at one
    // question.
    callbacks.ImportProgress(10, 5, 4, stop);
    EXPECT_EQ(Asked.size(), 1);

    // Pressed again, answered Yes.
    WaitForm2->SetCancelled(true);
    Answer = QMessageBox::Yes;
    callbacks.ImportProgress(10, 6, 5, stop);
    EXPECT_TRUE(stop);

    callbacks.ImportEnd(calendar);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(DesktopCalendarProgressTest, ExportAndUpdateStepsSayWhereTheyAre)
{
    MakePhone();
    Open();
    const TDesktopCalendarCallbacks callbacks = DesktopCalendarCallbacks(*form);
    callbacks.ExportStart(calendar);
    bool stop = false;
    // Here too the total of -3 becomes 1, but the position is not held below it, which gives
    // "entry 2 of 1".
    callbacks.ExportProgress(-3, 2, 0, stop);
    EXPECT_EQ(WaitForm2->GetFullText(),
              S("Exporting events to Microsoft Outlook (default folder)...\r\nExporting entry 2 of 1"));
    callbacks.UpdateProgress(-1, -2, 7, stop);
    EXPECT_EQ(WaitForm2->GetFullText(),
              S("Searching Microsoft Outlook events to update...\r\nInspecting events -2 of -1. Updated: 7"))
        << "the numbers as they come";
    callbacks.ExportEnd(calendar);
    EXPECT_EQ(form->BusyCount(), 0);
}
