#pragma once
// IMessageOpenContext: what the opening commands need of the messages
// window beyond IMessagesContext — the folder filter shown, whether a
// command is enabled, the mark-read timer, a folder's node in the phone
// tree, and the window itself as the editor's owner on screen.

#include "windows/messages/MessagesContext.h"

class QWidget;

class IMessageOpenContext : public IMessagesContext
{
public:
    // The folder kind's bit of the list shown (8 Outbox, 16 Drafts, ...).
    virtual int ShownFolderFilter() const = 0;
    // The window's command of that name is enabled.
    virtual bool CommandEnabled(const char *name) const = 0;
    // The timer that marks the focused message read stops.
    virtual void StopReadTimer() = 0;
    // The folder's node in the phone tree shows its counts anew.
    virtual void UpdateFolderNode(qint32 folderId) = 0;
    virtual void UpdateStatusBar() = 0;
    virtual QWidget *Window() = 0;
};
