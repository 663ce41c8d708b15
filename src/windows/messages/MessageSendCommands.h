#pragma once
// TMessageSendCommands: "Send" on a message that waits in the Outbox or in
// Drafts. An Outbox message is sent where it lies; a draft is moved into
// the Outbox first (on the phone and in the tree), so the phone only ever
// sends from the Outbox. A sent message joins the outbox watch, which
// follows its sending state afterwards. Every send, the editor's too, asks
// the billable-events question first.

#include <QCoreApplication>

class IMessageRowsContext;
class QWidget;
class T7650Messages;
class TMessageData;
enum class TStoredSend;

// The billable-events question before a message is sent, over `parent`,
// while the main window's flag asks for it; its check box sets the flag
// whatever the answer. True to go on.
bool AskBeforeSending(QWidget *parent);

// Sends an Outbox entry (T7650Messages::SendStoredEntry) and queues it in
// the outbox watch with the state the phone reports (the entry takes it
// too). Holds the link's Busy for its run.
TStoredSend SendOutboxEntry(T7650Messages &messages, TMessageData &entry, const QString &description,
                            const QString &details);
// What the user is told of a send that did not simply go; empty for one
// that did.
QString StoredSendText(TStoredSend result);

class TMessageSendCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageSendCommands(IMessageRowsContext &context);

    // The first selected message; nothing without a connected phone or
    // from any other folder.
    void SendButtonClick();

private:
    IMessageRowsContext &context_;
};
