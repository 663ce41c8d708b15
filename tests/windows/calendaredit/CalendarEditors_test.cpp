// The calendar editors of both families, driven offscreen over a phone's
// calendar: which controls each kind shows, what they load, what Save
// stores, the alarm check, the coupling of the date fields, and the
// recurrence, lead-time and contact-picker buttons.

#include "contacts/model/Phonebook.h"
#include "link/core/ModelTables.h"
#include "contacts/model/PhonebookEntry.h"
#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "shell/controls/HelpContext.h"
#include "windows/calendaredit/CalEditNokia.h"
#include "windows/calendaredit/CalEditSE.h"
#include "windows/calendaredit/EntryDispatch.h"
#include "windows/calendaredit/EntryTypeDelegate.h"
#include "windows/calendaredit/Recur.h"
#include "windows/calendaredit/SelectFromPhonebook.h"
#include "windows/calendaredit/SelectTime.h"

#include "AccessibleNames.h"
#include "EditorTestPhone.h"

#include "support/TestText.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Models = EditorModels;
// Nokia 9500: Series 80, the "extended" phones.
constexpr int EditorsSeries80 = 9500;

// Builds the expected values with the same encoding the entries use. Left-out hours and minutes
// give midnight, which is how whole days are written in these tests.
TDateTime EditorsAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return EncodeDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A test makes a phone, opens an editor with Open or OpenAt, works its controls as a user would,
// and presses Save. The outcome is then read from the phone's calendar, from the working copy in
// the editor, and from Boxes, which collects the messages.
class CalendarEditorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Messages are collected instead of shown, since a modal box would wait for a user and
        // block the test.
        SetEntryEditorMessageBox([this](QWidget *, QMessageBox::Icon, const QString &text) { Boxes.append(text); });
    }

    void TearDown() override
    {
        // The replaced functions are shared by the whole program and capture this fixture or a
        // test's local objects. They must be taken out before those are gone, or a later test
        // would call into them.
        SetEntryEditorMessageBox({});
        SetRecurFormRunner({});
        SetSelectFromPhonebookRunner({});
    }

    void MakePhone(int model)
    {
        // Replacing the phone destroys the former one together with its calendar, so Calendar is
        // fetched again and entries from before this call must not be used.
        Phone = std::make_unique<TEditorTestPhone>(model);
        Calendar = PhoneCalendar(*Phone);
        ASSERT_NE(Calendar, nullptr);
    }

    // The editor of the phone's family, prepared as the dispatch prepares
    // it: for a new entry of `kind` when `entry` is null.
    TCalendarEditorForm &Open(int kind, T7650CalendarBasicEntry *entry = nullptr)
    {
        // The two families have separate forms behind one base class, and the model alone decides
        // which is made.
        if (IsUIQModel(Phone->Model))
            Editor = std::make_unique<TEditSEForm>();
        else
            Editor = std::make_unique<TEditNokiaForm>();
        Editor->FormCreate();
        Editor->FillTypes(Phone.get());
        Editor->SetPhone(Phone.get());
        // Null asks for a new entry, and its kind is then set through SetEntryType. With an
        // existing entry the kind argument has no effect, as the entry brings its own.
        Editor->SetEntry(entry);
        if (!entry)
            Editor->SetEntryType(kind);
        Editor->show();
        return *Editor;
    }

    // A new entry of `kind` starting and ending at `start`, its alarm at
    // `alarm`, as the dispatch presets it.
    TCalendarEditorForm &OpenAt(int kind, TDateTime start, TDateTime end, TDateTime alarm)
    {
        Open(kind);
        Editor->SetStartDateControl(DatePart(start));
        Editor->SetStartTimeControl(TimePart(start));
        Editor->SetEndDateControl(DatePart(end));
        Editor->SetEndTimeControl(TimePart(end));
        Editor->SetAlarmDateControl(DatePart(alarm));
        Editor->SetAlarmTimeControl(TimePart(alarm));
        // The working copy takes over the field values here, after the last of them is set. Tests
        // go on to read WorkEntry or to save from this state.
        Editor->ApplyControls();
        return *Editor;
    }

    // The calendar owns the entry once it is added; the returned pointer lets a test check that
    // same object after saving.
    T7650CalendarBasicEntry *AddEntry(int kind, const QString &text, TDateTime start, TDateTime end)
    {
        std::unique_ptr<T7650CalendarBasicEntry> made = Calendar->CreateEntryByKind(kind);
        made->SetText(text);
        made->SetStartDate(start);
        made->SetEndDate(end);
        T7650CalendarBasicEntry *entry = Calendar->AddEntry(std::move(made));
        EXPECT_NE(entry, nullptr);
        return entry;
    }

    template <typename T>
    T *Child(const char *name) const
    {
        T *child = Editor->findChild<T *>(QLatin1String(name));
        // The function returns a value, so it cannot use an ASSERT. A missing control is reported
        // by name and null is handed back.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    const TCalendarEditorControls &C() const { return Editor->Controls(); }

    // Goes through the button, so the checks and messages of a real save run too.
    void Save() { C().BtnSave->click(); }

    // The last entry of the calendar.
    T7650CalendarBasicEntry *Last() const
    {
        return Calendar->GetCount() ? Calendar->GetEntry(Calendar->GetCount() - 1) : nullptr;
    }

    // Declared before Editor and so destroyed after it, because the editor is given a pointer to
    // this phone. Calendar belongs to the phone and is not freed here.
    std::unique_ptr<TEditorTestPhone> Phone;
    TSymbianCalendar *Calendar = nullptr;
    std::unique_ptr<TCalendarEditorForm> Editor;
    QStringList Boxes;
};

// ---- which controls a kind shows ----

struct TEditorLayoutCase
{
    // It becomes part of the test's name, which allows letters and digits but no spaces.
    const char *Name;
    int Model;
    int Kind;
    // The controls of Watched that are shown; the others are hidden.
    QStringList Shown;
    // The anniversaries of the non-UIQ family replace it with "Occasion:"; the UIQ one keeps
    // "Subject:".
    const char *SubjectLabel = "Subject:";
};

// A watched name that a case does not list under Shown must be hidden. Adding a name here
// therefore changes what the cases of this family demand.
const QStringList UIQWatched = {"EditStartTime", "EditEndDate", "EditEndTime", "PanelEndDate",
                                "CheckRecurrence", "lblRecur", "BtnRecur"};
const QStringList NokiaWatched = {"EditStartTime", "PanelEndDate", "EditEndTime", "PanelLocation",
                                  "PanelText", "PanelAlarm", "PanelRecurrence"};
// The panels are listed from top to bottom, and the check that they close up relies on this order.
const QStringList UIQPanels = {"PanelEventType", "PanelStartDate", "PanelEndDate", "PanelSubjectLocation",
                               "PanelText", "PanelMore"};
const QStringList NokiaPanels = {"PanelEventType", "PanelStartDate", "PanelEndDate", "PanelSubject",
                                 "PanelLocation", "PanelText", "PanelAlarm", "PanelRecurrence", "PanelButtons"};

class CalendarEditorLayoutTest : public CalendarEditorsTest,
                                 public ::testing::WithParamInterface<TEditorLayoutCase>
{
};

TEST_P(CalendarEditorLayoutTest, ShowsTheKindsControlsAndClosesUpItsPanels)
{
    const TEditorLayoutCase &c = GetParam();
    MakePhone(c.Model);
    Open(c.Kind);
    const bool uiq = IsUIQModel(c.Model);
    for (const QString &name : uiq ? UIQWatched : NokiaWatched) {
        QWidget *control = Child<QWidget>(name.toLatin1().constData());
        ASSERT_NE(control, nullptr);
        // Visibility is asked relative to the editor, so the answer depends on what the form hid
        // and not on whether the window itself is on screen.
        EXPECT_EQ(control->isVisibleTo(Editor.get()), c.Shown.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(C().LabelSubjectOccasion->text(), QLatin1String(c.SubjectLabel));
    // The visible panels stand one under the other, with no room between.
    QWidget *previous = nullptr;
    for (const QString &name : uiq ? UIQPanels : NokiaPanels) {
        QWidget *panel = Child<QWidget>(name.toLatin1().constData());
        // Hidden panels are passed over without becoming the previous one, so a visible panel is
        // measured against the last visible one above it.
        if (!panel->isVisibleTo(Editor.get()))
            continue;
        if (previous) {
            // bottom() of a QRect is its last pixel row, so the next panel starts one further down
            // when there is no gap.
            EXPECT_EQ(panel->y(), previous->geometry().bottom() + 1) << name.toStdString();
        }
        previous = panel;
    }
    // The end's date and time stand under the start's.
    const auto left = [this](const char *name) { return Child<QWidget>(name)->mapTo(Editor.get(), QPoint()).x(); };
    const std::pair<const char *, const char *> columns[] = {{"EditStartDate", "EditEndDate"},
                                                             {"EditStartTime", "EditEndTime"}};
    for (const auto &[start, end] : columns) {
        if (Child<QWidget>(start)->isVisibleTo(Editor.get()) && Child<QWidget>(end)->isVisibleTo(Editor.get())) {
            EXPECT_EQ(left(end), left(start)) << end;
        }
    }
    // The fields of the captioned rows start at one left edge, whatever
    // their captions.
    const int edge = left("EditType");
    for (const char *field : {"EditStartDate", "EditEndDate", "EditSubject", "EditLocation"}) {
        if (Child<QWidget>(field)->isVisibleTo(Editor.get())) {
            EXPECT_EQ(left(field), edge) << field;
        }
    }
}

// The cases differ where the families do. A UIQ 2 appointment shows the end panel without an end
// date, while UIQ 3 has the date as well. A UIQ 2 all-day event has no recurrence controls. A UIQ
// 3 anniversary has the box but no button or label, since its rule is fixed when it is saved. A
// Series 60 meeting lacks the text panel that Symbian 9 and Series 80 show.
INSTANTIATE_TEST_SUITE_P(
    ByKindAndFamily, CalendarEditorLayoutTest,
    ::testing::Values(
        TEditorLayoutCase{"UIQ2Appointment", Models::UIQ2, cekAppointment,
                          {"EditStartTime", "EditEndTime", "PanelEndDate", "CheckRecurrence", "lblRecur", "BtnRecur"}},
        TEditorLayoutCase{"UIQ3Appointment", Models::UIQ3, cekAppointment,
                          {"EditStartTime", "EditEndDate", "EditEndTime", "PanelEndDate", "CheckRecurrence",
                           "lblRecur", "BtnRecur"}},
        TEditorLayoutCase{"UIQ2Reminder", Models::UIQ2, cekReminder,
                          {"EditStartTime", "CheckRecurrence", "lblRecur", "BtnRecur"}},
        TEditorLayoutCase{"UIQ2AllDayEvent", Models::UIQ2, cekAllDayEvent, {"EditEndDate", "PanelEndDate"}},
        TEditorLayoutCase{"UIQ3AllDayEvent", Models::UIQ3, cekAllDayEvent,
                          {"EditEndDate", "PanelEndDate", "CheckRecurrence", "lblRecur", "BtnRecur"}},
        TEditorLayoutCase{"UIQ3Anniversary", Models::UIQ3, cekAnniversary, {"CheckRecurrence"}},
        TEditorLayoutCase{"Series60Meeting", Models::S60, cekMeeting,
                          {"EditStartTime", "PanelEndDate", "EditEndTime", "PanelLocation", "PanelAlarm",
                           "PanelRecurrence"}},
        TEditorLayoutCase{"Symbian9Meeting", Models::S60Third, cekMeeting,
                          {"EditStartTime", "PanelEndDate", "EditEndTime", "PanelLocation", "PanelText",
                           "PanelAlarm", "PanelRecurrence"}},
        TEditorLayoutCase{"Series80Meeting", EditorsSeries80, cekMeeting,
                          {"EditStartTime", "PanelEndDate", "EditEndTime", "PanelLocation", "PanelText",
                           "PanelAlarm", "PanelRecurrence"}},
        TEditorLayoutCase{"Series60Memo", Models::S60, cekMemo, {"PanelEndDate"}},
        TEditorLayoutCase{"Symbian9Memo", Models::S60Third, cekMemo, {"PanelEndDate"}},
        TEditorLayoutCase{"Series80Memo", EditorsSeries80, cekMemo,
                          {"PanelEndDate", "PanelLocation", "PanelText", "PanelAlarm"}},
        TEditorLayoutCase{"Series60Anniversary", Models::S60, cekAnniversary, {"PanelAlarm"}, "Occasion:"},
        TEditorLayoutCase{"Series80Anniversary", EditorsSeries80, cekAnniversary, {"PanelText", "PanelAlarm"},
                          "Occasion:"}),
    [](const ::testing::TestParamInfo<TEditorLayoutCase> &info) { return std::string(info.param.Name); });

TEST_F(CalendarEditorsTest, TheTypeListOffersTheFamilysKindsAndOnlyForANewEntry)
{
    for (const auto &[model, count] : {std::pair{Models::UIQ2, 3}, std::pair{Models::UIQ3, 4},
                                       std::pair{Models::S60, 3}}) {
        MakePhone(model);
        // The family's own default kind stands for an unrecognised one, and it is the first item
        // of the list.
        Open(FamilyEntryKind(cekUnrecognised, model));
        EXPECT_EQ(C().EditType->count(), count) << model;
        EXPECT_TRUE(C().EditType->isEnabled());
        EXPECT_EQ(C().EditType->currentIndex(), 0);
    }
    // From here on the phone is the last one of the loop, Series 60, whose third item is the
    // anniversary.
    EXPECT_EQ(C().EditType->itemText(2), S("Anniversary"));
    EXPECT_EQ(C().EditType->itemData(2).toInt(), cekAnniversary);
    EXPECT_EQ(C().EditType->itemData(2, EntryTypeImageRole).toInt(), 19);
    T7650CalendarBasicEntry *entry = AddEntry(cekMemo, S("Dentist"), EditorsAt(2024, 5, 3), EditorsAt(2024, 5, 3));
    // A meeting is asked for but the entry is a memo: the list shows the memo, item 1, and is
    // locked because an existing entry cannot change its kind.
    Open(cekMeeting, entry);
    EXPECT_FALSE(C().EditType->isEnabled());
    EXPECT_EQ(C().EditType->currentIndex(), 1);
}

// The position in the list and the kind stored with the item must match. The anniversary is item 3
// on UIQ 3 but item 2 on Series 60, so code must go by the stored kind and not by the position.
TEST_F(CalendarEditorsTest, EachKindOpensOnItsOwnTypeItem)
{
    const struct
    {
        int Model;
        QList<int> Kinds;
    } families[] = {
        {Models::UIQ3, {cekAppointment, cekReminder, cekAllDayEvent, cekAnniversary}},
        {Models::S60, {cekMeeting, cekMemo, cekAnniversary}},
    };
    for (const auto &family : families) {
        MakePhone(family.Model);
        for (int item = 0; item < family.Kinds.size(); ++item) {
            Open(family.Kinds[item]);
            EXPECT_EQ(C().EditType->currentIndex(), item) << family.Model << " item " << item;
            EXPECT_EQ(C().EditType->itemData(item).toInt(), family.Kinds[item]) << family.Model << " item " << item;
        }
    }
}

TEST_F(CalendarEditorsTest, ChoosingAnotherTypeRetypesTheNewEntry)
{
    MakePhone(Models::UIQ3);
    Open(cekAppointment);
    // Item 3 is the anniversary on UIQ 3. The choice must reach the working copy and the layout as
    // well as the list, so all three are checked.
    C().EditType->setCurrentIndex(3);
    EXPECT_EQ(Editor->EntryKind, cekAnniversary);
    EXPECT_EQ(Editor->WorkEntry->GetEntryKind(), cekAnniversary);
    EXPECT_FALSE(C().EditStartTime->isVisibleTo(Editor.get()));
}

TEST_F(CalendarEditorsTest, AlarmAndRecurrenceFieldsFollowTheirBoxes)
{
    MakePhone(Models::S60);
    Open(cekMeeting);
    EXPECT_FALSE(C().EditAlarmDate->isEnabled());
    EXPECT_FALSE(C().BtnRecur->isEnabled());
    // click() is used because it acts as a user's press does and emits clicked; setting the state
    // from code would not.
    C().CheckAlarm->click();
    C().CheckRecurrence->click();
    EXPECT_TRUE(C().EditAlarmDate->isEnabled());
    EXPECT_TRUE(C().EditAlarmTime->isEnabled());
    EXPECT_TRUE(C().BtnSetAlarmTime->isEnabled());
    EXPECT_TRUE(C().BtnRecur->isEnabled());
    EXPECT_TRUE(Editor->Repeating);
}

TEST_F(CalendarEditorsTest, EveryControlHasAName)
{
    // One model for each of the two form classes.
    for (int model : {Models::UIQ3, EditorsSeries80}) {
        MakePhone(model);
        Open(IsUIQModel(model) ? cekAppointment : cekMeeting);
        C().BtnText->click();
        // Comparing with an empty list makes a failure print the names of the controls at fault.
        EXPECT_EQ(UnnamedControls(*Editor), QStringList()) << model;
        // F1 in any of its controls shows the editors' help topic.
        EXPECT_EQ(HelpContextAt(C().EditStartDate), 42100) << model;
    }
}

// ---- loading ----

TEST_F(CalendarEditorsTest, ANewEntryStartsNowWithTheAlarmFiveMinutesBefore)
{
    MakePhone(Models::S60);
    // The clock is read before and after opening, since the editor takes the time somewhere in
    // between. The start drops its seconds and can lie up to a minute before the first reading,
    // hence the 60 seconds of room below.
    const QDateTime before = QDateTime::currentDateTime();
    Open(cekMeeting);
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(Editor->windowTitle(), S("New event"));
    const QTime start = C().EditStartTime->time();
    EXPECT_EQ(start.second(), 0);
    EXPECT_GE(QDateTime(C().EditStartDate->date(), start), before.addSecs(-60));
    EXPECT_LE(QDateTime(C().EditStartDate->date(), start), after);
    EXPECT_EQ(C().EditEndTime->time(), start);
    EXPECT_EQ(C().EditAlarmDate->date(), C().EditStartDate->date());
    // An alarm time is prepared five minutes ahead even though the alarm box is still unticked.
    EXPECT_EQ(C().EditAlarmTime->time(), start.addSecs(-5 * 60));
    EXPECT_FALSE(C().CheckAlarm->isChecked());
    EXPECT_FALSE(Editor->TextUnfolded());
}

TEST_F(CalendarEditorsTest, ASubjectsLineBreaksShowAsTheFieldCanHoldThem)
{
    // The text mixes a paragraph separator with a carriage return and line feed pair, so both
    // forms of line break are covered.
    const QString text = QStringLiteral("Lunch") + QChar(0x2029) + QStringLiteral("with Ann\r\nat noon");
    MakePhone(Models::S60);
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, text, EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13));
    Open(cekMeeting, meeting);
    EXPECT_EQ(Editor->windowTitle(), S("Edit event"));
    // The single-line field turns each break into one space; the pair counts as one break and does
    // not leave two spaces.
    EXPECT_EQ(Child<QLineEdit>("EditSubject")->text(), S("Lunch with Ann at noon"));
    MakePhone(Models::UIQ3);
    T7650CalendarBasicEntry *appointment =
        AddEntry(cekAppointment, text, EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13));
    Open(cekAppointment, appointment);
    EXPECT_EQ(Child<QPlainTextEdit>("EditSubject")->toPlainText(), S("Lunch\nwith Ann\nat noon"));
    // The multi-line field holds plain line feeds, while SubjectText gives the breaks back as
    // pairs.
    EXPECT_EQ(Editor->SubjectText(), S("Lunch\r\nwith Ann\r\nat noon"));
}

TEST_F(CalendarEditorsTest, AnExistingEntryShowsItsAlarmAndRecurrence)
{
    MakePhone(Models::S60);
    T7650CalendarBasicEntry *entry =
        AddEntry(cekMeeting, S("Standup"), EditorsAt(2024, 6, 3, 12), EditorsAt(2024, 6, 3, 12, 15));
    entry->IsRepeating = true;
    // Type 2 with an interval of 2 is what the label below spells out as weekly, every 2 weeks.
    entry->Recurrence = 2;
    entry->Interval = 2;
    entry->HasAlarm = true;
    // The alarm lies on the day before the start, so the check shows that its date is loaded from
    // the entry and not derived from the start.
    entry->SetAlarmDateTime(EditorsAt(2024, 6, 2, 11, 45));
    Open(cekMeeting, entry);
    EXPECT_EQ(C().EditStartDate->date(), QDate(2024, 6, 3));
    EXPECT_EQ(C().EditStartTime->time(), QTime(12, 0));
    EXPECT_EQ(C().EditEndTime->time(), QTime(12, 15));
    EXPECT_TRUE(C().CheckAlarm->isChecked());
    EXPECT_EQ(C().EditAlarmDate->date(), QDate(2024, 6, 2));
    EXPECT_EQ(C().EditAlarmTime->time(), QTime(11, 45));
    EXPECT_TRUE(C().EditAlarmDate->isEnabled());
    EXPECT_TRUE(C().CheckRecurrence->isChecked());
    EXPECT_TRUE(C().BtnRecur->isEnabled());
    EXPECT_EQ(C().lblRecur->text(), S("Weekly. Every 2 week(s)."));
    // The entry has no note, so the text panel stays folded.
    EXPECT_FALSE(Editor->TextUnfolded());
}

TEST_F(CalendarEditorsTest, AnEntryWithANoteOpensUnfolded)
{
    MakePhone(Models::UIQ3);
    T7650CalendarBasicEntry *entry =
        AddEntry(cekAppointment, S("Review"), EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13));
    // A note that is not empty opens the panel at once, so it cannot be overlooked. Its paragraph
    // separator appears in the field as a line feed.
    entry->NotesText = QStringLiteral("Bring") + QChar(0x2029) + QStringLiteral("slides");
    Open(cekAppointment, entry);
    EXPECT_TRUE(Editor->TextUnfolded());
    EXPECT_EQ(C().PanelText->height(), UnfoldedTextPanelHeight);
    EXPECT_EQ(C().EditText->toPlainText(), S("Bring\nslides"));
    const int unfolded = Editor->height();
    C().BtnText->click();
    EXPECT_FALSE(Editor->TextUnfolded());
    EXPECT_EQ(C().PanelText->height(), FoldedTextPanelHeight);
    // The window shrinks with the panel instead of leaving an empty area.
    EXPECT_LT(Editor->height(), unfolded);
}

// ---- saving ----

TEST_F(CalendarEditorsTest, AUIQ2AllDayEventNeverRepeats)
{
    MakePhone(Models::UIQ2);
    OpenAt(cekAllDayEvent, EditorsAt(2024, 5, 3), EditorsAt(2024, 5, 4), EditorsAt(2024, 5, 3));
    // Set directly, because this kind shows no recurrence box on UIQ 2. Saving must drop the
    // repeat even when the field says otherwise.
    Editor->Repeating = true;
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    EXPECT_FALSE(Last()->IsRepeating);
    EXPECT_FALSE(Last()->RepeatForever);
    EXPECT_EQ(Editor->result(), QDialog::Accepted);
}

TEST_F(CalendarEditorsTest, AUIQ3AnniversaryThatRepeatsIsYearlyForEver)
{
    MakePhone(Models::UIQ3);
    OpenAt(cekAnniversary, EditorsAt(2024, 7, 14), EditorsAt(2024, 7, 14), EditorsAt(2024, 7, 14));
    C().CheckRecurrence->click();
    ASSERT_TRUE(Editor->Repeating);
    // These three settings contradict a yearly endless repeat on purpose: saving must replace the
    // type by 5, turn on the endless repeat and put its fixed end date in place of 2030.
    Editor->RecurrenceType = 1;
    Editor->RepeatForever = false;
    Editor->RepEndDate = EditorsAt(2030, 1, 1);
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    T7650CalendarBasicEntry *saved = Last();
    EXPECT_EQ(saved->GetEntryKind(), cekAnniversary);
    EXPECT_TRUE(saved->IsRepeating);
    EXPECT_EQ(saved->Recurrence, 5);
    EXPECT_TRUE(saved->RepeatForever);
    EXPECT_EQ(saved->RepEndDate, 73415.0);
}

TEST_F(CalendarEditorsTest, AnAnniversaryOfTheOtherFamiliesIsAlwaysYearlyForEver)
{
    MakePhone(Models::S60);
    OpenAt(cekAnniversary, EditorsAt(2024, 7, 14), EditorsAt(2024, 7, 14), EditorsAt(2024, 7, 14));
    // Unlike on UIQ 3, the box does not count here: an anniversary is saved as repeating even with
    // Repeating off, and the interval of 3 goes back to 1.
    Editor->Repeating = false;
    Editor->RecurrenceType = 1;
    Editor->Interval = 3;
    Editor->RepeatForever = false;
    Editor->RepEndDate = EditorsAt(2030, 1, 1);
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    T7650CalendarBasicEntry *saved = Last();
    EXPECT_TRUE(saved->IsRepeating);
    EXPECT_EQ(saved->Recurrence, 5);
    EXPECT_EQ(saved->Interval, 1);
    EXPECT_TRUE(saved->RepeatForever);
    EXPECT_EQ(saved->RepEndDate, 73415.0);
}

TEST_F(CalendarEditorsTest, AMeetingOverMidnightSavesWithoutItsRecurrence)
{
    MakePhone(Models::S60);
    // From 22:00 to 01:00 the next day, so start and end fall on different dates, which a
    // repeating entry may not have.
    OpenAt(cekMeeting, EditorsAt(2024, 6, 1, 22), EditorsAt(2024, 6, 2, 1), EditorsAt(2024, 6, 1, 21, 55));
    C().CheckRecurrence->click();
    ASSERT_TRUE(Editor->Repeating);
    Save();
    EXPECT_EQ(Boxes, QStringList{S("Recurrence option valid only when entry has same start and end date")});
    // The message does not stop the save: the meeting is stored with its times as entered, and the
    // recurrence alone is lost.
    ASSERT_EQ(Calendar->GetCount(), 1);
    EXPECT_FALSE(Last()->IsRepeating);
    EXPECT_EQ(Last()->GetStartDate(), EditorsAt(2024, 6, 1, 22));
    EXPECT_EQ(Last()->GetEndDate(), EditorsAt(2024, 6, 2, 1));
}

TEST_F(CalendarEditorsTest, AMemoKeepsWholeDays)
{
    MakePhone(Models::S60);
    // Three days with a time of 15:40 at both ends; the stored dates must be midnight of the 3rd
    // and of the 5th.
    OpenAt(cekMemo, EditorsAt(2024, 5, 3, 15, 40), EditorsAt(2024, 5, 5, 15, 40), EditorsAt(2024, 5, 3, 15, 35));
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    // The cast reaches the date fields of the event class itself, so the stored values are checked
    // and not what the getters make of them.
    auto *memo = dynamic_cast<T7650CalendarEvent *>(Last());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->StartDate, EditorsAt(2024, 5, 3));
    EXPECT_EQ(memo->EndDate, EditorsAt(2024, 5, 5));
}

TEST_F(CalendarEditorsTest, SavingWritesTheFieldsIntoTheSameEntry)
{
    MakePhone(Models::S60);
    T7650CalendarBasicEntry *entry =
        AddEntry(cekMeeting, S("Review"), EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13));
    // Cleared first, so that the flag found after saving can come from nothing but the save.
    entry->SetChanged(false);
    Open(cekMeeting, entry);
    Child<QLineEdit>("EditSubject")->setText(S("Review of the plan"));
    C().EditLocation->setText(S("Room 4"));
    C().EditText->setPlainText(S("Bring\nslides"));
    C().EditEndTime->setTime(QTime(14, 30));
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    // The same object must still be in the calendar: editing writes into the entry and does not
    // replace it.
    EXPECT_EQ(Calendar->GetEntry(0), entry);
    EXPECT_EQ(entry->GetText(), S("Review of the plan"));
    EXPECT_EQ(entry->Location, S("Room 4"));
    // Line feeds from the field are stored as carriage return and line feed pairs.
    EXPECT_EQ(entry->NotesText, S("Bring\r\nslides"));
    EXPECT_EQ(entry->GetEndDate(), EditorsAt(2024, 6, 1, 14, 30));
    EXPECT_TRUE(entry->GetChanged());
}

TEST_F(CalendarEditorsTest, ANewEntryEqualToOneHeldAddsNothingAndRestoresADeletedOne)
{
    MakePhone(Models::S60);
    T7650CalendarBasicEntry *held =
        AddEntry(cekMeeting, S("Dentist"), EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13));
    // The first round saves a twin of an entry that is present, the second a twin of one that was
    // deleted. Deleting marks the entry and keeps the object, so the second save can clear the
    // mark instead of adding a second entry.
    for (bool deleted : {false, true}) {
        if (deleted)
            Calendar->DeleteEntry(held);
        OpenAt(cekMeeting, EditorsAt(2024, 6, 1, 12), EditorsAt(2024, 6, 1, 13), EditorsAt(2024, 6, 1, 11, 55));
        Editor->SetSubjectControl(S("Dentist"));
        Save();
        EXPECT_EQ(Calendar->GetCount(), 1) << deleted;
        EXPECT_FALSE(held->Deleted) << deleted;
    }
}

TEST_F(CalendarEditorsTest, SavingKeepsTheCancelledDaysThatTheRuleStillHas)
{
    // Weekly on Mondays from Monday 3 June 2024, 10:00-11:00; the user
    // cancelled 10 and 17 June, and the phone also keeps Wednesday 12 June.
    const qint32 june10 = qint32(EditorsAt(2024, 6, 10));
    const qint32 june12 = qint32(EditorsAt(2024, 6, 12));
    const qint32 june17 = qint32(EditorsAt(2024, 6, 17));
    // Editing the subject leaves the list alone, even 12 June, which is no Monday. A change to the
    // times or the rule tests each day again. A later start time loses the 12th. A start on 11
    // June also loses the 10th, which now lies before it. Every second week from 3 June comes to
    // the 17th but skips the 10th. Without a repeat nothing is left.
    const struct
    {
        const char *name;
        std::function<void(TCalendarEditorForm &)> edit;
        QList<qint32> kept;
    } cases[] = {
        {"subject only", [](TCalendarEditorForm &e) { e.SetSubjectControl(S("Standup, room 4")); },
         {june10, june12, june17}},
        {"start time", [](TCalendarEditorForm &e) { e.Controls().EditStartTime->setTime(QTime(11, 0)); }, {june10, june17}},
        {"start date", [](TCalendarEditorForm &e) { e.Controls().EditStartDate->setDate(QDate(2024, 6, 11)); }, {june17}},
        {"every second week", [](TCalendarEditorForm &e) { e.Interval = 2; }, {june17}},
        {"repeat ends", [](TCalendarEditorForm &e) {
             // Both fields are needed for a repeat with an end. Ending on 12 June keeps the 10th,
             // while the 17th falls behind the end.
             e.RepeatForever = false;
             e.RepEndDate = EditorsAt(2024, 6, 12);
         }, {june10}},
        {"no longer repeats", [](TCalendarEditorForm &e) { e.Controls().CheckRecurrence->click(); }, {}},
    };
    for (int model : {Models::S60, Models::UIQ3}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (model == Models::S60 ? ", other families" : ", UIQ"));
            MakePhone(model);
            const int kind = IsUIQModel(model) ? cekAppointment : cekMeeting;
            T7650CalendarBasicEntry *entry =
                AddEntry(kind, S("Standup"), EditorsAt(2024, 6, 3, 10), EditorsAt(2024, 6, 3, 11));
            entry->IsRepeating = true;
            entry->Recurrence = 2;
            std::unique_ptr<TRecDay> monday = entry->RecDays.NewDay();
            // Day 1 is Monday, the weekday of 3 June 2024.
            monday->Day = 1;
            entry->RecDays.AddDay(std::move(monday));
            for (const qint32 day : {june10, june12, june17})
                entry->Exceptions.Add(day);
            entry->HasExceptions = true;
            Open(kind, entry);
            c.edit(*Editor);
            Save();
            EXPECT_EQ(entry->Exceptions.Values(), c.kept);
            // The flag has to agree with the list after saving, so an emptied list must clear it.
            EXPECT_EQ(entry->HasExceptions, !c.kept.isEmpty());
        }
    }
}

// ---- the alarm check ----

struct TAlarmCheckCase
{
    const char *Name;
    int Model;
    int Kind;
    TDateTime Start;
    TDateTime Alarm;
    bool Passes;
};

class CalendarEditorAlarmTest : public CalendarEditorsTest, public ::testing::WithParamInterface<TAlarmCheckCase>
{
};

// The entry ends when it starts, so nothing but the alarm can stop the save. A refusal shows one
// message, leaves the editor open and adds nothing to the calendar.
TEST_P(CalendarEditorAlarmTest, RefusesAnAlarmAfterTheStart)
{
    const TAlarmCheckCase &c = GetParam();
    MakePhone(c.Model);
    OpenAt(c.Kind, c.Start, c.Start, c.Alarm);
    C().CheckAlarm->click();
    Save();
    EXPECT_EQ(Editor->result() == QDialog::Accepted, c.Passes);
    EXPECT_EQ(Calendar->GetCount(), c.Passes ? 1 : 0);
    EXPECT_EQ(Boxes, c.Passes ? QStringList() : QStringList{S("Alarm is set for later than the entry starts!")});
}

// Kinds with a time are compared to the minute: an alarm at 10:00 passes for a 10:00 start, 10:01
// does not. Anniversaries and all-day events are compared by day, so 23:59 on the day passes and
// the next midnight is refused. The memo is not checked and passes with an alarm eight days late.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarEditorAlarmTest,
    ::testing::Values(
        TAlarmCheckCase{"ReminderAtItsStart", Models::UIQ3, cekReminder, EditorsAt(2024, 6, 1, 10),
                        EditorsAt(2024, 6, 1, 10), true},
        TAlarmCheckCase{"MeetingAMinuteLate", Models::S60, cekMeeting, EditorsAt(2024, 6, 1, 10),
                        EditorsAt(2024, 6, 1, 10, 1), false},
        TAlarmCheckCase{"AnniversaryAtTheLastMinute", Models::S60, cekAnniversary, EditorsAt(2024, 6, 1),
                        EditorsAt(2024, 6, 1, 23, 59), true},
        TAlarmCheckCase{"AnniversaryNextDay", Models::S60, cekAnniversary, EditorsAt(2024, 6, 1),
                        EditorsAt(2024, 6, 2), false},
        TAlarmCheckCase{"UIQAllDayEventNextDay", Models::UIQ3, cekAllDayEvent, EditorsAt(2024, 6, 1),
                        EditorsAt(2024, 6, 2), false},
        TAlarmCheckCase{"MemoAnyTime", EditorsSeries80, cekMemo, EditorsAt(2024, 6, 1), EditorsAt(2024, 6, 9), true}),
    [](const ::testing::TestParamInfo<TAlarmCheckCase> &info) { return std::string(info.param.Name); });

// ---- the coupling of the date fields ----

TEST_F(CalendarEditorsTest, MovingTheStartDateMovesEndAndAlarm)
{
    MakePhone(Models::S60);
    OpenAt(cekMeeting, EditorsAt(2024, 6, 1, 10), EditorsAt(2024, 6, 2, 11), EditorsAt(2024, 5, 31, 9));
    // The start moves three days, from the 1st to the 4th. End and alarm move by the same three
    // days, 2 to 5 June and 31 May to 3 June, which keeps their distance; the times of day stay.
    C().EditStartDate->setDate(QDate(2024, 6, 4));
    EXPECT_EQ(C().EditEndDate->date(), QDate(2024, 6, 5));
    EXPECT_EQ(C().EditAlarmDate->date(), QDate(2024, 6, 3));
    EXPECT_EQ(Editor->WorkEntry->GetStartDate(), EditorsAt(2024, 6, 4, 10));
    EXPECT_EQ(Editor->WorkEntry->GetEndDate(), EditorsAt(2024, 6, 5, 11));
}

TEST_F(CalendarEditorsTest, MovingTheStartTimeMovesEndAndAlarmTimes)
{
    for (int model : {Models::UIQ3, Models::S60}) {
        MakePhone(model);
        OpenAt(IsUIQModel(model) ? cekAppointment : cekMeeting, EditorsAt(2024, 6, 1, 10),
               EditorsAt(2024, 6, 1, 11), EditorsAt(2024, 6, 1, 9, 45));
        // The start moves 90 minutes, so the alarm goes from 09:45 to 11:15 and the end from 11:00
        // to 12:30.
        C().EditStartTime->setTime(QTime(11, 30));
        EXPECT_EQ(C().EditAlarmTime->time(), QTime(11, 15)) << model;
        EXPECT_EQ(C().EditEndTime->time(), QTime(12, 30)) << model;
        EXPECT_EQ(Editor->WorkEntry->GetStartDate(), EditorsAt(2024, 6, 1, 11, 30)) << model;
        EXPECT_EQ(Editor->WorkEntry->GetEndDate(), EditorsAt(2024, 6, 1, 12, 30)) << model;
    }
}

struct TEndTimeCase
{
    const char *Name;
    int Model;
    // The day in June 2024 on which the entry ends; it starts on the 1st at 10:00.
    int EndDay;
    QTime Expected;
};

class CalendarEditorEndTimeTest : public CalendarEditorsTest, public ::testing::WithParamInterface<TEndTimeCase>
{
};

// An end time of 09:00 is earlier than the start time of 10:00. The UIQ editor compares the times
// alone and corrects it even when the entry ends a day later. The other editor takes the dates
// into account, so 09:00 on 2 June stands.
TEST_P(CalendarEditorEndTimeTest, AnEndBeforeTheStartGoesBackToTheStart)
{
    const TEndTimeCase &c = GetParam();
    MakePhone(c.Model);
    OpenAt(IsUIQModel(c.Model) ? cekAppointment : cekMeeting, EditorsAt(2024, 6, 1, 10),
           EditorsAt(2024, 6, c.EndDay, 11), EditorsAt(2024, 6, 1, 9));
    C().EditEndTime->setTime(QTime(9, 0));
    EXPECT_EQ(C().EditEndTime->time(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarEditorEndTimeTest,
    ::testing::Values(TEndTimeCase{"UIQSameDay", Models::UIQ3, 1, QTime(10, 0)},
                      TEndTimeCase{"UIQLaterDay", Models::UIQ3, 2, QTime(10, 0)},
                      TEndTimeCase{"OtherSameDay", Models::S60, 1, QTime(10, 0)},
                      TEndTimeCase{"OtherLaterDay", Models::S60, 2, QTime(9, 0)}),
    [](const ::testing::TestParamInfo<TEndTimeCase> &info) { return std::string(info.param.Name); });

TEST_F(CalendarEditorsTest, DatesPickedOnTheWrongSideOfTheStartBecomeTheStart)
{
    MakePhone(Models::S60);
    OpenAt(cekMeeting, EditorsAt(2024, 6, 10, 10), EditorsAt(2024, 6, 10, 11), EditorsAt(2024, 6, 10, 9));
    // Emitting the popup calendar's signal plays a pick with the mouse, which is checked against
    // the start. Setting the date from code would take the unchecked way, as the end of this test
    // shows.
    Q_EMIT C().EditEndDate->calendarWidget()->clicked(QDate(2024, 6, 8));
    EXPECT_EQ(C().EditEndDate->date(), QDate(2024, 6, 10));
    // For the alarm the wrong side is after the start, for the end it is before it.
    Q_EMIT C().EditAlarmDate->calendarWidget()->clicked(QDate(2024, 6, 12));
    EXPECT_EQ(C().EditAlarmDate->date(), QDate(2024, 6, 10));
    // Dates on the right side are taken as picked; typed dates are not
    // checked.
    Q_EMIT C().EditEndDate->calendarWidget()->clicked(QDate(2024, 6, 12));
    EXPECT_EQ(C().EditEndDate->date(), QDate(2024, 6, 12));
    C().EditEndDate->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(C().EditEndDate->date(), QDate(2024, 6, 1));
}

// The end is set to 1850 and the start then moves one day on. The end follows by one day, but
// counted from 10 May of the lowest year, which gives 11 May 1980, or 1900 on the Symbian 9 model.
TEST_F(CalendarEditorsTest, AnEndDateBeforeTheLowestYearCountsFromThatYear)
{
    for (const auto &[model, year] :
         {std::pair{Models::UIQ3, 1980}, std::pair{Models::S60, 1980}, std::pair{Models::S60Third, 1900}}) {
        MakePhone(model);
        OpenAt(IsUIQModel(model) ? cekAppointment : cekMeeting, EditorsAt(2024, 5, 10, 10),
               EditorsAt(2024, 5, 10, 11), EditorsAt(2024, 5, 10, 9));
        C().EditEndDate->setDate(QDate(1850, 5, 10));
        C().EditStartDate->setDate(QDate(2024, 5, 11));
        EXPECT_EQ(C().EditEndDate->date(), QDate(year, 5, 11)) << model;
    }
}

// ---- the buttons ----

TEST_F(CalendarEditorsTest, AYearlyRecurrenceMovesTheStartAndTheDatesFollow)
{
    MakePhone(Models::S60);
    // The alarm is one day before the start, as 2024 has a 29 February; that distance is what the
    // later check relies on.
    OpenAt(cekMeeting, EditorsAt(2024, 3, 1, 10, 30), EditorsAt(2024, 3, 1, 11, 30), EditorsAt(2024, 2, 29, 10));
    // The recurrence button is disabled until the box is ticked, and clicking a disabled button
    // does nothing.
    C().CheckRecurrence->click();
    // The function takes the place of running the modal form: it sets the form's controls and
    // returns the result a user's OK would give.
    SetRecurFormRunner([](TRecurForm &form) {
        form.findChild<QRadioButton *>(QStringLiteral("rbYearly"))->click();
        form.findChild<QRadioButton *>(QStringLiteral("rbRecurYear"))->setChecked(true);
        form.findChild<QSpinBox *>(QStringLiteral("edDayOfMonth2"))->setValue(14);
        // The months are counted from 0, so index 6 is July.
        form.findChild<QComboBox *>(QStringLiteral("cbMonthOfYear1"))->setCurrentIndex(6);
        return int(QDialog::Accepted);
    });
    C().BtnRecur->click();
    // The rule names 14 July, so the start leaves 1 March for it and keeps its time of day. The
    // end stays on the start's day and the alarm one day ahead of it, on the 13th.
    EXPECT_EQ(C().EditStartDate->date(), QDate(2024, 7, 14));
    EXPECT_EQ(C().EditStartTime->time(), QTime(10, 30));
    EXPECT_EQ(C().EditEndDate->date(), QDate(2024, 7, 14));
    EXPECT_EQ(C().EditAlarmDate->date(), QDate(2024, 7, 13));
    EXPECT_EQ(Editor->WorkEntry->GetStartDate(), EditorsAt(2024, 7, 14, 10, 30));
    EXPECT_TRUE(C().CheckRecurrence->isChecked());
    EXPECT_EQ(C().lblRecur->text(), S("Yearly. Every 1 year(s)."));
    Save();
    ASSERT_EQ(Calendar->GetCount(), 1);
    EXPECT_TRUE(Last()->IsRepeating);
    EXPECT_EQ(Last()->Recurrence, 5);
}

TEST_F(CalendarEditorsTest, CancellingTheRecurrenceUnticksItsBox)
{
    MakePhone(Models::S60);
    OpenAt(cekMeeting, EditorsAt(2024, 3, 1, 10), EditorsAt(2024, 3, 1, 11), EditorsAt(2024, 3, 1, 9));
    C().CheckRecurrence->click();
    ASSERT_TRUE(Editor->Repeating);
    // Leaving the form without OK gives up the recurrence as a whole: the box is unticked, the
    // button disabled and the label emptied, while the start date stays where it was.
    SetRecurFormRunner([](TRecurForm &) { return int(QDialog::Rejected); });
    C().BtnRecur->click();
    EXPECT_FALSE(Editor->Repeating);
    EXPECT_FALSE(C().CheckRecurrence->isChecked());
    EXPECT_FALSE(C().BtnRecur->isEnabled());
    EXPECT_EQ(C().lblRecur->text(), QString());
    EXPECT_EQ(C().EditStartDate->date(), QDate(2024, 3, 1));
}

TEST_F(CalendarEditorsTest, ALeadTimeWritesTheAlarmAndTheWorkingCopyFollows)
{
    MakePhone(Models::UIQ3);
    // The start is ten minutes after midnight, so a lead time of 15 minutes crosses into the day
    // before: 23:55 on 29 February.
    OpenAt(cekAppointment, EditorsAt(2024, 3, 1, 0, 10), EditorsAt(2024, 3, 1, 1), EditorsAt(2024, 3, 1));
    // The box comes first, because the button for the lead time is disabled without it.
    C().CheckAlarm->click();
    C().BtnSetAlarmTime->click();
    TTimeForm *popup = Editor->findChild<TTimeForm *>();
    ASSERT_NE(popup, nullptr);
    // The popup opens with its top left corner at the bottom left of the alarm's date field, in
    // screen coordinates.
    EXPECT_EQ(popup->pos(), C().EditAlarmDate->mapToGlobal(QPoint(0, C().EditAlarmDate->height())));
    popup->LBClick(3); // "15 minutes"
    EXPECT_EQ(C().EditAlarmDate->date(), QDate(2024, 2, 29));
    EXPECT_EQ(C().EditAlarmTime->time(), QTime(23, 55));
    // The fields were written from code and not typed, so this makes sure that the working copy
    // received the new alarm too.
    EXPECT_EQ(Editor->WorkEntry->GetAlarmDateTime(), EditorsAt(2024, 2, 29, 23, 55));
}

TEST_F(CalendarEditorsTest, NamesFromThePhonebookJoinTheSubject)
{
    TSymbianPhonebook phonebook;
    for (const char *name : {"Ann Lee", "Bob Roe"}) {
        auto contact = std::make_unique<TSymbianPhonebookEntry>();
        contact->SetFirstName(QString::fromLatin1(name));
        ASSERT_NE(phonebook.AddEntry(std::move(contact), true), nullptr);
    }
    // The form gets the test's own phonebook here and has both contacts selected before it reports
    // OK.
    SetSelectFromPhonebookRunner([&phonebook](TSelectFromPhonebookForm &form) {
        form.SetPhonebook(&phonebook);
        form.Tree()->selectAll();
        return int(QDialog::Accepted);
    });
    for (int model : {Models::UIQ3, Models::S60}) {
        MakePhone(model);
        Open(cekMeeting);
        Editor->SetSubjectControl(S("Lunch"));
        Child<QToolButton>("BtnSelectFromPhonebook")->click();
        // The names are added behind the existing subject after one space, with commas between
        // them, and the typed text is kept.
        EXPECT_EQ(Editor->SubjectText(), S("Lunch Ann Lee, Bob Roe")) << model;
    }
}

} // namespace
