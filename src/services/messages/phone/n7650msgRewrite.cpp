// A short message the phone holds saved with a new text so that a cut
// leaves the old message or the new one whole, never a half of the new
// body: the agent takes a body in pieces, and its first piece replaces the
// whole old body. A body of one piece goes over the old in one request; a
// longer one is written whole into a new entry beside the old, which then
// leaves the phone, and the tree's entry takes the new entry's id.

#include "services/messages/phone/n7650msg.h"

#include "link/transport/BasicReader.h"

namespace {

// The characters of the body the agent takes in one request.
constexpr qsizetype BodyPiece = 256;

} // namespace

bool T7650Messages::BodyFitsOneRequest(const QString &body)
{
    return body.size() <= BodyPiece;
}

TRewrite T7650Messages::RewriteShortMessage(qint32 id, bool unicode, bool deliveryReport, bool validity,
                                            const QStringList &numbers, const QStringList &names,
                                            const QString &body, const QString &centreNumber,
                                            const QString &centreName, const QString &details,
                                            const QString &description, qint32 &newId)
{
    newId = 0;
    TMessageData *entry = FindEntry(id);
    if (!entry || entry->State != 0)
        return TRewrite::NotWritten;
    const qint32 folderId = entry->ParentId;
    int errorCode = 0;
    qint32 size = 0;
    // A save whose last answer was lost may have left the new message
    // whole beside the old: saved again, that one is taken, not written
    // a second time.
    if (const TUnfinishedEntry cut = WriteInDoubtOf(folderId, description, details, body, numbers); cut.Id != 0) {
        qint32 lies = 0;
        const TWrittenMessage held = FindWrittenMessage(cut, lies);
        if (held == TWrittenMessage::Unknown)
            return TRewrite::InDoubt;
        ForgetWriteInDoubt(cut.Id);
        if (held == TWrittenMessage::Waiting) {
            newId = cut.Id;
            return TakeRewritten(*entry, newId, body, description, details, numbers, size);
        }
    }
    if (!CreateShortMessage(folderId, false, unicode, deliveryReport, validity, numbers, names, body, centreNumber,
                            centreName, details, description, errorCode, newId, size)) {
        if (errorCode == 7)
            return TRewrite::InDoubt;
        // What the new entry got of the text goes (now, or at the next
        // connection); the old message stays as it was.
        TakeBackHalfMadeEntry(newId, folderId);
        newId = 0;
        return TRewrite::NotWritten;
    }
    return TakeRewritten(*entry, newId, body, description, details, numbers, size);
}

TRewrite T7650Messages::TakeRewritten(TMessageData &old, qint32 newId, const QString &body,
                                      const QString &description, const QString &details,
                                      const QStringList &numbers, qint32 size)
{
    TMessageData *entry = &old;
    const qint32 id = entry->Message.Id;
    const qint32 folderId = entry->ParentId;
    // A connection since the cut may have listed the new one: the tree's
    // entry becomes it, and is the one entry of it.
    if (TMessageData *listed = FindEntry(newId); listed && listed != entry)
        DeleteEntryTree(listed);
    // A removal whose answer was lost is told by the folder's listing while
    // the line stands; without the line the tree takes the new message and
    // the folder is read again at the next connection, which lists the old
    // once more if the phone kept it.
    const int removal = DeleteEntryForGood(id, folderId);
    const bool oldKept = removal != msgStatusOk && removal != msgNoReply;
    std::unique_ptr<TMessageData> record;
    const bool read = LinkAlive() && ReadEntry(newId, record) == msgStatusOk && record;
    if (oldKept) {
        // Both stand on the phone: the list shows both.
        if (read) {
            AddOrUpdateEntry(std::move(record), true);
            if (TMessageData *folder = FindEntry(folderId)) {
                folder->Children.AddUnique(newId);
                folder->ChildCount = quint16(folder->Children.Count());
            }
        } else {
            ReadAgainAtConnection(folderId);
        }
        return TRewrite::OldKept;
    }
    // The tree's entry (which the windows point at) becomes the new one.
    entry->Message.Id = newId;
    ReindexEntries();
    MoveEntryLocal(id, folderId, newId, folderId);
    if (read) {
        record->Message.LocalFile = entry->Message.LocalFile;
        entry->Message = record->Message;
    } else {
        entry->Message.Body = body;
        entry->Message.Description = description;
        entry->Message.Details = details;
        entry->Message.ToList = numbers;
        entry->Message.Size = size;
        ReadAgainAtConnection(folderId);
    }
    entry->Saved = false;
    return TRewrite::Rewritten;
}
