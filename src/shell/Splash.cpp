// The start-up splash window and its progress.

#include "shell/Splash.h"

#include "link/core/ProductInfo.h"
#include "link/transport/Timers.h"
#include "platform/ProgramDir.h"

#include "ui_Splash.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

QPointer<TSplashForm> SplashForm;

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TSplashForm>())
{
    FormCreate();
}

TSplashForm::~TSplashForm()
{
    FormDestroy();
}

void TSplashForm::FormCreate()
{
    SplashForm = this;
    ui_->setupUi(this);
    ProductLabel = ui_->ProductLabel;
    LoadingLabel = ui_->LoadingLabel;
    VersionLabel = ui_->VersionLabel;
    NoticeLabel1 = ui_->NoticeLabel1;
    NoticeLabel2 = ui_->NoticeLabel2;
    ResellerLogoImage = ui_->ResellerLogoImage;
    LoadProgress = ui_->LoadProgress;
    // An empty bar tells nothing, and its first paint is dear: the style
    // draws its groove across the whole width, which the raster engine
    // splits among worker threads that the start-up would wait for. It
    // shows with the first progress, in the place it keeps meanwhile.
    QSizePolicy barPolicy = LoadProgress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    LoadProgress->setSizePolicy(barPolicy);
    LoadProgress->hide();

    // The product's name in large letters, whatever the desktop's font size.
    QFont big = ProductLabel->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    ProductLabel->setFont(big);

    const QString logo = Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg"));
    QPixmap picture;
    if (QFile::exists(logo) && picture.load(logo))
        ResellerLogoImage->setPixmap(picture.scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ResellerLogoImage->hide();

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::FormDestroy()
{
    if (SplashForm == this)
        SplashForm = nullptr;
}

void TSplashForm::FormShow()
{
    VersionLabel->setText(tr("Version: ") + GetExeVersion());
}

void TSplashForm::showEvent(QShowEvent *event)
{
    FormShow();
    QWidget::showEvent(event);
}

void TSplashForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painted_ = true;
}

void TSplashForm::ShowProgress(int position, int maximum)
{
    // Without known phones there is nothing to show: an empty range would
    // turn the bar into a busy indicator, which animates and repaints the
    // splash while the main window is being made.
    if (maximum <= 0)
        return;
    const bool end = position >= maximum;
    // Unsigned: the difference stays right across the clock's wrap.
    if (!end && progressShownAt_ && TickClockMs() - *progressShownAt_ <= quint32(ProgressIntervalMs))
        return;
    if (LoadProgress->maximum() != maximum)
        LoadProgress->setMaximum(qMax(0, maximum));
    LoadProgress->setValue(qBound(LoadProgress->minimum(), position, LoadProgress->maximum()));
    if (LoadProgress->isHidden()) {
        LoadProgress->show();
        // A child shown posts its update for later: taken now, it joins the
        // repaint below instead of painting the bar once more afterwards.
        QCoreApplication::sendPostedEvents(LoadProgress, QEvent::UpdateLater);
    }
    // Painted now: the start-up does not serve the event queue meanwhile.
    repaint();
    progressShownAt_ = TickClockMs();
}

void ShowSplashProgress(int position, int maximum)
{
    try {
        if (TSplashForm *splash = SplashForm)
            splash->ShowProgress(position, maximum);
    } catch (...) {
        // The splash only informs; nothing it does may stop the start-up.
    }
}
