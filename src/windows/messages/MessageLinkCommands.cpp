#include "windows/messages/MessageLinkCommands.h"

#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageListModel.h"

#include <utility>

namespace {

// Oldest first, by a bubble pass in which parts stamped alike change places.
void SortByDate(QList<TMessageData *> &messages)
{
    const qsizetype count = messages.size();
    for (qsizetype i = 0; i < count; ++i) {
        for (qsizetype j = 0; j < count - i - 1; ++j) {
            if (messages[j]->Message.Date >= messages[j + 1]->Message.Date)
                std::swap(messages[j], messages[j + 1]);
        }
    }
}

void MarkUnsaved(TMessageData &entry)
{
    entry.Modified = true;
    entry.Saved = false;
}

} // namespace

TMessageLinkCommands::TMessageLinkCommands(IMessageRowsContext &context) : context_(context)
{
}

void TMessageLinkCommands::LinkMessagesItemClick()
{
    QList<TMessageData *> parts = context_.SelectedMessages();
    if (parts.size() < 2)
        return;
    SortByDate(parts);
    TMessageData *head = parts.first();
    // Another sender's messages or other kinds stay as they are; the head
    // heads the join even when it is not a short message itself.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        const TBasicMessage &m = parts[i]->Message;
        if (m.Details != head->Message.Details || m.From != head->Message.From || m.GetMtmKind() != mmkSms)
            parts.removeAt(i);
    }
    if (parts.size() > 1) {
        QList<qint32> joined;
        for (TMessageData *part : std::as_const(parts)) {
            if (part == head)
                continue;
            const qint32 id = part->Message.Id;
            part->LinkedTo = head->Message.Id;
            if (head->LinkedIds.IndexOf(id) < 0)
                head->LinkedIds.Add(id);
            MarkUnsaved(*part);
            joined.append(id);
        }
        // The head's own record holds the join too.
        MarkUnsaved(*head);
        context_.RemoveMessageRows(joined);
    }
    context_.FocusMessage(head);
    context_.ShowFocusedMessage();
}

void TMessageLinkCommands::UnlinkMessagesItemClick()
{
    T7650Messages *messages = context_.ShownMessages();
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (!messages || selected.isEmpty())
        return;
    bool unlinked = false;
    for (TMessageData *head : selected) {
        if (head->LinkedIds.Count() == 0)
            continue;
        for (qint32 id : head->LinkedIds.Values()) {
            if (TMessageData *part = messages->FindEntry(id)) {
                part->LinkedTo = 0;
                MarkUnsaved(*part);
            }
        }
        head->LinkedIds.Clear();
        MarkUnsaved(*head);
        unlinked = true;
    }
    if (unlinked) {
        // The parts take rows of their own, newest first.
        context_.FillMessages(false);
        context_.SortMessages(TMessageListModel::ColumnDate, Qt::DescendingOrder);
    }
    context_.FocusMessage(selected.last());
    context_.ShowFocusedMessage();
}
