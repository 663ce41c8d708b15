// The mini-HTML status bar.

#include "shell/controls/HTMLStatusBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// The gap QStatusBar leaves between the widgets it is given.
constexpr int PanelSpacing = 6;

} // namespace

THTMLStatusPanel::THTMLStatusPanel(QWidget *parent) : THTMLLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(2, 0, 2, 0);
}

void THTMLStatusPanel::setText(const QString &markup)
{
    THTMLLabel::setText(markup);
    // Texts grow after the bar was laid out (a count, a size, a date with
    // its time): a panel held at its first width would cut them.
    if (panelWidth_ > 0 && !stretching_)
        ApplyWidth();
}

void THTMLStatusPanel::SetPanelWidth(int width)
{
    panelWidth_ = qMax(0, width);
    ApplyWidth();
}

int THTMLStatusPanel::TextWidth() const
{
    return HTMLStripW(Markup()).trimmed().isEmpty() ? 0 : THTMLLabel::sizeHint().width();
}

void THTMLStatusPanel::ApplyWidth()
{
    const int wanted = qMax(panelWidth_, TextWidth());
    setMinimumWidth(0);
    setMaximumWidth(stretching_ || panelWidth_ == 0 ? QWIDGETSIZE_MAX : wanted);
    // At once, as a fixed width would; the bar's layout has the last word.
    if (panelWidth_ > 0 && wanted != width())
        resize(wanted, height());
    updateGeometry();
}

void THTMLStatusPanel::SetStretching(bool stretching)
{
    stretching_ = stretching;
    SetPanelWidth(panelWidth_);
}

QSize THTMLStatusPanel::sizeHint() const
{
    const QSize text = THTMLLabel::sizeHint();
    return {panelWidth_ > 0 ? qMax(panelWidth_, TextWidth()) : text.width(), text.height()};
}

QSize THTMLStatusPanel::minimumSizeHint() const
{
    // An empty panel gives way first, down to its frame; one with a text
    // keeps room for it, so that the window rather than the text gives way.
    const QSize text = THTMLLabel::sizeHint();
    const int least = HTMLStripW(Markup()).trimmed().isEmpty() ? 2 * frameWidth() + 2
                      : panelWidth_ > 0                            ? qMin(panelWidth_, text.width())
                                                                   : text.width();
    return {least, THTMLLabel::minimumSizeHint().height()};
}

void THTMLStatusPanel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        drawFrame(&painter);
    }
    THTMLLabel::paintEvent(event);
}

THTMLStatusBar::THTMLStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

QHBoxLayout *THTMLStatusBar::Row()
{
    if (!row_) {
        auto *row = new QWidget(this);
        row->installEventFilter(this);
        row_ = new QHBoxLayout(row);
        row_->setContentsMargins(0, 0, 0, 0);
        row_->setSpacing(PanelSpacing);
        // What no panel takes stays empty after the last, as in the bar.
        row_->addStretch(0);
        addWidget(row, 1);
    }
    return row_;
}

bool THTMLStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The row has laid its panels out anew and asked the bar to follow (its
    // layout waits, invalid): the bar follows at once, as it did when it
    // held the panels itself, rather than one pass of the queue later,
    // repainting then. Its request is taken from the queue and handled here;
    // sending the queue's events from inside it would serve events posted
    // meanwhile in this same pass.
    if (event->type() == QEvent::LayoutRequest && row_ && watched == row_->parentWidget() && layout()
        && !layout()->geometry().isValid()) {
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }
    return QStatusBar::eventFilter(watched, event);
}

void THTMLStatusBar::InsertPanel(QWidget *panel, int stretch)
{
    QHBoxLayout *row = Row();
    row->insertWidget(row->count() - 1, panel, stretch);
    // Shown at once unless hidden on purpose, as the bar shows its widgets.
    if (!panel->isHidden() || !panel->testAttribute(Qt::WA_WState_ExplicitShowHide))
        panel->show();
}

THTMLStatusPanel *THTMLStatusBar::AddTextPanel(int width, bool stretch)
{
    auto *panel = new THTMLStatusPanel(Row()->parentWidget());
    panel->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    panel->SetStretching(stretch);
    panel->SetPanelWidth(width);
    panels_.append(panel);
    InsertPanel(panel, stretch ? 1 : 0);
    return panel;
}

void THTMLStatusBar::AddPanel(QWidget *panel, int width)
{
    panels_.append(panel);
    if (auto *text = qobject_cast<THTMLStatusPanel *>(panel))
        text->SetPanelWidth(width);
    else if (width > 0)
        panel->setFixedWidth(width);
    InsertPanel(panel, 0);
}

QWidget *THTMLStatusBar::Panel(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_.at(index) : nullptr;
}

THTMLStatusPanel *THTMLStatusBar::TextPanel(int index) const
{
    return qobject_cast<THTMLStatusPanel *>(Panel(index));
}

void THTMLStatusBar::SetPanelText(int index, const QString &markup)
{
    if (THTMLStatusPanel *panel = TextPanel(index)) {
        if (panel->Markup() != markup)
            panel->setText(markup);
    }
}

QString THTMLStatusBar::PanelText(int index) const
{
    const THTMLStatusPanel *panel = TextPanel(index);
    return panel ? panel->Markup() : QString();
}
