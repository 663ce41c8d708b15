// The real editors as the dispatch routines open them for the windows and
// the main menu: the user's first change in a new entry, and the kind a
// family opens for one it has no entries of.

#include "link/core/ModelTables.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "windows/calendaredit/CalEditNokia.h"
#include "windows/calendaredit/CalEditSE.h"
#include "windows/calendaredit/EntryDispatch.h"

#include "EditorTestPhone.h"

#include "support/TestText.h"

#include <QComboBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the controls held when the modal run ended.
struct TDispatchedRun
{
    // Goes up with every modal run, while the other fields keep only the latest one, so the tests
    // check for exactly 1 before trusting the rest.
    int Runs = 0;
    int Kind = -1;
    QString TypeShown;
    QString Caption;
    QTime Start;
    QTime End;
    QTime Alarm;
};

// The dispatch routine opens the editor itself and the tests get no handle to it, so the editor
// leaves its final state here for them to read once the routine has returned.
TDispatchedRun &DispatchedRun()
{
    static TDispatchedRun run;
    return run;
}

// What the user does inside the modal run.
std::function<void(TCalendarEditorForm &)> &DispatchedUserSteps()
{
    static std::function<void(TCalendarEditorForm &)> steps;
    return steps;
}

// A family's editor whose modal run is the user's steps, then Cancel.
template <class TForm>
class TScriptedCalendarEditor final : public TForm
{
public:
    using TForm::TForm;

    // No modal loop is started: the steps run synchronously and the call returns, so the test
    // needs no real user to close the dialog.
    int exec() override
    {
        // Calling an empty std::function throws, and TearDown leaves it empty.
        if (DispatchedUserSteps())
            DispatchedUserSteps()(*this);
        // Read after the steps, so the record holds what the user's changes led to. The this-> is
        // needed because the base class depends on TForm.
        const TCalendarEditorControls &c = this->Controls();
        TDispatchedRun &run = DispatchedRun();
        ++run.Runs;
        run.Kind = this->EntryKind;
        run.TypeShown = c.EditType->currentText();
        run.Caption = this->windowTitle();
        run.Start = c.EditStartTime->time();
        run.End = c.EditEndTime->time();
        run.Alarm = c.EditAlarmTime->time();
        // Steps that end without accepting the dialog count as Cancel.
        return this->result() == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
    }
};

class DispatchedEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The record is static and would otherwise carry over from the previous test.
        DispatchedRun() = TDispatchedRun();
        TEntryEditorFactories &factories = EntryEditorFactories();
        factories.UIQ = [](QWidget *parent) -> std::unique_ptr<TEditEntryForm> {
            return std::make_unique<TScriptedCalendarEditor<TEditSEForm>>(parent);
        };
        factories.OtherFamilies = [](QWidget *parent) -> std::unique_ptr<TEditEntryForm> {
            return std::make_unique<TScriptedCalendarEditor<TEditNokiaForm>>(parent);
        };
    }

    void TearDown() override
    {
        // The steps may capture locals of the test body by reference, and those are gone by now.
        DispatchedUserSteps() = nullptr;
        // The factories are shared state too; fresh ones keep the scripted editors out of later
        // tests.
        EntryEditorFactories() = TEntryEditorFactories();
    }
};

// The user's Up key in the start field's hour (Down late in the evening,
// where Up would stop at the day's end).
int StepStartHour(TCalendarEditorForm &editor)
{
    QTimeEdit *start = editor.Controls().EditStartTime;
    // A start of 14:10 steps up to 15:10, one of 23:10 steps down to 22:10.
    const int hours = start->time().hour() < 23 ? 1 : -1;
    // stepBy moves whichever section is current, so the hour has to be selected first.
    start->setCurrentSection(QDateTimeEdit::HourSection);
    start->stepBy(hours);
    return hours;
}

} // namespace

TEST_F(DispatchedEditorsTest, TheAlarmFollowsANewEntrysStartWhicheverRoutineOpenedIt)
{
    const struct
    {
        const char *name;
        int model;
        int kind;
        bool atMoment; // the planner's routine; else the list page's and the main menu's
    } cases[] = {
        {"other families, list page", EditorModels::S60, cekMeeting, false},
        {"other families, planner", EditorModels::S60, cekMeeting, true},
        {"UIQ, list page", EditorModels::UIQ3, cekAppointment, false},
        {"UIQ, planner", EditorModels::UIQ3, cekAppointment, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per row; without this reset Runs would be 2 on the second
        // row.
        DispatchedRun() = TDispatchedRun();
        QTime startBefore;
        QTime alarmBefore;
        int hours = 0;
        // Capturing by reference works because the steps run before the dispatch routine returns.
        // The times are read inside the run, as the editor exists only then.
        DispatchedUserSteps() = [&](TCalendarEditorForm &editor) {
            startBefore = editor.Controls().EditStartTime->time();
            alarmBefore = editor.Controls().EditAlarmTime->time();
            hours = StepStartHour(editor);
        };
        TEditorTestPhone phone(c.model);
        if (c.atMoment)
            AddCalendarEntryAt(&phone, c.kind, NowValue());
        else
            AddCalendarEntry(&phone, c.kind);
        ASSERT_EQ(DispatchedRun().Runs, 1);
        const TDispatchedRun &run = DispatchedRun();
        // Confirms that the step took effect; otherwise an unmoved alarm could pass for one that
        // followed.
        ASSERT_EQ(run.Start, startBefore.addSecs(hours * 3600));
        EXPECT_EQ(alarmBefore, startBefore.addSecs(-5 * 60));
        // With a start moved from 14:10 to 15:10, the alarm must go from 14:05 to 15:05. QTime
        // wraps at midnight, so a start of 00:02 expects 23:57.
        EXPECT_EQ(run.Alarm, run.Start.addSecs(-5 * 60)) << "the alarm keeps its lead";
        EXPECT_EQ(run.End, run.Start) << "the entry keeps its length";
    }
}

TEST_F(DispatchedEditorsTest, ACallReminderOpensTheFamilysNearestKindAndSaysSo)
{
    const struct
    {
        const char *name;
        int model;
        // The kind expected to open; the one asked for is cekReminder in every row.
        int kind;
        const char *typeShown;
        bool standsIn;
    } cases[] = {
        {"UIQ 3", EditorModels::UIQ3, cekReminder, "Reminder", false},
        {"UIQ 2", EditorModels::UIQ2, cekReminder, "Reminder", false},
        {"Series 60", EditorModels::S60, cekMeeting, "Meeting", true},
        {"Series 60 third edition", EditorModels::S60Third, cekMeeting, "Meeting", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchedRun() = TDispatchedRun();
        // Save is pressed inside the run, so the record is taken after it.
        DispatchedUserSteps() = [](TCalendarEditorForm &editor) { editor.BtnSaveClick(); };
        TEditorTestPhone phone(c.model);
        AddCalendarEntryWithText(&phone, S("Call 555 0101"), cekReminder, NowValue() + 1);
        ASSERT_EQ(DispatchedRun().Runs, 1);
        EXPECT_EQ(DispatchedRun().Kind, c.kind);
        EXPECT_EQ(DispatchedRun().TypeShown, S(c.typeShown));
        EXPECT_EQ(DispatchedRun().Caption,
                  c.standsIn ? S("New event: Meeting (this phone has no Reminder entries)") : S("New event"));
        // What Save made is what the editor showed.
        ASSERT_EQ(phone.Calendar->GetCount(), 1);
        T7650CalendarBasicEntry *saved = phone.Calendar->GetEntry(0);
        EXPECT_EQ(saved->GetEntryKind(), c.kind);
        if (c.standsIn) {
            EXPECT_FALSE(saved->IsDayNote) << "a plain meeting, no UIQ day note";
        }
        EXPECT_EQ(saved->GetText(), S("Call 555 0101"));
    }
}

TEST_F(DispatchedEditorsTest, AKindChosenByTheUserStandsInForNothing)
{
    DispatchedUserSteps() = [](TCalendarEditorForm &editor) { editor.Controls().EditType->setCurrentIndex(1); };
    TEditorTestPhone phone(EditorModels::S60);
    AddCalendarEntryWithText(&phone, S("Call 555 0101"), cekReminder, NowValue() + 1);
    ASSERT_EQ(DispatchedRun().Runs, 1);
    EXPECT_EQ(DispatchedRun().Kind, cekMemo);
    EXPECT_EQ(DispatchedRun().Caption, S("New event"));
}
