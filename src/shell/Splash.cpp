// The start-up splash window and its progress.

#include "shell/Splash.h"

#include "link/core/TextUtils.h"
#include "platform/ProgramDir.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

QPointer<TSplashForm> SplashForm;

TSplashForm::TSplashForm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    FormCreate();
}

TSplashForm::~TSplashForm()
{
    FormDestroy();
}

void TSplashForm::FormCreate()
{
    SplashForm = this;
    setFixedSize(420, 230);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);

    ProductLabel = new QLabel(QStringLiteral("Zandrel II"), this);
    QFont big = ProductLabel->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    ProductLabel->setFont(big);
    layout->addWidget(ProductLabel);
    auto *subtitle = new QLabel(tr("for Symbian OS smartphones"), this);
    layout->addWidget(subtitle);

    // The maker's notice lines.
    NoticeLabel1 = new QLabel(tr("Phone manager for Symbian OS smartphones."), this);
    NoticeLabel2 = new QLabel(tr("Copyright \u00a9 Kestar Software. All rights reserved."), this);
    for (QLabel *label : {NoticeLabel1, NoticeLabel2}) {
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }

    ResellerLogoImage = new QLabel(this);
    const QString logo = Zandrel::ProgramPath(QStringLiteral("Data/rlogo.jpg"));
    QPixmap picture;
    if (QFile::exists(logo) && picture.load(logo))
        ResellerLogoImage->setPixmap(picture.scaled(160, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        ResellerLogoImage->hide();
    layout->addWidget(ResellerLogoImage);

    layout->addStretch(1);
    LoadingLabel = new QLabel(tr("Loading..."), this);
    LoadingLabel->setObjectName(QStringLiteral("LoadingLabel"));
    layout->addWidget(LoadingLabel);
    LoadProgress = new QProgressBar(this);
    LoadProgress->setObjectName(QStringLiteral("LoadProgress"));
    LoadProgress->setTextVisible(false);
    LoadProgress->setFixedHeight(10);
    LoadProgress->setRange(0, 100);
    LoadProgress->setValue(0);
    layout->addWidget(LoadProgress);
    VersionLabel = new QLabel(this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    layout->addWidget(VersionLabel);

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
}

void ShowSplashProgress(int position, int maximum)
{
    try {
        TSplashForm *splash = SplashForm;
        if (!splash)
            return;
        if (splash->LoadProgress->maximum() != maximum)
            splash->LoadProgress->setMaximum(qMax(0, maximum));
        QProgressBar *bar = splash->LoadProgress;
        bar->setValue(qBound(bar->minimum(), position, bar->maximum()));
        splash->repaint();
        splash->LoadingLabel->repaint();
    } catch (...) {
        // The splash only informs; nothing it does may stop the start-up.
    }
}
