#pragma once
// TMessagesForm, the messaging section window: the folder page (the phone's
// message folders with their counts) and the list page (one folder's
// messages, or every message marked deleted). The section switch makes it
// for the messaging node, the "Deleted Items" node or a message folder, and
// afterwards resets and updates it in place while it stays the section
// shown. Its layout is kept in the registry section "Messaging"
// (MessagesSettings). Everything runs on the UI thread.

#include "shell/ActionTable.h"
#include "shell/SectionForms.h"
#include "windows/messages/MessagesActionRules.h"
#include "windows/messages/MessagesFileIcons.h"
#include "windows/messages/MessagesSettings.h"
#include "windows/messages/MessagesTreeDrops.h"

#include <QWidget>

#include <array>
#include <memory>

class IPhone;
class IShellHost;
class QAction;
class QMenu;
class QTimer;
class QToolBar;
class T7650Messages;
class THTMLStatusBar;
class TMessageFolderModel;
class TMessageListModel;
class TMessageData;
class TMessagesFormContext;
class TMessageListView;
class TMessageOpenCommands;
class TMessageReadStateCommands;
class TMessageDeleteCommands;
class TMessageMoveCommands;
class TMessageFolderCommands;
class TMessagePartCommands;
class TMessagesFolderContext;
class QTreeView;
class TMessageBackupCommands;
class TMessageBackupFormHooks;
class TMessageSaveCommands;
class TMessageContactCommands;
class TMessageGridKeys;
class TMessageEventHandlers;
class TMessagesFormExport;
class TMessageReadCommands;
class TMessageView;
class TMessagesKeys;
class TTreeNode;
class QModelIndex;
namespace Ui {
class TMessagesForm;
}

// The messages window's help topic (F1 and its Help button).
inline constexpr int MessagesHelpContext = 46000;

class TMessagesForm : public QWidget, public ISectionForm, public IMessagesSection
{
    Q_OBJECT
public:
    // A store of more entries than this is listed in the event-loop pass
    // after the window's first frame, so that the window itself shows at
    // once and the pass that made it stays short.
    static constexpr int DeferredFillEntries = 1000;

    // Runs FormCreate. `host` must outlive the window.
    explicit TMessagesForm(IShellHost &host, QWidget *parent = nullptr);
    // Runs FormDestroy.
    ~TMessagesForm() override;

    // ---- ISectionForm ----
    bool Idle() const override { return !reading_; }
    IPhone *SectionPhone() const override { return Phone; }
    void SectionReused(const TSectionTarget &target) override;
    void SetSectionTarget(const TSectionTarget &target) override;
    void SectionUpdate(const TSectionTarget &target) override;
    void SectionClosing() override;

    // The window's own steps, as the section switch runs them.
    void InitForm();
    // Nothing when the page shows already.
    void SetViewPage(int page);
    void UpdateForm();
    void RealignPanels();
    // Tells the user, once, of the messages the phone's last clean-up found
    // whole and kept, and of the half-made ones it left as they were
    // (T7650Messages::TakeKeptWholeNotice, TakeUnsettledNotice).
    void TellUnsettledMessages();

    // Rebuilds the folder grid (with the folders' counts) and the status.
    void FillFolders(bool withCounts);
    // The phone tree's node of the folder below `parent` (the messaging node
    // when null), walked in tree order; the walk ends at the first node that
    // shows no message entry.
    TTreeNode *FindFolderNode(qint32 folderId, TTreeNode *parent = nullptr) const;
    // Selects that node in the phone tree once the events queued before have
    // run, which opens the folder.
    bool SelectFolderNode(qint32 folderId, TTreeNode *parent = nullptr);
    // The folder's node in the phone tree takes the folder's name and shows
    // its counts anew, after a change of what the folder holds.
    void UpdateFolderNode(qint32 folderId);
    // The folder's name; empty when the id is not in the tree.
    QString GetFolderName(qint32 folderId) const;
    TMessageFolderModel *FolderRows() const { return folderModel_; }
    QTreeView *FolderGrid() const;
    // A double click on a folder's name: the phone tree opens the folder.
    void MsgFoldersGridColumnDblClick(const QModelIndex &index);
    // New, delete, rename, properties and open on the folder page.
    TMessageFolderCommands &FolderCommands() const { return *folderCommands_; }

    // Rebuilds the message list for FolderId / FolderFilter, sorted and
    // filtered; with `focusFirst` the first row shown takes the focus.
    void FillMessages(bool focusFirst);
    // Shows exactly the rows whose kind's filter item is ticked; returns at
    // once when every row shows and every item is ticked.
    void ApplyMessageFilter();
    // Which categories the filter menu ticks: 1 short messages ... 5 beamed;
    // 0 and 6 never.
    std::array<bool, 7> ShownCategories() const;
    // The filter, then the focused row kept (or the first shown focused).
    void RefreshMessageView();
    // The five filter items, once the item has ticked or unticked itself.
    void ShowSMSItemClick();
    TMessageListModel *MessageRows() const { return listModel_; }
    // Rows shown (not filtered out).
    int VisibleMessageCount() const;
    // The list's row of the message; invalid when no row shows it.
    QModelIndex FindListNode(const TMessageData *message) const;
    // The message of the list's focused row; null when none.
    TMessageData *FocusedListMessage() const;

    // The info items of the Read button's menu by their tags: 0 all
    // folders, 1 what is new, 2 the current folder; nothing without a
    // connected phone.
    void ReadInfoClick(int tag);
    // The same for the item `sender`; the button itself (no item) reads
    // what is new.
    void ReadButtonLeftClick(QObject *sender);
    // "Read current folder": the folder page's focused folder.
    void ReadFolderItemClick();
    // Reads one folder, or every folder of the phone (with `newListing`
    // only what is new), under the busy lock and the wait window; a failure
    // the service has not reported shows "Error reading messages".
    void ReadMessagesInfo(qint32 folderId, bool allFolders, bool newListing);

    void UpdateActions();
    void UpdateStatus();
    // The form's captions and the names the window gives its own bars, in
    // the language now in use.
    void RetranslateForm();
    void ApplyFont();
    void BuildPhoneMenus();

    // A command, item or sub-menu's entry, or the entry of a button that
    // only opens its menu; nullptr for an unknown name.
    QAction *Action(const char *name) const;
    QMenu *Menu(const char *name) const;
    // The window's commands follow `rules` (TActionTable::FollowRules).
    void FollowRules(const TActionTable::TRowRules &rules);
    TMessageListView *MessageList() const;
    // The focused message below the list, with its parts and content. The
    // window's first frame goes without it: it is made in a pass after that
    // frame, or here when something needs it sooner.
    TMessageView *View();
    // The view when it has been made; null before.
    TMessageView *MadeView() const { return view_; }
    // The window as its command groups see it.
    TMessagesFormContext &Context() const { return *context_; }
    TMessageReadCommands &ReadCommands() const { return *readCommands_; }
    // Opening short messages in the editor.
    TMessageOpenCommands &OpenCommands() const { return *openCommands_; }
    // Marking messages read and unread.
    TMessageReadStateCommands &ReadStateCommands() const { return *readStateCommands_; }
    TMessageDeleteCommands &DeleteCommands() const { return *deleteCommands_; }
    TMessageMoveCommands &MoveCommands() const { return *moveCommands_; }
    // The table exports and the report menus.
    TMessagesFormExport &Exports() const { return *exports_; }
    // Deleting and undeleting the parts of the message shown (made with
    // the view).
    TMessagePartCommands &PartCommands();
    // Backing up every message to a file and restoring from one.
    TMessageBackupCommands &BackupCommands() const { return *backupCommands_; }
    // Saving messages and parts to files.
    TMessageSaveCommands &SaveCommands() const { return *saveCommands_; }
    // Adding senders to contacts.
    TMessageContactCommands &ContactCommands() const { return *contactCommands_; }

    // The phone tree's drag and drop of the selected messages onto a folder.
    QObject *MsgFilesGrid() const override;
    bool RightReleasedInGrid() const override { return rightReleasedInGrid_; }
    TNodeObject FocusedMessage() const override;
    bool CanMoveToFolder(const TNodeObject &message, const TMessageFolderFacts &folder) const override;
    void MoveSelectedToFolder(quint32 folderEntryId) override;
    // A drag of the selected messages may start at this point of the list:
    // the window has a phone, the point is on a row and they may be moved.
    bool MsgFilesGridDragAllowed(const QPoint &pos) const;
    // The phone's message events this window takes.
    TMessageEventHandlers &EventHandlers() const { return *eventHandlers_; }
    // The new-message button's arrow: its menu at the mouse.
    void NewMessageButton2LeftClick();
    // "Select": every shown message (tag 0), the read (1) or the unread (2)
    // ones; the focus stays on the first message selected before when it
    // is of that kind.
    void SelectMessagesItemClick(int tag);
    // "Column settings...": which of the list's text columns show.
    void ColumnSettingsItemClick();
    // The search over the phone, scoped to the folder shown.
    void FindButtonClick();
    void HelpButtonClick();
    void SupportButtonClick();
    // The list's focused message shown in the view anew.
    void ShowFocusedMessage();
    void SetReading(bool reading) { reading_ = reading; }
    THTMLStatusBar *FoldersBar() const { return FoldersStatusBar; }
    THTMLStatusBar *FilesBar() const { return FilesStatusBar; }

    // What the window shows, as the section switch left it.
    IPhone *Phone = nullptr;
    T7650Messages *Messages = nullptr;
    int FolderFilter = 0;
    qint32 FolderId = 0;
    int ViewPage = 0;
    int SortColumn = 5;
    int SortDirection = 1;
    bool ShowDeletedDialog = true;

    // The parts' file-type icons by extension.
    TFileTypeIcons IconCache;

    // Placeholder for the filter before the section switch sets it.
    static constexpr int NoFolderFilter = 1661;

    QTimer *const ReadMsgTimer;
    QTimer *const NewMessageTimer;
    QTimer *const FillFoldersTimer;
    QTimer *const RefreshGridTimer;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    // The message view in the place kept for it below the list, with its
    // layout, font, commands and keys; it shows the focused message.
    void MakeView();
    // The view made and showing the focused message, in an event-loop pass
    // of its own after the first frame; nothing when it is there already.
    void MakeViewAfterFirstFrame();
    // The save commands, with the content view's save button.
    void ConnectSaveCommands();
    // The contacts commands and the keys of the three grids.
    void ConnectListCommands();
    // A key pressed in one of the grids, by the grids' key table; true when
    // the grid must not see it.
    bool GridKeyDown(QObject *watched, QEvent *event);
    void FormDestroy();
    void LoadSettings();
    void SaveSettings();
    TMessagesCommandState CommandState() const;
    void RefreshGridTimerTimer();
    void FillFoldersTimerTimer();
    void MsgFoldersGridExpanded(const QModelIndex &index, bool expanded);
    void MsgFilesGridHeaderClick(int column);
    void ShowSortOrder();

    IShellHost &host_;
    std::unique_ptr<Ui::TMessagesForm> ui;
    QToolBar *MessagesToolbar = nullptr;
    std::unique_ptr<TActionTable> actions_;
    THTMLStatusBar *FoldersStatusBar = nullptr;
    THTMLStatusBar *FilesStatusBar = nullptr;
    TMessageListModel *listModel_ = nullptr;
    TMessageFolderModel *folderModel_ = nullptr;
    TMessagesLayout layout_;
    std::unique_ptr<TMessagesFormContext> context_;
    std::unique_ptr<TMessageReadCommands> readCommands_;
    TMessageOpenCommands *openCommands_ = nullptr;
    std::unique_ptr<TMessageReadStateCommands> readStateCommands_;
    std::unique_ptr<TMessageDeleteCommands> deleteCommands_;
    std::unique_ptr<TMessageMoveCommands> moveCommands_;
    std::unique_ptr<TMessagesFormExport> exports_;
    std::unique_ptr<TMessagesFolderContext> folderContext_;
    std::unique_ptr<TMessageFolderCommands> folderCommands_;
    std::unique_ptr<TMessagePartCommands> partCommands_;
    std::unique_ptr<TMessageBackupFormHooks> backupHooks_;
    std::unique_ptr<TMessageBackupCommands> backupCommands_;
    std::unique_ptr<TMessageSaveCommands> saveCommands_;
    std::unique_ptr<TMessageContactCommands> contactCommands_;
    std::unique_ptr<TMessageGridKeys> gridKeys_;
    bool rightReleasedInGrid_ = false;
    std::unique_ptr<TMessageEventHandlers> eventHandlers_;
    TMessageView *view_ = nullptr;
    // Holds the view below the list; empty until the view is made.
    QWidget *viewPlace_ = nullptr;
    // Until the first frame has passed, showing the focused message does
    // not make the view.
    bool viewWaitsForFrame_ = true;
    TMessagesKeys *keys_ = nullptr;
    bool reading_ = false;
    bool destroyed_ = false;
    bool shownOnce_ = false;
    // Counts the showings of the focused message, so that a refill that
    // showed it on the way is not followed by a second showing.
    quint64 focusedShowings_ = 0;
    // The first showing's fill waits for the first frame (DeferredFillEntries).
    bool fillPending_ = false;
    // While that fill runs, the focused message is shown in the pass after.
    bool focusedShowingWaits_ = false;
    bool focusedShowingWaiting_ = false;
};

// Registers the window for the messaging section's nodes and the section's
// main-menu rows.
void RegisterMessagesWindow();
