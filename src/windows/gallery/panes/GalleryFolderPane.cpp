/*
 * Runs the part of the tree page beside the folders: one information page for each media kind, and
 * a small preview of the focused picture. The KindPages table holds the object names of each
 * page's controls, so the same methods serve all three pages and look the controls up by name.
 * Media kinds 0 to 2 index that table directly, while file-model kinds 1 to 3 go through
 * PageOfFileModelKind. A focus change passes from Schedule through a one-shot timer to
 * ShowPicture, which looks the file up by path only then. A click on a link ends in a signal, and
 * a read is reported back by BeginScan, ShowScan and EndScan, in that order.
 */
#include "windows/gallery/panes/GalleryFolderPane.h"
#include "ui_GalleryFolderPane.h"

#include "link/core/FileSizeText.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/controls/ANImgViewer.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryPreview.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The tree is walked with the keys; only where the focus rests is shown.
constexpr int SmallPreviewDelayMs = 200;

// Each kind's page: its totals, the controls of a listing being read, and
// its links: the whole phone's listing of the kind, every unread file of
// the tree.
struct TKindPage
{
    // The names from here to FilesCount are looked up among the form's controls. ListingLink,
    // FilesLink and SeeAlsoLink are given to labels that CreateLinks adds, and the two Text fields
    // and Name are untranslated sources.
    const char *Totals;
    const char *TotalFiles;
    const char *TotalSize;
    const char *Pages;
    const char *Animation;
    const char *DirName;
    const char *DirsCount;
    const char *FilesCount;
    const char *ListingLink;
    const char *ListingText;
    const char *FilesLink;
    const char *FilesText;
    const char *SeeAlsoLink;
    // The kind's name on the other kinds' "See also" lines.
    const char *Name;
};

// The row order is the media kind: 0 images, 1 melodies, 2 videos. A name that matches no control
// raises no error, because the methods test what the lookup returns and skip a missing one.
const TKindPage KindPages[3] = {
    {"ImagesInfoTotals", "lbImagesTotalFiles", "lbImagesTotalSize", "NBImagesInfo", "GIFAnimatorImages",
     "lbImageDirName", "lbImageDirsCount", "lbImageFilesCount", "lbReadImages",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read images information"), "lbReadAllFiles",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all images"), "lbSeeAlsoImages",
     QT_TRANSLATE_NOOP("TGalleryForm", "Images and Photos")},
    {"MelodiesInfoTotals", "lbMelodiesTotalFiles", "lbMelodiesTotalSize", "NBMelodiesInfo", "GIFAnimatorMelodies",
     "lbMelodyDirName", "lbMelodyDirsCount", "lbMelodyFilesCount", "lbUpdateMelodies",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read melodies information"), "lbReadMelodies",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all melodies"), "lbSeeAlsoMelodies",
     QT_TRANSLATE_NOOP("TGalleryForm", "Melodies and Sounds")},
    {"VideosInfoTotals", "lbVideosTotalFiles", "lbVideosTotalSize", "NBVideosInfo", "GIFAnimatorVideos",
     "lbVideoDirName", "lbVideoDirsCount", "lbVideoFilesCount", "lbUpdateVideos",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read videos information"), "lbReadVedeos",
     QT_TRANSLATE_NOOP("TGalleryForm", "Read all videos"), "lbSeeAlsoVideos",
     QT_TRANSLATE_NOOP("TGalleryForm", "Video clips")},
};

// Kind 1 gives row 0 and kind 3 gives row 2. A number outside 1 to 3 falls back to the images row,
// so the index stays within the table.
const TKindPage &PageOfFileModelKind(int fileModelKind)
{
    return KindPages[fileModelKind >= 1 && fileModelKind <= 3 ? fileModelKind - 1 : 0];
}

// A used link keeps its colour navy.
void MarkLinkUsed(QLabel *link)
{
    // The palette is a copy, so the new colour reaches this label alone and its other colours
    // stay.
    QPalette palette = link->palette();
    palette.setColor(QPalette::Link, QColor(0, 0, 128));
    link->setPalette(palette);
}

// "See also:" and a link to each other kind's node; the link's target is
// the kind's number.
void SetSeeAlsoText(QLabel *line, int kind)
{
    // For kind 1 the line links to targets 0 and 2, "Images and Photos" and "Video clips". The
    // plain names are gathered beside the links so that the accessible name carries no markup.
    QStringList links;
    QStringList names;
    for (int other = 0; other < 3; ++other) {
        if (other == kind)
            continue;
        names << GalleryFormTexts::tr(KindPages[other].Name);
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(other).arg(names.last().toHtmlEscaped());
    }
    line->setText(GalleryFormTexts::tr("See also:") + u' ' + links.join(QStringLiteral(", ")));
    line->setAccessibleName(GalleryFormTexts::tr("See also:") + u' ' + names.join(QStringLiteral(", ")));
}

void SetLinkText(QLabel *link, const QString &text)
{
    // The target "#" is only a filler that makes the text a link; the handlers of these links do
    // not read it.
    link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()));
    link->setAccessibleName(text);
}

// A link line of the page, at `at` of its layout (counted from the end
// when negative).
QLabel *AddLinkLine(QWidget *page, const char *name, int at)
{
    // A missing page, or one whose layout is not a box layout, gets no line, so callers must test
    // the result.
    auto *layout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    if (!layout)
        return nullptr;
    auto *line = new QLabel(page);
    line->setObjectName(QString::fromLatin1(name));
    line->setTextFormat(Qt::RichText);
    line->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Wrapped beside a folder tree that needs the width for its names.
    line->setWordWrap(true);
    // In a layout of five items, 3 inserts before the fourth item and -1 becomes 4, just before
    // the last. The bounds keep a short layout valid: with two items, 3 becomes 2 and appends.
    layout->insertWidget(at >= 0 ? std::min(at, layout->count()) : std::max(0, layout->count() + at), line);
    return line;
}

} // namespace

// setupUi has to come first, since the rest works on the controls it makes. The timer and the
// movie are children of the pane and go with it.
TGalleryFolderPane::TGalleryFolderPane(QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TGalleryFolderPane>()), delay_(new QTimer(this)),
      animation_(new QMovie(this))
{
    ui_->setupUi(this);
    // The information wraps its lines rather than hold the tree too narrow
    // for its names.
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(true);

    delay_->setObjectName(QStringLiteral("PreviewSmallTimer"));
    delay_->setSingleShot(true);
    delay_->setInterval(SmallPreviewDelayMs);
    connect(delay_, &QTimer::timeout, this, &TGalleryFolderPane::ShowScheduled);

    // The label only plays the movie, which has no file until ShowPicture names one.
    ui_->SmallGIFAnimator->setMovie(animation_);
    ui_->SmallViewer->SetStretchMode(smOnlyDown);
    ui_->SmallViewer->SetCenter(true);
    connect(ui_->SmallViewer, &TANImgViewer::OnDblClick, this, &TGalleryFolderPane::OpenRequested);
    CreateLinks();
}

// Defined here, where the form's class is complete; the header only declares it, and the
// unique_ptr could not delete it there.
TGalleryFolderPane::~TGalleryFolderPane() = default;

void TGalleryFolderPane::CreateLinks()
{
    for (int kind = 0; kind < 3; ++kind) {
        const TKindPage &names = KindPages[kind];
        auto *page = findChild<QWidget *>(QString::fromLatin1(names.Totals));
        // Below the totals, above whatever fills the rest of the page.
        if (QLabel *link = AddLinkLine(page, names.ListingLink, 3))
            connect(link, &QLabel::linkActivated, this, [this, link, kind] {
                const QPointer<QLabel> used(link);
                // The table's kind is one less than the file-model kind: images, 0 here, are asked
                // for as 1. Receivers connected directly run inside this emit and might destroy
                // the label, hence the guarded pointer.
                Q_EMIT ListingRequested(kind + 1);
                if (used)
                    MarkLinkUsed(used);
            });
        // It takes the same index as the listing link, so on a page with at least three items
        // before it, it lands above that link.
        if (QLabel *link = AddLinkLine(page, names.FilesLink, 3))
            connect(link, &QLabel::linkActivated, this, [this, link] {
                const QPointer<QLabel> used(link);
                Q_EMIT AllFilesRequested();
                if (used)
                    MarkLinkUsed(used);
            });
        // Last, above the spacer that fills the rest of the page.
        if (QLabel *line = AddLinkLine(page, names.SeeAlsoLink, -1))
            connect(line, &QLabel::linkActivated, this,
                    [this](const QString &target) { Q_EMIT KindRequested(target.toInt()); });
    }
    // The labels were added without text; this gives them their first captions.
    RetranslateLinks();
}

void TGalleryFolderPane::RetranslateLinks()
{
    for (int kind = 0; kind < 3; ++kind) {
        const TKindPage &names = KindPages[kind];
        if (QLabel *link = Label(names.ListingLink))
            SetLinkText(link, GalleryFormTexts::tr(names.ListingText));
        if (QLabel *link = Label(names.FilesLink))
            SetLinkText(link, GalleryFormTexts::tr(names.FilesText));
        if (QLabel *line = Label(names.SeeAlsoLink))
            SetSeeAlsoText(line, kind);
    }
}

void TGalleryFolderPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form puts its captions back with blanks where the pane writes
    // values: the totals are said again.
    ui_->retranslateUi(this);
    // The links are not part of the form, so retranslateUi leaves them in the old language.
    RetranslateLinks();
    ShowTotalsText();
}

// Searches all levels below the pane and returns null when no label has the name.
QLabel *TGalleryFolderPane::Label(const char *name) const
{
    return findChild<QLabel *>(QString::fromLatin1(name));
}

void TGalleryFolderPane::SetFiles(TFileManager *files)
{
    // The pointer is kept, not owned, and used at each preview, so it has to be replaced or set to
    // null before the manager goes away.
    files_ = files;
}

void TGalleryFolderPane::ShowKind(int mediaKind)
{
    ui_->SmallImagePanel->hide();
    if (mediaKind >= 0 && mediaKind <= 2)
        ui_->NBFoldersInfo->setCurrentIndex(mediaKind);
}

void TGalleryFolderPane::ShowTotals(int mediaKind, qint64 files, qint64 bytes)
{
    // Another kind is kept as -1, for which ShowTotalsText writes nothing and leaves the labels as
    // they are.
    totalsKind_ = mediaKind >= 0 && mediaKind <= 2 ? mediaKind : -1;
    totalFiles_ = files;
    totalBytes_ = bytes;
    ShowTotalsText();
}

void TGalleryFolderPane::ShowTotalsText()
{
    if (totalsKind_ < 0)
        return;
    const TKindPage &names = KindPages[totalsKind_];
    if (QLabel *label = Label(names.TotalFiles))
        label->setText(KindTotalFilesText(totalsKind_, totalFiles_));
    if (QLabel *label = Label(names.TotalSize))
        label->setText(KindTotalSizeText(totalBytes_));
}

void TGalleryFolderPane::Schedule(const QString &path)
{
    // Starting a running timer begins its interval again. Focus moves at 0, 100 and 150 ms give
    // one preview, at 350 ms, for the last path.
    scheduledPath_ = path;
    // A pending show of an earlier focus is dropped.
    delay_->start();
}

void TGalleryFolderPane::CancelSchedule()
{
    delay_->stop();
}

// isVisibleTo asks whether the pane would show if its window did, so a page turned away counts as
// hidden while a minimized window does not.
void TGalleryFolderPane::ShowScheduled()
{
    delay_->stop();
    // A page left meanwhile shows nothing: on its return it starts with
    // the small preview hidden.
    if (isVisibleTo(window()))
        ShowPicture(scheduledPath_);
}

void TGalleryFolderPane::ShowPicture(const QString &path)
{
    // No manager, an empty path, an unknown path, a folder, a file without a local copy and an
    // unreadable picture all end alike: the picture stays null and the panel is hidden.
    const TFileTreeItem *item = files_ && !path.isEmpty() ? files_->FindItem(path) : nullptr;
    const TMobileFile *file = item && item->GetKind() == tikFile ? item->Entry() : nullptr;
    // Stopped before anything else, so that an earlier GIF does not run on behind a still picture
    // or a hidden panel.
    animation_->stop();
    QImage picture;
    if (file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath)) {
        QImageReader reader(file->LocalPath);
        // Applies the orientation stored in the picture, so the dimensions shown are those after
        // turning: 640 x 480 with a quarter turn reads 480 x 640.
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    // Past this test `file` cannot be null, as only a file with a local copy yields a picture; the
    // lines below rely on it.
    if (picture.isNull()) {
        ui_->SmallImagePanel->hide();
        ui_->NBSmallImage->setCurrentIndex(0);
        return;
    }
    ui_->SmallImagePanel->show();
    ui_->SmallViewer->SetPicture(picture);
    // The suffix and the detected format must agree, so a JPEG named photo.gif stays a still
    // picture.
    const bool gif = QFileInfo(file->LocalPath).suffix().toUpper() == QLatin1String("GIF")
                     && QImageReader(file->LocalPath).format() == "gif";
    if (gif) {
        animation_->setFileName(file->LocalPath);
        animation_->start();
    }
    ui_->NBSmallImage->setCurrentIndex(gif ? 1 : 0);
    ui_->lbSmallDimensions->setText(
        GalleryFormTexts::tr("Dimensions: %1 x %2").arg(picture.width()).arg(picture.height()));
    // Size and date come from the tree's entry for the file, while the dimensions are measured on
    // the decoded local copy.
    ui_->lbSmallSize->setText(GalleryFormTexts::tr("Size: %1 Kb").arg(SizeInKB(file->Size)));
    ui_->lbSmallDate->setText(GalleryFormTexts::tr("Date: %1").arg(PreviewDateText(file->Date)));
}

void TGalleryFolderPane::BeginScan(int fileModelKind)
{
    const TKindPage &names = PageOfFileModelKind(fileModelKind);
    // Page 1 shows the listing's progress and page 0 the totals. EndScan must get the same kind,
    // or this page and its animation stay as they are.
    if (auto *pages = findChild<QStackedWidget *>(QString::fromLatin1(names.Pages)))
        pages->setCurrentIndex(1);
    if (auto *animation = findChild<TProgressAnimation *>(QString::fromLatin1(names.Animation)))
        animation->Start();
}

// Writes the labels only and turns no page, so BeginScan has to come first for the counts to be
// seen.
void TGalleryFolderPane::ShowScan(int fileModelKind, const QString &path, int folders, int files)
{
    const TKindPage &names = PageOfFileModelKind(fileModelKind);
    if (QLabel *label = Label(names.DirName))
        label->setText(path);
    if (QLabel *label = Label(names.DirsCount))
        label->setNum(folders);
    if (QLabel *label = Label(names.FilesCount))
        label->setNum(files);
}

void TGalleryFolderPane::EndScan(int fileModelKind)
{
    const TKindPage &names = PageOfFileModelKind(fileModelKind);
    if (auto *animation = findChild<TProgressAnimation *>(QString::fromLatin1(names.Animation)))
        animation->Stop();
    if (auto *pages = findChild<QStackedWidget *>(QString::fromLatin1(names.Pages))) {
        pages->setCurrentIndex(0);
        pages->update();
    }
}
