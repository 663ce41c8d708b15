// The folder tree's own commands: its popup menu with the states of its
// items, reading a node's listing or its unread files, and opening a node
// (Enter, double click, "Open"/"Preview"). Nodes are named by path; every
// command finds its item again after each wait.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/DesktopHandoff.h"
#include "shell/OpenWithDlg.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFolderMenuRules.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeView>

#include <algorithm>

namespace {

// The links of each kind's information page beside the folder tree: the
// whole phone's listing of the kind, and every unread file of the tree.
struct TInfoPageLinks
{
    const char *Page;
    const char *ListingLink;
    const char *ListingText;
    const char *FilesLink;
    const char *FilesText;
};

const TInfoPageLinks InfoPageLinks[3] = {
    {"ImagesInfoTotals", "lbReadImages", QT_TRANSLATE_NOOP("TGalleryForm", "Read images information"),
     "lbReadAllFiles", QT_TRANSLATE_NOOP("TGalleryForm", "Read all images")},
    {"MelodiesInfoTotals", "lbUpdateMelodies", QT_TRANSLATE_NOOP("TGalleryForm", "Read melodies information"),
     "lbReadMelodies", QT_TRANSLATE_NOOP("TGalleryForm", "Read all melodies")},
    {"VideosInfoTotals", "lbUpdateVideos", QT_TRANSLATE_NOOP("TGalleryForm", "Read videos information"),
     "lbReadVedeos", QT_TRANSLATE_NOOP("TGalleryForm", "Read all videos")},
};

// A used link keeps its colour navy.
void MarkLinkUsed(QLabel *link)
{
    QPalette palette = link->palette();
    palette.setColor(QPalette::Link, QColor(0, 0, 128));
    link->setPalette(palette);
}

// The other kinds' names on a folder page's "See also" line.
const char *const SeeAlsoNames[3] = {QT_TRANSLATE_NOOP("TGalleryForm", "Images and Photos"),
                                     QT_TRANSLATE_NOOP("TGalleryForm", "Melodies and Sounds"),
                                     QT_TRANSLATE_NOOP("TGalleryForm", "Video clips")};
const char *const SeeAlsoLinks[3] = {"lbSeeAlsoImages", "lbSeeAlsoMelodies", "lbSeeAlsoVideos"};

// "See also:" and a link to each other kind's node; the link's target is
// the kind's number.
void SetSeeAlsoText(QLabel *line, int kind)
{
    QStringList links;
    QStringList names;
    for (int other = 0; other < 3; ++other) {
        if (other == kind)
            continue;
        names << GalleryFormTexts::tr(SeeAlsoNames[other]);
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(other).arg(names.last().toHtmlEscaped());
    }
    line->setText(GalleryFormTexts::tr("See also:") + u' ' + links.join(QStringLiteral(", ")));
    line->setAccessibleName(GalleryFormTexts::tr("See also:") + u' ' + names.join(QStringLiteral(", ")));
}

QLabel *AddSeeAlsoLine(QWidget *page, int kind)
{
    auto *layout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    if (!layout)
        return nullptr;
    auto *line = new QLabel(page);
    line->setObjectName(QString::fromLatin1(SeeAlsoLinks[kind]));
    SetSeeAlsoText(line, kind);
    line->setTextFormat(Qt::RichText);
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Wrapped beside a folder tree that needs the width for its names.
    line->setWordWrap(true);
    // Last, above the spacer that fills the rest of the page.
    layout->insertWidget(std::max(0, layout->count() - 1), line);
    return line;
}

void SetLinkText(QLabel *link, const QString &text)
{
    link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    link->setAccessibleName(text);
}

QLabel *AddInfoLink(QWidget *page, const char *name, const QString &text)
{
    auto *layout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    if (!layout)
        return nullptr;
    auto *link = new QLabel(page);
    link->setObjectName(QString::fromLatin1(name));
    SetLinkText(link, text);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setWordWrap(true);
    // Below the totals, above whatever fills the rest of the page.
    layout->insertWidget(std::min(3, layout->count()), link);
    return link;
}

bool LocalCopyOnDisk(const TMobileFile *file)
{
    return file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
}

void ApplyItemState(QAction *action, const TGalleryMenuItemState &state)
{
    action->setEnabled(state.Enabled);
    if (!state.Caption.isEmpty())
        action->setText(state.Caption);
    if (state.Image >= 0)
        action->setIcon(GalleryImage(state.Image));
}

} // namespace

void TGalleryForm::CreateFolderTreeCommands()
{
    connect(FoldersPopupMenu, &QMenu::aboutToShow, this, &TGalleryForm::FoldersPopupMenuPopup);

    ui_->FoldersTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->FoldersTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { FoldersPopupMenu->popup(ui_->FoldersTree->viewport()->mapToGlobal(at)); });
    connect(ui_->FoldersTree, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &node) { FoldersTreeDblClick(node); });
    ui_->FoldersTree->installEventFilter(this);

    for (int kind = 0; kind < 3; ++kind) {
        const TInfoPageLinks &names = InfoPageLinks[kind];
        auto *page = findChild<QWidget *>(QString::fromLatin1(names.Page));
        if (QLabel *link = AddInfoLink(page, names.ListingLink, GalleryFormTexts::tr(names.ListingText)))
            connect(link, &QLabel::linkActivated, this, [this, link, kind] {
                const QPointer<QLabel> used(link);
                ReadListingOf(QString(), kind + 1);
                if (used)
                    MarkLinkUsed(used);
            });
        if (QLabel *link = AddInfoLink(page, names.FilesLink, GalleryFormTexts::tr(names.FilesText)))
            connect(link, &QLabel::linkActivated, this, [this, link] {
                const QPointer<QLabel> used(link);
                lbReadAllFilesClick();
                if (used)
                    MarkLinkUsed(used);
            });
        if (QLabel *line = AddSeeAlsoLine(page, kind))
            connect(line, &QLabel::linkActivated, this,
                    [this](const QString &target) { GoToKindNode(target.toInt()); });
    }
}

void TGalleryForm::RetranslateFolderTreeLinks()
{
    for (int kind = 0; kind < 3; ++kind) {
        const TInfoPageLinks &names = InfoPageLinks[kind];
        if (QLabel *link = Label(names.ListingLink))
            SetLinkText(link, GalleryFormTexts::tr(names.ListingText));
        if (QLabel *link = Label(names.FilesLink))
            SetLinkText(link, GalleryFormTexts::tr(names.FilesText));
        if (QLabel *line = Label(SeeAlsoLinks[kind]))
            SetSeeAlsoText(line, kind);
    }
}

QModelIndex TGalleryForm::FocusedFolderNode() const
{
    const QModelIndex current = ui_->FoldersTree->currentIndex();
    return current.isValid() ? current.siblingAtColumn(fcName) : QModelIndex();
}

TFileTreeItem *TGalleryForm::FolderNodeItem(const QModelIndex &node) const
{
    return files_ && node.isValid() ? files_->FindItem(FoldersRows->PathAt(node)) : nullptr;
}

TGalleryFolderMenuSnapshot TGalleryForm::FolderMenuSnapshot() const
{
    TGalleryFolderMenuSnapshot s;
    s.Ready = IsPhoneConnected() && !Busy;
    s.MediaKind = MediaKind;
    if (const TFileTreeItem *item = FolderNodeItem(FocusedFolderNode()); item && item->Entry()) {
        s.NodeKind = item->GetKind();
        s.FileRead = s.NodeKind == tikFile && LocalCopyOnDisk(item->Entry());
        s.DriveKind = files_->GetDriveKind(item->GetPath());
        s.CanModify = files_->CanModify(item);
    }
    return s;
}

TFileTreeItem *TGalleryForm::FocusedFolderItem() const
{
    return FolderNodeItem(FocusedFolderNode());
}

TGalleryFolderMenuStates TGalleryForm::FolderMenuStates() const
{
    return GalleryFolderMenuStates(FolderMenuSnapshot());
}

void TGalleryForm::ReadFolderListing(const QString &path)
{
    ReadFolderInfo(FoldersRows->IndexOfPath(path).siblingAtColumn(fcName), FileModelKind(MediaKind));
}

void TGalleryForm::HoldTreePainting(bool hold)
{
    ui_->FoldersTree->setUpdatesEnabled(!hold);
}

void TGalleryForm::FoldersPopupMenuPopup()
{
    const TGalleryFolderMenuStates states = GalleryFolderMenuStates(FolderMenuSnapshot());
    ApplyItemState(Action("ReadFolderInfoItem"), states.ReadFolderInfo);
    ApplyItemState(Action("ReadFolderFilesItem"), states.ReadFolderFiles);
    ApplyItemState(Action("AddFilesItem"), states.AddFiles);
    ApplyItemState(Action("OpenFolderItem"), states.OpenFolder);
    ApplyItemState(Action("NewFolderItem"), states.NewFolder);
    ApplyItemState(Action("RenameItem"), states.Rename);
    ApplyItemState(Action("DeleteItem"), states.Delete);
    ApplyItemState(Action("PropertiesFolderItem"), states.Properties);
}

bool TGalleryForm::FoldersTreeKeyDown(QKeyEvent *event)
{
    if (ShowMode != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FoldersTreeDblClick(FocusedFolderNode());
        return true;
    case Qt::Key_Delete:
        if (IsPhoneConnected() && !Busy)
            DeleteItemClick();
        return true;
    default:
        return false;
    }
}

void TGalleryForm::ReadFolderInfoItemClick()
{
    if (ShowMode != 1 || MediaKind < 0 || MediaKind > 2)
        return;
    const QModelIndex node = FocusedFolderNode();
    const TFileTreeItem *item = FolderNodeItem(node);
    if (!item)
        return;
    if (item->GetKind() == tikFile)
        FoldersTreeDblClick(node);
    else
        ReadFolderInfo(node, FileModelKind(MediaKind));
}

QList<QModelIndex> TGalleryForm::UnreadFileNodes(const QModelIndex &under) const
{
    QList<QModelIndex> unread;
    for (int row = 0; row < FoldersRows->rowCount(under); ++row) {
        const QModelIndex node = FoldersRows->index(row, fcName, under);
        const TFileTreeItem *item = FolderNodeItem(node);
        if (item && item->GetKind() == tikFile && !LocalCopyOnDisk(item->Entry()))
            unread << node;
        unread << UnreadFileNodes(FoldersRows->index(row, 0, under));
    }
    return unread;
}

void TGalleryForm::ReadFolderFilesItemClick()
{
    const QModelIndex node = FocusedFolderNode();
    const TFileTreeItem *item = FolderNodeItem(node);
    if (!item || item->GetKind() == tikFile)
        return;
    ReadFolderFiles(UnreadFileNodes(FoldersRows->index(node.row(), 0, node.parent())));
}

void TGalleryForm::lbReadAllFilesClick()
{
    ReadFolderFiles(UnreadFileNodes(QModelIndex()));
}

void TGalleryForm::FoldersTreeDblClick(const QModelIndex &clicked)
{
    if (!clicked.isValid() || !files_ || !Phone())
        return;
    const QModelIndex node = clicked.siblingAtColumn(fcName);
    const QString path = FoldersRows->PathAt(node);
    const TFileTreeItem *item = files_->FindItem(path);
    if (!item || !item->Entry())
        return;
    if (item->GetKind() != tikFile) {
        SelectInPhoneTree(item, MediaKindPhoneNode());
        ui_->FoldersTree->setExpanded(node, !ui_->FoldersTree->isExpanded(node));
        return;
    }
    if (LocalCopyOnDisk(item->Entry())) {
        if (files_->GetMediaKind(item) == pmkImages)
            OpenPicture(path);
        else
            OpenLocalCopy(item->Entry()->LocalPath);
        ui_->FoldersTree->viewport()->update();
        return;
    }
    if (!IsPhoneConnected())
        return;
    ReadTreeFileBody(path);
}

void TGalleryForm::ReadTreeFileBody(const QString &path)
{
    const QModelIndex node = FoldersRows->IndexOfPath(path);
    if (ShowMode != 1 || !node.isValid())
        return;
    const QPointer<TGalleryForm> self(this);
    ReadFolderFiles({node.siblingAtColumn(fcName)});
    if (!self)
        return;
    // The read refreshes the rows: the node is found again by its path.
    const QModelIndex read = FoldersRows->IndexOfPath(path);
    ui_->FoldersTree->viewport()->update();
    SelectFolderNode(CurrentFolder());
    if (read.isValid())
        ShowSmallPreview(read.siblingAtColumn(fcName));
}

bool TGalleryForm::OpenLocalCopy(const QString &localPath)
{
    QString refusal;
    if (OpenURL(localPath, &refusal))
        return true;
    // A refused file is no media by its content (or its name): the desktop
    // never gets it.
    const bool refusedByContent = !refusal.isEmpty();
    // An accepted media file the desktop has no default player for is
    // offered to the applications that declare its type; a refused one is
    // never offered to anything.
    if (refusal.isEmpty()) {
        Zandrel::IDesktopApplications &applications =
            DesktopApplications ? *DesktopApplications : Zandrel::DesktopApplications();
        if (OpenWithDialog(localPath, this, refusal, applications))
            return true;
        if (refusal.isEmpty())
            return false;
    }
    CallLogger.Log(QStringLiteral("GalleryForm.PlayButton - ") + refusal);
    const QString name = QFileInfo(localPath).fileName();
    const QString why = refusedByContent
        ? GalleryFormTexts::tr("\"%1\" was not opened: it holds no picture, sound or video.").arg(name)
        : GalleryFormTexts::tr("\"%1\" was not opened: no program of this computer plays it.").arg(name);
    host_.ShowMessageBox(QMessageBox::Warning,
                         why + u'\n'
                             + GalleryFormTexts::tr("The file on the phone and its copy on the computer were kept."),
                         QMessageBox::Ok);
    return false;
}

TTreeNode *TGalleryForm::MediaKindPhoneNode() const
{
    if (!Phone())
        return nullptr;
    const TPhoneNodes &nodes = Phone()->Nodes();
    return MediaKind == 0 ? nodes.ImagesNode : MediaKind == 1 ? nodes.SoundsNode : MediaKind == 2 ? nodes.VideosNode
                                                                                                    : nullptr;
}
