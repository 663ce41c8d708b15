// The mini-HTML status bar.

#include "shell/controls/HTMLStatusBar.h"

#include <QPainter>

THTMLStatusPanel::THTMLStatusPanel(QWidget *parent) : THTMLLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(2, 0, 2, 0);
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

THTMLStatusPanel *THTMLStatusBar::AddTextPanel(int width, bool stretch)
{
    auto *panel = new THTMLStatusPanel(this);
    panel->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    AddPanel(panel, width);
    if (stretch) {
        panel->setMinimumWidth(qMax(0, width));
        panel->setMaximumWidth(QWIDGETSIZE_MAX);
        removeWidget(panel);
        addWidget(panel, 1);
        panel->show();
    }
    return panel;
}

void THTMLStatusBar::AddPanel(QWidget *panel, int width)
{
    panels_.append(panel);
    if (width > 0)
        panel->setFixedWidth(width);
    addWidget(panel);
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
        if (panel->text() != markup)
            panel->setText(markup);
    }
}

QString THTMLStatusBar::PanelText(int index) const
{
    const THTMLStatusPanel *panel = TextPanel(index);
    return panel ? panel->text() : QString();
}
