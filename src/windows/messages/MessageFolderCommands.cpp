/*
 * Creates, deletes, renames, describes and opens the folders of the messages window. The commands
 * work on the focused folder, ask the user in a dialog or box, and then send the request through
 * the message service. Creating and renaming change the local tree only after the phone has
 * agreed. Ids and names are copied out early, because an entry may be gone once a request returns.
 * A new folder's name is checked against its siblings, a changed one against the whole tree.
 */
#include "windows/messages/MessageFolderCommands.h"

#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/ShellHost.h"
#include "windows/messages/MessageRowOperations.h"
#include "windows/messages/MsgProperties.h"
#include "shell/NewFolderUnit.h"
#include "shell/RenameFolderUnit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <memory>

namespace {

// The phone's answers to deleting a folder that have boxes of their own.
constexpr quint8 DeleteNeedsNetwork = 253;
// Like the value above, looked at only when a folder deletion has failed; other values end in the
// box for an unknown error.
constexpr quint8 DeleteFolderMissing = 254;

// Restores the arrow however the command ends.
class TWaitCursor
{
public:
    // Qt stacks override cursors, so each one set needs exactly one restore. Copying is barred
    // because a copy would restore a second time.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// No phone counts as not connected.
bool PhoneConnected(const IMessageFolderContext &context)
{
    return context.ShownPhone() && context.ShownPhone()->IsConnected();
}

} // namespace

// Works from the last digit to the first and puts a space before every third one counted from the
// right. In "12345" the digit 3 has i = 2, and (5 - 2) % 3 is 0, so the result is "12 345".
// Expects digits only, as a sign would be counted like a digit; an empty string stays empty.
QString FormatDigitGroups(const QString &digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        grouped.prepend(digits.at(i));
        if ((digits.size() - i) % 3 == 0)
            grouped.prepend(QLatin1Char(' '));
    }
    return grouped;
}

// Looks at direct children that are folders, so the same name on a message or deeper in the tree
// is no clash. An unknown parent, or a child id without an entry, counts as no match. The
// comparison is exact, including upper and lower case.
bool ChildFolderExists(const T7650Messages &messages, const QString &name, qint32 parentId)
{
    const TMessageData *parent = messages.FindEntry(parentId);
    if (!parent)
        return false;
    for (qint32 id : parent->Children.Values()) {
        const TMessageData *child = messages.FindEntry(id);
        if (child && child->Message.GetEntryKind() == mekFolder && child->Message.Details == name)
            return true;
    }
    return false;
}

// Wider than ChildFolderExists: it runs through the whole tree instead of one parent, passing over
// entries whose State isn't 0.
bool FolderNameExists(const T7650Messages &messages, const QString &name)
{
    for (int i = 0; i < messages.GetCount(); ++i) {
        const TMessageData *entry = messages.GetEntry(i);
        if (entry && entry->State == 0 && entry->Message.Details == name)
            return true;
    }
    return false;
}

TMessageFolderCommands::TMessageFolderCommands(IMessageFolderContext &context) : context_(context) {}

void TMessageFolderCommands::ShowBox(int icon, const QString &text)
{
    context_.Shell().ShowMessageBox(icon, text, QMessageBox::Ok);
}

void TMessageFolderCommands::NewFolderButtonClick()
{
    T7650Messages *messages = context_.ShownMessages();
    IPhone *phone = context_.ShownPhone();
    if (!messages || !phone)
        return;
    const int model = phone->GetModelNumber();
    // Generation 1 and 2 models get the folder under msgMyFoldersId whatever is focused. Other
    // models take the focused folder as the parent, and the local service only when none is
    // focused.
    qint32 parentId = msgLocalServiceId;
    if (IsGeneration1Model(model) || IsGeneration2Model(model))
        parentId = msgMyFoldersId;
    else if (const TMessageData *focused = context_.FocusedFolder())
        parentId = focused->Message.Id;

    QString name;
    {
        // The block ends the form's life before any box or phone request follows.
        TNewFolderForm dialog(context_.Window());
        dialog.edFolderName()->setText(tr("Folder"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.edFolderName()->text().trimmed();
    }
    const QString cannotCreate = tr("Cannot create \"%1\": %2");
    // The name is already trimmed, so one of spaces only ends here too.
    if (name.isEmpty()) {
        ShowBox(QMessageBox::Critical, cannotCreate.arg(name, tr("Unknown error.")));
        return;
    }
    if (ChildFolderExists(*messages, name, parentId)) {
        ShowBox(QMessageBox::Warning,
                tr("A folder with the name you specified already exists. Specify a different filename."));
        return;
    }

    // Stays false after a refusal, an id that isn't positive or an exception while creating, and
    // all of these lead to the same error box. It is set before the list is refilled, so trouble
    // in refilling still reports the folder as created.
    bool created = false;
    try {
        qint32 newId = 0;
        const int status = messages->CreateFolder(parentId, name, newId);
        // Two statuses mean success, but a positive id is needed as well: the local entry is filed
        // and linked to its parent by it.
        if ((status == msgStatusOk || status == msgStatusFolderMade) && newId > 0) {
            auto folder = std::make_unique<TMessageData>();
            folder->ParentId = parentId;
            folder->FolderKind = mfkUserFolder;
            folder->Message.EntryFlag2 = true;
            folder->Message.Id = newId;
            folder->Message.Details = name;
            folder->Message.SetEntryKind(mekFolder);
            messages->AddOrUpdateEntry(std::move(folder), false);
            // Links the new entry from its parent, which AddOrUpdateEntry is not left to do here;
            // the count must follow the id list.
            if (TMessageData *parent = messages->FindEntry(parentId)) {
                parent->Children.AddUnique(newId);
                parent->ChildCount = quint16(parent->Children.Count());
            }
            created = true;
            context_.RefillFolders();
        }
    } catch (...) {
        TraceCaughtException("MessagesForm.NewFolderButtonClick");
    }
    context_.RebuildFolderNodes();
    if (created)
        ShowBox(QMessageBox::Information, tr("\"%1\" created successfully").arg(name));
    else
        ShowBox(QMessageBox::Critical, cannotCreate.arg(name, tr("Unknown error.")));
}

void TMessageFolderCommands::DeleteFolderButtonClick()
{
    T7650Messages *messages = context_.ShownMessages();
    TMessageData *folder = context_.FocusedFolder();
    if (!messages || !folder)
        return;
    // Copied because a successful deletion frees the entry, while the parent's node and the result
    // boxes still need these values.
    const qint32 folderId = folder->Message.Id;
    const qint32 parentId = folder->ParentId;
    const QString name = folder->Message.Details;
    // Asked while the folder still has its row; 0 means there is no neighbour to focus.
    const qint32 nextFocus = context_.FolderBesideFocused();

    // The focused folder goes with every message in it, for good: the user
    // is asked whatever else is selected.
    const int count = messages->CountFolderMessages(folderId, false);
    const QString question =
        count == 0 ? tr("Are you sure you want to delete \"%1\"?").arg(name)
                   : tr("Are you sure you want to delete \"%1\" with %2 message(s)?").arg(name).arg(count);
    if (context_.Shell().ShowMessageBox(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    context_.RepaintFolders();
    bool deleted = false;
    quint8 status = 0;
    {
        // The inner block brings the arrow back before a result box opens. An exception leaves
        // deleted false, so it is reported with an error box like a refusal.
        TWaitCursor wait;
        try {
            deleted = DeleteMessageEntries(*messages, folder, true, status);
        } catch (...) {
            TraceCaughtException("MessagesForm.DeleteFolderButtonClick");
        }
        if (deleted) {
            // The refill comes before the focus, which has to be set among the new rows.
            context_.RefillFolders();
            if (nextFocus)
                context_.FocusFolder(nextFocus);
            context_.RebuildFolderNodes();
            context_.UpdateFolderNode(parentId);
        }
    }
    context_.UpdateCommands();
    context_.UpdateCounts();
    // The result is tested before the status, which matters only after a failure: 254 then gives
    // the box for a missing folder, and an untouched 0 the one for an unknown error.
    if (deleted)
        ShowBox(QMessageBox::Information, tr("Folder \"%1\" deleted successfully").arg(name));
    else if (status == DeleteNeedsNetwork)
        ShowBox(QMessageBox::Critical, tr("Can't delete \"%1\". Must be online to delete service folder.").arg(name));
    else if (status == DeleteFolderMissing)
        ShowBox(QMessageBox::Critical, tr("Error deleting \"%1\". Folder doesn't exist.").arg(name));
    else
        ShowBox(QMessageBox::Critical, tr("Error deleting \"%1\". Unknown error.").arg(name));
}

void TMessageFolderCommands::RenameFolderItemClick()
{
    T7650Messages *messages = context_.ShownMessages();
    TMessageData *folder = context_.FocusedFolder();
    if (!messages || !folder)
        return;
    // The way back to the folder after the request; the pointer above isn't used once the dialog
    // has run.
    const qint32 folderId = folder->Message.Id;
    QString name;
    {
        TRenameFolderForm dialog(context_.Window());
        dialog.SetItemName(folder->Message.Details);
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.GetItemName().trimmed();
    }
    if (name.isEmpty())
        return;
    if (FolderNameExists(*messages, name)) {
        ShowBox(QMessageBox::Warning,
                tr("A folder with the name you specified already exists. Specify a different filename."));
        return;
    }
    const int status = messages->RenameFolder(folderId, name);
    context_.RepaintFolders();
    // The folder may have gone while the phone was asked.
    if (TMessageData *renamed = messages->FindEntry(folderId); renamed && status == msgStatusOk) {
        // Reached only with the phone's OK and the entry still in the tree. If either is lacking,
        // the local name stays and the error box below appears.
        renamed->Message.Details = name;
        renamed->Modified = true;
        context_.RepaintFolders();
        context_.RebuildFolderNodes();
        return;
    }
    ShowBox(QMessageBox::Critical, tr("Cannot rename \"%1\": %2").arg(name, tr("Unknown error.")));
}

void TMessageFolderCommands::PropertiesFolderItemClick()
{
    T7650Messages *messages = context_.ShownMessages();
    TMessageData *folder = context_.FocusedFolder();
    if (!messages || !folder || !context_.ShownPhone())
        return;
    const qint32 folderId = folder->Message.Id;
    const QString oldName = folder->Message.Details;
    const int kind = messages->GetFolderKind(*folder);
    // The range test relies on the numeric order of the folder kinds, both ends included. Without
    // a connection the name is read-only for every kind. The connection is tested again after the
    // dialog, as it can drop while the box is open.
    const bool editable = kind >= mfkInbox && kind <= mfkMyFolders && PhoneConnected(context_);

    QString name;
    {
        TMsgPropertiesForm dialog(context_.Window());
        dialog.edFolderName()->setText(oldName);
        dialog.setWindowTitle(oldName + QLatin1Char(' ') + tr("Properties"));
        // The second argument chooses the count: false for all messages, true for the unread ones.
        // A folder of 12 with 3 unread shows "12 messages, 3 unread."
        dialog.lbMsgTotal()->setText(tr("%1 messages, %2 unread.")
                                         .arg(messages->CountFolderMessages(folderId, false))
                                         .arg(messages->CountFolderMessages(folderId, true)));
        // A size of 1234567 reads "1 234 567 bytes".
        dialog.lbMsgTotalSize()->setText(
            FormatDigitGroups(QString::number(messages->GetFolderSize(folderId, false))) + tr(" bytes"));
        dialog.edFolderName()->setReadOnly(!editable);
        if (!editable) {
            // Qt doesn't grey a read-only line edit by itself, so the base takes the button colour
            // to show that typing has no effect.
            QPalette palette = dialog.edFolderName()->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            dialog.edFolderName()->setPalette(palette);
        }
        dialog.FolderKind = kind;
        if (dialog.exec() != QDialog::Accepted)
            return;
        name = dialog.edFolderName()->text().trimmed();
    }
    // OK on the name as it was asks nothing of the phone: the name is the
    // folder's own, not another's.
    if (!editable || name.isEmpty() || name == oldName || !PhoneConnected(context_))
        return;
    if (FolderNameExists(*messages, name)) {
        ShowBox(QMessageBox::Warning,
                tr("A folder with the name you specified already exists. Specify a different filename."));
        return;
    }
    const int status = messages->RenameFolder(folderId, name);
    if (TMessageData *renamed = messages->FindEntry(folderId); renamed && status == msgStatusOk) {
        renamed->Message.Details = name;
        renamed->Modified = true;
    } else {
        ShowBox(QMessageBox::Critical, tr("Cannot rename \"%1\": %2").arg(name, tr("Unknown error.")));
    }
    // Runs after a refusal too, once its error box is closed, unlike in the rename command.
    context_.RepaintFolders();
    context_.RebuildFolderNodes();
}

// The window does the opening and gets only the id; with no folder focused nothing happens.
void TMessageFolderCommands::OpenFolderItemClick()
{
    if (const TMessageData *folder = context_.FocusedFolder())
        context_.OpenFolder(folder->Message.Id);
}
