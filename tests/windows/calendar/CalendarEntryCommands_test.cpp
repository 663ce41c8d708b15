// The calendar window's entry commands: the kind of a new entry and the
// editor it opens, deleting with its question, moving entries between the
// phone and the computer, and the Calendar menu's delete-all routine and
// its add items.

#include "CalendarWindowFixture.h"

#include "link/core/ModelTables.h"
#include "tests/support/TestText.h"
#include "tests/windows/calendaredit/RecordingEditor.h"
#include "windows/calendar/CalendarEntryCommands.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/DayPlanner.h"

#include <QAction>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Message boxes and editors are replaced by recorders, so commands that would wait for a user run
// straight through. The defaults are the cautious answers, No to questions and Cancel in editors;
// a test that wants something deleted has to set Answer to Yes first.
class CalendarEntryCommandsTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int buttons) {
            Questions.append(text);
            QuestionButtons.append(buttons);
            return Answer;
        };
        // The editor record and the factories are global, not members of the fixture. The record
        // is therefore reset before each test, and TearDown puts empty factories back so that no
        // later test meets the recording editors.
        EditorRecord() = TEditorRecord();
        EntryEditorFactories().UIQ = [](QWidget *parent) {
            return std::make_unique<TRecordingEditor>(QStringLiteral("UIQ"), parent);
        };
        // The two factories differ in the label they give the editor, "UIQ" or "Other"; the label
        // starts the recorded calls and tells a test which family's editor was opened.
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

    // Works on rows of the list as it stands, so each entry must be listed. The rows are added to
    // an emptied selection.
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
    // Holds the button flags of each question, in step with Questions; tests look for
    // SafeDefaultButton in them with a bit test.
    QList<int> QuestionButtons;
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
    // Tags 1 to 7 name the kind outright, whatever the filter. Tag 100 leaves it to the filter and
    // the phone's family: filters 10 and 11 give an appointment on a Sony Ericsson phone and a
    // meeting on the other, while filter 4 gives a reminder, 6 a task and 0 a meeting. So {100, 0,
    // true} is a meeting although the phone is a Sony Ericsson.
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
    // The SonyEricsson column only picks one of these two numbers, so the table means nothing
    // unless they really belong to different families.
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
    // The kind alone would not show which factory was used; the label at the start of the first
    // recorded call does.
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
    // A day away from today shows that the start comes from the planner. Only the date is
    // compared, as the time depends on the clock.
    window->SetCurrentDate(QDate(2027, 5, 3));
    Trigger("ActionAddMemo");
    EXPECT_EQ(EditorRecord().KindAtRun, cekMemo);
    EXPECT_TRUE(EditorRecord().Calls.contains(S("StartDate 2027-05-03"))) << EditorRecord().Calls.join(S(", ")).toStdString();
}

TEST_F(CalendarEntryCommandsTest, DeletingDeletedEntriesAsksPermanentlyAndRemovesThem)
{
    MakePhone();
    // The last argument creates the entry already marked as deleted, so it is listed under
    // "Deleted items" and not among the calendar's normal rows.
    T7650CalendarBasicEntry *gone = AddEntry(cekMeeting, S("Gone"), 0, 0, true);
    AddEntry(cekMeeting, S("Kept"));
    Open();
    Select(Nodes().CalendarDeletedNode);
    // The window is fetched again after the node changes, because the fixture's pointer was taken
    // for the section shown before.
    window = CalendarForm;
    ASSERT_EQ(window->EventsModel()->rowCount(), 1);
    SelectRows({gone});
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteEvents");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions.first(), S("1 event(s) will be deleted permanently.\nDo you want to continue?"));
    EXPECT_TRUE(QuestionButtons.first() & SafeDefaultButton) << "Enter keeps the event";
    // The first deletion of an entry only marks it; deleting a marked one takes it out of the
    // calendar, so two entries become one.
    EXPECT_EQ(calendar->GetCount(), 1) << "removed for good";
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
}

TEST_F(CalendarEntryCommandsTest, ARefusedDeleteStillMarksOutdatedAndClearsTheLoadedCopy)
{
    MakePhone();
    T7650CalendarBasicEntry *old = AddEntry(cekMeeting, S("Old"), 0, -40);
    T7650CalendarBasicEntry *soon = AddEntry(cekMeeting, S("Soon"), 0, 2);
    Open();
    // Both states are set to the opposite of what the command should leave, so the checks after
    // the refusal show that it changed them.
    calendar->SetLoadedFromDisk(true);
    old->Outdated = false;
    SelectRows({old, soon});
    Answer = QMessageBox::No;
    Trigger("ActionDeleteEvents");
    EXPECT_EQ(Questions, QStringList({S("2 event(s) will be deleted.\nDo you want to continue?")}));
    EXPECT_FALSE(old->Deleted);
    // The outdated mark is brought up to date before the question is answered: the entry of 40
    // days ago gets it although the user said No.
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
    // The changed flag is cleared so that a later true value can come only from the command under
    // test.
    onDisk->SetChanged(false);
    calendar->SetLoadedFromDisk(true);
    SelectRows({onDisk});
    Trigger("ActionEventAsDisk");
    EXPECT_EQ(onDisk->GetStorage(), 1);
    EXPECT_FALSE(onDisk->GetChanged()) << "already on disk: nothing changes";
    EXPECT_FALSE(calendar->IsSaved()) << "but the loaded-copy mark goes";

    // The selection mixes a computer entry with a phone entry. Only the first has to move, from
    // storage 1 to 0, and it becomes changed; the other is already where the command sends it.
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
    // The routine counts the whole calendar, 2 normal entries and 1 already deleted, unlike the
    // window's own command, which counts the rows of its list.
    EXPECT_EQ(asked, S("3 event(s) will be deleted.\nDo you want to continue?"));
    // After the refusal only the entry created as deleted carries the mark.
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
    // The status bar update comes before each lookup so that the menu item's state matches the
    // current window and selection. The lambda returns nothing, as the ASSERT macros inside need.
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
    // Answer is still No, so the first question deletes nothing and the second still finds both
    // normal rows. The deleted entry has no row here and is not counted.
    EXPECT_EQ(Questions, QStringList({S("1 event(s) will be deleted.\nDo you want to continue?"),
                                      S("2 event(s) will be deleted.\nDo you want to continue?")}));

    // Another section shows: the routine, over the whole calendar.
    Questions.clear();
    Select(Nodes().PhoneNode);
    ASSERT_EQ(CalendarForm, nullptr);
    Answer = QMessageBox::Yes;
    run("CalendarDeleteAllItem");
    // With no calendar window, the same menu item runs the routine over the whole calendar: 2
    // normal entries and 1 deleted make 3.
    EXPECT_EQ(Questions, QStringList({S("3 event(s) will be deleted.\nDo you want to continue?")}));
    EXPECT_TRUE(one->Deleted);
    EXPECT_FALSE(form->MenuItem("CalendarDeleteSelectedItem")->isEnabled());
}

TEST_F(CalendarEntryCommandsTest, TheCalendarMenusAddItemsOpenTheEditorOfTheirKind)
{
    MakePhone();
    QList<int> toDoKinds;
    // This factory is called to do the editing itself and returns no editor, so the kind is taken
    // from the request; the recording editor knows nothing of such a call.
    EntryEditorFactories().OtherToDo = [&toDoKinds](IPhone &, TSymbianCalendar &, const TEntryEditRequest &request,
                                                    QWidget *) { toDoKinds.append(request.Kind); };
    Open();
    // From another section as from the calendar's own window.
    const struct
    {
        const char *item;
        int kind;
        bool inWindow;
    } cases[] = {
        {"CalendarAddMeetingItem", cekMeeting, true},
        {"CalendarAddMemoItem", cekMemo, true},
        {"CalendarAddAnniversaryItem", cekAnniversary, false},
        {"CalendarAddTaskItem", cekTask, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        Select(c.inWindow ? Nodes().CalendarNode : Nodes().PhoneNode);
        // The record and the to-do kinds are emptied on each pass, so each count belongs to one
        // menu item.
        EditorRecord() = TEditorRecord();
        EditorRecord().Answer = TEditorRecord::Cancel;
        toDoKinds.clear();
        form->UpdateStatusBar();
        QAction *item = form->MenuItem(c.item);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        if (c.kind == cekTask) {
            // A task must reach the to-do factory and leave the ordinary editor unused; for the
            // other kinds it is the reverse.
            EXPECT_EQ(EditorRecord().Runs, 0);
            EXPECT_EQ(toDoKinds, QList<int>{cekTask});
        } else {
            EXPECT_EQ(EditorRecord().Runs, 1);
            EXPECT_EQ(EditorRecord().KindAtRun, c.kind);
            EXPECT_TRUE(toDoKinds.isEmpty());
        }
    }
    // The other families' kinds are not this phone's.
    EXPECT_FALSE(form->MenuItem("CalendarAddAppointmentItem")->isVisible());
}

TEST_F(CalendarEntryCommandsTest, ADoubleClickEditsTheFocusedEntry)
{
    MakePhone();
    T7650CalendarBasicEntry *meeting = AddEntry(cekMeeting, S("Meeting"));
    Open();
    EventList()->setCurrentIndex(window->EventsModel()->index(window->EventsModel()->RowOf(meeting), 0));
    // The cell's rectangle is taken from the laid-out view, so the clicks land where a user would
    // see the entry. Row 0 is the meeting, the only entry there is.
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
    // The planner follows the list's filter, so it shows the two deleted entries only once the
    // filter asks for them.
    window->SetEntryFilter(cefDeletedEntries);
    Pages()->setCurrentIndex(1);
    window->SetCurrentDate(QDate::currentDate());
    window->ViewExecute(1);
    ASSERT_EQ(Planner()->ItemCount(), 2);

    // Nothing selected: nothing restored.
    Trigger("ActionRestoreEvents");
    EXPECT_TRUE(first->Deleted);
    EXPECT_TRUE(second->Deleted);

    // The order of the planner's items is not taken for granted: of the two items, the one that
    // holds the wanted entry is looked up.
    const int item = Planner()->Item(0).Entry == second ? 0 : 1;
    Planner()->SelectItem(item, false);
    // The selection was made from code, so the actions are brought in line with it before the
    // command runs.
    window->UpdateActions();
    Trigger("ActionRestoreEvents");
    EXPECT_TRUE(first->Deleted);
    EXPECT_FALSE(second->Deleted);
    // The restored entry no longer passes the filter for deleted ones, so one of the two items
    // remains.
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
    // On the planner page its own selection counts. With no item selected the command ends before
    // the question, even though Answer is Yes.
    EXPECT_TRUE(Questions.isEmpty()) << "nothing selected, nothing asked";
    const int item = Planner()->Item(0).Entry == gone ? 0 : 1;
    Planner()->SelectItem(item, false);
    window->UpdateActions();
    Trigger("ActionDeleteEvents");
    ASSERT_EQ(Questions.size(), 1);
    // The false argument is the wording for a first deletion, which marks the entry; a permanent
    // one is asked with true.
    EXPECT_EQ(Questions[0], DeleteEntriesQuestion(1, false));
    EXPECT_TRUE(gone->Deleted);
    EXPECT_FALSE(kept->Deleted);
}

TEST_F(CalendarEntryCommandsTest, DeleteAllOutdatedAnsweredNoChangesNothing)
{
    MakePhone();
    // An entry of 400 days ago is well in the past, so it counts as outdated.
    T7650CalendarBasicEntry *old = AddEntry(0, S("Old"), 0, -400);
    Open();
    // The action is enabled by hand, so the test does not depend on when the window would enable
    // it.
    window->Actions().Action("ActionDeleteOutdated")->setEnabled(true);
    Answer = QMessageBox::No;
    Trigger("ActionDeleteOutdated");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], S("Do you want to delete all outdated events?"));
    EXPECT_TRUE(QuestionButtons[0] & SafeDefaultButton) << "Enter keeps the events";
    EXPECT_FALSE(old->Deleted);
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteOutdated");
    EXPECT_TRUE(old->Deleted);
}

namespace {

// The rows of the list in its order.
std::vector<T7650CalendarBasicEntry *> ListedRows(const TCalendarEventsModel &model)
{
    // Takes a snapshot of the entry pointers in row order, which a test can still compare after
    // rows have left the model.
    std::vector<T7650CalendarBasicEntry *> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(model.EntryAt(row));
    return rows;
}

} // namespace

// A whole calendar deleted from the list goes in one pass: every entry is
// marked, the rows leave the list in one change rather than one by one, and
// the planner keeps no item of them; "Restore" in "Deleted items" brings
// them back the same way.
TEST_F(CalendarEntryCommandsTest, DeletingAWholeCalendarMarksEveryEntryAndTakesTheRowsOutAtOnce)
{
    MakePhone();
    std::vector<T7650CalendarBasicEntry *> entries;
    for (int i = 0; i < 24; ++i) {
        // Entries 0, 3 ... 21 go to the computer, 8 of the 24, and the other 16 to the phone, so
        // the pass has to deal with both storages. The changed flag is cleared next, so that
        // finding it set later proves the deletion touched each entry.
        entries.push_back(AddEntry(cekMeeting, S("Entry %1").arg(i), quint8(i % 3 == 0 ? 1 : 0)));
        entries.back()->SetChanged(false);
    }
    Open();
    // The planner holds items of them while the list shows.
    Pages()->setCurrentIndex(1);
    window->SetCurrentDate(QDate::currentDate());
    window->ViewExecute(1);
    ASSERT_EQ(Planner()->ItemCount(), 24);
    // Going back to the list leaves the planner's 24 items in place behind it. They point at the
    // entries, so the deletion has to clear them even though their page is hidden.
    Pages()->setCurrentIndex(0);
    ASSERT_EQ(window->EventsModel()->rowCount(), 24);

    // The spies start only now, after the list is filled, so they count the signals of the
    // deletion and none from the setup.
    QSignalSpy rowsRemoved(window->EventsModel(), &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy layoutChanged(window->EventsModel(), &QAbstractItemModel::layoutChanged);
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteAllEvents");
    EXPECT_EQ(Questions, QStringList{DeleteEntriesQuestion(24, false)});
    for (T7650CalendarBasicEntry *entry : entries) {
        EXPECT_TRUE(entry->Deleted);
        EXPECT_TRUE(entry->GetChanged());
    }
    // Marking keeps the entries in the calendar: the count stays at 24 while the list goes down to
    // 0 rows.
    EXPECT_EQ(calendar->GetCount(), 24);
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
    EXPECT_EQ(rowsRemoved.count(), 0) << "no row taken out alone";
    // One layout change for 24 rows is the point of the single pass; removal row by row would show
    // up in the other spy.
    EXPECT_EQ(layoutChanged.count(), 1);
    EXPECT_EQ(Planner()->ItemCount(), 0);

    Select(Nodes().CalendarDeletedNode);
    window = CalendarForm;
    ASSERT_EQ(window->EventsModel()->rowCount(), 24);
    EventList()->selectAll();
    rowsRemoved.clear();
    // A new spy is attached to the model of the window now shown, so the layout change of the
    // deletion is not counted again.
    QSignalSpy restoredLayout(window->EventsModel(), &QAbstractItemModel::layoutChanged);
    Trigger("ActionRestoreEvents");
    for (T7650CalendarBasicEntry *entry : entries)
        EXPECT_FALSE(entry->Deleted);
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
    EXPECT_EQ(rowsRemoved.count(), 0);
    EXPECT_EQ(restoredLayout.count(), 1);
    Select(Nodes().CalendarNode);
    EXPECT_EQ(CalendarForm->EventsModel()->rowCount(), 24);
}

// Every other row selected: those entries are marked and their rows go in
// one change, the others stay listed in their order, and the focus goes to
// the row before the selection, selected alone. In "Deleted items" the
// marked ones are then taken out for good, the phone's ones leaving copies.
TEST_F(CalendarEntryCommandsTest, DeletingScatteredRowsKeepsTheOthersAndRemovesDeletedOnesForGood)
{
    MakePhone();
    for (int i = 0; i < 20; ++i) {
        T7650CalendarBasicEntry *entry = AddEntry(cekMeeting, S("Entry %1").arg(i), 0, i);
        // Every fourth entry has no phone ID: entries 0, 4, 8, 12 and 16 get 0, the others 100
        // plus their number, so entry 5 gets 105. The days rise with the numbers, so row i holds
        // entry i.
        entry->SetID(i % 4 == 0 ? 0 : 100 + i);
    }
    Open();
    const std::vector<T7650CalendarBasicEntry *> before = ListedRows(*window->EventsModel());
    ASSERT_EQ(before.size(), 20u);
    std::vector<T7650CalendarBasicEntry *> kept;
    std::vector<T7650CalendarBasicEntry *> chosen;
    QItemSelectionModel *selection = EventList()->selectionModel();
    selection->clearSelection();
    // Odd rows are chosen and even rows kept, ten of each, so no two selected rows are neighbours
    // and the removal cannot be done as one block.
    for (int row = 0; row < 20; ++row) {
        (row % 2 ? chosen : kept).push_back(before[size_t(row)]);
        if (row % 2)
            selection->select(window->EventsModel()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The focus is put on row 5, inside the selection, and NoUpdate leaves the selected rows as
    // they are.
    selection->setCurrentIndex(window->EventsModel()->index(5, 0), QItemSelectionModel::NoUpdate);
    window->UpdateActions();

    QSignalSpy rowsRemoved(window->EventsModel(), &QAbstractItemModel::rowsAboutToBeRemoved);
    Answer = QMessageBox::Yes;
    Trigger("ActionDeleteEvents");
    EXPECT_EQ(Questions, QStringList{DeleteEntriesQuestion(10, false)});
    for (T7650CalendarBasicEntry *entry : chosen)
        EXPECT_TRUE(entry->Deleted);
    for (T7650CalendarBasicEntry *entry : kept)
        EXPECT_FALSE(entry->Deleted);
    // Compares the order as well as the content: the ten even rows must close up without being
    // rearranged.
    EXPECT_EQ(ListedRows(*window->EventsModel()), kept);
    EXPECT_EQ(rowsRemoved.count(), 0) << "no row taken out alone";
    // The first selected row was row 1, so the focus goes to row 0, the first kept entry, and not
    // to a neighbour of the focused row 5.
    EXPECT_EQ(window->FocusedEntry(), kept.front());
    EXPECT_EQ(selection->selectedRows().size(), 1);

    Select(Nodes().CalendarDeletedNode);
    window = CalendarForm;
    ASSERT_EQ(window->EventsModel()->rowCount(), 10);
    Questions.clear();
    Trigger("ActionDeleteAllEvents");
    EXPECT_EQ(Questions, QStringList{DeleteEntriesQuestion(10, true)});
    EXPECT_EQ(window->EventsModel()->rowCount(), 0);
    // Removed for good this time: 20 entries less the 10 marked ones leave 10.
    EXPECT_EQ(calendar->GetCount(), 10);
    QSet<qint32> copies;
    for (int i = 0; i < calendar->GetDeletedCount(); ++i)
        copies.insert(calendar->GetDeletedEntry(i)->GetID());
    // Rows 1, 3 ... 19 hold the entries of days 1, 3 ... 19; those of days
    // 4k have no phone ID and leave no copy, and no odd day is one of them.
    QSet<qint32> expected;
    // Gives 101, 103 ... 119, ten IDs. They are compared as sets, so the order in which the copies
    // were left does not matter.
    for (int i = 1; i < 20; i += 2)
        expected.insert(100 + i);
    EXPECT_EQ(copies, expected);
    for (int i = 0; i < calendar->GetCount(); ++i)
        EXPECT_FALSE(calendar->GetEntry(i)->Deleted);
}
