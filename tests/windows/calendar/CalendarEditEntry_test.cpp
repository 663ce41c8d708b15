// The main menu's Add Event items and the entry dispatch run the real
// editors modally: what the user saves lands in the phone's calendar and in
// the window's list, and an edited entry stays the same object.

#include "services/calendar/model/CalendarDates.h"
#include "windows/calendaredit/CalendarEditorForm.h"
#include "windows/calendaredit/CalendarEditors.h"
#include "windows/calendaredit/EntryDispatch.h"

#include "CalendarWindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

class CalendarEditEntryTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        RegisterCalendarEditors();
    }

    void TearDown() override
    {
        EntryEditorFactories() = TEntryEditorFactories();
        CalendarWindowFixture::TearDown();
    }

    // Once the editor runs modally, `fill` fills it and Save closes it.
    void WhenTheEditorShows(std::function<void(TCalendarEditorForm &)> fill)
    {
        auto *poll = new QTimer(form.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, fill] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *editor = qobject_cast<TCalendarEditorForm *>(w);
                if (!editor || !editor->isVisible())
                    continue;
                poll->stop();
                poll->deleteLater();
                fill(*editor);
                editor->Controls().BtnSave->click();
                return;
            }
        });
        poll->start(5);
    }
};

} // namespace

TEST_F(CalendarEditEntryTest, AMeetingAddedFromTheMainMenuJoinsTheList)
{
    MakePhone();
    Open();
    QAction *meeting = form->MenuItem("CalendarAddMeetingItem");
    ASSERT_NE(meeting, nullptr);
    form->UpdateStatusBar();
    ASSERT_TRUE(meeting->isEnabled());
    QString title;
    WhenTheEditorShows([&title](TCalendarEditorForm &editor) {
        title = editor.windowTitle();
        editor.SetSubjectControl(QStringLiteral("Planning"));
    });
    meeting->trigger();
    EXPECT_EQ(title, QStringLiteral("New event"));
    ASSERT_EQ(calendar->GetCount(), 1);
    T7650CalendarBasicEntry *added = calendar->GetEntry(0);
    EXPECT_EQ(added->GetText(), QStringLiteral("Planning"));
    EXPECT_EQ(added->GetEntryKind(), cekMeeting);
    // The calendar window lists the new entry (it follows the calendar's
    // additions by itself).
    const std::vector<T7650CalendarBasicEntry *> listed = window->ListedEntries();
    EXPECT_NE(std::find(listed.begin(), listed.end(), added), listed.end());
}

TEST_F(CalendarEditEntryTest, EditingAnEntryChangesTheSameObject)
{
    MakePhone();
    T7650CalendarBasicEntry *entry = AddEntry(cekMeeting, QStringLiteral("Review"));
    Open();
    WhenTheEditorShows([](TCalendarEditorForm &editor) {
        editor.findChild<QLineEdit *>(QStringLiteral("EditLocation"))->setText(QStringLiteral("Room 4"));
        editor.SetSubjectControl(QStringLiteral("Review of the plan"));
    });
    EditCalendarEntry(phones.phone_.get(), entry);
    ASSERT_EQ(calendar->GetCount(), 1);
    EXPECT_EQ(calendar->GetEntry(0), entry);
    EXPECT_EQ(entry->GetText(), QStringLiteral("Review of the plan"));
    EXPECT_EQ(entry->Location, QStringLiteral("Room 4"));
}
