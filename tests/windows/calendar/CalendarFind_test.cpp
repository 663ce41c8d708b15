// The calendar's find window, driven offscreen over the real calendar
// window: one match per click and then the not-found message, locations,
// a restart after the filter changes, letters of any script in either case,
// opening the calendar from another section, Ctrl+F, and Enter editing nothing.

#include "CalendarWindowFixture.h"

#include "tests/support/TestText.h"
#include "tests/windows/calendaredit/RecordingEditor.h"
#include "windows/calendar/CalendarEventsModel.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/DayPlanner.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

namespace {

// Finder opens the find window through the calendar's own action, and Click presses its button and
// reads the result from the calendar window. Click dereferences CalendarFindForm, so a test has to
// call Finder first. Messages keeps the text of each message box in order.
class CalendarFindTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            Messages.append(text);
            return 0;
        };
    }

    void TearDown() override
    {
        // The find window is deleted before the base fixture takes the calendar down. Deleting a
        // null pointer does nothing, so a test that opened no find window passes through here as
        // well.
        delete CalendarFindForm.data();
        EntryEditorFactories() = TEntryEditorFactories();
        CalendarWindowFixture::TearDown();
    }

    TCalendarFindForm *Finder(const QString &text)
    {
        window->Actions().Action("ActionFindCalendar")->trigger();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_NE(CalendarFindForm, nullptr);
        FormControl<QLineEdit>(*CalendarFindForm, "EditText")->setText(text);
        return CalendarFindForm;
    }

    // The subject of the focused list row after one click.
    QString Click()
    {
        FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
        // The result is read from the calendar window, not the find window. Without a focused
        // entry the subject is a null string, so the caller's comparison fails instead of
        // following a null pointer.
        T7650CalendarBasicEntry *entry = window->FocusedEntry();
        return entry ? entry->GetText() : QString();
    }

    QStringList Messages;
};

} // namespace

TEST(CalendarFindMatch, UnicodeInEitherCase)
{
    EXPECT_TRUE(CalendarEntryMatches(S("Встреча с Анной"), QString(), S("ВСТРЕЧА")));
    EXPECT_FALSE(CalendarEntryMatches(S("Встреча"), QString(), S("Вечер")));
    // Two letters outside the 8-bit code page never stand for each other.
    EXPECT_FALSE(CalendarEntryMatches(S("日本"), QString(), S("中")));
    // The subject "Lunch" does not match, so the location must. The first three letters, "GRÖ",
    // match the start of "Größe", and the cut keeps the question of ß against SS out of the test.
    EXPECT_TRUE(CalendarEntryMatches(S("Lunch"), S("Café Größe"), S("GRÖSSE").left(3)));
}

TEST_F(CalendarFindTest, TheWindowOpensOverTheMainWindow)
{
    MakePhone();
    Open();
    // Away from the screen's corner, where a new tool window would land.
    const QRect area = form->screen()->availableGeometry();
    // Equal margins left and right, and top and bottom: an area of 800 by 600 at 0,0 gives a
    // window of 720 by 540 at 40,30.
    form->setGeometry(area.x() + 40, area.y() + 30, area.width() - 80, area.height() - 60);
    QApplication::processEvents();
    TCalendarFindForm *finder = Finder(QString());
    QApplication::processEvents();
    ASSERT_TRUE(finder->isVisible());
    const QPoint offset = finder->frameGeometry().center() - form->frameGeometry().center();
    // The horizontal and vertical distances are added, so an offset of 2 and -2 still passes and
    // one of 3 and 2 does not.
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

TEST_F(CalendarFindTest, TwoMatchesThenNotFoundThenTheFirstAgain)
{
    MakePhone();
    AddEntry(0, S("Lunch with Ann"), 0, 1);
    AddEntry(0, S("Dentist"), 0, 2);
    AddEntry(0, S("LUNCH again"), 0, 3);
    Open();
    Finder(S("lunch"));
    EXPECT_EQ(Click(), S("Lunch with Ann"));
    EXPECT_EQ(Click(), S("LUNCH again"));
    EXPECT_TRUE(Messages.isEmpty());
    // The third click runs past the last match. Its return value is ignored, since the message is
    // what counts here, and the click after it starts from the first match again.
    Click();
    EXPECT_EQ(Messages, QStringList{S("Search results: Text \"lunch\" not found.")});
    EXPECT_EQ(Click(), S("Lunch with Ann"));
}

TEST_F(CalendarFindTest, ALocationMatchesAndAFilterChangeStartsAgain)
{
    MakePhone();
    // The subject lacks the sought text, so this entry can be found by its location alone.
    AddEntry(0, S("Review"), 0, 1)->Location = S("Room Paris");
    AddEntry(0, S("Paris trip"), 0, 2);
    Open();
    Finder(S("paris"));
    EXPECT_EQ(Click(), S("Review"));
    // Without the restart the next click would go on to "Paris trip", the second match.
    window->SetEntryFilter(cefAllEntries);
    EXPECT_EQ(Click(), S("Review"));
    EXPECT_EQ(Click(), S("Paris trip"));
}

TEST_F(CalendarFindTest, OnThePlannerTheMatchsDayIsShownWithItsStartOnTop)
{
    MakePhone();
    T7650CalendarBasicEntry *entry = AddEntry(0, S("Lunch"), 0, 5);
    Open();
    Pages()->setCurrentIndex(1);
    Planner()->resize(600, 300);
    Finder(S("lunch"));
    EXPECT_EQ(Click(), S("Lunch"));
    EXPECT_EQ(window->CurrentDate(), DatePart(entry->GetStartDate()));
    EXPECT_EQ(Planner()->TopRow(), 24);
}

TEST_F(CalendarFindTest, FromAnotherSectionTheFirstClickOpensTheCalendarTheSecondSearches)
{
    MakePhone();
    AddEntry(0, S("Lunch"), 0, 1);
    Open();
    Finder(S("lunch"));
    Select(Nodes().PhonebookNode);
    ASSERT_EQ(CalendarForm, nullptr) << "the calendar window went with its section";
    // Click is not used here because it would read the focused entry through window, which still
    // refers to the calendar that went with its section.
    FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
    QApplication::processEvents();
    ASSERT_NE(CalendarForm, nullptr);
    // The fixture's pointer has to follow the newly opened calendar before Click can be used
    // again.
    window = CalendarForm;
    EXPECT_EQ(form->ActiveSectionForm(), static_cast<QWidget *>(window));
    EXPECT_EQ(window->FocusedEntry(), nullptr);
    EXPECT_EQ(Click(), S("Lunch"));
}

TEST_F(CalendarFindTest, CtrlFFindsWhereverTheFocusIsInTheMainWindow)
{
    MakePhone();
    AddEntry(0, S("Lunch"), 0, 1);
    Open();
    form->activateWindow();
    // Qt delivers a window's shortcuts while that window is active, so the key press has to wait
    // for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // As a click on the calendar's node leaves it.
    form->PhoneTree->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->PhoneTree);
    QTest::keyClick(form->PhoneTree, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(CalendarFindForm, nullptr);
    EXPECT_TRUE(CalendarFindForm->isVisible());
}

TEST_F(CalendarFindTest, EnterInTheFindWindowEditsNothing)
{
    UseRecordingEditors();
    EditorRecord().Answer = TEditorRecord::Cancel;
    MakePhone();
    AddEntry(0, S("Lunch"), 0, 1);
    Open();
    Finder(S("lunch"));
    // This leaves an entry focused. Without one the edit command would have nothing to open, and a
    // count of zero runs would prove nothing.
    EXPECT_EQ(Click(), S("Lunch"));
    QApplication::setActiveWindow(CalendarFindForm);
    ASSERT_TRUE(window->FindWindowActive());
    window->Actions().Action("ActionEditEvent")->trigger();
    EXPECT_EQ(EditorRecord().Runs, 0);
}

TEST_F(CalendarFindTest, TheWindowMovesOffTheRowItFinds)
{
    MakePhone();
    // The seventh of twelve entries is the one sought, which puts its row in the middle of the
    // list, under the place where the find window opens.
    for (int i = 0; i < 12; ++i)
        AddEntry(0, i == 6 ? S("Dentist") : S("Meeting %1").arg(i), 0, i + 1);
    Open();
    // A main window of the size the find window opens over the middle of,
    // where the row found lies.
    const QRect area = form->screen()->availableGeometry();
    form->setGeometry(area.x() + 100, area.y() + 80, 640, 420);
    QApplication::processEvents();
    TCalendarFindForm *finder = Finder(S("dentist"));
    QApplication::processEvents();
    ASSERT_EQ(Click(), S("Dentist"));
    QApplication::processEvents();
    QTreeView *list = EventList();
    const QRect row = list->visualRect(list->currentIndex());
    // visualRect is in viewport coordinates and frameGeometry in screen coordinates, so the row is
    // mapped before the two are compared. It is taken over the full width of the viewport, not
    // just the width of one column.
    const QRect rowOnScreen(list->viewport()->mapToGlobal(QPoint(0, row.top())),
                            QSize(list->viewport()->width(), row.height()));
    EXPECT_FALSE(finder->frameGeometry().intersects(rowOnScreen))
        << "find window " << finder->frameGeometry().y() << "-" << finder->frameGeometry().bottom() << ", row "
        << rowOnScreen.y() << "-" << rowOnScreen.bottom();
    // Moving off the row must not push the find window over the edge of the screen.
    EXPECT_TRUE(area.contains(finder->frameGeometry()));
}
