#pragma once
// TMessagesWriter: the messages service's writes (agent group 6): the
// writing requests, the folder operations, and the composite that writes a
// short message (and sends it). The messages service (n7650msg.h) owns it
// and gives it itself by reference: the link with its Busy flag and
// ReplyMissed, the tree, the reads, the composite's record (LastWritten),
// the half-made messages and the steps in doubt it notes before each
// request goes out.
//
// Each request answers the agent's status (1: done), or 0 when nothing
// usable came back. They change the phone only; the callers bring the local
// tree up to date.

#include "services/messages/doubt/MessageStepsInDoubt.h"
#include "services/messages/doubt/UnfinishedMessage.h"
#include "services/messages/phone/n7650msgRead.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class T7650Messages;

class TMessagesWriter
{
public:
    explicit TMessagesWriter(T7650Messages &messages) : Messages(messages) {}
    TMessagesWriter(const TMessagesWriter &) = delete;
    TMessagesWriter &operator=(const TMessagesWriter &) = delete;

    // ---- writing requests (the service's own comments say what each does) ----
    int CreateEntry(qint32 parentId, bool unicode, const QString &description, const QString &details,
                    qint32 &newId);
    int SetEntryFields(qint32 id, bool unicode, bool deliveryReport, bool validity, const QString &centreNumber,
                       const QString &centreName);
    int AddRecipients(qint32 id, const QStringList &numbers, const QStringList &names);
    int WriteBodyText(qint32 id, const QString &text, bool takeBusy);
    int SetEntryTexts(qint32 id, const QString &description, const QString &details);
    int SetEntryFlags(qint32 id, bool unread, bool takeBusy);
    int SetSendingState(qint32 id, quint8 state);
    int SetEntryDate(qint32 id, TDateTime dateTime);
    int SetSender(const QString &text);
    int SendEntry(qint32 id);
    int RenameFolder(qint32 id, const QString &name);
    int CreateFolder(qint32 parentId, const QString &name, qint32 &newId);
    int MoveEntry(qint32 id, qint32 targetId, quint8 &status);
    // Request 6/9 while the caller holds Busy.
    int MoveEntryLocked(qint32 id, qint32 targetId);
    int DeleteEntry(qint32 id, qint32 parentId, quint8 &status);
    int DeleteEntryForGood(qint32 id, qint32 parentId);
    int CopyEntry(qint32 id, qint32 targetId, bool takeBusy, qint32 &copyId);

    // How taking back an entry this program made ended.
    enum class TTakeBack {
        Removed,  // the phone removed it
        NotThere, // the phone holds no such entry in that folder (gone, sent or moved since)
        Kept,     // it stays: no link, Busy, a read lost or refused, or the phone refused
        Whole,    // the phone holds the message whole: no half to take back
        Alike,    // a message of the half's texts whose date or sending state is not the half's: kept, and told
    };
    // Removes an entry this program has just made on this link (its id came
    // with the create's answer), while the phone still holds it in
    // `folderId`: a message sent or moved since is left alone. Holds Busy
    // for its run.
    TTakeBack TakeBackJustMade(qint32 id, qint32 folderId);
    // Removes an entry this program made from the phone, but only while the
    // phone still holds it in the record's folder and every read of it shows
    // exactly what the record says was written: a message sent, moved,
    // finished or changed since, or one another took the id of, is left
    // alone. Holds Busy for its run.
    TTakeBack TakeBackEntry(const TUnfinishedMessage &record);

    // ---- composites ----
    // T7650Messages::CreateShortMessage, which says what it does.
    bool CreateShortMessage(qint32 folderId, bool send, bool unicode, bool deliveryReport, bool validity,
                            const QStringList &numbers, const QStringList &names, const QString &body,
                            const QString &centreNumber, const QString &centreName, const QString &details,
                            const QString &description, int &errorCode, qint32 &newId, qint32 &size);
    // The answers of a short-message composite cleared; false, with error
    // code -1, without the link or while another holds Busy.
    bool StartComposite(int &errorCode, qint32 &newId, qint32 &size) const;
    // The first steps of both short-message composites: 0, or their error
    // code 1 (not created), 2 (no id) or 3 (body).
    int WriteEntryAndBody(qint32 folderId, bool unicode, const QString &description, const QString &details,
                          const QString &body, qint32 &newId);

private:
    // The service's request, which tells ReplyMissed whether a reply came.
    QByteArray Request(TAgentRequest request, const QByteArray &payload, qint32 timeoutMs);
    using THeader = TMessagesReader::THeader;
    using TFolderCreateInDoubt = TMessageStepsInDoubt::TFolderCreate;
    using TUnfinishedEntry = TUnfinishedMessage;
    using TWriteStep = TMessageWriteStep;
    // A short message's last answer lost with the link: its folder (and
    // Sent, for a send) read again at the next connection; the error code
    // that tells it.
    int WriteInDoubt(qint32 folderId);

    // The service: its link, its tree, its reads, the composite's record and
    // what it notes on disk.
    T7650Messages &Messages;
};
