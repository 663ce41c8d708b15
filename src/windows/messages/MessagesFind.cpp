/*
 * Searches a phone's message tree by the criteria in the dialog's controls, then lists the hits
 * and acts on them. Search fills hits_, and ShowResults hands them to the grid's model and sorts
 * them; the rows point into hits_, so the model is cleared before the hits are refilled or
 * destroyed. The search runs inside the button's click and serves events from its progress
 * callback, which is how Stop and Esc reach it through stop_. Opening and deleting a hit look its
 * id up in the phone's tree again. The layout is read in the constructor and written in the
 * destructor.
 */
#include "windows/messages/MessagesFind.h"

#include "ui_MessagesFind.h"

#include "link/core/Guarded.h"
#include "link/phone/Phone.h"
#include "platform/Registry.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/model/SymbianMsgTypes.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/controls/ColumnFitting.h"
#include "shell/controls/HelpContext.h"
#include "windows/messages/FindResultModel.h"
#include "windows/messages/MessageOpenContext.h"
#include "windows/messages/MessagesActions.h"
#include "windows/messages/MoveMsgUnit.h"
#include "windows/messages/SMSEditUnit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

const QString FindSection = QStringLiteral("Messaging\\Find");

// The context of this file's texts in the language files.
struct FindFormTexts
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesFindForm)
};

// The rules of the menu's rows (their EnabledRule), said as it opens.
enum TFindRule : int {
    frReply = 1,
    frForward,
    frDelete,
};

// Built on the first call and kept for the program's life, so the reference stays valid. The
// captions are marked under TMessagesForm, not under this window's own context. The enabled rules
// get their answers in UpdatePopupItems.
const QList<TActionRow> &FindPopupRows()
{
    using R = TActionRow;
    using F = TMessagesFindForm;
    static const QList<TActionRow> rows = {
        {.Placement = R::Menu, .Name = "FindPopupMenu"},
        {.Name = "ReplyItem", .Parent = "FindPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Reply to Sender"),
         .Handler = [](F &f, int) { f.ReplyItemClick(false); }, .EnabledRule = frReply},
        {.Name = "ForwardItem", .Parent = "FindPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Forward"),
         .Handler = [](F &f, int) { f.ReplyItemClick(true); }, .EnabledRule = frForward},
        {.Name = "DeleteItem", .Parent = "FindPopupMenu", .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Delete"),
         .Handler = [](F &f, int) { f.DeleteItemClick(); }, .EnabledRule = frDelete},
        // A hit is moved from the messages list, not from here: the row has
        // no command, so it stays hidden and off.
        {.Name = "MoveItem", .Parent = "FindPopupMenu",
         .Caption = QT_TRANSLATE_NOOP("TMessagesForm", "Move to folder..."), .Hidden = true},
    };
    return rows;
}

// Qt gives the main Return key and the keypad's Enter different codes; both count.
bool IsKeyEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The call in the initialiser does the work while the program's statics are set up; the bool only
// gives it a place to run.
[[maybe_unused]] const bool MessagesFindTableRegistered = RegisterActionTable({.Window = "TMessagesFindForm", .Rows = &FindPopupRows, .ToolBars = {}});

} // namespace

TMessagesFindForm::TMessagesFindForm(IShellHost &host, IMessageOpenContext *window, QWidget *parent)
    : QDialog(parent), host_(host), window_(window), ui(std::make_unique<Ui::TMessagesFindForm>())
{
    ui->setupUi(this);
    SetHelpContext(this, MessagesFindHelpContext);
    actions_ = std::make_unique<TActionTable>(*this, FindPopupRows(), MessagesActionStyle());

    TextPanel = new QLabel(ui->StatusBar);
    TextPanel->setObjectName(QStringLiteral("TextPanel"));
    ui->StatusBar->addWidget(TextPanel, 1);
    ProgressPanel = new QProgressBar(ui->StatusBar);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setAccessibleName(FindFormTexts::tr("Search progress"));
    ProgressPanel->setFixedWidth(50);
    ProgressPanel->setRange(0, 100);
    ProgressPanel->setValue(0);
    ProgressPanel->setTextVisible(false);
    ui->StatusBar->addPermanentWidget(ProgressPanel);

    results_ = new TFindResultModel(this);
    QTreeView *grid = ui->FindResultGrid;
    grid->setModel(results_);
    QHeaderView *header = grid->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TFindResultModel::ColumnText, QHeaderView::Stretch);
    // These columns start at 24 pixels. LoadSettings begins at ColumnAttach, so that one may still
    // get another width, while the ones before it are neither loaded nor saved.
    for (int column = TFindResultModel::ColumnStorage; column <= TFindResultModel::ColumnAttach; ++column)
        header->resizeSection(column, 24);
    grid->installEventFilter(this);

    // Set before dateChanged is connected further down; the other way round, filling in the
    // starting dates could tick both boxes. Opened on 10 May, the window offers before 10 May and
    // after 9 May.
    const QDate today = QDate::currentDate();
    ui->DateBefore->setDate(today);
    ui->DateAfter->setDate(today.addDays(-1));

    const QString family = host_.MainFont().family();
    for (QWidget *w : {static_cast<QWidget *>(grid), static_cast<QWidget *>(ui->CurFolderPanel),
                       static_cast<QWidget *>(ui->FromEdit), static_cast<QWidget *>(ui->ToEdit),
                       static_cast<QWidget *>(ui->DetailsEdit), static_cast<QWidget *>(ui->TextEdit)}) {
        // Only the family changes, so each control keeps the size and weight it has from the form.
        QFont font = w->font();
        font.setFamily(family);
        w->setFont(font);
    }

    for (QLineEdit *edit : {ui->FromEdit, ui->ToEdit, ui->DetailsEdit, ui->TextEdit})
        connect(edit, &QLineEdit::textChanged, this, &TMessagesFindForm::UpdateFindNow);
    connect(ui->MessageKindCombo, &QComboBox::currentIndexChanged, this, &TMessagesFindForm::UpdateFindNow);
    // The signal also comes when the date handlers below tick a box, so choosing a date brings
    // Find Now up to date as well.
    for (QCheckBox *box : {ui->DateBeforeCheck, ui->DateAfterCheck, ui->HasAttachmentsCheck})
        connect(box, &QCheckBox::toggled, this, &TMessagesFindForm::UpdateFindNow);
    // Choosing a date means searching by it.
    connect(ui->DateBefore, &QDateEdit::dateChanged, ui->DateBeforeCheck,
            [this] { ui->DateBeforeCheck->setChecked(true); });
    connect(ui->DateAfter, &QDateEdit::dateChanged, ui->DateAfterCheck,
            [this] { ui->DateAfterCheck->setChecked(true); });
    connect(ui->btnFindNow, &QPushButton::clicked, this, &TMessagesFindForm::btnFindNowClick);
    connect(ui->btnStop, &QPushButton::clicked, this, &TMessagesFindForm::btnStopClick);
    connect(ui->btnNewSearch, &QPushButton::clicked, this, &TMessagesFindForm::btnNewSearchClick);
    connect(ui->btnBrowse, &QPushButton::clicked, this, &TMessagesFindForm::btnBrowseClick);
    connect(grid, &QTreeView::doubleClicked, this, &TMessagesFindForm::FindResultGridDblClick);
    connect(grid, &QWidget::customContextMenuRequested, this, &TMessagesFindForm::FindPopupMenuPopup);
    connect(header, &QHeaderView::sectionClicked, this, &TMessagesFindForm::FindResultGridHeaderClick);

    // Must come before LoadSettings, which holds the saved width to this minimum.
    setMinimumWidth(600);
    LoadSettings();
    // Until the first search only the criteria show: the window keeps
    // their height and grows by the grid's when it appears.
    setFixedHeight(sizeHint().height());
}

// The order matters. The settings are read from the controls, so they are saved while those still
// exist. The model is a child object and is deleted only after the hits_ member has gone, so it
// must let go of its rows here.
TMessagesFindForm::~TMessagesFindForm()
{
    SaveSettings();
    // The rows point into the hits, which go with the window.
    results_->Clear();
}

QAction *TMessagesFindForm::Action(const char *name) const
{
    return actions_->Action(name);
}

QMenu *TMessagesFindForm::Menu(const char *name) const
{
    return actions_->Menu(name);
}

// Keeps the pointer without owning the phone. Hits already listed stay until the next search.
void TMessagesFindForm::SetPhone(IPhone *phone)
{
    phone_ = phone;
}

// Asked anew on every call and not kept. The result is null without a phone and may be null with
// one, so callers test it before use.
T7650Messages *TMessagesFindForm::PhoneTree() const
{
    return phone_ ? PhoneMessages(*phone_) : nullptr;
}

// The leading space sets the name off from the panel's edge, and Search trims it again for its
// status line. An empty name leaves a lone space, which trims to nothing, so the line then reads
// "Searching ...".
void TMessagesFindForm::SetScope(qint32 folderId, const QString &name)
{
    scope_ = folderId;
    ui->CurFolderPanel->setText(QLatin1Char(' ') + name);
}

// A date is passed on only while its box is ticked; otherwise the field keeps the value a new
// TMessageFindCriteria has. Category is the combo's row number as it stands, so reordering the
// combo's items changes what is searched for.
TMessageFindCriteria TMessagesFindForm::Criteria() const
{
    TMessageFindCriteria c;
    c.From = ui->FromEdit->text();
    c.To = ui->ToEdit->text();
    c.Details = ui->DetailsEdit->text();
    c.Text = ui->TextEdit->text();
    c.Category = ui->MessageKindCombo->currentIndex();
    if (ui->DateBeforeCheck->isChecked())
        c.Before = ui->DateBefore->date();
    if (ui->DateAfterCheck->isChecked())
        c.After = ui->DateAfter->date();
    c.WithAttachments = ui->HasAttachmentsCheck->isChecked();
    c.Scope = scope_;
    c.IncludeSubfolders = ui->IncludeSubFoldersCheck->isChecked();
    return c;
}

// The criteria can be edited while a search serves events. The button is then left as the search
// set it, or typing a letter would turn it on again in mid-search.
void TMessagesFindForm::UpdateFindNow()
{
    if (!searching_)
        ui->btnFindNow->setEnabled(Criteria().AnyGiven());
}

void TMessagesFindForm::btnFindNowClick()
{
    // Happens once, at the first search. The collapsed height is read before the grid is shown,
    // and the maximum is lifted before the resize, since the constructor fixed the height and
    // would hold the window to it. With a collapsed height of 200, a grid minimum of 150 and a
    // status bar of 20, the minimum becomes 370: a kept height of 520 is used as it is, one of 300
    // gives 370.
    if (ui->FindResultGrid->isHidden()) {
        const int collapsed = height();
        ui->FindResultGrid->show();
        ui->StatusBar->show();
        setMinimumHeight(collapsed + ui->FindResultGrid->minimumHeight() + ui->StatusBar->sizeHint().height());
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), qMax(expandedHeight_, minimumHeight()));
    }
    // Set before Search, which serves events, and taken back after it, so that UpdateFindNow keeps
    // its hands off the button in between.
    searching_ = true;
    ui->btnFindNow->setEnabled(false);
    ui->btnNewSearch->setEnabled(false);
    ui->btnStop->setEnabled(true);
    Search();
    searching_ = false;
    ui->btnStop->setEnabled(false);
    ui->btnFindNow->setEnabled(true);
    ui->btnNewSearch->setEnabled(true);
    ShowCount();
}

void TMessagesFindForm::ShowCount()
{
    TextPanel->setText(FindFormTexts::tr("%1 message(s) found").arg(results_->rowCount()));
}

// Runs to its end before returning, though the window goes on taking input meanwhile. A stopped or
// failed search is still listed, with whatever hits_ holds by then, and stop_ is false again on
// return.
int TMessagesFindForm::Search()
{
    stop_ = false;
    TextPanel->setText(FindFormTexts::tr("Searching %1...").arg(ui->CurFolderPanel->text().trimmed()));
    ProgressPanel->setValue(0);
    // The rows point into hits_, which the search is about to refill, and painting goes on during
    // it.
    results_->Clear();
    const T7650Messages *messages = PhoneTree();
    if (messages) {
        try {
            // The criteria are read once, at this call, so edits made during the search wait for
            // the next one. The callback serves events before it looks at stop_, so a Stop click
            // handled in this step already counts in its answer; false asks the search to end.
            SearchMessages(*messages, Criteria(), hits_, [this](int percent) {
                QCoreApplication::processEvents();
                ProgressPanel->setValue(percent);
                return !stop_;
            });
        } catch (...) {
            // A search that fails ends where it stands.
            TraceCaughtException("MessagesFindForm.Search");
        }
    } else {
        // Without a messages service the old hits must go too, or ShowResults would list them
        // again.
        hits_.ClearHits();
    }
    ShowResults();
    ProgressPanel->setValue(0);
    stop_ = false;
    return results_->rowCount();
}

// Fills the model from hits_ anew and sorts after that, because the order applies to the rows just
// filled. Direction 0 is ascending, 1 descending. Setting the indicator does not emit
// sectionClicked, so this does not call itself through the header click.
void TMessagesFindForm::ShowResults()
{
    results_->Fill(&hits_, PhoneTree());
    const Qt::SortOrder order = sortDirection_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    results_->sort(sortColumn_, order);
    ui->FindResultGrid->header()->setSortIndicator(sortColumn_, order);
    ui->FindResultGrid->header()->setSortIndicatorShown(true);
}

void TMessagesFindForm::btnStopClick()
{
    stop_ = true;
    ui->btnStop->setEnabled(false);
    ui->btnFindNow->setEnabled(true);
    ui->btnNewSearch->setEnabled(true);
}

void TMessagesFindForm::reject()
{
    // Esc during a search ends it before the window closes.
    stop_ = true;
    QDialog::reject();
}

// Clears the texts, the kind and the check boxes. The dates themselves, the folder searched and
// the subfolder choice stay as they are.
void TMessagesFindForm::btnNewSearchClick()
{
    for (QLineEdit *edit : {ui->FromEdit, ui->ToEdit, ui->DetailsEdit, ui->TextEdit})
        edit->clear();
    ui->MessageKindCombo->setCurrentIndex(0);
    // The hits stay until the next search replaces them; only the grid
    // lets go of them.
    results_->Clear();
    ui->DateBeforeCheck->setChecked(false);
    ui->DateAfterCheck->setChecked(false);
    ui->HasAttachmentsCheck->setChecked(false);
    ui->btnFindNow->setEnabled(false);
}

// Offers the folders as a tree: the local service as root, the standard folders under it, and the
// user's own folders under My Folders. The root is preselected, so accepting at once widens the
// search to the whole service. Cancelling leaves the scope alone.
void TMessagesFindForm::btnBrowseClick()
{
    const T7650Messages *messages = PhoneTree();
    if (!messages)
        return;
    TMoveMsgForm dialog(this);
    const TMessageData *service = messages->FindEntry(msgLocalServiceId);
    if (!service)
        return;
    QTreeWidgetItem *root = dialog.AddFolder(nullptr, *service, messages);
    for (qint32 id : {msgInboxId, msgOutboxId, msgDraftsId, msgSentId, msgMyFoldersId}) {
        const TMessageData *folder = messages->FindEntry(id);
        if (!folder)
            continue;
        QTreeWidgetItem *row = dialog.AddFolder(root, *folder, messages);
        if (id != msgMyFoldersId)
            continue;
        // Children that are not folders are passed over, and only this one level is listed: a
        // folder inside a user's folder does not appear.
        for (qint32 child : folder->Children.Values()) {
            const TMessageData *user = messages->FindEntry(child);
            if (user && user->Message.GetEntryKind() == mekFolder)
                dialog.AddFolder(row, *user, messages);
        }
    }
    dialog.FoldersTree()->expandAll();
    dialog.FoldersTree()->setCurrentItem(root);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const TMessageData *chosen = TMoveMsgForm::FolderOf(dialog.FoldersTree()->currentItem()))
        SetScope(chosen->Message.Id, FolderDisplayName(*chosen));
}

// The grid's current row, which need not be among the selected ones. The pointer leads into hits_,
// so it must not be kept across a search.
TMessageData *TMessagesFindForm::FocusedHit() const
{
    const QModelIndex current = ui->FindResultGrid->currentIndex();
    return current.isValid() ? results_->HitAt(current.row()) : nullptr;
}

// selectedRows gives one index for each row, so a hit is not taken once per column.
QList<TMessageData *> TMessagesFindForm::SelectedHits() const
{
    QList<TMessageData *> hits;
    for (const QModelIndex &row : ui->FindResultGrid->selectionModel()->selectedRows()) {
        if (TMessageData *hit = results_->HitAt(row.row()))
            hits.append(hit);
    }
    return hits;
}

// An editor that is already open is used again and its message replaced; a new one frees itself
// when closed.
void TMessagesFindForm::FindResultGridDblClick()
{
    const TMessageData *hit = FocusedHit();
    T7650Messages *messages = PhoneTree();
    if (!hit || !phone_)
        return;
    TShortMessageEditForm *editor = TShortMessageEditForm::Instance();
    if (!editor) {
        // No parent: the editor lives on after the search window.
        editor = new TShortMessageEditForm(host_);
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    editor->SetPhone(phone_);
    editor->SetEditMode(TShortMessageEditForm::ViewMode);
    editor->UpdateButtons();
    // The phone's own entry, so that a joined message shows whole.
    const TMessageData *entry = messages ? messages->FindEntry(hit->Message.Id) : nullptr;
    // A hit whose entry is no longer in the tree is shown from the search's own record.
    editor->LoadMessage(entry ? entry : hit);
    editor->show();
    editor->raise();
}

// Goes by the enabled state of the menu's action, so UpdatePopupItems must have run for the
// present selection first. A hit whose entry has left the tree is skipped unmarked. The messages
// window is refilled once after the loop, not for each hit.
void TMessagesFindForm::DeleteItemClick()
{
    const QList<TMessageData *> hits = SelectedHits();
    T7650Messages *messages = PhoneTree();
    if (!Action("DeleteItem")->isEnabled() || hits.isEmpty() || !messages)
        return;
    for (TMessageData *hit : hits) {
        TMessageData *entry = messages->FindEntry(hit->Message.Id);
        if (!entry)
            continue;
        hit->FolderKind = mfkDeleted;
        // UpdatePopupItems reads this flag instead of asking the tree for the folder, which turns
        // Reply and Forward off for the hit from now on.
        hit->MarkedDeleted = true;
        entry->FolderKind = mfkDeleted;
        messages->MarkDeleted(messages->IndexOfEntry(entry));
    }
    results_->RefreshRows();
    if (window_) {
        window_->FillMessages(false);
        window_->UpdateCounts();
    }
    UpdateFindNow();
    ShowCount();
}

// Reply and Forward need an SMS and a connected phone; Delete needs only a phone, a focused hit
// and a selection. For an SMS in the Sent folder Reply is off and Forward on; in the Inbox both
// are on.
void TMessagesFindForm::UpdatePopupItems()
{
    const TMessageData *hit = FocusedHit();
    const T7650Messages *messages = PhoneTree();
    const bool connected = phone_ && phone_->IsConnected();
    bool reply = false;
    bool forward = false;
    if (hit && messages && connected && hit->Message.GetMtmKind() == mmkSms) {
        const int kind = hit->MarkedDeleted ? int(mfkDeleted) : messages->GetFolderKind(*hit);
        reply = kind == mfkInbox || kind == mfkMyFolders || kind == mfkUserFolder;
        forward = reply || kind == mfkSent;
    }
    const bool deletable = phone_ && hit && !SelectedHits().isEmpty();
    actions_->FollowRules([&](int rule) -> std::optional<bool> {
        switch (rule) {
        case frReply: return reply;
        case frForward: return forward;
        case frDelete: return deletable;
        default: return std::nullopt;
        }
    });
}

// The position comes in the viewport's coordinates, so it is mapped from the viewport; mapping
// from the grid would be off by the header's height.
void TMessagesFindForm::FindPopupMenuPopup(const QPoint &position)
{
    if (!phone_ || !FocusedHit())
        return;
    UpdatePopupItems();
    Menu("FindPopupMenu")->popup(ui->FindResultGrid->viewport()->mapToGlobal(position));
}

// The connection is tested again, as it may have dropped while the menu was open. The editor lives
// on the stack, so it is gone when this returns.
void TMessagesFindForm::ReplyItemClick(bool forward)
{
    const TMessageData *hit = FocusedHit();
    if (!phone_ || !phone_->IsConnected() || !hit)
        return;
    TShortMessageEditForm editor(host_, this);
    editor.SetPhone(phone_);
    editor.StartReply(*hit, forward);
    editor.Exec();
    if (window_)
        window_->UpdateCounts();
}

// A click on the sorted column turns the direction round; a click on another one moves the sort
// there and keeps the direction. From descending, a click on Folder gives Folder descending, and a
// second click Folder ascending. Columns outside From to Folder change neither, but ShowResults
// still sets the indicator back to the sorted column.
void TMessagesFindForm::FindResultGridHeaderClick(int column)
{
    if (column >= TFindResultModel::ColumnFrom && column <= TFindResultModel::ColumnFolder) {
        if (column == sortColumn_)
            sortDirection_ = sortDirection_ == 0 ? 1 : 0;
        else
            sortColumn_ = column;
    }
    ShowResults();
}

bool TMessagesFindForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->FindResultGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // While the grid has the focus, Enter opens the hit rather than
        // starting a search.
        if (IsKeyEnter(key)) {
            FindResultGridDblClick();
            return true;
        }
        // The action's state may date from the last time the menu opened, and DeleteItemClick
        // relies on it, so it is worked out afresh here.
        if (key->key() == Qt::Key_Delete) {
            UpdatePopupItems();
            DeleteItemClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each value falls back to what the window has now, so a missing one changes nothing. Called from
// the constructor, before the height is fixed.
void TMessagesFindForm::LoadSettings()
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    QHeaderView *header = ui->FindResultGrid->header();
    QList<int> unsized;
    for (int column = TFindResultModel::ColumnAttach; column < TFindResultModel::ColumnCount; ++column) {
        const QString name = QStringLiteral("Column%1").arg(column);
        const int width = ini.ReadInteger(FindSection, name, header->sectionSize(column));
        // A stored width of 0 or less is ignored, as it would make the column vanish.
        if (width > 0)
            header->resizeSection(column, width);
        if (!ini.ValueExists(FindSection, name) && column != TFindResultModel::ColumnText)
            unsized.append(column);
    }
    // Names, numbers, dates and folders whole once the first hits show; the
    // text takes what is left.
    FitColumnsWhenShown(ui->FindResultGrid, unsized);
    // Held to the columns a header click can sort by, whatever number was stored.
    sortColumn_ = qBound(int(TFindResultModel::ColumnFrom),
                         ini.ReadInteger(FindSection, QStringLiteral("SortColumn"), sortColumn_),
                         int(TFindResultModel::ColumnFolder));
    // Becomes 0 or 1 only: a stored 5 reads as 1, descending.
    sortDirection_ = ini.ReadInteger(FindSection, QStringLiteral("SortDirection"), sortDirection_) == 0 ? 0 : 1;
    // Without the window's frame, just as SaveSettings writes it; using the framed position on one
    // side only would shift the window at each opening.
    const QRect frame = geometry();
    const int top = ini.ReadInteger(FindSection, QStringLiteral("FindTop"), frame.top());
    const int left = ini.ReadInteger(FindSection, QStringLiteral("FindLeft"), frame.left());
    const int width = ini.ReadInteger(FindSection, QStringLiteral("FindWidth"), frame.width());
    const int height = ini.ReadInteger(FindSection, QStringLiteral("FindHeight"), frame.height());
    // Where the user left it; else a dialog not moved opens centred on its
    // parent (a position given here would put it at the screen's corner).
    if (ini.ValueExists(FindSection, QStringLiteral("FindLeft")))
        setGeometry(left, top, qMax(width, minimumWidth()), frame.height());
    else
        resize(qMax(width, minimumWidth()), frame.height());
    // The height kept is the one with the grid shown.
    expandedHeight_ = height;
    ui->IncludeSubFoldersCheck->setChecked(
        ini.ReadBool(FindSection, QStringLiteral("IncludeSubfolders"), ui->IncludeSubFoldersCheck->isChecked()));
}

void TMessagesFindForm::SaveSettings()
{
    Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
    const QHeaderView *header = ui->FindResultGrid->header();
    for (int column = TFindResultModel::ColumnAttach; column < TFindResultModel::ColumnCount; ++column)
        ini.WriteInteger(FindSection, QStringLiteral("Column%1").arg(column), header->sectionSize(column));
    ini.WriteInteger(FindSection, QStringLiteral("SortColumn"), sortColumn_);
    ini.WriteInteger(FindSection, QStringLiteral("SortDirection"), sortDirection_);
    const QRect frame = geometry();
    ini.WriteInteger(FindSection, QStringLiteral("FindTop"), frame.top());
    ini.WriteInteger(FindSection, QStringLiteral("FindLeft"), frame.left());
    ini.WriteInteger(FindSection, QStringLiteral("FindWidth"), frame.width());
    // A window closed without a search keeps the earlier grid height: with 520 loaded, 520 is
    // written back and not the collapsed height. isHidden is asked because the dialog is already
    // closed by now, when isVisible would be false for a grid that had been shown too.
    ini.WriteInteger(FindSection, QStringLiteral("FindHeight"),
                     ui->FindResultGrid->isHidden() ? expandedHeight_ : frame.height());
    ini.WriteBool(FindSection, QStringLiteral("IncludeSubfolders"), ui->IncludeSubFoldersCheck->isChecked());
    QString error;
    // A layout that is not kept costs nothing but the layout.
    if (!ini.UpdateFile(&error))
        qWarning("The find window's layout was not kept: %s", qPrintable(error));
}

// The phone and the scope are set before exec, which returns only when the dialog closes. The
// dialog is a local, so its layout is saved as this function ends. With an empty name the folder
// id is ignored.
void FindButtonClick(IShellHost &host, IMessageOpenContext &window, qint32 folderId, const QString &folderName)
{
    TMessagesFindForm find(host, &window, window.Window());
    find.SetPhone(window.ShownPhone());
    // A window showing no folder searches them all.
    if (folderName.isEmpty())
        find.SetScope(msgLocalServiceId, QString());
    else
        find.SetScope(folderId, folderName);
    find.exec();
}
