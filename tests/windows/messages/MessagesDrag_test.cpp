// Dragging messages out of the list against the simulated agent: where a
// drag may start (on a row, while the messages may be moved), and what it
// carries to the phone tree, which takes the list as its source.

#include "MessagesFolderSimRig.h"

#include "windows/messages/MessageListView.h"

#include <QDrag>
#include <QMimeData>

namespace {

constexpr qint32 kDraggedMessage = 0x100200;

using MessagesDragTest = MessagesFolderSimRig;

} // namespace

TEST_F(MessagesDragTest, ADragStartsOnARowWhileTheMessagesMayBeMoved)
{
    TMessagesForm *window = FolderPage();
    ASSERT_NE(window, nullptr);
    window = ShowNode(window->FindFolderNode(msgInboxId));
    ASSERT_NE(window, nullptr);
    TMessageListView *list = window->MessageList();
    const QModelIndex row = window->FindListNode(Messages().FindEntry(kDraggedMessage));
    ASSERT_TRUE(row.isValid());
    list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QPoint onRow = list->visualRect(row).center();
    const QPoint belowRows(onRow.x(), list->visualRect(row).bottom() + 20);

    const std::unique_ptr<QDrag> drag(list->MakeMessagesDrag(onRow));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->source(), list) << "the phone tree knows the messages by their list";
    EXPECT_EQ(drag->mimeData()->data(TMessageListView::MessagesMimeType()), QByteArray::number(kDraggedMessage));
    EXPECT_FALSE(window->MsgFilesGridDragAllowed(belowRows));

    // Without the link a message kept on the phone cannot move.
    sim->Stop();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }));
    window->UpdateActions();
    EXPECT_FALSE(window->MsgFilesGridDragAllowed(onRow));
    EXPECT_EQ(list->MakeMessagesDrag(onRow), nullptr);
}
