// The calendar section's rows of the main menu, as the main window builds
// them from the section's registration: captions, places and tags, their
// rules by the phone's family and state and by the calendar window while it
// shows, and the trace names of the section switch.

#include "CalendarWindowFixture.h"

#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "tests/support/TestText.h"
#include "windows/calendar/CalendarFind.h"
#include "windows/calendar/CalendarMainMenu.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>

namespace {

// The titles are returned as set, with the ampersand of the access key, so callers look for
// "&Calendar" and not "Calendar".
QStringList CalendarMenuTitles(TMainForm &form)
{
    form.Complete();
    QStringList titles;
    for (QAction *item : form.menuBar()->actions())
        titles.append(item->text());
    return titles;
}

// The Calendar menu's kind items shown, in order.
QByteArrayList ShownAddItems(TMainForm &form)
{
    QByteArrayList shown;
    for (QAction *item : form.Menu("CalendarAddItem")->actions()) {
        // This reads the action's own visible flag, so the submenu does not have to be open on the
        // screen.
        if (item->isVisible())
            shown.append(item->objectName().toLatin1());
    }
    return shown;
}

// Bold type marks the default kind in the submenu. The first bold item's name is returned, or an
// empty array when no item is bold.
QByteArray BoldAddItem(TMainForm &form)
{
    for (QAction *item : form.Menu("CalendarAddItem")->actions()) {
        if (item->font().bold())
            return item->objectName().toLatin1();
    }
    return {};
}

// These tests build the main window themselves over a fake shell and open no calendar window, so
// the menu's states come from the phone alone. Each test creates its form as a local, which is
// destroyed before the shell it was built from.
class CalendarMainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        // The registration has to come before a test constructs TMainForm, because the main window
        // builds the calendar's rows from it.
        RegisterSection(CalendarSectionRegistration());
    }
    TFakeShell shell;
};

// Translates two captions, and those just in the context TMainForm. A caption looked up in another
// context gets a null string back and stays English, which makes the comparison with the German
// text fail.
class TCalendarMenuGerman : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArrayView(context) == "TMainForm" && QByteArrayView(source) == "Read from phone")
            return QStringLiteral("Vom Telefon lesen");
        if (QByteArrayView(context) == "TMainForm" && QByteArrayView(source) == "&Calendar")
            return QStringLiteral("&Kalender");
        return {};
    }
    // No translation file is loaded, so the base class would report the translator as empty, and
    // Qt sends no language change when an empty translator is installed.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST_F(CalendarMainMenuTest, TheRowsStandInTheCalendarMenusPlace)
{
    TMainForm form(shell.Services);
    const QStringList titles = CalendarMenuTitles(form);
    ASSERT_TRUE(titles.contains(S("&Calendar")));
    // The place is checked relative to its neighbour: with "&Phone" at index 1, "&Calendar" has to
    // be at index 2.
    EXPECT_EQ(titles.indexOf(S("&Calendar")), titles.indexOf(S("&Phone")) + 1);
    const struct
    {
        const char *name;
        const char *caption;
        int tag;
    } rows[] = {
        {"CalendarReadItem", "Read from phone", 0},      {"CalendarAddItem", "Add Event", 0},
        {"CalendarAddAllDayEventItem", "All Day Event", 6}, {"CalendarAddTaskItem", "Task", 7},
        {"CalendarFindItem", "Find...", 0},                {"CalendarSaveToFileItem", "Save to file...", 0},
    };
    for (const auto &row : rows) {
        QAction *item = form.MenuItem(row.name);
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(item->text(), QString::fromLatin1(row.caption)) << row.name;
        // A tag of 0 in the table means that the tag is not checked, not that the item must carry
        // 0.
        if (row.tag) {
            EXPECT_EQ(item->data().toInt(), row.tag) << row.name;
        }
    }
}

TEST_F(CalendarMainMenuTest, TheMenuFollowsThePhonesState)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    // Each case changes the phone's fields through set and then states in calendar whether the
    // Calendar menu as a whole is enabled. A password by itself leaves the menu enabled, while the
    // lock disables it.
    const struct
    {
        const char *name;
        std::function<void(TFakePhone &)> set;
        bool calendar;
    } cases[] = {
        {"connected", [](TFakePhone &) {}, true},
        {"not connected", [](TFakePhone &p) { p.Connected = false; }, true},
        {"password", [](TFakePhone &p) { p.Password = true; }, true},
        {"locked",
         [](TFakePhone &p) {
             p.Password = true;
             p.Locked = true;
         },
         false},
        {"mobile device", [](TFakePhone &p) { p.WinCE = true; }, false},
    };
    for (const auto &c : cases) {
        phone.Connected = true;
        // The fields are put back before each case, so that a case does not inherit the lock or
        // the lost link of the one before it.
        phone.Locked = phone.Password = phone.WinCE = false;
        c.set(phone);
        // The fake's fields are plain values that tell nobody of a change, so the form has to be
        // asked to look at the phone again.
        form.UpdateStatusBar();
        // The menu and its items follow separate rules. A locked phone with a link has the menu
        // disabled and the read item enabled, and a phone without a link has it the other way
        // round.
        EXPECT_EQ(form.MenuItem("CalendarMenu")->isEnabled(), c.calendar) << c.name;
        // Reading needs the link, finding does not; the calendar is never
        // written to the phone.
        EXPECT_EQ(form.MenuItem("CalendarReadItem")->isEnabled(), phone.Connected) << c.name;
        EXPECT_TRUE(form.MenuItem("CalendarFindItem")->isEnabled()) << c.name;
        EXPECT_FALSE(form.MenuItem("CalendarWriteItem")->isEnabled()) << c.name;
    }

    // Without a phone the add submenu shows none of its kinds.
    form.SetPhone(nullptr);
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("CalendarAddItem")->isEnabled());
    EXPECT_TRUE(ShownAddItems(form).isEmpty());
}

TEST_F(CalendarMainMenuTest, ItemsWhoseCommandsLandedFollowTheirRules)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000002"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    form.UpdateStatusBar();
    EXPECT_TRUE(form.MenuItem("CalendarReadItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("CalendarWriteItem")->isEnabled()) << "never written to the phone";
    EXPECT_TRUE(form.MenuItem("CalendarLoadFromFileItem")->isEnabled());
    // No calendar window: nothing selected to delete, but all can go.
    EXPECT_FALSE(form.MenuItem("CalendarDeleteSelectedItem")->isEnabled());
    EXPECT_TRUE(form.MenuItem("CalendarDeleteAllItem")->isEnabled());
    // The phone stays set and just its link goes, so the change in the read item comes from the
    // connection.
    phone.Connected = false;
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("CalendarReadItem")->isEnabled());
}

TEST_F(CalendarMainMenuTest, CaptionsKeepTheMainMenusTranslationContext)
{
    TMainForm form(shell.Services);
    TCalendarMenuGerman german;
    // The translator is installed after the form was built in English, so the test covers captions
    // being set anew and not just their first setting.
    QCoreApplication::installTranslator(&german);
    // Locals are destroyed in reverse order, so the translator is removed before german itself
    // goes, also when the test ends early.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&german); });
    // Qt posts the language change to the top-level windows, so the captions change once the
    // events are processed.
    QApplication::processEvents();
    EXPECT_EQ(form.Menu("CalendarMenu")->title(), S("&Kalender"));
    EXPECT_EQ(form.MenuItem("CalendarReadItem")->text(), S("Vom Telefon lesen"));
}

TEST(CalendarMenuAddItems, EveryPhoneWithTheNewerCommandsShowsTheNokiaKindsAndTask)
{
    // N95 (S60 third edition), P990i (UIQ 3), 7650 (Nokia, older), P800.
    const struct
    {
        int model;
        QByteArrayList items;
    } cases[] = {
        {95, {"CalendarAddMeetingItem", "CalendarAddMemoItem", "CalendarAddAnniversaryItem", "CalendarAddTaskItem"}},
        {990, {"CalendarAddMeetingItem", "CalendarAddMemoItem", "CalendarAddAnniversaryItem", "CalendarAddTaskItem"}},
        {7650, {"CalendarAddMeetingItem", "CalendarAddMemoItem", "CalendarAddAnniversaryItem"}},
        {800, {"CalendarAddAppointmentItem", "CalendarAddReminderItem", "CalendarAddAllDayEventItem"}},
    };
    // The lists are compared as a whole, so the order of the items counts as well as which ones
    // are there.
    for (const auto &c : cases)
        EXPECT_EQ(CalendarMenuAddItems(c.model), c.items) << c.model;
}

// With the window: the menu's default follows the window's filter, and the
// delete items the window's commands.
class CalendarMenuWindowTest : public CalendarWindowFixture
{
};

TEST_F(CalendarMenuWindowTest, TheDefaultFollowsTheWindowsFilter)
{
    MakePhone();
    Open();
    EXPECT_EQ(ShownAddItems(*form), QByteArrayList({"CalendarAddMeetingItem", "CalendarAddMemoItem",
                                                    "CalendarAddAnniversaryItem", "CalendarAddTaskItem"}));
    const struct
    {
        // A pointer to a member lets the table name a tree node without reading it. The loop looks
        // it up in the phone's current nodes just before selecting it.
        TTreeNode *TPhoneNodes::*node;
        const char *bold;
    } cases[] = {
        {&TPhoneNodes::CalendarNode, "CalendarAddMeetingItem"},
        {&TPhoneNodes::MemoNode, "CalendarAddMemoItem"},
        {&TPhoneNodes::TaskNode, "CalendarAddTaskItem"},
        {&TPhoneNodes::CalendarDeletedNode, "CalendarAddMeetingItem"},
    };
    // A view of a single kind makes that kind the default. The deleted entries have no kind of
    // their own, so the default there is the meeting, as on the calendar node.
    for (const auto &c : cases) {
        Select(Nodes().*c.node);
        EXPECT_EQ(BoldAddItem(*form), QByteArray(c.bold));
    }
    // The delete items take the window's commands' states.
    EXPECT_EQ(form->MenuItem("CalendarDeleteAllItem")->isEnabled(),
              window->Actions().Action("ActionDeleteAllEvents")->isEnabled());
    // The same state is read in two ways, from the window's action and from the answer the window
    // gives for the menu command, and the two must agree.
    EXPECT_EQ(window->Allows(TCalendarMenuCommand::DeleteAll),
              window->Actions().Action("ActionDeleteAllEvents")->isEnabled());
    EXPECT_FALSE(form->MenuItem("CalendarDeleteSelectedItem")->isEnabled());
}

TEST_F(CalendarMenuWindowTest, FindOpensTheFindWindowOverTheCalendarOrAnotherSection)
{
    MakePhone();
    AddEntry(cekMeeting, S("Lunch with Ann"), 0, 1);
    Open();
    // The base fixture is used directly here, so the test has to remove the find window itself.
    // The pointer is read when the guard runs, so it deletes whichever find window exists then, or
    // nothing.
    const auto deleteFinder = qScopeGuard([] { delete CalendarFindForm.data(); });
    // A fatal assertion inside the lambda leaves the lambda and not the test, which is why each
    // call is followed by assertions of its own.
    const auto findAnn = [this] {
        QAction *find = form->MenuItem("CalendarFindItem");
        ASSERT_TRUE(find->isEnabled());
        find->trigger();
        ASSERT_NE(CalendarFindForm, nullptr);
        EXPECT_TRUE(CalendarFindForm->isVisible());
        FormControl<QLineEdit>(*CalendarFindForm, "EditText")->setText(S("ann"));
        FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
        QApplication::processEvents();
    };

    findAnn();
    ASSERT_NE(window->FocusedEntry(), nullptr);
    EXPECT_EQ(window->FocusedEntry()->GetText(), S("Lunch with Ann"));

    // From another section the first search brings the calendar back, the
    // next one finds.
    delete CalendarFindForm.data();
    Select(Nodes().PhonebookNode);
    ASSERT_EQ(CalendarForm, nullptr);
    findAnn();
    // From here on the test reads CalendarForm and not window, which was set for the calendar that
    // closed with its section.
    ASSERT_NE(CalendarForm, nullptr);
    EXPECT_EQ(form->ActiveSectionForm(), static_cast<QWidget *>(CalendarForm.data()));
    FormControl<QPushButton>(*CalendarFindForm, "BtnFind")->click();
    ASSERT_NE(CalendarForm->FocusedEntry(), nullptr);
    EXPECT_EQ(CalendarForm->FocusedEntry()->GetText(), S("Lunch with Ann"));
}

TEST_F(CalendarMenuWindowTest, TheSwitchTracesTheSectionAndItsView)
{
    MakePhone();
    CallLogger.Clear();
    Open();
    const auto traced = [] {
        QStringList lines;
        // The first 20 bytes of each line are cut off, so the comparison covers just the text
        // after them.
        for (const QByteArray &line : CallLogger.Lines())
            lines.append(QString::fromLatin1(line.mid(20)));
        return lines;
    };
    QStringList lines = traced();
    EXPECT_TRUE(lines.contains(S("PhoneTreeFocusChanged - Calendar - was another")));
    EXPECT_TRUE(lines.contains(S("PhoneTreeFocusChanged - Calendar.filter: cftAll")));
    CallLogger.Clear();
    // This node belongs to the same section, so the calendar window is kept and traced as reused,
    // and just the filter differs.
    Select(Nodes().AnniversaryNode);
    lines = traced();
    EXPECT_TRUE(lines.contains(S("PhoneTreeFocusChanged - Calendar - reused")));
    EXPECT_TRUE(lines.contains(S("PhoneTreeFocusChanged - Calendar.filter: Individual")));
}

TEST_F(CalendarMainMenuTest, NoEnabledCalendarItemIsWithoutACommand)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000003"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    form.UpdateStatusBar();
    QList<QAction *> items;
    // The add submenu's own row is skipped below because it carries a menu, so its children are
    // joined to the list here.
    for (QAction *item : form.Menu("CalendarMenu")->actions() + form.Menu("CalendarAddItem")->actions()) {
        if (!item->isSeparator() && !item->menu())
            items.append(item);
    }
    // The fixed count keeps the loop below from passing over an empty or shortened list, and has
    // to be changed along with the menu's rows.
    ASSERT_EQ(items.size(), 14);
    for (QAction *item : items) {
        // A disabled item may lack a command. The check fails for an item that is enabled and has
        // none.
        EXPECT_FALSE(item->isEnabled() && !form.MenuItemHasCommand(item))
            << item->objectName().toStdString() << ": enabled, and does nothing";
    }
}
