/*
 * Shows a tree of message folders in which the user focuses or ticks rows. Each row carries a
 * pointer to its folder, from which its picture is worked out again whenever the row opens or
 * closes. The caption also sets the mode: with the restore caption only a tick enables OK, with
 * another one a change of focus does too. Changes the form makes to rows itself are therefore kept
 * from the tree's signals.
 */
#include "windows/messages/MoveMsgUnit.h"

#include "ui_MoveMsgUnit.h"

#include "services/messages/model/SymbianMsgTypes.h"
#include "services/messages/phone/n7650msg.h"
#include "windows/messages/MessagesImages.h"

#include <QCoreApplication>
#include <QShowEvent>

namespace {

constexpr int FolderRole = Qt::UserRole;

} // namespace

TMoveMsgForm::TMoveMsgForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TMoveMsgForm>())
{
    ui->setupUi(this);
    // Sends the designed caption through SetCaption so that the tree has its accessible name from
    // the start.
    SetCaption(ui->lblCaption->text());
    connect(ui->FoldersTree, &QTreeWidget::itemChanged, this, &TMoveMsgForm::ItemChanged);
    connect(ui->FoldersTree, &QTreeWidget::currentItemChanged, this, &TMoveMsgForm::FocusChanged);
    connect(ui->FoldersTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *row) { UpdateImage(row, true); });
    connect(ui->FoldersTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem *row) { UpdateImage(row, false); });
}

TMoveMsgForm::~TMoveMsgForm() = default;

// FocusChanged compares the shown caption with this text, so a restore must set exactly this
// string, in the same language.
QString TMoveMsgForm::RestoreCaption()
{
    return QCoreApplication::translate("TMoveMsgForm", "Check folders for restore");
}

void TMoveMsgForm::SetCaption(const QString &caption)
{
    ui->lblCaption->setText(caption);
    ui->FoldersTree->setAccessibleName(caption);
}

QLabel *TMoveMsgForm::lblCaption() const
{
    return ui->lblCaption;
}

QTreeWidget *TMoveMsgForm::FoldersTree() const
{
    return ui->FoldersTree;
}

// Fixed folders go by their id. My Folders has an open and a closed picture only while it has
// children; without them it is drawn like an ordinary folder, 306 when messages are counted in it,
// else 307. Without `messages` the count is skipped and 307 results.
int TMoveMsgForm::FolderImageIndex(const TMessageData &folder, const T7650Messages *messages, bool expanded)
{
    switch (folder.Message.Id) {
    case msgLocalServiceId: return 326;
    case msgInboxId: return 23;
    case msgOutboxId: return 24;
    case msgDraftsId: return 29;
    case msgSentId: return 25;
    case msgMyFoldersId:
        if (folder.Children.Count() > 0)
            return expanded ? 316 : 305;
        break;
    default: break;
    }
    return messages && messages->CountFolderMessages(folder.Message.Id, false) > 0 ? 306 : 307;
}

QTreeWidgetItem *TMoveMsgForm::AddFolder(QTreeWidgetItem *parent, const TMessageData &folder,
                                         const T7650Messages *messages, bool checkable)
{
    // Kept for redrawing rows later, so it must stay valid as long as the tree can open or close.
    // Each call replaces it for all rows, not just the new one.
    messages_ = messages;
    // Filling a row would otherwise emit itemChanged and enable OK before the user has chosen
    // anything.
    const QSignalBlocker blocker(ui->FoldersTree);
    auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->FoldersTree);
    row->setText(0, FolderDisplayName(folder));
    // Only the address is stored, so the folder must outlive its row.
    row->setData(0, FolderRole, QVariant::fromValue(static_cast<void *>(const_cast<TMessageData *>(&folder))));
    if (checkable) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    // Must follow setData, since UpdateImage finds the folder through the row's data.
    UpdateImage(row, false);
    return row;
}

TMessageData *TMoveMsgForm::FolderOf(const QTreeWidgetItem *row)
{
    return row ? static_cast<TMessageData *>(row->data(0, FolderRole).value<void *>()) : nullptr;
}

void TMoveMsgForm::UpdateImage(QTreeWidgetItem *row, bool expanded)
{
    const TMessageData *folder = FolderOf(row);
    if (!folder)
        return;
    // setIcon emits itemChanged too; unblocked, merely opening a folder would count as a tick.
    const QSignalBlocker blocker(ui->FoldersTree);
    row->setIcon(0, MessagesIcon(FolderImageIndex(*folder, messages_, expanded)));
}

void TMoveMsgForm::ItemChanged(QTreeWidgetItem *, int)
{
    // A tick or an untick is a choice.
    ui->btnOK->setEnabled(true);
    ui->btnOK->setFocus();
}

void TMoveMsgForm::FocusChanged()
{
    if (ui->lblCaption->text() != RestoreCaption())
        ui->btnOK->setEnabled(true);
}

void TMoveMsgForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->FoldersTree->setFocus();
    if (QTreeWidgetItem *first = ui->FoldersTree->topLevelItem(0)) {
        // Making the first row current runs FocusChanged, so outside a restore OK is enabled at
        // once. An empty tree has no first row and is left alone.
        ui->FoldersTree->setCurrentItem(first);
        first->setSelected(true);
    }
}
