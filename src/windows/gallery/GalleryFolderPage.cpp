// The gallery window's folder tree page: the small preview of the focused
// picture, switching between tree and list, and moving the phone tree to
// the folder shown.

#include "windows/gallery/GalleryUnit.h"
#include "ui_GalleryUnit.h"

#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "link/phone/NodeTree.h"
#include "link/phone/Phone.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "shell/controls/ANImgViewer.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryPreview.h"

#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMovie>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>

namespace {

// The tree is walked with the keys; only where the focus rests is shown.
constexpr int SmallPreviewDelayMs = 200;

TTreeNode *NodeOfFolder(TTreeNode *under, const QString &path)
{
    for (int i = 0; under && i < under->ChildCount(); ++i) {
        TTreeNode *child = under->Child(i);
        const TFileTreeItem *item = child->Data().Data.As<TFileTreeItem>();
        if (item && SamePath(item->GetPath(), path))
            return child;
        if (TTreeNode *found = NodeOfFolder(child, path))
            return found;
    }
    return nullptr;
}

} // namespace

void TGalleryForm::CreateFolderPageControls()
{
    PreviewSmallTimer = new QTimer(this);
    PreviewSmallTimer->setObjectName(QStringLiteral("PreviewSmallTimer"));
    PreviewSmallTimer->setSingleShot(true);
    PreviewSmallTimer->setInterval(SmallPreviewDelayMs);
    connect(PreviewSmallTimer, &QTimer::timeout, this, [this] {
        PreviewSmallTimer->stop();
        ShowSmallPreview(ui_->FoldersTree->currentIndex());
    });
    connect(ui_->FoldersTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { PreviewSmallTimer->start(); });
    smallAnimation_ = new QMovie(this);
    ui_->SmallGIFAnimator->setMovie(smallAnimation_);
    ui_->SmallViewer->SetStretchMode(smOnlyDown);
    ui_->SmallViewer->SetCenter(true);
    const char *const viewAll[3] = {"lbDisplayAllImages", "lbDisplayAllMelodies", "lbDisplayAllVideos"};
    const char *const goTo[3] = {"lbGoToImages", "lbGoToMelodies", "lbGoToVideos"};
    for (int kind = 0; kind < 3; ++kind) {
        connect(Label(viewAll[kind]), &QLabel::linkActivated, this, [this, kind] { DisplayAllClick(kind); });
        connect(Label(goTo[kind]), &QLabel::linkActivated, this, [this, kind] { GoToKindNode(kind); });
    }
    ui_->LabelShowMode->setEnabled(true);
    connect(ui_->LabelShowMode, &QLabel::linkActivated, this, &TGalleryForm::LabelShowModeClick);
}

void TGalleryForm::ShowSmallPreview(const QModelIndex &node)
{
    const TFileTreeItem *item = files_ && node.isValid() ? files_->FindItem(FoldersRows->PathAt(node)) : nullptr;
    const TMobileFile *file = item && item->GetKind() == tikFile ? item->Entry() : nullptr;
    smallAnimation_->stop();
    QImage picture;
    if (file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath)) {
        QImageReader reader(file->LocalPath);
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    if (picture.isNull()) {
        ui_->SmallImagePanel->hide();
        ui_->NBSmallImage->setCurrentIndex(0);
        return;
    }
    ui_->SmallImagePanel->show();
    ui_->SmallViewer->SetPicture(picture);
    const bool gif = QFileInfo(file->LocalPath).suffix().toUpper() == QLatin1String("GIF")
                     && QImageReader(file->LocalPath).format() == "gif";
    if (gif) {
        smallAnimation_->setFileName(file->LocalPath);
        smallAnimation_->start();
    }
    ui_->NBSmallImage->setCurrentIndex(gif ? 1 : 0);
    Label("lbSmallDimensions")->setText(tr("Dimensions: %1 x %2").arg(picture.width()).arg(picture.height()));
    Label("lbSmallSize")->setText(tr("Size: %1 Kb").arg(SizeInKB(file->Size)));
    Label("lbSmallDate")->setText(tr("Date: %1").arg(PreviewDateText(file->Date)));
}

void TGalleryForm::LabelShowModeClick()
{
    ShowMode = ShowMode == 1 ? 2 : 1;
    TreeViewMode = ShowMode == 1;
    if (ShowMode == 2 && files_) {
        const TFileTreeItem *folder = CurrentFolder();
        const TTreeNode *focused = Host().Tree().FocusedNode();
        const TFileTreeItem *focusedItem = focused ? focused->Data().Data.As<TFileTreeItem>() : nullptr;
        if (folder && folder != files_->Root() && focusedItem != folder) {
            // The phone tree's node change rebuilds the window.
            SelectCurrentFolderInPhoneTree();
            return;
        }
    }
    UpdateView();
}

void TGalleryForm::DisplayAllClick(int mediaKind)
{
    if (!Phone() || !files_)
        return;
    SetCurrentFolder(files_->Root());
    if (ShowMode == 0)
        TreeViewMode = false;
    FilesViewMode = 0;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *const kindNodes[3] = {nodes.ImagesNode, nodes.SoundsNode, nodes.VideosNode};
    // The phone tree's node change rebuilds the window.
    if (mediaKind >= 0 && mediaKind <= 2 && kindNodes[mediaKind])
        Host().SelectNodeLater(kindNodes[mediaKind]);
}

void TGalleryForm::GoToKindNode(int mediaKind)
{
    if (!Phone())
        return;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *const kindNodes[3] = {nodes.ImagesNode, nodes.SoundsNode, nodes.VideosNode};
    // The phone tree's node change rebuilds the window.
    if (mediaKind >= 0 && mediaKind <= 2 && kindNodes[mediaKind])
        Host().SelectNodeLater(kindNodes[mediaKind]);
}

void TGalleryForm::SelectCurrentFolderInPhoneTree()
{
    if (!Phone())
        return;
    const TPhoneNodes &nodes = Phone()->Nodes();
    TTreeNode *kindNode = MediaKind == 0   ? nodes.ImagesNode
                          : MediaKind == 1 ? nodes.SoundsNode
                          : MediaKind == 2 ? nodes.VideosNode
                                           : nullptr;
    SelectInPhoneTree(CurrentFolder(), kindNode);
}

void TGalleryForm::SelectInPhoneTree(const TFileTreeItem *folder, TTreeNode *kindNode)
{
    if (!folder || !kindNode)
        return;
    if (folder->GetKind() == tikFile)
        folder = folder->Parent();
    if (TTreeNode *node = folder ? NodeOfFolder(kindNode, folder->GetPath()) : nullptr)
        Host().SelectNodeLater(node);
}
