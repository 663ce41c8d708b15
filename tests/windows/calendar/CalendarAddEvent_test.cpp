// The main menu's "Add Event" items add an entry of their tag's kind
// through the entry dispatch, on the current phone.

#include "windows/calendaredit/EntryDispatch.h"

#include "CalendarWindowFixture.h"

#include <QAction>

namespace {

class CalendarAddEventTest : public CalendarWindowFixture
{
protected:
    void TearDown() override
    {
        EntryEditorFactories() = TEntryEditorFactories();
        CalendarWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(CalendarAddEventTest, AnItemWithoutAnEditorIsDisabled)
{
    // The to-do editors register with the dispatch; none is left here.
    EntryEditorFactories() = TEntryEditorFactories();
    MakePhone();
    Open();
    QAction *task = form->MenuItem("CalendarAddTaskItem");
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->isEnabled());
}

TEST_F(CalendarAddEventTest, TheTaskItemOpensTheToDoEditorOnTheCurrentPhone)
{
    // The editors register at start, before the main window is made.
    IPhone *seenPhone = nullptr;
    int seenKind = -1;
    EntryEditorFactories().OtherToDo = [&](IPhone &phone, TSymbianCalendar &, const TEntryEditRequest &request,
                                           QWidget *) {
        seenPhone = &phone;
        seenKind = request.Kind;
    };
    MakePhone();
    Open();
    QAction *task = form->MenuItem("CalendarAddTaskItem");
    ASSERT_NE(task, nullptr);
    form->UpdateStatusBar();
    EXPECT_TRUE(task->isEnabled());
    task->trigger();
    EXPECT_EQ(seenPhone, phones.phone_.get());
    EXPECT_EQ(seenKind, cekTask);
}
