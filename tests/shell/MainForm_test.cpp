/*
 * Checks the main window from construction to shutdown by driving a real TMainForm against fake
 * services and reading back what it shows, stores and logs. A test usually fills `shell` with
 * phones and options first, then builds the form from `shell.Services`, acts on it and compares
 * menus, status panels, registry values or the order of events in `shell.Log`. Some state outlives
 * a form: the stored settings, PromptBillableEvents, the splash, the wait window, the trace and
 * the application's names. Tests that touch these therefore reset or restore them. Where a result
 * depends on window events, the test shows the form and processes events before it looks.
 */
#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/WindowPlacement.h"
#include "shell/controls/MelodyDlg.h"
#include "shell/controls/Wait2.h"
#include "shell/FolderBar.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/ProgramMain.h"
#include "shell/SectionSwitch.h"
#include "shell/Splash.h"
#include "support/shell/MainFormControls.h"
#include "support/shell/MainMenuChecks.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Reads one value back through a separate read-only view of the registry, so the answer comes from
// what was stored and not from the form's memory. An absent value gives "<missing>", which keeps
// it apart from a value stored as empty text; the CurrentLanguageSW check below relies on that
// difference.
QString ReadSetting(const QString &section, const QString &name)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ValueExists(section, name) ? ini.ReadString(section, name, QString()) : QStringLiteral("<missing>");
}

// Packs the menu bar into one character per top-level action, from left to right. With Phone,
// Tools and Help in the bar, "101" means that Tools alone is disabled. The form's MenuState() uses
// the same format, so the two can be compared directly.
QByteArray TopLevelEnabled(TMainForm &form)
{
    QByteArray state;
    for (QAction *item : form.menuBar()->actions())
        state.append(item->isEnabled() ? '1' : '0');
    return state;
}

// Trace lines from `from` on, without their time stamps.
QStringList TraceSince(qsizetype from)
{
    QStringList lines;
    const auto all = CallLogger.Lines();
    // `from` is an index into the lines still kept, so it fits only if none was dropped since it
    // was taken from Count(). A `from` at or past the end gives an empty list. The first 20
    // characters of a line are cut off, and a shorter line becomes empty.
    for (qsizetype i = from; i < all.size(); ++i)
        lines.append(QString::fromLatin1(all.at(i).mid(20)));
    return lines;
}

// Whether the application was given a display name: without one, Qt's
// display name follows the application's name.
bool HasOwnDisplayName()
{
    const QString name = QCoreApplication::applicationName();
    // Renames the application for a moment and looks whether the display name moves along. Without
    // a name of its own the display name becomes "... probe" too and the two stay equal; a name
    // that was set stays put and differs.
    QCoreApplication::setApplicationName(name + QStringLiteral(" probe"));
    const bool own = QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
    // The name is global to the process, so it goes back before the result is returned.
    QCoreApplication::setApplicationName(name);
    return own;
}

// A window's title as the desktop shows it: Qt's platform windows append
// " \u2014 " and the application's display name, when it has one, to a title
// that does not already end with it.
QString ShownTitle(const QWidget &window)
{
    const QString title = window.windowTitle();
    const QString name = QGuiApplication::applicationDisplayName();
    // HasOwnDisplayName() is needed because applicationDisplayName() falls back to the
    // application's name, and that fallback must not be taken for a suffix on the title.
    if (!HasOwnDisplayName() || title.endsWith(name))
        return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

// Googletest builds a new fixture for each test, so the fake shell starts fresh. A form declared
// in a test body is destroyed before the fixture, which keeps `shell` and its Services alive for
// as long as the form may use them.
class MainFormTest : public ::testing::Test
{
protected:
    // The stored settings are not part of the fixture object. Left in place, the bounds or the
    // maximised flag saved by one test would decide how the window opens in the next.
    void SetUp() override { ClearProgramSettings(); }
    TFakeShell shell;
};

} // namespace

// The sections' own rows (the Phonebook menu) are checked with their
// windows; here only the shell's table and the sections still to come.
TEST_F(MainFormTest, MenuCaptionsAreTheProgramsOwn)
{
    TMainForm form(shell.Services);
    EXPECT_EQ(MainMenuChecks::Titles(form),
              (QStringList{QStringLiteral("&Phone"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    ASSERT_NO_FATAL_FAILURE(MainMenuChecks::ExpectShellCaptions(form));
}

// The dialog is made on demand and then kept: a second request must return the same pointer. As a
// child of the form it is deleted with it, so the caller must not delete it.
TEST_F(MainFormTest, OwnsOneMidiDialogMadeWhenFirstAskedFor)
{
    TMainForm form(shell.Services);
    // findChild searches the whole tree of children, so a null result shows that no such dialog
    // hangs anywhere below the form yet.
    EXPECT_EQ(form.findChild<TMelodyDialog *>(), nullptr) << "nothing made at start-up";
    TMelodyDialog *dialog = form.LoadMIDIDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load MIDI file"));
    EXPECT_EQ(dialog->parent(), &form);
    EXPECT_EQ(form.LoadMIDIDialog(), dialog);
}

TEST_F(MainFormTest, TitlesShowTheirCaptionOnce)
{
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    // The guard puts both names back however the test ends. It is declared before the form, so it
    // runs after the form is gone.
    const auto restore = qScopeGuard([&] {
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    });
    NameApplication();
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(ShownTitle(form), QStringLiteral("Zandrel II for Symbian OS phones"));

    QString about;
    // The About box runs its own modal event loop, and trigger() does not return until the box
    // closes. The timer is therefore queued beforehand; it fires inside that loop, notes the title
    // and accepts the box. If the active modal widget is no dialog, or there is none, `about`
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            about = ShownTitle(*box);
            box->accept();
        }
    });
    form.MenuItem("AboutItem")->trigger();
    EXPECT_EQ(about, QStringLiteral("About Zandrel II"));
    for (const QString &title : {ShownTitle(form), about})
        EXPECT_EQ(title.count(QStringLiteral("Zandrel II")), 1) << title.toStdString();
}

// A section's menu hidden while the lock begins (the phone's services not
// known yet) must open once it shows after the lock: hiding a menu disables
// it, and the lock's end must not make that stick.
TEST_F(MainFormTest, AMenuHiddenDuringTheBusyLockIsEnabledWhenItShowsAfterIt)
{
    TMainForm form(shell.Services);
    QAction *tools = form.MenuItem("ToolsMenu");
    tools->setVisible(false);
    // The order is the point of the test: the menu is hidden before the lock begins and shown
    // after it ends, so the state found at the start of the lock is that of a hidden menu.
    form.BeginBusy(false);
    form.EndBusy();
    tools->setVisible(true);
    EXPECT_TRUE(tools->isEnabled());
}

TEST_F(MainFormTest, NestedBusyLockRestoresTheMenuStateOnlyAtTheOutermostEnd)
{
    TMainForm form(shell.Services);
    auto *section = new QWidget;
    auto *grid = new QTreeView(section);
    auto *edit = new QLabel(section);
    (new QVBoxLayout(section))->addWidget(grid);
    form.SetActiveSectionForm(section);
    // One menu is switched off so that restoring can be told from enabling. An end that merely
    // enabled the whole bar would give "111" instead of "101".
    form.MenuItem("ToolsMenu")->setEnabled(false);
    const QByteArray before = TopLevelEnabled(form);
    ASSERT_EQ(before, QByteArray("101"));

    form.BeginBusy(true);
    EXPECT_EQ(TopLevelEnabled(form), QByteArray("000"));
    // The outermost begin saves the menus' state before it disables them. The saved copy is what
    // the last end puts back, so it must hold "101" and not the "000" now on the bar.
    EXPECT_EQ(form.MenuState(), before);
    // isEnabledTo(section) looks no higher than the section. A plain isEnabled() would also be
    // false because of a disabled parent further up, and could not show which of the section's own
    // widgets were locked.
    EXPECT_FALSE(grid->isEnabledTo(section));
    EXPECT_TRUE(edit->isEnabledTo(section)); // only the section's trees and grids
    EXPECT_FALSE(form.PhoneTree->isEnabled());
    EXPECT_FALSE(FormControl<QStackedWidget>(form, "DataFormContainer")->isEnabled());
    EXPECT_EQ(form.TreeEventsCount(), 1);

    // A nested begin raises the busy count to 2 but must not save the menus again, since they now
    // read "000". With false as its argument it also leaves the tree events count at 1.
    form.BeginBusy(false);
    EXPECT_EQ(form.BusyCount(), 2);
    EXPECT_EQ(form.TreeEventsCount(), 1);
    // A refresh during the lock changes items; the lock's end overrules it.
    form.MenuItem("ToolsMenu")->setEnabled(true);
    // Phone and Tools are now set to the opposite of the saved "101". Should the end leave the
    // items as it finds them, the comparison after the last EndBusy() fails.
    form.MenuItem("PhoneMenu")->setEnabled(false);

    // Takes the count from 2 to 1. The lock still holds, so the grid, the phone tree and the tree
    // events must stay as they are.
    form.EndBusy();
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(form.PhoneTree->isEnabled());
    EXPECT_EQ(form.TreeEventsCount(), 1);

    // The count reaches 0 here, and this is the end that restores the menus, the grids, the tree
    // and the section container.
    form.EndBusy();
    EXPECT_EQ(TopLevelEnabled(form), before);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(form.PhoneTree->isEnabled());
    EXPECT_TRUE(FormControl<QStackedWidget>(form, "DataFormContainer")->isEnabled());
    EXPECT_EQ(form.TreeEventsCount(), 0);
    EXPECT_EQ(form.BusyCount(), 0);
    // The saved state is dropped with the lock, so that the next outermost begin saves the menus
    // as they are then.
    EXPECT_TRUE(form.MenuState().isEmpty());

    // An unmatched end enables everything and leaves the counters at 0.
    form.PhoneTree->setEnabled(false);
    // The tree was disabled by hand just before, which gives this extra end something to enable.
    // The counters must stop at 0: at -1 the next begin would only bring them back to 0, and the
    // lock would not count as held.
    form.EndBusy();
    EXPECT_EQ(form.BusyCount(), 0);
    EXPECT_EQ(form.TreeEventsCount(), 0);
    EXPECT_TRUE(form.PhoneTree->isEnabled());
    // Nothing is saved at this point, so the menus keep their "101". The extra end enables the
    // controls but does not switch Tools on.
    EXPECT_EQ(TopLevelEnabled(form), before);
    // The tree events count has the same floor when it is lowered directly.
    form.EnableTreeEvents();
    EXPECT_EQ(form.TreeEventsCount(), 0);
}

// The menus made while a phone operation holds the lock (the first showing
// loads the phones under it) are locked with the rest until its end.
TEST_F(MainFormTest, MenusMadeDuringTheLockAreLockedUntilItsEnd)
{
    TMainForm form(shell.Services);
    form.BeginBusy(false);
    // Completes the form without showing it, so the menus are made while the busy count is already
    // 1.
    form.Complete();
    EXPECT_EQ(TopLevelEnabled(form), QByteArray("000"));
    form.EndBusy();
    // The menus did not exist when the lock began, so their state cannot come from one saved at
    // that moment. They must still come out enabled, and not keep the "000" they were made with.
    EXPECT_EQ(TopLevelEnabled(form), QByteArray("111"));
}

// Three forms run one after the other on the same stored settings: the first saves them, the
// second loads them and saves again while maximised, and the third opens from the result. The
// inner scopes destroy a form before the next one starts, so a value can pass between them only
// through the registry or PromptBillableEvents.
TEST_F(MainFormTest, SettingsRoundTripThroughTheRegistry)
{
    {
        TMainForm form(shell.Services);
        form.move(120, 90);
        form.resize(900, 600);
        QFont font = form.MainFont();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSize(11);
        form.SetMainFont(font);
        // This is a global and no member of the form, but it is saved with the window settings. It
        // is set to false here and back to true before the load, so the false found afterwards
        // must come from the registry.
        PromptBillableEvents = false;
        form.SaveWindowSettings();
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Maximized")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Left")), QStringLiteral("120"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Top")), QStringLiteral("90"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Width")), QStringLiteral("900"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Height")), QStringLiteral("600"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("FontName")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("FontSize")), QStringLiteral("11"));
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("PromptBillableEvents")), QStringLiteral("0"));
    // An empty text, and not "<missing>", is expected: the value is written even when there is
    // nothing to put in it.
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("CurrentLanguageSW")), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow\\Updates"), QStringLiteral("Signature")),
              QStringLiteral("ZDL2 Update"));
    EXPECT_EQ(ReadSetting(QString(), QStringLiteral("InstallPath")), Zandrel::ProgramDir() + QLatin1Char('/'));

    {
        TMainForm form(shell.Services);
        PromptBillableEvents = true;
        // Loads without a showing, so position, size and font can be checked before a window
        // system has any say in them.
        form.LoadWindowSettings();
        EXPECT_FALSE(form.Maximized());
        EXPECT_EQ(form.pos(), QPoint(120, 90));
        EXPECT_EQ(form.size(), QSize(900, 600));
        EXPECT_EQ(form.MainFont().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(form.MainFont().pointSize(), 11);
        EXPECT_FALSE(PromptBillableEvents);

        // Maximised: the flag is stored and the bounds stay as they were.
        form.show();
        form.showMaximized();
        QApplication::processEvents();
        // Without a window that is really maximised the save below would prove nothing, so the
        // test stops here if the platform did not do it.
        ASSERT_TRUE(form.isMaximized());
        form.SaveWindowSettings();
    }
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Maximized")), QStringLiteral("1"));
    // The width is still 900 and not that of the screen. Storing the maximised size would lose the
    // size the window should return to when it is restored.
    EXPECT_EQ(ReadSetting(QStringLiteral("MainWindow"), QStringLiteral("Width")), QStringLiteral("900"));

    TMainForm form(shell.Services);
    form.show(); // the first showing loads the settings and maximises
    QApplication::processEvents();
    EXPECT_TRUE(form.Maximized());
    EXPECT_TRUE(form.isMaximized());
    // The load has set the global to false again; it is put back for the tests that follow in the
    // same process.
    PromptBillableEvents = true;
}

// Panels are addressed by index. Of those checked here, 0 and 1 hold buttons, 7 and 9 the level
// bars, and 2 to 5 and 10 to 12 texts, so inserting a panel shifts the numbers in the form and
// here alike.
TEST_F(MainFormTest, StatusBarShowsThePhoneWithOutsideTextEscaped)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    phone.PhoneModel = QStringLiteral("Nokia <b>6600</b> & co");
    phone.Network = QStringLiteral("AT&T");
    TFakePhone &other = shell.Phones.Add(QStringLiteral("350000000000002"));
    // One phone of the two is not connected, so the totals "Phones: 2" and "Connected: 1" differ
    // and cannot be mixed up unnoticed.
    other.Connected = false;
    TMainForm form(shell.Services);
    THTMLStatusBar *bar = FormControl<THTMLStatusBar>(form, "MainStatusBar");
    ASSERT_EQ(bar->PanelCount(), 13);
    EXPECT_EQ(bar->Panel(0), static_cast<QWidget *>(FormControl<QToolButton>(form, "GotoWebButton")));
    EXPECT_EQ(bar->Panel(1), static_cast<QWidget *>(FormControl<QToolButton>(form, "ConnectErrorButton")));
    EXPECT_EQ(bar->Panel(0)->width(), 24);
    EXPECT_EQ(bar->Panel(7), static_cast<QWidget *>(FormControl<QProgressBar>(form, "SignalLevelBar")));
    EXPECT_EQ(bar->Panel(9), static_cast<QWidget *>(FormControl<QProgressBar>(form, "BatteryLevelBar")));

    form.SetPhone(&phone);
    // Preset to a value that the update must overwrite. The 0 found further down then shows that
    // the bar was set, and not merely left at its start value.
    FormControl<QProgressBar>(form, "SignalLevelBar")->setValue(60);
    form.UpdateStatusBar();
    // The panels render markup, so text that comes from the phone has to be escaped before it is
    // put between the form's own tags. "<b>6600</b>" must arrive as "&lt;b&gt;6600&lt;/b&gt;" and
    // show as plain characters, while the surrounding paragraph stays markup.
    EXPECT_EQ(bar->PanelText(2),
              QStringLiteral("<p align=\"center\">Nokia &lt;b&gt;6600&lt;/b&gt; &amp; co [NHL-10]</p>"));
    EXPECT_EQ(bar->PanelText(3), QStringLiteral("<p align=\"center\">350000000000001</p>"));
    EXPECT_EQ(bar->PanelText(4),
              QStringLiteral("<p align=\"center\">SW: <font color=\"clBlue\">V 4.09 [26-02-04]</font></p>"));
    EXPECT_EQ(bar->PanelText(5), QStringLiteral("<p align=\"center\">AT&amp;T</p>"));
    EXPECT_EQ(bar->TextPanel(5)->toolTip(), QStringLiteral("Network"));
    EXPECT_EQ(bar->PanelText(10), QStringLiteral("<p align=\"center\">Phones: <font color=\"clBlue\">2</font></p>"));
    EXPECT_EQ(bar->PanelText(11),
              QStringLiteral("<p align=\"center\">Connected: <font color=\"clBlue\">1</font></p>"));
    EXPECT_EQ(bar->PanelText(12), QString());
    EXPECT_EQ(FormControl<QProgressBar>(form, "SignalLevelBar")->value(), 0);
    // Panels are fitted to their texts.
    EXPECT_GT(bar->TextPanel(2)->width(), bar->TextPanel(3)->width());

    // Without a current phone its panels are emptied instead of keeping the last phone's texts.
    // The totals belong to the phone list and stay.
    form.SetPhone(nullptr);
    form.UpdateStatusBar();
    for (int panel : {2, 3, 4, 5, 12})
        EXPECT_EQ(bar->PanelText(panel), QString()) << panel;
    EXPECT_EQ(bar->PanelText(10), QStringLiteral("<p align=\"center\">Phones: <font color=\"clBlue\">2</font></p>"));

    // Nothing changes while a section switch runs.
    form.SetPhone(&phone);
    // With this flag set, UpdateStatusBar() must leave the panels alone. The current phone is set
    // again by now, yet panel 3 stays empty as the update without a phone left it.
    form.SectionSwitchRunning = true;
    form.UpdateStatusBar();
    EXPECT_EQ(bar->PanelText(3), QString());
}

// Looks at the window as it first opens, without stored bounds, once with no current phone and
// once with one. The panels must lie within the window in both cases, and the texts must have
// room.
TEST_F(MainFormTest, StatusPanelsAreReadableAtTheFirstSize)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    phone.Network = QStringLiteral("Vodafone DE");
    shell.Phones.Add(QStringLiteral("350000000000002"));
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    const QRect available = form.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.geometry()));
    EXPECT_GE(form.width(), 775);
    THTMLStatusBar *bar = FormControl<THTMLStatusBar>(form, "MainStatusBar");
    // The casts give the braced list a single element type, which nullptr and a TFakePhone pointer
    // would not share.
    for (IPhone *current : {static_cast<IPhone *>(nullptr), static_cast<IPhone *>(&phone)}) {
        form.SetPhone(current);
        form.UpdateStatusBar();
        QApplication::processEvents();
        for (int i = 0; i < bar->PanelCount(); ++i) {
            SCOPED_TRACE(testing::Message() << (current ? "phone" : "no phone") << ", panel " << i);
            const QWidget *panel = bar->Panel(i);
            // A panel's position is relative to its parent, so its corner is mapped to the form's
            // coordinates before it is compared with the form's width and height.
            const QRect place(panel->mapTo(&form, QPoint(0, 0)), panel->size());
            EXPECT_TRUE(place.x() >= 0 && place.y() >= 0 && place.x() + place.width() <= form.width()
                        && place.y() + place.height() <= form.height())
                << place.x() << "+" << place.width() << " of " << form.width();
            // The renderer's measure of its one line of text, frame included.
            if (const THTMLStatusPanel *text = bar->TextPanel(i); text && !text->text().isEmpty()) {
                // A text panel narrower than its size hint would cut its text off, even though the
                // panel itself lies inside the window.
                EXPECT_GE(text->width(), text->sizeHint().width()) << text->text().toStdString();
            }
        }
    }
}

TEST_F(MainFormTest, AFirstStartFillsMostOfTheScreenAndTheSectionsTakeTheRest)
{
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    const QRect available = form.screen()->availableGeometry();
    const QRect bounds = form.frameGeometry();
    EXPECT_TRUE(available.contains(bounds)) << bounds.width() << "x" << bounds.height();
    // The share is taken of the frame, title bar included: with 1000 pixels of height available
    // the frame is 800 high. The width has only a lower limit, as the window may come out wider
    // than its 80 percent.
    EXPECT_EQ(bounds.height(), qRound(available.height() * 0.8));
    EXPECT_GE(bounds.width(), qRound(available.width() * 0.8));
    // QRect::center() works in whole pixels, so two centred rectangles can differ by one when a
    // width is odd and the other even.
    EXPECT_LE(qAbs(bounds.center().x() - available.center().x()), 1);
    EXPECT_LE(qAbs(bounds.center().y() - available.center().y()), 1);

    // The phone tree keeps its own width, the section windows the rest.
    const QList<int> panes = FormControl<QSplitter>(form, "MainSplitter")->sizes();
    ASSERT_EQ(panes.size(), 2);
    EXPECT_EQ(panes.at(0), 265);
    // The handle lies between the two panes, so the three widths add up to the splitter's. In a
    // splitter 1000 wide with a handle of 5, the section pane gets 1000 - 265 - 5 = 730.
    EXPECT_EQ(panes.at(0) + panes.at(1) + FormControl<QSplitter>(form, "MainSplitter")->handleWidth(), FormControl<QSplitter>(form, "MainSplitter")->width());
}

// A window stored for another screen must open wholly inside the present one. One that lies
// outside is moved and keeps its size; a size is cut down only where it exceeds the space
// available.
TEST_F(MainFormTest, StoredBoundsComeBackOntoTodaysScreen)
{
    struct StoredBoundsCase
    {
        const char *name;
        QRect stored;
    };
    const StoredBoundsCase cases[] = {
        {"larger than the screen", QRect(0, 0, 2400, 1300)},
        {"kept as it was", QRect(150, 100, 900, 700)},
        {"on a screen since removed", QRect(2500, 100, 700, 500)},
        {"far above the screen", QRect(100, -4000, 700, 500)},
    };
    for (const StoredBoundsCase &row : cases) {
        SCOPED_TRACE(row.name);
        {
            Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
            ini.WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Left"), row.stored.x());
            ini.WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Top"), row.stored.y());
            ini.WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Width"), row.stored.width());
            ini.WriteInteger(QStringLiteral("MainWindow"), QStringLiteral("Height"), row.stored.height());
            // Stops if the values were not written, as the form would then open with other bounds
            // than the row's. The block also closes the registry before the form reads it.
            ASSERT_TRUE(ini.UpdateFile());
        }
        TMainForm form(shell.Services);
        form.show();
        QApplication::processEvents();
        const QRect available = form.screen()->availableGeometry();
        const QRect frame = form.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y();
        // The stored size is the client area's, inside the desktop's frame.
        const QSize framed = row.stored.size().grownBy(WindowFrameMargins(&form));
        // Width and height are limited separately. With margins of 5 at the left, right and bottom
        // and 30 at the top, a stored 900x700 gives a frame of 910x735; on an area 800 wide and
        // 1000 high it would become 800x735.
        EXPECT_EQ(frame.size(), framed.boundedTo(available.size()));
    }
}

TEST_F(MainFormTest, MenusFollowThePhonesState)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    // "Backup" needs the backup module as well.
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    // The backup function has to be in Services before the form's rows are checked; an empty one
    // is enough, since the rows' state is compared and the wizard's work is not.
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    MainMenuChecks::ExpectRowsFollowThePhonesState(shell, form, phone);
}

TEST_F(MainFormTest, NoEnabledMenuItemIsWithoutACommand)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    shell.Services.ExecuteBackupWizard = [](TMainForm &, IPhone *) {};
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    form.UpdateStatusBar();

    // An ASSERT that fails inside the helper ends only the helper. The macro ends this test as
    // well, so the table below is not checked on a form already found wrong.
    ASSERT_NO_FATAL_FAILURE(MainMenuChecks::ExpectNoEnabledItemWithoutACommand(form, 25, 15));

    // Two fixed points beside the general check: one item that stays disabled even with a
    // connected phone and the backup function present, and one that is enabled.
    const struct
    {
        const char *name;
        bool enabled;
    } cases[] = {
        {"PhoneRestoreItem", false},
        {"AboutItem", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(form.MenuItem(c.name)->isEnabled(), c.enabled) << c.name;
}

// A section's rows come from its registration: in its menu's place among
// the sections', each enabled by its own rule and running its own command,
// with the phone's facts and the main window as the shell.
TEST_F(MainFormTest, ASectionsRowsAreAskedThroughItsRegistration)
{
    // Being constexpr, the key can be used in the clean-up lambda below without a capture.
    constexpr int key = 4242;
    QList<QByteArray> asked;
    QList<QByteArray> run;
    const IShellHost *runIn = nullptr;
    bool readable = false;
    // Each rule and command says which row asked it.
    const auto ruleOf = [&](QByteArray name, std::function<bool(const TMenuState &)> rule) -> TSectionMenuRule {
        // `name` and `rule` are copied into the function returned, because the parameters of
        // ruleOf are gone by the time the form calls it. `asked` is held by reference; it is
        // declared before the form and so outlives it.
        return [&asked, name, rule](const TMenuState &state, IShellHost &) {
            asked.append(name);
            return rule(state);
        };
    };
    const auto runOf = [&](QByteArray name) {
        return [&run, &runIn, name](IShellHost &host) {
            run.append(name);
            runIn = &host;
        };
    };
    // Reads `readable` by reference, so changing the variable later changes the rule's answer at
    // the next update, without registering the section again.
    const auto whenReadable = [&](const TMenuState &state) { return readable && state.ReadAll(); };
    TSectionRegistration section;
    section.Key = key;
    section.MenuPlace = 15;
    // The rows cover the combinations that matter: a menu, a row with rule and command, a
    // separator, a row with a rule but no command, and one with a command but no rule. The menu's
    // row comes first, and the others name it as their parent.
    section.Menu.Rows = {
        {.Row = {.Placement = TActionRow::MenuBarMenu, .Name = "OwnMenu", .Caption = "&Own"},
         .Enabled = ruleOf("OwnMenu", [](const TMenuState &state) { return state.Phone; })},
        {.Row = {.Name = "OwnReadItem", .Parent = "OwnMenu", .Caption = "Read", .Tag = 2},
         .Run = runOf("OwnReadItem"),
         .Enabled = ruleOf("OwnReadItem", whenReadable)},
        {.Row = {.Placement = TActionRow::Separator, .Parent = "OwnMenu"}},
        // A rule, and no command.
        {.Row = {.Name = "OwnLaterItem", .Parent = "OwnMenu", .Caption = "Later"},
         .Enabled = ruleOf("OwnLaterItem", whenReadable)},
        {.Row = {.Name = "OwnPlainItem", .Parent = "OwnMenu", .Caption = "Plain"}, .Run = runOf("OwnPlainItem")},
    };
    QList<QMenu *> refreshed;
    // The section gets a lookup from a row's name to its menu and not the menu itself. Recording
    // the result shows both that the hook ran and that the lookup found the right menu.
    section.Menu.Refresh = [&](IShellHost &, const std::function<QMenu *(const char *)> &menu) {
        refreshed.append(menu("OwnMenu"));
    };
    // The section must be registered before the form is built, as the form makes its menus from
    // the registrations. `section` has been moved from and is not used again.
    RegisterSection(std::move(section));
    // Registrations are shared by the whole process. One left behind would add "&Own" to the menu
    // bars of later tests, which expect three titles. The guard runs after the form is destroyed.
    const auto unregister = qScopeGuard([] { RemoveSection(key); });

    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    EXPECT_EQ(MainMenuChecks::Titles(form),
              (QStringList{QStringLiteral("&Phone"), QStringLiteral("&Own"), QStringLiteral("&Tools"),
                           QStringLiteral("&Help")}));
    // Four actions lie under the menu: Read, the separator, Later and Plain. The separator
    // therefore has index 1.
    ASSERT_EQ(form.Menu("OwnMenu")->actions().size(), 4);
    EXPECT_TRUE(form.Menu("OwnMenu")->actions().at(1)->isSeparator());
    EXPECT_EQ(form.MenuItem("OwnReadItem")->data().toInt(), 2);
    EXPECT_FALSE(form.MenuItem("OwnLaterItem")->isEnabled()) << "its command does not exist";

    // The menu took the rules as it was made; each update asks them again.
    asked.clear();
    refreshed.clear();
    form.UpdateStatusBar();
    // No phone is set yet, so the menu's own rule answers false, and `readable` is false for the
    // row below it.
    EXPECT_FALSE(form.MenuItem("OwnMenu")->isEnabled());
    EXPECT_FALSE(form.MenuItem("OwnReadItem")->isEnabled());
    // The rules run in the order of the rows, once per update. The separator and OwnPlainItem have
    // no rule and are missing from the list.
    EXPECT_EQ(asked, (QList<QByteArray>{"OwnMenu", "OwnReadItem", "OwnLaterItem"}))
        << "rows without a rule are not asked";
    EXPECT_EQ(refreshed, QList<QMenu *>{form.Menu("OwnMenu")}) << "after the rules";

    form.SetPhone(&phone);
    readable = true;
    form.UpdateStatusBar();
    EXPECT_TRUE(form.MenuItem("OwnMenu")->isEnabled());
    EXPECT_TRUE(form.MenuItem("OwnReadItem")->isEnabled());
    EXPECT_FALSE(form.MenuItem("OwnLaterItem")->isEnabled()) << "a rule does not give a missing command";
    form.MenuItem("OwnReadItem")->trigger();
    form.MenuItem("OwnPlainItem")->trigger();
    form.MenuItem("OwnMenu")->trigger(); // a menu only opens
    EXPECT_EQ(run, (QList<QByteArray>{"OwnReadItem", "OwnPlainItem"}));
    // The form is converted to IShellHost first, because the address of a base within an object
    // can differ from that of the object.
    EXPECT_EQ(runIn, static_cast<IShellHost *>(&form));

    // `readable` stays true, so the row can go off only because ReadAll() turns false for a phone
    // that is not connected.
    phone.Connected = false;
    form.UpdateStatusBar();
    EXPECT_FALSE(form.MenuItem("OwnReadItem")->isEnabled());
}

TEST_F(MainFormTest, AntivirusItemNeedsAnExistingProgram)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);
    const QString program = Zandrel::ProgramPath(QStringLiteral("scanner"));
    // Neither an empty path nor a path to a file that does not exist yet enables the item; having
    // the option filled in is not enough.
    for (const auto &[path, enabled] : {std::pair{QString(), false}, std::pair{program, false}}) {
        shell.Options.Antivirus = path;
        form.UpdateStatusBar();
        EXPECT_EQ(form.MenuItem("PhoneAntivirusItem")->isEnabled(), enabled) << path.toStdString();
    }
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file's existence is looked up during an update, so the item changes only after this
    // call. An empty file will do.
    form.UpdateStatusBar();
    EXPECT_TRUE(form.MenuItem("PhoneAntivirusItem")->isEnabled());
}

TEST_F(MainFormTest, FirstShowingLoadsPhonesAppliesOptionsAndFillsTheTree)
{
    // The phones are added with "zeta" before "Alpha", so the order of loading and the order by
    // alias differ. The node captions are updated in the first order, while the tree must list the
    // phones in the second.
    shell.Phones.Add(QStringLiteral("350000000000002")).Alias = QStringLiteral("zeta");
    shell.Phones.Add(QStringLiteral("350000000000001")).Alias = QStringLiteral("Alpha");
    shell.Options.LoadAll = false;
    int finderHandedOver = 0;
    shell.Services.ConnectFinder = [&](TMainForm &) {
        // The log entry fixes the hand-over's place between the phones' load and the options,
        // while the counter shows that it happened once.
        shell.Log.Add(QStringLiteral("ConnectFinder"));
        ++finderHandedOver;
    };
    TMainForm form(shell.Services);
    // Reading the options belongs to construction and not to the first showing, hence event 0
    // before show() is called.
    EXPECT_EQ(shell.Log.Events.value(0),
              QStringLiteral("ImportOptions.Load ") + QString::fromLatin1(OptionsRegistryKey));
    form.show();
    QApplication::processEvents();

    const QStringList expected{
        QStringLiteral("LoadPhones onlyBasic=1"),
        QStringLiteral("ConnectFinder"),
        QStringLiteral("ApplyOptions"),
        QStringLiteral("UpdateNodeCaption 350000000000002"),
        QStringLiteral("UpdateNodeCaption 350000000000001"),
    };
    // Skips event 0, which was checked above, and compares as many events as are expected;
    // whatever is logged after them is ignored.
    EXPECT_EQ(shell.Log.Events.mid(1, expected.size()), expected);
    EXPECT_EQ(finderHandedOver, 1);
    // The stored options were read once, before the phones load by them.
    EXPECT_EQ(shell.Options.Loads, 1);

    TPhoneTreeModel *model = form.PhoneTree->Model();
    const TTreeNode *root = form.PhoneTree->Nodes().RootNode();
    EXPECT_EQ(model->GetText(root), QStringLiteral("My smartphones"));
    ASSERT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(model->GetText(root->Child(0)), QStringLiteral("Alpha"));
    EXPECT_EQ(model->GetStaticText(root->Child(0)), QStringLiteral("[Nokia 6600]"));
    EXPECT_EQ(model->GetText(root->Child(1)), QStringLiteral("zeta"));
    EXPECT_TRUE(form.PhoneTree->isExpanded(model->IndexOf(root)));
    EXPECT_EQ(form.PhoneTree->FocusedNode(), root);

    // Focusing a phone's node makes it the current phone once the section
    // switch has run.
    ASSERT_TRUE(form.PhoneTree->FocusNode(root->Child(1)));
    // Calls the timer's handler directly instead of waiting for the delay after a change of focus.
    // Child(1) is "zeta", the phone with the number ending in 2.
    form.SectionSwitcher->ChangeNodeTimerTimer();
    ASSERT_NE(form.Phone(), nullptr);
    EXPECT_EQ(form.Phone()->GetIMEI(), QStringLiteral("350000000000002"));
    EXPECT_EQ(FormControl<THTMLStatusBar>(form, "MainStatusBar")->PanelText(3), QStringLiteral("<p align=\"center\">350000000000002</p>"));
}

// The window's first frame is on the screen before the phones load: the
// phones, the tree and the options follow it, under the splash.
TEST_F(MainFormTest, FirstShowingPaintsTheWindowBeforeThePhonesLoad)
{
    // What the window's first frame holds besides its layout.
    struct FirstFrame : QObject
    {
        explicit FirstFrame(TMainForm &form) : form(form) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The count grows only for paint events, because && stops before it for the others.
            // The first paint finds 0 and records the window's state; later ones are just counted.
            if (event->type() == QEvent::Paint && count++ == 0) {
                menus = form.menuBar()->actions().size();
                statusPictures = !FormControl<QToolButton>(form, "GotoWebButton")->icon().isNull();
                treePictures = !form.PhoneTree->TreeImages(134).isNull();
                folderList = FormControl<QComboBox>(form, "CBBFolders")->findChild<QAbstractItemView *>() != nullptr;
            }
            // The event is only watched and goes on to the window, which paints as usual.
            return false;
        }
        TMainForm &form;
        int count = 0;
        // These start values are the opposite of what the test expects, so if no paint ever
        // arrives the checks fail instead of passing by default.
        qsizetype menus = -1;
        bool statusPictures = true;
        bool treePictures = true;
        bool folderList = true;
    };
    shell.Phones.Add(QStringLiteral("350000000000001"));
    (new TSplashForm)->show();
    QApplication::processEvents();
    TMainForm form(shell.Services);
    // Declared after the form and so destroyed before it, which takes the event filter off while
    // the form still exists.
    FirstFrame paints(form);
    form.installEventFilter(&paints);
    int paintsWhenPhonesLoad = -1;
    bool splashWhenPhonesLoad = false;
    // The hook runs inside form.show(), at the moment the phones load, and notes how far the
    // painting has come. If it is never called, the -1 remains and the check for at least one
    // paint fails.
    shell.Phones.OnLoadPhones = [&] {
        paintsWhenPhonesLoad = paints.count;
        splashWhenPhonesLoad = SplashForm && SplashForm->isVisible();
    };
    form.show();
    // Checked right after show() with no event processing in between: the first frame and the load
    // both have to happen within that call.
    EXPECT_GE(paintsWhenPhonesLoad, 1);
    EXPECT_TRUE(splashWhenPhonesLoad);
    // The menus and the pictures of the tree and the status bar are no part
    // of that frame: they cost it more than the rest of the window.
    EXPECT_EQ(paints.menus, 0);
    EXPECT_FALSE(paints.statusPictures);
    EXPECT_FALSE(paints.treePictures);
    // Nor is the folder bar's drop-down list, which its delegate would make.
    EXPECT_FALSE(paints.folderList);
    // The first showing is whole when show() returns.
    EXPECT_TRUE(form.IsComplete());
    EXPECT_NE(dynamic_cast<TFolderBarDelegate *>(FormControl<QComboBox>(form, "CBBFolders")->itemDelegate()), nullptr);
    EXPECT_EQ(MainMenuChecks::Titles(form),
              (QStringList{QStringLiteral("&Phone"), QStringLiteral("&Tools"), QStringLiteral("&Help")}));
    EXPECT_FALSE(form.PhoneTree->TreeImages(134).isNull());
    EXPECT_EQ(form.PhoneTree->Nodes().RootNode()->ChildCount(), 1);
    EXPECT_FALSE(FormControl<QToolButton>(form, "GotoWebButton")->icon().isNull());
    EXPECT_FALSE(FormControl<QToolButton>(form, "ConnectErrorButton")->icon().isNull());
    QApplication::processEvents();
    EXPECT_EQ(SplashForm, nullptr);
}

TEST_F(MainFormTest, FirstShowingPaintsTheSplashOnlyForItsProgress)
{
    struct SplashPaints : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
        int count = 0;
    };
    // The splash's paints while `step` runs.
    const auto paintsDuring = [](const std::function<void()> &step) {
        SplashPaints paints;
        auto *splash = new TSplashForm;
        splash->show();
        QApplication::processEvents();
        // The filter is installed after the splash's first showing has been processed, so the
        // paints counted are those caused by `step`.
        splash->installEventFilter(&paints);
        step();
        // `step` may have closed the splash; SplashForm is then null and there is nothing to take
        // the filter from.
        if (SplashForm)
            SplashForm->removeEventFilter(&paints);
        return paints.count;
    };
    // The phones' load reports its end once, which a list without phones
    // has nothing to show for; between the other steps the splash has
    // nothing new to show until it goes.
    for (const int phones : {0, 2}) {
        SCOPED_TRACE(phones);
        // Measures how many paints one progress report costs here, instead of assuming a number.
        // The first showing is compared with this measure below.
        const int progressPaints = paintsDuring([&] { ShowSplashProgress(phones, phones); });
        // This splash has served the measurement. It is removed because the next call of
        // paintsDuring makes its own.
        delete SplashForm.data();
        EXPECT_EQ(progressPaints > 0, phones > 0);
        // Each round needs its own list of phones; the fixture's shell would carry phones over
        // from one round to the next.
        TFakeShell fake;
        for (int i = 0; i < phones; ++i)
            fake.Phones.Add(QStringLiteral("35000000000000%1").arg(i + 1));
        TMainForm form(fake.Services);
        EXPECT_EQ(paintsDuring([&] { form.show(); }), progressPaints);
        QApplication::processEvents();
        EXPECT_EQ(SplashForm, nullptr); // the first showing closed it
    }
}

TEST_F(MainFormTest, ShutDownSavesSettingsThenPhonesThenImportOptionsAndEndsSessionsInReverse)
{
    shell.Phones.Add(QStringLiteral("350000000000001")).FailDisconnect = true;
    shell.Phones.Add(QStringLiteral("350000000000002"));
    shell.Phones.Add(QStringLiteral("350000000000003"));
    // Runs in the middle of the close, when the phones are being saved. What it finds in the
    // registry and in the progress window at that moment is written to the log, which proves the
    // order and not just the final state.
    shell.Phones.OnSaveAll = [&] {
        // The settings are written and the progress window tells why we wait.
        shell.Log.Add(QStringLiteral("InstallPath at SaveAll: ")
                      + ReadSetting(QString(), QStringLiteral("InstallPath")));
        // A failure here leaves the hook and not the test, but it keeps the lines below from using
        // a null window.
        ASSERT_TRUE(WaitForm2);
        shell.Log.Add(QStringLiteral("Progress at SaveAll: ") + WaitForm2->GetFullText());
        EXPECT_TRUE(FormControl<QLabel>(*WaitForm2, "LabelStop")->isHidden());
    };
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    bool closed = false;
    QObject::connect(&form, &TMainForm::FormClosed, [&] { closed = true; });
    // Drops what the first showing logged, so that the list below holds the events of the close
    // alone.
    shell.Log.Events.clear();
    // The trace keeps its last lines only, dropping the oldest in a batch:
    // start it anew so that the close's lines keep their places.
    CallLogger.Clear();
    const qsizetype traceStart = CallLogger.Count();

    EXPECT_TRUE(form.close());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(form.Closing());
    const QString key = QString::fromLatin1(OptionsRegistryKey);
    // The order protects the data: settings and phones are stored while the sessions still exist,
    // then the import options, and the sessions end last, from the newest to the oldest. Phone 1
    // fails to disconnect, and the close still completes.
    EXPECT_EQ(shell.Log.Events,
              (QStringList{QStringLiteral("SaveAll"),
                           QStringLiteral("InstallPath at SaveAll: ") + Zandrel::ProgramDir() + QLatin1Char('/'),
                           QStringLiteral("Progress at SaveAll: Saving all the program data. Please wait..."),
                           QStringLiteral("ImportOptions.Save ") + key,
                           QStringLiteral("Disconnect 350000000000003"), QStringLiteral("Disconnect 350000000000002"),
                           QStringLiteral("Disconnect 350000000000001")}));
    const QStringList trace = TraceSince(traceStart);
    const QStringList steps{QStringLiteral("Exit - FormCloseQuery"), QStringLiteral("FormClose - Start"),
                            QStringLiteral("FormClose - 1"),         QStringLiteral("FormClose - 2"),
                            QStringLiteral("FormClose - 3"),         QStringLiteral("Exit - FormClose")};
    qsizetype at = 0;
    for (const QString &step : steps) {
        // The search goes on from the place of the previous step, so the steps must appear in this
        // order, though other lines may lie between them.
        at = trace.indexOf(step, at);
        EXPECT_GE(at, 0) << step.toStdString();
    }
    // A second close does nothing more.
    shell.Log.Events.clear();
    form.FormClose();
    EXPECT_TRUE(shell.Log.Events.isEmpty());
    // The wait window is global and is not deleted with the form, so it is freed here before the
    // next test.
    FreeWaitForm();
}

TEST_F(MainFormTest, AFailedSaveIsReportedAndTheSessionsStillEnd)
{
    shell.Phones.Add(QStringLiteral("350000000000001"));
    shell.Phones.SaveResult = false;
    TMainForm form(shell.Services);
    // Called directly, without the question and the checks of an ordinary close, so the failed
    // save itself is what gets tested. No phone gives a reason here, and the message is the
    // general sentence alone.
    form.FormClose();
    EXPECT_EQ(shell.Errors, QStringList{QStringLiteral("Some phone data could not be saved.")});
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("Disconnect 350000000000001")));
    FreeWaitForm();
}

// The box names each file the phones could not write, once each, and
// that everything else was saved.
TEST_F(MainFormTest, AFailedSaveNamesWhatWasNotWrittenAndWhatWasKept)
{
    const QString speedDials = QStringLiteral("\"SpeedDials.dat\" could not be written: it is a folder");
    shell.Phones.Add(QStringLiteral("350000000000001")).SaveError = speedDials;
    // The same text as the first phone's on purpose: a box that listed the errors per phone would
    // show it twice.
    shell.Phones.Add(QStringLiteral("350000000000002")).SaveError = speedDials;
    shell.Phones.SaveResult = false;
    TMainForm form(shell.Services);
    form.FormClose();
    EXPECT_EQ(shell.Errors,
              QStringList{QStringLiteral("Some phone data could not be saved.\n") + speedDials
                          + QStringLiteral("\nEverything else was saved; a file that could not be written keeps its "
                                           "earlier copy.")});
    FreeWaitForm();
}

TEST_F(MainFormTest, CloseIsRefusedWhileAPhoneWorksAndAsksAboutUnsavedChanges)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    form.SetPhone(&phone);

    // Inside a transaction: refused without a question.
    phone.Transaction = true;
    // The unsaved change is there already, so a form that asked before it looked at the
    // transaction would raise the count of questions.
    phone.Modified = true;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(shell.Questions, 0);
    phone.Transaction = false;
    phone.Busy = true;
    EXPECT_FALSE(form.close());
    phone.Busy = false;
    // The third reason to refuse, set on the form and not on the phone. The three are tried one at
    // a time, so each has to be enough alone.
    form.PhoneHandlerRunning = true;
    EXPECT_FALSE(form.close());
    form.PhoneHandlerRunning = false;
    EXPECT_EQ(shell.Questions, 0);

    // Unsaved changes: the user may stay.
    shell.Answer = false;
    EXPECT_FALSE(form.close());
    EXPECT_EQ(shell.Questions, 1);
    // A refused close must leave no trace in the form, or the later attempt would be taken for a
    // second close.
    EXPECT_FALSE(form.Closing());

    // Without the warning option the program closes at once, saving anyway.
    shell.Options.WarnUnsaved = false;
    // The fake user would still answer no, so the window can close only if the question is not
    // asked. Skipping the question does not skip the save.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(shell.Questions, 1);
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("SaveAll")));
    FreeWaitForm();
}

TEST_F(MainFormTest, RequestFromOutsideClosesWithoutAskingOnceTheTransactionEnds)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    phone.Modified = true;
    phone.Transaction = true;
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    form.SetPhone(&phone);
    bool closed = false;
    QObject::connect(&form, &TMainForm::FormClosed, [&] { closed = true; });

    // The request is not refused but put off: it returns with the window still open, and nothing
    // here asks again, so the form has to come back to it by itself.
    form.RequestClose();
    EXPECT_FALSE(closed);
    phone.Transaction = false;
    // The limit of 5 seconds makes a close that never comes a failed check instead of an endless
    // loop. Events are processed in slices of at most 20 ms.
    const QDeadlineTimer deadline(5000);
    while (!closed && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shell.Questions, 0);
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("SaveAll")));
    FreeWaitForm();
}

// "Exit" and a request from outside during a phone operation whose phone
// stopped answering: the operation is stopped as the user's Abort stops it,
// its link is left a bounded wait to end the request in progress and then
// given up, and the window closes. Only "Exit" asks about unsaved changes.
TEST_F(MainFormTest, ExitOrALogOutDuringAnOperationStopsItAndGivesItsLinkUpAfterABoundedWait)
{
    // Both ways out are run through the same steps. They differ in the function called and in the
    // number of questions expected about the unsaved change.
    const struct
    {
        const char *Name;
        void (TMainForm::*Close)();
        int Questions;
    } cases[] = {
        {"Exit", &TMainForm::ExitClick, 1},
        {"log-out", &TMainForm::RequestClose, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Hides the fixture's shell, so that the log and the count of questions start empty for
        // each case.
        TFakeShell shell;
        shell.Answer = true;
        TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
        phone.Modified = true;
        // Never cleared in this test. The operation does not end by itself, and the window can
        // close only by giving the link up.
        phone.Transaction = true;
        TMainForm form(shell.Services);
        form.show();
        QApplication::processEvents();
        form.SetPhone(&phone);
        CreateWaitForm();
        ASSERT_NE(WaitForm2, nullptr);
        // Starts from a known state, so the cancelled flag found after the call must have been set
        // by the close.
        WaitForm2->SetCancelled(false);
        bool closed = false;
        QElapsedTimer sinceClose;
        qint64 closedAfterMs = -1;
        // The time is taken in the signal, at the moment of closing, and not after the loop below,
        // which may notice it up to a slice later.
        QObject::connect(&form, &TMainForm::FormClosed, [&] {
            closed = true;
            closedAfterMs = sinceClose.elapsed();
        });

        sinceClose.start();
        (form.*c.Close)();
        EXPECT_TRUE(WaitForm2->Cancelled);
        EXPECT_FALSE(closed);
        // Only a guard against hanging, set far above the expected time. With a wait of 2000 ms it
        // would be 10 * (2000 + 1000) = 30000 ms.
        const int boundMs = 10 * (TMainForm::StopWaitForLinkMs + 1000);
        const QDeadlineTimer deadline(boundMs);
        while (!closed && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(closed);
        // Closing sooner would cut short the time the link is given to end its request.
        EXPECT_GE(closedAfterMs, TMainForm::StopWaitForLinkMs);
        EXPECT_EQ(shell.Log.Events.filter(QStringLiteral("AbandonLink")).size(), 1);
        EXPECT_EQ(shell.Questions, c.Questions);
        EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("SaveAll")));
        FreeWaitForm();
    }
}

TEST_F(MainFormTest, KeysReachEmbeddedFormsThatPreviewThem)
{
    struct Form : QWidget, IKeyPreviewForm
    {
        using QWidget::QWidget;
        // The key is passed by reference, and setting it to 0 marks it as consumed: the forms
        // further out no longer get it, and the caller can see that it was used.
        void FormKeyDown(int &key, Qt::KeyboardModifiers) override
        {
            keys.append(key);
            if (consume)
                key = 0;
        }
        QList<int> keys;
        bool consume = false;
    };
    QWidget top;
    auto *outer = new Form(&top);
    auto *inner = new Form(outer);
    int key = Qt::Key_F5;
    // Nobody consumes this key, so both forms see it, once each.
    ForwardKeyDownToForms(&top, key, Qt::NoModifier);
    // Depth first: the inner form before the one that holds it.
    EXPECT_EQ(inner->keys, QList<int>{Qt::Key_F5});
    EXPECT_EQ(outer->keys, QList<int>{Qt::Key_F5});
    inner->consume = true;
    key = Qt::Key_Delete;
    ForwardKeyDownToForms(&top, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    // Still the one F5 from before: the inner form consumed Delete, and the outer one never saw
    // it.
    EXPECT_EQ(outer->keys.size(), 1);

    // In the main window, the section form sees a key before the focused
    // control, once, and a key it consumes never reaches the control.
    TMainForm form(shell.Services);
    auto *section = new Form;
    auto *field = new QLineEdit(section);
    form.SetActiveSectionForm(section);
    form.show();
    form.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    // The rest is about a control that has the focus, so it would mean nothing if the platform did
    // not give it.
    ASSERT_EQ(QApplication::focusWidget(), field);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers the key at once and passes the application's event filters on the way, so
    // the results can be read in the next lines.
    QApplication::sendEvent(field, &typed);
    EXPECT_EQ(section->keys, QList<int>{Qt::Key_A});
    EXPECT_EQ(field->text(), QStringLiteral("a"));
    section->consume = true;
    QKeyEvent consumed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(field, &consumed);
    EXPECT_EQ(section->keys, (QList<int>{Qt::Key_A, Qt::Key_B}));
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

TEST_F(MainFormTest, OptionsChangeRefreshesThePhones)
{
    shell.Phones.Add(QStringLiteral("350000000000001"));
    TMainForm form(shell.Services);
    QList<int> posted;
    // Replaced after the form was built, yet the form must use it, so the service is looked up at
    // the time of the call. The lambda records the message and ignores the receiver.
    shell.Services.PostWindowMessage = [&](QWidget *, int message) { posted.append(message); };
    // The fake dialog has not been told to succeed yet, so this counts as a cancel and must not
    // refresh the phones.
    form.OptionsItemClick(); // cancelled
    EXPECT_FALSE(shell.Log.Events.contains(QStringLiteral("UpdatePhoneTree 350000000000001")));
    shell.Options.ExecuteResult = true;
    form.SetActiveSectionForm(new QWidget);
    form.OptionsItemClick();
    EXPECT_TRUE(shell.Log.Events.contains(QStringLiteral("UpdatePhoneTree 350000000000001")));
    EXPECT_EQ(posted, QList<int>{WM_OPTIONS_CHANGED});
    form.MainFontDialogApply();
    EXPECT_EQ(posted, (QList<int>{WM_OPTIONS_CHANGED, WM_MAIN_FONT_CHANGED}));
}

TEST_F(MainFormTest, ScreenshotUnderOffscreenRendering)
{
    TFakePhone &phone = shell.Phones.Add(QStringLiteral("350000000000001"));
    phone.Alias = QStringLiteral("Office");
    shell.Phones.Add(QStringLiteral("350000000000002")).Alias = QStringLiteral("Home");
    TMainForm form(shell.Services);
    form.show();
    QApplication::processEvents();
    form.PhoneTree->FocusNode(form.PhoneTree->Nodes().RootNode()->Child(0));
    form.SectionSwitcher->ChangeNodeTimerTimer();
    QApplication::processEvents();

    const QImage shot = form.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The image is measured in device pixels and the form in logical ones. A form of 900x600 at a
    // ratio of 2 gives an image of 1800x1200.
    EXPECT_EQ(shot.size(), form.size() * form.devicePixelRatio());
    // Not one flat colour: the window drew its parts.
    QSet<QRgb> colours;
    // Looking at one pixel in seven in both directions is enough to find several colours and keeps
    // the loop short: an image of 1800x1200 gives 258 * 172 = 44376 samples instead of over two
    // million.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
    // The picture stays in the current directory for viewing, and a later run writes over it.
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("MainForm.png"))));
}
