#include "windows/messages/MessagesActions.h"

#include "windows/messages/MessagesImages.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace {

using R = TMessagesActionRow;

QString MessagesTr(const char *text)
{
    return QCoreApplication::translate("TMessagesForm", text);
}

// What a screen reader calls each pop-up menu of the window and its editor,
// by the menu's name.
const char *MessagesMenuCaption(const QByteArray &name)
{
    static const QHash<QByteArray, const char *> captions = {
        {"ReadMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Read")},
        {"MessagesPopupMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Message list")},
        {"FoldersPopupMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Message folders")},
        {"NewMessagesPopupMenu", QT_TRANSLATE_NOOP("TMessagesForm", "New message")},
        {"SaveMessagesMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Save messages")},
        {"ExportMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Export")},
        {"PopupPrint", QT_TRANSLATE_NOOP("TMessagesForm", "Print")},
        {"ShortMessagesPopupMenu", QT_TRANSLATE_NOOP("TMessagesForm", "Message text")},
    };
    return captions.value(name);
}

} // namespace

const QList<const char *> &MessagesMenuNames()
{
    static const QList<const char *> names = {"ReadMenu", "MessagesPopupMenu", "FoldersPopupMenu",
                                              "NewMessagesPopupMenu", "SaveMessagesMenu", "ExportMenu", "PopupPrint"};
    return names;
}

const QList<TMessagesActionRow> &MessagesActionRows()
{
    static const QList<TMessagesActionRow> rows = {
        // ---- the toolbar ----
        {.Name = "ReadButton", .Parent = "MessagesToolbar", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read"),
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Read new messages from phone"), .Image = 118},
        {.Name = "NewMessageButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Create new message"), .Image = 149},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "ReplyButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Reply to Sender"), .Image = 49},
        {.Name = "ForwardButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Image = 35},
        {.Name = "SendButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Send"),
         .Image = 62},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "NewFolderButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Create new folder"), .Image = 309},
        {.Name = "DeleteFolderButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete folder"), .Image = 310},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "RestoreFromDeletedButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete selected messages (Ctrl+U)"), .Image = 55},
        {.Name = "EditButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Edit message"),
         .Image = 308},
        {.Name = "DeleteButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Delete selected messages (Del)"), .Image = 302},
        {.Name = "MoveButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Move to another folder"), .Image = 304},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "RestoreButton", .Parent = "MessagesToolbar",
         .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Restore messages"), .Image = 335},
        {.Name = "SaveButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Save"),
         .Image = 51},
        {.Name = "ExportButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Export"),
         .Image = 278},
        {.Name = "BtnPrint", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Print"),
         .Image = 47},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "FindButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Find"),
         .Image = 187},
        {.Kind = R::Separator, .Parent = "MessagesToolbar"},
        {.Name = "HelpButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Help"),
         .Image = 369},
        {.Name = "SupportButton", .Parent = "MessagesToolbar", .Hint = QT_TRANSLATE_NOOP("TMessagesForm", "Web support"),
         .Image = 83},

        // ---- the read button's menu ----
        {.Name = "ReadAllInfoItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages info"), .Tag = 0},
        {.Name = "ReadNewItem", .Parent = "ReadMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "New messages info"),
         .Tag = 1, .Default = true},
        {.Name = "ReadFolderInfoItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Current folder messages info"), .Tag = 2},
        {.Kind = R::Separator, .Parent = "ReadMenu"},
        {.Name = "ReadSelectedBodyItem", .Parent = "ReadMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Selected messages")},
        {.Name = "ReadAllBodyItem", .Parent = "ReadMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages")},

        // ---- the message list's menu ----
        {.Name = "EditMessageItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Edit message"), .Shortcut = "Ctrl+E", .Hidden = true},
        {.Name = "UndeleteItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Undelete"),
         .Shortcut = "Ctrl+U", .Hidden = true},
        {.Kind = R::Submenu, .Name = "LocationMenu", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Location"), .Hidden = true},
        {.Name = "LocPhoneItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Phone memory"),
         .Tag = 0, .Checkable = true},
        {.Name = "LocFlashItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Flash card"),
         .Tag = 2, .Hidden = true, .Checkable = true},
        {.Name = "LocDiskItem", .Parent = "LocationMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Disk"),
         .Tag = 1, .Checkable = true},
        {.Name = "StorageFolderItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Storage folder..."), .Hidden = true},
        {.Kind = R::Submenu, .Name = "FilterMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Filter messages")},
        {.Name = "ShowSMSItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Short messages"), .Tag = 0, .Checkable = true},
        {.Name = "ShowMMSItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Multimedia messages"), .Tag = 1, .Checkable = true},
        {.Name = "ShowEmailItem", .Parent = "FilterMessagesItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "E-mail"),
         .Tag = 2, .Checkable = true},
        {.Name = "ShowBioItem", .Parent = "FilterMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Bio messages"), .Tag = 3, .Checkable = true},
        {.Name = "ShowBeamedItem", .Parent = "FilterMessagesItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Beamed"),
         .Tag = 4, .Checkable = true},
        {.Kind = R::Submenu, .Name = "SelectMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Select")},
        {.Name = "SelectAllMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "All messages"), .Tag = 0},
        {.Name = "SelectReadMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read messages"), .Tag = 1},
        {.Name = "SelectUnreadMessagesItem", .Parent = "SelectMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Unread messages"), .Tag = 2},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "LinkMessagesItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Link up")},
        {.Name = "UnlinkMessagesItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Unlink")},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ReplySenderItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply to Sender")},
        {.Name = "ForwardItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward")},
        {.Name = "SendItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Send")},
        {.Kind = R::Submenu, .Name = "MIExpSel", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Export selected")},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Kind = R::Submenu, .Name = "AddToContactsItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Add to Contacts")},
        {.Kind = R::Submenu, .Name = "CreateNewContactItem", .Parent = "AddToContactsItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Create new")},
        {.Name = "NewTelephoneItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Telephone"), .Tag = 1},
        {.Name = "NewTelephoneHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Telephone (home)"), .Tag = 1},
        {.Name = "NewTelephoneBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Tel. (business)"), .Tag = 1},
        {.Name = "NewMobileItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile"), .Tag = 2},
        {.Name = "NewMobileHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile (home)"), .Tag = 2},
        {.Name = "NewMobileBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mobile (business)"), .Tag = 2},
        {.Name = "NewFaxItem", .Parent = "CreateNewContactItem", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax"),
         .Tag = 3},
        {.Name = "NewFaxHomeItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax (home)"), .Tag = 3},
        {.Name = "NewFaxBusinessItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Fax (business)"), .Tag = 3},
        {.Name = "NewPagerItem", .Parent = "CreateNewContactItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Pager"), .Tag = 4, .Hidden = true},
        {.Name = "UpdateExistingContactItem", .Parent = "AddToContactsItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Update existing")},
        {.Name = "DeleteMessageItem", .Parent = "MessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Delete")},
        {.Name = "MoveMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Move to folder...")},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "MarkAsReadItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mark as Read"), .Tag = 0},
        {.Name = "MarkAsUnreadItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Mark as Unread"), .Tag = 1},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ReadCurrentMessageItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read current message")},
        {.Name = "ReadSelectedMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read selected messages")},
        {.Name = "ReadAllMessagesItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read All messages")},
        {.Kind = R::Separator, .Parent = "MessagesPopupMenu"},
        {.Name = "ColumnSettingsItem", .Parent = "MessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Column settings...")},

        // ---- the folder grid's menu ----
        {.Name = "ReadFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Read current folder")},
        {.Name = "OpenFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Open")},
        {.Name = "CreateFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "New Folder...")},
        {.Name = "RenameFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Rename...")},
        {.Name = "DeleteFolderItem", .Parent = "FoldersPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Delete")},
        {.Name = "PropertiesFolderItem", .Parent = "FoldersPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Properties")},

        // ---- the new-message button's menu ----
        {.Name = "NewSMSItem", .Parent = "NewMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Short message")},
        {.Name = "NewMMSItem", .Parent = "NewMessagesPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Multimedia message")},
        {.Name = "NewEmailItem", .Parent = "NewMessagesPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "E-mail")},

        // ---- the save button's menu ----
        {.Name = "BackupItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Backup ALL messages"), .Default = true},
        {.Name = "SaveItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save current message")},
        {.Kind = R::Submenu, .Name = "SaveSelectedItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save selected messages to")},
        {.Name = "SaveSelectedSingleItem", .Parent = "SaveSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Single file")},
        {.Name = "SaveSelectedSeparateItem", .Parent = "SaveSelectedItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Separate files")},
        {.Kind = R::Submenu, .Name = "SaveAllMessagesItem", .Parent = "SaveMessagesMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Save ALL messages to")},
        {.Name = "SaveAllSingleItem", .Parent = "SaveAllMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Single file")},
        {.Name = "SaveAllSeparateItem", .Parent = "SaveAllMessagesItem",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Separate files")},

        // ---- the export button's menu: the table exports, shown while the
        // report module offers none of its own ----
        {.Name = "ExportCSVItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&CSV file..."),
         .Hidden = true},
        {.Name = "ExportExcelItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Microsoft &Excel file..."), .Hidden = true},
        {.Name = "ExportTextTabItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&Text file (tab-delimited)..."), .Hidden = true},
        {.Name = "ExportTextFixedItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Text file (fixed-size columns)..."), .Hidden = true},
        {.Name = "ExportHTMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&HTML file..."),
         .Hidden = true},
        {.Name = "ExportSYLKItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "SYLK file..."),
         .Hidden = true},
        {.Name = "ExportRTFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "RTF file..."),
         .Hidden = true},
        {.Name = "ExportDIFItem", .Parent = "ExportMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "DIF (Data Interchange Format) file..."), .Hidden = true},
        {.Name = "ExportXMLItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "&XML file..."),
         .Hidden = true},
        {.Name = "ExportDBFItem", .Parent = "ExportMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "DBF file..."),
         .Hidden = true},
    };
    return rows;
}

TMessagesActions::TMessagesActions(QWidget *owner, QToolBar *toolbar)
    : TMessagesActions(owner, toolbar, MessagesActionRows(), MessagesMenuNames())
{
}

TMessagesActions::TMessagesActions(QWidget *owner, QToolBar *toolbar, const QList<TMessagesActionRow> &rows,
                                   const QList<const char *> &menuNames)
{
    const QByteArray toolbarName = toolbar ? toolbar->objectName().toLatin1() : QByteArray();
    for (const char *name : menuNames) {
        auto *menu = new QMenu(owner);
        menu->setObjectName(QString::fromLatin1(name));
        if (const char *caption = MessagesMenuCaption(name))
            menu->setAccessibleName(MessagesTr(caption));
        menus_.insert(QByteArray(name), menu);
    }
    for (const TMessagesActionRow &row : rows) {
        const bool onBar = toolbar && toolbarName == row.Parent;
        QMenu *parentMenu = onBar ? nullptr : menus_.value(QByteArray(row.Parent));
        if (row.Kind == R::Separator) {
            if (onBar)
                toolbar->addSeparator();
            else if (parentMenu)
                parentMenu->addSeparator();
            continue;
        }
        QAction *action = nullptr;
        if (row.Kind == R::Submenu) {
            auto *submenu = new QMenu(MessagesTr(row.Caption), owner);
            submenu->setObjectName(QString::fromLatin1(row.Name) + QStringLiteral("Menu"));
            submenu->setAccessibleName(MessagesTr(row.Caption).remove(u'&'));
            menus_.insert(QByteArray(row.Name), submenu);
            action = submenu->menuAction();
        } else {
            action = new QAction(owner);
            if (row.Caption)
                action->setText(MessagesTr(row.Caption));
        }
        action->setObjectName(QString::fromLatin1(row.Name));
        if (row.Hint) {
            action->setToolTip(MessagesTr(row.Hint));
            if (!row.Caption)
                action->setText(MessagesTr(row.Hint));
        }
        action->setData(row.Tag);
        if (row.Image >= 0)
            action->setIcon(MessagesIcon(row.Image));
        action->setCheckable(row.Checkable);
        if (row.Shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.Shortcut)));
        action->setVisible(!row.Hidden);
        if (row.Default) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        if (onBar)
            toolbar->addAction(action);
        else if (parentMenu)
            parentMenu->addAction(action);
        actions_.insert(QByteArray(row.Name), action);
    }
}
