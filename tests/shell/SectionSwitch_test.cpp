#include "shell/SectionSwitch.h"

#include "link/core/TraceLog.h"
#include "shell/PhoneTree.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionRegistry.h"
#include "TreeFakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SectionSwitchTest : public ::testing::Test
{
protected:
    SectionSwitchTest()
    {
        A = host.List.Add(QStringLiteral("111"), QStringLiteral("Alpha"));
        B = host.List.Add(QStringLiteral("222"), QStringLiteral("Beta"));
        A->Groups = {{1, QStringLiteral("Family")}, {2, QStringLiteral("Work")}};
        A->Folders = {{4098, 3, QStringLiteral("Inbox"), 5, 2}, {4200, 2, QStringLiteral("Mail"), 0, 0},
                      {5000, 3, QStringLiteral("Own"), 1, 0}};
        host.Window = &mainWindow;
        tree = std::make_unique<TPhoneTree>(host);
        switcher = std::make_unique<TSectionSwitcher>(host, tree.get(), &container, &panel);
        for (int key : {int(TSectionSwitcher::skMyPhones), int(TSectionSwitcher::skPhoneInfo), int(nkPhonebook),
                        int(nkCalendar), int(nkToDo), int(nkMessaging), int(nkGallery), int(nkProfiles)}) {
            switcher->RegisterSectionForm(key, [this, key](QWidget *parent) {
                auto *form = new TFakeSectionForm(key, parent);
                form->FailOnTarget = key == FailingKey;
                return form;
            });
        }
        tree->FillPhoneTree();
        TFakeSectionForm::Created = 0;
    }

    ~SectionSwitchTest() override
    {
        switcher.reset();
        tree.reset();
    }

    TFakeSectionForm *Active() const { return dynamic_cast<TFakeSectionForm *>(switcher->ActiveSectionForm()); }

    // Focuses the node and runs the switch as the timer would.
    void Select(TTreeNode *node)
    {
        ASSERT_TRUE(tree->FocusNode(node));
        switcher->ChangeNodeTimerTimer();
    }

    TTreeFakeHost host;
    QObject mainWindow;
    QStackedWidget container;
    QLabel panel{QStringLiteral("No active section selected.")};
    TTreeFakePhone *A = nullptr;
    TTreeFakePhone *B = nullptr;
    int FailingKey = 0;
    std::unique_ptr<TPhoneTree> tree;
    std::unique_ptr<TSectionSwitcher> switcher;
};

} // namespace

TEST_F(SectionSwitchTest, QuickFocusChangesBuildOneWindowForTheLastNode)
{
    const TPhoneNodes &n = A->Nodes();
    const std::vector<TTreeNode *> path = {n.PhoneNode, n.PhonebookNode, n.CalendarNode, n.ToDoNode, n.MessagingNode};
    QElapsedTimer clock;
    clock.start();
    for (TTreeNode *node : path) {
        ASSERT_TRUE(tree->FocusNode(node));
        QCoreApplication::processEvents();
        EXPECT_EQ(TFakeSectionForm::Created, 0) << "no window while the focus still moves";
    }
    const qint64 moving = clock.elapsed();
    ASSERT_TRUE(WaitFor([&] { return TFakeSectionForm::Created > 0 && !switcher->ChangeNodeTimer->isActive(); }));
    if (moving < 100) {
        EXPECT_GE(clock.elapsed(), 100) << "the switch waits for the timer";
    }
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
    EXPECT_EQ(Active()->Targets, 1);
}

TEST_F(SectionSwitchTest, NodesOfOneSectionUpdateTheWindowInPlace)
{
    const TPhoneNodes &n = A->Nodes();
    Select(A->GroupNodes[0]);
    TFakeSectionForm *phonebook = Active();
    ASSERT_NE(phonebook, nullptr);
    EXPECT_EQ(phonebook->Key, int(nkPhonebook));
    EXPECT_EQ(phonebook->LastTarget.GroupFilter.As<TFakeCallerGroup>(), &A->Groups[0]);
    EXPECT_EQ(phonebook->Reused, 0);

    Select(n.AssortedNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->Reused, 1);
    EXPECT_EQ(phonebook->Updates, 1);
    EXPECT_TRUE(phonebook->LastTarget.AssortedView);
    EXPECT_TRUE(phonebook->LastTarget.GroupFilter.IsNull());

    Select(n.PhonebookNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->Reused, 2);
    EXPECT_FALSE(phonebook->LastTarget.AssortedView);
    EXPECT_TRUE(phonebook->LastTarget.GroupFilter.IsNull());
    EXPECT_EQ(TFakeSectionForm::Created, 1);

    // Another phone's contacts use the same window.
    Select(B->Nodes().AssortedNode);
    EXPECT_EQ(Active(), phonebook);
    EXPECT_EQ(phonebook->LastTarget.Phone, B);

    // Another section frees it before its own window comes.
    Select(n.CalendarNode);
    EXPECT_EQ(TFakeSectionForm::Created, 2);
    EXPECT_EQ(TFakeSectionForm::Alive, 1);
    EXPECT_EQ(Active()->Key, int(nkCalendar));
    EXPECT_EQ(container.count(), 2) << "the calendar window and the empty panel";
}

TEST_F(SectionSwitchTest, AFocusChangeIsRefusedWhileATransactionWaits)
{
    tree->resize(300, 600);
    tree->show();
    const TPhoneNodes &n = A->Nodes();
    Select(n.PhonebookNode);
    ASSERT_EQ(host.Current, A);
    A->Transaction = true;

    EXPECT_FALSE(tree->FocusNode(n.CalendarNode));
    EXPECT_EQ(tree->FocusedNode(), n.PhonebookNode);
    EXPECT_FALSE(switcher->ChangeNodeTimer->isActive());

    // A click on another node neither moves the focus nor selects the node.
    tree->expand(tree->Model()->IndexOf(n.PhoneNode));
    tree->expand(tree->Model()->IndexOf(tree->Nodes().RootNode()));
    const QModelIndex calendar = tree->Model()->IndexOf(n.CalendarNode);
    const QPoint point = tree->visualRect(calendar).center();
    ASSERT_TRUE(tree->viewport()->rect().contains(point));
    QMouseEvent press(QEvent::MouseButtonPress, point, tree->viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, tree->viewport()->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &release);
    EXPECT_EQ(tree->FocusedNode(), n.PhonebookNode);
    EXPECT_FALSE(tree->selectionModel()->isSelected(calendar));

    A->Transaction = false;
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
    EXPECT_TRUE(tree->FocusNode(B->Nodes().PhoneNode));
    B->Locked = false;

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
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    host.HandlerRunning = false;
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
    ASSERT_TRUE(WaitFor([&] { return page->Messages.size() == 2; }));
    EXPECT_EQ(page->Messages, (QList<int>{WM_UPDATE_PHONE_STATUS, WM_MAIN_FONT_CHANGED}));

    EXPECT_TRUE(switcher->SendToActiveSection(WM_OPTIONS_CHANGED));
    EXPECT_EQ(page->Messages.last(), int(WM_OPTIONS_CHANGED));

    // Nothing goes to a container that is disabled for a running operation.
    container.setEnabled(false);
    EXPECT_FALSE(switcher->PostToActiveSection(WM_LANGUAGE_CHANGED));
    EXPECT_FALSE(switcher->SendToActiveSection(WM_LANGUAGE_CHANGED));
    container.setEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->Messages.contains(WM_LANGUAGE_CHANGED));
}

TEST_F(SectionSwitchTest, SelectNodeMessageFindsTheNodeByPhoneAndPath)
{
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
    gone.IMEI = QStringLiteral("999");
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(gone));
    TNodeRef beyond = ref;
    beyond.Path = {1, 40};
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(beyond));
    // A rebuilt subtree: the message posted before it finds the new node.
    PostWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(ref));
    tree->Nodes().DeleteNode(A->Nodes().PhoneNode);
    A->BuildPhoneTree();
    EXPECT_EQ(tree->FocusedNode(), tree->Nodes().RootNode());
    ASSERT_TRUE(WaitFor([&] { return tree->FocusedNode() == A->Nodes().ReminderNode; }));

    // During a switch the message is ignored.
    host.Switching = true;
    SendWindowMessage(&mainWindow, WM_SELECT_PHONE_NODE, 0, QVariant::fromValue(root));
    EXPECT_EQ(tree->FocusedNode(), A->Nodes().ReminderNode);
    host.Switching = false;
}

TEST_F(SectionSwitchTest, SelectSectionNodeShowsTheSectionAtOnce)
{
    EXPECT_FALSE(switcher->SelectSectionNode(nkPhonebook)) << "no current phone";
    Select(A->Nodes().CalendarNode);
    ASSERT_EQ(Active()->Key, int(nkCalendar));
    EXPECT_TRUE(switcher->SelectSectionNode(nkPhonebook));
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    EXPECT_EQ(tree->FocusedNode(), A->Nodes().PhonebookNode);
    EXPECT_FALSE(switcher->SelectSectionNode(nkRoot)) << "no such section node";
    EXPECT_EQ(Active()->Key, int(nkPhonebook));
    host.Switching = true;
    EXPECT_FALSE(switcher->SelectSectionNode(nkPhonebook));
}

TEST_F(SectionSwitchTest, TheTraceNamesASectionAndItsViewAsItsRegistrationSays)
{
    // The trace keeps its last lines only: each switch starts it anew.
    const auto traced = [] {
        QStringList lines;
        for (const QByteArray &line : CallLogger.Lines())
            lines.append(QString::fromLatin1(line.mid(20)));
        return lines;
    };
    CallLogger.Clear();
    Select(A->Nodes().ReminderNode);
    QStringList lines = traced();
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Calendar"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Calendar - was another")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Calendar.filter: Individual")));

    CallLogger.Clear();
    Select(A->Nodes().CalendarNode);
    lines = traced();
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Calendar - reused")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Calendar.filter: cftAll")));

    // A section registered anew takes its names and its view's line along.
    TSectionRegistration own;
    own.Key = nkProfiles;
    own.Trace = {QStringLiteral("Own"), QStringLiteral("Own - new"), QStringLiteral("Own - again")};
    own.TraceView = [](const TSectionTarget &target) { return QStringLiteral("Own view %1").arg(target.Level); };
    const std::shared_ptr<const TSectionRegistration> profiles = RegisteredSection(nkProfiles);
    ASSERT_NE(profiles, nullptr);
    RegisterSection(own);
    const auto restore = qScopeGuard([&] { RegisterSection(*profiles); });
    CallLogger.Clear();
    Select(A->Nodes().ProfilesNode);
    lines = traced();
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Own - new")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PhoneTreeFocusChanged - Own view 2")));
}

TEST_F(SectionSwitchTest, AFailingSwitchIsReportedOnceAndNotRetried)
{
    FailingKey = nkProfiles;
    const TPhoneNodes &n = A->Nodes();
    Select(n.ProfilesNode);
    ASSERT_EQ(host.Failures.size(), 1);
    EXPECT_TRUE(host.Failures[0].endsWith(QStringLiteral(":section data unreadable"))) << host.Failures[0].toStdString();
    EXPECT_FALSE(host.Switching);
    EXPECT_FALSE(switcher->ChangeNodeTimer->isActive()) << "no retry is scheduled";
    EXPECT_EQ(TFakeSectionForm::Alive, 0) << "the window that failed is gone";
    EXPECT_EQ(container.currentWidget(), &panel);

    // A later timer tick on the same node does not repeat it.
    switcher->ChangeNodeTimerTimer();
    switcher->PhoneTreeFocusChanged(n.ProfilesNode);
    EXPECT_TRUE(WaitFor([&] { return !switcher->ChangeNodeTimer->isActive(); }));
    EXPECT_EQ(host.Failures.size(), 1);

    // The user moving away and back is a new attempt.
    Select(n.LogNode);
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
    EXPECT_EQ(host.Current, A);

    Select(tree->Nodes().RootNode());
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(TSectionSwitcher::skMyPhones));
    EXPECT_EQ(host.Current, nullptr);

    // No focused node: nothing shows and there is no current phone.
    Select(A->Nodes().CalendarNode);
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
    RegisterSectionWindow(nkCallLog, {});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkCallLog));
    EXPECT_EQ(Active()->LastTarget.Phone, A);
    EXPECT_EQ(given, &host.ShellHost) << "the window gets the switch's shell";
    // The switcher's own registration comes first.
    RegisterSectionWindow(nkCalendar, [](IShellHost &, QWidget *) -> QWidget * { return nullptr; });
    Select(A->Nodes().CalendarNode);
    RegisterSectionWindow(nkCalendar, {});
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Key, int(nkCalendar));
}

TEST(SectionTarget, NodesGiveTheirWindowsTheirFilters)
{
    TTreeFakeHost host;
    TTreeFakePhone *phone = host.List.Add(QStringLiteral("1"), QStringLiteral("P"));
    phone->Folders = {{4097, 3, QStringLiteral("Local"), 0, 0}, {4098, 3, QStringLiteral("Inbox"), 1, 0},
                      {4099, 3, QStringLiteral("Outbox"), 0, 0}, {4100, 3, QStringLiteral("Drafts"), 0, 0},
                      {4101, 3, QStringLiteral("Sent"), 0, 0},   {5000, 3, QStringLiteral("Own"), 0, 0},
                      {4200, 2, QStringLiteral("Mail"), 0, 0},   {4300, 5, QStringLiteral("Odd"), 0, 0}};
    TNodeTree tree;
    phone->SetTree(&tree);
    phone->BuildPhoneTree();
    const TPhoneNodes &n = phone->Nodes();
    const auto target = [&](TTreeNode *node) { return MakeSectionTarget(tree, phone, node); };

    // Messages: page, folder filter and folder id.
    struct TMessageCase
    {
        TTreeNode *Node;
        int Page;
        int Filter;
        quint32 Id;
    };
    const TMessageCase messageCases[] = {
        {n.MessagingNode, 0, 0, 4097},          {n.MessagesDeletedNode, 1, 1024, 4097},
        {phone->FolderNodes[0], 1, 0, 4097},    {phone->FolderNodes[1], 1, 4, 4098},
        {phone->FolderNodes[2], 1, 8, 4099},    {phone->FolderNodes[3], 1, 16, 4100},
        {phone->FolderNodes[4], 1, 32, 4101},   {phone->FolderNodes[5], 1, 128, 5000},
        {phone->FolderNodes[6], 1, 256, 4200},  {phone->FolderNodes[7], 1, 0, 4300},
    };
    for (const TMessageCase &messageCase : messageCases) {
        const TSectionTarget t = target(messageCase.Node);
        EXPECT_EQ(t.SectionNode, n.MessagingNode);
        EXPECT_EQ(t.ViewPage, messageCase.Page) << messageCase.Id;
        EXPECT_EQ(t.FolderFilter, messageCase.Filter) << messageCase.Id;
        EXPECT_EQ(t.FolderId, messageCase.Id);
    }

    // To-do priorities.
    EXPECT_EQ(target(n.ToDoHighNode).PriorityFilter, QList<int>{1});
    EXPECT_EQ(target(n.ToDoNormalNode).PriorityFilter, QList<int>{2});
    EXPECT_EQ(target(n.ToDoLowNode).PriorityFilter, QList<int>{3});
    const TSectionTarget deletedToDo = target(n.ToDoDeletedNode);
    EXPECT_TRUE(deletedToDo.PriorityFilter.isEmpty());
    EXPECT_TRUE(deletedToDo.ShowDeleted);
    EXPECT_FALSE(deletedToDo.KeepPriorityFilter);
    EXPECT_TRUE(target(n.ToDoNode).KeepPriorityFilter);

    // Calendar entry filters.
    const std::pair<TTreeNode *, int> calendarCases[] = {
        {n.CalendarNode, 10},   {n.AppointmentNode, 3}, {n.ReminderNode, 4},        {n.AnniversaryNode, 2},
        {n.AllDayEventNode, 5}, {n.TaskNode, 6},        {n.CalendarDeletedNode, 11},
    };
    for (const auto &[node, filter] : calendarCases)
        EXPECT_EQ(target(node).EntryFilter, filter) << node->Data().Caption.toStdString();

    // Gallery views.
    const TSectionTarget gallery = target(n.GalleryNode);
    EXPECT_EQ(gallery.MediaKind, 3);
    EXPECT_EQ(gallery.ViewKind, 0);
    const TSectionTarget sounds = target(n.SoundsNode);
    EXPECT_EQ(sounds.MediaKind, 1);
    EXPECT_EQ(sounds.CurrentFolder, phone->FileRoot.get());
    EXPECT_EQ(GalleryViewKind(sounds, true), 1);
    EXPECT_EQ(GalleryViewKind(sounds, false), 2);
    const TSectionTarget videoFolder = target(phone->GalleryFolderNodes[2]);
    EXPECT_EQ(videoFolder.MediaKind, 2);
    EXPECT_EQ(videoFolder.CurrentFolder, phone->ImagesFolder);
    EXPECT_EQ(GalleryViewKind(videoFolder, true), 2);

    // Contacts.
    EXPECT_TRUE(target(n.ContactsDeletedNode).DeletedItems);
    EXPECT_TRUE(target(n.ContactsDeletedNode).GroupFilter.IsNull());
    EXPECT_TRUE(target(n.PhonebookNode).GroupFilter.IsNull());
    EXPECT_EQ(target(n.PhoneNode).Level, 1);
    EXPECT_EQ(target(n.PhoneNode).SectionNode, n.PhoneNode);
}
