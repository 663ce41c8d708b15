#include "windows/messages/MessageBackupCommands.h"

#include "link/core/DateTimeValue.h"
#include "link/copies/EntryCopies.h"
#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/store/CacheSaves.h"
#include "services/messages/files/MessageBackup.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/MessageRestoreRules.h"
#include "windows/messages/MessagesActionRules.h"
#include "windows/messages/MoveMsgUnit.h"
#include "windows/messages/SMSRecipients.h"

#include <QApplication>
#include <QCollator>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

namespace {

// The messages a report of those not restored names one by one; a lost
// link can leave thousands.
constexpr qsizetype NotRestoredNamed = 20;

// The messages on the list of half-made work, not the folders it keeps.
qsizetype UnfinishedMessageCount(const T7650Messages &messages)
{
    const QList<T7650Messages::TUnfinishedEntry> &entries = messages.UnfinishedEntries();
    return std::count_if(entries.cbegin(), entries.cend(), [](const T7650Messages::TUnfinishedEntry &entry) {
        return entry.Kind != T7650Messages::TUnfinishedKind::Folder;
    });
}

bool IsRestoreFolderEntry(const TMessageData &entry)
{
    const int kind = entry.Message.GetEntryKind();
    return kind == mekFolder || (kind == mekService && entry.Message.Id == msgLocalServiceId);
}

// The busy phase of one restore step: the main window locked (its trees
// not), the hourglass, both undone on every way out.
class TRestoreBusy
{
public:
    explicit TRestoreBusy(IShellHost &shell) : shell_(shell)
    {
        shell_.BeginBusy(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TRestoreBusy()
    {
        QApplication::restoreOverrideCursor();
        shell_.EndBusy();
    }
    TRestoreBusy(const TRestoreBusy &) = delete;
    TRestoreBusy &operator=(const TRestoreBusy &) = delete;

private:
    IShellHost &shell_;
};

// One restore from its file to its last message: the window is not idle,
// so the section switch leaves it in place, and the progress window goes
// on every way out.
class TRestoreRun
{
public:
    explicit TRestoreRun(IMessagesContext &context) : context_(context) { context_.SetReading(true); }
    ~TRestoreRun()
    {
        context_.ReadProgress().Hide();
        context_.SetReading(false);
    }
    TRestoreRun(const TRestoreRun &) = delete;
    TRestoreRun &operator=(const TRestoreRun &) = delete;

private:
    IMessagesContext &context_;
};

// The wait for a backup file: the window is not idle, so the section
// switch leaves it in place until the file is written.
class TBackupSaveRun
{
public:
    explicit TBackupSaveRun(IMessagesContext &context) : context_(context) { context_.SetReading(true); }
    ~TBackupSaveRun() { context_.SetReading(false); }
    TBackupSaveRun(const TBackupSaveRun &) = delete;
    TBackupSaveRun &operator=(const TBackupSaveRun &) = delete;

private:
    IMessagesContext &context_;
};

// The stored messages a restore of the folder writes, unless the phone
// holds them already: its short messages not marked deleted.
QList<const TMessageData *> RestorableMessages(const T7650Messages &stored, qint32 storedFolderId)
{
    QList<const TMessageData *> messages;
    for (int i = 0; i < stored.GetCount(); ++i) {
        const TMessageData *entry = stored.GetEntry(i);
        if (entry->ParentId != storedFolderId || entry->Message.GetMtmKind() != mmkSms
            || entry->Message.GetEntryKind() != mekMessage)
            continue;
        if (entry->FolderKind == mfkDeleted || entry->MarkedDeleted)
            continue;
        messages.append(entry);
    }
    return messages;
}

void ServeEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TMessageBackupCommands::TMessageBackupCommands(IMessageOpenContext &context, IMessageBackupHooks &hooks)
    : Pause(ServeEventsFor), context_(context), hooks_(hooks)
{
    SaveBackupDialog.Kind = TFileDialogSetup::Save;
    SaveBackupDialog.DefaultExt = QStringLiteral("qsb");
    SaveBackupDialog.OverwritePrompt = true;
    SaveBackupDialog.MustExist = true;
    OpenRestoreDialog.Kind = TFileDialogSetup::Open;
    OpenRestoreDialog.DefaultExt = QStringLiteral("qsb");
}

QString TMessageBackupCommands::BackupFilter()
{
    // Made as the dialog opens: the commands are made with the window, and
    // the language may change while it stays.
    return tr("Kestar sms backup file (*.qsb)|*.qsb");
}

// ---- backup -----------------------------------------------------------------------------

void TMessageBackupCommands::BackupItemClick()
{
    const T7650Messages *messages = context_.ShownMessages();
    if (!messages)
        return;
    IShellHost &shell = context_.Shell();
    SaveBackupDialog.FileName.clear();
    SaveBackupDialog.Filter = BackupFilter();
    const QStringList chosen = ExecSaveDialog(context_.Window(), SaveBackupDialog, shell.Services().FileDialog);
    if (chosen.isEmpty())
        return;
    // The entries are taken here and their lines made and written on the
    // save worker: a phone's thousands of messages take longer to format
    // than one pass of the event loop may. The window stays while it waits.
    const TMessagesBackupSnapshot entries = TakeMessagesBackup(*messages);
    const QString lacking = NotReadReport(*messages);
    const TBackupSaveRun run(context_);
    QString error;
    const bool saved = Zandrel::RunCacheSave(
        [entries, fileName = chosen.first()](QString *why) { return SaveMessagesBackup(entries, fileName, why); },
        &error);
    if (!saved)
        shell.ShowMessageBox(QMessageBox::Critical, tr("Error creating backup file") + error, QMessageBox::Ok);
    else if (!lacking.isEmpty())
        shell.ShowMessageBox(QMessageBox::Warning, lacking, QMessageBox::Ok);
    else
        shell.ShowMessageBox(QMessageBox::Information, tr("Backup file is created successfully"), QMessageBox::Ok);
}

QString TMessageBackupCommands::NotReadReport(const T7650Messages &messages)
{
    const QList<T7650Messages::TEntryNotRead> &notRead = messages.EntriesNotRead();
    if (notRead.isEmpty())
        return QString();
    const auto folderName = [&messages](qint32 id) {
        const TMessageData *folder = messages.FindEntry(id);
        return folder ? folder->Message.Details : QString();
    };
    // Not in the file at all, and in it only as an earlier read left it.
    QStringList missing;
    QStringList former;
    for (const T7650Messages::TEntryNotRead &note : notRead) {
        const TMessageData *held = messages.FindEntry(note.Id);
        const int kind = held ? held->Message.GetEntryKind() : mekNone;
        QString line;
        if (note.Id == msgRootId || note.Id == msgLocalServiceId)
            line = tr("The phone's list of message folders");
        else if (kind == mekService || kind == mekFolder)
            line = tr("\"%1\" folder and what it holds").arg(held->Message.Details);
        else if (note.Description.isEmpty() && note.Details.isEmpty())
            line = tr("\"%1\" folder: a message the phone did not describe").arg(folderName(note.FolderId));
        else
            line = tr("\"%1\" folder: %2, %3: %4")
                       .arg(folderName(note.FolderId), MessageDateText(DecodeDateTime(note.Date)), note.Details,
                            note.Description);
        (held ? former : missing).append(line);
    }
    // A folder read the link cut off can leave thousands.
    constexpr qsizetype Named = 20;
    const auto named = [](const QString &heading, const QStringList &lines) {
        QString text = heading + QStringLiteral("\n\n") + lines.mid(0, Named).join(QLatin1Char('\n'));
        if (lines.size() > Named)
            text += QLatin1Char('\n') + tr("... and %1 more").arg(lines.size() - Named);
        return text;
    };
    QStringList parts{tr("Backup file is created, but the last read could not bring everything from the phone.")};
    if (!missing.isEmpty())
        parts << named(tr("%1 item(s) could not be read from the phone and are not in the backup:").arg(missing.size()),
                       missing);
    if (!former.isEmpty())
        parts << named(tr("%1 item(s) could not be read again; the backup holds them as an earlier read left them:")
                           .arg(former.size()),
                       former);
    return parts.join(QStringLiteral("\n\n"));
}

// ---- the folder picker ------------------------------------------------------------------

void TMessageBackupCommands::AddRestoreFolderNode(TMoveMsgForm &picker, const T7650Messages &stored,
                                                  const TMessageData &folder, QTreeWidgetItem *parentRow,
                                                  bool uiqPhone, QSet<qint32> &shown)
{
    // A folder listed by two folders gets one row, as in the phone tree.
    if (shown.contains(folder.Message.Id))
        return;
    shown.insert(folder.Message.Id);
    QTreeWidgetItem *row = nullptr;
    if (IsRestorableFolder(folder, uiqPhone)) {
        row = picker.AddFolder(parentRow, folder, &stored, true);
        row->setFlags(row->flags() | Qt::ItemIsAutoTristate);
    }
    QList<const TMessageData *> children;
    for (qint32 id : folder.Children.Values()) {
        const TMessageData *child = stored.FindEntry(id);
        if (child && child != &folder && IsRestoreFolderEntry(*child) && !child->Message.Details.trimmed().isEmpty())
            children.append(child);
    }
    if (folder.Message.Id == msgMyFoldersId) {
        QCollator collator;
        std::stable_sort(children.begin(), children.end(), [&](const TMessageData *a, const TMessageData *b) {
            return collator.compare(a->Message.Details, b->Message.Details) < 0;
        });
    }
    // A folder without a row leaves its subfolders where it would stand.
    for (const TMessageData *child : std::as_const(children))
        AddRestoreFolderNode(picker, stored, *child, row ? row : parentRow, uiqPhone, shown);
}

void TMessageBackupCommands::FillRestoreFolderTree(TMoveMsgForm &picker, const T7650Messages &stored, bool uiqPhone)
{
    QTreeWidget *tree = picker.FoldersTree();
    tree->setUpdatesEnabled(false);
    tree->clear();
    if (const TMessageData *root = stored.FindEntry(msgRootId)) {
        QSet<qint32> shown{msgRootId};
        for (qint32 id : root->Children.Values()) {
            const TMessageData *folder = stored.FindEntry(id);
            if (folder && folder != root && IsRestoreFolderEntry(*folder))
                AddRestoreFolderNode(picker, stored, *folder, nullptr, uiqPhone, shown);
        }
    }
    const QHeaderView *header = tree->header();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        (*it)->setExpanded(true);
        if (header->isSortIndicatorShown())
            (*it)->sortChildren(header->sortIndicatorSection(), header->sortIndicatorOrder());
    }
    tree->setUpdatesEnabled(true);
}

QList<TRestoreFolder> TMessageBackupCommands::CheckedRestoreFolders(const TMoveMsgForm &picker)
{
    QList<TRestoreFolder> folders;
    for (QTreeWidgetItemIterator it(picker.FoldersTree()); *it; ++it) {
        const TMessageData *folder = TMoveMsgForm::FolderOf(*it);
        if (folder && (*it)->checkState(0) != Qt::Unchecked)
            folders.append({folder->Message.Id, folder->ParentId, folder->Message.Details, 0});
    }
    return folders;
}

// ---- restore ----------------------------------------------------------------------------

void TMessageBackupCommands::RestoreButtonClick()
{
    IPhone *phone = context_.ShownPhone();
    T7650Messages *messages = context_.ShownMessages();
    if (!phone || !messages)
        return;
    IShellHost &shell = context_.Shell();
    OpenRestoreDialog.Filter = BackupFilter();
    OpenRestoreDialog.Title = tr("Restore messaging files");
    const QStringList chosen = ExecOpenDialog(context_.Window(), OpenRestoreDialog, shell.Services().FileDialog);
    if (chosen.isEmpty())
        return;
    const QString fileName = chosen.first();
    const QFileInfo file(fileName);
    if (!file.isFile() || file.suffix().toUpper() != QStringLiteral("QSB"))
        return;

    notRestored_.clear();
    mayBeWritten_.clear();
    notLooked_.clear();
    const TRestoreRun run(context_);
    IMessageReadProgress &progress = context_.ReadProgress();
    const auto fail = [&](const QString &reason) {
        progress.Hide();
        shell.ShowMessageBox(QMessageBox::Critical, tr("Error loading %1 :").arg(fileName) + reason, QMessageBox::Ok);
    };
    try {
        // The file's tree stands on its own: nothing of it reaches the
        // phone's tree but what is restored.
        T7650Messages stored;
        TMoveMsgForm picker(context_.Window());
        if (auto *ok = picker.findChild<QPushButton *>(QStringLiteral("btnOK")))
            ok->setEnabled(false);
        picker.SetCaption(TMoveMsgForm::RestoreCaption());

        const QString loading = tr("Loading stored messages...");
        progress.Show();
        progress.SetOverall(loading, 0, 0);
        QString error;
        const bool loaded = LoadMessagesBackup(stored, fileName, bmUpdate, messages->MessagesDir(),
                                               [&](int count, int position) {
                                                   progress.SetOverall(loading, position, count);
                                                   progress.ServeEvents();
                                               },
                                               &error);
        progress.Hide();
        if (!loaded) {
            fail(error);
            return;
        }
        // The phone may have gone while the file was read.
        messages = context_.ShownMessages();
        if (!messages)
            return;

        FillRestoreFolderTree(picker, stored, IsUIQModel(messages->ModelNumber));
        if (picker.exec() != QDialog::Accepted)
            return;
        QList<TRestoreFolder> folders = CheckedRestoreFolders(picker);
        RestoreFolders(folders, stored);
        for (const TRestoreFolder &folder : std::as_const(folders)) {
            if (RestoreFolderMessages(folder, stored))
                break;
        }
        progress.Hide();
        ReportNotRestored();
    } catch (const std::exception &e) {
        TraceCaughtException("MessagesForm.RestoreButtonClick");
        fail(QString::fromLocal8Bit(e.what()));
    }
}

void TMessageBackupCommands::RestoreFolders(QList<TRestoreFolder> &folders, const T7650Messages &stored)
{
    T7650Messages *messages = context_.ShownMessages();
    if (folders.isEmpty() || !messages)
        return;
    const int count = int(folders.size());
    IMessageReadProgress &progress = context_.ReadProgress();
    QList<TRestoreFolder> result;
    QList<QPair<qint32, qint32>> restored;
    {
        TRestoreBusy busy(context_.Shell());
        progress.Show();
        progress.SetOverall(tr("Restoring folders... Wait, please."), 0, count);
        const TRestoreTarget target{GetModelGeneration(messages->ModelNumber),
                                    IsUIQModel(messages->ModelNumber) || IsModel9300Or9500(messages->ModelNumber)};
        for (int i = 0; i < count; ++i) {
            TRestoreFolder folder = folders[i];
            if (IsStandardFolder(folder.StoredId)) {
                folder.PhoneId = folder.StoredId;
                result.append(folder);
                restored.append({folder.StoredId, folder.PhoneId});
                continue;
            }
            const qint32 parentId = RestoreFolderParent(target, folder.StoredParentId, restored);
            QStringList siblings;
            QList<qint32> siblingIds;
            if (const TMessageData *parent = messages->FindEntry(parentId)) {
                for (qint32 id : parent->Children.Values()) {
                    const TMessageData *child = messages->FindEntry(id);
                    if (child && child->Message.GetEntryKind() == mekFolder) {
                        siblings.append(child->Message.Details);
                        siblingIds.append(id);
                    }
                }
            }
            // The cache may not know every folder the phone holds there: a
            // twin of one it lacks would take every message again.
            std::map<qint32, std::unique_ptr<TMessageData>> unknownFolders;
            std::unique_ptr<TMessageData> parentOnPhone;
            if (messages->ReadEntry(parentId, parentOnPhone) == msgStatusOk && parentOnPhone
                && parentOnPhone->Message.Id == parentId) {
                for (qint32 id : parentOnPhone->Children.Values()) {
                    if (siblingIds.contains(id) || messages->FindEntry(id))
                        continue;
                    std::unique_ptr<TMessageData> child;
                    if (messages->ReadEntry(id, child) == msgStatusOk && child && child->Message.Id == id
                        && child->Message.GetEntryKind() == mekFolder) {
                        siblings.append(child->Message.Details);
                        siblingIds.append(id);
                        unknownFolders[id] = std::move(child);
                    }
                }
            }
            messages = context_.ShownMessages();
            if (!messages)
                break;
            // A folder of the name that holds every message already (one a
            // first restore made) takes the restore: no twin of it is made.
            // So does one a restore cut off made and left part filled, as
            // long as nothing else was put into it.
            const QList<const TMessageData *> wanted = RestorableMessages(stored, folder.StoredId);
            const TFolderPlace place = PlaceRestoredFolder(siblings, folder.Name, [&](int sibling) {
                const qint32 siblingId = siblingIds[sibling];
                if (messages->IsUnfinishedFolder(siblingId) && HoldsOnlyRestored(*messages, siblingId, wanted))
                    return true;
                // What the phone holds in it, not what the cache knows.
                std::vector<std::unique_ptr<TMessageData>> read;
                QList<const TMessageData *> held;
                if (!LookAtPhoneFolder(siblingId, read, held))
                    return false;
                const TRestoreDuplicates siblingHolds(held, siblingId);
                return std::all_of(wanted.cbegin(), wanted.cend(), [&](const TMessageData *message) {
                    return siblingHolds.Contains(*message, siblingId);
                });
            });
            messages = context_.ShownMessages();
            if (!messages)
                break;
            folder.Name = place.Name;
            if (place.Sibling >= 0) {
                folder.PhoneId = siblingIds[place.Sibling];
                // A folder of the phone's the cache did not know joins its tree.
                if (auto it = unknownFolders.find(folder.PhoneId); it != unknownFolders.end()) {
                    messages->AddOrUpdateEntry(std::move(it->second), true);
                    if (TMessageData *parent = messages->FindEntry(parentId)) {
                        if (parent->Children.IndexOf(folder.PhoneId) < 0)
                            parent->Children.Add(folder.PhoneId);
                        parent->ChildCount = quint16(parent->Children.Count());
                    }
                }
                result.append(folder);
                restored.append({folder.StoredId, folder.PhoneId});
                continue;
            }
            qint32 newId = 0;
            const int status = messages->CreateFolder(parentId, folder.Name, newId);
            // 11: the phone had the folder already and names it.
            if ((status == msgStatusOk || status == msgStatusFolderMade) && newId > 0) {
                folder.PhoneId = newId;
                result.append(folder);
                restored.append({folder.StoredId, newId});
                // A folder the tree holds already keeps its children. A new
                // one is remembered until its messages are all in it.
                if (!messages->FindEntry(newId)) {
                    messages->RememberUnfinishedFolder(newId, parentId);
                    auto entry = std::make_unique<TMessageData>();
                    entry->ParentId = parentId;
                    entry->FolderKind = mfkUserFolder;
                    entry->Message.EntryFlag2 = true;
                    entry->Message.Id = newId;
                    entry->Message.Details = folder.Name;
                    entry->Message.SetEntryKind(mekFolder);
                    messages->AddOrUpdateEntry(std::move(entry), true);
                }
                if (TMessageData *parent = messages->FindEntry(parentId)) {
                    if (parent->Children.IndexOf(newId) < 0)
                        parent->Children.Add(newId);
                    parent->ChildCount = quint16(parent->Children.Count());
                }
            } else {
                // The phone refused the folder, or the link went before its
                // answer (the folder may then stand, empty, and the next
                // restore fills it): either way its messages were not
                // restored, and the user learns which.
                for (const TMessageData *entry : wanted)
                    notRestored_.append(tr("\"%1\" folder: %2, %3: %4")
                                            .arg(folder.Name, MessageDateText(DecodeDateTime(entry->Message.Date)),
                                                 entry->Message.Details, entry->Message.Description));
            }
            progress.SetOverall(tr("Restoring folders: creating \"%1\"").arg(folder.Name), i + 1, count);
            Pause(500);
        }
        context_.FillFolders(true);
        hooks_.RefreshPhoneTree();
        folders = result;
        progress.Hide();
    }
}

QString TMessageBackupCommands::MessagesProgressText(const QString &folderName, int restored, int total) const
{
    return tr("Restoring messages to \"%1\" folder.").arg(folderName) + QLatin1Char('\n')
           + tr("Restored message (%1 of %2)").arg(restored).arg(total);
}

bool TMessageBackupCommands::LookAtPhoneFolder(qint32 folderId, std::vector<std::unique_ptr<TMessageData>> &read,
                                               QList<const TMessageData *> &held)
{
    T7650Messages *messages = context_.ShownMessages();
    std::unique_ptr<TMessageData> folder;
    if (!messages || messages->ReadEntry(folderId, folder) != msgStatusOk || !folder
        || folder->Message.Id != folderId)
        return false;
    const QList<qint32> listed = folder->Children.Values();
    const QSet<qint32> onPhone(listed.cbegin(), listed.cend());
    // The folder's listing is whole: a copy of the cache's the phone no
    // longer lists is gone from it, and one it lists is the phone's as the
    // last read saw it. The computer's own copies stay its own.
    const auto outcomeOf = [&onPhone](const TMessageData &entry) {
        TEntryCopies copies;
        copies.BoundToPhone = entry.State == 0;
        copies.OnPhone = onPhone.contains(entry.Message.Id);
        copies.ReadWhole = true;
        return ResolveCopies(copies);
    };
    const auto inFolder = [folderId](const TMessageData &entry) {
        return entry.ParentId == folderId && entry.Message.GetEntryKind() == mekMessage;
    };
    QSet<qint32> known;
    for (int i = 0; i < messages->GetCount(); ++i) {
        const TMessageData *entry = messages->GetEntry(i);
        if (inFolder(*entry) && outcomeOf(*entry) == TCopyOutcome::TakeOther)
            known.insert(entry->Message.Id);
    }
    for (qint32 id : listed) {
        if (known.contains(id))
            continue;
        std::unique_ptr<TMessageData> record;
        const int status = messages->ReadEntry(id, record);
        // Only the newer commands reach it, and this phone has not got them:
        // no read of the phone ever gives it.
        if (status == msgStatusNewCommands)
            continue;
        if (status != msgStatusOk || !record || record->Message.Id != id)
            return false;
        if (record->Message.GetEntryKind() == mekMessage)
            read.push_back(std::move(record));
        // The phone may go while a read waits.
        messages = context_.ShownMessages();
        if (!messages)
            return false;
    }
    // Taken once the reads, which serve events, are over.
    for (int i = 0; i < messages->GetCount(); ++i) {
        const TMessageData *entry = messages->GetEntry(i);
        if (!inFolder(*entry))
            continue;
        const TCopyOutcome outcome = outcomeOf(*entry);
        if (outcome == TCopyOutcome::TakeOther || outcome == TCopyOutcome::KeepNew)
            held.append(entry);
    }
    for (const auto &record : read)
        held.append(record.get());
    return true;
}

bool TMessageBackupCommands::RestoreFolderMessages(const TRestoreFolder &folder, const T7650Messages &stored)
{
    if (!context_.ShownMessages())
        return false;
    TRestoreBusy busy(context_.Shell());
    IMessageReadProgress &progress = context_.ReadProgress();
    progress.Show();
    progress.SetOverall(MessagesProgressText(folder.Name, 0, 0), 0, 0);
    // The cache may know the phone in part only (a read cut off, or none
    // since it connected): what the phone holds is looked at, not guessed.
    std::vector<std::unique_ptr<TMessageData>> read;
    QList<const TMessageData *> held;
    const QList<const TMessageData *> restorable = RestorableMessages(stored, folder.StoredId);
    if (!restorable.isEmpty() && !LookAtPhoneFolder(folder.PhoneId, read, held)) {
        for (const TMessageData *entry : restorable)
            notLooked_.append(tr("\"%1\" folder: %2, %3: %4")
                                  .arg(folder.Name, MessageDateText(DecodeDateTime(entry->Message.Date)),
                                       entry->Message.Details, entry->Message.Description));
        return false;
    }
    if (!context_.ShownMessages())
        return true;
    QList<const TMessageData *> picked;
    {
        const TRestoreDuplicates phoneHolds(held, folder.PhoneId);
        for (const TMessageData *entry : restorable) {
            if (!phoneHolds.Contains(*entry, folder.PhoneId))
                picked.append(entry);
        }
    }
    const int count = int(picked.size());
    progress.SetOverall(MessagesProgressText(folder.Name, 0, count), 0, count);
    const qsizetype leftOutBefore = notRestored_.size() + mayBeWritten_.size();
    const bool cancelled = RestoreMessages(picked, folder.Name, folder.PhoneId);
    // A folder this restore made is done with once it holds every message;
    // until then the next restore goes on filling it.
    T7650Messages *phoneMessages = context_.ShownMessages();
    if (!cancelled && phoneMessages && notRestored_.size() + mayBeWritten_.size() == leftOutBefore)
        phoneMessages->ForgetUnfinishedFolder(folder.PhoneId);
    return cancelled;
}

bool TMessageBackupCommands::RestoreMessages(const QList<const TMessageData *> &picked, const QString &folderName,
                                             qint32 targetId)
{
    T7650Messages *messages = context_.ShownMessages();
    if (picked.isEmpty() || !messages) {
        Pause(300);
        return false;
    }
    // A half a cut restore left, not settled at the connection (a read
    // failed then), is settled now while the line stands: the message is
    // then written once, or told whole, rather than told unsure again.
    if (messages->IsConnected())
        messages->TakeBackUnfinishedEntries();
    IMessageReadProgress &progress = context_.ReadProgress();
    const int count = int(picked.size());
    const auto listInTarget = [&](qint32 id) {
        if (TMessageData *target = messages->FindEntry(targetId)) {
            if (target->Children.IndexOf(id) < 0)
                target->Children.Add(id);
            target->ChildCount = quint16(target->Children.Count());
        }
    };
    for (int i = 0; i < count; ++i) {
        const TMessageData &message = *picked[i];
        const TBasicMessage &m = message.Message;
        if (message.State == 1) {
            // Only on the computer before: it stays a local copy, now in the
            // folder it was restored to.
            auto copy = std::make_unique<TMessageData>();
            copy->Message = m;
            copy->ParentId = targetId;
            copy->SetState(1);
            copy->Downloaded = message.Downloaded;
            copy->FolderKind = quint8(messages->GetFolderKind(*copy));
            messages->AddOrUpdateEntry(std::move(copy), false);
            listInTarget(m.Id);
        } else if (messages->HasUnsettledHalfOf(targetId, m.Description, m.Details, m.Body)) {
            // A cut restore left a half of this message that no connection
            // has settled yet: written again, the phone could hold it twice.
            mayBeWritten_.append(tr("\"%1\" folder: %2, %3: %4")
                                     .arg(folderName, MessageDateText(DecodeDateTime(m.Date)), m.Details,
                                          m.Description));
        } else {
            const TRecipients recipients = SplitAddresses(m.ToList);
            int errorCode = 0;
            qint32 newId = 0;
            qint32 size = 0;
            // A message counts as restored once every step and its reading
            // back went through; the phone's copy is then listed as it is.
            std::unique_ptr<TMessageData> entry;
            const qsizetype unfinishedBefore = UnfinishedMessageCount(*messages);
            const bool restored =
                messages->RestoreShortMessage(targetId, m.UnreadFlag, false, false, NeedsUnicode(m.Body), m.Date,
                                              m.SendingState, recipients.Numbers, recipients.Names, QString(),
                                              QString(), m.Body, m.Details, m.Description, m.From, errorCode,
                                              newId, size)
                && messages->ReadEntry(newId, entry) == msgStatusOk && entry;
            if (restored) {
                messages->AddOrUpdateEntry(std::move(entry), true);
                listInTarget(newId);
            } else {
                // Left out whole: what the phone made before the refused or
                // cut step would stay unlisted, wrongly dated, and be written
                // again by the next restore. Without the link it goes at the
                // next connection.
                messages->TakeBackHalfMadeEntry(newId, targetId);
                const QString line = tr("\"%1\" folder: %2, %3: %4")
                                         .arg(folderName, MessageDateText(DecodeDateTime(m.Date)), m.Details,
                                              m.Description);
                // With the link gone, a step may have been carried out whose
                // answer was lost, the last one too: the message is checked
                // at the next connection, which keeps it when it is whole.
                if (!messages->IsConnected() && UnfinishedMessageCount(*messages) > unfinishedBefore)
                    mayBeWritten_.append(line);
                else
                    notRestored_.append(line);
            }
        }
        progress.SetOverall(MessagesProgressText(folderName, i + 1, count), i + 1, count);
        progress.ServeEvents();
        // Serving events may have taken the phone away.
        messages = context_.ShownMessages();
        if (!messages)
            return true;
        if (context_.ShownPage() == 0)
            context_.FillFolders(true);
        else if (hooks_.FocusNewMessages())
            context_.FillMessages(false);
        context_.UpdateFolderNode(targetId);
        if (hooks_.ProgressCancelled())
            return true;
    }
    Pause(300);
    return false;
}

void TMessageBackupCommands::ReportNotRestored()
{
    const auto named = [](const QString &heading, const QStringList &lines) {
        QString text = heading + QStringLiteral("\n\n") + lines.mid(0, NotRestoredNamed).join(QLatin1Char('\n'));
        if (lines.size() > NotRestoredNamed)
            text += QLatin1Char('\n') + tr("... and %1 more").arg(lines.size() - NotRestoredNamed);
        return text;
    };
    QStringList parts;
    if (!notRestored_.isEmpty())
        parts << named(tr("%1 message(s) could not be written to the phone and were not restored:")
                           .arg(notRestored_.size()),
                       notRestored_);
    if (!notLooked_.isEmpty())
        parts << named(tr("%1 message(s) were not restored: the phone did not let the restore see whether it "
                          "holds them already:")
                           .arg(notLooked_.size()),
                       notLooked_);
    if (!mayBeWritten_.isEmpty())
        parts << named(tr("%1 message(s) may have been written to the phone before the connection was lost. They are "
                          "checked at the next connection: a message found whole is kept, one found half-made is "
                          "taken back and can be restored again:")
                           .arg(mayBeWritten_.size()),
                       mayBeWritten_);
    notRestored_.clear();
    mayBeWritten_.clear();
    notLooked_.clear();
    if (!parts.isEmpty())
        context_.Shell().ShowMessageBox(QMessageBox::Warning, parts.join(QStringLiteral("\n\n")), QMessageBox::Ok);
}
