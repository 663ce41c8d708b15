/*
 * Checks the path from the focus in the phone tree to the section window on show. A focus change
 * that is allowed starts the switcher's timer; at its end the switcher makes a window, reuses the
 * one of the same section or shows the empty panel, and gives the window a target describing the
 * node. The fixture joins a real tree and switcher to a fake host, two fake phones and fake
 * windows that count what happens to them. Most tests run the timer's handler directly, and set
 * flags on the host, phone or window to see when a change is refused.
 */
#include "shell/SectionSwitch.h"

#include "link/core/TraceLog.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionRegistry.h"
#include "shell/controls/HelpContext.h"
#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The help topic each fake section window gives.
int SectionTopic(int key)
{
    // Derived from the key, so each section has a topic of its own and the number tells which
    // window answered: key 7 would give 40007.
    return 40000 + key;
}

class SectionSwitchTest : public ::testing::Test
{
protected:
    // Sets up the data, then the tree, then the switcher, which needs the tree. The tree is filled
    // last, when all the parts are joined.
    SectionSwitchTest()
    {
        A = host.List.Add(QStringLiteral("111"), QStringLiteral("Alpha"));
        B = host.List.Add(QStringLiteral("222"), QStringLiteral("Beta"));
        // Set before the tree is filled, so that the nodes made from them, such as GroupNodes[0],
        // exist when a test begins.
        A->Groups = {{1, QStringLiteral("Family")}, {2, QStringLiteral("Work")}};
        A->Folders = {{4098, 3, QStringLiteral("Inbox"), 5, 2}, {4200, 2, QStringLiteral("Mail"), 0, 0},
                      {5000, 3, QStringLiteral("Own"), 1, 0}};
        host.Window = &mainWindow;
        tree = std::make_unique<TPhoneTree>(host);
        switcher = std::make_unique<TSectionSwitcher>(host, tree.get(), &container, &panel);
        // The call log is left out on purpose: tests use its node as one without a window, or
        // register a window for it themselves.
        for (int key : {int(TSectionSwitcher::skMyPhones), int(TSectionSwitcher::skPhoneInfo), int(nkPhonebook),
                        int(nkCalendar), int(nkToDo), int(nkMessaging), int(nkGallery), int(nkProfiles)}) {
            switcher->RegisterSectionForm(key, [this, key](QWidget *parent) {
                auto *form = new TFakeSectionForm(key, parent);
                // FailingKey is read when the window is made, not when the factory is registered,
                // so a test can change it between two switches.
                form->FailOnTarget = key == FailingKey;
                SetHelpContext(form, SectionTopic(key));
                return form;
            });
        }
        tree->FillPhoneTree();
        // A static count that runs on from test to test, so each one starts it again at zero.
        TFakeSectionForm::Created = 0;
    }

    ~SectionSwitchTest() override
    {
        // The switcher holds a plain pointer to the tree and so has to go first.
        switcher.reset();
        tree.reset();
    }

    // Null when no section window is active, and also when the active one is not a
    // TFakeSectionForm.
    TFakeSectionForm *Active() const { return dynamic_cast<TFakeSectionForm *>(switcher->ActiveSectionForm()); }

    // Focuses the node and runs the switch as the timer would.
    void Select(TTreeNode *node)
    {
        // A failed ASSERT leaves Select but not the test that called it: the switch below is
        // skipped and the test goes on with the old window.
        ASSERT_TRUE(tree->FocusNode(node));
        switcher->ChangeNodeTimerTimer();
    }

    TTreeFakeHost host;
    QObject mainWindow;
    QStackedWidget container;
    // Declared after the container, so destroyed before it. The container becomes its parent when
    // it takes the panel in, and would otherwise delete a member.
    QLabel panel{QStringLiteral("No active section selected.")};
    TTreeFakePhone *A = nullptr;
    TTreeFakePhone *B = nullptr;
    // Key of the section whose window is to fail when it is given its target.
    int FailingKey = 0;
    std::unique_ptr<TPhoneTree> tree;
    std::unique_ptr<TSectionSwitcher> switcher;
};

} // namespace

TEST_F(SectionSwitchTest, QuickFocusChangesBuildOneWindowForTheLastNode)
{
    const TPhoneNodes &n = A->Nodes();
    const std::vector<TTreeNode *> path = {n.PhoneNode, n.PhonebookNode, n.CalendarNode, n.ToDoNode, n.MessagingNode};
    // The switch follows the focus once it has rested for the timer's
    // interval. Stretched while the focus moves, so that however slowly the
    // moves run, each comes within it.
    const int interval = switcher->ChangeNodeTimer->interval();
    EXPECT_EQ(interval, 100);
    // An hour in milliseconds, so the timer cannot end while the loop below runs events.
    switcher->ChangeNodeTimer->setInterval(3600000);
    for (TTreeNode *node : path) {
        ASSERT_TRUE(tree->FocusNode(node));
        QCoreApplication::processEvents();
        EXPECT_EQ(TFakeSectionForm::Created, 0) << "no window while the focus still moves";
        EXPECT_TRUE(switcher->ChangeNodeTimer->isActive()) << "the switch waits for the timer";
    }
    // Back to its own interval (which starts it afresh): the timer's end
    // makes the one window.
    switcher->ChangeNodeTimer->setInterval(interval);
    // Waits for the timer to stop as well, so that a second window from a timer still running
    // would show in the count.
    ASSERT_TRUE(WaitFor([&] { return TFakeSectionForm::Created > 0 && !switcher->ChangeNodeTimer->isActive(); }));
    EXPECT_EQ(TFakeSectionForm::Created, 1);
    EXPECT_EQ(TFakeSectionForm::Alive, 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkMessaging));
    EXPECT_EQ(Active()->LastTarget.Node, n.MessagingNode);
    EXPECT_EQ(container.currentWidget(), Active());
    EXPECT_EQ(host.Current, A);
    EXPECT_FALSE(host.Switching);

    // The same node again changes nothing.
    switcher->ChangeNodeTimerTimer();
    EXPECT_EQ(TFakeSectionForm::Created, 1);
    // Still one target: the repeated tick did not even hand the window the same node again.
    EXPECT_EQ(Active()->Targets, 1);
}

TEST_F(SectionSwitchTest, NodesOfOneSectionUpdateTheWindowInPlace)
{
    const TPhoneNodes &n = A->Nodes();
    Select(A->GroupNodes[0]);
    TFakeSectionForm *phonebook = Active();
    ASSERT_NE(phonebook, nullptr);
    EXPECT_EQ(phonebook->Key, int(nkPhonebook));
    EXPECT_EQ(phonebook->LastTarget.Node, A->GroupNodes[0]);
    // Compared by address: the target's record leads to the group held by the phone, not to a copy
    // of it.
    EXPECT_EQ(phonebook->LastTarget.Record.Data.As<TFakeCallerGroup>(), &A->Groups[0]);
    // Reused counts the later switches that find the window standing, so making it leaves the
    // count at zero.
    EXPECT_EQ(phonebook->Reused, 0);

    Select(n.AssortedNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->Reused, 1);
    EXPECT_EQ(phonebook->Updates, 1);
    EXPECT_EQ(phonebook->LastTarget.Node, n.AssortedNode);

    Select(n.PhonebookNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->Reused, 2);
    EXPECT_EQ(phonebook->LastTarget.Node, n.PhonebookNode);
    EXPECT_EQ(TFakeSectionForm::Created, 1);

    // Another phone's contacts use the same window.
    Select(B->Nodes().AssortedNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->LastTarget.Phone, B);

    // Another section frees it before its own window comes.
    Select(n.CalendarNode);
    EXPECT_EQ(TFakeSectionForm::Created, 2);
    // Two windows made and one alive: the phonebook's was freed by the change of section.
    EXPECT_EQ(TFakeSectionForm::Alive, 1);
    EXPECT_EQ(Active()->Key, int(nkCalendar));
    EXPECT_EQ(container.count(), 2) << "the calendar window and the empty panel";
}

TEST_F(SectionSwitchTest, AFocusChangeIsRefusedWhileATransactionWaits)
{
    tree->resize(300, 600);
    // Shown at a fixed size because the click below needs rows with real positions.
    tree->show();
    const TPhoneNodes &n = A->Nodes();
    Select(n.PhonebookNode);
    ASSERT_EQ(host.Current, A);
    A->Transaction = true;

    EXPECT_FALSE(tree->FocusNode(n.CalendarNode));
    EXPECT_EQ(tree->FocusedNode(), n.PhonebookNode);
    // A refused change must not start the timer, or the switch would run for a node that never got
    // the focus.
    EXPECT_FALSE(switcher->ChangeNodeTimer->isActive());

    // A click on another node neither moves the focus nor selects the node.
    tree->expand(tree->Model()->IndexOf(n.PhoneNode));
    tree->expand(tree->Model()->IndexOf(tree->Nodes().RootNode()));
    const QModelIndex calendar = tree->Model()->IndexOf(n.CalendarNode);
    // A row under a closed parent has an empty rectangle, so both its ancestors were expanded
    // first. The check that follows makes sure the click lands in the viewport; a click that
    // missed would leave the focus alone too and prove nothing.
    const QPoint point = tree->visualRect(calendar).center();
    ASSERT_TRUE(tree->viewport()->rect().contains(point));
    QMouseEvent press(QEvent::MouseButtonPress, point, tree->viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Sent to the viewport, which is the widget that receives the mouse in a Qt item view.
    QApplication::sendEvent(tree->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, tree->viewport()->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &release);
    EXPECT_EQ(tree->FocusedNode(), n.PhonebookNode);
    EXPECT_FALSE(tree->selectionModel()->isSelected(calendar));

    A->Transaction = false;
    // The same two events at the same point now move the focus, so it was the transaction that
    // held it.
    QApplication::sendEvent(tree->viewport(), &press);
    QApplication::sendEvent(tree->viewport(), &release);
    EXPECT_EQ(tree->FocusedNode(), n.CalendarNode);
    EXPECT_TRUE(tree->selectionModel()->isSelected(calendar));
    EXPECT_TRUE(switcher->ChangeNodeTimer->isActive());
}

TEST_F(SectionSwitchTest, GuardsRefuseOrIgnoreFocusChanges)
{
    const TPhoneNodes &n = A->Nodes();
    Select(n.PhonebookNode);

    // A busy section window keeps the focus.
    Active()->IsIdle = false;
    EXPECT_FALSE(tree->FocusNode(n.CalendarNode));
    Active()->IsIdle = true;

    // Locked phones show their node, not their sections.
    B->Locked = true;
    EXPECT_FALSE(tree->FocusNode(B->Nodes().PhonebookNode));
    // Accepted by the tree, but no switch is run for it, so the phonebook window of the first
    // phone stays active.
    EXPECT_TRUE(tree->FocusNode(B->Nodes().PhoneNode));
    B->Locked = false;

    // The focus is on the second phone's node by now, so the calls below ask for a real change and
    // are refused because of the host's state.
    host.TreeEvents = 1;
    EXPECT_FALSE(tree->FocusNode(n.CalendarNode));
    host.TreeEvents = 0;
    host.HandlerRunning = true;
    EXPECT_FALSE(tree->FocusNode(n.CalendarNode));
    host.HandlerRunning = false;

    // A switch that comes while a phone handler runs does nothing.
    ASSERT_TRUE(tree->FocusNode(n.CalendarNode));
    host.HandlerRunning = true;
    switcher->ChangeNodeTimerTimer();
    // Focus and window differ here: the tree is on the calendar node while the phonebook window is
    // still active.
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    host.HandlerRunning = false;
    // The tick that was ignored loses nothing: the next one finds the focus still on the calendar
    // node and makes the switch.
    switcher->ChangeNodeTimerTimer();
    EXPECT_EQ(Active()->Key, int(nkCalendar));
}

TEST_F(SectionSwitchTest, MessagesReachTheActiveWindow)
{
    EXPECT_FALSE(switcher->PostToActiveSection(WM_UPDATE_PHONE_STATUS)) << "no window yet";
    Select(A->Nodes().PhoneNode);
    TFakeSectionForm *page = Active();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Key, int(TSectionSwitcher::skPhoneInfo));

    EXPECT_TRUE(switcher->PostToActiveSection(WM_UPDATE_PHONE_STATUS));
    EXPECT_TRUE(switcher->PostToActiveSection(WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(QFont())));
    EXPECT_TRUE(page->Messages.isEmpty()) << "posted, not sent";
    // Posted messages need the event loop; they arrive in the order in which they were posted.
    ASSERT_TRUE(WaitFor([&] { return page->Messages.size() == 2; }));
    EXPECT_EQ(page->Messages, (QList<int>{WM_UPDATE_PHONE_STATUS, WM_MAIN_FONT_CHANGED}));

    EXPECT_TRUE(switcher->SendToActiveSection(WM_OPTIONS_CHANGED));
    // A sent message is delivered before the call returns, so no wait is needed.
    EXPECT_EQ(page->Messages.last(), int(WM_OPTIONS_CHANGED));

    // Nothing goes to a container that is disabled for a running operation.
    container.setEnabled(false);
    EXPECT_FALSE(switcher->PostToActiveSection(WM_LANGUAGE_CHANGED));
    EXPECT_FALSE(switcher->SendToActiveSection(WM_LANGUAGE_CHANGED));
    container.setEnabled(true);
    // Gives a message queued by mistake the chance to arrive, since the next check would otherwise
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->Messages.contains(WM_LANGUAGE_CHANGED));
}

TEST_F(SectionSwitchTest, SelectNodeMessageFindsTheNodeByPhoneAndPath)
{
    // The reference names the phone by its IMEI and the node by one number for each level below
    // the phone's node, here two. It can therefore be resolved again after the nodes have been
    // rebuilt.
    const TNodeRef ref = MakeNodeRef(tree->Nodes(), &host.List, A->Nodes().ReminderNode);
    EXPECT_EQ(ref.IMEI, QStringLiteral("111"));
    EXPECT_EQ(ref.Path, (QList<int>{1, 1}));
    PostWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
    ASSERT_TRUE(WaitFor([&] { return tree->FocusedNode() == A->Nodes().ReminderNode; }));
    EXPECT_TRUE(tree->selectionModel()->isSelected(tree->Model()->IndexOf(A->Nodes().ReminderNode)));

    // The root by reference, and references that name nothing any more.
    TNodeRef root;
    root.Root = true;
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(root));
    EXPECT_EQ(tree->FocusedNode(), tree->Nodes().RootNode());
    TNodeRef gone = ref;
    // The list holds 111 and 222, so this phone cannot be found.
    gone.IMEI = QStringLiteral("999");
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(gone));
    TNodeRef beyond = ref;
    // The first step still leads to a node, the second goes past its children. Neither this
    // reference nor the one before may move the focus from the root, which is checked further
    // down.
    beyond.Path = {1, 40};
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(beyond));
    // A rebuilt subtree: the message posted before it finds the new node.
    PostWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
    // The message is still in the queue while the subtree is deleted and built again. Nodes()
    // gives the new nodes afterwards, so the wait below compares with the new reminder node.
    tree->Nodes().DeleteNode(A->Nodes().PhoneNode);
    A->BuildPhoneTree();
    EXPECT_EQ(tree->FocusedNode(), tree->Nodes().RootNode());
    ASSERT_TRUE(WaitFor([&] { return tree->FocusedNode() == A->Nodes().ReminderNode; }));

    // During a switch the message is ignored.
    host.Switching = true;
    // Sent, not posted, so the focus can be checked at once. The root is asked for because it is
    // not the focused node, and acting on the message would show.
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(root));
    EXPECT_EQ(tree->FocusedNode(), A->Nodes().ReminderNode);
    host.Switching = false;
}

TEST_F(SectionSwitchTest, SelectSectionNodeShowsTheSectionAtOnce)
{
    EXPECT_FALSE(switcher->SelectSectionNode(nkPhonebook)) << "no current phone";
    Select(A->Nodes().CalendarNode);
    ASSERT_EQ(Active()->Key, int(nkCalendar));
    // No timer tick is run here: the window has to be in place when the call returns.
    EXPECT_TRUE(switcher->SelectSectionNode(nkPhonebook));
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    EXPECT_EQ(tree->FocusedNode(), A->Nodes().PhonebookNode);
    EXPECT_FALSE(switcher->SelectSectionNode(nkRoot)) << "no such section node";
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    host.Switching = true;
    // The phonebook is on show already, so the result is what tells that the call was refused.
    EXPECT_FALSE(switcher->SelectSectionNode(nkPhonebook));
}

TEST_F(SectionSwitchTest, TheTraceNamesASectionAndItsViewAsItsRegistrationSays)
{
    // The trace keeps its last lines only: each switch starts it anew.
    const auto traced = [] {
        QStringList lines;
        // Drops the first 20 bytes of each trace line, so the rest can be compared as a whole.
        for (const QByteArray &line : CallLogger.Lines())
            lines.append(QString::fromLatin1(line.mid(20)));
        return lines;
    };
    // A section takes its names and its view's line from its registration.
    TSectionRegistration own;
    own.Key = nkProfiles;
    own.Trace = {QStringLiteral("Own"), QStringLiteral("Own - new"), QStringLiteral("Own - again")};
    own.TraceView = [](const TSectionTarget &target) { return QStringLiteral("Own view %1").arg(target.Level); };
    // The window library registers the profiles' section; the shell alone
    // may not know it.
    const std::shared_ptr<const TSectionRegistration> profiles = RegisteredSection(nkProfiles);
    // Replaces the section's registration as a whole. The earlier one was fetched before this and
    // is kept alive by its shared pointer.
    RegisterSection(own);
    // The registry is shared with the other tests, so the old state comes back however this test
    // ends: the earlier registration if there was one, otherwise none.
    const auto restore = qScopeGuard([&] {
        if (profiles)
            RegisterSection(*profiles);
        else
            RemoveSection(nkProfiles);
    });
    CallLogger.Clear();
    Select(A->Nodes().ProfilesNode);
    const QStringList lines = traced();
    // No window stands yet, so the second of the three names is written and not the third.
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Own - new")));
    // The number is the target's level: the phone's node is at 1 and its section nodes are at 2.
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Own view 2")));
}

TEST_F(SectionSwitchTest, AFailingSwitchIsReportedOnceAndNotRetried)
{
    FailingKey = nkProfiles;
    const TPhoneNodes &n = A->Nodes();
    Select(n.ProfilesNode);
    ASSERT_EQ(host.Failures.size(), 1);
    // Only the end is compared, which is the text of the window's own error; what the switcher
    // puts before it is left open.
    EXPECT_TRUE(host.Failures[0].endsWith(QStringLiteral(":section data unreadable"))) << host.Failures[0].toStdString();
    EXPECT_FALSE(host.Switching);
    EXPECT_FALSE(switcher->ChangeNodeTimer->isActive()) << "no retry is scheduled";
    EXPECT_EQ(TFakeSectionForm::Alive, 0) << "the window that failed is gone";
    EXPECT_EQ(container.currentWidget(), &panel);

    // A later timer tick on the same node does not repeat it.
    switcher->ChangeNodeTimerTimer();
    // The other way a retry could come: the focus event again for the same node. The wait below
    // lets a timer it may have started run out before the failures are counted.
    switcher->PhoneTreeFocusChanged(n.ProfilesNode);
    EXPECT_TRUE(WaitFor([&] { return !switcher->ChangeNodeTimer->isActive(); }));
    EXPECT_EQ(host.Failures.size(), 1);

    // The user moving away and back is a new attempt.
    Select(n.LogNode);
    // Cleared before going back, so the new window takes its target. An unchanged count of
    // failures with a window on show means that the node was tried again and worked.
    FailingKey = 0;
    Select(n.ProfilesNode);
    EXPECT_EQ(host.Failures.size(), 1);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkProfiles));
}

TEST_F(SectionSwitchTest, NodesWithoutAWindowShowTheEmptyPanel)
{
    Select(A->Nodes().CalendarNode);
    ASSERT_NE(Active(), nullptr);
    Select(A->Nodes().LogNode); // no call-log window registered
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(TFakeSectionForm::Alive, 0);
    EXPECT_EQ(container.currentWidget(), &panel);
    // The current phone follows the node, not the window: it is set even where the section has
    // none.
    EXPECT_EQ(host.Current, A);

    Select(tree->Nodes().RootNode());
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(TSectionSwitcher::skMyPhones));
    EXPECT_EQ(host.Current, nullptr);

    // No focused node: nothing shows and there is no current phone.
    Select(A->Nodes().CalendarNode);
    // Takes the focus away through the selection model, since FocusNode needs a node to go to.
    tree->selectionModel()->clearCurrentIndex();
    switcher->ChangeNodeTimerTimer();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(container.currentWidget(), &panel);
    EXPECT_EQ(host.Current, nullptr);
}

TEST_F(SectionSwitchTest, WindowsRegisteredByTheProgramAreFound)
{
    const IShellHost *given = nullptr;
    RegisterSectionWindow(nkCallLog, [&](IShellHost &shell, QWidget *parent) {
        given = &shell;
        return new TFakeSectionForm(nkCallLog, parent);
    });
    Select(A->Nodes().LogNode);
    // An empty factory replaces the lambda, which refers to a local, before a failed ASSERT can
    // end the test.
    RegisterSectionWindow(nkCallLog, {});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkCallLog));
    EXPECT_EQ(Active()->LastTarget.Phone, A);
    EXPECT_EQ(given, &host.ShellHost) << "the window gets the switch's shell";
    // The switcher's own registration comes first.
    RegisterSectionWindow(nkCalendar, [](IShellHost &, QWidget *) -> QWidget * { return nullptr; });
    // The factory registered above returns null, so an active calendar window can only come from
    // the one the fixture gave the switcher.
    Select(A->Nodes().CalendarNode);
    RegisterSectionWindow(nkCalendar, {});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkCalendar));
}

// A click on a node leaves the focus in the tree: F1 there speaks of the
// section the node shows, and of none where it shows no window.
TEST_F(SectionSwitchTest, FOneInTheTreeOpensTheTopicOfTheSelectedNodesSection)
{
    QList<int> shown;
    THelpKeyHook hook([&shown](int context) { shown.append(context); });
    tree->show();
    // Qt reports a focus widget only within the active window, so the tree is made active before
    // it takes the focus.
    QApplication::setActiveWindow(tree.get());
    tree->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tree.get());
    const TPhoneNodes &n = A->Nodes();
    // The phonebook appears twice, with its section node and a group below it: the window is
    // reused for the second, and its topic must hold for both.
    const std::pair<TTreeNode *, int> rows[] = {
        {n.CalendarNode, int(nkCalendar)},     {n.PhonebookNode, int(nkPhonebook)},
        {A->GroupNodes[0], int(nkPhonebook)},  {n.MessagingNode, int(nkMessaging)},
        {n.PhoneNode, int(TSectionSwitcher::skPhoneInfo)},
    };
    for (const auto &[node, key] : rows) {
        Select(node);
        ASSERT_NE(Active(), nullptr);
        ASSERT_EQ(Active()->Key, key);
        // Emptied after the switch, so the list holds what this one key press gave.
        shown.clear();
        QTest::keyClick(tree.get(), Qt::Key_F1);
        EXPECT_EQ(shown, QList<int>{SectionTopic(key)}) << key;
    }
    // The window goes: so does its topic.
    switcher->CloseForms();
    shown.clear();
    QTest::keyClick(tree.get(), Qt::Key_F1);
    // F1 goes to the same tree as before, so the topic has to come from the open window and not
    // from the node alone.
    EXPECT_TRUE(shown.isEmpty());
}

TEST(SectionTarget, NodesGiveTheirWindowsTheirPlaceInTheTree)
{
    TTreeFakeHost host;
    TTreeFakePhone *phone = host.List.Add(QStringLiteral("1"), QStringLiteral("P"));
    phone->Groups = {{1, QStringLiteral("Family")}};
    phone->Folders = {{4098, 3, QStringLiteral("Inbox"), 1, 0}};
    TNodeTree tree;
    // The phone needs its tree before it builds its nodes. No switcher or tree widget takes part:
    // the targets are made straight from the nodes.
    phone->SetTree(&tree);
    phone->BuildPhoneTree();
    const TPhoneNodes &n = phone->Nodes();
    const auto target = [&](TTreeNode *node) { return MakeSectionTarget(tree, phone, node); };

    // Each section's view of its nodes is the section's own; the switch
    // gives every window where the node lies and whether it is the
    // section's "Deleted items".
    struct TPlaceCase
    {
        TTreeNode *Node;
        TTreeNode *Section;
        int Level;
        bool DeletedItems;
    };
    // Levels count from the root at 0: the phone is 1, its sections 2, their children 3, and the
    // gallery folder at 5 lies three below its section. The phone's node, which lies in no
    // section, counts as its own.
    const TPlaceCase cases[] = {
        {n.PhoneNode, n.PhoneNode, 1, false},
        {n.PhonebookNode, n.PhonebookNode, 2, false},
        {phone->GroupNodes[0], n.PhonebookNode, 3, false},
        {n.ContactsDeletedNode, n.PhonebookNode, 3, true},
        {n.AppointmentNode, n.CalendarNode, 3, false},
        {n.CalendarDeletedNode, n.CalendarNode, 3, true},
        {n.ToDoHighNode, n.ToDoNode, 3, false},
        {n.ToDoDeletedNode, n.ToDoNode, 3, true},
        {phone->FolderNodes[0], n.MessagingNode, 3, false},
        {n.MessagesDeletedNode, n.MessagingNode, 3, true},
        {phone->GalleryFolderNodes[2], n.GalleryNode, 5, false},
    };
    for (const TPlaceCase &placeCase : cases) {
        const TSectionTarget t = target(placeCase.Node);
        // Adds the node's caption to a failure, since the cases share the checks below.
        SCOPED_TRACE(placeCase.Node->Data().Caption.toStdString());
        EXPECT_EQ(t.Phone, phone);
        EXPECT_EQ(t.Node, placeCase.Node);
        EXPECT_EQ(t.SectionNode, placeCase.Section);
        EXPECT_EQ(t.Level, placeCase.Level);
        EXPECT_EQ(t.Record.Data, placeCase.Node->Data().Data);
        EXPECT_EQ(t.DeletedItems, placeCase.DeletedItems);
    }
}
