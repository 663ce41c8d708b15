// The message list's smaller commands in the real window: the sender into a
// new or an existing contact, the column settings, selection by read state,
// help and web support.

#include "MessagesWindowRig.h"

#include "contacts/model/FieldKinds.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "shell/DesktopHandoff.h"
#include "shell/SharedDialogs.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/messages/ColumnSettingsUnit.h"
#include "windows/messages/MessageContactCommands.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/phonebook/dialogs/UpdateSelect.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// Runs `inspect` on the modal dialog the next command opens, once it shows.
void OnNextDialog(std::function<void(QDialog &)> inspect)
{
    // The command under test blocks in its dialog's own event loop, so the inspection has to be
    // queued before the command is triggered. The timer belongs to qApp and so outlives this
    // function. It polls until some modal dialog shows, so each call must be followed by a command
    // that opens one; otherwise the inspection would run on a later, unrelated dialog.
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect] {
        // The cast gives null both when no modal widget is active and when the active one is not a
        // QDialog; either way the next tick, 5 ms later, tries again.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the inspection, because anything in it that runs an event loop would let
        // the timer fire again and inspect twice. Deletion is deferred because this lambda is
        // still running from the timer's own signal.
        poll->stop();
        poll->deleteLater();
        inspect(*dialog);
        // A failed expectation must not leave the command waiting.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// Compares the whole display text of each cell in the top-level rows; child rows are not searched,
// and a cell that merely contains the text does not count.
bool ViewShows(const QTreeView *view, const QString &text)
{
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data().toString() == text)
                return true;
        }
    }
    return false;
}

class MessagesListCommandsTest : public MessagesWindowRig
{
protected:
    void SetUp() override
    {
        MessagesWindowRig::SetUp();
        auto owned = std::make_unique<T7650Phonebook>();
        // Taken before the move, since AddService receives the ownership and `owned` is empty
        // afterwards. The pointer is good only while the phone keeps the service.
        book = owned.get();
        phone.AddService(std::move(owned));
        sms = Add(MakeMessagesEntry(0x3001, msgInboxId, mekMessage, mmkSms, S("Ann")));
        sms->Message.From = S("+441234");
        // "Are you sure you want to cancel changes?" of the editor.
        host.BoxAnswer = QMessageBox::Yes;
    }

    TSymbianPhonebookEntry *Contact(const char *first)
    {
        auto owned = std::make_unique<TSymbianPhonebookEntry>();
        owned->SetFirstName(S(first));
        // The count is read before the entry is added, so ids start at 1: the first contact in an
        // empty book gets 0 + 1, the second 1 + 1.
        owned->SetID(book->Contacts().Count() + 1);
        TSymbianPhonebookEntry *added = book->Contacts().AddEntry(std::move(owned), true);
        // Cleared once the entry is in the book, so that a set flag found later in a test comes
        // from the command and not from this setup.
        added->Changed = false;
        return added;
    }

    TMessagesForm &Inbox()
    {
        // A test that needs more messages or contacts adds them before this call, so that the tree
        // and the list are built with them in place.
        BuildTree();
        TMessagesForm &window = Show(Node(S("Inbox")));
        window.MessageList()->setCurrentIndex(window.FindListNode(sms));
        return window;
    }

    T7650Phonebook *book = nullptr;
    TMessageData *sms = nullptr;
};

TEST_F(MessagesListCommandsTest, NewContactOpensTheEditorWithTheSenderAndCancelAddsNothing)
{
    TMessagesForm &window = Inbox();
    ASSERT_TRUE(window.Action("NewMobileBusinessItem")->isEnabled());
    // An ASSERT in the callback leaves only the callback, and a dialog that never opened would
    // fail nothing there. The flag proves that the inspection ran.
    bool shown = false;
    OnNextDialog([&](QDialog &editor) {
        shown = true;
        EXPECT_EQ(editor.parentWidget(), nullptr);
        auto *firstName = editor.findChild<QLineEdit *>(S("FirstNameEdit"));
        ASSERT_NE(firstName, nullptr);
        EXPECT_EQ(firstName->text(), S("New contact"));
        auto *mobiles = editor.findChild<QTreeView *>(S("BusMobilePhonesTree"));
        ASSERT_NE(mobiles, nullptr);
        EXPECT_TRUE(ViewShows(mobiles, S("+441234")));
        // The number has to be in the business list alone; finding it in the general list too
        // would mean that the command lost the location.
        EXPECT_FALSE(ViewShows(editor.findChild<QTreeView *>(S("GenMobilePhonesTree")), S("+441234")));
        editor.reject();
    });
    window.Action("NewMobileBusinessItem")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(book->Contacts().Count(), 0);

    // The same command again, ended with the OK button this time. The count going from 0 to
    // exactly 1 shows that the entry comes from this run and that the cancelled one left nothing
    // behind.
    OnNextDialog([](QDialog &editor) { editor.findChild<QPushButton *>(S("OkButton"))->click(); });
    window.Action("NewMobileBusinessItem")->trigger();
    ASSERT_EQ(book->Contacts().Count(), 1);
    const TSymbianPhonebookEntry *added = book->Contacts().GetEntry(0);
    EXPECT_EQ(added->GetFirstName(), S("New contact"));
    const TSymbianPhoneNumber *mobile = added->Fields().FindKind(FieldKind::Mobile, FieldLocation::Business);
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->ValueText(), S("+441234"));
}

TEST_F(MessagesListCommandsTest, UpdateExistingAddsTheChosenNumberWithoutTheEditor)
{
    // With two contacts the picked row matters: the fax number is looked up on Ann, and a count
    // still at 2 shows that no third entry was made.
    Contact("Bob");
    TSymbianPhonebookEntry *ann = Contact("Ann");
    TMessagesForm &window = Inbox();
    OnNextDialog([](QDialog &dialog) {
        auto *picker = qobject_cast<TUpdateSelectForm *>(&dialog);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), S("Update existing contact"));
        auto *contacts = FormControl<QTreeWidget>(*picker, "ContactsTree");
        const QList<QTreeWidgetItem *> rows = contacts->findItems(S("Ann"), Qt::MatchStartsWith);
        ASSERT_EQ(rows.size(), 1);
        contacts->setCurrentItem(rows.first());
        // Row 7 is the fax row with location 1, as in the mapping test below, which is why a home
        // fax number is looked up afterwards.
        picker->SetDetailIndex(7);
        dialog.accept();
    });
    window.Action("UpdateExistingContactItem")->trigger();
    // Nothing else opened: the editor is not shown for an existing contact.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const TSymbianPhoneNumber *fax = ann->Fields().FindKind(FieldKind::Fax, FieldLocation::Home);
    ASSERT_NE(fax, nullptr);
    EXPECT_EQ(fax->ValueText(), S("+441234"));
    EXPECT_FALSE(fax->FieldLabel().isEmpty());
    EXPECT_TRUE(ann->Changed);
    EXPECT_EQ(book->Contacts().Count(), 2);
}

TEST(MessageContactCommands, PickerRowsMapToKindAndLocation)
{
    // The rows run in groups of three, the kind changing per group and the location within it. Row
    // 5, for example, is 5 / 3 = 1, the mobile group, and 5 % 3 = 2, location 2; row 7 gives group
    // 2, fax, and location 1.
    const struct
    {
        int Detail;
        TFieldKind Kind;
        int Location;
    } rows[] = {{0, FieldKind::Telephone, 0}, {2, FieldKind::Telephone, 2}, {3, FieldKind::Mobile, 0},
                {5, FieldKind::Mobile, 2},    {7, FieldKind::Fax, 1},       {8, FieldKind::Fax, 2}};
    for (const auto &row : rows) {
        // No row of the table expects Pager or -1, so an output that DetailKindOf left unset fails
        // the comparison.
        TFieldKind kind = FieldKind::Pager;
        int location = -1;
        TMessageContactCommands::DetailKindOf(row.Detail, kind, location);
        EXPECT_EQ(kind, row.Kind) << row.Detail;
        EXPECT_EQ(location, row.Location) << row.Detail;
    }
}

TEST_F(MessagesListCommandsTest, ColumnSettingsListTheTextColumnsAndTheLastShownStretches)
{
    TMessagesForm &window = Inbox();
    QTreeView *list = window.MessageList();
    OnNextDialog([](QDialog &dialog) {
        auto *columns = dialog.findChild<QListWidget *>(S("ColumnsCheckListBox"));
        ASSERT_NE(columns, nullptr);
        QStringList captions;
        for (int i = 0; i < columns->count(); ++i)
            captions << columns->item(i)->text();
        EXPECT_EQ(captions, (QStringList{S("Description"), S("Size"), S("Date/Time"), S("State")}));
        // Item 3 is "State" by the order just compared. Hiding this last column leaves Date/Time
        // as the last one shown.
        columns->item(3)->setCheckState(Qt::Unchecked);
        dialog.accept();
    });
    window.Action("ColumnSettingsItem")->trigger();

    EXPECT_TRUE(list->isColumnHidden(TMessageListModel::ColumnState));
    EXPECT_FALSE(list->isColumnHidden(TMessageListModel::ColumnDate));
    QHeaderView *header = list->header();
    const int date = TMessageListModel::ColumnDate;
    // The right edge of the date column must meet the edge of the viewport, with no gap and no
    // overflow: starting at 300 in a viewport 500 wide, it would have to be 200 wide.
    EXPECT_EQ(header->sectionViewportPosition(date) + header->sectionSize(date), header->viewport()->width());
}

TEST_F(MessagesListCommandsTest, UnreadSelectionMovesTheFocusToTheFirstUnreadSelected)
{
    // One read and one unread short message, and an unread multimedia message that the filter
    // hides. A command that ignored the filter would select two rows instead of one for unread,
    // and three instead of two for all.
    sms->Message.UnreadFlag = false;
    TMessageData *unreadSms = Add(MakeMessagesEntry(0x3002, msgInboxId, mekMessage, mmkSms, S("Bob")));
    unreadSms->Message.UnreadFlag = true;
    TMessageData *unreadMms = Add(MakeMessagesEntry(0x3003, msgInboxId, mekMessage, mmkMms, S("Cy")));
    unreadMms->Message.UnreadFlag = true;
    TMessagesForm &window = Inbox();
    // The multimedia messages are filtered out of the list.
    window.Action("ShowMMSItem")->trigger();
    // The filter hides the row in the view but leaves it in the model, so FindListNode still finds
    // it and its selection state can be checked later.
    ASSERT_TRUE(window.MessageList()->isRowHidden(window.FindListNode(unreadMms).row(), {}));
    // Starts with only the read message selected. It does not qualify as unread, so the focus
    // cannot stay on it and has to move to the unread one.
    window.MessageList()->selectionModel()->select(window.FindListNode(sms),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    window.Action("SelectUnreadMessagesItem")->trigger();
    QItemSelectionModel *selection = window.MessageList()->selectionModel();
    EXPECT_EQ(selection->selectedRows().size(), 1);
    EXPECT_TRUE(selection->isRowSelected(window.FindListNode(unreadSms).row(), {}));
    EXPECT_EQ(window.FocusedListMessage(), unreadSms);

    window.Action("SelectAllMessagesItem")->trigger();
    EXPECT_EQ(selection->selectedRows().size(), 2);
    EXPECT_FALSE(selection->isRowSelected(window.FindListNode(unreadMms).row(), {}));
    // The first message selected before keeps the focus when it qualifies.
    EXPECT_EQ(window.FocusedListMessage(), unreadSms);

    // Nothing selected before: nothing keeps the focus.
    selection->clearSelection();
    window.Action("SelectReadMessagesItem")->trigger();
    EXPECT_EQ(selection->selectedRows().size(), 1);
    EXPECT_TRUE(selection->isRowSelected(window.FindListNode(sms).row(), {}));
    EXPECT_EQ(window.FocusedListMessage(), nullptr);
}

TEST_F(MessagesListCommandsTest, HelpAndWebSupportOpenTheirPages)
{
    TMessagesForm &window = Inbox();
    int helpContext = 0;
    TWMessageForm::HelpHook = [&](QWidget *, int context) { helpContext = context; };
    QList<QUrl> opened;
    SetURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // Set only after the window is built, so the page expected below needs the button to ask for
    // the address when it is triggered.
    host.ShellServices.SupportUrl = [] { return S("https://support.example.com/messages"); };
    window.Action("HelpButton")->trigger();
    window.Action("SupportButton")->trigger();
    // Both hooks outlive the test, while their lambdas refer to its locals. They are taken out
    // before helpContext and opened go out of scope.
    TWMessageForm::HelpHook = nullptr;
    SetURLOpener({});
    EXPECT_EQ(helpContext, 46000);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(S("https://support.example.com/messages"))});
}

} // namespace
