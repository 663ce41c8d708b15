// "Link up" and "Unlink" in the real window: the parts of a long message
// become one row headed by the oldest part, whose text is every part's in
// date order; another sender's message stays apart; unlinking gives the
// parts their rows back, newest first.

#include "MessagesWindowRig.h"

#include "link/core/DateTimeValue.h"
#include "services/messages/files/MessageSaveText.h"
#include "windows/messages/MessageHeaderLines.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"

#include <QAction>
#include <QItemSelectionModel>

namespace {

// Four messages in the Inbox, three from one sender and one from another. Their ids rise with
// their dates, so an order of ids can be read as an order of dates.
class MessageLinkWindowTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        // Received newest first, as the tree keeps them.
        struct Part
        {
            qint32 id;
            int minute;
            const char *details;
            const char *body;
        };
        // "one " and "two " end in a space, so the joined text shows both the order of the parts
        // and that nothing is put between them.
        for (const Part &p : {Part{0x3003, 3, "Anna", "three"}, Part{0x3002, 2, "Anna", "two "},
                              Part{0x3001, 1, "Anna", "one "}, Part{0x3004, 4, "Boris", "other"}}) {
            TMessageData *sms =
                Add(MakeMessagesEntry(p.id, msgInboxId, mekMessage, mmkSms, QString::fromLatin1(p.details)));
            // Anna's three parts share one number and Boris has another; this is what sets the
            // senders apart.
            sms->Message.From = sms->Message.Details == QLatin1String("Anna") ? QStringLiteral("+3581")
                                                                               : QStringLiteral("+3582");
            sms->Message.Body = QString::fromLatin1(p.body);
            sms->Message.Date = EncodeDateTime(QDate(2026, 3, 5), QTime(14, p.minute));
        }
        BuildTree();
    }

    // Selects whole rows one after another and adds each to the selection, so the last id given is
    // the current row. A failed assertion ends this helper but not the test that called it.
    void Select(TMessagesForm &window, const QList<qint32> &ids)
    {
        QItemSelectionModel *selection = window.MessageList()->selectionModel();
        selection->clearSelection();
        for (qint32 id : ids) {
            const QModelIndex row = window.FindListNode(messages->FindEntry(id));
            ASSERT_TRUE(row.isValid()) << id;
            selection->setCurrentIndex(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Returns the message ids from the top row down, so that a test can check the order as well as
    // which rows are there.
    static QList<qint32> Rows(TMessagesForm &window)
    {
        QList<qint32> ids;
        for (int row = 0; row < window.MessageRows()->rowCount(); ++row)
            ids << window.MessageRows()->EntryAt(row)->Message.Id;
        return ids;
    }

    void Run(TMessagesForm &window, const char *item)
    {
        QAction *action = window.Action(item);
        // Triggering a disabled action does nothing, so without this check a wrong state would
        // look like a command that had no effect.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
};

} // namespace

TEST_F(MessageLinkWindowTest, LinkUpJoinsTheOldestSendersPartsInDateOrder)
{
    struct Row
    {
        const char *situation;
        QList<qint32> selected;
        QList<qint32> rowsAfter;
        QString headText;
    };
    // In the second case Boris's message is selected with two of Anna's parts. It keeps its row,
    // as does 0x3003, which wasn't selected, so only 0x3002 goes under the head.
    const Row rows[] = {
        {"three parts", {0x3003, 0x3002, 0x3001}, {0x3004, 0x3001}, QStringLiteral("one two three")},
        {"another sender among them", {0x3004, 0x3002, 0x3001}, {0x3004, 0x3003, 0x3001}, QStringLiteral("one two ")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.situation);
        // Both cases use the same messages, so the links of the case before are undone on both
        // sides: the head's list of parts and each part's reference to its head.
        for (int i = 0; i < messages->GetCount(); ++i) {
            messages->GetEntry(i)->LinkedIds.Clear();
            messages->GetEntry(i)->LinkedTo = 0;
        }
        TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
        // Fills the list from the cleared entries, so that the parts linked in the case before
        // have rows to select again.
        window.FillMessages(false);
        Select(window, row.selected);
        Run(window, "LinkMessagesItem");
        QList<qint32> after = Rows(window);
        // Sorted by falling id, so this test checks which rows remain and not the order the list
        // shows them in.
        std::sort(after.begin(), after.end(), std::greater<>());
        EXPECT_EQ(after, row.rowsAfter);
        const TMessageData *head = messages->FindEntry(0x3001);
        EXPECT_EQ(GetFullText(*head, *messages), row.headText);
        EXPECT_EQ(window.FocusedListMessage(), head);
        EXPECT_FALSE(head->Saved);
    }
}

TEST_F(MessageLinkWindowTest, LinkUpOfOneMessageDoesNothing)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    Select(window, {0x3002});
    EXPECT_FALSE(window.Action("LinkMessagesItem")->isEnabled());
    // Enabled by hand to get past the state of the action: the command itself must also refuse a
    // single message.
    window.Action("LinkMessagesItem")->setEnabled(true);
    window.Action("LinkMessagesItem")->trigger();
    EXPECT_EQ(Rows(window).size(), 4);
    EXPECT_EQ(messages->FindEntry(0x3002)->LinkedIds.Count(), 0);
}

TEST_F(MessageLinkWindowTest, UnlinkGivesThePartsTheirRowsNewestFirst)
{
    TMessagesForm &window = Show(Node(QStringLiteral("Inbox")));
    Select(window, {0x3001, 0x3002, 0x3003});
    Run(window, "LinkMessagesItem");
    // The three parts now share the row of 0x3001, and 0x3004 has the other one.
    ASSERT_EQ(Rows(window).size(), 2);
    // Oldest first, so that only the date order can put them right.
    window.MessageRows()->Sort(TMessageListModel::ColumnDate, Qt::AscendingOrder);
    Select(window, {0x3001});
    Run(window, "UnlinkMessagesItem");
    // Falling dates, from 14:04 down to 14:01, although the list was sorted the other way before
    // the parts came back.
    EXPECT_EQ(Rows(window), (QList<qint32>{0x3004, 0x3003, 0x3002, 0x3001}));
    EXPECT_EQ(messages->FindEntry(0x3001)->LinkedIds.Count(), 0);
    // A LinkedTo of 0 means the message belongs to no head, so the link has to be cleared in the
    // part as well as in the head's list.
    EXPECT_EQ(messages->FindEntry(0x3003)->LinkedTo, 0);
    EXPECT_EQ(window.FocusedListMessage(), messages->FindEntry(0x3001));
}
