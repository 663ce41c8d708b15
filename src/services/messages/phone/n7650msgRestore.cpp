// TMessageRestore (n7650msgRestore.h): a stored message written back to the
// phone, step by step with the writing requests of TMessagesWriter, each
// step noted in the composite's record (LastWritten) before its request goes
// out, so that a cut leaves a half the next connection can prove its own.

#include "services/messages/phone/n7650msgRestore.h"
#include "services/messages/phone/n7650msg.h"

#include "link/transport/BasicReader.h"

namespace {

// The sending state of a message that is not being sent.
constexpr quint8 NoSendingState = 9;

} // namespace

bool TMessageRestore::RestoreShortMessage(qint32 folderId, bool unread, bool validity, bool deliveryReport,
                                          bool unicode, TDateTime dateTime, quint8 sendingState,
                                          const QStringList &numbers, const QStringList &names,
                                          const QString &centreNumber, const QString &centreName,
                                          const QString &body, const QString &details,
                                          const QString &description, const QString &sender, int &errorCode,
                                          qint32 &newId, qint32 &size)
{
    if (!Messages.Writer.StartComposite(errorCode, newId, size))
        return false;
    TBusyGuard busy(Messages.Channel.Link());
    const quint8 state = sendingState != 0 ? sendingState : NoSendingState;
    Messages.BeginWriteRecord(folderId, description, details, body, numbers, TWriteStep::SendingState);
    Messages.LastWritten.Sender = sender;
    Messages.LastWritten.Unread = unread;
    Messages.LastWritten.Date = dateTime;
    Messages.LastWritten.SendingState = state;
    errorCode = Messages.Writer.WriteEntryAndBody(folderId, unicode, description, details, body, newId);
    if (errorCode != 0)
        return false;
    Messages.LastWritten.Reached = TWriteStep::Sender;
    if (Messages.SetSender(sender) != msgStatusOk) {
        errorCode = 4;
        return false;
    }
    Messages.LastWritten.Reached = TWriteStep::Recipients;
    if (Messages.AddRecipients(newId, numbers, names) != msgStatusOk) {
        errorCode = 5;
        return false;
    }
    Messages.LastWritten.Reached = TWriteStep::Fields;
    if (Messages.SetEntryFields(newId, unicode, deliveryReport, validity, centreNumber, centreName) != msgStatusOk) {
        errorCode = 6;
        return false;
    }
    // The unread mark, the date and the state are the message as it was: a
    // restore finds it again by its date, so a copy without it is no copy.
    if (unread) {
        Messages.LastWritten.Reached = TWriteStep::Unread;
        if (Messages.SetEntryFlags(newId, true, false) != msgStatusOk) {
            errorCode = 7;
            return false;
        }
    }
    Messages.LastWritten.Reached = TWriteStep::Date;
    if (Messages.SetEntryDate(newId, dateTime) != msgStatusOk) {
        errorCode = 8;
        return false;
    }
    // A sent message comes back sent, a failed one failed.
    Messages.LastWritten.Reached = TWriteStep::SendingState;
    if (Messages.SetSendingState(newId, state) != msgStatusOk) {
        errorCode = 9;
        return false;
    }
    Messages.ForgetUnfinishedEntry(newId);
    if (Messages.ReadEntryDetails(newId, size) != msgStatusOk) {
        errorCode = 10;
        return false;
    }
    return true;
}
