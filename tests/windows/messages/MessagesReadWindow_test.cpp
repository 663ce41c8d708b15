// Reading a message whole in the real window against the simulated agent,
// and what the view then shows of it and of the smart messages.

#include "MessagesSimWindowRig.h"

#include "shell/controls/Wait2.h"
#include "support/TestText.h"
#include "windows/messages/MessageHTMLViewer.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessagePartsModel.h"
#include "windows/messages/MessageView.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>

namespace {

// Loads a simulated phone with prepared messages, focuses one by its id in the Inbox list and
// checks which content page the message view switches to. The first test triggers a read and then
// walks through the parts it brought; the second only moves the focus, as the smart messages need
// no read command to show decoded. Both go through Focus, since the view follows the list's
// current row.
class MessagesReadWindowTest : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        MessagesSimWindowRig::SetUp();
        boxAnswer = QMessageBox::Ok;
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the phone being there.
        ASSERT_TRUE(Arrive("messageparts.json"));
    }

    // The assertion returns from this helper alone: for an id without a row the test is marked
    // failed, but its body goes on with the old selection.
    void Focus(TMessagesForm &window, qint32 id)
    {
        const QModelIndex row = window.FindListNode(PhoneMessages(*phone)->FindEntry(id));
        ASSERT_TRUE(row.isValid()) << id;
        window.MessageList()->setCurrentIndex(row);
    }

};

} // namespace

TEST_F(MessagesReadWindowTest, ReadCurrentMessageBringsItsPartsIntoTheView)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    Focus(*window, 0x100301);
    window->Action("ReadCurrentMessageItem")->trigger();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The wait form may never have been created, so null passes as well as hidden.
    EXPECT_TRUE(!WaitForm2 || !WaitForm2->isVisible());
    EXPECT_TRUE(window->Idle());

    TMessageView *view = window->View();
    // Must hold before the loop, which asks for the entry of rows 0 to 8.
    ASSERT_EQ(view->Parts().rowCount(), 9);
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(view->Parts().HasContent(view->Parts().EntryAt(row)->Message.Id)) << row;
    // The first part, Unicode text, shows at once.
    EXPECT_EQ(view->ContentPage(), cpText);
    EXPECT_EQ(view->PlainText(), S("Ünïcode text"));
    // Pairs a parts row with its expected page: selecting row 3, for instance, must show
    // cpGifAnimation.
    const std::pair<int, TContentPage> pages[] = {{2, cpHTML},  {3, cpGifAnimation}, {4, cpImage},
                                                  {5, cpImage}, {6, cpUnknown},      {7, cpSound}};
    for (const auto &[row, page] : pages) {
        view->PartsGrid()->setCurrentIndex(view->Parts().index(row, TMessagePartsModel::ColumnDetails));
        EXPECT_EQ(view->ContentPage(), page) << row;
    }
}

TEST_F(MessagesReadWindowTest, SmartMessagesShowDecoded)
{
    TMessagesForm *window = InboxList();
    ASSERT_NE(window, nullptr);
    TMessageView *view = window->View();

    Focus(*window, 0x100302);
    EXPECT_EQ(view->ContentPage(), cpHTML);
    EXPECT_TRUE(view->HTMLViewer()->toPlainText().contains(S("Operator GPRS")))
        << view->HTMLViewer()->toPlainText().toStdString();

    Focus(*window, 0x100304);
    EXPECT_EQ(view->ContentPage(), cpText);
    EXPECT_TRUE(view->PlainText().contains(S("Ёлкин")));

    Focus(*window, 0x100305);
    EXPECT_EQ(view->ContentPage(), cpImage);
    EXPECT_EQ(view->ShownPicture().size(), QSize(16, 8));

    // Page and size equal those of the message before; the grid's text page is checked only here.
    Focus(*window, 0x100306);
    EXPECT_EQ(view->ContentPage(), cpImage);
    EXPECT_EQ(view->ShownPicture().size(), QSize(16, 8));
    EXPECT_EQ(view->GridTextPage(), 2);
}
