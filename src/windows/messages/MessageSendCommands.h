#pragma once
// TMessageSendCommands: "Send" on a message that waits in the Outbox or in
// Drafts. An Outbox message is sent where it lies; a draft is moved into
// the Outbox first (on the phone and in the tree), so the phone only ever
// sends from the Outbox. A sent message joins the outbox watch, which
// follows its sending state afterwards.

#include <QCoreApplication>

class IMessageRowsContext;
class T7650Messages;
class TMessageData;

class TMessageSendCommands
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
public:
    explicit TMessageSendCommands(IMessageRowsContext &context);

    // The first selected message; nothing without a connected phone or
    // from any other folder.
    void SendButtonClick();

private:
    // Sends the Outbox entry and queues it with the state the phone
    // reports; false when the phone refused the send.
    bool SendAndQueue(T7650Messages &messages, TMessageData &entry, const QString &description,
                      const QString &details);

    IMessageRowsContext &context_;
};
