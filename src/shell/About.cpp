// The About window.

#include "shell/About.h"
#include "shell/ResellerLogo.h"

#include "platform/ProgramDir.h"
#include "shell/AboutTexts.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"

#include "ui_About.h"

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>

// Being a QPointer, it turns null by itself should the window be deleted.
QPointer<TAboutForm> AboutForm;

namespace {

// An unset source must not be called, as an empty std::function throws; an unset source and an
// empty answer both lead to the built-in address.
QString Address(const std::function<QString()> &source, QString (*fallback)())
{
    const QString address = source ? source() : QString();
    return address.isEmpty() ? fallback() : address;
}

// A small badge with a tick: signed and tested.
QPixmap DrawSignedBadge(const QSize &size, qreal ratio)
{
    // The pixmap is sized in device pixels, and the ratio set on it lets the painter work in
    // logical ones: a 120 by 40 badge at ratio 2 has 240 by 80 pixels, yet the drawing below still
    // counts to 120 and 40.
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.5, 0.5, size.width() - 1, size.height() - 1);
    painter.setPen(QPen(QColor(0, 110, 60), 1.5));
    painter.setBrush(QColor(236, 248, 238));
    painter.drawRoundedRect(area, 5, 5);

    // Leaves 5 above and below the seal: a badge 40 high has an area of 39 and a seal 29 across.
    const qreal side = area.height() - 10;
    const QRectF seal(area.left() + 5, area.top() + 5, side, side);
    painter.setBrush(QColor(0, 140, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(seal);
    QPainterPath tick;
    // The tick's points are fractions of the seal's side, so it keeps its shape at any badge size.
    tick.moveTo(seal.left() + side * 0.25, seal.top() + side * 0.52);
    tick.lineTo(seal.left() + side * 0.43, seal.top() + side * 0.70);
    tick.lineTo(seal.left() + side * 0.76, seal.top() + side * 0.32);
    painter.setPen(QPen(Qt::white, qMax(2.0, side / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);

    QFont text(QStringLiteral("Sans Serif"));
    text.setBold(true);
    // Sized so that two lines fit the height: an area of 39 gives 12 pixels. The floor of 8 keeps
    // a low badge readable.
    text.setPixelSize(qMax(8, int(area.height() / 3.2)));
    painter.setFont(text);
    painter.setPen(QColor(0, 90, 50));
    painter.drawText(QRectF(seal.right() + 4, area.top(), area.right() - seal.right() - 6, area.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Symbian\nSigned"));
    return picture;
}

} // namespace

TAboutForm::TAboutForm(const TShellServices &services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TAboutForm>()),
      baseUrl_(Address(services.BaseUrl, DefaultBaseUrl)),
      supportUrl_(Address(services.SupportUrl, DefaultSupportUrl))
{
    AboutForm = this;
    ui_->setupUi(this);
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // Needs the widgets from setupUi and the addresses set in the initializer list, so it comes
    // last.
    FormCreate();
}

TAboutForm::~TAboutForm()
{
    FormDestroy();
}

void TAboutForm::FormCreate()
{
    QFont big = ui_->ZDLLabel1->font();
    // Scaled from the form's own font rather than fixed: 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    ui_->ZDLLabel1->setFont(big);
    ui_->ZDLLabel1->setText(ProductLabelText());
    ui_->ZDLLabel2->setText(PlatformLabelText());
    ui_->WarningLabel->setText(WarningHtml());
    ui_->WebEMailLabel->setText(WebLinksHtml(baseUrl_, supportUrl_));
    ui_->VersionLabel->setText(VersionLabelHtml());
    ui_->NoticeLabel->setText(NoticeHtml(baseUrl_));

    const qreal ratio = devicePixelRatio();
    ui_->LogoImage->setPixmap(QPixmap(QStringLiteral(":/KestarLogo.png"))
                             .scaled(ui_->LogoImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui_->SymbianImage->setPixmap(DrawSignedBadge(ui_->SymbianImage->size(), ratio));

    // A null picture means there is no logo to show, and the whole panel is hidden so that it
    // leaves no empty frame. A picture smaller than the label's maximum size is enlarged to it,
    // keeping its proportions.
    if (const QPixmap picture = ReadResellerLogo(); !picture.isNull()) {
        ui_->ResellerLogoImage->setPixmap(
            picture.scaled(ui_->ResellerLogoImage->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        ui_->ResellerLogoPanel->hide();
    }

    // The pictures' mouse events are routed through eventFilter, which turns a left click into a
    // call of the matching click method. The casts give the braced list one element type.
    for (QWidget *picture : {static_cast<QWidget *>(ui_->LogoImage), static_cast<QWidget *>(ui_->ResellerLogoImage)})
        picture->installEventFilter(this);
    for (THTMLLabel *label : {ui_->WebEMailLabel, ui_->NoticeLabel, ui_->WarningLabel}) {
        label->SetLinksActive(true);
        connect(label, &THTMLLabel::LinkClicked, this, [](const QString &link) { OpenURL(link); });
    }
    // Runs after every text is set, since the heights depend on the wrapped text.
    FitLabelHeights();
}

void TAboutForm::FormDestroy()
{
    // A window created later has taken the pointer over; destroying the earlier one must not clear
    // it.
    if (AboutForm == this)
        AboutForm = nullptr;
}

void TAboutForm::LogoImageClick()
{
    OpenURL(baseUrl_);
}

void TAboutForm::ResellerLogoImageClick()
{
    OpenURL(baseUrl_);
}

// The HTML labels wrap to their width but ask for one line's height; each
// is given the height its wrapped text needs.
void TAboutForm::FitLabelHeights()
{
    // The first activation settles the label widths that the heights are measured from; the second
    // lays the window out again with the new heights.
    layout()->activate();
    for (THTMLLabel *label : {ui_->VersionLabel, ui_->WebEMailLabel, ui_->NoticeLabel, ui_->WarningLabel})
        label->FitHeightToWidth();
    layout()->activate();
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    const auto clickedAt = [event](QWidget *widget) {
        // The type is checked before the cast below, which is valid for mouse events only.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the watched picture, so a button pressed on it but released
        // outside does not count as a click.
        return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
    };
    if (watched == ui_->LogoImage && clickedAt(ui_->LogoImage)) {
        LogoImageClick();
        // True ends the event here; everything else goes on to the dialog's own filter.
        return true;
    }
    if (watched == ui_->ResellerLogoImage && clickedAt(ui_->ResellerLogoImage)) {
        ResellerLogoImageClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // Fitted again because the widths at showing may differ from those at construction.
    FitLabelHeights();
    QDialog::showEvent(event);
    // A short fade-in is the window's whole show effect. Platforms that
    // draw no windows on a screen cannot fade one.
    if (fadedIn_)
        return;
    // Set before the platform check, so a window hidden and shown again appears at once without a
    // second fade.
    fadedIn_ = true;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(FadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The animation frees itself when it ends; as a child of the window it is also deleted if the
    // window goes first.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
