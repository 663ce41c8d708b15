// The messages window inside the real main window: the switch makes it in
// the section container, and its folder grid and message list must show,
// fill their page and paint their rows.

#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "platform/Registry.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/Main.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "support/shell/ShellFakes.h"
#include "support/shell/TreeFakes.h"
#include "support/widgets/FirstFrameProbe.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/Messages.h"
#include "windows/messages/MessagesMainMenu.h"

#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString MessagesPhoneIMEI = QStringLiteral("352099001761484");

class TOneMessagesPhone : public IPhoneList
{
public:
    int Count() const override { return phone ? 1 : 0; }
    IPhone *GetPhone(int index) const override { return index == 0 ? phone.get() : nullptr; }
    std::unique_ptr<TSymbianPhone> phone;
};

class MessagesInMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zandrel::Registry registry;
        registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
        registry.Flush();
        QDir(PhoneDataFolder::PathOf(MessagesPhoneIMEI)).removeRecursively();
        RegisterMessagesWindow();
        services.Phones = &phones;
    }

    void TearDown() override
    {
        form.reset();
        phones.phone.reset();
        RegisterSectionWindow(nkMessaging, {});
        QDir(PhoneDataFolder::PathOf(MessagesPhoneIMEI)).removeRecursively();
    }

    // A stored phone with `inboxMessages` messages in its inbox, in a shown
    // main window.
    void Open(int inboxMessages = 2)
    {
        TPhoneBasicInfo info;
        info.IMEI = MessagesPhoneIMEI;
        info.Model = QStringLiteral("RM-159");
        const QString folder = PhoneDataFolder::PathOf(MessagesPhoneIMEI);
        ASSERT_TRUE(CreateFolderPath(folder));
        ASSERT_TRUE(info.SaveToFile(folder + QStringLiteral("/BasicInfo.dat"), 0, QString()));
        phones.phone = std::make_unique<TSymbianPhone>();
        phones.phone->SetIMEI(MessagesPhoneIMEI);
        phones.phone->LoadFromDisk(folder, true);
        // Given to this phone only: a registered service would reach every
        // phone the other tests make.
        phones.phone->AddService(std::make_unique<TMessagesPhoneService>(*phones.phone));
        T7650Messages *messages = PhoneMessages(*phones.phone);
        ASSERT_NE(messages, nullptr);
        messages->CreateStandardFolders();
        TMessageData *inbox = messages->FindEntry(msgInboxId);
        ASSERT_NE(inbox, nullptr);
        for (int i = 0; i < inboxMessages; ++i) {
            const qint32 id = 0x3001 + i;
            auto entry = std::make_unique<TMessageData>();
            entry->Message.Id = id;
            entry->ParentId = msgInboxId;
            entry->Message.SetEntryKind(mekMessage);
            entry->Message.SetMtmKind(mmkSms);
            entry->Message.Details = QStringLiteral("Anna");
            TMessageData *added = messages->GetEntry(messages->AddOrUpdateEntry(std::move(entry), false));
            added->FolderKind = quint8(messages->GetFolderKind(*added));
            inbox->Children.Add(id);
        }
        inbox->ChildCount = quint16(inbox->Children.Count());
        phones.phone->SetDataLoaded();

        form = std::make_unique<TMainForm>(services);
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
    }

    TMessagesForm *Select(TTreeNode *node)
    {
        EXPECT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        QApplication::processEvents();
        return form->findChild<TMessagesForm *>();
    }

    // A click on the inbox's node; its window, shown, with its message
    // list. Nothing that comes after the window's first frame is waited for.
    std::pair<TMessagesForm *, QTreeView *> ClickInbox()
    {
        TTreeNode *inbox = InboxNode();
        EXPECT_NE(inbox, nullptr);
        if (!inbox || !form->PhoneTree->FocusNode(inbox))
            return {};
        form->SectionSwitcher->ChangeNodeTimerTimer();
        auto *window = form->findChild<TMessagesForm *>();
        return {window, window ? window->findChild<QTreeView *>(QStringLiteral("MsgFilesGrid")) : nullptr};
    }

    TTreeNode *InboxNode() const
    {
        TTreeNode *messaging = phones.phone->Nodes().MessagingNode;
        for (int i = 0; i < messaging->ChildCount(); ++i) {
            if (messaging->Child(i)->Data().Caption.startsWith(QStringLiteral("Inbox")))
                return messaging->Child(i);
        }
        return nullptr;
    }

    TOneMessagesPhone phones;
    TShellServices services;
    std::unique_ptr<TMainForm> form;
};

// What a user sees of a grid: the window is the container's page, the grid
// and its viewport are shown, may paint, cover most of their page and hold
// `rows` rows at the top level.
void ExpectGridShown(QWidget *window, const char *gridName, int minRows)
{
    SCOPED_TRACE(gridName);
    auto *container = qobject_cast<QStackedWidget *>(window->parentWidget());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->currentWidget(), window);
    auto *grid = window->findChild<QTreeView *>(QString::fromLatin1(gridName));
    ASSERT_NE(grid, nullptr);
    QWidget *page = grid->parentWidget();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(grid->viewport()->isVisible());
    EXPECT_TRUE(grid->viewport()->updatesEnabled());
    EXPECT_EQ(grid->width(), page->width());
    EXPECT_GT(grid->height(), page->height() / 2);
    EXPECT_GT(grid->viewport()->height(), grid->height() / 2);
    EXPECT_GE(grid->model()->rowCount(), minRows);
    EXPECT_TRUE(grid->visualRect(grid->model()->index(0, 1)).intersects(grid->viewport()->rect()));
}

} // namespace

TEST_F(MessagesInMainWindowTest, FolderGridAndListShowTheirRows)
{
    Open();
    TMessagesForm *window = Select(phones.phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    // Inbox, Outbox, Drafts, Sent and My folders at least.
    ExpectGridShown(window, "MsgFoldersGrid", 5);
    TTreeNode *inbox = InboxNode();
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(Select(inbox), window);
    ExpectGridShown(window, "MsgFilesGrid", 2);
    // A message takes two lines, whatever height the shared font routine
    // gives other grids' rows.
    auto *list = window->findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"));
    EXPECT_EQ(list->visualRect(list->model()->index(0, 1)).height(), TMessageListDelegate::RowHeight(list->font()));
    // A click on a message's pictures focuses its row, never the picture.
    const int column = list->currentIndex().column();
    ASSERT_GE(column, 2);
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(list->currentIndex(), list->model()->index(1, column));
    // The date column holds a whole date and time in the desktop's font.
    EXPECT_GT(list->header()->sectionSize(TMessageListModel::ColumnDate),
              list->fontMetrics().horizontalAdvance(MessageDateText(QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59)))));
    auto *folders = window->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    folders->setCurrentIndex(folders->model()->index(0, TMessageFolderModel::ColumnUnread));
    EXPECT_EQ(folders->currentIndex().column(), int(TMessageFolderModel::ColumnName));
}

TEST_F(MessagesInMainWindowTest, ReadButtonHoldsItsWholeCaption)
{
    Open();
    TMessagesForm *window = Select(phones.phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    auto *read = window->findChild<QToolButton *>(QStringLiteral("ReadButton"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isVisible());
    // The caption beside the drop-down's arrow.
    const int arrow = read->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, read);
    EXPECT_GE(read->width() - arrow, read->fontMetrics().horizontalAdvance(read->text()));
    EXPECT_GE(read->x(), 0);
}

// The message list of the inbox as the window shows it now.
QTreeView *ShownMessageList(TMessagesForm *window)
{
    QApplication::processEvents();
    return window ? window->findChild<QTreeView *>(QStringLiteral("MsgFilesGrid")) : nullptr;
}

void ExpectWholeRowShown(QTreeView *list)
{
    QHeaderView *header = list->header();
    const int state = TMessageListModel::ColumnState;
    ASSERT_EQ(header->logicalIndex(header->count() - 1), state);
    ASSERT_FALSE(header->isSectionHidden(state));
    EXPECT_LE(header->sectionViewportPosition(state) + header->sectionSize(state), list->viewport()->width());
    EXPECT_GE(header->sectionSize(state), header->sectionSizeHint(state));
    const int description = TMessageListModel::ColumnDescription;
    EXPECT_GE(header->sectionSize(description), header->sectionSizeHint(description));
}

TEST_F(MessagesInMainWindowTest, AtASmallScreensSizeTheWholeRowShowsWithoutSidewaysScrolling)
{
    Open();
    form->resize(1024, 768);
    QApplication::processEvents();
    const int description = TMessageListModel::ColumnDescription;
    const int designed = TMessagesLayout().FilesColumns[description];

    // The folders: every count and size beside the names.
    TMessagesForm *window = Select(phones.phone->Nodes().MessagingNode);
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    auto *folders = window->findChild<QTreeView *>(QStringLiteral("MsgFoldersGrid"));
    ASSERT_NE(folders, nullptr);
    const QHeaderView *folderHeader = folders->header();
    const int lastFolderColumn = folderHeader->logicalIndex(folderHeader->count() - 1);
    EXPECT_LE(folderHeader->sectionViewportPosition(lastFolderColumn) + folderHeader->sectionSize(lastFolderColumn),
              folders->viewport()->width());
    EXPECT_GE(folderHeader->sectionSize(TMessageFolderModel::ColumnName),
              folderHeader->sectionSizeHint(TMessageFolderModel::ColumnName));

    window = Select(InboxNode());
    QTreeView *list = ShownMessageList(window);
    ASSERT_NE(list, nullptr);
    ExpectWholeRowShown(list);
    // The width the description got from the window is not kept as the
    // user's: the next window fills its own width again.
    delete window;
    EXPECT_EQ(LoadMessagesLayout(TMessagesLayout()).FilesColumns[description], designed);

    // The switch makes a new window when the tree's focus moves.
    Select(phones.phone->Nodes().MessagingNode);
    window = Select(InboxNode());
    list = ShownMessageList(window);
    ASSERT_NE(list, nullptr);
    ExpectWholeRowShown(list);
    // A width the user gives it is kept.
    list->header()->resizeSection(description, 222);
    delete window;
    EXPECT_EQ(LoadMessagesLayout(TMessagesLayout()).FilesColumns[description], 222);
}

// A big inbox opened as the first messages window of the run: the window
// paints its first frame with an empty list and lists its messages in the
// pass after; then every message has its row, the first one has the focus
// and the view shows it, as with a small one.
TEST_F(MessagesInMainWindowTest, ABigInboxListsEveryMessageInThePassAfterItsFirstFrame)
{
    const int count = TMessagesForm::DeferredFillEntries + 200;
    Open(count);
    const auto [window, list] = ClickInbox();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 0);
    const TFirstFrameProbe<int> firstFrame(list->viewport(), [&] { return list->model()->rowCount(); });

    ASSERT_TRUE(WaitFor([&] { return list->model()->rowCount() == count; }, 30000));
    ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
    EXPECT_EQ(*firstFrame.AtFirstFrame(), 0);
    // The message view below the list comes in a pass of its own, showing
    // the focused message.
    TMessageView *view = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        view = window->findChild<TMessageView *>();
        return view && view->ShownMessage() != nullptr;
    }));
    EXPECT_EQ(list->model()->rowCount(), count);
    const QModelIndex current = list->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), 0);
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    EXPECT_EQ(view->ShownMessage(), window->FocusedListMessage());
    ExpectGridShown(window, "MsgFilesGrid", count);
}

// The user leaves the big inbox before its list came: the window goes with
// its pending fill, and the passes after run cleanly.
TEST_F(MessagesInMainWindowTest, ABigInboxLeftBeforeItsListCameGoesCleanly)
{
    Open(TMessagesForm::DeferredFillEntries + 200);
    TTreeNode *inbox = InboxNode();
    ASSERT_NE(inbox, nullptr);
    ASSERT_TRUE(form->PhoneTree->FocusNode(inbox));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    QPointer<TMessagesForm> window = form->findChild<TMessagesForm *>();
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(form->PhoneTree->FocusNode(phones.phone->Nodes().PhoneNode));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    EXPECT_TRUE(window.isNull());
    for (int pass = 0; pass < 5; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(form->findChild<TMessagesForm *>(), nullptr);
    // The inbox opens again, whole.
    ASSERT_TRUE(form->PhoneTree->FocusNode(inbox));
    form->SectionSwitcher->ChangeNodeTimerTimer();
    window = form->findChild<TMessagesForm *>();
    ASSERT_FALSE(window.isNull());
    auto *list = window->findChild<QTreeView *>(QStringLiteral("MsgFilesGrid"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WaitFor([&] { return list->model()->rowCount() == TMessagesForm::DeferredFillEntries + 200; }, 30000));
}

// The message view below the list is no part of the window's first frame,
// for a small inbox listed at once as for a big one listed after that
// frame; it comes in a pass after, in its place below the list, and shows
// the focused message.
TEST_F(MessagesInMainWindowTest, TheMessageViewComesAfterTheFirstFrameShowingTheFocusedMessage)
{
    for (const int count : {2, TMessagesForm::DeferredFillEntries + 200}) {
        SCOPED_TRACE(count);
        TearDown();
        SetUp();
        Open(count);
        const auto [window, list] = ClickInbox();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(list, nullptr);
        const TFirstFrameProbe<bool> firstFrame(list->viewport(),
                                                [&] { return window->findChild<TMessageView *>() != nullptr; });

        TMessageView *view = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                view = window->MadeView();
                return list->model()->rowCount() == count && view && view->ShownMessage() != nullptr;
            },
            30000));
        ASSERT_TRUE(firstFrame.AtFirstFrame().has_value());
        EXPECT_FALSE(*firstFrame.AtFirstFrame());
        ASSERT_NE(window->FocusedListMessage(), nullptr);
        EXPECT_EQ(view->ShownMessage(), window->FocusedListMessage());
        EXPECT_TRUE(view->isVisible());
        // Below the list, with the room the window keeps for it.
        EXPECT_GT(view->height(), 100);
        EXPECT_GT(view->mapTo(window, QPoint()).y(), list->mapTo(window, QPoint()).y() + list->height() - 1);
    }
}

// A big inbox reached from the messages' folder page reuses that window:
// the click's pass lists every message with the first one focused, and the
// message view below shows it in the pass after.
TEST_F(MessagesInMainWindowTest, ABigInboxInTheReusedWindowShowsItsFocusedMessageInThePassAfterItsRows)
{
    const int count = TMessagesForm::DeferredFillEntries + 200;
    Open(count);
    TMessagesForm *folders = Select(phones.phone->Nodes().MessagingNode);
    ASSERT_NE(folders, nullptr);
    ASSERT_TRUE(WaitFor([&] { return folders->MadeView() != nullptr; }));

    const auto [window, list] = ClickInbox();
    ASSERT_EQ(window, folders);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), count);
    ASSERT_NE(window->FocusedListMessage(), nullptr);
    EXPECT_EQ(list->currentIndex().row(), 0);
    TMessageView *view = window->MadeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ShownMessage(), nullptr);

    ASSERT_TRUE(WaitFor([&] { return view->ShownMessage() != nullptr; }));
    EXPECT_EQ(view->ShownMessage(), window->FocusedListMessage());
    EXPECT_EQ(list->model()->rowCount(), count);
}
