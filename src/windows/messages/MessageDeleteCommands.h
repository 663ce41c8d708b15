#pragma once
// TMessageDeleteCommands: "Delete" and "Undelete" on the selected messages.
// In a folder a message first goes to the local "Deleted Items" and stays on
// the phone; from "Deleted Items", or when asked for good, it leaves the
// phone and the computer; undeleted, it returns to the folder it came from.
// IMessageRowsContext is what the commands that take messages out of the
// list (deleting, undeleting, moving) need of the window beyond the opening
// commands' context.

#include "windows/messages/MessageOpenContext.h"

#include <QCoreApplication>

class IMessageRowsContext : public IMessageOpenContext
{
public:
    // The message listed after the last selected one (where the focus goes
    // once the selection has left); null when none follows.
    virtual TMessageData *MessageAfterSelection() const = 0;
    // The rows of these messages leave the list, in one change of the list.
    virtual void RemoveMessageRows(const QList<qint32> &ids) = 0;
    // The list is sorted anew by the column, which becomes the window's
    // order.
    virtual void SortMessages(int column, Qt::SortOrder order) = 0;
    // The notice that a deleted message stays on the phone is still wanted.
    virtual bool ShowDeletedNotice() const = 0;
    virtual void SetShowDeletedNotice(bool show) = 0;
};

class TMessageDeleteCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageDeleteCommands(IMessageRowsContext &context);

    // `fromWindow` false is the key that deletes for good wherever the list
    // stands.
    void DeleteButtonClick(bool fromWindow);
    // The selected messages of "Deleted Items" go back to their folders.
    void RestoreFromDeletedButtonClick();

private:
    IMessageRowsContext &context_;
};
