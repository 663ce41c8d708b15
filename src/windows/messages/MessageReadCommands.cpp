/*
 * Carries out the read commands of the messages window: it asks the phone for messages and files
 * and puts what comes back into the message store. The click handlers choose the entries and pass
 * them to one of three loops, for whole messages, for attachment files or for listed parts. A loop
 * starts only after Connected() has held, keeps a TReadSession for its length, reports to the
 * progress window and stops when the link goes. Downloads serve events and the store may change
 * meanwhile, so entries are found again by id before their content is loaded. The focused message
 * or part is shown again once the session has ended.
 */
#include "windows/messages/MessageReadCommands.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessagesContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>

#include <memory>

namespace {

// The context of this file's texts in the language files.
struct ReadCommandTexts
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
};

QString MessagesLine(int done, int count)
{
    return ReadCommandTexts::tr("Reading messages (%1 of %2)").arg(done).arg(count);
}

QString AttachmentLine(int done, int count)
{
    return ReadCommandTexts::tr("Attachment (%1 of %2)").arg(done).arg(count);
}

// The shell's lock, the hourglass and the progress window for one read; all
// three go back on every way out, a lost link or a thrown error included.
class TReadSession
{
public:
    // The reading flag goes up first and the destructor undoes the steps in reverse, so the flag
    // falls last, when the window, the lock and the cursor are already back.
    explicit TReadSession(IMessagesContext &context) : context_(context)
    {
        context_.SetReading(true);
        // Qt stacks override cursors, so this call needs exactly one restore; the class cannot be
        // copied, as a copy would restore twice.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        context_.Shell().BeginBusy(true);
        context_.ReadProgress().Show();
    }
    ~TReadSession()
    {
        context_.ReadProgress().Hide();
        context_.Shell().EndBusy();
        QApplication::restoreOverrideCursor();
        context_.SetReading(false);
    }
    TReadSession(const TReadSession &) = delete;
    TReadSession &operator=(const TReadSession &) = delete;

private:
    IMessagesContext &context_;
};

// Keeps the begin and end of list changes paired on every way out. ReadMessages declares it after
// the session, so it is destroyed first and the list changes close while the session still holds.
class TListChanges
{
public:
    explicit TListChanges(IMessagesContext &context) : context_(context) { context_.BeginListChanges(); }
    ~TListChanges() { context_.EndListChanges(); }
    TListChanges(const TListChanges &) = delete;
    TListChanges &operator=(const TListChanges &) = delete;

private:
    IMessagesContext &context_;
};

// Accepts null, so the result of a failed lookup can be passed straight in.
bool IsAttachment(const TMessageData *entry)
{
    return entry && entry->Message.GetEntryKind() == mekAttachment;
}

// Stores a fresh read of an entry and answers the tree's entry, its folder
// kind worked out again (a fresh record knows none).
TMessageData *StoreRead(T7650Messages &messages, std::unique_ptr<TMessageData> record)
{
    // The record is given away here and must not be used afterwards; callers go on with the
    // returned pointer, which can be null.
    TMessageData *stored = messages.GetEntry(messages.AddOrUpdateEntry(std::move(record), true));
    if (stored)
        stored->FolderKind = quint8(messages.GetFolderKind(*stored));
    return stored;
}

} // namespace

// Callers dereference ShownMessages() on the strength of this check, so it has to stay ahead of
// every read loop.
bool TMessageReadCommands::Connected() const
{
    const IPhone *phone = context_.ShownPhone();
    return phone && phone->IsConnected() && context_.ShownMessages();
}

// Without a shown phone the answer is false, not an error.
bool TMessageReadCommands::SonyEricssonRoute() const
{
    const IPhone *phone = context_.ShownPhone();
    return phone && IsSonyEricssonModel(phone->GetModelNumber());
}

void TMessageReadCommands::LoadPartContent(const TMessageData &entry)
{
    const QString path = entry.Message.LocalFile;
    if (path.isEmpty())
        return;
    QFile file(path);
    // A file that is gone or cannot be opened leaves the content loaded earlier untouched; an
    // empty file replaces it with empty content.
    if (file.exists() && file.open(QIODevice::ReadOnly))
        context_.SetPartContent(entry.Message.Id, file.readAll());
}

// Reads each message, then its children, then the files of the attachments found among them.
// Attachments are collected before the first download so that their total is known for the
// progress text. A message that fails is passed over and the next one is tried.
void TMessageReadCommands::ReadMessages(const QList<TMessageData *> &list)
{
    if (list.isEmpty() || !Connected())
        return;
    T7650Messages &messages = *context_.ShownMessages();
    IMessageReadProgress &progress = context_.ReadProgress();
    const int count = int(list.size());
    {
        // The inner block ends the session before the closing calls of the method, so the focused
        // message is shown with the lock and the reading flag already released.
        TReadSession session(context_);
        TListChanges changes(context_);
        progress.SetOverall(MessagesLine(0, count), 0, count);
        progress.SetCurrentPosition(0);
        const bool fileSystemRoute = SonyEricssonRoute();
        int k = 0;
        for (TMessageData *listed : list) {
            if (!listed)
                continue;
            // A read ends once the link has gone: every further request
            // would fail the same way.
            if (!messages.IsConnected())
                break;
            // Null entries are not counted, though they are part of the total. For the second of
            // three messages the overall bar stands at 1 while its files load and at 2 when it is
            // done.
            ++k;
            const qint32 id = listed->Message.Id;
            std::unique_ptr<TMessageData> record;
            const int status = messages.ReadEntry(id, record);
            if (status == msgStatusNewCommands) {
                // The phone does not know the message any more: it stays
                // only on the computer and leaves its folder.
                listed->SetState(1);
                listed->Modified = true;
                listed->Saved = false;
                if (TMessageData *parent = messages.FindEntry(listed->ParentId)) {
                    parent->Children.Remove(id);
                    // Taken from the list after the removal, so the stored count and the child
                    // list agree.
                    parent->ChildCount = quint16(parent->Children.Count());
                    parent->Modified = true;
                    parent->Saved = false;
                }
                context_.RepaintMessage(listed);
                continue;
            }
            // A time-out, a busy phone or a lost link says nothing of the
            // message: it stays as it was.
            if (status != msgStatusOk)
                continue;
            // The phone has just delivered this message, so it gets state 0, against the 1 set
            // above for one it no longer knows.
            record->State = 0;
            TMessageData *message = StoreRead(messages, std::move(record));
            if (!message)
                continue;
            QList<qint32> attachments;
            // The ids are copied before the loop, because the loop itself stores entries in the
            // same tree.
            const QList<qint32> children = message->Children.Values();
            for (qint32 childId : children) {
                std::unique_ptr<TMessageData> childRecord;
                TMessageData *child = nullptr;
                if (messages.ReadEntry(childId, childRecord) == msgStatusOk) {
                    childRecord->State = 0;
                    child = StoreRead(messages, std::move(childRecord));
                } else {
                    // When the child cannot be read now, the copy already in the store serves, so
                    // its attachments are still found.
                    child = messages.FindEntry(childId);
                }
                if (!child)
                    continue;
                const int kind = child->Message.GetEntryKind();
                if (kind == mekFolder) {
                    // Attachments may lie one level deeper, in a folder below the message. Parts
                    // the store already holds are taken as they are; only unknown ones are asked
                    // of the phone.
                    for (qint32 partId : child->Children.Values()) {
                        TMessageData *part = messages.FindEntry(partId);
                        if (!part) {
                            std::unique_ptr<TMessageData> partRecord;
                            if (messages.ReadEntry(partId, partRecord) == msgStatusOk) {
                                partRecord->State = 0;
                                part = StoreRead(messages, std::move(partRecord));
                            }
                        }
                        // An id is listed once even if it turns up both directly and in a folder;
                        // otherwise its file would be fetched twice and the total would be too
                        // high.
                        if (IsAttachment(part) && !attachments.contains(partId))
                            attachments.append(partId);
                    }
                } else if (kind == mekAttachment && !attachments.contains(childId)) {
                    attachments.append(childId);
                }
            }
            int a = 0;
            for (qint32 partId : std::as_const(attachments)) {
                // Counted before the entry is checked, so after the loop the number equals the
                // size of the list, and the closing text reads 3 of 3 even if one was passed over.
                ++a;
                TMessageData *part = messages.FindEntry(partId);
                if (!IsAttachment(part))
                    continue;
                // For the first of three attachments in message 2 of 5, the text shows both counts
                // with a blank line between them, and the bar stands at 1 of 5.
                progress.SetOverall(MessagesLine(k, count) + QStringLiteral("\n\n")
                                        + AttachmentLine(a, int(attachments.size())),
                                    k - 1, count);
                progress.SetCurrentPosition(0);
                progress.ServeEvents();
                messages.DownloadEntryFiles(messages.IndexOfEntry(part), false, fileSystemRoute,
                                            progress.PartProgress());
                // The serving above may have let the tree change.
                if (TMessageData *loaded = messages.FindEntry(partId))
                    LoadPartContent(*loaded);
            }
            context_.RepaintMessage(listed);
            // Also reached without attachments, where the second count reads 0 of 0. The bar now
            // takes in the finished message.
            progress.SetOverall(MessagesLine(k, count) + QStringLiteral("\n\n")
                                    + AttachmentLine(a, int(attachments.size())),
                                qMin(k, count), count);
            progress.SetCurrentPosition(0);
            progress.ServeEvents();
        }
    }
    context_.ShowFocusedMessage();
    context_.UpdateCommands();
    context_.UpdateCounts();
}

// Fetches files only and does not read the messages themselves again. Entries that are no
// attachments are skipped without moving the counter; the caller in this file has already filtered
// them out.
void TMessageReadCommands::ReadAttachmentFiles(const QList<TMessageData *> &entries)
{
    if (entries.isEmpty() || !Connected())
        return;
    T7650Messages &messages = *context_.ShownMessages();
    IMessageReadProgress &progress = context_.ReadProgress();
    const int count = int(entries.size());
    {
        TReadSession session(context_);
        const bool fileSystemRoute = SonyEricssonRoute();
        int counter = 1;
        progress.SetOverall(MessagesLine(counter, count), 0, count);
        for (TMessageData *entry : entries) {
            if (!IsAttachment(entry))
                continue;
            if (!messages.IsConnected())
                break;
            progress.SetOverall(MessagesLine(counter, count), counter, count);
            progress.ServeEvents();
            const qint32 id = entry->Message.Id;
            const int index = messages.IndexOfEntry(entry);
            if (index >= 0)
                messages.DownloadEntryFiles(index, false, fileSystemRoute, progress.PartProgress());
            if (TMessageData *loaded = messages.FindEntry(id))
                LoadPartContent(*loaded);
            ++counter;
        }
        // After a full run the counter is one past the end: four files leave it at 5, and the
        // minimum brings text and bar back to 4 of 4.
        progress.SetOverall(MessagesLine(qMin(counter, count), count), qMin(counter, count), count);
    }
    context_.ShowFocusedMessage();
    context_.UpdateCommands();
}

void TMessageReadCommands::ReadSelectedBodyItemClick()
{
    const QList<TMessageData *> selected = context_.SelectedMessages();
    if (selected.isEmpty())
        return;
    // An open cell editor is closed before the read starts to change the list.
    context_.EndCellEdit();
    QList<TMessageData *> toRead;
    for (TMessageData *message : selected) {
        // Messages marked as deleted are not read. If nothing else was selected, the list stays
        // empty and ReadMessages returns at once.
        if (message && !message->MarkedDeleted)
            toRead.append(message);
    }
    ReadMessages(toRead);
}

// Page 0 collects attachments from the whole store and fetches their files; other pages read the
// listed messages completely. Either way the matching list is filled again, even when the read
// returned early because the phone was not connected.
void TMessageReadCommands::ReadAllMessagesItemClick()
{
    if (context_.ShownPage() == 0) {
        T7650Messages *messages = context_.ShownMessages();
        if (!messages)
            return;
        QList<TMessageData *> attachments;
        for (int i = 0; i < messages->GetCount(); ++i) {
            if (TMessageData *entry = messages->GetEntry(i); IsAttachment(entry))
                attachments.append(entry);
        }
        ReadAttachmentFiles(attachments);
        context_.FillFolders(true);
    } else {
        // The selection only decides whether to go on; the messages read are taken from the whole
        // list below.
        if (context_.SelectedMessages().isEmpty())
            return;
        context_.EndCellEdit();
        QList<TMessageData *> toRead;
        for (TMessageData *message : context_.ListedMessages()) {
            if (message && !message->MarkedDeleted)
                toRead.append(message);
        }
        ReadMessages(toRead);
        context_.FillMessages(true);
    }
    context_.FocusMessageList();
}

void TMessageReadCommands::ReadCurrentMessageItemClick()
{
    context_.EndCellEdit();
    TMessageData *message = context_.FocusedMessage();
    if (!message || message->MarkedDeleted)
        return;
    ReadMessages({message});
    context_.FocusMessage(message);
}

// Both callers have checked the connection and that there are parts. With countBefore the progress
// moves ahead of each download: three parts show 1, 2 and 3 at bar positions 0, 1 and 2. Without
// it the progress moves afterwards: the first finished part gives text 2 at position 1, the last
// gives text 3 at position 3.
void TMessageReadCommands::DownloadParts(const QList<TMessageData *> &parts, bool countBefore, bool fileSystemRoute)
{
    T7650Messages &messages = *context_.ShownMessages();
    IMessageReadProgress &progress = context_.ReadProgress();
    const int count = int(parts.size());
    {
        TReadSession session(context_);
        int counter = countBefore ? 0 : 1;
        // The opening text names part 1 in both modes, although the counter starts at 0 when
        // counting before.
        progress.SetOverall(MessagesLine(qMax(counter, 1), count), 0, count);
        for (TMessageData *part : parts) {
            if (!messages.IsConnected())
                break;
            if (countBefore) {
                ++counter;
                progress.SetOverall(MessagesLine(counter, count), counter - 1, count);
                progress.ServeEvents();
            }
            const qint32 id = part->Message.Id;
            // The download runs only while the store still answers this very entry for the id.
            if (messages.FindEntry(id) == part)
                messages.DownloadEntryFiles(messages.IndexOfEntry(part), false, fileSystemRoute,
                                            progress.PartProgress());
            // Looked up once more, because the progress callback serves events during the download
            // and the entry may have been replaced or removed.
            if (TMessageData *loaded = messages.FindEntry(id)) {
                LoadPartContent(*loaded);
                context_.RepaintPart(loaded);
            }
            if (!countBefore) {
                ++counter;
                progress.SetOverall(MessagesLine(qMin(counter, count), count), counter - 1, count);
                progress.ServeEvents();
            }
        }
    }
    context_.ShowFocusedPart();
    context_.UpdateCommands();
}

void TMessageReadCommands::ReadSelectedFilesItemClick()
{
    const QList<TMessageData *> parts = context_.SelectedParts();
    if (parts.isEmpty() || !Connected())
        return;
    DownloadParts(parts, false, SonyEricssonRoute());
}

void TMessageReadCommands::ReadAllFilesItemClick()
{
    const QList<TMessageData *> parts = context_.PartEntries();
    if (parts.isEmpty() || !Connected())
        return;
    // Needs no null test, as Connected() has just found a phone.
    const IPhone *phone = context_.ShownPhone();
    DownloadParts(parts, true, IsSymbian9Model(phone->GetModelNumber()));
}

// Reading needs the connection, saving does not. Saving is judged by the first selected part
// alone, which must have both a local file name and loaded content.
TFilesPopupState TMessageReadCommands::FilesPopupMenuPopup() const
{
    TFilesPopupState state;
    const bool connected = Connected();
    const QList<TMessageData *> selected = context_.SelectedParts();
    const bool listed = !context_.PartEntries().isEmpty();
    state.ReadSelected = connected && !selected.isEmpty();
    state.ReadAll = connected && listed;
    if (listed && !selected.isEmpty() && selected.first()) {
        const TMessageData &first = *selected.first();
        state.SaveAs = !first.Message.LocalFile.isEmpty() && !context_.PartContent(first.Message.Id).isEmpty();
    }
    return state;
}
