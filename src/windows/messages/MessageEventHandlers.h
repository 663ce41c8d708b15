#pragma once
// TMessageEventHandlers: what the messages window does with the phone's
// message events that the service's events thread offers it: a new message
// in the Inbox is read and filed, a message moved into Sent is re-filed as
// read, a message gone from Sent stays only on the desktop. The handlers run
// on the UI thread (the thread calls them through a blocking queued call).
//
// They are hooked into the thread of the phone the window shows, each only
// where no other window's handler sits, and unhooked when the window leaves
// that phone or is destroyed: an event no window takes stays queued.

#include <QList>
#include <QtGlobal>

class IMessageOpenContext;
class QTimer;
class T7650Messages;
enum class TMessageEventSlot;

class TMessageEventHandlers
{
public:
    // `newMessageTimer` ends the "new messages" indication.
    TMessageEventHandlers(IMessageOpenContext &context, QTimer &newMessageTimer);
    ~TMessageEventHandlers();
    TMessageEventHandlers(const TMessageEventHandlers &) = delete;
    TMessageEventHandlers &operator=(const TMessageEventHandlers &) = delete;

    // Hooks the handlers into `messages`' events thread (none: only
    // unhooks), leaving the phone hooked before.
    void Hook(T7650Messages *messages);
    void Unhook();
    T7650Messages *Hooked() const { return hooked_; }

    void HandleNewMessage(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind, bool &handled);
    void HandleMovedToSent(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind, bool &handled);
    void HandleSentRemoved(qint32 entryId, qint32 folderId, qint32 oldFolderId, int kind, bool &handled);
    void NewMessageTimerTimer();

    // A new message arrived in the last while.
    bool NewMessages() const { return newMessages_; }

private:
    // The shown phone's service while the phone can take a request now.
    T7650Messages *ReadyMessages() const;

    IMessageOpenContext &context_;
    QTimer &newMessageTimer_;
    T7650Messages *hooked_ = nullptr;
    // The slots this window took, to leave those of other windows alone.
    QList<TMessageEventSlot> taken_;
    bool newMessages_ = false;
};
