// The start-up splash window and its progress.

#include "shell/Splash.h"
#include "shell/ResellerLogo.h"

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
    // An empty bar tells nothing, and its first paint is dear: the style
    // draws its groove across the whole width, which the raster engine
    // splits among worker threads that the start-up would wait for. It
    // shows with the first progress, in the place it keeps meanwhile.
    QSizePolicy barPolicy = ui_->LoadProgress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    ui_->LoadProgress->setSizePolicy(barPolicy);
    ui_->LoadProgress->hide();

    // The product's name in large letters, whatever the desktop's font size.
    QFont big = ui_->ProductLabel->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    ui_->ProductLabel->setFont(big);

    const QPixmap picture = ReadResellerLogo();
    if (!picture.isNull())
        ui_->ResellerLogoImage->setPixmap(picture.scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ui_->ResellerLogoImage->hide();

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
    SetVersionText(tr("Version: ") + GetExeVersion());
}

QString TSplashForm::LoadingText() const
{
    return ui_->LoadingLabel->text();
}

void TSplashForm::SetLoadingText(const QString &text)
{
    ui_->LoadingLabel->setText(text);
}

QString TSplashForm::VersionText() const
{
    return ui_->VersionLabel->text();
}

void TSplashForm::SetVersionText(const QString &text)
{
    ui_->VersionLabel->setText(text);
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
    if (ui_->LoadProgress->maximum() != maximum)
        ui_->LoadProgress->setMaximum(qMax(0, maximum));
    ui_->LoadProgress->setValue(qBound(ui_->LoadProgress->minimum(), position, ui_->LoadProgress->maximum()));
    if (ui_->LoadProgress->isHidden()) {
        ui_->LoadProgress->show();
        // A child shown posts its update for later: taken now, it joins the
        // repaint below instead of painting the bar once more afterwards.
        QCoreApplication::sendPostedEvents(ui_->LoadProgress, QEvent::UpdateLater);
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
