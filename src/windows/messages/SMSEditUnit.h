#pragma once
// TShortMessageEditForm, the short-message editor: a top-level window in
// which the user reads one short message (view mode), writes a new one or
// edits one lying in a phone folder. One instance exists at a time
// (ShortMessageEditForm()); the messages window shows it modeless and it
// frees itself when closed, other callers show it modally and free it.
// It keeps its placement in the registry section "Messaging". Writing and
// sending take what PrepareMessage leaves in the public fields.

#include "services/messages/phone/n7650msg.h"
#include "shell/ShortMessageEditor.h"
#include "windows/messages/MessageRecipientRows.h"
#include "windows/messages/SMSRecipients.h"
#include "windows/messages/WaitAnimSave.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class IShellHost;
class QAction;
class QEventLoop;
class QMenu;
class QModelIndex;
class QTimer;
class QToolBar;
class T7650Messages;
class TMessageData;
class TActionTable;
class TMessagesForm;

namespace Ui {
class TShortMessageEditForm;
}

// A new editor for a caller that runs it modally and frees it (the shell's
// hook for "Send SMS..." outside the messages window).
std::unique_ptr<IShortMessageEditor> CreateShortMessageEditor(IShellHost &host, QWidget *owner);

// The message editor's help topic.
inline constexpr int ShortMessageEditHelpContext = 46100;

class TShortMessageEditForm : public QWidget, public IShortMessageEditor
{
    Q_OBJECT
public:
    enum TEditMode : int { ViewMode = 0, NewMode = 1, EditMode = 2 };
    // Kinds OnChanged reports.
    enum TChangeKind : int { MessageCreated = 1, MessageSaved = 2 };

    // The placement's registry values are read here. `host` must outlive
    // the editor.
    explicit TShortMessageEditForm(IShellHost &host, QWidget *parent = nullptr);
    ~TShortMessageEditForm() override;

    // The one editor while it exists; null otherwise.
    static TShortMessageEditForm *Instance();

    // ---- IShortMessageEditor ----
    void UpdateButtons() override;
    void SetEditMode(int mode) override;
    void SetTo(const QString &recipients) override;
    void SetPhone(IPhone *phone) override;
    // A modal run; the caller frees the editor.
    void Exec() override;

    IPhone *Phone() const { return phone_; }
    // Some window listens for OnChanged already.
    bool HasChangeListener() const;
    int GetEditMode() const { return editMode_; }
    bool Modified() const { return modified_; }
    void SetModified(bool value);

    // Fills the window from an entry of the phone's message tree by the
    // mode; nothing for a null entry or in new mode.
    void LoadMessage(const TMessageData *entry);
    // The entry's body followed by those of its linked parts, in order;
    // parts the tree does not know are skipped.
    QString GetJoinedText(const TMessageData *entry) const;

    void AddRecipient(const QString &number, const QString &name);
    bool MarkRecipient(const QString &number, const QString &name);
    void SyncRecipients();
    // btnTo: the recipients dialog over the phone's contacts, modal.
    void ChooseRecipients();
    // The dialog's list after OK: the To field is rebuilt from it and each
    // number not known with that name is registered.
    void TakeRecipients(const QList<TRecipientNumber> &chosen);
    const TRecipientList &Recipients() const { return recipients_; }

    // Fills the fields below from the window; false (after telling the user
    // when no recipient is named) when the message is not ready.
    bool PrepareMessage(bool send, qint32 folder);

    void UpdateStatus();
    void CheckUnicode();
    void EnableSending();
    void DisableSending();
    // A message box over the editor; the close query refuses while it is up.
    int ShowDialog(const QString &text, int icon, int buttons);

    // ---- the view mode's answers ----
    // The window becomes a new message answering `source`: the reply to its
    // sender (To and a recipient named by its details) or its forward (no
    // recipient), the text by the reply options.
    void StartReply(const TMessageData &source, bool forward);
    void btnReplyClick();
    void btnForwardClick();
    // The entry of the message shown (EntryId); null when the tree lost it.
    const TMessageData *ShownEntry() const;
    // Delete and Move of the shown message through the messages window
    // that listed it (SMSEditViewCommands.cpp).
    void btnDeleteClick();
    void btnMoveClick();
    // The shown message into a file the user names.
    void btnSaveToFileClick();

    // ---- the text's commands ----
    void CutText();
    void CopyText();
    // The clipboard's text, trimmed as a whole; nothing in view mode.
    void PasteText();
    void SelectAllText();
    // Undo and Redo leave the caret at the start, nothing selected.
    void UndoText();
    void RedoText();

    // ---- the commands that change the phone ----
    // Write: the message into Drafts. Send: into the Outbox and sent, after
    // the billable-events question; a send the phone refuses leaves the
    // message waiting there, marked failed, and the editor open. Save: an
    // edited message's texts and added recipients back to its entry. Each
    // closes the editor once the phone has the whole message.
    void btnWriteClick();
    void btnSendClick();
    void btnSaveClick();
    // Creates the prepared message on the phone inside the shell's busy
    // phase; sets NewEntryId, NewEntrySize and `errorCode` (see
    // T7650Messages::CreateShortMessage). False without a phone.
    bool CreateOnPhone(bool send, int &errorCode);
    // Reads the new entry into the local tree and lists it in its folder;
    // OnChanged reports MessageCreated whatever came of it.
    bool AddCreatedEntry(qint32 entryId, qint32 folderId);
    void UpdateFolderNode(qint32 folderId);
    void CloseWaitWindow();
    // The wait window while Write or Send runs; null otherwise.
    TWaitAnimSaveForm *WaitWindow() const { return waitWindow_.data(); }

    QAction *Action(const char *name) const;
    QMenu *Menu(const char *name) const;

    // ---- what PrepareMessage leaves for writing and sending ----
    qint32 TargetFolder = 4099;
    QStringList RecipientNumbers;
    QStringList RecipientNames;
    QString Description;
    QString Details;
    QString Body;
    QString CentreNumber;
    QString CentreName;
    bool Unicode = false;
    bool DeliveryReport = false;
    bool Validity = false;
    qint32 EntryId = 0;
    qint32 NewEntryId = 0;
    qint32 NewEntrySize = 0;
    // The shown message's row in the messages window's list.
    const TMessageData *ListNode = nullptr;
    // The messages window whose list holds ListNode; cleared when it goes.
    QPointer<TMessagesForm> ListWindow;

    // Whether the recipients dialog is up (the close query waits for it).
    bool RecipientsDialogOpen = false;

Q_SIGNALS:
    // A message was created on the phone (MessageCreated) or an edited one
    // saved (MessageSaved).
    void OnChanged(TShortMessageEditForm *editor, int kind);
    // The folder's counts changed: its node in the phone tree is redrawn by
    // the window that shows the phone.
    void FolderNodeChanged(TShortMessageEditForm *editor, qint32 folderId);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildActions();
    // The texts the window says itself rather than the form: the tool bars'
    // names, the title of the mode, the status bar.
    void SayOwnTexts();
    // The view mode's header lines of `entry` (its text stays as it is).
    void ShowViewHeader(const TMessageData &entry);
    void FillServiceCentres();
    void LoadPlacement();
    void SavePlacement();
    bool CanClose();
    void MessageTextChanged();
    void EditToChanged();
    void UnicodeClicked();
    void ShowTextMenu(const QPoint &position);
    // Write and Send, on or off.
    void FollowSending(bool on);
    void HideCaretTimerTimer();
    bool TransportBusy() const;
    void ShowWaitWindow(int mode);
    // The shown entry while ListNode is still its row; null otherwise.
    TMessageData *ListedEntry() const;
    // The half-made entry of a failed create leaves the phone, now or at
    // the next connection.
    void RemoveHalfMadeEntry(qint32 folderId);
    // The Outbox entry of a send the phone refused, while the user has
    // changed nothing since; null otherwise.
    TMessageData *UnsentEntry() const;
    void SendUnsentAgain(TMessageData &entry);
    // Write or Send again of a message whose last answer the link lost:
    // what the phone holds decides before anything is written, so that a
    // message the phone has is not made twice. True when that settled the
    // command (done, or told that nothing is known yet); false to write the
    // message anew.
    bool SettleWriteInDoubt(bool send);
    // The billable-events question, just before a send: false, and the
    // editor ready again, when the user declines.
    bool MaySend();
    // The message is unsure: the user is told, the text stays.
    void TellWriteInDoubt(bool send);
    // Save: the recipients at those indexes of RecipientNumbers join the
    // edited entry; its To list becomes the phone's. False when the phone
    // did not take them all.
    bool WriteAddedRecipients(TMessageData &entry, const QList<qsizetype> &added);
    // Save of a body longer than one request: the phone keeps the old
    // message or the whole new one, never half of the new body.
    void SaveAsNewEntry(T7650Messages &messages, TMessageData &entry);

    IShellHost &host_;
    std::unique_ptr<Ui::TShortMessageEditForm> ui;
    QToolBar *SMSToolbar = nullptr;
    QToolBar *ViewToolbar = nullptr;
    std::unique_ptr<TActionTable> editActions_;
    std::unique_ptr<TActionTable> viewActions_;
    QAction *ToolSeparator1 = nullptr;
    QTimer *HideCaretTimer = nullptr;
    IPhone *phone_ = nullptr;
    T7650Messages *messages_ = nullptr;
    TRecipientList recipients_;
    int editMode_ = NewMode;
    bool modified_ = false;
    bool unicodeReleased_ = false;
    bool autoUnicode_ = false;
    bool dialogOpen_ = false;
    // The message of the last send the phone refused, kept in its Outbox.
    qint32 unsentEntryId_ = 0;
    // The loop of a modal run, ended by an accepted close.
    QPointer<QEventLoop> modalLoop_;
    QPointer<TWaitAnimSaveForm> waitWindow_;
};
