/*
 * Turns the finder's codes into two texts, one for a popup window and one for a report. Both go
 * through ListedKinds, which gets the finder from the source function at each call, so they follow
 * the same selection and order of kinds. Update stores the popup's text and Show only displays
 * what is stored, so Update has to run first, as it does in Toggle. A showing ends in Hide, which
 * the timer or Toggle calls.
 */
#include "shell/ConnectionHint.h"

#include "link/core/DisplayTexts.h"
#include "link/transport/PhoneFind.h"
#include "platform/AnsiCodec.h"
#include "shell/controls/HTMLCellRenderer.h"

#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

// One connection kind of the status display.
struct TConnectionKind
{
    const char *HintLabel;
    const char *ReportLabel;
    // Serves both as the case in KindSwitchedOn and as the argument of GetPortError.
    int Index;
    bool Bluetooth;      // code 0 reads "Ports found"
    bool NotCheckedText; // code -65535 reads "Not checked yet"
};

// The order here is the order of the lines in both texts.
constexpr TConnectionKind FixedKinds[] = {
    {"IrDA: ", "IrDA = ", TPhoneFinder::fkIrDA, false, true},
    {"USB: ", "USB = ", TPhoneFinder::fkUSB, false, false},
    {"Microsoft Bluetooth: ", "Microsoft Bluetooth = ", TPhoneFinder::fkMicrosoft, true, false},
    {"Widcomm Bluetooth: ", "Widcomm Bluetooth = ", TPhoneFinder::fkWidcomm, true, false},
    {"AVM Bluetooth: ", "AVM Bluetooth = ", TPhoneFinder::fkAVM, true, false},
    {"ExtSys Bluetooth: ", "ExtSys Bluetooth = ", TPhoneFinder::fkXTND, true, false},
    {"Soleil Bluetooth: ", "Soleil Bluetooth = ", TPhoneFinder::fkIVT, true, false},
    {"MA Bluetooth: ", "MA Bluetooth = ", TPhoneFinder::fkMobileAction, true, false},
    {"Toshiba Bluetooth: ", "Toshiba Bluetooth = ", TPhoneFinder::fkToshiba, true, false},
};

bool KindSwitchedOn(const TPhoneFinder &finder, int index)
{
    switch (index) {
    case TPhoneFinder::fkIrDA: return finder.SearchIrDA;
    case TPhoneFinder::fkUSB: return finder.SearchUSB;
    case TPhoneFinder::fkMicrosoft: return finder.SearchMicrosoft();
    case TPhoneFinder::fkWidcomm: return finder.SearchWidcomm();
    case TPhoneFinder::fkAVM: return finder.SearchAVM();
    case TPhoneFinder::fkXTND: return finder.SearchXTND();
    case TPhoneFinder::fkIVT: return finder.SearchIVT();
    case TPhoneFinder::fkMobileAction: return finder.SearchMobileAction();
    case TPhoneFinder::fkToshiba: return finder.SearchToshiba();
    // A kind without a case counts as switched off, so a new entry in FixedKinds stays out of both
    // texts until it gets a case here.
    default: return false;
    }
}

// One listed kind with its labels and its current code.
struct TKindState
{
    QString HintLabel;
    QString ReportLabel;
    int Code = 0;
    bool Bluetooth = false;
    bool NotCheckedText = false;
};

// The kinds the finder searches, then the ports it knows.
QList<TKindState> ListedKinds(const TPhoneFinder *finder)
{
    QList<TKindState> kinds;
    // With an empty list the hint keeps only its heading and the report is empty.
    if (!finder)
        return kinds;
    for (const TConnectionKind &kind : FixedKinds) {
        if (KindSwitchedOn(*finder, kind.Index))
            kinds.append({QString::fromLatin1(kind.HintLabel), QString::fromLatin1(kind.ReportLabel),
                          finder->GetPortError(kind.Index), kind.Bluetooth, kind.NotCheckedText});
    }
    // Port numbers start at 1 and include MaxPort. A port of type 0 is left out; the others may
    // read "Not checked yet", as IrDA may, but never "Ports found".
    for (int port = 1; port <= TPhoneFinder::MaxPort; ++port) {
        if (finder->GetPortType(port) != 0)
            kinds.append({QStringLiteral("COM%1: ").arg(port), QStringLiteral("COM%1 = ").arg(port),
                          finder->GetPortError(port), false, true});
    }
    return kinds;
}

} // namespace

TConnectionHint::TConnectionHint(QWidget *owner, QWidget *anchor, TFinderSource finder)
    : QObject(owner), owner_(owner), anchor_(anchor), finder_(std::move(finder)), hideTimer_(new QTimer(this))
{
    hideTimer_->setObjectName(QStringLiteral("HideHintTimer"));
    hideTimer_->setInterval(10000);
    // The timer is not single-shot and would fire again every interval; Hide stops it.
    connect(hideTimer_, &QTimer::timeout, this, &TConnectionHint::Hide);
}

TConnectionHint::~TConnectionHint() = default;

void TConnectionHint::Update()
{
    QString hint = QStringLiteral("<p align=\"center\" bgcolor=\"clYellow\"><b><font color=\"clBlue\">")
                   + tr("Phones connection status") + QStringLiteral("</font></b></p><p align=\"left\">");
    for (const TKindState &kind : ListedKinds(finder_())) {
        // The code alone does not decide: for a kind without NotCheckedText, such as USB,
        // NoFailure goes to the red branch and its error text.
        const bool notChecked = kind.Code == TPhoneFinder::NoFailure && kind.NotCheckedText;
        if (kind.Code == 0 || notChecked) {
            const QString status = notChecked     ? tr("Not checked yet")
                                   : kind.Bluetooth ? tr("Ports found")
                                                    : tr("Connected successfully");
            // The idx numbers are positions in images_, which Show fills with the failure mark at
            // 0 and the success mark at 1. A change of order there has to be matched here.
            hint += QStringLiteral("<img src=\"idx:1\"> ") + kind.HintLabel + QStringLiteral("<ind x=\"150\">")
                    + status;
        } else {
            hint += QStringLiteral("<img src=\"idx:0\"> <font color=\"clRed\">") + kind.HintLabel
                    + QStringLiteral("<ind x=\"150\">") + GetConnectionErrorText(kind.Code) + QStringLiteral("</font>");
        }
        hint += QChar(13);
    }
    hint += QStringLiteral("</p>");
    text_ = hint;
}

QByteArray TConnectionHint::ReportText() const
{
    QByteArray text;
    for (const TKindState &kind : ListedKinds(finder_())) {
        QString status;
        if (kind.Code == TPhoneFinder::NoFailure && kind.NotCheckedText)
            status = QStringLiteral("Not checked yet");
        else if (kind.Code == 0 && !kind.Bluetooth)
            status = QStringLiteral("Connected successfully");
        else if (kind.Code == 0)
            status = tr("Ports found");
        else
            status = GetConnectionErrorText(kind.Code);
        // The code is printed as its 32-bit pattern in eight hex digits, so a negative one keeps a
        // fixed width: -65535 gives "COM3 = FFFF0001, Not checked yet". toUpper applies to the
        // number alone, not to the label or status.
        const QString line = kind.ReportLabel
                             + QStringLiteral("%1").arg(quint32(kind.Code), 8, 16, QLatin1Char('0')).toUpper()
                             + QStringLiteral(", ") + status + QChar(13);
        text += Zandrel::AnsiCodec::fromUnicode(line);
    }
    return text;
}

QWidget *TConnectionHint::Window() const
{
    return window_.data();
}

void TConnectionHint::Show()
{
    // window_ is a QPointer and turns null if the window is destroyed without Hide. The timer then
    // still runs, and a new showing would be cut short by the old interval, so an active timer
    // blocks it too.
    if (window_ || hideTimer_->isActive() || !owner_->isActiveWindow())
        return;
    if (images_.isEmpty()) {
        images_ = {owner_->style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16),
                   owner_->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16)};
    }
    auto *window = new THTMLLabel(text_, owner_);
    // A plain child would be drawn inside the owner and clipped by it. The ToolTip flag makes the
    // label a window of its own that can lie outside the owner, while the owner still deletes it
    // as its parent.
    window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    window->setObjectName(QStringLiteral("ConnectionHintWindow"));
    // The label is given the address of the member list, which outlasts this call, not that of a
    // local one.
    window->SetImages(&images_);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    window->setPalette(palette);
    const QScreen *screen = owner_->screen();
    const int maxWidth = screen ? screen->availableGeometry().width() : 1024;
    // The cap of screen width (1024 without a screen) by 4096 applies before the margin is added,
    // so a text of 300 by 200 makes a window of 310 by 204.
    QSize size = window->sizeHint().boundedTo(QSize(maxWidth, 4096)) + QSize(10, 4);
    // Above the button, left-aligned with it.
    const QPoint corner = anchor_->mapToGlobal(QPoint(0, 0));
    // With the button's top at 900 and a height of 204 the window starts at 900 - 204 - 2 = 694,
    // which leaves a gap of 2 pixels.
    window->setGeometry(corner.x(), corner.y() - size.height() - 2, size.width(), size.height());
    // Set before the filter is installed, because eventFilter recognises the window by this
    // pointer.
    window_ = window;
    window->installEventFilter(this);
    window->show();
    hideTimer_->start();
}

bool TConnectionHint::eventFilter(QObject *watched, QEvent *event)
{
    // Update reads the finder again, so the states may change together with the language.
    if (watched == window_ && event->type() == QEvent::LanguageChange) {
        Update();
        window_->setText(text_);
    }
    return QObject::eventFilter(watched, event);
}

void TConnectionHint::Hide()
{
    // An active timer would make the next Show do nothing, so it is stopped even when no window is
    // left.
    hideTimer_->stop();
    if (QWidget *window = window_) {
        // Cleared first, so Window() reports none at once although deleteLater keeps the object
        // alive until the event loop runs again.
        window_ = nullptr;
        window->hide();
        window->deleteLater();
    }
}

void TConnectionHint::Toggle()
{
    // Runs even when the hint is about to hide, so Text() is current after either outcome.
    Update();
    if (window_)
        Hide();
    else
        Show();
}
