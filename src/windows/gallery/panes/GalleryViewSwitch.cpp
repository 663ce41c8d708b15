/*
 * Keeps which page and which Files view are chosen, and turns clicks on the menus and the link
 * into signals. The click handlers change the state first and emit afterwards, so a slot that asks
 * Page(), FilesView() or ZoomPercent() gets the new choice; the setters emit nothing. Switching
 * the Files views also moves the selection: paths are gathered from the view left, offered through
 * carried_ while the signal runs, then handed to the view entered.
 */
#include "windows/gallery/panes/GalleryViewSwitch.h"

#include "link/core/TraceLog.h"
#include "shell/ThemePictures.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>

#include <exception>
#include <iterator>
#include <utility>

namespace {

// The "Views" menu's items, in the order of the Files page's views.
const char *const ViewCaptions[2] = {QT_TRANSLATE_NOOP("TGalleryForm", "Details"),
                                     QT_TRANSLATE_NOOP("TGalleryForm", "Thumbnails")};

} // namespace

TGalleryViewSwitch::TGalleryViewSwitch(QWidget *window)
    : QObject(window), viewsMenu_(new QMenu(window)), zoomMenu_(new QMenu(window)),
      zoomButton_(new QAction(window))
{
    viewsMenu_->setObjectName(QStringLiteral("ViewsPopupMenu"));
    for (qsizetype view = 0; view < qsizetype(std::size(ViewCaptions)); ++view) {
        QAction *item = viewsMenu_->addAction(QString());
        item->setCheckable(true);
        // Both items share one slot that flips the view, so a click on the item already checked
        // switches too.
        connect(item, &QAction::triggered, this, &TGalleryViewSwitch::SwitchFilesView);
    }
    // Qt toggles a checkable item on a click, so the marks are set afresh from filesView_ at each
    // opening; an item's position is its view number.
    connect(viewsMenu_, &QMenu::aboutToShow, this, [this] {
        const QList<QAction *> items = viewsMenu_->actions();
        for (int view = 0; view < items.size(); ++view)
            items[view]->setChecked(view == filesView_);
    });

    zoomMenu_->setObjectName(QStringLiteral("ZoomMenu"));
    for (const auto &[caption, percent] : {std::pair{"5 %", 5}, {"10 %", 10}, {"15 %", 15}, {"20 %", 20},
                                           {"30%", 30}, {"50 %", 50}, {"75 %", 75}, {"100 %", 100}}) {
        QAction *item = zoomMenu_->addAction(QString::fromLatin1(caption));
        item->setCheckable(true);
        item->setData(percent);
        item->setChecked(percent == zoomPercent_);
        // The percentage is copied into the lambda, because the loop's binding is gone by the time
        // of a click.
        connect(item, &QAction::triggered, this, [this, percent = percent] { ChooseZoom(percent); });
    }
    zoomButton_->setObjectName(QStringLiteral("ZoomButton"));
    zoomButton_->setIcon(ThemePicture(tpZoom));
    zoomButton_->setMenu(zoomMenu_);
    zoomButton_->setVisible(false);
    // The view items were added without text; this gives them their captions.
    Retranslate();
}

void TGalleryViewSwitch::SetPage(int page)
{
    // treeView_ stays as it is: only the link or SetTreeView changes the wish for the tree.
    page_ = page;
    ShowLinkText();
}

void TGalleryViewSwitch::SetTreeListLink(QLabel *link)
{
    link_ = link;
    link->setEnabled(true);
    // Call this once per label: a second connection would toggle twice on one click and end where
    // it began.
    connect(link, &QLabel::linkActivated, this, &TGalleryViewSwitch::ToggleTreeAndList);
    ShowLinkText();
}

void TGalleryViewSwitch::SetFilesPanes(const TGalleryFilesModel *rows, TGalleryFilesPane *details,
                                       TGalleryThumbsPane *thumbs)
{
    // The panes are guarded pointers and turn null when destroyed; rows_ is a plain pointer, so
    // the model must outlive its use here.
    rows_ = rows;
    details_ = details;
    thumbs_ = thumbs;
}

void TGalleryViewSwitch::SwitchFilesView()
{
    carried_.clear();
    QString focusedPath;
    try {
        // Files are carried by path, since a row number need not mean the same file once the page
        // is shown again.
        const auto pathOf = [this](const QModelIndex &index) {
            const TFileRec *rec = rows_ && index.isValid() ? rows_->Row(index.row()) : nullptr;
            return rec ? rec->Path : QString();
        };
        if (filesView_ == gfvThumbnails) {
            // The focused item first: the grid focuses the first it selects.
            if (thumbs_) {
                // With the focus on row 4 and rows 2, 4 and 7 selected, row 4 goes in first and is
                // skipped in the loop. Without a focused item its row is -1, which skips nothing.
                const QModelIndex focused = thumbs_->List()->currentIndex();
                if (const QString path = pathOf(focused); !path.isEmpty())
                    carried_ << path;
                for (const QModelIndex &index : thumbs_->List()->selectionModel()->selectedIndexes())
                    if (index.row() != focused.row())
                        carried_ << pathOf(index);
            }
            filesView_ = gfvDetails;
        } else {
            if (details_) {
                for (const QModelIndex &index : details_->Grid()->selectionModel()->selectedRows())
                    carried_ << pathOf(index);
                focusedPath = pathOf(details_->Grid()->currentIndex());
            }
            filesView_ = gfvThumbnails;
        }
        // A slot of the signal may delete this object; after that no member may be touched,
        // carried_ included.
        const QPointer<TGalleryViewSwitch> self(this);
        Q_EMIT FilesViewSwitched(filesView_);
        if (!self)
            return;
        // The grid needs only the focus here, as it takes carried_ while it fills; the thumbnails
        // get their selection now, after the page is shown.
        if (filesView_ == gfvDetails && details_)
            details_->Grid()->setFocus();
        else if (filesView_ == gfvThumbnails && thumbs_)
            thumbs_->SelectPaths(carried_, focusedPath);
    } catch (const std::exception &error) {
        CallLogger.Log(QStringLiteral("GalleryForm.ViewModeButtonClick - ") + QString::fromUtf8(error.what()));
    }
    carried_.clear();
}

void TGalleryViewSwitch::Retranslate()
{
    viewsMenu_->setAccessibleName(GalleryFormTexts::tr("Views"));
    const QList<QAction *> views = viewsMenu_->actions();
    for (qsizetype view = 0; view < views.size() && view < qsizetype(std::size(ViewCaptions)); ++view)
        views[view]->setText(GalleryFormTexts::tr(ViewCaptions[view]));
    zoomMenu_->setAccessibleName(GalleryFormTexts::tr("Zoom"));
    zoomButton_->setText(GalleryFormTexts::tr("Zoom (relative to 640x480)"));
    ShowLinkText();
}

void TGalleryViewSwitch::ToggleTreeAndList()
{
    // From any page but the tree the link leads to the tree, so the overview (0) becomes the
    // folder tree (1).
    page_ = page_ == gpFolderTree ? gpFiles : gpFolderTree;
    treeView_ = page_ == gpFolderTree;
    ShowLinkText();
    Q_EMIT TreeAndListToggled(page_);
}

void TGalleryViewSwitch::ChooseZoom(int percent)
{
    zoomPercent_ = percent;
    // All items are set, the clicked one too: Qt has just toggled it, so choosing the current
    // percentage again would otherwise leave it unchecked.
    for (QAction *item : zoomMenu_->actions())
        item->setChecked(item->data().toInt() == percent);
    Q_EMIT ZoomChanged(percent);
}

void TGalleryViewSwitch::ShowLinkText()
{
    if (!link_)
        return;
    // The link names the view it leads to.
    const QString text = page_ == gpFolderTree ? GalleryFormTexts::tr("Switch to List View")
                                               : GalleryFormTexts::tr("Switch to Tree View");
    // The href only makes the label emit linkActivated; its target is not used.
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text));
    link_->setAccessibleName(text);
}
