// The calendar window's entry commands: the kind of a new entry and the
// editor it opens, deleting with its question, moving entries between the
// phone and the computer, and the Calendar menu's delete-all routine.

#include "CalendarWindowFixture.h"

#include "link/core/ModelTables.h"
#include "tests/support/TestText.h"
#include "tests/windows/calendaredit/RecordingEditor.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/DayPlanner.h"

#include <QAction>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace {

class CalendarEntryCommandsTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            Questions.append(text);
            return Answer;
        };
        EditorRecord() = TEditorRecord();
        EntryEditorFactories().UIQ = [](QWidget *parent) {
            return std::make_unique<TRecordingEditor>(QStringLiteral("UIQ"), parent);
        };
        EntryEditorFactories().OtherFamilies = [](QWidget *parent) {
            return std::make_unique<TRecordingEditor>(QStringLiteral("Other"), parent);
        };
        EditorRecord().Answer = TEditorRecord::Cancel;
    }

    void TearDown() override
    {
        EntryEditorFactories() = TEntryEditorFactories();
        CalendarWindowFixture::TearDown();
    }

    void SelectRows(std::initializer_list<T7650CalendarBasicEntry *> entries)
    {
        QItemSelectionModel *selection = EventList()->selectionModel();
        selection->clearSelection();
        for (T7650CalendarBasicEntry *entry : entries)
            selection->select(window->EventsModel()->index(window->EventsModel()->RowOf(entry), 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void Trigger(const char *name) { window->Actions().Action(name)->trigger(); }

    QStringList Questions;
    int Answer = QMessageBox::No;
};

} // namespace

TEST(CalendarNewEntryKind, TagsFiltersAndFamilies)
{
    struct TCase
    {
        int Tag, Filter;
        bool SonyEricsson;
        int Kind;
    };
    const TCase cases[] = {
        {1, 10, false, cekMeeting},     {2, 10, false, cekMemo},       {3, 10, true, cekAnniversary},
        {4, 0, false, cekAppointment},  {5, 10, true, cekReminder},    {6, 10, true, cekAllDayEvent},
        {7, 10, false, cekTask},        {100, 10, false, cekMeeting},  {100, 10, true, cekAppointment},
        {100, 11, true, cekAppointment}, {100, 11, false, cekMeeting}, {100, 4, false, cekReminder},
        {100, 6, true, cekTask},        {100, 0, true, cekMeeting},
    };
    // A Sony Ericsson P990i and a Nokia N95 by their model numbers.
    const int sonyEricsson = ProductCodeToModelNumber(QLatin1String(CalendarWindowTest::UIQ3Code));
    const int nokia = ProductCodeToModelNumber(QLatin1String(CalendarWindowTest::S60ThirdCode));
    ASSERT_TRUE(IsSonyEricssonModel(sonyEricsson));
    ASSERT_FALSE(IsSonyEricssonModel(nokia));
    for (const TCase &c : cases)
        EXPECT_EQ(NewEntryKind(c.Tag, c.Filter, c.SonyEricsson ? sonyEricsson : nokia), c.Kind)
            << "tag " << c.Tag << " filter " << c.Filter;
}

TEST_F(CalendarEntryCommandsTest, NewEventOpensTheFamilysEditorForTheFiltersKind)
{
    MakePhone(CalendarWindowTest::UIQ3Code);
    Open();
    Trigger("ActionAddEvent");
    EXPECT_EQ(EditorRecord().Runs, 1);
    EXPECT_EQ(EditorRecord().KindAtRun, cekAppointment) << "the appointment on a Sony Ericsson phone";
    EXPECT_TRUE(EditorRecord().Calls.first().startsWith(S("UIQ")));
}

TEST_F(CalendarEntryCommandsTest, NewEventOnANokiaPhoneOpensTheMeetingEditor)
{
    MakePhone();
    Open();
    Trigger("ActionAddEvent");
    EXPECT_EQ(EditorRecord().KindAtRun, cekMeeting);
    EXPECT_TRUE(EditorRecord().Calls.first().startsWith(S("Other")));
}

TEST_F(CalendarEntryCommandsTest, OnThePlannerANewEntryStartsOnItsDayAtTheTimeNow)
{
    MakePhone();
    Open();
    Pages()->setCurrentIndex(1);
    window->SetCurrentDate(QDate(2027, 5, 3));
    Trigger("ActionAddMemo");
    EXPECT_EQ(EditorRecord().KindAtRun, cekMemo);
    EXPECT_TRUE(EditorRecord().Calls.contains(S("StartDate 2027-05-03"))) << EditorRecord().Calls.join(S(", ")).toStdString();
}

TEST_F(CalendarEntryCommandsTest, DeletingDeletedEntriesAsksPermanentlyAndRemovesThem)
{
    MakePhone();
    T7650CalendarBasicEntry *gone = AddEntry(cekMeeting, S("Gone"), 0, 0, true);
    AddEntry(cekMeeting, S("Kept"));
    Open();
    Select(Nodes().CalendarDeletedNode);
    window = CalendarForm;
    ASSERT_EQ(window->EventsModel()->rowCount(), 1);
    SelectRows({gone});
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteEvents");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions.first(), S("1 event(s) will be deleted permanently.\nDo you want to continue?"));
    EXPECT_EQ(calendar->GetCount(), 1) << "removed for good";
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
}

TEST_F(CalendarEntryCommandsTest, ARefusedDeleteStillMarksOutdatedAndClearsTheLoadedCopy)
{
    MakePhone();
    T7650CalendarBasicEntry *old = AddEntry(cekMeeting, S("Old"), 0, -40);
    T7650CalendarBasicEntry *soon = AddEntry(cekMeeting, S("Soon"), 0, 2);
    Open();
    calendar->SetLoadedFromDisk(true);
    old->Outdated = false;
    SelectRows({old, soon});
    Answer = QMessageBox::No;
    Trigger("ActionDeleteEvents");
    EXPECT_EQ(Questions, QStringList({S("2 event(s) will be deleted.\nDo you want to continue?")}));
    EXPECT_FALSE(old->Deleted);
    EXPECT_TRUE(old->GetOutdated());
    EXPECT_FALSE(calendar->IsSaved());

    // Yes: both marked deleted, their rows gone.
    Answer = QMessageBox::Yes;
    SelectRows({old, soon});
    Trigger("ActionDeleteEvents");
    EXPECT_TRUE(old->Deleted);
    EXPECT_TRUE(soon->Deleted);
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
}

TEST_F(CalendarEntryCommandsTest, PhoneAndDiskMoveTheSelectedEntries)
{
    MakePhone();
    T7650CalendarBasicEntry *onDisk = AddEntry(cekMeeting, S("On disk"), 1);
    T7650CalendarBasicEntry *onPhone = AddEntry(cekMeeting, S("On phone"), 0, 1);
    Open();
    onDisk->SetChanged(false);
    calendar->SetLoadedFromDisk(true);
    SelectRows({onDisk});
    Trigger("ActionEventAsDisk");
    EXPECT_EQ(onDisk->GetStorage(), 1);
    EXPECT_FALSE(onDisk->GetChanged()) << "already on disk: nothing changes";
    EXPECT_FALSE(calendar->IsSaved()) << "but the loaded-copy mark goes";

    SelectRows({onDisk, onPhone});
    Trigger("ActionEventAsPhone");
    EXPECT_EQ(onDisk->GetStorage(), 0);
    EXPECT_TRUE(onDisk->GetChanged());
    EXPECT_EQ(onPhone->GetStorage(), 0);
}

TEST_F(CalendarEntryCommandsTest, DeleteAllOfTheMenuCountsTheDeletedEntriesToo)
{
    MakePhone();
    AddEntry(cekMeeting, S("One"));
    AddEntry(cekMeeting, S("Two"), 0, 1);
    AddEntry(cekMeeting, S("Deleted"), 0, 2, true);
    QString asked;
    DeleteAllCalendarEntries(phones.phone_.get(), [&](const QString &text) {
        asked = text;
        return false;
    });
    EXPECT_EQ(asked, S("3 event(s) will be deleted.\nDo you want to continue?"));
    EXPECT_EQ(calendar->CountEntries(true, {0, 1, 2, 3, 4, 5, 6}).Total, 1);
    DeleteAllCalendarEntries(phones.phone_.get(), [](const QString &) { return true; });
    for (int i = 0; i < calendar->GetCount(); ++i)
        EXPECT_TRUE(calendar->GetEntry(i)->Deleted);
}

TEST_F(CalendarEntryCommandsTest, TheCalendarMenuReachesTheWindowOrTheRoutine)
{
    MakePhone();
    T7650CalendarBasicEntry *one = AddEntry(cekMeeting, S("One"));
    AddEntry(cekMeeting, S("Two"), 0, 1);
    AddEntry(cekMeeting, S("Deleted"), 0, 2, true);
    Open();
    const auto run = [&](const char *item) {
        form->UpdateStatusBar();
        QAction *action = form->MenuItem(item);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    };
    // The window's commands: its list's rows.
    SelectRows({one});
    run("CalendarDeleteSelectedItem");
    run("CalendarDeleteAllItem");
    EXPECT_EQ(Questions, QStringList({S("1 event(s) will be deleted.\nDo you want to continue?"),
                                      S("2 event(s) will be deleted.\nDo you want to continue?")}));

    // Another section shows: the routine, over the whole calendar.
    Questions.clear();
    Select(Nodes().PhoneNode);
    ASSERT_EQ(CalendarForm, nullptr);
    Answer = QMessageBox::Yes;
    run("CalendarDeleteAllItem");
    EXPECT_EQ(Questions, QStringList({S("3 event(s) will be deleted.\nDo you want to continue?")}));
    EXPECT_TRUE(one->Deleted);
    EXPECT_FALSE(form->MenuItem("CalendarDeleteSelectedItem")->isEnabled());
}

TEST_F(CalendarEntryCommandsTest, ADoubleClickEditsTheFocusedEntry)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Meeting"));
    Open();
    EventList()->setCurrentIndex(window->EventsModel()->index(window->EventsModel()->RowOf(meeting), 0));
    const QRect cell = EventList()->visualRect(window->EventsModel()->index(0, eclSubject));
    // The view takes a press, a release and then the double click.
    QTest::mouseClick(EventList()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(EventList()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(EditorRecord().Runs, 1);
    EXPECT_EQ(EditorRecord().EntryAtRun, meeting);
    Trigger("ActionEditEvent");
    EXPECT_EQ(EditorRecord().Runs, 2) << "Edit Event does what a double click does";
}

TEST_F(CalendarEntryCommandsTest, RestoreOnThePlannerTakesOnlyItsSelectedItems)
{
    MakePhone();
    T7650CalendarBasicEntry *first = AddEntry(0, S("First"), 0, 0, true);
    T7650CalendarBasicEntry *second = AddEntry(0, S("Second"), 0, 0, true);
    Open();
    window->SetEntryFilter(cefDeletedEntries);
    Pages()->setCurrentIndex(1);
    window->SetCurrentDate(QDate::currentDate());
    window->ViewExecute(1);
    ASSERT_EQ(Planner()->ItemCount(), 2);

    // Nothing selected: nothing restored.
    Trigger("ActionRestoreEvents");
    EXPECT_TRUE(first->Deleted);
    EXPECT_TRUE(second->Deleted);

    const int item = Planner()->Item(0).Entry == second ? 0 : 1;
    Planner()->SelectItem(item, false);
    window->UpdateActions();
    Trigger("ActionRestoreEvents");
    EXPECT_TRUE(first->Deleted);
    EXPECT_FALSE(second->Deleted);
    EXPECT_EQ(Planner()->ItemCount(), 1);
}

TEST_F(CalendarEntryCommandsTest, DeleteOnThePlannerAsksForItsSelectedItems)
{
    MakePhone();
    T7650CalendarBasicEntry *kept = AddEntry(0, S("Kept"));
    T7650CalendarBasicEntry *gone = AddEntry(0, S("Gone"));
    Open();
    Pages()->setCurrentIndex(1);
    window->ViewExecute(1);
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteEvents");
    EXPECT_TRUE(Questions.isEmpty()) << "nothing selected, nothing asked";
    const int item = Planner()->Item(0).Entry == gone ? 0 : 1;
    Planner()->SelectItem(item, false);
    window->UpdateActions();
    Trigger("ActionDeleteEvents");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], DeleteEntriesQuestion(1, false));
    EXPECT_TRUE(gone->Deleted);
    EXPECT_FALSE(kept->Deleted);
}

TEST_F(CalendarEntryCommandsTest, DeleteAllOutdatedAnsweredNoChangesNothing)
{
    MakePhone();
    T7650CalendarBasicEntry *old = AddEntry(0, S("Old"), 0, -400);
    Open();
    window->Actions().Action("ActionDeleteOutdated")->setEnabled(true);
    Answer = QMessageBox::No;
    Trigger("ActionDeleteOutdated");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], S("Do you want to delete all outdated events?"));
    EXPECT_FALSE(old->Deleted);
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteOutdated");
    EXPECT_TRUE(old->Deleted);
}
