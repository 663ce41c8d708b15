// The folder page: which folders get rows and in which order, their counts,
// sizes, bold and pictures, the status texts, and the rows' expansion and
// double click.

#include "MessagesWindowRig.h"

#include "support/TestText.h"

#include "shell/controls/HTMLStatusBar.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessagesStatusTexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTranslator>
#include <QTreeView>

namespace {

// The tests here add their entries first, then call BuildTree, then Show, and read the rows after
// that. Rows and cells are looked up by entry id, so a test doesn't depend on where the model puts
// a folder.
class MessageFoldersTest : public MessagesWindowRig
{
protected:
    // A message of `size` bytes in `folder`.
    TMessageData *AddMessage(qint32 id, qint32 folder, qint32 size, bool unread = false)
    {
        // The fields are filled in while the entry is still held here. Add takes it by move, so
        // from then on the pointer Add returns is the way to reach it.
        auto entry = MakeMessagesEntry(id, folder, mekMessage, mmkSms, QStringLiteral("+4912345"));
        entry->Message.Size = size;
        entry->Message.UnreadFlag = unread;
        return Add(std::move(entry));
    }

    // FolderRows is dereferenced without a check, so this is for use once the window is shown with
    // its folder page.
    TMessageFolderModel &Rows() { return *form->FolderRows(); }

    // Lists the names directly below one parent in the order the model gives them, without going
    // deeper. The default parent, an invalid index, stands for the top level; for a folder, pass
    // its index in column 0.
    QStringList Names(const QModelIndex &parent = {})
    {
        QStringList names;
        for (int row = 0; row < Rows().rowCount(parent); ++row)
            names.append(Rows().index(row, TMessageFolderModel::ColumnName, parent).data().toString());
        return names;
    }

    QModelIndex Row(qint32 id) { return Rows().IndexOfEntry(id); }
    // An id without a row gives an invalid index, whose data is an empty QVariant, so the result
    // is an empty string and not a crash. An expected text that isn't empty therefore also proves
    // that the row exists.
    QString Cell(qint32 id, int column) { return Row(id).siblingAtColumn(column).data().toString(); }
};

} // namespace

TEST_F(MessageFoldersTest, LocalServiceHasNoRowAndOnlyMyFoldersAreSorted)
{
    // Phone order, not name order.
    Add(MakeMessagesEntry(0x2002, msgMyFoldersId, mekFolder, 0, QStringLiteral("Zebra")));
    Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("alpha")));
    Add(MakeMessagesEntry(0x2003, msgMyFoldersId, mekFolder, 0, QStringLiteral("Mango")));
    // A name of blanks alone. The list expected below "My folders" has three names, so this folder
    // must get no row there.
    Add(MakeMessagesEntry(0x2004, msgMyFoldersId, mekFolder, 0, QStringLiteral("   ")));
    Add(MakeMessagesEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
    Add(MakeMessagesEntry(0x100102, 0x100100, mekFolder, 0, QStringLiteral("Sent mail")));
    Add(MakeMessagesEntry(0x100101, 0x100100, mekFolder, 0, QStringLiteral("Inbox mail")));
    BuildTree();
    Show(phone.Nodes().MessagingNode);

    EXPECT_FALSE(Row(msgLocalServiceId).isValid());
    EXPECT_FALSE(Names().contains(QStringLiteral("Local")));
    // Just the first five rows are compared, since the mailbox follows at the same level and is
    // checked on its own.
    EXPECT_EQ(Names().mid(0, 5), (QStringList{QStringLiteral("Inbox"), QStringLiteral("Outbox"),
                                              QStringLiteral("Drafts"), QStringLiteral("Sent"),
                                              QStringLiteral("My folders")}));
    EXPECT_TRUE(Names().contains(QStringLiteral("Mailbox")));
    // The order ignores case: a plain comparison of character codes would put "Mango" and "Zebra"
    // before "alpha".
    EXPECT_EQ(Names(Row(msgMyFoldersId).siblingAtColumn(0)),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Mango"), QStringLiteral("Zebra")}));
    // A mailbox keeps its folders in the order they were added. Sorting by name or by id would
    // both put "Inbox mail" (0x100101) before "Sent mail" (0x100102), so either would fail here.
    EXPECT_EQ(Names(Row(0x100100).siblingAtColumn(0)),
              (QStringList{QStringLiteral("Sent mail"), QStringLiteral("Inbox mail")}));
}

TEST_F(MessageFoldersTest, SizesAreWholeKilobytesRoundedUp)
{
    Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("Exact")));
    Add(MakeMessagesEntry(0x2002, msgMyFoldersId, mekFolder, 0, QStringLiteral("Over")));
    // The two Inbox messages make 1000 + 25 = 1025 bytes, one byte more than a kilobyte, so the
    // folder shows 2 Kb where rounding down would show 1 Kb.
    AddMessage(0x3001, msgInboxId, 1000);
    AddMessage(0x3002, msgInboxId, 25);
    // The edge of the rounding: 1024 bytes are exactly 1 Kb and must not be raised to 2, while the
    // 1025 bytes in the next folder must be.
    AddMessage(0x3003, 0x2001, 1024);
    AddMessage(0x3004, 0x2002, 1025);
    // A message marked deleted counts nowhere but under "Deleted Items".
    AddMessage(0x3005, msgSentId, 5000)->FolderKind = mfkDeleted;
    BuildTree();
    Show(phone.Nodes().MessagingNode);

    // Sent holds the 5000 bytes of the message marked deleted and still expects 0 messages and 0
    // Kb, the same as the Outbox, which holds nothing.
    const struct
    {
        qint32 Folder;
        const char *Total;
        const char *Size;
    } cases[] = {{msgInboxId, "2", "2 Kb"}, {0x2001, "1", "1 Kb"}, {0x2002, "1", "2 Kb"},
                 {msgSentId, "0", "0 Kb"},  {msgOutboxId, "0", "0 Kb"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Folder);
        EXPECT_EQ(Cell(c.Folder, TMessageFolderModel::ColumnTotal), QString::fromLatin1(c.Total));
        EXPECT_EQ(Cell(c.Folder, TMessageFolderModel::ColumnSize), QString::fromLatin1(c.Size));
    }
}

TEST_F(MessageFoldersTest, OnlyFoldersWithUnreadMessagesAreBold)
{
    AddMessage(0x3001, msgInboxId, 10, true);
    AddMessage(0x3002, msgSentId, 10, false);
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    // A cell that returns no font yields a default QFont here, which isn't bold, so the model may
    // leave the role empty for plain cells.
    const auto bold = [&](qint32 id, int column) {
        return Row(id).siblingAtColumn(column).data(Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(msgInboxId, TMessageFolderModel::ColumnName));
    EXPECT_TRUE(bold(msgInboxId, TMessageFolderModel::ColumnUnread));
    // In the Inbox row the name and the unread count are bold, but the size stays plain although
    // the folder has an unread message.
    EXPECT_FALSE(bold(msgInboxId, TMessageFolderModel::ColumnSize));
    EXPECT_FALSE(bold(msgSentId, TMessageFolderModel::ColumnName));
    EXPECT_EQ(Cell(msgInboxId, TMessageFolderModel::ColumnUnread), QStringLiteral("1"));
}

TEST_F(MessageFoldersTest, EachFolderKindHasItsPicture)
{
    Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("Empty")));
    Add(MakeMessagesEntry(0x2002, msgMyFoldersId, mekFolder, 0, QStringLiteral("Full")));
    // This one message is all that sets "Full" apart from "Empty", and it changes the expected
    // picture from 307 to 306.
    AddMessage(0x3001, 0x2002, 10);
    Add(MakeMessagesEntry(0x100100, msgRootId, mekService, mmkPop3, QStringLiteral("Mailbox")));
    // A service of another kind than mmkPop3, to show that the picture depends on the kind: 359
    // here against 314 for the mailbox.
    Add(MakeMessagesEntry(0x100200, msgRootId, mekService, 17, QStringLiteral("Other")));
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    // A missing value would read as 0 through toInt, so the -1 expected further down for the
    // unread column has to come from the model itself.
    const auto image = [&](qint32 id) {
        return Row(id).data(TMessageFolderModel::ImageIndexRole).toInt();
    };
    EXPECT_EQ(image(msgInboxId), 23);
    EXPECT_EQ(image(msgOutboxId), 24);
    EXPECT_EQ(image(msgDraftsId), 29);
    EXPECT_EQ(image(msgSentId), 25);
    EXPECT_EQ(image(msgMyFoldersId), 305);
    EXPECT_EQ(image(0x2001), 307);
    EXPECT_EQ(image(0x2002), 306);
    EXPECT_EQ(image(0x100100), 314);
    EXPECT_EQ(image(0x100200), 359);
    EXPECT_EQ(Row(msgInboxId).siblingAtColumn(TMessageFolderModel::ColumnUnread)
                  .data(TMessageFolderModel::ImageIndexRole)
                  .toInt(),
              -1);

    // Expanding "My folders" opens its picture and is kept in its entry for
    // the next fill.
    auto *grid = form->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    // Expanding through the view, not the model, tests the whole path: the view's change must
    // reach the entry's Expanded flag, and the picture must turn from 305 to 316.
    grid->expand(Row(msgMyFoldersId).siblingAtColumn(0));
    EXPECT_TRUE(messages->FindEntry(msgMyFoldersId)->Expanded);
    EXPECT_EQ(image(msgMyFoldersId), 316);
    form->FillFolders(true);
    // The index is looked up again because one taken before the fill may no longer be valid after
    // the rows were rebuilt.
    EXPECT_TRUE(grid->isExpanded(Row(msgMyFoldersId).siblingAtColumn(0)));
}

TEST_F(MessageFoldersTest, RowOfAnEntryGoneShowsNothing)
{
    Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    // This index is taken before the deletion and used after it, with no refill asked for in
    // between, so the row outlives its entry.
    const QModelIndex trips = Row(0x2001);
    ASSERT_TRUE(trips.isValid());
    messages->DeleteEntryTree(messages->FindEntry(0x2001));
    // The model must answer with an empty QVariant for the name and the size alike once the
    // entry's id can't be found.
    EXPECT_FALSE(trips.data().isValid());
    EXPECT_FALSE(trips.siblingAtColumn(TMessageFolderModel::ColumnSize).data().isValid());
}

TEST_F(MessageFoldersTest, DoubleClickOpensTheFoldersNode)
{
    Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    auto *grid = form->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    grid->expandAll();
    const QModelIndex trips = Row(0x2001);
    // As the view reports a double click on the folder's name.
    Q_EMIT grid->doubleClicked(trips);
    // An assertion that ends the test, because the next line reads element 0 of the list.
    ASSERT_EQ(host.NodesToSelect.size(), 1);
    EXPECT_EQ(host.NodesToSelect[0], Node(QStringLiteral("Trips")));
    // Other columns only take the focus.
    Q_EMIT grid->doubleClicked(trips.siblingAtColumn(TMessageFolderModel::ColumnTotal));
    // The count is still 1 from the first double click, so the click on the total column asked for
    // no node.
    EXPECT_EQ(host.NodesToSelect.size(), 1);
}

TEST_F(MessageFoldersTest, StatusSumsEveryFolder)
{
    AddMessage(0x3001, msgInboxId, 1025, true);
    AddMessage(0x3002, msgSentId, 1, false);
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    const THTMLStatusBar *bar = form->FoldersBar();
    // The bytes are summed before rounding: 1025 + 1 = 1026 gives 2 KB. Adding the rounded sizes
    // of the two folders, 2 and 1, would give 3.
    EXPECT_EQ(bar->PanelText(0), QStringLiteral("Total: <font color=\"clBlue\">2 (2 KB)</font>"));
    // The unread sum takes in the Inbox message alone, and its 1025 bytes round up to 2 KB as
    // well.
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("Unread: <font color=\"clBlue\">1 (2 KB)</font>"));
    EXPECT_EQ(bar->PanelText(3), QString());
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("lbMessagesInfo"))->text(),
              QStringLiteral("You have 1 unread message"));
}

// A tree read at different times, or a damaged one, may list a folder under
// a folder below it or under two folders. Each folder still gets one row,
// and the totals count its messages once, as the phone tree does.
class MessageFoldersListedTwiceTest : public MessageFoldersTest,
                                      public ::testing::WithParamInterface<std::pair<qint32, qint32>>
{
public:
    // Public, because the parameter list below the class names these ids from outside it.
    static constexpr qint32 kWork = 0x2001;
    static constexpr qint32 kTrips = 0x2002;
};

TEST_P(MessageFoldersListedTwiceTest, EachFolderHasOneRowAndIsCountedOnce)
{
    // An Inbox of 210 messages holding the folder "Work"; "Trips" in "My
    // folders" with one message.
    for (int i = 0; i < 210; ++i)
        AddMessage(0x300000 + i, msgInboxId, 100, i % 3 == 0);
    Add(MakeMessagesEntry(kWork, msgInboxId, mekFolder, 0, QStringLiteral("Work")));
    Add(MakeMessagesEntry(kTrips, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
    AddMessage(0x300500, kTrips, 100);
    // The parameter is a pair: the folder that gets the extra child, then the folder listed there
    // a second time.
    const auto [listing, listed] = GetParam();
    // Just the id goes into the other child list. The listed folder's own entry isn't moved, so it
    // is now reachable in two ways.
    messages->FindEntry(listing)->Children.Add(listed);
    BuildTree();
    Show(phone.Nodes().MessagingNode);

    QHash<qint32, int> rowsOf;
    QList<QModelIndex> pending{QModelIndex()};
    // Walks all rows level by level, starting from the invalid index as the root, and counts how
    // often each entry id appears. If the model repeated the cycle in its rows without end, this
    // loop wouldn't finish.
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < Rows().rowCount(parent); ++row) {
            const QModelIndex index = Rows().index(row, TMessageFolderModel::ColumnName, parent);
            ++rowsOf[index.data(TMessageFolderModel::EntryIdRole).toInt()];
            // Child rows hang on column 0, so that is the index to go on with, whichever column
            // the id was read from.
            pending.append(index.siblingAtColumn(0));
        }
    }
    EXPECT_EQ(rowsOf.value(msgInboxId), 1);
    EXPECT_EQ(rowsOf.value(kWork), 1);
    EXPECT_EQ(rowsOf.value(kTrips), 1);
    EXPECT_EQ(Cell(msgInboxId, TMessageFolderModel::ColumnTotal), QStringLiteral("210"));
    // 210 messages in the Inbox and one in "Trips" make 211. Counting "Trips" twice would give
    // 212, and counting the Inbox twice 421.
    EXPECT_EQ(form->FoldersBar()->PanelText(0), MessagesTotalText(211, 211 * 100));
    // Every third of the 210 Inbox messages is unread, which makes 70; the one in "Trips" is read.
    EXPECT_EQ(form->FoldersBar()->PanelText(1), MessagesUnreadText(70, 70 * 100));
}

INSTANTIATE_TEST_SUITE_P(
    DamagedTrees, MessageFoldersListedTwiceTest,
    ::testing::Values(
        // The Inbox listed again by the folder inside it: a cycle.
        std::pair<qint32, qint32>{MessageFoldersListedTwiceTest::kWork, msgInboxId},
        // "Trips" listed by the Inbox as well as by "My folders".
        std::pair<qint32, qint32>{msgInboxId, MessageFoldersListedTwiceTest::kTrips}));

TEST(MessagesStatusTexts, CaptionCountsAndPlaces)
{
    // With nothing unread the caption is empty, not a sentence with a zero, and one message takes
    // the singular.
    EXPECT_EQ(UnreadMessagesCaption(0), QString());
    EXPECT_EQ(UnreadMessagesCaption(1), QStringLiteral("You have 1 unread message"));
    EXPECT_EQ(UnreadMessagesCaption(2), QStringLiteral("You have 2 unread messages"));
    // 2049 bytes are one more than 2 * 1024, so the text says 3 KB, rounded up like the sizes in
    // the rows.
    EXPECT_EQ(MessagesTotalText(3, 2049), QStringLiteral("Total: <font color=\"clBlue\">3 (3 KB)</font>"));
    EXPECT_EQ(MessagesUnreadText(0, 0), QStringLiteral("Unread: <font color=\"clBlue\">0 (0 KB)</font>"));
    EXPECT_EQ(MessagePositionText(0, 0),
              QStringLiteral("Message <font color=\"clBlue\">0</font> of <font color=\"clBlue\">0</font>"));
    EXPECT_EQ(NewMessagesText(0), QString());
    EXPECT_EQ(NewMessagesText(2), QStringLiteral("<img valign=\"middle\" src=\"idx:301\"> 2 new message(s)"));
}

TEST_F(MessageFoldersTest, FolderNodeTakesTheFoldersNewName)
{
    TMessageData *trips = Add(MakeMessagesEntry(0x2001, msgMyFoldersId, mekFolder, 0, QStringLiteral("Trips")));
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    TTreeNode *node = Node(QStringLiteral("Trips"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(form->FindFolderNode(0x2001), node);
    // An id that no folder has gives a null node, and GetFolderName gives an empty string for it.
    EXPECT_EQ(form->FindFolderNode(0x7777), nullptr);
    EXPECT_EQ(form->GetFolderName(0x2001), QStringLiteral("Trips"));
    EXPECT_EQ(form->GetFolderName(0x7777), QString());
    // The name changes in the entry alone. UpdateFolderNode then has to bring it into the node
    // that is already in the tree, which is why the pointer fetched earlier is checked.
    trips->Message.Details = QStringLiteral("Holidays");
    form->UpdateFolderNode(0x2001);
    EXPECT_EQ(node->Data().Caption, QStringLiteral("Holidays"));
}

// What the find window searches and a node after a refresh are named as
// the tree names them: a standard folder by the program in the language
// chosen, though the phone calls it "Inbox".
TEST_F(MessageFoldersTest, AStandardFolderIsNamedInTheLanguageChosen)
{
    class InboxTranslator : public QTranslator
    {
    public:
        QString translate(const char *context, const char *sourceText, const char *, int) const override
        {
            // Answers for a single text in a single context. For anything else the null string
            // tells Qt that there is no translation, so the source text stays.
            return QByteArray(context) == "T7650Messages" && QByteArray(sourceText) == "Inbox"
                       ? QStringLiteral("Eingang")
                       : QString();
        }
        // No translation file is loaded, so the base class would report itself empty and
        // installTranslator would return false, failing the assertion below.
        bool isEmpty() const override { return false; }
    };
    BuildTree();
    Show(phone.Nodes().MessagingNode);
    InboxTranslator german;
    // Installed after the tree was built, so the node still has its earlier caption and
    // UpdateFolderNode has to name it anew.
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const QString name = form->GetFolderName(msgInboxId);
    form->UpdateFolderNode(msgInboxId);
    const TTreeNode *node = form->FindFolderNode(msgInboxId);
    // The caption is copied while the translator is installed, and a missing node gives an empty
    // string, which fails the comparison below without a crash.
    const QString caption = node ? node->Data().Caption : QString();
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(name, QStringLiteral("Eingang"));
    EXPECT_EQ(caption, QStringLiteral("Eingang"));
}
