/*
 * Works out from one snapshot of the messages window which of its commands are visible, enabled or
 * ticked. The snapshot carries the page shown (0 folders, 1 list), the connection, the focused
 * entry and the selection. Nothing is kept between calls: each builds a fresh table keyed by
 * action name, which the caller has to apply. The folder predicates beside it answer the same kind
 * of question for a single folder entry.
 */
#include "windows/messages/MessagesActionRules.h"

#include "services/messages/MessageFolderNodes.h"
#include "services/messages/model/SymbianMsgTypes.h"

namespace {

constexpr int DeletedItemsFilter = MessageFolderFilter(mfkDeleted);
// Whether the list lets the user choose where the selected messages are
// kept (the Location menu).
constexpr bool LocationOffered = false;

// Needs a focused short message whose folder is of one of the given kinds; without focus the other
// fields are not looked at.
bool IsShortMessageIn(const TMessagesCommandState &s, std::initializer_list<int> kinds)
{
    if (!s.Focused || s.MtmKind != mmkSms)
        return false;
    for (int kind : kinds) {
        if (s.FolderKind == kind)
            return true;
    }
    return false;
}

} // namespace

// The range test holds only while the ids from msgRootId to msgSentId stay contiguous;
// msgMyFoldersId is tested by itself.
bool IsStandardFolder(qint32 id)
{
    return (id >= msgRootId && id <= msgSentId) || id == msgMyFoldersId;
}

// No folder means nothing to change, so null gives false, the opposite of CanCreateSubfolder.
bool CanChangeFolder(const TMessageData *folder)
{
    return folder && !IsStandardFolder(folder->Message.Id) && folder->Message.GetMtmKind() != 17;
}

bool CanCreateSubfolder(const TMessageData *folder)
{
    if (!folder)
        return true;
    const int kind = folder->Message.GetMtmKind();
    return kind != mmkPop3 && kind != mmkImap4 && kind != 17;
}

QHash<QByteArray, TMessagesActionState> MessagesActionStates(const TMessagesCommandState &s)
{
    QHash<QByteArray, TMessagesActionState> states;
    const bool list = s.Page == 1;
    const bool folders = s.Page == 0;
    const bool c = s.Connected;
    // The lambdas index the hash, which creates a missing entry. A command given only to enable or
    // show keeps the other flags at the defaults of TMessagesActionState, and a mistyped name adds
    // an entry without any error.
    const auto set = [&](const char *name, bool visible, bool enabled) {
        states[name].Visible = visible;
        states[name].Enabled = enabled;
    };
    const auto enable = [&](const char *name, bool enabled) { states[name].Enabled = enabled; };
    const auto show = [&](const char *name, bool visible) { states[name].Visible = visible; };

    for (const char *name : {"ReadButton", "NewMessageButton", "ReadAllBodyItem", "RestoreButton"})
        set(name, true, c);
    // The window writes short messages only; the item shows that a phone
    // holds multimedia messages too.
    enable("NewMMSItem", false);
    // With a phone connected, three messages selected on the list page give true; the same
    // selection under the deleted filter gives false.
    const bool readSelected = c && s.Selected > 0 && list && s.FolderFilter != DeletedItemsFilter;
    set("ReadSelectedBodyItem", list, readSelected);
    enable("ReadSelectedMessagesItem", readSelected);
    enable("ReadCurrentMessageItem", readSelected);
    set("ReadAllMessagesItem", true, c && s.Visible > 0);
    set("ReadFolderInfoItem", c && s.FolderFilter != DeletedItemsFilter, list || (folders && s.Focused));
    enable("ReadFolderItem", c && folders && s.Focused);

    const bool reply = c && IsShortMessageIn(s, {mfkInbox, mfkMyFolders, mfkUserFolder});
    set("ReplyButton", list, reply);
    set("ReplySenderItem", list, reply);
    // Forwarding also takes sent messages: a focused short message in mfkSent can be forwarded but
    // not replied to.
    const bool forward = c && IsShortMessageIn(s, {mfkInbox, mfkSent, mfkMyFolders, mfkUserFolder});
    set("ForwardButton", list, forward);
    set("ForwardItem", list, forward);
    const bool send = c && IsShortMessageIn(s, {mfkOutbox, mfkDrafts});
    set("SendButton", list, send);
    set("SendItem", list, send);
    // Linking takes at least two selected messages, so a selection of one leaves it off.
    const bool linkable = list && s.Selected > 1
                          && (s.FolderFilter == MessageFolderFilter(mfkInbox)
                              || s.FolderFilter == MessageFolderFilter(mfkUserFolder));
    enable("LinkMessagesItem", linkable);
    enable("UnlinkMessagesItem", list && s.Focused && s.Joined);
    // The range test relies on the order of the category values from mcShortMessage to mcBio. No
    // connection is needed.
    const bool senderKnown = s.Focused && s.Category >= mcShortMessage && s.Category <= mcBio
                             && (s.FolderKind == mfkInbox || s.FolderKind == mfkMyFolders
                                 || s.FolderKind == mfkUserFolder);
    set("AddToContactsItem", true, senderKnown);
    const bool edit = c && IsShortMessageIn(s, {mfkDrafts});
    set("EditButton", list, edit);
    set("EditMessageItem", list, edit);

    bool canDelete = s.Focused && s.Selected > 0 && s.Visible > 0;
    // In the deleted folder a message that is not LocalOnly needs the phone; elsewhere deleting
    // stays enabled offline.
    if (canDelete && s.FolderKind == mfkDeleted)
        canDelete = c || s.LocalOnly;
    set("DeleteButton", list, canDelete);
    set("DeleteMessageItem", list, canDelete);

    const bool moveShown = !s.SonyEricsson && list && s.FolderFilter != MessageFolderFilter(mfkDrafts)
                           && s.FolderFilter != DeletedItemsFilter && s.Focused;
    // A local message in the selection enables moving even without a connection.
    const bool moveEnabled = (c && moveShown) || s.AnyLocalSelected;
    set("MoveButton", moveShown, moveEnabled);
    set("MoveMessagesItem", moveShown, moveEnabled);

    set("NewFolderButton", folders && !s.UIQ,
        c && folders && (!s.Focused || (s.MtmKind != mmkPop3 && s.MtmKind != mmkImap4 && s.MtmKind != 17)));
    // The same limits as CanChangeFolder, taken from the snapshot, plus the connection and the
    // folder page.
    const bool deleteFolder = c && folders && s.Focused && !IsStandardFolder(s.FolderEntryId) && s.MtmKind != 17;
    set("DeleteFolderButton", folders, deleteFolder);
    // The folder page's menu: the phone families whose agents make and
    // delete no folders are not offered either.
    const bool folderItems = !s.SonyEricsson && !s.UIQ;
    set("CreateFolderItem", folderItems, folderItems && c);
    set("DeleteFolderItem", folderItems, folderItems && deleteFolder);
    // Only direct children of My Folders can be renamed, not folders nested deeper.
    enable("RenameFolderItem", c && folders && s.Focused && s.FolderParentId == msgMyFoldersId);
    enable("OpenFolderItem", folders && s.Focused);
    enable("PropertiesFolderItem", folders && s.Focused);

    const bool undelete = s.Focused && s.FolderKind == mfkDeleted && list;
    show("RestoreFromDeletedButton", undelete);
    show("UndeleteItem", undelete);
    // The messages are not offered a place of their own: the menu stays
    // hidden and off, and would follow the focus once they were.
    enable("LocationMenu", LocationOffered && s.Focused && !undelete);
    show("LocFlashItem", !s.Model7650);
    // The count check keeps both places unticked for an empty selection, whatever the two All
    // flags say.
    states["LocPhoneItem"].Checked = s.Selected > 0 && s.AllSelectedOnPhone;
    states["LocDiskItem"].Checked = s.Selected > 0 && s.AllSelectedOnDisk;
    enable("StorageFolderItem", c);

    const bool markable = c && s.Focused && !s.LocalOnly && s.Category != mcEmail;
    // Unread decides between the two items, so at most one is enabled: an unread focused message
    // in a mixed selection offers only marking as read.
    enable("MarkAsReadItem", markable && s.Unread && !s.AllSelectedRead);
    enable("MarkAsUnreadItem", markable && !s.Unread && !s.AllSelectedUnread);

    enable("SaveItem", s.SaveContentEnabled && list);
    enable("SaveSelectedItem", s.Selected > 0 && list);
    enable("SaveAllMessagesItem", list);
    return states;
}
