/*
 * Runs the progress callbacks of a long contacts operation against the real wait windows, then
 * reads back the text, the bar and the stop flag. The fixture puts a fresh state into the global
 * WaitForm2 before a test and replaces the stop question with a lambda that counts its calls and
 * returns a preset answer. Callbacks reach the windows through globals, so the tests steer them by
 * setting a stop request or freeing a window between calls.
 */
#include "windows/phonebook/PhonebookProgress.h"

#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "support/widgets/FormControl.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

class PhonebookProgressTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes the test framework skip the test body, so no test goes on with a
    // null window.
    void SetUp() override
    {
        CreateWaitForm();
        ASSERT_TRUE(WaitForm2);
        WaitForm2->ResetToNew();
        WaitForm2->OperationText = QStringLiteral("Importing contacts");
        // Reads the answer when called, so a test can change it after setup.
        progress.AskStop = [this] {
            ++questions;
            return answer;
        };
    }

    TPhonebookProgress progress;
    int questions = 0;
    bool answer = false;
};

// A total below 1 counts as 1 and the position is held between 0 and the total: 9 of 5 shows as 5
// of 5, -3 of -1 as 0 of 1. Updating writes a heading of its own in place of OperationText.
TEST_F(PhonebookProgressTest, EachCallbackWritesItsLineUnderTheHeading)
{
    using Callback = void (TPhonebookProgress::*)(int, int, bool &, int);
    struct Case
    {
        Callback callback;
        int total;
        int position;
        int count;
        const char *text;
        int max;
        int shown;
    } cases[] = {
        {&TPhonebookProgress::ImportProgress, 10, 4, 3, "Importing contacts\nProcessing entry 4 from 10. Added: 3", 10,
         4},
        // A service that does not know its total yet.
        {&TPhonebookProgress::ImportProgress, -1, -3, 0, "Importing contacts\nProcessing entry 0 from 1. Added: 0", 1,
         0},
        {&TPhonebookProgress::ExportProgress, 20, 7, 99, "Importing contacts\nExporting entry 7 of 20", 20, 7},
        {&TPhonebookProgress::ExportProgress, 0, -1, 0, "Importing contacts\nExporting entry 0 of 1", 1, 0},
        {&TPhonebookProgress::UpdateProgress, 5, 9, 2,
         "Searching contacts to update...\nInspecting contact 5 of 5. Updated: 2", 5, 5},
        {&TPhonebookProgress::UpdateProgress, 30, 12, 1,
         "Searching contacts to update...\nInspecting contact 12 of 30. Updated: 1", 30, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool abort = false;
        (progress.*c.callback)(c.total, c.position, abort, c.count);
        EXPECT_EQ(WaitForm2->GetFullText(), QString::fromLatin1(c.text));
        EXPECT_EQ(WaitForm2->GetFullMax(), c.max);
        EXPECT_EQ(FormControl<QProgressBar>(*WaitForm2, "pbFull")->value(), c.shown);
        EXPECT_FALSE(abort);
    }
    EXPECT_EQ(questions, 0);
}

TEST_F(PhonebookProgressTest, AStopRequestIsConfirmedBeforeTheOperationEnds)
{
    // The refused request must stay last, because the check after the loop goes on from the window
    // state it leaves.
    struct Case
    {
        bool cancelled;
        bool answer;
        int questions;
        bool abort;
    } cases[] = {
        {false, true, 0, false},
        {true, true, 1, true},
        {true, false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cancelled " << c.cancelled << " answer " << c.answer);
        WaitForm2->SetCancelled(c.cancelled);
        answer = c.answer;
        questions = 0;
        bool abort = false;
        progress.ImportProgress(10, 1, abort, 0);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(abort, c.abort);
    }
    // Answered "No", the request is settled: the next entry asks nothing.
    questions = 0;
    bool abort = false;
    progress.UpdateProgress(10, 2, abort, 0);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(abort);
}

TEST_F(PhonebookProgressTest, WithoutAProgressWindowNothingIsAskedOrSet)
{
    // The callbacks have to test the global pointer themselves; the next SetUp creates the window
    // again.
    FreeWaitForm();
    ASSERT_FALSE(WaitForm2);
    bool abort = false;
    progress.ImportProgress(10, 1, abort, 0);
    progress.ExportProgress(10, 1, abort, 0);
    progress.UpdateProgress(10, 1, abort, 0);
    EXPECT_FALSE(abort);
    EXPECT_EQ(questions, 0);
}

TEST_F(PhonebookProgressTest, AnimationLineAndItsStopRequest)
{
    CreateWaitAnimForm();
    ASSERT_TRUE(WaitAnimForm);
    progress.AnimOperationText = QStringLiteral("Deleting contacts");
    // Starts as true to prove that the callback clears the flag when no stop was requested.
    bool cancel = true;
    progress.AnimProgress(QStringLiteral("Анна Петрова"), cancel);
    EXPECT_EQ(FormControl<QLabel>(*WaitAnimForm, "WaitLabel")->text(),
              QStringLiteral("Deleting contacts\nАнна Петрова"));
    EXPECT_FALSE(cancel);

    WaitAnimForm->SetCancelled(true);
    progress.AnimProgress(QStringLiteral("Boris"), cancel);
    EXPECT_TRUE(cancel);
    // Unlike the other callbacks, this one passes a stop request on without asking.
    EXPECT_EQ(questions, 0);

    FreeWaitAnimForm();
    cancel = false;
    progress.AnimProgress(QStringLiteral("Clara"), cancel);
    EXPECT_FALSE(cancel);
}

} // namespace
