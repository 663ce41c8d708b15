// Deleting and undeleting the parts of a multimedia message in the real
// window against the simulated agent: first a mark, undone by "Undelete";
// then the phone's answer decides whether the part goes.

#include "MessagesFolderSimRig.h"

#include "support/TestText.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartCommands.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageView.h"

#include <QAction>

namespace {

constexpr qint32 kPartsMessage = 0x100213;
constexpr qint32 kPartsPicture = 0x100214;
constexpr qint32 kPartsText = 0x100215;
const QByteArray kPartRefused = QByteArray::fromHex("0000");

class MessagePartCommandsTest : public MessagesFolderSimRig
{
protected:
    // The "Work" list with the multimedia message focused and its picture
    // part selected.
    TMessagesForm *PartsShown()
    {
        TMessagesForm *window = FolderPage();
        if (!window)
            return nullptr;
        window = ShowNode(window->FindFolderNode(kFoldersWork));
        if (!window)
            return nullptr;
        const QModelIndex row = window->FindListNode(Messages().FindEntry(kPartsMessage));
        if (!row.isValid())
            return nullptr;
        window->MessageList()->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect
                                                                         | QItemSelectionModel::Rows);
        SelectPart(*window, kPartsPicture);
        return window;
    }

    void SelectPart(TMessagesForm &window, qint32 id)
    {
        TMessageView &view = *window.View();
        const int row = view.Parts().RowOfEntry(Messages().FindEntry(id));
        ASSERT_GE(row, 0) << id;
        view.PartsGrid()->selectionModel()->setCurrentIndex(view.Parts().index(row, TMessagePartsModel::ColumnDetails),
                                                            QItemSelectionModel::ClearAndSelect
                                                                | QItemSelectionModel::Rows);
    }
};

} // namespace

TEST_F(MessagePartCommandsTest, APartIsMarkedFirstAndLeavesOnlyWhenThePhoneAgrees)
{
    TMessagesForm *window = PartsShown();
    ASSERT_NE(window, nullptr);
    TMessageView &view = *window->View();
    ASSERT_EQ(view.Parts().rowCount(), 2);
    TMessagePartCommands &commands = window->PartCommands();
    QAction *restore = view.Action("btnRestoreContentItem");
    ASSERT_TRUE(view.PartsDeletable());

    // Marked, and nothing asked of the phone.
    commands.btnDeleteContentItemClick(true);
    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete 1 selected file(s)?")});
    const TMessageData *picture = Messages().FindEntry(kPartsPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->MarkedDeleted);
    EXPECT_TRUE(Payloads(AgentRequest::MoveMessageEntry).isEmpty());
    EXPECT_TRUE(restore->isVisible());
    ASSERT_TRUE(restore->isEnabled());

    restore->trigger();
    EXPECT_FALSE(Messages().FindEntry(kPartsPicture)->MarkedDeleted);
    EXPECT_FALSE(restore->isVisible());

    // Marked again; the phone refuses the delete: the part stays as it was.
    commands.btnDeleteContentItemClick(true);
    sim->RefuseRequest(AgentRequest::MoveMessageEntry, kPartRefused);
    commands.btnDeleteContentItemClick(true);
    ASSERT_NE(Messages().FindEntry(kPartsPicture), nullptr);
    EXPECT_TRUE(Messages().FindEntry(kPartsPicture)->MarkedDeleted);
    EXPECT_TRUE(OnPhone(quint32(kPartsPicture)));
    EXPECT_EQ(view.Parts().rowCount(), 2);

    // Now it agrees: the part leaves the phone, the tree and the list.
    commands.btnDeleteContentItemClick(true);
    EXPECT_EQ(Payloads(AgentRequest::MoveMessageEntry).size(), 2);
    EXPECT_FALSE(OnPhone(quint32(kPartsPicture)));
    EXPECT_EQ(Messages().FindEntry(kPartsPicture), nullptr);
    ASSERT_EQ(view.Parts().rowCount(), 1);
    EXPECT_EQ(view.Parts().EntryAt(0)->Message.Id, kPartsText);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
