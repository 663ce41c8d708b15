// The list page: which messages are listed, their texts and pictures, the
// order the header chooses, the type filter, the empty view and the status.

#include "MessagesWindowRig.h"

#include "shell/controls/HTMLStatusBar.h"
#include "support/TestText.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"

#include <QAction>
#include <QHeaderView>

namespace {

// Messages go into the store through AddMessage first; ShowFolder then builds the tree and puts
// the folder's list on the form. Rows, Grid, Shown and Cell all go through form, so a test calls
// them only after a folder is shown.
class MessageListTest : public MessagesWindowRig
{
protected:
    // Date and size are set before the entry is moved into the store. The returned pointer lets a
    // test change further fields, such as LinkedTo or FolderKind, as long as it does so before the
    // list is filled. A larger date is a later one, and the list starts with the latest.
    TMessageData *AddMessage(qint32 id, qint32 folder, int mtmKind, const QString &details, double date = 45000,
                             qint32 size = 100)
    {
        auto entry = MakeMessagesEntry(id, folder, mekMessage, mtmKind, details);
        entry->Message.Date = date;
        entry->Message.Size = size;
        return Add(std::move(entry));
    }

    TMessagesForm &ShowFolder(const QString &caption)
    {
        // The node is looked up by caption in the tree built here, so the tree has to exist first.
        BuildTree();
        return Show(Node(caption));
    }

    TMessageListModel &Rows() { return *form->MessageRows(); }
    TMessageListView *Grid() { return form->findChild<TMessageListView *>(QStringLiteral("MsgFilesGrid")); }

    // The listed messages' ids, in the list's order; only the rows shown.
    QList<qint32> Shown()
    {
        QList<qint32> ids;
        for (int row = 0; row < Rows().rowCount(); ++row) {
            // The type filter hides rows in the view and leaves them in the model. Counting model
            // rows alone would therefore report filtered messages as listed.
            if (!Grid()->isRowHidden(row, {}))
                ids.append(Rows().index(row, 0).data(TMessageListModel::EntryIdRole).toInt());
        }
        return ids;
    }

    QVariant Cell(qint32 id, int column, int role = Qt::DisplayRole)
    {
        // The row is found by the message's id, so a check on a cell doesn't depend on the current
        // sort order.
        return Rows().index(Rows().RowOfEntry(id), column).data(role);
    }
};

} // namespace

TEST_F(MessageListTest, JoinedMessagesShowOnlyThroughTheirHead)
{
    TMessageData *head = AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("Anna"), 45000, 160);
    // The join is entered on both sides: each part names its head in LinkedTo, and the head names
    // its parts in LinkedIds below.
    AddMessage(0x3002, msgInboxId, mmkSms, QStringLiteral("Anna"), 45000, 150)->LinkedTo = 0x3001;
    AddMessage(0x3003, msgInboxId, mmkSms, QStringLiteral("Anna"), 45000, 40)->LinkedTo = 0x3001;
    head->LinkedIds.Add(0x3002);
    head->LinkedIds.Add(0x3003);
    AddMessage(0x3004, msgInboxId, mmkSms, QStringLiteral("Boris"), 44000, 10);
    ShowFolder(QStringLiteral("Inbox"));

    EXPECT_EQ(Shown(), (QList<qint32>{0x3001, 0x3004}));
    EXPECT_EQ(form->FindListNode(head).data(TMessageListModel::EntryIdRole).toInt(), 0x3001);
    // A joined part is still in the store but has no row of its own, so the lookup gives an
    // invalid index.
    EXPECT_FALSE(form->FindListNode(messages->FindEntry(0x3002)).isValid());
    // The head's row shows the size of the whole chain: 160 + 150 + 40 = 350.
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnSize).toString(), QStringLiteral("350"));
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnDescription, TMessageListModel::ImageIndexRole).toInt(), 340);
    // A message with neither joined parts nor attachments has no picture before its description,
    // which the model reports as -1.
    EXPECT_EQ(Cell(0x3004, TMessageListModel::ColumnDescription, TMessageListModel::ImageIndexRole).toInt(), -1);
}

TEST_F(MessageListTest, DeletedItemsListsMarkedMessagesOfEveryFolder)
{
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("kept"));
    // Only FolderKind changes; the message keeps Inbox as its folder. The marked messages come
    // from two folders, so the deleted list must gather them across the store.
    AddMessage(0x3002, msgInboxId, mmkSms, QStringLiteral("gone"), 45001)->FolderKind = mfkDeleted;
    AddMessage(0x3003, msgSentId, mmkSms, QStringLiteral("gone too"), 45002)->FolderKind = mfkDeleted;
    BuildTree();
    Show(phone.Nodes().MessagesDeletedNode);
    // Latest first: 45002 from Sent stands before 45001 from Inbox.
    EXPECT_EQ(Shown(), (QList<qint32>{0x3003, 0x3002}));

    Show(Node(QStringLiteral("Inbox")));
    // The mark alone takes 0x3002 out of its own folder's list.
    EXPECT_EQ(Shown(), (QList<qint32>{0x3001}));
}

TEST_F(MessageListTest, EqualDatesSortByDetailsInTheUsersCollation)
{
    // Names of one length, which an 8-bit text would make alike.
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("Анна"), 45000);
    AddMessage(0x3002, msgInboxId, mmkSms, QStringLiteral("Вера"), 45000);
    AddMessage(0x3003, msgInboxId, mmkSms, QStringLiteral("Zoe"), 44000);
    ShowFolder(QStringLiteral("Inbox"));
    // By date, newest first; the two of one moment in reverse name order.
    EXPECT_EQ(Shown(), (QList<qint32>{0x3002, 0x3001, 0x3003}));

    // Column 3, the direction kept, then turned: Latin before Cyrillic,
    // Cyrillic by its alphabet.
    QHeaderView *header = Grid()->header();
    // The signal is emitted directly, so the form's handler runs without a simulated mouse click.
    Q_EMIT header->sectionClicked(TMessageListModel::ColumnDescription);
    EXPECT_EQ(form->SortColumn, 3);
    EXPECT_EQ(form->SortDirection, 1);
    // This equals the order by date, so it is SortColumn above and the turned order below that
    // show the key has changed.
    EXPECT_EQ(Shown(), (QList<qint32>{0x3002, 0x3001, 0x3003}));
    Q_EMIT header->sectionClicked(TMessageListModel::ColumnDescription);
    // A click on a new column keeps the direction; a second click on the same column turns it,
    // here from 1 (descending) to 0 (ascending).
    EXPECT_EQ(form->SortDirection, 0);
    EXPECT_EQ(Shown(), (QList<qint32>{0x3003, 0x3001, 0x3002}));
}

TEST_F(MessageListTest, StateColumnIsNoClickableSortColumn)
{
    // Date and size run in opposite ways, so the order of the two rows tells which of them is the
    // sort key.
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("a"), 45000, 10);
    AddMessage(0x3002, msgInboxId, mmkSms, QStringLiteral("b"), 44000, 20);
    ShowFolder(QStringLiteral("Inbox"));
    QHeaderView *header = Grid()->header();
    Q_EMIT header->sectionClicked(TMessageListModel::ColumnState);
    // The click on the state column is ignored: column, direction and the header's arrow stay as
    // they were when the list opened.
    EXPECT_EQ(form->SortColumn, 5);
    EXPECT_EQ(form->SortDirection, 1);
    EXPECT_EQ(header->sortIndicatorSection(), 5);
    Q_EMIT header->sectionClicked(TMessageListModel::ColumnSize);
    EXPECT_EQ(form->SortColumn, 4);
    // Still descending, now by size: 20 before 10, the reverse of the order by date.
    EXPECT_EQ(Shown(), (QList<qint32>{0x3002, 0x3001}));
}

TEST_F(MessageListTest, SendingStatesHaveTheirNames)
{
    // 0 and 10 lie just outside the named values and give an empty text, not an error.
    const struct
    {
        int State;
        const char *Name;
    } cases[] = {{0, ""}, {1, "Upon request"}, {2, "Waiting"}, {7, "Failed"}, {8, "Sent"}, {9, "Not applicable"},
                 {10, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SendingStateName(c.State), QString::fromLatin1(c.Name)) << c.State;

    AddMessage(0x3001, msgOutboxId, mmkSms, QStringLiteral("a"))->Message.SendingState = 7;
    AddMessage(0x3002, msgOutboxId, mmkSms, QStringLiteral("b"))->Message.SendingState = 10;
    ShowFolder(QStringLiteral("Outbox"));
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnState).toString(), QStringLiteral("Failed"));
    EXPECT_EQ(Cell(0x3002, TMessageListModel::ColumnState).toString(), QString());
}

TEST_F(MessageListTest, FilterShowsTheTickedKindsOnly)
{
    // The dates fall as the ids rise, so the list's order is simply that of the ids.
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("sms"), 45006);
    AddMessage(0x3002, msgInboxId, mmkMms, QStringLiteral("mms"), 45005);
    AddMessage(0x3003, msgInboxId, mmkPop3, QStringLiteral("mail"), 45004);
    AddMessage(0x3004, msgInboxId, mmkBio, QStringLiteral("bio"), 45003);
    AddMessage(0x3005, msgInboxId, mmkInfrared, QStringLiteral("beamed"), 45002);
    // No filter item covers kind 0 or fax. Such messages appear only while the filter isn't
    // applied.
    AddMessage(0x3006, msgInboxId, 0, QStringLiteral("unknown"), 45001);
    AddMessage(0x3007, msgInboxId, mmkFax, QStringLiteral("fax"), 45000);
    ShowFolder(QStringLiteral("Inbox"));
    const QList<qint32> all{0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006, 0x3007};
    EXPECT_EQ(Shown(), all);

    // Each list lacks the kind of its own item and also 0x3006 and 0x3007, since unticking one
    // item is enough to hide the kinds without an item.
    const struct
    {
        const char *Item;
        QList<qint32> ShownWithout;
    } cases[] = {
        {"ShowSMSItem", {0x3002, 0x3003, 0x3004, 0x3005}},   {"ShowMMSItem", {0x3001, 0x3003, 0x3004, 0x3005}},
        {"ShowEmailItem", {0x3001, 0x3002, 0x3004, 0x3005}}, {"ShowBioItem", {0x3001, 0x3002, 0x3003, 0x3005}},
        {"ShowBeamedItem", {0x3001, 0x3002, 0x3003, 0x3004}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Item);
        // Triggering a checkable action toggles it: the first trigger unticks the item, the second
        // ticks it again, so every case starts with all items ticked.
        form->Action(c.Item)->trigger();
        EXPECT_FALSE(form->Action(c.Item)->isChecked());
        EXPECT_EQ(Shown(), c.ShownWithout);
        form->Action(c.Item)->trigger();
        // Ticked again, the kinds of no item stay hidden.
        EXPECT_EQ(Shown(), (QList<qint32>{0x3001, 0x3002, 0x3003, 0x3004, 0x3005}));
    }
    // A refill shows every row again while all items are ticked.
    form->FillMessages(true);
    EXPECT_EQ(Shown(), all);
}

TEST_F(MessageListTest, EmptyViewSaysSo)
{
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("sms"));
    ShowFolder(QStringLiteral("Inbox"));
    EXPECT_TRUE(Grid()->accessibleDescription().isEmpty());
    // The only message is an SMS, so this hides the last visible row while the model still holds
    // it.
    form->Action("ShowSMSItem")->trigger();
    EXPECT_TRUE(Grid()->NoVisibleRows());
    EXPECT_EQ(Grid()->accessibleDescription(), QStringLiteral("There are no messages in this view"));
    // Both numbers count visible rows, so the hidden message makes neither of them 1.
    EXPECT_EQ(form->FilesBar()->PanelText(0),
              QStringLiteral("Message <font color=\"clBlue\">0</font> of <font color=\"clBlue\">0</font>"));
    // Here the folder itself is empty, the other way to reach a view without rows.
    Show(Node(QStringLiteral("Sent")));
    EXPECT_TRUE(Grid()->NoVisibleRows());
}

TEST_F(MessageListTest, StatusCountsTheRowsShown)
{
    // The sizes sit around a kilobyte's edge to show that KB round up: 1025 + 1024 = 2049 bytes
    // give 3 KB, 1025 unread bytes give 2 KB, and 1024 bytes alone give exactly 1 KB.
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("a"), 45002, 1025)->Message.UnreadFlag = true;
    AddMessage(0x3002, msgInboxId, mmkMms, QStringLiteral("b"), 45001, 1024);
    ShowFolder(QStringLiteral("Inbox"));
    const THTMLStatusBar *bar = form->FilesBar();
    EXPECT_EQ(bar->PanelText(0),
              QStringLiteral("Message <font color=\"clBlue\">1</font> of <font color=\"clBlue\">2</font>"));
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("Total: <font color=\"clBlue\">2 (3 KB)</font>"));
    EXPECT_EQ(bar->PanelText(2), QStringLiteral("Unread: <font color=\"clBlue\">1 (2 KB)</font>"));
    form->Action("ShowSMSItem")->trigger();
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("Total: <font color=\"clBlue\">1 (1 KB)</font>"));
    // With the SMS hidden, the MMS that was second becomes row 1 of 1: position and total both
    // skip hidden rows.
    EXPECT_EQ(bar->PanelText(0),
              QStringLiteral("Message <font color=\"clBlue\">1</font> of <font color=\"clBlue\">1</font>"));
}

TEST_F(MessageListTest, PicturesFollowKindReadStateAndPriority)
{
    TMessageData *sms = AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("a"));
    sms->Message.UnreadFlag = true;
    sms->Message.Priority = 2;
    TMessageData *mms = AddMessage(0x3002, msgInboxId, mmkMms, QStringLiteral("b"));
    mms->State = 1;
    // An attachment has the message as its parent, not the folder, so it gets no row but changes
    // the message's description picture.
    Add(MakeMessagesEntry(0x3003, 0x3002, mekAttachment, mmkMms, QStringLiteral("photo.jpg")));
    ShowFolder(QStringLiteral("Inbox"));
    const int image = TMessageListModel::ImageIndexRole;
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnKind, image).toInt(), 288);
    EXPECT_EQ(Cell(0x3002, TMessageListModel::ColumnKind, image).toInt(), 291);
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnPriority, image).toInt(), 162);
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnStorage, image).toInt(), 79);
    // The storage picture follows State: the MMS, set to 1, shows 78, the SMS 79.
    EXPECT_EQ(Cell(0x3002, TMessageListModel::ColumnStorage, image).toInt(), 78);
    EXPECT_EQ(Cell(0x3002, TMessageListModel::ColumnDescription, image).toInt(), 329);
    // The attachment is not read yet: the row shows in the unread colour.
    EXPECT_FALSE(Cell(0x3002, TMessageListModel::ColumnDescription, TMessageListModel::ContentReadRole).toBool());
    // The role speaks of attachments' content, not of the unread flag: this SMS is flagged unread
    // and still counts as read.
    EXPECT_TRUE(Cell(0x3001, TMessageListModel::ColumnDescription, TMessageListModel::ContentReadRole).toBool());
}

TEST_F(MessageListTest, TheAttachmentMarkIsAPictureBesideTheFirstLineOnly)
{
    // No texts: whatever the cell draws besides its background is the mark.
    AddMessage(0x3002, msgInboxId, mmkMms, QString());
    Add(MakeMessagesEntry(0x3003, 0x3002, mekAttachment, mmkMms, QStringLiteral("photo.jpg")));
    ShowFolder(QStringLiteral("Inbox"));
    const QModelIndex cell = Rows().index(Rows().RowOfEntry(0x3002), TMessageListModel::ColumnDescription);
    const QRect rect = Grid()->visualRect(cell);
    // The cell must be tall enough for two lines, or halving it below would say nothing about the
    // second line.
    ASSERT_GE(rect.height(), 32);
    const QImage shot = Grid()->viewport()->grab().toImage();
    int upper = 0;
    int lower = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // A selected row's highlight may run as a gradient: compared line
        // by line with the cell's empty right end.
        const QColor background = shot.pixelColor(rect.right() - 2, y);
        // Only the 22 pixels at the cell's left edge are searched, the place of the mark. Pixels
        // that differ from the background count towards the half of the cell they lie in.
        for (int x = rect.left(); x < rect.left() + 22; ++x) {
            if (shot.pixelColor(x, y) != background)
                ++(y < rect.center().y() ? upper : lower);
        }
    }
    // More than a few stray pixels are required, so that an undrawn mark can't pass.
    EXPECT_GT(upper, 20);
    EXPECT_EQ(lower, 0) << "the mark reaches into the body's line";
}

TEST_F(MessageListTest, SecondLineIsTheBodyWhenTheDescriptionIsItsStart)
{
    TMessageData *cut = AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("a"));
    cut->Message.Description = QStringLiteral("See you at");
    // Each separator character becomes one space, so the paragraph mark gives one and the CR LF
    // pair two. The description "See you at" matches the body's start only once the paragraph mark
    // counts as a space.
    cut->Message.Body = QStringLiteral(u"See you\u2029at the station\r\nat six");
    TMessageData *other = AddMessage(0x3002, msgInboxId, mmkSms, QStringLiteral("b"));
    other->Message.Description = QStringLiteral("Picture");
    other->Message.Body = QStringLiteral("Hello");
    ShowFolder(QStringLiteral("Inbox"));
    const int second = TMessageListModel::SecondLineRole;
    EXPECT_EQ(Cell(0x3001, TMessageListModel::ColumnDescription, second).toString(),
              QStringLiteral("See you at the station  at six"));
    // "Hello" doesn't begin with "Picture", so the description itself is shown and not the body.
    EXPECT_EQ(Cell(0x3002, TMessageListModel::ColumnDescription, second).toString(), QStringLiteral("Picture"));
}

TEST_F(MessageListTest, RowOfAMessageGoneShowsNothing)
{
    AddMessage(0x3001, msgInboxId, mmkSms, QStringLiteral("a"));
    ShowFolder(QStringLiteral("Inbox"));
    // The index is taken before the deletion and used after it, as a view does when it paints a
    // row whose message has just gone.
    const QModelIndex row = Rows().index(0, TMessageListModel::ColumnDescription);
    messages->DeleteEntryTree(messages->FindEntry(0x3001));
    EXPECT_FALSE(row.data().isValid());
    EXPECT_FALSE(row.data(TMessageListModel::EntryIdRole).isValid());
    // repaint paints at once, so the drawing code meets the row without a message inside this
    // test.
    Grid()->viewport()->repaint();
}
