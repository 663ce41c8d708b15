/*
 * Drives a TPhoneTree over fake phones and a fake host, and checks what its model, event handlers
 * and painting give back. The fixture fills the tree once with three phones; a test then changes
 * fields of the fakes and reads the outcome through model roles, node pointers or counters kept by
 * the fakes. Counts and marks are worked out when the model is asked, so a changed field shows on
 * the next read without refilling. Tests that need a section form put a TSectionSwitcher over the
 * same host and tree, and call its timer handler by hand after moving the focus.
 */
#include "shell/PhoneTree.h"

#include "contacts/CallerGroupNodes.h"
#include "shell/PhoneTreeModel.h"
#include "shell/SectionSwitch.h"
#include "shell/ThemePictures.h"
#include "shell/WindowMessages.h"
#include "support/shell/TreeFakes.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The index is looked up anew on each call, so a node can still be read after a sort has moved it
// to another row.
QModelIndex Index(TPhoneTree &tree, const TTreeNode *node)
{
    return tree.Model()->IndexOf(node);
}

QVariant Data(TPhoneTree &tree, const TTreeNode *node, int role)
{
    return tree.Model()->data(Index(tree, node), role);
}

// Takes the stored captions of one level in row order, so comparing the list checks both the order
// and the exact set of children.
QStringList ChildCaptions(const TTreeNode *parent)
{
    QStringList captions;
    for (int row = 0; row < parent->ChildCount(); ++row)
        captions << parent->Child(row)->Data().Caption;
    return captions;
}

class PhoneTreeTest : public ::testing::Test
{
protected:
    PhoneTreeTest()
    {
        // Added in an order that is not the expected one. Sorting by character code would also
        // fail, as it gives Mike, Zed, alpha instead of alpha, Mike, Zed.
        Zed = host.List.Add(QStringLiteral("111"), QStringLiteral("Zed"));
        Alpha = host.List.Add(QStringLiteral("222"), QStringLiteral("alpha"));
        Mike = host.List.Add(QStringLiteral("333"), QStringLiteral("Mike"));
        // "Zeta" comes first so that sorting has something to move. GroupNodes follows this order:
        // index 0 is Zeta with id 1, index 1 is alpha with id 2.
        Alpha->Groups = {{1, QStringLiteral("Zeta")}, {2, QStringLiteral("alpha")}};
        // The last two numbers are the message count and the unread count. FolderNodes keeps the
        // order of this list, so the tests address Inbox as 0 and Work as 4.
        Alpha->Folders = {{4098, 3, QStringLiteral("Inbox"), 5, 2},
                          {4099, 3, QStringLiteral("Outbox"), 0, 0},
                          {4104, 3, QStringLiteral("My folders"), 0, 0},
                          {4200, 2, QStringLiteral("Mail"), 0, 0},
                          {4300, 3, QStringLiteral("Work"), 3, 0},
                          {4301, 3, QStringLiteral("Empty"), 0, 0}};
        // The one phone without a connection, so both states of a phone can be compared within one
        // tree.
        Mike->Connected = false;
        tree = std::make_unique<TPhoneTree>(host);
        // Comes after the groups and folders are set, because the phones build their nodes from
        // them while the tree is filled.
        tree->FillPhoneTree();
    }

    TTreeFakeHost host;
    TTreeFakePhone *Zed = nullptr;
    TTreeFakePhone *Alpha = nullptr;
    TTreeFakePhone *Mike = nullptr;
    // Declared after the host and therefore destroyed before it, so the tree never outlives the
    // host it was built on.
    std::unique_ptr<TPhoneTree> tree;
};

} // namespace

TEST_F(PhoneTreeTest, PhonesAppearSortedByAliasWithTheirCaptionsAndKinds)
{
    const TTreeNode *root = tree->Nodes().RootNode();
    EXPECT_EQ(Data(*tree, root, Qt::DisplayRole).toString(), QStringLiteral("My smartphones"));
    EXPECT_EQ(Data(*tree, root, TPhoneTreeModel::ImageIndexRole).toInt(), 134);
    EXPECT_TRUE(tree->isExpanded(Index(*tree, root)));
    // Stops the test here if a phone is missing, since the checks below read rows 0 to 2.
    ASSERT_EQ(root->ChildCount(), 3);

    // Aliases in the user's order, without regard to case.
    EXPECT_EQ(root->Child(0), Alpha->Nodes().PhoneNode);
    EXPECT_EQ(root->Child(1), Mike->Nodes().PhoneNode);
    EXPECT_EQ(root->Child(2), Zed->Nodes().PhoneNode);

    const TTreeNode *phone = Alpha->Nodes().PhoneNode;
    EXPECT_EQ(Data(*tree, phone, Qt::DisplayRole).toString(), QStringLiteral("alpha"));
    EXPECT_EQ(Data(*tree, phone, TPhoneTreeModel::StaticTextRole).toString(), QStringLiteral("[N95]"));
    EXPECT_EQ(Data(*tree, phone, TPhoneTreeModel::KindRole).toInt(), nkPhoneConnected);
    // For a phone node the picture number equals its kind, which is why the image role is compared
    // with a kind constant.
    EXPECT_EQ(Data(*tree, Mike->Nodes().PhoneNode, TPhoneTreeModel::ImageIndexRole).toInt(), nkPhoneDisconnected);
    EXPECT_TRUE(Data(*tree, phone, TPhoneTreeModel::BoldRole).toBool());
    EXPECT_EQ(Data(*tree, phone, NodeObjectRole).value<TNodeObject>().As<TTreeFakePhone>(), Alpha);

    // Every phone built its subtree and was handed to the main window.
    EXPECT_EQ(Zed->BuildCount, 1);
    EXPECT_EQ(host.AttachedPhones.size(), 3);
    EXPECT_EQ(Alpha->Tree, &tree->Nodes());
    const TPhoneNodes &nodes = Alpha->Nodes();
    EXPECT_EQ(ChildCaptions(phone), (QStringList{"Phonebook", "Calendar", "To-Do list", "Gallery", "Profiles",
                                                 "Messaging", "Log records", "Application manager"}));
    EXPECT_EQ(Data(*tree, nodes.SoundsNode, Qt::DisplayRole).toString(), QStringLiteral("Melodies and Sounds"));
    EXPECT_EQ(Data(*tree, nodes.LogNode, TPhoneTreeModel::KindRole).toInt(), nkCallLog);
    // The top level is the phone, not the root above it. The section is the node directly below
    // the phone, and a section node counts as its own section.
    EXPECT_EQ(tree->GetTopLevelNode(nodes.AssortedNode), phone);
    EXPECT_EQ(tree->FindSectionNode(nodes.AssortedNode), nodes.PhonebookNode);
    EXPECT_EQ(tree->FindSectionNode(nodes.PhonebookNode), nodes.PhonebookNode);
    EXPECT_EQ(tree->FindPhone(nodes.AssortedNode), Alpha);
    EXPECT_EQ(tree->FindPhone(root), nullptr);
}

TEST_F(PhoneTreeTest, MessageFoldersShowTheirCountsAndBoldWhenUnread)
{
    const TTreeNode *inbox = Alpha->FolderNodes[0];
    const TTreeNode *work = Alpha->FolderNodes[4];
    EXPECT_EQ(Data(*tree, inbox, Qt::DisplayRole).toString(), QStringLiteral("Inbox"));
    // Both numbers appear only when something is unread: Inbox with 5 and 2 gives "(5, 2)", while
    // Work with 3 and 0 gives "(3)".
    EXPECT_EQ(Data(*tree, inbox, TPhoneTreeModel::StaticTextRole).toString(), QStringLiteral("(5, 2)"));
    EXPECT_TRUE(Data(*tree, inbox, TPhoneTreeModel::BoldRole).toBool());
    EXPECT_EQ(Data(*tree, inbox, TPhoneTreeModel::StaticTextColorRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(Data(*tree, work, TPhoneTreeModel::BoldRole).toBool());
    EXPECT_EQ(Data(*tree, work, TPhoneTreeModel::StaticTextRole).toString(), QStringLiteral("(3)"));

    // Set after the tree was filled, so the checks below pass only if the model asks the phone at
    // the time of reading.
    Alpha->DeletedMessages = 4;
    Alpha->UnreadDeletedMessages = 1;
    const TTreeNode *deleted = Alpha->Nodes().MessagesDeletedNode;
    EXPECT_EQ(Data(*tree, deleted, Qt::DisplayRole).toString(), QStringLiteral("Deleted Items"));
    // Unlike Inbox, deleted items show the total alone even with one unread message; the unread
    // one only makes the caption bold.
    EXPECT_EQ(Data(*tree, deleted, TPhoneTreeModel::StaticTextRole).toString(), QStringLiteral("(4)"));
    EXPECT_TRUE(Data(*tree, deleted, TPhoneTreeModel::BoldRole).toBool());
    // Other nodes keep their stored caption and have no count.
    EXPECT_EQ(Data(*tree, Alpha->Nodes().LogNode, TPhoneTreeModel::StaticTextRole).toString(), QString());
}

TEST_F(PhoneTreeTest, PhonesWithoutConnectionAreDrawnInTheirColour)
{
    host.Mark = true;
    const QColor notConnected = host.NotConnectedPhoneColor();
    EXPECT_EQ(notConnected, QColor(128, 128, 128));
    EXPECT_EQ(Data(*tree, Mike->Nodes().PhoneNode, TPhoneTreeModel::TextColorRole).value<QColor>(), notConnected);
    EXPECT_EQ(Data(*tree, Mike->Nodes().PhoneNode, TPhoneTreeModel::StaticTextColorRole).value<QColor>(),
              notConnected);
    // An invalid value means that a connected phone has no text colour of its own. Its static text
    // still has one.
    EXPECT_FALSE(Data(*tree, Alpha->Nodes().PhoneNode, TPhoneTreeModel::TextColorRole).isValid());
    EXPECT_EQ(Data(*tree, Alpha->Nodes().PhoneNode, TPhoneTreeModel::StaticTextColorRole).value<QColor>(),
              QColor(0x60, 0x60, 0x90));
}

TEST_F(PhoneTreeTest, CallerGroupsSortBeforeAssortedAndDeletedItems)
{
    // The phone built its groups in its own order ("Zeta" before "alpha").
    const TTreeNode *phonebook = Alpha->Nodes().PhonebookNode;
    EXPECT_EQ(ChildCaptions(phonebook), (QStringList{"Zeta", "alpha", "Assorted", "Deleted items"}));
    // The call may name the section node, as here, or one of its children, as further down; both
    // sort the children of the phonebook.
    tree->PhoneTreeStructureChange(Alpha->Nodes().PhonebookNode);
    EXPECT_EQ(ChildCaptions(phonebook), (QStringList{"alpha", "Zeta", "Assorted", "Deleted items"}));

    // Whatever order they come in, and a group named like a fixed node
    // stays a group.
    TNodeTree &nodes = tree->Nodes();
    TTreeNode *parent = Zed->Nodes().PhonebookNode;
    nodes.BeginUpdate();
    // From here on the pointers Zed keeps to the old children are stale, so the test reaches the
    // new nodes through parent->Child().
    nodes.DeleteChildren(parent);
    // Two entries share the caption "Assorted" but differ in kind. The group has to sort by name
    // between alpha and Zeta, while the fixed node stays behind all groups.
    const std::pair<QString, int> added[] = {{QStringLiteral("Zeta"), nkCallerGroup},
                                             {QStringLiteral("Deleted items"), nkDeletedItems},
                                             {QStringLiteral("alpha"), nkCallerGroup},
                                             {QStringLiteral("Assorted"), nkAssorted},
                                             {QStringLiteral("Assorted"), nkCallerGroup}};
    for (const auto &[caption, kind] : added) {
        TNodeData *data = nodes.GetNodeData(nodes.AddChild(parent));
        data->Caption = caption;
        data->Kind = kind;
    }
    nodes.EndUpdate();
    tree->PhoneTreeStructureChange(parent->Child(0));
    EXPECT_EQ(ChildCaptions(parent), (QStringList{"alpha", "Assorted", "Zeta", "Assorted", "Deleted items"}));
    // The captions cannot tell the two "Assorted" nodes apart, so the kind at row 3 proves that
    // the fixed one is the later one.
    EXPECT_EQ(parent->Child(3)->Data().Kind, nkAssorted);

    // Nodes of other levels or parents are not compared.
    EXPECT_EQ(CallerGroupNodeOrder(*Zed, parent, parent->Child(0)), 0);
    // Both nodes lie on the same level here but under different phones, which also gives 0.
    EXPECT_EQ(CallerGroupNodeOrder(*Zed, parent->Child(0), Alpha->Nodes().AssortedNode), 0);
    EXPECT_EQ(tree->ComparePhoneNodes(Alpha->Nodes().PhoneNode, parent), 0);
    // A negative result puts the first node ahead: alpha comes before Zed although a lower-case
    // "a" has the higher character code.
    EXPECT_LT(tree->ComparePhoneNodes(Alpha->Nodes().PhoneNode, Zed->Nodes().PhoneNode), 0);
}

TEST_F(PhoneTreeTest, AGroupAddedLaterIsSortedOnceThePhoneHasNamedIt)
{
    TNodeTree &nodes = tree->Nodes();
    TTreeNode *phonebook = Alpha->Nodes().PhonebookNode;
    // Sorted beforehand, so alpha is at row 0 and Zeta at row 1, and the only right place for the
    // new group is between them.
    tree->PhoneTreeStructureChange(phonebook);
    TTreeNode *added = nodes.AddChild(phonebook);
    TNodeData *data = nodes.GetNodeData(added);
    data->Caption = QStringLiteral("Friends");
    data->Kind = nkCallerGroup;
    // The test calls no sort after adding the node. The tree has to react by itself, and may do so
    // only after the caption and kind are set, so the test waits for the row to become 1.
    ASSERT_TRUE(WaitFor([&] { return added->Row() == 1; }));
    EXPECT_EQ(ChildCaptions(phonebook), (QStringList{"alpha", "Friends", "Zeta", "Assorted", "Deleted items"}));
}

TEST_F(PhoneTreeTest, StateImagesAndChangeMarks)
{
    const TPhoneNodes &n = Alpha->Nodes();
    // Reads the state picture afresh each time; -1 means that the node has none.
    const auto state = [&](const TTreeNode *node) {
        return Data(*tree, node, TPhoneTreeModel::StateImageIndexRole).toInt();
    };
    host.Mark = true;
    // Folders of the messages by their entry id, kind and count.
    EXPECT_EQ(state(Alpha->FolderNodes[0]), 23);
    EXPECT_EQ(state(Alpha->FolderNodes[1]), 24);
    EXPECT_EQ(state(Alpha->FolderNodes[2]), 305);
    EXPECT_EQ(state(Alpha->FolderNodes[3]), 314);
    // Work and the folder after it differ in their count: 3 messages give picture 306, none gives
    // 307.
    EXPECT_EQ(state(Alpha->FolderNodes[4]), 306);
    EXPECT_EQ(state(Alpha->FolderNodes[5]), 307);
    // Opening the folder is enough to change its picture, here from 305 to 316.
    tree->ExpandNode(Alpha->FolderNodes[2], true);
    EXPECT_EQ(state(Alpha->FolderNodes[2]), 316);
    EXPECT_EQ(state(n.MessagesDeletedNode), 20);
    // A single deleted message switches the picture from 20 to 325.
    Alpha->DeletedMessages = 1;
    EXPECT_EQ(state(n.MessagesDeletedNode), 325);
    // Gallery items: drives and folders, open or closed.
    const TTreeNode *drive = n.ImagesNode->Child(0);
    EXPECT_EQ(state(drive), 346);
    EXPECT_EQ(state(Alpha->GalleryFolderNodes[0]), 307);
    tree->ExpandNode(Alpha->GalleryFolderNodes[0], true);
    EXPECT_EQ(state(Alpha->GalleryFolderNodes[0]), 316);
    // Nothing without a data object or a mark.
    EXPECT_EQ(state(tree->Nodes().RootNode()), -1);
    EXPECT_EQ(state(n.LogNode), -1);

    // The change marks, each on its own.
    const auto reset = [&] {
        // Clears every field that a case below may set. The cases share one phone, so a flag left
        // over from one would put a mark in the next.
        Alpha->Modified = Alpha->ContactsChanged = Alpha->GroupsChanged = false;
        Alpha->CalendarChanged = Alpha->ProfileChanged = false;
        Alpha->GroupsInUse.clear();
        Alpha->ChangedKinds.clear();
        for (TFakeCallerGroup &group : Alpha->Groups)
            group.Changed = false;
    };
    // One way to change the phone and the node that must show it. Unmarked is the picture expected
    // before the change and also while marking is switched off.
    struct TMarkCase
    {
        const char *Name;
        std::function<void()> Change;
        const TTreeNode *Node;
        int Unmarked;
    };
    // The changes are stored as functions and run only in the loop, after the reset, so building
    // the table alters nothing. In GroupsInUse, -32000 addresses the assorted node and 2 is the id
    // of the group alpha. The phonebook appears twice because changed contacts and a changed group
    // list each mark it.
    const std::vector<TMarkCase> cases = {
        {"phone", [&] { Alpha->Modified = true; }, n.PhoneNode, -1},
        {"phonebook", [&] { Alpha->ContactsChanged = true; }, n.PhonebookNode, -1},
        {"group list", [&] { Alpha->GroupsChanged = true; }, n.PhonebookNode, -1},
        {"assorted", [&] { Alpha->GroupsInUse = {-32000}; }, n.AssortedNode, -1},
        {"group in use", [&] { Alpha->GroupsInUse = {2}; }, Alpha->GroupNodes[1], -1},
        {"group changed", [&] { Alpha->Groups[0].Changed = true; }, Alpha->GroupNodes[0], -1},
        {"calendar", [&] { Alpha->CalendarChanged = true; }, n.CalendarNode, -1},
        {"appointment kind", [&] { Alpha->ChangedKinds = {3}; }, n.AppointmentNode, -1},
        {"low priority kind", [&] { Alpha->ChangedKinds = {9}; }, n.ToDoLowNode, -1},
        {"profiles", [&] { Alpha->ProfileChanged = true; }, n.ProfilesNode, -1},
    };
    // Each case reads the node three times: without the change, with it, and with it while marking
    // is off. For the phone this gives -1, 132 and -1.
    for (const TMarkCase &markCase : cases) {
        reset();
        EXPECT_EQ(state(markCase.Node), markCase.Unmarked) << markCase.Name;
        markCase.Change();
        EXPECT_EQ(state(markCase.Node), 132) << markCase.Name;
        // Turning marking off hides the mark although the phone's flag is still set. It is turned
        // on again for the next case.
        host.Mark = false;
        EXPECT_EQ(state(markCase.Node), markCase.Unmarked) << markCase.Name << " without MarkChanged";
        host.Mark = true;
    }
    // Other nodes of the phone keep their own state.
    reset();
    Alpha->ChangedKinds = {3};
    // Kind 3 marks the appointment node alone; the mark spreads neither to a neighbouring node nor
    // up to the phone.
    EXPECT_EQ(state(n.ReminderNode), -1);
    EXPECT_EQ(state(n.PhoneNode), -1);
    // Deleted contacts and calendar entries never carry a mark.
    Alpha->GroupsInUse = {-32000, 2};
    Alpha->ChangedKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    EXPECT_EQ(state(n.ContactsDeletedNode), -1);
    EXPECT_EQ(state(n.CalendarDeletedNode), -1);
}

TEST_F(PhoneTreeTest, ExpandedViewsFollowTheMediaNodesAGalleryFolderIsOpenUnder)
{
    tree->show();
    // One folder object stands under several media nodes. GalleryFolderNodes lists its nodes as
    // images, sounds, videos, and ExpandedViews on the shared object records under which of them
    // it is open.
    TFileTreeItem *folder = Alpha->ImagesFolder;
    ASSERT_EQ(folder->GetKind(), tikFolder);
    const QModelIndex underImages = Index(*tree, Alpha->GalleryFolderNodes[0]);
    const QModelIndex underVideos = Index(*tree, Alpha->GalleryFolderNodes[2]);
    // A folder without children cannot open in the view: give it one.
    for (TTreeNode *node : Alpha->GalleryFolderNodes)
        tree->Nodes().AddChild(node);

    tree->expand(underImages);
    EXPECT_EQ(folder->ExpandedViews, 1);
    tree->expand(underVideos);
    // The value is a code and not a sum of bits. Images alone is 1, images with videos is 5, and
    // closing the images node leaves videos alone, which is 3.
    EXPECT_EQ(folder->ExpandedViews, 5);
    tree->collapse(underImages);
    EXPECT_EQ(folder->ExpandedViews, 3);
    EXPECT_TRUE(tree->Nodes().GetExpanded(Alpha->GalleryFolderNodes[2]));
    EXPECT_FALSE(tree->Nodes().GetExpanded(Alpha->GalleryFolderNodes[0]));

    // The table's rows, both ways, including a code that is left alone.
    struct TViewCase
    {
        int Start;
        int Media; // 0 images, 1 sounds, 2 videos
        bool Expand;
        int Result;
    };
    // Read together, the rows give the codes: 0 none, 1 images, 2 sounds, 3 videos, 4 images and
    // sounds, 5 images and videos, 6 sounds and videos, 7 all. For example, {2, 0, true, 4} opens
    // images while sounds is open, and {7, 1, false, 5} closes sounds while all are open. The code
    // 9 is outside the table and has to stay 9 both ways.
    const TViewCase cases[] = {{0, 0, true, 1}, {2, 0, true, 4}, {3, 0, true, 5}, {6, 0, true, 7},
                               {0, 1, true, 2}, {1, 1, true, 4}, {5, 1, true, 7}, {4, 2, true, 7},
                               {7, 0, false, 6}, {7, 1, false, 5}, {6, 2, false, 2}, {4, 0, false, 2},
                               {9, 0, true, 9}, {9, 1, false, 9}};
    for (const TViewCase &viewCase : cases) {
        // The start code is written directly and the handlers are called without the view, so a
        // row depends neither on the row before it nor on what is really open.
        folder->ExpandedViews = quint8(viewCase.Start);
        TTreeNode *node = Alpha->GalleryFolderNodes[viewCase.Media];
        if (viewCase.Expand) {
            // Passed by reference: the handler can refuse the expansion by clearing it, so it has
            // to start as true.
            bool allowed = true;
            tree->PhoneTreeExpanding(node, allowed);
            EXPECT_TRUE(allowed);
        } else {
            tree->PhoneTreeCollapsing(node);
        }
        EXPECT_EQ(folder->ExpandedViews, viewCase.Result)
            << viewCase.Start << " media " << viewCase.Media << (viewCase.Expand ? " expand" : " collapse");
    }
}

TEST_F(PhoneTreeTest, ALockedPhoneOpensOnlyWithItsPassword)
{
    QStackedWidget container;
    QLabel panel;
    // Declared after the container and the panel, so it is destroyed before the widgets it was
    // given.
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    switcher.RegisterSectionForm(TSectionSwitcher::skPhoneInfo,
                                 [](QWidget *parent) { return new TFakeSectionForm(TSectionSwitcher::skPhoneInfo, parent); });
    tree->show();
    Zed->Locked = true;
    // The phone keeps the digest and not the typed text. The next two lines fix its form: 32
    // characters, letters in upper case.
    Zed->Password = PasswordMD(QStringLiteral("secret"));
    EXPECT_EQ(Zed->Password.size(), 32);
    EXPECT_EQ(Zed->Password, Zed->Password.toUpper());
    TTreeNode *phone = Zed->Nodes().PhoneNode;
    // The Right key asks to expand only while the node is closed; on an open node it would move to
    // the first child.
    tree->Nodes().SetExpanded(phone, false);
    ASSERT_TRUE(tree->FocusNode(phone));
    // Makes the section change due after the focus move happen now, so that the form exists when
    // it is fetched below.
    switcher.ChangeNodeTimerTimer();
    auto *page = qobject_cast<TFakeSectionForm *>(switcher.ActiveSectionForm());
    ASSERT_NE(page, nullptr);

    const auto pressRight = [&] {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its effects can be checked right after the call.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(tree.get(), &press);
    };
    // Cancel: stays locked and closed, and the next try asks again.
    host.TypedPassword.reset();
    // TypedPassword without a value plays the part of a cancelled question.
    pressRight();
    EXPECT_EQ(host.PasswordQuestions, 1);
    EXPECT_TRUE(Zed->Locked);
    EXPECT_FALSE(tree->isExpanded(Index(*tree, phone)));
    pressRight();
    EXPECT_EQ(host.PasswordQuestions, 2);

    host.TypedPassword = QStringLiteral("wrong");
    pressRight();
    EXPECT_TRUE(Zed->Locked);
    EXPECT_FALSE(tree->isExpanded(Index(*tree, phone)));
    // Exactly one message in the list also shows that the two cancelled tries before it reported
    // no error.
    EXPECT_EQ(host.Errors, QStringList{QStringLiteral("Invalid password!")});

    host.TypedPassword = QStringLiteral("secret");
    pressRight();
    EXPECT_FALSE(Zed->Locked);
    EXPECT_TRUE(tree->isExpanded(Index(*tree, phone)));
    EXPECT_TRUE(tree->Nodes().GetExpanded(phone));
    // The page may receive the message only after the key press has returned, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return page->Messages.contains(WM_UPDATE_PHONE_STATUS); }));

    // An unlocked phone opens without a question.
    const int questions = host.PasswordQuestions;
    bool allowed = true;
    tree->PhoneTreeExpanding(phone, allowed);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(host.PasswordQuestions, questions);
}

TEST_F(PhoneTreeTest, OpeningAStoredPhoneReadsItsCacheWithTheFinderPaused)
{
    Alpha->Loaded = false;
    bool allowed = true;
    // The phonebook node is passed and not the phone, so the handler has to find the phone from a
    // node below it.
    tree->PhoneTreeExpanding(Alpha->Nodes().PhonebookNode, allowed);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(Alpha->LoadCount, 1);
    EXPECT_EQ(Alpha->UpdateCount, 1);
    // The finder is stopped before the read and started again after it, which leaves false and
    // then true.
    EXPECT_EQ(host.FinderStates, (QList<bool>{false, true}));
    EXPECT_EQ(host.ProgressTexts, QStringList{QStringLiteral("Reading phone information from disk: alpha [N95]")});
    EXPECT_EQ(host.ProgressHidden, 1);

    // Loaded once, never again; a phone without a folder is not read.
    tree->LoadPhoneDataFromDisk(Alpha);
    Zed->Loaded = false;
    Zed->DataDir = false;
    tree->LoadPhoneDataFromDisk(Zed);
    // A null phone has to be accepted and ignored.
    tree->LoadPhoneDataFromDisk(nullptr);
    EXPECT_EQ(Alpha->LoadCount, 1);
    EXPECT_EQ(Zed->LoadCount, 0);

    // A failed read restores the finder and the progress window, then propagates.
    Mike->Loaded = false;
    Mike->FailLoad = true;
    EXPECT_THROW(tree->LoadPhoneDataFromDisk(Mike), std::runtime_error);
    // Only one further pair was added, by the failed read. The calls that had nothing to load did
    // not touch the finder.
    EXPECT_EQ(host.FinderStates, (QList<bool>{false, true, false, true}));
    EXPECT_EQ(host.ProgressHidden, 2);
    // Override cursors are stacked for the whole application, so one left behind by the exception
    // would still be set here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PhoneTreeTest, PopupMenuIsThePhoneMenuOrTheActiveWindowsOwn)
{
    QMenu phoneMenu;
    QMenu groupMenu;
    host.Popup = &phoneMenu;
    QStackedWidget container;
    QLabel panel;
    TSectionSwitcher switcher(host, tree.get(), &container, &panel);
    // The factory captures by reference, so the menu it hands to the form is declared before the
    // switcher and outlives it.
    switcher.RegisterSectionForm(nkPhonebook, [&](QWidget *parent) {
        auto *form = new TFakeSectionForm(nkPhonebook, parent);
        form->OwnPopup = &groupMenu;
        return form;
    });
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().PhonebookNode));
    // Makes the phonebook form the active one; its own menu is what the next check expects for a
    // group node.
    switcher.ChangeNodeTimerTimer();

    EXPECT_EQ(tree->PhoneTreeGetPopupMenu(Alpha->GroupNodes[0]), &groupMenu);
    EXPECT_EQ(tree->PhoneTreeGetPopupMenu(tree->Nodes().RootNode()), &phoneMenu) << "no data object";
    EXPECT_EQ(tree->PhoneTreeGetPopupMenu(nullptr), &phoneMenu);
    // While sections are being switched there is no menu at all, not even the phone's.
    host.Switching = true;
    EXPECT_EQ(tree->PhoneTreeGetPopupMenu(Alpha->GroupNodes[0]), nullptr);
}

TEST_F(PhoneTreeTest, EverySectionNodeShowsAPictureOfItsOwnKind)
{
    const TPhoneNodes &n = Alpha->Nodes();
    // Mike's phone node is listed beside Alpha's because the disconnected state has a picture of
    // its own.
    const QList<const TTreeNode *> sections = {
        tree->Nodes().RootNode(), n.PhoneNode,   Mike->Nodes().PhoneNode, n.PhonebookNode, n.AssortedNode,
        n.ContactsDeletedNode,    n.CalendarNode, n.AppointmentNode,       n.AllDayEventNode, n.AnniversaryNode,
        n.ReminderNode,           n.ToDoNode,     n.ToDoHighNode,          n.ToDoNormalNode, n.ToDoLowNode,
        n.GalleryNode,            n.ImagesNode,   n.SoundsNode,            n.VideosNode,    n.ProfilesNode,
        n.MessagingNode,          n.LogNode,      n.AppsNode};
    // Maps the cache key of an icon to the caption that used it. Copies of one icon share the key,
    // so a key met again means the same picture.
    QHash<qint64, QString> seen;
    for (const TTreeNode *node : sections) {
        ASSERT_NE(node, nullptr);
        const QString caption = Data(*tree, node, Qt::DisplayRole).toString();
        const int number = Data(*tree, node, TPhoneTreeModel::ImageIndexRole).toInt();
        const QIcon picture = tree->TreeImages(number);
        EXPECT_EQ(ThemePictureIndexOf(picture), number) << caption.toStdString();
        // Both deleted-items nodes are one kind; every other kind looks its own.
        const auto alike = seen.constFind(picture.cacheKey());
        if (alike != seen.cend() && node != n.ContactsDeletedNode)
            ADD_FAILURE() << caption.toStdString() << " looks like " << alike.value().toStdString();
        seen.insert(picture.cacheKey(), caption);
    }
}

TEST_F(PhoneTreeTest, PaintsCaptionsCountsAndMarks)
{
    Alpha->Modified = true;
    tree->resize(320, 520);
    tree->ExpandNode(Alpha->Nodes().PhoneNode, true);
    tree->ExpandNode(Alpha->Nodes().PhonebookNode, true);
    tree->ExpandNode(Alpha->Nodes().MessagingNode, true);
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().MessagingNode));
    tree->show();
    // Lets the pending show and layout events run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = tree->grab().toImage();
    // Kept beside the test for a look by eye.
    shot.save(QStringLiteral("PhoneTree.png"));
    ASSERT_FALSE(shot.isNull());
    // The selected row is marked to its end, and its caption is drawn on it.
    const QRect row = tree->visualRect(Index(*tree, Alpha->Nodes().MessagingNode)).translated(tree->viewport()->pos());
    const QColor base = tree->palette().color(QPalette::Base);
    // Taken two pixels from the right end, clear of the caption, so this is the plain background
    // of the selected row.
    const QColor mark = shot.pixelColor(row.right() - 2, row.center().y());
    EXPECT_NE(mark, base);
    // Counts the pixels on the middle line of the row that differ from the background; more than
    // ten means that something is really drawn there.
    int textPixels = 0;
    for (int x = row.left(); x <= row.right(); ++x) {
        if (shot.pixelColor(x, row.center().y()) != mark)
            ++textPixels;
    }
    EXPECT_GT(textPixels, 10);
    // An unselected row is not marked.
    const QRect plain = tree->visualRect(Index(*tree, Alpha->Nodes().LogNode)).translated(tree->viewport()->pos());
    EXPECT_EQ(shot.pixelColor(plain.right() - 2, plain.center().y()), base);
}

TEST_F(PhoneTreeTest, SelectedNodeStaysReadableWhenTheTreeLosesTheFocus)
{
    // Colours of their own for each state, so the picture tells which the
    // tree used; sharp text, so its pixels carry the pen's colour.
    const QColor activeMark(0, 0, 160), activeText(255, 255, 0);
    const QColor inactiveMark(200, 200, 200), inactiveText(160, 0, 0);
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, activeMark);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, activeText);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, inactiveMark);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, inactiveText);
    tree->setPalette(palette);
    QFont font = tree->font();
    // Smoothed text would blend the pen with the background, and the exact colour looked for below
    // might not occur.
    font.setStyleStrategy(QFont::NoAntialias);
    tree->setFont(font);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(tree.get());
    auto *other = new QLineEdit(&window);
    layout->addWidget(other);
    // Adding the tree to the layout made the window its parent, so the window would delete it and
    // the fixture's unique_ptr would delete it again. The guard is declared after the window and
    // so runs first, also when an ASSERT leaves the test early.
    const auto giveBack = qScopeGuard([&] { tree->setParent(nullptr); });
    window.resize(320, 400);
    window.show();
    // A widget gets the application's keyboard focus only in an active window, and the check of
    // focusWidget() below depends on that.
    window.activateWindow();
    ASSERT_TRUE(tree->FocusNode(Alpha->Nodes().PhoneNode));

    // The colours found on the selected node's row.
    const auto rowColours = [&] {
        QApplication::processEvents();
        // Only the viewport is grabbed, so the rectangle from visualRect fits the picture without
        // an offset.
        const QImage shot = tree->viewport()->grab().toImage();
        const QRect row = tree->visualRect(Index(*tree, Alpha->Nodes().PhoneNode));
        QSet<QRgb> colours;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                colours.insert(shot.pixelColor(x, y).rgb());
        return colours;
    };
    // Each case names the widget to focus, the two colours that must occur on the row, and the
    // text colour of the other state, which must not.
    const struct
    {
        const char *state;
        QWidget *focus;
        QColor mark, text, otherText;
    } cases[] = {
        {"focused", tree.get(), activeMark, activeText, inactiveText},
        {"focus elsewhere", other, inactiveMark, inactiveText, activeText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        c.focus->setFocus();
        QApplication::processEvents();
        // Without the focus in the right place the colours would say nothing about the state under
        // test, so the test stops here.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        const QSet<QRgb> colours = rowColours();
        EXPECT_TRUE(colours.contains(c.mark.rgb()));
        EXPECT_TRUE(colours.contains(c.text.rgb()));
        EXPECT_FALSE(colours.contains(c.otherText.rgb()));
    }
}
