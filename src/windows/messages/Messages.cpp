/*
 * Shows a phone's messages as a section window: page 0 holds the folder tree, page 1 a folder's
 * list with the focused message below it. SetSectionTarget records the phone, its message service
 * and the folder filter; UpdateForm, reached from SectionUpdate or the first showEvent, then fills
 * the models behind the grids. A move of the list's focus runs through ShowFocusedMessage into the
 * message view, which is made late to keep the first frame quick. UpdateActions derives the
 * commands' states from one snapshot, CommandState, so it has to follow changes of focus,
 * selection, page or phone.
 */
#include "windows/messages/Messages.h"

#include "link/core/Guarded.h"
#include "link/core/ModelTables.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "options/OptionTables.h"
#include "options/OptionsModel.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/MessagesPhoneService.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/ShellHost.h"
#include "shell/VTProcs.h"
#include "shell/controls/BarControls.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/WindowMessages.h"
#include "shell/controls/FocusColumns.h"
#include "shell/controls/HTMLStatusBar.h"
#include "shell/controls/HelpContext.h"
#include "shell/controls/SplitterPlacement.h"
#include "windows/messages/MessageFolderModel.h"
#include "windows/messages/MessageListModel.h"
#include "windows/messages/MessageListView.h"
#include "windows/messages/MessageOpenCommands.h"
#include "shell/FirstPaint.h"
#include "shell/MainIntf.h"
#include "shell/ShellServiceHooks.h"
#include "windows/messages/MessageEventHandlers.h"
#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessageDeleteCommands.h"
#include "windows/messages/MessageMoveCommands.h"
#include "windows/messages/MessageFolderCommands.h"
#include "windows/messages/MessagesFolderContext.h"
#include "windows/messages/MessagePartCommands.h"
#include "windows/messages/MessagesKeys.h"
#include "windows/messages/MessageBackupHooks.h"
#include "windows/messages/MessageReadState.h"
#include "windows/messages/MessageReadCommands.h"
#include "windows/messages/MessagesImages.h"
#include "windows/messages/MessageContactCommands.h"
#include "windows/messages/MessageGridKeys.h"
#include "windows/messages/MessageSaveCommands.h"
#include "windows/messages/SMSEditUnit.h"
#include "windows/messages/MessageView.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/MessagesFormContext.h"
#include "windows/messages/MessagesFormExport.h"
#include "windows/messages/MessageTableExport.h"
#include "windows/messages/MessagesMainMenu.h"
#include "windows/messages/MessagesStatusTexts.h"

#include "ui_Messages.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QToolButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace {

// Builds the four panels that UpdateStatus and UpdateActions address by number, 0 to 3, so their
// order is fixed. The page must already have a layout; the bar goes to its end, below whatever was
// laid out before.
THTMLStatusBar *MakeMessagesStatusBar(QWidget *page, const char *name)
{
    auto *bar = new THTMLStatusBar(page);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setSizeGripEnabled(false);
    bar->AddTextPanel(170);
    bar->AddTextPanel(170);
    bar->AddTextPanel(500, true);
    // Panel 3 takes the text about waiting new messages on both pages.
    bar->AddTextPanel(150)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->layout()->addWidget(bar);
    return bar;
}

} // namespace

// The timers are made in the initializer list because FormCreate hands them on and connects them.
// The designed controls must exist before FormCreate as well, hence setupUi first.
TMessagesForm::TMessagesForm(IShellHost &host, QWidget *parent)
    : QWidget(parent), ReadMsgTimer(new QTimer(this)), NewMessageTimer(new QTimer(this)),
      FillFoldersTimer(new QTimer(this)), RefreshGridTimer(new QTimer(this)), host_(host),
      ui(std::make_unique<Ui::TMessagesForm>())
{
    ui->setupUi(this);
    SetHelpContext(this, MessagesHelpContext);
    FormCreate();
}

TMessagesForm::~TMessagesForm()
{
    // The events thread calls nothing on a window that is gone.
    eventHandlers_->Unhook();
    // Comes before the view is deleted: SaveSettings still asks the view for its part of the
    // layout.
    FormDestroy();
    // The view works with the read commands, which go before the children.
    delete view_;
    // Members and child widgets are still to be destroyed after this body. With the pointer
    // cleared and destroyed_ set, View() answers null instead of a deleted object.
    view_ = nullptr;
}

// ---- life cycle ----------------------------------------------------------------------

void TMessagesForm::FormCreate()
{
    // Puts the window together in the order its parts need one another: toolbar and actions, the
    // command objects, the grids with their models, then the stored settings, which are applied to
    // all of these.
    setObjectName(QStringLiteral("MessagesForm"));
    MessagesToolbar = new QToolBar(this);
    MessagesToolbar->setObjectName(QStringLiteral("MessagesToolbar"));
    MessagesToolbar->setAccessibleName(tr("Messages tools"));
    MessagesToolbar->setIconSize(BarPictureSize);
    // Second place in the window's own layout; the cast relies on the designed form having a
    // vertical box layout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, MessagesToolbar);
    // LoadSettings ticks the filter items through this table, and UpdateActions sets its rows, so
    // it has to exist before either runs.
    actions_ = std::make_unique<TActionTable>(*this, MessagesActionRows(), MessagesActionStyle(),
                                              QList<QToolBar *>{MessagesToolbar});
    // Each view hides the groups it has no use for (the folder commands in
    // a folder, the answers at the root): no two separators meet.
    CollapseBarSeparators(MessagesToolbar);

    // The list above, the focused message with its parts below.
    context_ = std::make_unique<TMessagesFormContext>(*this, host_);
    // The open commands and later the message view hold a reference to this object, so it is made
    // before them and has to outlive the view.
    readCommands_ = std::make_unique<TMessageReadCommands>(*context_);
    // A QObject child: the editor's report to it ends with the window.
    openCommands_ = new TMessageOpenCommands(*context_, *readCommands_, this);
    readStateCommands_ = std::make_unique<TMessageReadStateCommands>(*context_);
    eventHandlers_ = std::make_unique<TMessageEventHandlers>(*context_, *NewMessageTimer);
    deleteCommands_ = std::make_unique<TMessageDeleteCommands>(*context_);
    moveCommands_ = std::make_unique<TMessageMoveCommands>(*context_);
    backupHooks_ = std::make_unique<TMessageBackupFormHooks>(*this);
    // Takes the hooks by reference, which is why they are made one line earlier.
    backupCommands_ = std::make_unique<TMessageBackupCommands>(*context_, *backupHooks_);
    exports_ = std::make_unique<TMessagesFormExport>(*this, host_);
    auto *splitter = new QSplitter(Qt::Vertical, ui->FilesPage);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);
    // The designed layout lets go of the list before the splitter adopts it. The order of the two
    // addWidget calls makes the list part 0 and the view's place part 1, the numbers the stretch
    // factors use.
    ui->FilesLayout->removeWidget(ui->MsgFilesGrid);
    splitter->addWidget(ui->MsgFilesGrid);
    // The message view is many controls, which a screen reader's bridge
    // learns of one by one: its place is kept, and it comes after the
    // window's first frame (MakeView).
    viewPlace_ = new QWidget(splitter);
    viewPlace_->setObjectName(QStringLiteral("MessageViewPlace"));
    auto *viewLayout = new QVBoxLayout(viewPlace_);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(viewPlace_);
    // The list keeps the larger share as the window grows or shrinks.
    splitter->setStretchFactor(0, 3);
    // Of 100 pixels gained in height, about 60 go to the list and 40 to the message.
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({300, 200});
    // Shared once the window has its height, so that the message below the
    // list gets its two fifths.
    PlaceSplitter(splitter, SplitterShares({3, 2}));
    // Index 0 keeps the splitter above the status bar, which is appended to the same layout
    // further down.
    ui->FilesLayout->insertWidget(0, splitter);
    ConnectSaveCommands();
    ConnectListCommands();
    connect(ui->MsgFilesGrid, &QTreeView::doubleClicked, openCommands_, &TMessageOpenCommands::MsgFilesGridDblClick);
    // Key presses arrive at the grid itself, and eventFilter offers them to GridKeyDown.
    ui->MsgFilesGrid->installEventFilter(this);
    ui->MsgFilesGrid->DragAllowed = [this](const QPoint &pos) { return MsgFilesGridDragAllowed(pos); };
    // Mouse events go to the viewport and not to the grid, so noticing a right button's release
    // needs this second filter.
    ui->MsgFilesGrid->viewport()->installEventFilter(this);
    // A scroll area reports the menu's position in its viewport's coordinates, so the viewport
    // does the mapping to the screen.
    connect(ui->MsgFilesGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        Menu("MessagesPopupMenu")->popup(ui->MsgFilesGrid->viewport()->mapToGlobal(at));
    });

    FoldersStatusBar = MakeMessagesStatusBar(ui->FoldersPage, "FoldersStatusBar");
    FilesStatusBar = MakeMessagesStatusBar(ui->FilesPage, "FilesStatusBar");

    listModel_ = new TMessageListModel(this);
    // Setting a model gives the grid a new selection model. The connections to selectionModel()
    // below therefore have to come after this line, or they would listen to the old one.
    ui->MsgFilesGrid->setModel(listModel_);
    // The storage, kind and priority pictures never take the focus.
    LimitFocusColumns(ui->MsgFilesGrid, 2);
    QHeaderView *filesHeader = ui->MsgFilesGrid->header();
    // The priority column is 21 pixels wide by design.
    filesHeader->setMinimumSectionSize(20);
    filesHeader->setSortIndicatorShown(true);
    filesHeader->setSectionsClickable(true);
    filesHeader->setStretchLastSection(true);
    connect(filesHeader, &QHeaderView::sectionClicked, this, &TMessagesForm::MsgFilesGridHeaderClick);
    // The message is shown first because the command states include whether the view has content
    // to save.
    connect(ui->MsgFilesGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        ShowFocusedMessage();
        UpdateActions();
    });
    // The selection can change while the focus stays, as when a row is added with Ctrl: the
    // message shown remains right, but commands that depend on all selected rows do not.
    connect(ui->MsgFilesGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateActions(); });

    folderModel_ = new TMessageFolderModel(this);
    QTreeView *folders = ui->MsgFoldersGrid;
    folders->setModel(folderModel_);
    // This column is hidden for good; LoadSettings gives widths only to columns 1 to 6.
    folders->setColumnHidden(TMessageFolderModel::ColumnHidden, true);
    folders->setTreePosition(TMessageFolderModel::ColumnName);
    folders->header()->setMinimumSectionSize(20);
    folders->header()->setStretchLastSection(true);
    // Only the folder's name takes the focus; the counts beside it do not.
    LimitFocusColumns(folders, TMessageFolderModel::ColumnName, TMessageFolderModel::ColumnName);
    connect(folders, &QTreeView::doubleClicked, this, &TMessagesForm::MsgFoldersGridColumnDblClick);
    // These signals also come from the code's own setExpanded calls in FillFolders; the handler
    // tells them apart by comparing with the entry's stored state.
    connect(folders, &QTreeView::expanded, this, [this](const QModelIndex &index) { MsgFoldersGridExpanded(index, true); });
    connect(folders, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { MsgFoldersGridExpanded(index, false); });
    connect(folders->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
    folderContext_ = std::make_unique<TMessagesFolderContext>(*this, host_);
    folderCommands_ = std::make_unique<TMessageFolderCommands>(*folderContext_);
    // The states are renewed before the menu opens, so that it fits the folder focused at that
    // moment.
    connect(folders, &QWidget::customContextMenuRequested, this, [this, folders](const QPoint &at) {
        UpdateActions();
        Menu("FoldersPopupMenu")->popup(folders->viewport()->mapToGlobal(at));
    });

    keys_ = new TMessagesKeys(*this);

    // Only a starting value: ShowFocusedMessage sets the interval from the options before each
    // start.
    ReadMsgTimer->setInterval(5000);
    NewMessageTimer->setInterval(20000);
    connect(ReadMsgTimer, &QTimer::timeout, this, [this] { readStateCommands_->ReadMsgTimerTimer(); });
    connect(NewMessageTimer, &QTimer::timeout, this, [this] { eventHandlers_->NewMessageTimerTimer(); });
    // Long enough to gather several changes into one refill of the folders; the timer's handler
    // stops it after one run.
    FillFoldersTimer->setInterval(100);
    RefreshGridTimer->setInterval(5000);
    connect(FillFoldersTimer, &QTimer::timeout, this, &TMessagesForm::FillFoldersTimerTimer);
    connect(RefreshGridTimer, &QTimer::timeout, this, &TMessagesForm::RefreshGridTimerTimer);
    // The refresh timer is the only one started here; the others wait for something to happen.
    RefreshGridTimer->start();

    ui->MsgPages->setCurrentIndex(0);
    ViewPage = 0;
    // The host's current phone serves until SetSectionTarget names one.
    Phone = host_.Phone();
    // Used until LoadSettings replaces them with the stored order. A direction of 0 sorts
    // ascending, any other value descending, so 5 and 1 put the highest value of column 5 on top.
    SortColumn = 5;
    SortDirection = 1;
    ShowDeletedDialog = true;
    LoadSettings();
    // Runs after LoadSettings because it shows the sort order, which the settings have just given.
    InitForm();
}

// Makes the view and catches up on everything that was skipped while there was none: layout, font,
// source and the focused message. Callers make sure that view_ is null; a second call would leave
// two views in the same place.
void TMessagesForm::MakeView()
{
    view_ = new TMessageView(IconCache, *readCommands_, viewPlace_);
    viewPlace_->layout()->addWidget(view_);
    // Shown now, not in a later pass as a layout shows what it is given.
    view_->show();
    view_->Warn = [this](const QString &text) { host_.ShowMessageBox(QMessageBox::Warning, text, QMessageBox::Ok); };
    view_->ApplyLayout(layout_);
    view_->ApplyFont(host_.MainFont());
    // Works on the view, so it exists exactly when a view has been made; the lambdas below rely on
    // that.
    partCommands_ = std::make_unique<TMessagePartCommands>(*context_, *view_);
    connect(view_, &TMessageView::DeleteContentRequested, this,
            [this] { partCommands_->btnDeleteContentItemClick(true); });
    connect(view_, &TMessageView::RestoreContentRequested, this,
            [this] { partCommands_->btnRestoreContentItemClick(); });
    connect(view_, &TMessageView::SaveContentRequested, this, [this] { saveCommands_->BtnSaveContentItemClick(); });
    // The parts list gets the same key handling as the message list, through this window's
    // eventFilter.
    view_->PartsGrid()->installEventFilter(this);
    keys_->WatchPartsGrid(view_->PartsGrid());
    view_->SetSource(Phone, Messages);
    // Calls the view directly and not ShowFocusedMessage, so neither the count of showings nor the
    // read timer is touched here.
    view_->ShowMessage(FocusedListMessage(), VisibleMessageCount() > 0);
}

// Gives the view to code that cannot do without it, even before the first frame. The answer is
// null if the window was destroyed before a view was ever made.
TMessageView *TMessagesForm::View()
{
    // A window on its way out makes nothing.
    if (!view_ && !destroyed_)
        MakeView();
    return view_;
}

// The call to View() is made for its side effect: MakeView creates partCommands_ as well. It must
// not be used once FormDestroy has run on a window without a view, for then there is nothing to
// return.
TMessagePartCommands &TMessagesForm::PartCommands()
{
    View();
    return *partCommands_;
}

// The flag is cleared even when nothing is left to do, because ShowFocusedMessage makes no view
// while it is set. The view may already be there if View() was asked for it during the frame.
void TMessagesForm::MakeViewAfterFirstFrame()
{
    viewWaitsForFrame_ = false;
    if (view_ || destroyed_)
        return;
    MakeView();
    UpdateActions();
}

// Saves the settings once and marks the window as finished; a second call returns at once.
// Exceptions are caught because the destructor calls this, and one leaving a destructor would end
// the program.
void TMessagesForm::FormDestroy()
{
    if (destroyed_)
        return;
    try {
        setEnabled(false);
        SaveSettings();
    } catch (...) {
        TraceCaughtException("MessagesForm.FormDestroy");
    }
    destroyed_ = true;
}

// Applies the stored layout to both grids, the view if there is one, the sort order and the filter
// items. SaveSettings is its mirror, and a field added to one needs its counterpart in the other.
void TMessagesForm::LoadSettings()
{
    layout_ = LoadMessagesLayout(TMessagesLayout());
    // Column 0 is left out on purpose: the list's first column gets its width in UpdateForm,
    // depending on the folder.
    for (int column = 1; column <= 6; ++column)
        ui->MsgFoldersGrid->header()->resizeSection(column, layout_.FoldersColumns[column]);
    // A stored width equal to the designed one means that the user never sized the column, so it
    // may fill the view. SaveSettings writes the designed width back for that reason.
    if (layout_.FoldersColumns[TMessageFolderModel::ColumnName] ==
        TMessagesLayout().FoldersColumns[TMessageFolderModel::ColumnName])
        FillViewWithColumn(ui->MsgFoldersGrid, TMessageFolderModel::ColumnName);
    QHeaderView *header = ui->MsgFilesGrid->header();
    for (int column = 1; column <= 6; ++column)
        header->resizeSection(column, layout_.FilesColumns[column]);
    // The designed date width was measured in the design's narrow font: while
    // the user has not chosen another, the column holds a whole date and time
    // after its 10-pixel margin.
    if (layout_.FilesColumns[TMessageListModel::ColumnDate] == TMessagesLayout().FilesColumns[TMessageListModel::ColumnDate]) {
        // A sample with two digits in day, month, hour, minute and second, so that real dates come
        // out about as wide at most.
        const QString widest = MessageDateText(QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59)));
        // The text, its margin of 10 and 12 pixels to spare. If the text measures 120 pixels, 142
        // are needed: a column of 130 grows to 142, one of 150 stays as it is.
        const int needed = ui->MsgFilesGrid->fontMetrics().horizontalAdvance(widest) + 10 + 12;
        header->resizeSection(TMessageListModel::ColumnDate,
                              qMax(header->sectionSize(TMessageListModel::ColumnDate), needed));
    }
    // Columns are hidden before the description is fitted below, so that it can take over their
    // room. Columns 0 to 2 have no such choice and stay visible.
    for (int column = 3; column <= 6; ++column)
        header->setSectionHidden(column, !layout_.ShowFilesColumns[column]);
    // The design's widths add up to more than a small screen's list has:
    // while the user has not sized the description, it takes what the other
    // columns leave, and the row shows whole.
    if (layout_.FilesColumns[TMessageListModel::ColumnDescription] ==
        TMessagesLayout().FilesColumns[TMessageListModel::ColumnDescription])
        FillViewWithColumn(ui->MsgFilesGrid, TMessageListModel::ColumnDescription);
    // Without a view the layout waits in layout_, and MakeView applies it.
    if (view_)
        view_->ApplyLayout(layout_);
    SortColumn = layout_.SortColumn;
    SortDirection = layout_.SortDirection;
    ShowDeletedDialog = layout_.ShowDeletedDialog;
    // The ticks of these five items are the only place where the filter is kept while the window
    // is open; ShownCategories reads it back from them.
    const std::pair<const char *, bool> filters[] = {
        {"ShowSMSItem", layout_.ShowSMSMessages},   {"ShowMMSItem", layout_.ShowMMSMessages},
        {"ShowEmailItem", layout_.ShowEmailMessages}, {"ShowBioItem", layout_.ShowBioMessages},
        {"ShowBeamedItem", layout_.ShowBeamedMessages}};
    for (const auto &[name, checked] : filters)
        Action(name)->setChecked(checked);
}

// Writes over the layout_ that was loaded, so whatever this method does not set keeps its stored
// value. It lets exceptions through, and both of its callers catch them.
void TMessagesForm::SaveSettings()
{
    for (int column = 1; column <= 6; ++column)
        layout_.FoldersColumns[column] = ui->MsgFoldersGrid->header()->sectionSize(column);
    // A name column that merely fills the window is stored at its designed width. Designed at 200
    // and stretched to 340, it is saved as 200, and LoadSettings then lets it fill the next
    // window.
    if (ColumnFillsView(ui->MsgFoldersGrid, TMessageFolderModel::ColumnName))
        layout_.FoldersColumns[TMessageFolderModel::ColumnName] =
            TMessagesLayout().FoldersColumns[TMessageFolderModel::ColumnName];
    QHeaderView *header = ui->MsgFilesGrid->header();
    for (int column = 1; column <= 6; ++column)
        layout_.FilesColumns[column] = header->sectionSize(column);
    // A description that only fills the window is no choice of the user's:
    // the next window fills its own width again.
    if (ColumnFillsView(ui->MsgFilesGrid, TMessageListModel::ColumnDescription))
        layout_.FilesColumns[TMessageListModel::ColumnDescription] =
            TMessagesLayout().FilesColumns[TMessageListModel::ColumnDescription];
    for (int column = 3; column <= 6; ++column)
        layout_.ShowFilesColumns[column] = !header->isSectionHidden(column);
    // A view never made keeps the layout it was given.
    if (view_)
        view_->StoreLayout(layout_);
    layout_.SortColumn = SortColumn;
    layout_.SortDirection = SortDirection;
    layout_.ShowDeletedDialog = ShowDeletedDialog;
    // Indexed by message category, 1 to 5; entries 0 and 6 stand for no filter item and are not
    // stored.
    const std::array<bool, 7> shown = ShownCategories();
    layout_.ShowSMSMessages = shown[1];
    layout_.ShowMMSMessages = shown[2];
    layout_.ShowEmailMessages = shown[3];
    layout_.ShowBioMessages = shown[4];
    layout_.ShowBeamedMessages = shown[5];
    SaveMessagesLayout(layout_);
}

// Empties the window without touching Phone, Messages or FolderId. It serves a new window and one
// that is used again for another target.
void TMessagesForm::InitForm()
{
    FolderFilter = NoFolderFilter;
    listModel_->Clear();
    // Otherwise the view would go on showing a message that the emptied list no longer has.
    if (view_)
        view_->ShowMessage(nullptr, false);
    ShowSortOrder();
    UpdateActions();
    ApplyFont();
}

// Page 0 is the folder tree and any other number the message list. The grids are not filled here;
// UpdateForm does that afterwards, choosing by ViewPage.
void TMessagesForm::SetViewPage(int page)
{
    if (ViewPage == page)
        return;
    ViewPage = page;
    ui->MsgPages->setCurrentIndex(page == 0 ? 0 : 1);
}

// Fills the window for the current target: service and event hooks first, then the page's rows,
// then what depends on them, namely the focused message, the menus, the commands and the status. A
// failing step skips the rest of the first block and is only traced.
void TMessagesForm::UpdateForm()
{
    // Tells the fill that showEvent may have put off that its work has been done here.
    fillPending_ = false;
    try {
        if (Phone)
            Messages = PhoneMessages(*Phone);
        // Events of a phone the window no longer shows wait for a window
        // that shows it.
        eventHandlers_->Hook(Messages);
        if (Messages) {
            // A clean-up runs as the phone connects, maybe with this window
            // open: its notice waits until the connection's steps are done.
            Messages->OnUnsettled = [form = QPointer<TMessagesForm>(this), messages = Messages] {
                // The service can outlive the window and still hold this callback, so the window
                // is held by a guarded pointer.
                if (!form)
                    return;
                // With the form as context, Qt drops the call if the form is destroyed before its
                // turn comes.
                QTimer::singleShot(0, form, [form, messages] {
                    // Between the report and this pass the window may have turned to another
                    // phone, whose notices are not the ones reported.
                    if (form && form->Messages == messages)
                        form->TellUnsettledMessages();
                });
            };
            // Notices may have come up before the callback was set. They are asked for in the next
            // pass, so that a message box does not hold up the filling.
            QTimer::singleShot(0, this, [this] { TellUnsettledMessages(); });
        }
        // A running timer belongs to the message shown before the refill; ShowFocusedMessage
        // starts it again for the new one.
        ReadMsgTimer->stop();
        if (Messages)
            Messages->CreateStandardFolders();
        // The rows are laid out in the font once, as they are filled.
        ApplyFont();
        // Each call of ShowFocusedMessage raises the count, also one that is put off. If it was 7
        // and the fill moved the focus, it is now 8 and the direct call is skipped; still 7, as
        // after filling the folders, means that nobody has shown the message yet.
        const quint64 showingsBefore = focusedShowings_;
        if (ViewPage == 0)
            FillFolders(true);
        else
            FillMessages(true);
        // Showing a message lays out its text and header panel anew: once
        // is enough when the fill moved the focus and showed it already.
        if (focusedShowings_ == showingsBefore)
            ShowFocusedMessage();
        BuildPhoneMenus();
        // The deleted messages' list has a wider first column than the other lists.
        ui->MsgFilesGrid->header()->resizeSection(0, FolderFilter == MessageFolderFilter(mfkDeleted) ? 42 : 24);
        UpdateActions();
        UpdateStatus();
    } catch (...) {
        TraceCaughtException("MessagesForm.UpdateForm");
    }
    // Last, so that a failed step above still leaves the menus built.
    try {
        exports_->BuildReportMenus();
    } catch (...) {
        TraceCaughtException("MessagesForm.BuildReportMenus");
    }
}

// Puts the pending notices into one box, separated by empty lines, and shows none when all are
// empty. That makes it harmless to call from both UpdateForm and the service's callback.
void TMessagesForm::TellUnsettledMessages()
{
    if (!Messages || destroyed_)
        return;
    QStringList notices;
    for (const QString &notice :
         {Messages->TakeKeptWholeNotice(), Messages->TakeUnsettledNotice(), Messages->TakeStepsNotice()}) {
        if (!notice.isEmpty())
            notices << notice;
    }
    if (!notices.isEmpty())
        host_.ShowMessageBox(QMessageBox::Information, notices.join(QStringLiteral("\n\n")), QMessageBox::Ok);
}

void TMessagesForm::RealignPanels()
{
    // A size change makes the pages lay themselves out again.
    ui->MsgFoldersGrid->resize(ui->MsgFoldersGrid->width(), ui->MsgFoldersGrid->height() - 1);
}

// ---- the section switch -------------------------------------------------------------

void TMessagesForm::SectionReused(const TSectionTarget &)
{
    // Layout, sort order and filter ticks stay as the user left them; only the contents go.
    InitForm();
}

// Only records what to show and switches the page; nothing is filled until UpdateForm runs.
// Without a phone the default view applies and Messages is null, which the filling methods must
// accept.
void TMessagesForm::SetSectionTarget(const TSectionTarget &target)
{
    Phone = target.Phone;
    const TMessagesView view = target.Phone ? MessagesViewOf(*target.Phone, target.Node) : TMessagesView();
    SetViewPage(view.ViewPage);
    Messages = Phone ? PhoneMessages(*Phone) : nullptr;
    FolderFilter = view.FolderFilter;
    FolderId = qint32(view.FolderId);
}

// Refills a window for its new target. For a small store, or when no view exists yet, UpdateForm
// does all of it in this pass.
void TMessagesForm::SectionUpdate(const TSectionTarget &)
{
    // A window reused for a big store lists the folder in the click's pass;
    // the focused message below the list (its text and header panel laid
    // out anew) comes in the pass after, as at the window's first showing.
    focusedShowingWaits_ = view_ && Messages && Messages->GetCount() > DeferredFillEntries;
    UpdateForm();
    RealignPanels();
    // Both flags are cleared before the queued call, or ShowFocusedMessage would put itself off
    // again. The method ends here if nothing was to wait, or if nobody asked for a message to be
    // shown during the fill.
    if (!std::exchange(focusedShowingWaits_, false) || !std::exchange(focusedShowingWaiting_, false))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ShowFocusedMessage();
            UpdateActions();
        },
        Qt::QueuedConnection);
}

// Saves while the grids still have the sizes the user gave them. After FormDestroy the settings
// are already stored, so there is nothing to do.
void TMessagesForm::SectionClosing()
{
    if (destroyed_)
        return;
    try {
        SaveSettings();
    } catch (...) {
        TraceCaughtException("MessagesForm.SectionClosing");
    }
}

// Fills the window at its first showing only; spontaneous events, such as a return from the
// minimised state, change nothing. A small store is listed at once and gets its view after the
// first frame. A large one takes three passes: the empty window, the list, then the view with its
// message.
void TMessagesForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !shownOnce_) {
        shownOnce_ = true;
        if (Messages && Messages->GetCount() > DeferredFillEntries) {
            // The first frame shows the window with its commands as for an
            // empty list; the list comes in the pass after that frame. A
            // window closed before then takes its pending fill with it.
            fillPending_ = true;
            UpdateActions();
            AfterNextFrame(this, [this] {
                // The message view (made then) lays out the focused
                // message's text and header panel: that waits for the
                // pass after the filled list's.
                const auto showFocusedAfter = [this] {
                    // Queued with the window as context, so the call is dropped if the window is
                    // gone by then.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            // MakeView shows the focused message itself, so a second showing is
                            // needed only where the view already existed.
                            if (!view_) {
                                MakeViewAfterFirstFrame();
                                return;
                            }
                            ShowFocusedMessage();
                            UpdateActions();
                        },
                        Qt::QueuedConnection);
                };
                // Another call of UpdateForm, as from SectionUpdate, has filled the list before
                // the frame was done; only the message is left.
                if (!fillPending_) {
                    showFocusedAfter();
                    return;
                }
                // While this is set, a focus change in the fill is noted in focusedShowingWaiting_
                // instead of being laid out.
                focusedShowingWaits_ = true;
                UpdateForm();
                RealignPanels();
                focusedShowingWaits_ = false;
                // Without a view the extra pass is needed even if the fill moved no focus, since
                // that pass makes the view.
                if (focusedShowingWaiting_ || !view_) {
                    focusedShowingWaiting_ = false;
                    showFocusedAfter();
                }
            });
            return;
        }
        UpdateForm();
        RealignPanels();
        AfterNextFrame(this, [this] { MakeViewAfterFirstFrame(); });
    }
}

// ---- commands' states and the status ------------------------------------------------

QAction *TMessagesForm::Action(const char *name) const
{
    QAction *action = actions_->Action(name);
    // Entries of a drop-down menu are not among the table's own actions, hence the second search.
    // Callers here use the result unchecked, so a name they pass has to be in the table.
    return action ? action : actions_->DropDownEntry(name);
}

QMenu *TMessagesForm::Menu(const char *name) const
{
    return actions_->Menu(name);
}

void TMessagesForm::FollowRules(const TActionTable::TRowRules &rules)
{
    actions_->FollowRules(rules);
}

// Takes a snapshot of all that the command rules depend on, so that they need not look at the
// grids. Fields of the page not shown keep their defaults.
TMessagesCommandState TMessagesForm::CommandState() const
{
    TMessagesCommandState s;
    s.Connected = Phone && Phone->IsConnected();
    s.Page = ViewPage;
    s.FolderFilter = FolderFilter;
    s.SaveContentEnabled = view_ && view_->SaveContentEnabled();
    if (ViewPage == 0) {
        if (const TMessageData *folder = folderModel_->EntryOf(ui->MsgFoldersGrid->currentIndex())) {
            s.Focused = true;
            s.FolderEntryId = folder->Message.Id;
            s.FolderParentId = folder->ParentId;
            s.MtmKind = folder->Message.GetMtmKind();
        }
    }
    if (ViewPage == 1) {
        s.Visible = VisibleMessageCount();
        const QModelIndexList selected = ui->MsgFilesGrid->selectionModel()->selectedRows();
        s.Selected = int(selected.size());
        // These begin as true and each selected row can only clear them: of three rows with one
        // unread, both the read and the unread flag end up false. An empty selection leaves all
        // four true, so a rule has to look at Selected too.
        s.AllSelectedRead = s.AllSelectedUnread = s.AllSelectedOnPhone = s.AllSelectedOnDisk = true;
        for (const QModelIndex &row : selected) {
            const TMessageData *entry = listModel_->EntryAt(row.row());
            if (!entry)
                continue;
            // State 1 marks a message kept on the computer, state 0 one on the phone; a row in
            // another state clears both of the flags below.
            s.AnyLocalSelected = s.AnyLocalSelected || entry->State == 1;
            s.AllSelectedRead = s.AllSelectedRead && !entry->Message.UnreadFlag;
            s.AllSelectedUnread = s.AllSelectedUnread && entry->Message.UnreadFlag;
            s.AllSelectedOnPhone = s.AllSelectedOnPhone && entry->State == 0;
            s.AllSelectedOnDisk = s.AllSelectedOnDisk && entry->State == 1;
        }
        // Messages is checked as well because the folder's kind is asked of it in this block.
        if (const TMessageData *entry = FocusedListMessage(); entry && Messages) {
            s.Focused = true;
            s.Category = entry->Message.GetCategory();
            s.MtmKind = entry->Message.GetMtmKind();
            s.FolderKind = Messages->GetFolderKind(*entry);
            // The entry's own mark as deleted counts for more than the folder it lies in.
            if (entry->FolderKind == mfkDeleted)
                s.FolderKind = mfkDeleted;
            s.LocalOnly = entry->State == 1;
            s.Unread = entry->Message.UnreadFlag;
            s.Joined = entry->LinkedIds.Count() > 0;
        }
    }
    if (Phone) {
        const int model = Phone->GetModelNumber();
        s.SonyEricsson = IsSonyEricssonModel(model);
        s.UIQ = IsUIQModel(model);
        s.Model7650 = model == 7650;
    }
    return s;
}

// Derives every row of the action table from one snapshot, so the order of earlier calls does not
// matter. It changes neither focus nor selection and can therefore be called from their signals.
void TMessagesForm::UpdateActions()
{
    const QHash<QByteArray, TMessagesActionState> states = MessagesActionStates(CommandState());
    actions_->FollowRules([&states](const TActionRow &row) {
        // A row for which no state was computed gets a default one here.
        const TMessagesActionState state = states.value(row.Name);
        return TActionTable::TRowRule{.Enabled = state.Enabled, .Visible = state.Visible, .Checked = state.Checked};
    });
    if (ViewPage == 1) {
        // The focused row's place among the rows shown.
        int position = 0;
        const QModelIndex current = ui->MsgFilesGrid->currentIndex();
        // Counts the visible rows up to and including the focused one. With rows 1 and 3 hidden
        // and row 4 focused, the position is 3; without a visible focused row it stays 0.
        if (current.isValid() && !ui->MsgFilesGrid->isRowHidden(current.row(), {})) {
            for (int row = 0; row <= current.row(); ++row)
                position += ui->MsgFilesGrid->isRowHidden(row, {}) ? 0 : 1;
        }
        FilesStatusBar->SetPanelText(0, MessagePositionText(position, VisibleMessageCount()));
    }
}

// Writes the totals of the page shown. The folder page sums what the folder model holds, while the
// list page counts only rows that pass the filter.
void TMessagesForm::UpdateStatus()
{
    const int waiting = Messages ? Messages->ReceivedMessages.GetCount() : 0;
    if (ViewPage == 0) {
        const TFolderTotals totals = folderModel_->SumOfTotals();
        FoldersStatusBar->SetPanelText(0, MessagesTotalText(totals.Messages, totals.Size));
        FoldersStatusBar->SetPanelText(1, MessagesUnreadText(totals.Unread, totals.UnreadSize));
        FoldersStatusBar->SetPanelText(3, NewMessagesText(waiting));
        ui->lbMessagesInfo->setText(UnreadMessagesCaption(totals.Unread));
        return;
    }
    // Of messages sized 1000, 500 and 200 with the second hidden and the last unread, the bar
    // reports two messages of 1200 and one unread of 200.
    TFolderTotals shown;
    for (int row = 0; row < listModel_->rowCount(); ++row) {
        const TMessageData *entry = listModel_->EntryAt(row);
        if (!entry || ui->MsgFilesGrid->isRowHidden(row, {}))
            continue;
        ++shown.Messages;
        shown.Size += entry->Message.Size;
        if (entry->Message.UnreadFlag) {
            ++shown.Unread;
            shown.UnreadSize += entry->Message.Size;
        }
    }
    FilesStatusBar->SetPanelText(1, MessagesTotalText(shown.Messages, shown.Size));
    FilesStatusBar->SetPanelText(2, MessagesUnreadText(shown.Unread, shown.UnreadSize));
    FilesStatusBar->SetPanelText(3, NewMessagesText(waiting));
    ui->lbMessagesInfo->setText(UnreadMessagesCaption(shown.Unread));
}

// The toolbar is made in code, so the designed form's retranslation does not reach its name.
// Status texts are composed in code too; the caller renews them with UpdateStatus.
void TMessagesForm::RetranslateForm()
{
    ui->retranslateUi(this);
    MessagesToolbar->setAccessibleName(tr("Messages tools"));
}

// ---- the message list -----------------------------------------------------------------

int TMessagesForm::VisibleMessageCount() const
{
    // The model holds all of the folder's messages; the filter only hides rows in the grid. Hence
    // the grid is asked, row by row.
    int visible = 0;
    for (int row = 0; row < listModel_->rowCount(); ++row)
        visible += ui->MsgFilesGrid->isRowHidden(row, {}) ? 0 : 1;
    return visible;
}

// Looks the message up by its id and not by its address. The index is invalid for a null message
// or one that is not in the list, and otherwise points to the description, a column that can take
// the focus.
QModelIndex TMessagesForm::FindListNode(const TMessageData *message) const
{
    if (!message)
        return {};
    const int row = listModel_->RowOfEntry(message->Message.Id);
    return row < 0 ? QModelIndex() : listModel_->index(row, TMessageListModel::ColumnDescription);
}

TMessageListView *TMessagesForm::MessageList() const
{
    return ui->MsgFilesGrid;
}

// Brings the view in line with the list's focus and starts the wait after which the message counts
// as read. A null message is passed on too, so that the view can empty itself.
void TMessagesForm::ShowFocusedMessage()
{
    if (destroyed_)
        return;
    // Counted before the check below, so that UpdateForm sees a showing that is put off as done
    // and does not ask for another.
    ++focusedShowings_;
    if (focusedShowingWaits_) {
        focusedShowingWaiting_ = true;
        return;
    }
    // The previous message must not be marked as read once the focus has left it.
    ReadMsgTimer->stop();
    try {
        TMessageData *message = FocusedListMessage();
        const bool listHasRows = VisibleMessageCount() > 0;
        if (view_) {
            view_->SetSource(Phone, Messages);
            view_->ShowMessage(message, listHasRows);
        } else if (!viewWaitsForFrame_) {
            // It shows the focused message as it is made. Before the first
            // frame the view waits, and shows it when it comes.
            MakeView();
        }
        // The message shown counts as read after the options' time; an
        // e-mail only when the user marks it.
        if (message && listHasRows) {
            // Once: a time of 0 must not keep the event loop spinning.
            ReadMsgTimer->setSingleShot(true);
            // Seconds from the options, held between 0 and 60, become milliseconds: 5 gives 5000,
            // and 90 is cut to 60000.
            ReadMsgTimer->setInterval(qBound(0, OptionsModel().MarkReadTime, 60) * 1000);
            if (message->Message.GetCategory() != mcEmail)
                ReadMsgTimer->start();
        }
    } catch (...) {
        TraceCaughtException("MessagesForm.MsgFilesGridFocusChanged");
    }
}

// Null when no row has the focus.
TMessageData *TMessagesForm::FocusedListMessage() const
{
    const QModelIndex current = ui->MsgFilesGrid->currentIndex();
    return current.isValid() ? listModel_->EntryAt(current.row()) : nullptr;
}

// Fills, sorts and filters in that order, since sorting and hiding work on the rows just filled.
// Painting is off meanwhile, so the steps in between are never seen.
void TMessagesForm::FillMessages(bool focusFirst)
{
    TMessageListView *grid = ui->MsgFilesGrid;
    grid->setUpdatesEnabled(false);
    const bool uiq = Phone && IsUIQModel(Phone->GetModelNumber());
    listModel_->FillMessages(Messages, FolderFilter, FolderId, uiq);
    listModel_->Sort(SortColumn, SortDirection == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Already moves the focus to a visible row if it has none. The block below goes further and,
    // when asked, goes to the first visible row in any case.
    RefreshMessageView();
    UpdateStatus();
    if (focusFirst) {
        for (int row = 0; row < listModel_->rowCount(); ++row) {
            if (grid->isRowHidden(row, {}))
                continue;
            const QModelIndex first = listModel_->index(row, TMessageListModel::ColumnDescription);
            grid->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect
                                                               | QItemSelectionModel::Rows);
            grid->scrollTo(first, QAbstractItemView::PositionAtCenter);
            break;
        }
    }
    grid->setUpdatesEnabled(true);
    UpdateActions();
}

std::array<bool, 7> TMessagesForm::ShownCategories() const
{
    static const char *const items[] = {"ShowSMSItem", "ShowMMSItem", "ShowEmailItem", "ShowBioItem",
                                        "ShowBeamedItem"};
    std::array<bool, 7> shown{};
    // Category 1 is the first name in the table and 5 the last. Places 0 and 6 are never set and
    // stay false.
    for (int category = 1; category <= 5; ++category)
        shown[category] = Action(items[category - 1])->isChecked();
    return shown;
}

// Hides the rows whose category is not ticked and leaves focus and selection alone;
// RefreshMessageView mends those afterwards.
void TMessagesForm::ApplyMessageFilter()
{
    TMessageListView *grid = ui->MsgFilesGrid;
    // By category: 1 short messages ... 5 beamed; 0 and 6 show never once
    // any filter applies.
    const std::array<bool, 7> shown = ShownCategories();
    const bool allTicked = shown[1] && shown[2] && shown[3] && shown[4] && shown[5];
    // With all five ticked and no row hidden there is nothing to do, and messages of category 0 or
    // 6 stay visible. If a filter has hidden rows, ticking everything again runs the loop, which
    // hides those two categories.
    if (allTicked && VisibleMessageCount() == listModel_->rowCount()) {
        grid->UpdateEmptyText();
        return;
    }
    for (int row = 0; row < listModel_->rowCount(); ++row) {
        const int category = listModel_->CategoryAt(row);
        // The range check comes first because the category is used as an index into an array of
        // seven.
        const bool visible = category >= 0 && category <= 6 && shown[category];
        // Equal values mean that the row is in the wrong state: hidden though wanted, or shown
        // though not. Rows that are already right are left untouched.
        if (grid->isRowHidden(row, {}) == visible)
            grid->setRowHidden(row, {}, !visible);
    }
    grid->UpdateEmptyText();
}

// Applies the filter and then makes sure that the focus is on a visible row, or nowhere if there
// is none. A focused row that stays visible keeps both focus and selection.
void TMessagesForm::RefreshMessageView()
{
    ApplyMessageFilter();
    TMessageListView *grid = ui->MsgFilesGrid;
    const QModelIndex current = grid->currentIndex();
    if (grid->NoVisibleRows()) {
        // Also drops the current row and reports it, so ShowFocusedMessage runs and the view loses
        // the message now hidden.
        grid->selectionModel()->clear();
    } else if (!current.isValid() || grid->isRowHidden(current.row(), {})) {
        grid->selectionModel()->clearSelection();
        for (int row = 0; row < listModel_->rowCount(); ++row) {
            if (!grid->isRowHidden(row, {})) {
                grid->selectionModel()->setCurrentIndex(listModel_->index(row, TMessageListModel::ColumnDescription),
                                                        QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
                break;
            }
        }
    }
    // Needed even if the focus stayed, because the number of visible rows may have changed.
    UpdateActions();
}

// Despite its name it is not about one item: the filter is read anew from all five.
void TMessagesForm::ShowSMSItemClick()
{
    RefreshMessageView();
    UpdateStatus();
}

// Only sets the header's arrow; the rows are sorted by the model where the order changes.
void TMessagesForm::ShowSortOrder()
{
    ui->MsgFilesGrid->header()->setSortIndicator(SortColumn,
                                                 SortDirection == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TMessagesForm::MsgFilesGridHeaderClick(int column)
{
    // The state column cannot be chosen by a click (a stored one still
    // applies); the header shows the order in force whatever was clicked.
    if (column >= 0 && column <= 5) {
        // With column 5 in force, a click on 5 turns the direction round; a click on 4 sorts by 4
        // and keeps the direction.
        if (column == SortColumn)
            SortDirection = SortDirection == 0 ? 1 : 0;
        else
            SortColumn = column;
        listModel_->Sort(SortColumn, SortDirection == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    ShowSortOrder();
    UpdateActions();
}

// ---- the folder grid ------------------------------------------------------------------

void TMessagesForm::FillFolders(bool withCounts)
{
    const bool sonyEricsson = Phone && IsSonyEricssonModel(Phone->GetModelNumber());
    folderModel_->FillFolders(Messages, withCounts, sonyEricsson);
    // The folders' expansion is kept in their entries, so a refill restores it.
    QList<QModelIndex> pending;
    // Walks the tree level by level, so a folder is expanded before the folders inside it.
    for (int row = 0; row < folderModel_->rowCount(); ++row)
        pending.append(folderModel_->index(row, 0));
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeFirst();
        // The entry already says expanded, so the signal this sets off finds no difference and
        // does not mark the entry as modified.
        if (const TMessageData *entry = folderModel_->EntryOf(index); entry && entry->Expanded)
            ui->MsgFoldersGrid->setExpanded(index, true);
        for (int row = 0; row < folderModel_->rowCount(index); ++row)
            pending.append(folderModel_->index(row, 0, index));
    }
    UpdateStatus();
}

// Keeps the user's expansion in the entry for the next refill. Modified is set only on a real
// change.
void TMessagesForm::MsgFoldersGridExpanded(const QModelIndex &index, bool expanded)
{
    if (TMessageData *entry = folderModel_->EntryOf(index); entry && entry->Expanded != expanded) {
        entry->Expanded = expanded;
        entry->Modified = true;
    }
}

// Opens the folder by selecting its node in the phone tree. Clicks on the counts do nothing.
void TMessagesForm::MsgFoldersGridColumnDblClick(const QModelIndex &index)
{
    if (index.column() != TMessageFolderModel::ColumnName || !Phone)
        return;
    if (const TMessageData *entry = folderModel_->EntryOf(index)) {
        SelectFolderNode(entry->Message.Id);
        // The tree view keeps a row's expansion under the index of its first column, not under the
        // name's that was clicked.
        ui->MsgFoldersGrid->setExpanded(index.siblingAtColumn(0), !ui->MsgFoldersGrid->isExpanded(index.siblingAtColumn(0)));
    }
}

QTreeView *TMessagesForm::FolderGrid() const
{
    return ui->MsgFoldersGrid;
}

// Searches the nodes below parent, or below the phone's messaging node if none is given; parent
// itself is not tested. Null means no phone, no such folder, or the end of the folder nodes.
TTreeNode *TMessagesForm::FindFolderNode(qint32 folderId, TTreeNode *parent) const
{
    if (!parent && Phone)
        parent = Phone->Nodes().MessagingNode;
    if (!parent)
        return nullptr;
    // The folder nodes come first below the messaging node, in tree order;
    // the section's other nodes, which carry no entry, end them.
    QList<TTreeNode *> pending;
    // Children are put on the stack last to first, so they come off in tree order. For A with A1
    // and A2, followed by B, the nodes are visited as A, A1, A2, B.
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        pending.append(parent->Child(i));
    while (!pending.isEmpty()) {
        TTreeNode *node = pending.takeLast();
        const TMessageData *entry = node->Data().Data.As<TMessageData>();
        if (!entry)
            return nullptr;
        if (entry->Message.Id == folderId)
            return node;
        for (int i = node->ChildCount() - 1; i >= 0; --i)
            pending.append(node->Child(i));
    }
    return nullptr;
}

// The answer tells whether the folder has a node, not that the selection has already moved.
bool TMessagesForm::SelectFolderNode(qint32 folderId, TTreeNode *parent)
{
    TTreeNode *node = FindFolderNode(folderId, parent);
    if (node)
        host_.SelectNodeLater(node);
    return node != nullptr;
}

// Renews the folder's caption in the phone tree, for example after a new name. The tree is
// repainted even if the folder has no node of its own.
void TMessagesForm::UpdateFolderNode(qint32 folderId)
{
    if (!Messages || !Phone)
        return;
    const TMessageData *folder = Messages->FindEntry(folderId);
    if (!folder)
        return;
    TPhoneTree &tree = host_.Tree();
    if (TTreeNode *node = FindFolderNode(folderId)) {
        if (TNodeData *record = tree.Nodes().GetNodeData(node))
            record->Caption = FolderDisplayName(*folder);
        // The counts beside the name are the service's, asked when painted.
        tree.Nodes().InvalidateNode(node);
    }
    tree.viewport()->update();
}

// Empty for an unknown folder and while the window has no message service.
QString TMessagesForm::GetFolderName(qint32 folderId) const
{
    const TMessageData *entry = Messages ? Messages->FindEntry(folderId) : nullptr;
    return entry ? FolderDisplayName(*entry) : QString();
}

// Called at creation, on each UpdateForm and when the main font changes. A view made later gets
// the font from MakeView.
void TMessagesForm::ApplyFont()
{
    const QFont font = host_.MainFont();
    SetTreeFont(ui->MsgFoldersGrid, font);
    folderModel_->SetRowFont(font);
    SetTreeFont(ui->MsgFilesGrid, font);
    // The shared font routine gives rows one line; a message takes two.
    SetTreeNodeHeight(ui->MsgFilesGrid, TMessageListDelegate::RowHeight(font));
    FilesStatusBar->setFont(font);
    if (view_)
        view_->ApplyFont(font);
}

void TMessagesForm::BuildPhoneMenus()
{
    // The copy-to-phone menus come with the commands that save parts.
}

// ---- timers and messages -------------------------------------------------------------

void TMessagesForm::FillFoldersTimerTimer()
{
    // Stopping first makes this a single run for each start. On the message page the refill is
    // dropped, as UpdateForm fills the folders when their page is shown.
    FillFoldersTimer->stop();
    if (ViewPage == 0) {
        FillFolders(true);
        ui->MsgFoldersGrid->viewport()->update();
    }
}

void TMessagesForm::RefreshGridTimerTimer()
{
    // Stopped and started again so that the five seconds count from the end of the repaint. Only
    // painting is renewed; the rows themselves stay.
    RefreshGridTimer->stop();
    // Drafts and Outbox messages change their sending state on the phone.
    if (FolderId == msgDraftsId || FolderId == msgOutboxId)
        ui->MsgFilesGrid->viewport()->update();
    RefreshGridTimer->start();
}

void TMessagesForm::NewMessageButton2LeftClick()
{
    Menu("NewMessagesPopupMenu")->popup(QCursor::pos());
}

bool TMessagesForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->MsgFilesGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A button pressed in the grid can be released outside it, hence the test of the position.
        // Every release writes the flag, so a left click clears it, and the event still goes on to
        // the grid.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        rightReleasedInGrid_ = mouse->button() == Qt::RightButton
                               && ui->MsgFilesGrid->viewport()->rect().contains(mouse->position().toPoint());
    }
    // The filter sits on the message list, its viewport and the parts list; the watched object is
    // passed along so that the keys can differ.
    if (event->type() == QEvent::KeyPress && GridKeyDown(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Handles the shell's own messages and leaves all other events to QWidget. Exceptions are traced
// here, since they must not travel through Qt's event loop.
bool TMessagesForm::event(QEvent *event)
{
    if (const TWindowMessage *message = AsWindowMessage(event)) {
        return HandleWindowMessage(
            [&] {
                switch (message->Msg) {
                case WM_UPDATE_PHONE_STATUS:
                    // Only this window's part depends on a phone; the editor below is told in
                    // either case.
                    if (Phone) {
                        UpdateActions();
                        if (view_)
                            view_->UpdateContentButtons();
                    }
                    // The editor is no section window: the message reaches it here.
                    if (TShortMessageEditForm *editor = TShortMessageEditForm::Instance())
                        SendWindowMessage(editor, WM_UPDATE_PHONE_STATUS);
                    return true;
                case WM_MAIN_FONT_CHANGED:
                    ApplyFont();
                    return true;
                case WM_LANGUAGE_CHANGED:
                    // The designed texts come first, then the command states and the status lines,
                    // which are put together from translated pieces.
                    RetranslateForm();
                    UpdateActions();
                    UpdateStatus();
                    return true;
                case WM_NEW_PHONE_CONNECTED:
                    BuildPhoneMenus();
                    return true;
                default:
                    return false;
                }
            },
            [] { TraceCaughtException("MessagesForm.message"); });
    }
    return QWidget::event(event);
}

// ---- registration --------------------------------------------------------------------

void RegisterMessagesWindow()
{
    // The shell makes the window through this function, so it need not know the class.
    RegisterSectionWindow(nkMessaging,
                          [](IShellHost &host, QWidget *parent) -> QWidget * { return new TMessagesForm(host, parent); });
    RegisterSection(MessagesSection());
    // The folders' nodes show their message totals as the options say.
    FollowOption("Messages", OptionKey(&TSMSApplied::ShowTotalMessages), [](IPhone &phone) {
        // Renews the part of the phone's tree that belongs to its message service.
        phone.UpdatePhoneTree(TTreeChange::Of(phone.Service(TPhoneServiceRole::Messages)));
    });
    // The flag lasts for the whole run of the program, so a repeated registration does not add the
    // hook a second time.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The same editor serves the main menu and the phonebook's numbers.
        RegisterShellServiceHook(
            [](TShellServices &services) { services.NewShortMessageEditor = CreateShortMessageEditor; });
    }
}

// ---- the phone tree's drop of messages ------------------------------------------------

QObject *TMessagesForm::MsgFilesGrid() const
{
    return ui->MsgFilesGrid;
}

TNodeObject TMessagesForm::FocusedMessage() const
{
    return TNodeObject::Of(context_->FocusedMessage());
}

bool TMessagesForm::CanMoveToFolder(const TNodeObject &message, const TMessageFolderFacts &folder) const
{
    const TMessageData *entry = message.As<TMessageData>();
    const TMessageData *target = Messages ? Messages->FindEntry(qint32(folder.EntryId)) : nullptr;
    // The checks run from left to right: a target was found only if Messages is set, so it can be
    // dereferenced here. A dropped object that is no message gives false.
    return entry && target && TMessageMoveCommands::CanMoveToFolder(*Messages, *target, *entry);
}

void TMessagesForm::MoveSelectedToFolder(quint32 folderEntryId)
{
    moveCommands_->MoveSelectedToFolder(qint32(folderEntryId));
}

bool TMessagesForm::MsgFilesGridDragAllowed(const QPoint &pos) const
{
    // Dragging follows the move command's state, which UpdateActions keeps up to date, so both
    // ways of moving a message obey the same rules. A drag from the empty area below the rows is
    // refused.
    return Phone && ui->MsgFilesGrid->indexAt(pos).isValid() && Action("MoveButton")->isEnabled();
}
