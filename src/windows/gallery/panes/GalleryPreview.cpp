/*
 * Shows one picture with its attributes, or a caption that says why there is none, and offers
 * steps to other pictures and a choice of stretch modes. The owner supplies the picture, the
 * file's facts and which buttons are enabled; the panel answers with signals for stepping,
 * reading, opening and closing. Buttons and pop-up menu share the same step codes and the same
 * stretch tags, so both lead to one outcome. Captions that depend on state are kept as
 * untranslated sources, from which a language change builds them again. The date text made here
 * also serves the folder pane's small preview.
 */
#include "windows/gallery/panes/GalleryPreview.h"

#include "link/core/DateTimeValue.h"
#include "link/core/FileSizeText.h"
#include "shell/ThemePictures.h"
#include "shell/controls/ANImgViewer.h"
#include "ui_GalleryPreview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMenu>
#include <QMovie>
#include <QToolButton>

#include <utility>

namespace {

// This text is also the key to its translation, so any change to it, even in spelling, loses the
// translations until they are updated. The link's target is a blank, as the click alone matters.
const char *const NoImageHtml =
    QT_TRANSLATE_NOOP("TGalleryPreviewPanel",
                      "<FONT size=\"9\"></FONT>The image currently unavaliable.To view the image you should <a "
                      "href=\" \"><FONT color=\"#FF0000\">download</FONT></a> it from the phone. <BR><BR>Please, "
                      "press <B>Read file</B> button on the toolbar.");

// The stretch modes of tags 1 to 6, in order.
constexpr TStretchMode StretchModes[6] = {smNone, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs};
// Runs parallel to StretchModes: tag 4 is index 3 in both, smFitWidth and "Fit Width". Reordering
// one means reordering the other.
const char *const StretchCaptions[6] = {
    QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Full Size"),  QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Shrink"),
    QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Fit Image"),  QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Fit Width"),
    QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Fit Height"), QT_TRANSLATE_NOOP("TGalleryPreviewPanel", "Fit Window")};

} // namespace

QString ColorDepthText(const QImage &bitmap)
{
    // Stays 0 for a format not listed below and for a null image, which then reads "0-bit color".
    int bits = 0;
    switch (bitmap.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        bits = 1;
        break;
    case QImage::Format_Indexed8:
        // Such an image takes a byte per pixel in memory whatever its source, so the colour table
        // decides: 16 colours count as 4 bits, 17 as 8.
        bits = bitmap.colorCount() <= 16 ? 4 : 8;
        break;
    case QImage::Format_RGB555:
        bits = 15;
        break;
    case QImage::Format_RGB16:
        bits = 16;
        break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    // RGB32 fills 32 bits per pixel, but the fourth byte carries no colour or transparency, so it
    // counts as 24.
    case QImage::Format_RGB32:
        bits = 24;
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        bits = 32;
        break;
    default:
        break;
    }
    return QCoreApplication::translate("TGalleryPreviewPanel", "%1-bit color").arg(bits);
}

QString PreviewDateText(double date)
{
    // 0 is what a listing without a date leaves: no date, not 30 December
    // 1899.
    if (date == 0)
        return QString();
    const QDateTime when = DecodeDateTime(date);
    // The long date follows the application's default locale, while the fixed pattern keeps the
    // time in 24 hours: 14:05, not 2:05 PM.
    const QLocale locale;
    return locale.toString(when.time(), QStringLiteral("hh:mm")) + QStringLiteral("  ")
           + locale.toString(when.date(), QLocale::LongFormat);
}

TGalleryPreviewPanel::TGalleryPreviewPanel(QWidget *parent)
    : QFrame(parent), ui_(new Ui::TGalleryPreviewPanel), animation_(new QMovie(this))
{
    ui_->setupUi(this);
    // Eleven captions do not fit one row beside a small screen's phone
    // tree, least of all in a longer language: the buttons show pictures,
    // their captions are their tooltips and their names to a screen reader.
    const std::pair<QToolButton *, int> pictures[] = {
        {ui_->btnFirst, tpFirstItem},   {ui_->btnPrevious, tpPreviousItem}, {ui_->btnNext, tpNextItem},
        {ui_->btnLast, tpLastItem},     {ui_->btnFullSize, tpFullSize},     {ui_->btnShrink, tpShrink},
        {ui_->btnFitImage, tpFitImage}, {ui_->btnFitWidth, tpFitWidth},     {ui_->btnFitHeight, tpFitHeight},
        {ui_->btnReadFile, 118},        {ui_->btnClosePreview, 185}};
    for (const auto &[button, picture] : pictures) {
        button->setIcon(ThemePicture(picture));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
    }
    ui_->GIFAnimator->setMovie(animation_);
    // Double-clicking the animation starts or stops it.
    ui_->GIFAnimator->installEventFilter(this);
    connect(ui_->lbNoImage, &QLabel::linkActivated, this, &TGalleryPreviewPanel::ReadFileClicked);
    connect(ui_->btnReadFile, &QToolButton::clicked, this, &TGalleryPreviewPanel::ReadFileClicked);
    connect(ui_->btnClosePreview, &QToolButton::clicked, this, &TGalleryPreviewPanel::CloseClicked);
    connect(ui_->PanelViewer, &TANImgViewer::OnDblClick, this, &TGalleryPreviewPanel::OpenClicked);
    // The index is the code Navigate carries: 0 first, 1 previous, 2 next, 3 last. The menu's two
    // step items send 1 and 2 to match.
    const QToolButton *steps[4] = {ui_->btnFirst, ui_->btnPrevious, ui_->btnNext, ui_->btnLast};
    for (int code = 0; code < 4; ++code)
        connect(steps[code], &QToolButton::clicked, this, [this, code] { Q_EMIT Navigate(code); });

    IVMenu = new QMenu(this);
    IVMenu->setObjectName(QStringLiteral("IVMenu"));
    QToolButton *const stretchButtons[5] = {ui_->btnFullSize, ui_->btnShrink, ui_->btnFitImage, ui_->btnFitWidth,
                                            ui_->btnFitHeight};
    // Each tag gets a menu item, and tags 1 to 5 a button as well; both call SetStretchTag. The
    // items start without text, which RetranslateMenu fills in.
    for (int tag = 1; tag <= 6; ++tag) {
        QAction *item = IVMenu->addAction(QString());
        item->setCheckable(true);
        // The tag tells the stretch items from the separator and the step items, which have no
        // data and so read as 0 wherever the actions are walked.
        item->setData(tag);
        // The sixth mode has a hidden item and no button, so the user cannot pick it here;
        // SetStretchTag(6) still sets it.
        item->setVisible(tag != 6);
        connect(item, &QAction::triggered, this, [this, tag] { SetStretchTag(tag); });
        if (tag <= 5)
            connect(stretchButtons[tag - 1], &QToolButton::clicked, this, [this, tag] { SetStretchTag(tag); });
    }
    IVMenu->addSeparator();
    QAction *previous = IVMenu->addAction(QString());
    // RetranslateMenu finds the two step items by these names, so they must be the same in both
    // places.
    previous->setObjectName(QStringLiteral("PreviousImageItem"));
    QAction *next = IVMenu->addAction(QString());
    next->setObjectName(QStringLiteral("NextImageItem"));
    connect(previous, &QAction::triggered, this, [this] { Q_EMIT Navigate(1); });
    connect(next, &QAction::triggered, this, [this] { Q_EMIT Navigate(2); });
    // The ticks are worked out anew at each opening. A button may have changed the mode since, and
    // triggering a checkable item flips its own tick without clearing the others.
    connect(IVMenu, &QMenu::aboutToShow, this, [this, previous, next] {
        const TStretchMode mode = Viewer()->StretchMode();
        for (QAction *item : IVMenu->actions())
            if (const int tag = item->data().toInt(); tag >= 1)
                item->setChecked(StretchModes[tag - 1] == mode);
        // The menu copies the state of the buttons, so SetButtons need not know about it.
        previous->setEnabled(ui_->btnPrevious->isEnabled());
        next->setEnabled(ui_->btnNext->isEnabled());
    });
    // With this policy the viewer emits a signal instead of handling the menu request itself. The
    // point is in the viewer's coordinates and has to be mapped to the screen for the pop-up.
    ui_->PanelViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->PanelViewer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { IVMenu->popup(ui_->PanelViewer->mapToGlobal(at)); });
    // The starting state: Shrink, every button off and no picture. The calls come last because
    // they use the controls and the menu built above.
    SetStretchTag(2);
    SetButtons(false, false, false, false, false);
    ShowNoImage(false, false);
    RetranslateMenu();
}

void TGalleryPreviewPanel::RetranslateMenu()
{
    // Set from code, so after a language change it has to follow retranslateUi, as it does in
    // changeEvent.
    ui_->lbNoImage->setText(tr(NoImageHtml));
    IVMenu->setAccessibleName(tr("Picture size"));
    for (QAction *item : IVMenu->actions()) {
        if (const int tag = item->data().toInt(); tag >= 1 && tag <= 6)
            item->setText(tr(StretchCaptions[tag - 1]));
    }
    if (auto *previous = IVMenu->findChild<QAction *>(QStringLiteral("PreviousImageItem")))
        previous->setText(tr("Previous Image"));
    if (auto *next = IVMenu->findChild<QAction *>(QStringLiteral("NextImageItem")))
        next->setText(tr("Next Image"));
}

void TGalleryPreviewPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form puts its own captions back; the picture's caption and the
    // file's type are said again in the new language.
    const QString caption = ui_->lbImageCaption->text();
    ui_->retranslateUi(this);
    RetranslateMenu();
    // The form has just overwritten the label. A caption with a known source is translated afresh;
    // otherwise the text saved before the form's turn is put back.
    ui_->lbImageCaption->setText(captionSource_ ? tr(captionSource_) : caption);
    ui_->PanelViewer->setAccessibleDescription(ui_->lbImageCaption->text());
    // Once ShowAttributes has stored a pattern, the type is built again from it and the suffix,
    // such as "%1 Image" with JPG.
    if (typeSource_)
        ui_->lbImageType->setText(tr(typeSource_).arg(typeSuffix_));
}

TGalleryPreviewPanel::~TGalleryPreviewPanel() = default;

bool TGalleryPreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_->GIFAnimator && event->type() == QEvent::MouseButtonDblClick) {
        // A running animation is paused and a paused one goes on. Returning true keeps the double
        // click from the label itself.
        animation_->setPaused(animation_->state() == QMovie::Running);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

TANImgViewer *TGalleryPreviewPanel::Viewer() const
{
    return ui_->PanelViewer;
}

// The one way to change the mode from menu or button, which keeps the viewer and the buttons in
// step. A tag outside 1 to 6 changes nothing.
void TGalleryPreviewPanel::SetStretchTag(int tag)
{
    if (tag < 1 || tag > 6)
        return;
    ui_->PanelViewer->SetStretchMode(StretchModes[tag - 1]);
    QToolButton *const buttons[5] = {ui_->btnFullSize, ui_->btnShrink, ui_->btnFitImage, ui_->btnFitWidth,
                                     ui_->btnFitHeight};
    // Tag 5 reaches the last of the five buttons; tag 6 has none and must not index the array.
    if (tag <= 5)
        buttons[tag - 1]->setChecked(true);
}

// The previous and next flags also decide the menu's step items, which read these buttons when the
// menu opens.
void TGalleryPreviewPanel::SetButtons(bool readFile, bool first, bool previous, bool next, bool last)
{
    ui_->btnReadFile->setEnabled(readFile);
    ui_->btnFirst->setEnabled(first);
    ui_->btnPrevious->setEnabled(previous);
    ui_->btnNext->setEnabled(next);
    ui_->btnLast->setEnabled(last);
}

// An unread file gives "No image to display" and the download link, whatever `loading` says. A
// read file gives "Loading images..." while loading and "Can't show the image" otherwise, both
// without the link.
void TGalleryPreviewPanel::ShowNoImage(bool read, bool loading)
{
    animation_->stop();
    // The null image makes the viewer drop the previous picture rather than only hide it.
    ui_->PanelViewer->SetPicture(QImage());
    ui_->PanelViewer->setVisible(false);
    ui_->ImageAttributes->setVisible(false);
    // A GIF shown before may have left the animation page in front, where the caption would not be
    // seen.
    ui_->NBContent->setCurrentWidget(ui_->ImagePage);
    ui_->lbImageCaption->setVisible(true);
    ui_->lbNoImage->setVisible(!read);
    if (read)
        captionSource_ = loading ? QT_TR_NOOP("Loading images...") : QT_TR_NOOP("Can't show the image");
    else
        captionSource_ = QT_TR_NOOP("No image to display");
    // The source was stored before translating, so changeEvent can say the same caption in another
    // language.
    ui_->lbImageCaption->setText(tr(captionSource_));
    ui_->PanelViewer->setAccessibleDescription(ui_->lbImageCaption->text());
}

void TGalleryPreviewPanel::ShowImage(const QImage &bitmap, const QString &localPath)
{
    ui_->lbImageCaption->setVisible(false);
    ui_->lbNoImage->setVisible(false);
    ui_->ImageAttributes->setVisible(true);
    ui_->PanelViewer->setVisible(true);
    // The viewer gets the bitmap for a GIF too, although the animation page then covers it.
    ui_->PanelViewer->SetPicture(bitmap);
    // The movie is stopped before it may get another file, and also when the new picture is a
    // still one.
    animation_->stop();
    // The cheap test of the suffix comes first, so the file is opened a second time only if its
    // name ends in GIF. An empty path has no suffix and counts as a still picture.
    const bool gif = QFileInfo(localPath).suffix().toUpper() == QLatin1String("GIF")
                     && QImageReader(localPath).format() == "gif";
    if (gif) {
        animation_->setFileName(localPath);
        ui_->NBContent->setCurrentWidget(ui_->AnimGifPage);
        animation_->start();
    } else {
        ui_->NBContent->setCurrentWidget(ui_->ImagePage);
    }
}

// The dimensions and colours come from the bitmap and the rest from `file`, which may be null when
// no file is known.
void TGalleryPreviewPanel::ShowAttributes(const QImage &bitmap, const TPreviewFileFacts *file)
{
    ui_->lbDimensions->setText(QStringLiteral("%1 x %2").arg(bitmap.width()).arg(bitmap.height()));
    ui_->lbColors->setText(ColorDepthText(bitmap));
    if (file) {
        ui_->lbSize->setText(QStringLiteral("%1 KB").arg(SizeInKB(file->Size)));
        typeSource_ = QT_TR_NOOP("%1 Image");
        // Only the part after the last dot counts: trip.day1.jpg gives JPG and the type "JPG
        // Image".
        typeSuffix_ = QFileInfo(file->Name).suffix().toUpper();
        ui_->lbImageType->setText(tr(typeSource_).arg(typeSuffix_));
        ui_->lbFileName->setText(file->Name);
        ui_->lbLocation->setText(file->Location);
        ui_->lbCreated->setText(PreviewDateText(file->Date));
        ui_->cbReadOnly->setChecked(file->ReadOnly);
    } else {
        ui_->lbSize->setText(QStringLiteral("0 KB"));
        typeSource_ = QT_TR_NOOP("Unknown Type");
        typeSuffix_.clear();
        ui_->lbImageType->setText(tr(typeSource_));
    }
    // Each attribute's hint is its own text, for those cut short.
    for (QLabel *label : {ui_->lbDimensions, ui_->lbColors, ui_->lbSize, ui_->lbImageType, ui_->lbFileName,
                          ui_->lbLocation, ui_->lbCreated})
        label->setToolTip(label->text());
}

QString TGalleryPreviewPanel::ContentPage() const
{
    // The answer is an object name from the form, ImagePage or AnimGifPage after the methods
    // above, so renaming a page there changes it.
    return ui_->NBContent->currentWidget()->objectName();
}

QString TGalleryPreviewPanel::ImageCaption() const
{
    // Visibility is judged relative to the panel, so a caption counts as shown even while the
    // panel or its window is hidden; a caption hidden by ShowImage gives an empty text.
    return ui_->lbImageCaption->isVisibleTo(this) ? ui_->lbImageCaption->text() : QString();
}

bool TGalleryPreviewPanel::NoImageShown() const
{
    return ui_->lbNoImage->isVisibleTo(this);
}

// Takes a label's object name, such as lbSize. An unknown name and an empty label both give an
// empty text, and cbReadOnly cannot be asked for as it is not a label.
QString TGalleryPreviewPanel::Attribute(const char *label) const
{
    const QLabel *found = findChild<QLabel *>(QString::fromLatin1(label));
    return found ? found->text() : QString();
}
