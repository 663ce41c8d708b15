// Every command of the messages window, enabled or not and shown or not, in
// the views a user meets: its rule, its handler and the report menus decide
// it together, so the whole state is pinned here view by view, on a phone
// that is linked through the simulated agent and on one that is not. A
// sub-menu inside a menu that is off is off with it.

#include "MessagesSimWindowRig.h"
#include "MessagesWindowRig.h"

#include "windows/messages/MessagesActions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// A command in neither list is shown but disabled, as ReplyButton is in the linked Inbox view.
// Leaving a name out of both lists is therefore an expectation too.
struct TMessagesWindowCommands
{
    QStringList Enabled;
    QStringList Hidden;
};

// The states of the table's named rows, in table order; a row the window
// does not answer for by its name is named as missing.
TMessagesWindowCommands MessagesCommandStatesOf(const TMessagesForm &window)
{
    TMessagesWindowCommands states;
    for (const TActionRow &row : MessagesActionRows()) {
        // Rows without a name cannot be looked up, and Use and Separator rows are passed over, so
        // neither adds an entry to the lists.
        if (!row.Name || row.Placement == TActionRow::Use || row.Placement == TActionRow::Separator)
            continue;
        const QString name = QString::fromLatin1(row.Name);
        const QAction *action = window.Action(row.Name);
        if (!action) {
            // The note goes into the enabled list, where no expected name matches it, so the
            // comparison fails and prints which command was not found. Skipping the rest of the
            // loop also avoids using the null action.
            states.Enabled << name + QStringLiteral(" missing");
            continue;
        }
        // This reads the action's own state and does not look at the menu around it. LocPhoneItem
        // is therefore expected as enabled in views where LocationMenu is hidden, and
        // SaveSelectedSingleItem where SaveSelectedItem is off.
        if (action->isEnabled())
            states.Enabled << name;
        // Checked apart from the enabled state, though in the expected lists no name stands in
        // both. RestoreFromDeletedButton shows it: its rule hides it in the Inbox without
        // disabling it, yet in the window it is expected as hidden and not as enabled.
        if (!action->isVisible())
            states.Hidden << name;
    }
    return states;
}

QStringList MessagesCommandNames(const char *names)
{
    // The expected lists are adjacent literals that the compiler joins into one, so each piece but
    // the last must end in a space; without it the names on either side of the seam would fuse
    // into one. Extra spaces do no harm, as empty parts are dropped.
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

// List equality includes order, so the expected names must follow the order of the action table,
// and moving a row there means moving its name in the lists here.
void ExpectMessagesCommandStates(const TMessagesForm &window, const char *enabled, const char *hidden)
{
    const TMessagesWindowCommands states = MessagesCommandStatesOf(window);
    // On failure the actual names are printed joined by single spaces, the same form as the
    // expected text, so the two can be compared directly. The check does not stop the test, so the
    // hidden list is reported as well.
    EXPECT_EQ(states.Enabled, MessagesCommandNames(enabled)) << states.Enabled.join(u' ').toStdString();
    EXPECT_EQ(states.Hidden, MessagesCommandNames(hidden)) << states.Hidden.join(u' ').toStdString();
}

class MessagesCommandStatesLinked : public MessagesSimWindowRig
{
protected:
    void SetUp() override
    {
        // The rig has to be set up before Arrive can bring in the phone described by the file. If
        // the arrival fails, the fatal assertion in SetUp keeps the test body from running, so the
        // tests may rely on the phone being there.
        MessagesSimWindowRig::SetUp();
        ASSERT_TRUE(Arrive("messages.json"));
    }
};

// Adds nothing to the rig; it gives the offline tests a suite name of their own. In this rig phone
// is an object, while the linked one reaches it through a pointer.
class MessagesCommandStatesOffline : public MessagesWindowRig
{
};

} // namespace

TEST_F(MessagesCommandStatesLinked, EachViewEnablesAndShowsItsCommands)
{
    struct TView
    {
        const char *Name;
        // 0 stands for the folders page, which is opened through the messaging node; another value
        // is the id of the folder whose message list is opened.
        qint32 FolderId;
        const char *Enabled;
        const char *Hidden;
    };
    // The views differ in telling ways. NewFolderButton is on in the folders view and hidden in
    // both lists, while CreateFolderItem stays on in all three. Drafts hides MoveButton and
    // MoveMessagesItem as its rule demands, and DeleteButton, on in the Inbox, is shown there but
    // off.
    const TView views[] = {
        {"folders", 0,
         "ReadMenu MessagesPopupMenu FoldersPopupMenu NewMessagesPopupMenu "
         "SaveMessagesMenu ExportMenu PopupPrint ReadButton NewMessageButton "
         "NewFolderButton RestoreButton SaveButton ExportButton FindButton HelpButton "
         "SupportButton ReadAllInfoItem ReadNewItem ReadAllBodyItem LocPhoneItem "
         "LocFlashItem LocDiskItem FilterMessagesItem ShowSMSItem ShowMMSItem "
         "ShowEmailItem ShowBioItem ShowBeamedItem SelectMessagesItem "
         "SelectAllMessagesItem SelectReadMessagesItem SelectUnreadMessagesItem "
         "NewTelephoneItem NewTelephoneHomeItem "
         "NewTelephoneBusinessItem NewMobileItem NewMobileHomeItem NewMobileBusinessItem "
         "NewFaxItem NewFaxHomeItem NewFaxBusinessItem UpdateExistingContactItem "
         "ColumnSettingsItem CreateFolderItem NewSMSItem BackupItem "
         "SaveSelectedSingleItem SaveSelectedSeparateItem SaveAllSingleItem "
         "SaveAllSeparateItem ExportCSVItem ExportExcelItem ExportTextTabItem "
         "ExportTextFixedItem ExportHTMLItem ExportSYLKItem ExportRTFItem ExportDIFItem "
         "ExportXMLItem ExportDBFItem",
         "ReplyButton ForwardButton SendButton RestoreFromDeletedButton EditButton "
         "DeleteButton MoveButton ReadSelectedBodyItem EditMessageItem UndeleteItem "
         "LocationMenu StorageFolderItem ReplySenderItem ForwardItem SendItem "
         "NewPagerItem DeleteMessageItem MoveMessagesItem"},
        {"inbox", msgInboxId,
         "ReadMenu MessagesPopupMenu FoldersPopupMenu NewMessagesPopupMenu "
         "SaveMessagesMenu ExportMenu PopupPrint ReadButton NewMessageButton DeleteButton "
         "MoveButton RestoreButton SaveButton ExportButton FindButton HelpButton "
         "SupportButton ReadAllInfoItem ReadNewItem ReadFolderInfoItem "
         "ReadSelectedBodyItem ReadAllBodyItem LocPhoneItem LocFlashItem LocDiskItem "
         "FilterMessagesItem ShowSMSItem ShowMMSItem ShowEmailItem ShowBioItem "
         "ShowBeamedItem SelectMessagesItem SelectAllMessagesItem SelectReadMessagesItem "
         "SelectUnreadMessagesItem AddToContactsItem CreateNewContactItem "
         "NewTelephoneItem NewTelephoneHomeItem NewTelephoneBusinessItem NewMobileItem "
         "NewMobileHomeItem NewMobileBusinessItem NewFaxItem NewFaxHomeItem "
         "NewFaxBusinessItem UpdateExistingContactItem DeleteMessageItem MoveMessagesItem "
         "ReadCurrentMessageItem ReadSelectedMessagesItem ReadAllMessagesItem "
         "ColumnSettingsItem CreateFolderItem NewSMSItem BackupItem SaveItem "
         "SaveSelectedItem SaveSelectedSingleItem SaveSelectedSeparateItem "
         "SaveAllMessagesItem SaveAllSingleItem SaveAllSeparateItem ExportCSVItem "
         "ExportExcelItem ExportTextTabItem ExportTextFixedItem ExportHTMLItem "
         "ExportSYLKItem ExportRTFItem ExportDIFItem ExportXMLItem ExportDBFItem",
         "NewFolderButton DeleteFolderButton RestoreFromDeletedButton UndeleteItem "
         "LocationMenu StorageFolderItem NewPagerItem"},
        {"drafts", msgDraftsId,
         "ReadMenu MessagesPopupMenu FoldersPopupMenu NewMessagesPopupMenu "
         "SaveMessagesMenu ExportMenu PopupPrint ReadButton NewMessageButton "
         "RestoreButton SaveButton ExportButton FindButton HelpButton SupportButton "
         "ReadAllInfoItem ReadNewItem ReadFolderInfoItem ReadAllBodyItem LocPhoneItem "
         "LocFlashItem LocDiskItem FilterMessagesItem ShowSMSItem ShowMMSItem "
         "ShowEmailItem ShowBioItem ShowBeamedItem SelectMessagesItem "
         "SelectAllMessagesItem SelectReadMessagesItem SelectUnreadMessagesItem "
         "NewTelephoneItem NewTelephoneHomeItem "
         "NewTelephoneBusinessItem NewMobileItem NewMobileHomeItem NewMobileBusinessItem "
         "NewFaxItem NewFaxHomeItem NewFaxBusinessItem UpdateExistingContactItem "
         "ColumnSettingsItem CreateFolderItem NewSMSItem BackupItem "
         "SaveSelectedSingleItem SaveSelectedSeparateItem SaveAllMessagesItem "
         "SaveAllSingleItem SaveAllSeparateItem ExportCSVItem ExportExcelItem "
         "ExportTextTabItem ExportTextFixedItem ExportHTMLItem ExportSYLKItem "
         "ExportRTFItem ExportDIFItem ExportXMLItem ExportDBFItem",
         "NewFolderButton DeleteFolderButton RestoreFromDeletedButton MoveButton "
         "UndeleteItem LocationMenu StorageFolderItem NewPagerItem MoveMessagesItem"},
    };
    // The views are opened one after another on the same phone, without a fresh setup in between,
    // so the test also covers the commands being worked out anew when the view changes.
    for (const TView &view : views) {
        SCOPED_TRACE(view.Name);
        TMessagesForm *window = view.FolderId ? FolderList(view.FolderId) : ShowNode(phone->Nodes().MessagingNode);
        // The window is dereferenced next, so a view that did not open ends the test here, and the
        // views after it are not tried.
        ASSERT_NE(window, nullptr);
        ExpectMessagesCommandStates(*window, view.Enabled, view.Hidden);
    }
}

TEST_F(MessagesCommandStatesOffline, EachViewEnablesAndShowsItsCommands)
{
    // One unread short message in the Inbox gives the offline list something for its message
    // commands to act on. Ownership passes to the rig with the move, so the flag has to be set
    // first and message must not be used afterwards.
    auto message = MakeMessagesEntry(0x3001, msgInboxId, mekMessage, mmkSms, QStringLiteral("Anna"));
    message->Message.UnreadFlag = true;
    Add(std::move(message));
    // Comes after the entry is added and before Node looks up the Inbox by its name in the tree.
    BuildTree();

    // Compared with the linked folders view, the commands that need the phone drop out:
    // ReadButton, NewMessageButton, NewFolderButton, RestoreButton and CreateFolderItem are off.
    // OpenFolderItem and PropertiesFolderItem are on here, though not there, and
    // ReadFolderInfoItem is hidden rather than just disabled.
    ExpectMessagesCommandStates(Show(phone.Nodes().MessagingNode),
                                "ReadMenu MessagesPopupMenu FoldersPopupMenu NewMessagesPopupMenu "
                                "SaveMessagesMenu ExportMenu PopupPrint SaveButton ExportButton FindButton "
                                "HelpButton SupportButton ReadAllInfoItem ReadNewItem LocPhoneItem LocFlashItem "
                                "LocDiskItem FilterMessagesItem ShowSMSItem ShowMMSItem ShowEmailItem "
                                "ShowBioItem ShowBeamedItem SelectMessagesItem SelectAllMessagesItem "
                                "SelectReadMessagesItem SelectUnreadMessagesItem "
                                "NewTelephoneItem NewTelephoneHomeItem NewTelephoneBusinessItem NewMobileItem "
                                "NewMobileHomeItem NewMobileBusinessItem NewFaxItem NewFaxHomeItem "
                                "NewFaxBusinessItem UpdateExistingContactItem ColumnSettingsItem OpenFolderItem "
                                "PropertiesFolderItem NewSMSItem BackupItem SaveSelectedSingleItem "
                                "SaveSelectedSeparateItem SaveAllSingleItem SaveAllSeparateItem ExportCSVItem "
                                "ExportExcelItem ExportTextTabItem ExportTextFixedItem ExportHTMLItem "
                                "ExportSYLKItem ExportRTFItem ExportDIFItem ExportXMLItem ExportDBFItem",
                                "ReplyButton ForwardButton SendButton RestoreFromDeletedButton EditButton "
                                "DeleteButton MoveButton ReadFolderInfoItem ReadSelectedBodyItem EditMessageItem "
                                "UndeleteItem LocationMenu StorageFolderItem ReplySenderItem ForwardItem "
                                "SendItem NewPagerItem DeleteMessageItem MoveMessagesItem");
    // Without a link the Inbox still allows deleting, saving the selected message and adding its
    // number to contacts. MoveButton is in neither list, so it stays visible but off, the same
    // result the rule table gives for an offline message that is not local.
    ExpectMessagesCommandStates(Show(Node(QStringLiteral("Inbox"))),
                                "ReadMenu MessagesPopupMenu FoldersPopupMenu NewMessagesPopupMenu "
                                "SaveMessagesMenu ExportMenu PopupPrint DeleteButton SaveButton ExportButton "
                                "FindButton HelpButton SupportButton ReadAllInfoItem ReadNewItem LocPhoneItem "
                                "LocFlashItem LocDiskItem FilterMessagesItem ShowSMSItem ShowMMSItem "
                                "ShowEmailItem ShowBioItem ShowBeamedItem SelectMessagesItem "
                                "SelectAllMessagesItem SelectReadMessagesItem SelectUnreadMessagesItem "
                                "AddToContactsItem CreateNewContactItem NewTelephoneItem NewTelephoneHomeItem "
                                "NewTelephoneBusinessItem NewMobileItem NewMobileHomeItem NewMobileBusinessItem "
                                "NewFaxItem NewFaxHomeItem NewFaxBusinessItem UpdateExistingContactItem "
                                "DeleteMessageItem ColumnSettingsItem NewSMSItem BackupItem SaveSelectedItem "
                                "SaveSelectedSingleItem SaveSelectedSeparateItem SaveAllMessagesItem "
                                "SaveAllSingleItem SaveAllSeparateItem ExportCSVItem ExportExcelItem "
                                "ExportTextTabItem ExportTextFixedItem ExportHTMLItem ExportSYLKItem "
                                "ExportRTFItem ExportDIFItem ExportXMLItem ExportDBFItem",
                                "NewFolderButton DeleteFolderButton RestoreFromDeletedButton ReadFolderInfoItem "
                                "UndeleteItem LocationMenu StorageFolderItem NewPagerItem");
}

// Each command runs from its own row: only the two that nothing in the
// program can run yet are built without a handler, and so stay off.
TEST(MessagesActionTable, EveryCommandButThoseNothingRunsHasItsHandler)
{
    QStringList withoutHandler;
    for (const TActionRow &row : MessagesActionRows()) {
        // Only these two placements are held to having a handler. Rows of other placements are
        // passed over, so a missing handler there does not show up in this test.
        if ((row.Placement == TActionRow::Item || row.Placement == TActionRow::Command) && !row.Handler)
            withoutHandler << QString::fromLatin1(row.Name);
    }
    // An exact list works in both directions: a new command without a handler fails the test, and
    // so does giving one of these two a handler until its name is removed here. The names stand in
    // table order.
    EXPECT_EQ(withoutHandler, QStringList({"StorageFolderItem", "NewEmailItem"}));
}

// The bar's buttons that carry a menu: the first three run their command
// and open the menu from their arrow, Export and Print open it on any click.
TEST_F(MessagesCommandStatesOffline, TheBarsDropDownsOpenTheirMenus)
{
    // No messages are added, because the buttons, their menus and their styles are checked without
    // regard to what the window lists.
    BuildTree();
    TMessagesForm &window = Show(phone.Nodes().MessagingNode);
    const auto *bar = window.findChild<QToolBar *>(QStringLiteral("MessagesToolbar"));
    // The table below already reads the bar's style, so the bar must be known to exist before the
    // table is built.
    ASSERT_NE(bar, nullptr);
    struct TDropDown
    {
        const char *Button;
        const char *Menu;
        QToolButton::ToolButtonPopupMode Mode;
        // ReadButton is pinned to text beside its icon. The others are compared with whatever
        // style the bar has at run time, so restyling the whole bar does not break their rows.
        Qt::ToolButtonStyle Style;
    };
    const TDropDown dropDowns[] = {
        {"ReadButton", "ReadMenu", QToolButton::MenuButtonPopup, Qt::ToolButtonTextBesideIcon},
        {"NewMessageButton", "NewMessagesPopupMenu", QToolButton::MenuButtonPopup, bar->toolButtonStyle()},
        {"SaveButton", "SaveMessagesMenu", QToolButton::MenuButtonPopup, bar->toolButtonStyle()},
        {"ExportButton", "ExportMenu", QToolButton::InstantPopup, bar->toolButtonStyle()},
        {"BtnPrint", "PopupPrint", QToolButton::InstantPopup, bar->toolButtonStyle()},
    };
    for (const TDropDown &dropDown : dropDowns) {
        SCOPED_TRACE(dropDown.Button);
        // The toolbar makes the widget for an action itself, and gives null for an action that was
        // not put on it. The cast passes null on and also gives null for a widget that is no tool
        // button, so one check covers both.
        const auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(window.Action(dropDown.Button)));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), QLatin1String(dropDown.Button));
        // Compares pointers: the button must open the very menu the window knows by that name, not
        // another one with the same entries.
        EXPECT_EQ(button->defaultAction()->menu(), window.Menu(dropDown.Menu));
        EXPECT_EQ(button->popupMode(), dropDown.Mode);
        EXPECT_EQ(button->toolButtonStyle(), dropDown.Style);
    }
}
