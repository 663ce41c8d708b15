#pragma once
// TMessageReadStateCommands: keeps the read state of the messages window's
// messages in step with the phone: "Mark as Read" and "Mark as Unread" on
// the selection, and the automatic mark a while after a message was shown.
// A change the phone refuses leaves the local flag as it was; a changed
// flag makes the cache be written again.

class IMessageOpenContext;
class TMessageData;

class TMessageReadStateCommands
{
public:
    explicit TMessageReadStateCommands(IMessageOpenContext &context);

    // `unread`: false for "Mark as Read", true for "Mark as Unread".
    // E-mails keep the state their own server gives them.
    void MarkAsReadItemClick(bool unread);
    // One entry read on the phone; false when nothing changed.
    bool MarkReadOnPhone(TMessageData &entry);
    // The first selected message and its unread linked parts count as read,
    // when the options ask for it.
    void ReadMsgTimerTimer();

private:
    bool SetUnreadOnPhone(TMessageData &entry, bool unread);

    IMessageOpenContext &context_;
};
