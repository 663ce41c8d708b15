#pragma once
// When the messages window's commands are shown and enabled, from a
// widget-free snapshot of the window: the phone's link, the page, the node
// kind shown, the focused message or folder and the selection.

#include <QByteArray>
#include <QHash>

#include <optional>

struct TMessagesCommandState
{
    bool Connected = false;
    // 0 the folder page, 1 the list page.
    int Page = 0;
    int FolderFilter = 0;
    // The list's selected and visible rows.
    int Selected = 0;
    int Visible = 0;
    // The phone's family.
    bool SonyEricsson = false;
    bool UIQ = false;
    bool Model7650 = false;

    // The focused message (list page) or folder (folder page).
    bool Focused = false;
    int Category = 0;
    int MtmKind = 0;
    // GetFolderKind of the focused message: 2 Inbox ... 10 marked deleted.
    int FolderKind = 0;
    bool LocalOnly = false;
    bool Unread = false;
    // The focused message heads joined parts of a long message.
    bool Joined = false;
    // The focused folder's id and its parent's.
    qint32 FolderEntryId = 0;
    qint32 FolderParentId = 0;

    // Over the selected messages.
    bool AnyLocalSelected = false;
    bool AllSelectedRead = false;
    bool AllSelectedUnread = false;
    bool AllSelectedOnPhone = false;
    bool AllSelectedOnDisk = false;

    // The content bar's save button is enabled.
    bool SaveContentEnabled = false;
};

// What a rule says of an action; a part it leaves unset stays as it is.
struct TMessagesActionState
{
    std::optional<bool> Visible;
    std::optional<bool> Enabled;
    std::optional<bool> Checked;
};

// By action name; only the actions the rules speak of.
QHash<QByteArray, TMessagesActionState> MessagesActionStates(const TMessagesCommandState &s);

// The standard folders of the message server, which the user can neither
// delete nor rename.
bool IsStandardFolder(qint32 id);

class TMessageData;
// The folder exists, is none of the standard ones and belongs to no
// transport of kind 17: the user may rename or delete it.
bool CanChangeFolder(const TMessageData *folder);
// Mailboxes (POP3, IMAP4) and kind 17 take no folders of the user's; any
// other folder does, and so does the top level (no folder).
bool CanCreateSubfolder(const TMessageData *folder);
