#include "windows/gallery/panes/GalleryViewSwitch.h"

#include "shell/ThemePictures.h"
#include "windows/gallery/GalleryTexts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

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
        connect(item, &QAction::triggered, this, &TGalleryViewSwitch::SwitchRequested);
    }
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
        connect(item, &QAction::triggered, this, [this, percent = percent] { ChooseZoom(percent); });
    }
    zoomButton_->setObjectName(QStringLiteral("ZoomButton"));
    zoomButton_->setIcon(ThemePicture(tpZoom));
    zoomButton_->setMenu(zoomMenu_);
    zoomButton_->setVisible(false);
    Retranslate();
}

void TGalleryViewSwitch::SetPage(int page)
{
    page_ = page;
    ShowLinkText();
}

void TGalleryViewSwitch::SetTreeListLink(QLabel *link)
{
    link_ = link;
    link->setEnabled(true);
    connect(link, &QLabel::linkActivated, this, &TGalleryViewSwitch::ToggleTreeAndList);
    ShowLinkText();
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
    page_ = page_ == gpFolderTree ? gpFiles : gpFolderTree;
    treeView_ = page_ == gpFolderTree;
    ShowLinkText();
    Q_EMIT TreeAndListToggled(page_);
}

void TGalleryViewSwitch::ChooseZoom(int percent)
{
    zoomPercent_ = percent;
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
    link_->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text));
    link_->setAccessibleName(text);
}
