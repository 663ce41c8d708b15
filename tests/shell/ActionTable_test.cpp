/*
 * Checks that a list of TActionRow values becomes the menus, actions and tool buttons of a window.
 * A command is kept under its row's name; a Use row places that same action once more, and a
 * drop-down row ties a bar button to a menu. After building, a table reacts to triggers, which run
 * the row's handler with its tag, to rules, which enable, show, tick or caption rows, and to
 * language changes, which caption the rows again. CheckRows reports faulty rows by index from the
 * list itself. The shared sample rows serve the first tests; those on faults and rules bring their
 * own lists.
 */
#include "shell/ActionTable.h"

#include "shell/ThemePictures.h"
#include "shell/controls/BarControls.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with one tool bar, and the commands it has run, by tag.
class TSampleWindow : public QWidget
{
public:
    // Rows find the bar through this object name: a row with Parent "SampleBar" lands on it. The
    // member initializer has already created Bar when the constructor body runs.
    TSampleWindow() { Bar->setObjectName(QStringLiteral("SampleBar")); }

    QToolBar *Bar = new QToolBar(this);
    QList<int> Ran;
};

// Its first parameter also ties a row to TSampleWindow: a row with this handler belongs only in a
// table for such a window.
void Remember(TSampleWindow &window, int tag)
{
    window.Ran << tag;
}

const QList<TActionRow> &SampleRows()
{
    using R = TActionRow;
    // What a row refers to stands above it: commands before the Use rows that place them, menus
    // before their entries and before the buttons that drop them down. A row without Placement
    // makes a new command and puts it under Parent. WriteAll, NotYetItem and FindNextItem have no
    // handler on purpose, as commands that must stay off.
    static const QList<TActionRow> rows = {
        {.Placement = R::Command, .Name = "ViewDay", .Caption = QT_TRANSLATE_NOOP("TSample", "&Day"), .Tag = 1,
         .Handler = Remember},
        {.Placement = R::Command, .Name = "ViewWeek", .Caption = QT_TRANSLATE_NOOP("TSample", "Week"), .Tag = 2,
         .Handler = Remember},
        {.Placement = R::Command, .Name = "WriteAll", .Caption = QT_TRANSLATE_NOOP("TSample", "Write all"),
         .Hint = QT_TRANSLATE_NOOP("TSample", "Kept on this computer")},
        {.Placement = R::Menu, .Name = "ViewMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "View"), .Picture = 47},
        {.Placement = R::Use, .Name = "ViewDay", .Parent = "ViewMenu", .Radio = true},
        {.Placement = R::Use, .Name = "ViewWeek", .Parent = "ViewMenu", .Radio = true},
        {.Placement = R::Separator, .Parent = "ViewMenu"},
        {.Placement = R::Use, .Name = "WriteAll", .Parent = "ViewMenu"},
        {.Placement = R::Menu, .Name = "MoreMenu", .Parent = "ViewMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "More")},
        {.Name = "LaterItem", .Parent = "MoreMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Later"), .Tag = 7,
         .Handler = [](TSampleWindow &window, int tag) { window.Ran << -tag; }},
        {.Name = "NotYetItem", .Parent = "MoreMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Not yet")},
        {.Placement = R::Menu, .Name = "FindMenu"},
        {.Name = "FindNextItem", .Parent = "FindMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Find next")},
        {.Name = "FindButton", .Parent = "SampleBar", .Hint = QT_TRANSLATE_NOOP("TSample", "Find &text"), .Tag = 9,
         .DropDown = "FindMenu", .Handler = Remember},
        {.Placement = R::Use, .Name = "ViewDay", .Parent = "SampleBar", .ButtonName = "DayButton"},
        {.Placement = R::DropDownButton, .Name = "ViewButton", .Parent = "SampleBar",
         .Caption = QT_TRANSLATE_NOOP("TSample", "View"), .DropDown = "ViewMenu", .TextBeside = true},
    };
    return rows;
}

// Every text in capitals: a language the test can tell from the source.
class TShoutingTranslator : public QTranslator
{
public:
    // A null text means "not translated" to Qt, so texts of other contexts keep their source
    // wording while this translator is installed.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return qstrcmp(context, "TSample") == 0 ? QString::fromUtf8(sourceText).toUpper() : QString();
    }
    // Qt treats an empty translator as a failed install, and the installTranslator checks below
    // would stop the test. There is no message file behind this one, so it has to answer false
    // itself.
    bool isEmpty() const override { return false; }
};

// Window comes before Table because the table is built into it, and so the table is also destroyed
// first.
struct TBuilt
{
    TSampleWindow Window;
    TActionTable Table{Window, SampleRows(), {.Context = "TSample"}, {Window.Bar}};
};

TEST(ActionTable, BuildsEveryRowUnderItsNameWhereTheTablePutsIt)
{
    TBuilt built;
    TActionTable &table = built.Table;

    QMenu *view = built.Window.findChild<QMenu *>(QStringLiteral("ViewMenu"));
    ASSERT_EQ(view, table.Menu("ViewMenu"));
    QStringList inView;
    // A separator has no name to compare, so it enters the list as "-". The submenu appears under
    // its own name because its menu action carries it.
    for (QAction *action : view->actions())
        inView << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(inView, QStringList({"ViewDay", "ViewWeek", "-", "WriteAll", "MoreMenu"}));
    EXPECT_EQ(table.Menu("MoreMenu")->menuAction(), table.Action("MoreMenu"));

    // One command in a menu and on the bar: one action, two places.
    QToolButton *day = built.Window.findChild<QToolButton *>(QStringLiteral("DayButton"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day, table.Button("DayButton"));
    // The button shows the very action that stands in ViewMenu, so enabling, ticking or captioning
    // ViewDay once changes both places.
    EXPECT_EQ(day->defaultAction(), table.Action("ViewDay"));

    QToolButton *find = table.Button("FindButton");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->objectName(), QStringLiteral("FindButton"));
    // FindButton has both a handler and a drop-down, so the button splits: the main part runs the
    // command and the arrow opens FindMenu.
    EXPECT_EQ(find->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(table.Action("FindButton")->menu(), table.Menu("FindMenu"));
    // The row has no caption, so its hint serves as the text. The action keeps the "&", while the
    // name read out by a screen reader goes without it.
    EXPECT_EQ(table.Action("FindButton")->text(), QStringLiteral("Find &text"));
    EXPECT_EQ(find->accessibleName(), QStringLiteral("Find text"));

    QToolButton *viewButton = table.Button("ViewButton");
    ASSERT_NE(viewButton, nullptr);
    EXPECT_EQ(viewButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // A drop-down without a picture of its own shows its menu's.
    EXPECT_EQ(ThemePictureIndexOf(table.DropDownEntry("ViewButton")->icon()), 47);
    // The button for a menu has an action of its own, reached through DropDownEntry; the menu it
    // opens is the same object that was built for ViewMenu.
    EXPECT_EQ(table.DropDownEntry("ViewButton")->menu(), view);
    EXPECT_EQ(table.DropDownEntry("ViewButton")->text(), QStringLiteral("View"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("View"));
    EXPECT_EQ(table.Menu("MoreMenu")->title(), QStringLiteral("More"));
    // A command's hint says why it is off, and its menu shows it.
    EXPECT_EQ(table.Action("WriteAll")->toolTip(), QStringLiteral("Kept on this computer"));
    // Qt menus hide the tool tips of their actions unless told otherwise. ViewMenu holds WriteAll
    // with its hint and so shows them; the entries of MoreMenu have no hints, and it stays as it
    // was.
    EXPECT_TRUE(view->toolTipsVisible());
    EXPECT_FALSE(table.Menu("MoreMenu")->toolTipsVisible());
}

TEST(ActionTable, RunsTheWindowsHandlerWithTheRowsTagAndKeepsCommandsWithoutOneOff)
{
    TBuilt built;
    TActionTable &table = built.Table;
    table.Action("ViewWeek")->trigger();
    table.Button("DayButton")->click();
    table.Action("LaterItem")->trigger();
    table.Action("FindButton")->trigger();
    // In order: ViewWeek gives 2, the click on DayButton runs ViewDay with 1, LaterItem's own
    // lambda stores its tag 7 as -7, and FindButton gives 9.
    EXPECT_EQ(built.Window.Ran, QList<int>({2, 1, -7, 9}));

    // A command without its handler stays off whatever its rule says; a
    // menu follows its rule.
    EXPECT_FALSE(table.Action("NotYetItem")->isEnabled());
    table.SetEnabled("NotYetItem", true);
    EXPECT_FALSE(table.Action("NotYetItem")->isEnabled());
    // RuleEnabled returns what the rule last said, not the state of the action, so the two differ
    // for a command without a handler.
    EXPECT_TRUE(table.RuleEnabled("NotYetItem"));
    table.SetEnabled("LaterItem", false);
    EXPECT_FALSE(table.Action("LaterItem")->isEnabled());
    table.SetEnabled("MoreMenu", false);
    // The state of a menu is that of its menu action, which is what its parent menu shows.
    EXPECT_FALSE(table.Menu("MoreMenu")->menuAction()->isEnabled());

    // The radio items of a menu exclude each other.
    table.Action("ViewDay")->trigger();
    EXPECT_TRUE(table.Action("ViewDay")->isChecked());
    // Triggering the second radio item unticks the first, although the two rows were declared as
    // commands earlier and only their Use rows say Radio.
    table.Action("ViewWeek")->trigger();
    EXPECT_FALSE(table.Action("ViewDay")->isChecked());
}

TEST(ActionTable, CaptionsEverythingAgainWhenTheLanguageChanges)
{
    TBuilt built;
    TActionTable &table = built.Table;
    TShoutingTranslator shouting;
    ASSERT_TRUE(QCoreApplication::installTranslator(&shouting));
    QEvent change(QEvent::LanguageChange);
    // The event is sent to the window directly, so the captions are renewed at once and not when
    // the event loop next runs.
    QCoreApplication::sendEvent(&built.Window, &change);
    // The texts are copied while the translator is still installed, since removing it announces
    // one more language change.
    const QString day = table.Action("ViewDay")->text();
    const QString title = table.Menu("MoreMenu")->title();
    const QString dropDown = table.DropDownEntry("ViewButton")->text();
    const QString findSpoken = table.Button("FindButton")->accessibleName();
    const QString hint = table.Action("WriteAll")->toolTip();
    QCoreApplication::removeTranslator(&shouting);

    EXPECT_EQ(day, QStringLiteral("&DAY"));
    EXPECT_EQ(title, QStringLiteral("MORE"));
    EXPECT_EQ(dropDown, QStringLiteral("VIEW"));
    // The hint is translated first and loses its "&" afterwards: "Find &text" becomes "FIND &TEXT"
    // and is spoken as "FIND TEXT".
    EXPECT_EQ(findSpoken, QStringLiteral("FIND TEXT"));
    EXPECT_EQ(hint, QStringLiteral("KEPT ON THIS COMPUTER"));
}

// The window may replace a button the table made (a drop-down put on a
// command later) and delete a menu of it: a language switch afterwards
// names the button that shows now and lets go of what is gone.
TEST(ActionTable, CaptionsTheButtonsAWindowReplacedAndLetsGoOfWhatItDeleted)
{
    TBuilt built;
    TActionTable &table = built.Table;
    QToolBar *bar = built.Window.Bar;
    // Gives ViewDay a menu after the table was built, which puts another button in the place of
    // DayButton.
    SetBarDropDown(bar, table.Action("ViewDay"), table.Menu("ViewMenu"));
    delete table.Menu("MoreMenu");
    // Carries out deletions requested with deleteLater now, as no event loop runs here. A button
    // still waiting for its deletion could otherwise be found by name below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TShoutingTranslator shouting;
    ASSERT_TRUE(QCoreApplication::installTranslator(&shouting));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&built.Window, &change);
    QCoreApplication::removeTranslator(&shouting);

    // Looks for the button on the bar itself, so the comparison with the table's answer does not
    // rest on what the table remembers.
    auto *shown = bar->findChild<QToolButton *>(QStringLiteral("DayButton"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(table.Button("DayButton"), shown);
    EXPECT_EQ(shown->accessibleName(), QStringLiteral("DAY"));
    // After the menu is deleted the table must answer null for it and for its action, not hand out
    // dangling pointers. The other rows are still captioned.
    EXPECT_EQ(table.Menu("MoreMenu"), nullptr);
    EXPECT_EQ(table.Action("MoreMenu"), nullptr);
    EXPECT_EQ(table.Action("ViewWeek")->text(), QStringLiteral("WEEK"));
}

// A table with mistakes in it: each row at fault is named, and left out
// with the rows under it; the window gets the others.
TEST(ActionTable, NamesTheRowsItCannotBuildAndBuildsTheOthers)
{
    using R = TActionRow;
    const QList<TActionRow> rows = {
        {.Placement = R::Command, .Name = "Good", .Caption = QT_TRANSLATE_NOOP("TSample", "Good")},
        {.Name = "Misplaced", .Parent = "NoSuchMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Misplaced")},
        {.Placement = R::Use, .Name = "NoSuchCommand", .Parent = "SampleBar"},
        {.Placement = R::Menu, .Name = "Good", .Caption = QT_TRANSLATE_NOOP("TSample", "Twice")},
        {.Placement = R::Command, .Name = "Silent"},
        {.Placement = R::MenuBarMenu, .Name = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "File")},
        {.Name = "UnderFile", .Parent = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Open")},
        {.Placement = R::DropDownButton, .Name = "Drop", .Parent = "SampleBar",
         .Caption = QT_TRANSLATE_NOOP("TSample", "Drop"), .DropDown = "NoSuchMenu"},
        {.Placement = R::Use, .Name = "Good", .Parent = "SampleBar"},
    };
    // Counting from 0: row 1 has an unknown parent, row 2 uses an unknown command, row 3 repeats
    // the name "Good", row 4 has neither caption nor hint, row 5 needs a menu bar, row 6 falls
    // with row 5, and row 7 drops down an unknown menu. Rows 0 and 8 are sound.
    QList<int> faulty;
    QStringList texts;
    for (const TActionRowFault &fault : TActionTable::CheckRows(rows, {"SampleBar"}, false)) {
        faulty << fault.Row;
        texts << fault.Text;
    }
    EXPECT_EQ(faulty, QList<int>({1, 2, 3, 4, 5, 6, 7})) << texts.join(u'\n').toStdString();
    // The second fault belongs to row 2 and must quote the name at fault. value gives an empty
    // text if there are fewer faults, so a failure here does not end in an index out of range.
    EXPECT_TRUE(texts.value(1).contains(QStringLiteral("\"NoSuchCommand\""))) << texts.value(1).toStdString();

    TSampleWindow window;
    // The same faulty rows go into a real table, which must cope with them by itself.
    TActionTable table(window, rows, {.Context = "TSample"}, {window.Bar});
    EXPECT_NE(table.Action("Good"), nullptr);
    // The Use row gives no ButtonName, so the button is found under the name of its command.
    EXPECT_NE(table.Button("Good"), nullptr);
    for (const char *left : {"Misplaced", "NoSuchCommand", "Silent", "FileMenu", "UnderFile", "Drop"})
        EXPECT_EQ(table.Action(left), nullptr) << left;
    // Captioning again must also work for a table with rows left out. No translator is installed,
    // so the text stays "Good"; it is the first row of that name that counts, not the one
    // captioned "Twice".
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
    EXPECT_EQ(table.Action("Good")->text(), QStringLiteral("Good"));
}

// A main window's menu: menus on its menu bar, a row made at run time with a
// captured handler, a command whose existence the window is asked about, and
// rows that follow the window's rules.
TEST(ActionTable, PutsMenusOnTheMenuBarAndFollowsTheWindowsRulesAndCommands)
{
    using R = TActionRow;
    // The numbers mean nothing to the table, which hands them back to the window's rule functions.
    // HelpMenu names no rule and is the row that must keep its state.
    enum : int { WhenOn = 1, WhenOff = 2 };
    // The handlers and CommandExists refer to ran and laterExists, so both are declared before the
    // window and the table that use them.
    QList<QByteArray> ran;
    bool laterExists = false;
    QMainWindow window;
    const QList<TActionRow> rows = {
        {.Placement = R::MenuBarMenu, .Name = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "&File"),
         .EnabledRule = WhenOn},
        {.Name = "OpenItem", .Parent = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Open"), .Tag = 3,
         .Handler = TActionHandler::TCaptured([&ran, &window](QObject &form, int tag) {
             // A captured handler receives the window as a plain QObject, so it fits a window of
             // any type and has to check or cast for itself.
             EXPECT_EQ(&form, &window);
             ran << "OpenItem" + QByteArray::number(tag);
         }),
         .EnabledRule = WhenOn},
        {.Name = "LaterItem", .Parent = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Later"),
         .Handler = TActionHandler::TCaptured([&ran](QObject &, int) { ran << "LaterItem"; }), .EnabledRule = WhenOn},
        {.Name = "OffItem", .Parent = "FileMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Off"),
         .Hidden = true, .Handler = TActionHandler::TCaptured([](QObject &, int) {}), .VisibleRule = WhenOff},
        {.Placement = R::MenuBarMenu, .Name = "HelpMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "&Help")},
    };
    TActionTable table(window, rows,
                       {.Context = "TSample",
                        .CommandExists = [&laterExists](const QByteArray &name) {
                            // LaterItem has a handler in its row, yet counts as a command without
                            // one as long as this function denies it.
                            return name != "LaterItem" || laterExists;
                        }});

    QStringList onBar;
    for (QAction *entry : window.menuBar()->actions())
        onBar << entry->objectName() + u'=' + entry->text();
    // The menus stand on the bar in the order of their rows, and their actions carry the row
    // names.
    EXPECT_EQ(onBar, QStringList({"FileMenu=&File", "HelpMenu=&Help"}));
    EXPECT_EQ(window.menuBar()->actions().constFirst(), table.Menu("FileMenu")->menuAction());

    table.Action("OpenItem")->trigger();
    EXPECT_EQ(ran, QList<QByteArray>({"OpenItem3"}));
    // An action without a handler is off from the start, and stays so
    // whatever its rule, until it is given one.
    EXPECT_FALSE(table.Action("LaterItem")->isEnabled());
    EXPECT_FALSE(table.HasHandler("LaterItem"));

    // On and LaterExists go in; the other four are the expected states of FileMenu, OpenItem,
    // LaterItem and the visibility of OffItem.
    struct TCase
    {
        bool On;
        bool LaterExists;
        bool Menu, Open, Later, OffShown;
    };
    // OffItem starts hidden and follows the opposite rule, so it shows just in the first case.
    // Between the second and third case only LaterExists changes: the same table must then turn
    // LaterItem on without being built again.
    const TCase cases[] = {
        {.On = false, .LaterExists = false, .Menu = false, .Open = false, .Later = false, .OffShown = true},
        {.On = true, .LaterExists = false, .Menu = true, .Open = true, .Later = false, .OffShown = false},
        {.On = true, .LaterExists = true, .Menu = true, .Open = true, .Later = true, .OffShown = false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.On << ", later exists " << c.LaterExists);
        // Set before the rules are followed, because that is when the table has to notice that the
        // command now exists.
        laterExists = c.LaterExists;
        // The first function answers for enabling and the second for visibility. Each answers true
        // to a rule that is not its own, so neither holds a row back by accident.
        table.FollowRules([&](int rule) { return std::optional<bool>(rule == WhenOn ? c.On : true); },
                          [&](int rule) { return std::optional<bool>(rule == WhenOff ? !c.On : true); });
        EXPECT_EQ(table.Action("FileMenu")->isEnabled(), c.Menu);
        EXPECT_EQ(table.Action("OpenItem")->isEnabled(), c.Open);
        EXPECT_EQ(table.Action("LaterItem")->isEnabled(), c.Later);
        EXPECT_EQ(table.Action("OffItem")->isVisible(), c.OffShown);
        // A row without a rule keeps its state.
        EXPECT_TRUE(table.Action("HelpMenu")->isEnabled());
    }
}

// A plain handler is written over one type of window and called with the
// window cast to it: in a table built into another type of window its row
// is named and left out, never run with a window it is not.
TEST(ActionTable, LeavesOutARowWhoseHandlerIsWrittenOverAnotherWindow)
{
    using R = TActionRow;
    const QList<TActionRow> rows = {
        {.Placement = R::Command, .Name = "Mine", .Caption = QT_TRANSLATE_NOOP("TSample", "Mine"), .Tag = 1,
         .Handler = Remember},
        {.Placement = R::Command, .Name = "Theirs", .Caption = QT_TRANSLATE_NOOP("TSample", "Theirs"),
         .Handler = [](QMainWindow &window, int) { window.setWindowTitle(QStringLiteral("mistaken")); }},
        {.Placement = R::Use, .Name = "Theirs", .Parent = "SampleBar"},
        {.Placement = R::Command, .Name = "Anyone", .Caption = QT_TRANSLATE_NOOP("TSample", "Anyone"),
         .Handler = TActionHandler::TCaptured([](QObject &, int) {})},
    };
    // Theirs has a handler written for a QMainWindow, which this window is not.
    TSampleWindow window;
    QList<int> faulty;
    // Passing the window makes the check compare handler types. Row 1 fails on its handler, and
    // row 2 fails because the command it places is left out. The captured handler of Anyone takes
    // a QObject and passes.
    for (const TActionRowFault &fault : TActionTable::CheckRows(rows, {"SampleBar"}, false, &window))
        faulty << fault.Row;
    EXPECT_EQ(faulty, QList<int>({1, 2}));
    // Without a window to check against, the rows themselves are sound.
    EXPECT_TRUE(TActionTable::CheckRows(rows, {"SampleBar"}, false).isEmpty());

    TActionTable table(window, rows, {.Context = "TSample"}, {window.Bar});
    EXPECT_EQ(table.Action("Theirs"), nullptr);
    ASSERT_NE(table.Action("Mine"), nullptr);
    EXPECT_NE(table.Action("Anyone"), nullptr);
    // The fitting row keeps its handler and runs with tag 1, which shows that the faulty neighbour
    // did not disturb it.
    table.Action("Mine")->trigger();
    EXPECT_EQ(window.Ran, QList<int>({1}));
}

// A window whose rules are asked at different moments: each moment sets
// the rows its rules speak for, a row without a handler stays off whatever
// its rule says, and the other rows keep their state.
TEST(ActionTable, FollowsTheRulesOfTheMomentAndLeavesTheOthers)
{
    using R = TActionRow;
    // The first two rules decide whether a row is on, at different moments; the third decides
    // whether BarItem is shown.
    enum : int { BarRule = 1, MenuRule = 2, ShownRule = 3 };
    const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "PopupMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Popup")},
        {.Name = "BarItem", .Parent = "SampleBar", .Hint = QT_TRANSLATE_NOOP("TSample", "Bar"), .Handler = Remember,
         .EnabledRule = BarRule, .VisibleRule = ShownRule},
        {.Name = "Unhandled", .Parent = "SampleBar", .Hint = QT_TRANSLATE_NOOP("TSample", "Unhandled"),
         .EnabledRule = BarRule},
        {.Name = "MenuItem", .Parent = "PopupMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Menu"),
         .Handler = Remember, .EnabledRule = MenuRule},
        {.Placement = R::DropDownButton, .Name = "DropButton", .Parent = "SampleBar",
         .Caption = QT_TRANSLATE_NOOP("TSample", "Drop"), .DropDown = "PopupMenu", .EnabledRule = BarRule},
    };
    TSampleWindow window;
    TActionTable table(window, rows, {.Context = "TSample"}, {window.Bar});
    // Builds a rule function that speaks for BarRule alone. nullopt means "no answer", which
    // leaves a row as it is, whereas false would turn it off.
    const auto bar = [](bool on) {
        return [on](int rule) { return rule == BarRule ? std::optional<bool>(on) : std::nullopt; };
    };
    // Without a second function nothing is said about visibility, so only the enabled states can
    // change.
    table.FollowRules(bar(false));
    EXPECT_FALSE(table.Action("BarItem")->isEnabled());
    EXPECT_FALSE(table.DropDownEntry("DropButton")->isEnabled());
    EXPECT_TRUE(table.Action("MenuItem")->isEnabled());

    // This round speaks for MenuRule and ShownRule but not for BarRule, so BarItem stays off from
    // the round before and is now hidden as well.
    table.FollowRules([](int rule) { return rule == MenuRule ? std::optional<bool>(false) : std::nullopt; },
                      [](int rule) { return rule == ShownRule ? std::optional<bool>(false) : std::nullopt; });
    EXPECT_FALSE(table.Action("MenuItem")->isEnabled());
    EXPECT_FALSE(table.Action("BarItem")->isEnabled());
    EXPECT_FALSE(table.Action("BarItem")->isVisible());

    // BarItem and DropButton come back on and BarItem is shown again. MenuRule is not answered, so
    // MenuItem stays off from the second round.
    table.FollowRules(bar(true), [](int rule) { return rule == ShownRule ? std::optional<bool>(true) : std::nullopt; });
    EXPECT_TRUE(table.Action("BarItem")->isVisible());
    EXPECT_TRUE(table.Action("BarItem")->isEnabled());
    EXPECT_TRUE(table.DropDownEntry("DropButton")->isEnabled());
    EXPECT_FALSE(table.Action("Unhandled")->isEnabled());
    // The rule's yes is remembered for the row without a handler, though its action stays off.
    EXPECT_TRUE(table.RuleEnabled("Unhandled"));
    EXPECT_FALSE(table.Action("MenuItem")->isEnabled());
}

} // namespace

namespace {

// A window whose rules speak of each row by its name: they enable, show,
// tick and caption it, and what they leave unsaid keeps its state; a row
// they cannot tick (not checkable) stays unticked.
TEST(ActionTable, FollowsRulesThatSpeakOfEachRow)
{
    using R = TActionRow;
    // No row here names a rule number. The rule function gets the whole row instead and answers by
    // its name.
    const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "PopupMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Popup")},
        {.Name = "TickItem", .Parent = "PopupMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Tick"),
         .Checkable = true, .Handler = Remember},
        {.Name = "PlainItem", .Parent = "PopupMenu", .Caption = QT_TRANSLATE_NOOP("TSample", "Plain"),
         .Handler = Remember},
        {.Placement = R::DropDownButton, .Name = "DropButton", .Parent = "SampleBar",
         .Caption = QT_TRANSLATE_NOOP("TSample", "Drop"), .DropDown = "PopupMenu"},
    };
    TSampleWindow window;
    TActionTable table(window, rows, {.Context = "TSample"}, {window.Bar});
    // A field left out of a TRowRule says nothing about that state. PlainItem is told to be ticked
    // although it is not checkable, to show that such an answer has no effect.
    QHash<QByteArray, TActionTable::TRowRule> said = {
        {"TickItem", {.Checked = true, .Caption = QStringLiteral("Ticked")}},
        {"PlainItem", {.Enabled = false, .Checked = true}},
        {"DropButton", {.Enabled = false, .Visible = false}},
    };
    // The name is looked up in said; a row not found there, such as PopupMenu, gets an empty rule
    // and is left alone.
    table.FollowRules([&said](const TActionRow &row) { return said.value(row.Name); });
    EXPECT_TRUE(table.Action("TickItem")->isChecked());
    EXPECT_EQ(table.Action("TickItem")->text(), QStringLiteral("Ticked"));
    EXPECT_TRUE(table.Action("TickItem")->isEnabled());
    EXPECT_FALSE(table.Action("PlainItem")->isEnabled());
    EXPECT_FALSE(table.Action("PlainItem")->isChecked());
    EXPECT_FALSE(table.DropDownEntry("DropButton")->isEnabled());
    EXPECT_FALSE(table.DropDownEntry("DropButton")->isVisible());
    EXPECT_TRUE(table.Action("PopupMenu")->isEnabled());

    // Only the tick of TickItem is spoken for now. Its caption "Ticked" from the first round
    // stays, as do the disabled PlainItem and the hidden DropButton, so following the rules again
    // does not reset rows to their declared state.
    said = {{"TickItem", {.Checked = false}}};
    table.FollowRules([&said](const TActionRow &row) { return said.value(row.Name); });
    EXPECT_FALSE(table.Action("TickItem")->isChecked());
    EXPECT_EQ(table.Action("TickItem")->text(), QStringLiteral("Ticked"));
    EXPECT_FALSE(table.Action("PlainItem")->isEnabled());
    EXPECT_FALSE(table.DropDownEntry("DropButton")->isVisible());
}

} // namespace
