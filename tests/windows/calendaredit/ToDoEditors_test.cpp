// The two to-do editors as the dispatch runs them: their presets, the
// couplings of their boxes, and what a Save stores in the to-do.

#include "link/core/ModelTables.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "windows/calendaredit/CalEditTask.h"
#include "windows/calendaredit/EntryDispatch.h"
#include "windows/calendaredit/TaskEditUnit.h"
#include "windows/calendaredit/ToDoEditors.h"

#include "AccessibleNames.h"
#include "EditorTestPhone.h"
#include "support/widgets/FormControl.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTextEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

TDateTime ToDoAt(int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(2030, month, day), QTime(hour, minute));
}

class ToDoEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterToDoEditors(); }
    void TearDown() override
    {
        EntryEditorFactories() = TEntryEditorFactories();
        ToDoEditorRunner() = nullptr;
    }

    // The one to-do of the phone's to-do holder after the dispatch ran.
    static T7650CalendarToDo *OnlyToDo(TEditorTestPhone &phone)
    {
        // Phones with the new calendar commands keep to-dos in the calendar itself, the others in
        // a separate holder, so the place to look depends on the model.
        TSymbianCalendar *holder = UsesNewCalendarCommands(phone.Model) ? static_cast<TSymbianCalendar *>(
                                                                              phone.Calendar)
                                                                        : phone.ToDo;
        EXPECT_EQ(holder->GetCount(), 1);
        // Null when the count is wrong or the entry is of another class, so callers check before
        // using it.
        return holder->GetCount() == 1 ? dynamic_cast<T7650CalendarToDo *>(holder->GetEntry(0)) : nullptr;
    }
};

// What the user does in the dialog before Save, and what the to-do holds.
struct TToDoEditorCase
{
    const char *Name;
    int Model;
    // Gets the plain dialog; the case casts it to the form its model brings up, so Model and cast
    // must be changed together.
    std::function<void(QDialog &)> User;
    std::function<void(T7650CalendarToDo &)> Check;
};

} // namespace

TEST_F(ToDoEditorsTest, SavesWhatTheUserSetAsTheFamilysRulesSay)
{
    const TToDoEditorCase cases[] = {
        {"an undated UIQ 3 to-do stores no dates", EditorModels::UIQ3,
         [](QDialog &d) { FormControl<QCheckBox>(d, "CheckDueDate")->setChecked(false); },
         [](T7650CalendarToDo &t) {
             EXPECT_FALSE(t.GetIsDated());
             // Zero stands for no date, in the fields and in the saved text alike.
             EXPECT_EQ(t.StartDate, 0.0);
             EXPECT_EQ(t.EndDate, 0.0);
             EXPECT_TRUE(t.SaveToString().contains(",DueDate=0,")) << t.SaveToString().constData();
         }},
        {"a due date before the start ends on the start", EditorModels::UIQ3,
         [](QDialog &d) {
             auto &f = static_cast<TEditTaskForm &>(d);
             // Start 10 May and due 8 May: the due date is kept as typed, but the end is raised to
             // the start so the to-do does not end before it begins.
             FormControl<QDateEdit>(f, "EditStartDate")->setDate(QDate(2030, 5, 10));
             FormControl<QDateEdit>(f, "EditDueDate")->setDate(QDate(2030, 5, 8));
         },
         [](T7650CalendarToDo &t) {
             EXPECT_EQ(DatePart(t.GetEndDate()), QDate(2030, 5, 10));
             EXPECT_EQ(DatePart(t.GetDueDate()), QDate(2030, 5, 8));
             EXPECT_EQ(DatePart(t.GetStartDate()), QDate(2030, 5, 10));
         }},
        {"Low is priority 3", EditorModels::UIQ3,
         [](QDialog &d) { static_cast<TEditTaskForm &>(d).SetPriorityIndex(2); },
         [](T7650CalendarToDo &t) { EXPECT_EQ(t.GetPriority(), 3); }},
        {"Low is priority 3 on the other phones too", EditorModels::S60,
         [](QDialog &d) { static_cast<TTaskEditForm &>(d).SetPriorityIndex(2); },
         [](T7650CalendarToDo &t) { EXPECT_EQ(t.GetPriority(), 3); }},
        {"elsewhere the due date cannot be switched off", EditorModels::S60,
         [](QDialog &d) {
             auto &f = static_cast<TTaskEditForm &>(d);
             EXPECT_TRUE(FormControl<QCheckBox>(f, "chbDueDate")->isChecked());
             // isHidden reports an explicit hide even while the dialog was never shown, which a
             // visibility check could not tell apart. The box stays ticked behind a plain label,
             // so the user has nothing to untick.
             EXPECT_TRUE(FormControl<QCheckBox>(f, "chbDueDate")->isHidden());
             EXPECT_FALSE(FormControl<QLabel>(f, "lbDueDate")->isHidden());
             FormControl<QDateEdit>(f, "EditDueDate")->setDate(QDate(2030, 7, 1));
         },
         [](T7650CalendarToDo &t) {
             EXPECT_TRUE(t.GetIsDated());
             // This form edits the due date alone, and start, due and end all take it.
             for (TDateTime date : {t.GetStartDate(), t.GetDueDate(), t.GetEndDate()})
                 EXPECT_EQ(DatePart(date), QDate(2030, 7, 1));
         }},
        {"a completed task keeps no alarm", EditorModels::S60,
         [](QDialog &d) {
             auto &f = static_cast<TTaskEditForm &>(d);
             // The alarm goes on first, so that ticking completed has something to switch off. In
             // the other order the test would not show the coupling.
             FormControl<QCheckBox>(f, "chbAlarm")->setChecked(true);
             FormControl<QCheckBox>(f, "chbCompleted")->setChecked(true);
             EXPECT_FALSE(FormControl<QCheckBox>(f, "chbAlarm")->isChecked());
         },
         [](T7650CalendarToDo &t) {
             EXPECT_TRUE(t.GetCrossedOut());
             EXPECT_FALSE(t.GetHasAlarm());
         }},
    };
    for (const TToDoEditorCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh phone for each case, because OnlyToDo insists on exactly one entry.
        TEditorTestPhone phone(c.Model);
        // Capturing the case by reference is fine here, since the dispatch calls the runner before
        // this round of the loop ends.
        ToDoEditorRunner() = [&c](QDialog &d) {
            c.User(d);
            return int(QDialog::Accepted);
        };
        // The new to-do is asked for at 09:30 on 1 June 2030; dates a case leaves alone come from
        // the editor's presets.
        AddCalendarEntryAt(&phone, cekTask, ToDoAt(6, 1, 9, 30));
        // A wrong count has already been reported inside OnlyToDo; the condition keeps the checks
        // from using a null pointer.
        if (T7650CalendarToDo *todo = OnlyToDo(phone)) {
            c.Check(*todo);
            // Saving also has to mark the entry as changed, whatever the case did.
            EXPECT_TRUE(todo->GetChanged());
        }
    }
}

TEST_F(ToDoEditorsTest, TheBoxesOfTheUIQ3EditorKeepEachOtherHonest)
{
    // No dispatch or runner is needed: the couplings react to setChecked on a form that is never
    // shown. The steps build on each other, so their order matters.
    TEditTaskForm form;
    // Unticking due takes start with it and disables the date field, which leaves the task undated
    // for the next step.
    FormControl<QCheckBox>(form, "CheckDueDate")->setChecked(false);
    EXPECT_FALSE(FormControl<QCheckBox>(form, "CheckStartDate")->isChecked()) << "start and due go together";
    EXPECT_FALSE(FormControl<QDateEdit>(form, "EditStartDate")->isEnabled());
    // An alarm needs a date, so this must bring back both boxes that were just cleared.
    FormControl<QCheckBox>(form, "CheckAlarm")->setChecked(true);
    EXPECT_TRUE(FormControl<QCheckBox>(form, "CheckStartDate")->isChecked()) << "an alarm dates the task";
    EXPECT_TRUE(FormControl<QCheckBox>(form, "CheckDueDate")->isChecked());
    EXPECT_TRUE(FormControl<QTimeEdit>(form, "EditAlarmTime")->isEnabled());
    FormControl<QCheckBox>(form, "CheckCompleted")->setChecked(true);
    EXPECT_FALSE(FormControl<QCheckBox>(form, "CheckAlarm")->isChecked()) << "a completed task rings no alarm";
    EXPECT_TRUE(FormControl<QTextEdit>(form, "EditTaskText")->isReadOnly());
    EXPECT_TRUE(FormControl<QTextEdit>(form, "EditTaskText")->font().strikeOut());
    // Completion locks and strikes out the task text; the note stays open for editing.
    EXPECT_FALSE(FormControl<QTextEdit>(form, "EditNoteText")->isReadOnly());
    EXPECT_FALSE(FormControl<QTextEdit>(form, "EditNoteText")->font().strikeOut());
}

TEST_F(ToDoEditorsTest, AnEditedToDoWithoutAlarmShowsTodayAndNow)
{
    for (int model : {EditorModels::UIQ3, EditorModels::S60}) {
        SCOPED_TRACE(model);
        TEditorTestPhone phone(model);
        TSymbianCalendar &holder = UsesNewCalendarCommands(model) ? static_cast<TSymbianCalendar &>(*phone.Calendar)
                                                                  : *phone.ToDo;
        auto made = std::make_unique<T7650CalendarToDo>(&holder);
        made->SetText(QStringLiteral("Water the plants"));
        made->SetPriority(1);
        // The due date lies in March 2030, so an alarm preset wrongly taken from it would differ
        // from today.
        made->SetDueDate(ToDoAt(3, 4));
        // The holder takes ownership here; the returned pointer is what the dispatch edits and
        // what the last check reads.
        T7650CalendarBasicEntry *entry = holder.AddEntry(std::move(made));
        ASSERT_NE(entry, nullptr);
        QDate alarmDate;
        QTime alarmTime;
        // Starts as true, so the check for false also proves that the runner was called and read
        // the box.
        bool alarm = true;
        ToDoEditorRunner() = [&](QDialog &d) {
            // The cast tells which of the two forms was opened; null means the S60 one.
            if (auto *uiq = qobject_cast<TEditTaskForm *>(&d)) {
                alarmDate = FormControl<QDateEdit>(*uiq, "EditAlarmDate")->date();
                alarmTime = FormControl<QTimeEdit>(*uiq, "EditAlarmTime")->time();
                alarm = FormControl<QCheckBox>(*uiq, "CheckAlarm")->isChecked();
            } else {
                auto &other = static_cast<TTaskEditForm &>(d);
                alarmDate = FormControl<QDateEdit>(other, "EditAlarmDate")->date();
                alarmTime = FormControl<QTimeEdit>(other, "EditAlarmTime")->time();
                alarm = FormControl<QCheckBox>(other, "chbAlarm")->isChecked();
            }
            // Rejected, so the dispatch must leave the entry as it was.
            return int(QDialog::Rejected);
        };
        const QTime before = QTime::currentTime();
        EditCalendarEntry(&phone, entry);
        EXPECT_FALSE(alarm);
        EXPECT_EQ(alarmDate, QDate::currentDate());
        // The clock moves on between the two readings, and up to a minute of difference either way
        // is accepted.
        EXPECT_LE(std::abs(before.secsTo(alarmTime)), 60);
        EXPECT_EQ(entry->GetText(), QStringLiteral("Water the plants")) << "Cancel changes nothing";
    }
}

TEST_F(ToDoEditorsTest, EveryReachableControlHasAName)
{
    TEditTaskForm uiq;
    EXPECT_EQ(UnnamedControls(uiq), QStringList());
    TTaskEditForm other;
    // A stacked widget shows one page at a time, so this page has to be brought to the front
    // before its controls count as reachable.
    FormControl<QStackedWidget>(other, "NBPriority")->setCurrentIndex(TTaskEditForm::SonyEricssonPage);
    EXPECT_EQ(UnnamedControls(other), QStringList());
}
