#include "shell/controls/BarControls.h"

#include "shell/controls/HTMLCellRenderer.h"
#include "shell/controls/HTMLStatusBar.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

bool IsHtmlPanel(const QLabel *panel)
{
    switch (panel->textFormat()) {
    case Qt::RichText:
        return true;
    case Qt::AutoText:
        return Qt::mightBeRichText(panel->text());
    default:
        return false;
    }
}

// The width the panel's text needs; 0 when it shows nothing visible.
int TextWidth(const QLabel *panel)
{
    const QString text = panel->text();
    if (qobject_cast<const THTMLLabel *>(panel)) {
        // Markup of the program's own renderer, measured by it.
        if (HTMLStripW(text).trimmed().isEmpty())
            return 0;
        THTMLCanvas canvas;
        canvas.Font = panel->font();
        THTMLDrawSettings settings;
        settings.MeasureOnly = true;
        THTMLDrawResult result;
        HTMLLayoutW(canvas, text, QRect(0, 0, 1 << 20, 1 << 20), settings, result);
        return result.XSize;
    }
    if (IsHtmlPanel(panel)) {
        QTextDocument document;
        document.setDefaultFont(panel->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        if (document.toPlainText().trimmed().isEmpty())
            return 0;
        return int(std::ceil(document.idealWidth()));
    }
    if (text.trimmed().isEmpty())
        return 0;
    return QFontMetrics(panel->font()).horizontalAdvance(text);
}

} // namespace

void PopupAtControl(QToolButton *button)
{
    if (!button || !button->menu())
        return;
    button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void FitStatusBarPanels(QStatusBar *bar)
{
    if (!bar)
        return;
    bar->setFixedHeight(2 * QFontInfo(bar->font()).pixelSize() + 2);
    const auto panels = bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *panel : panels) {
        if (panel->text().isEmpty())
            continue;
        const int width = TextWidth(panel);
        if (width <= 1)
            continue;
        const int panelWidth = width + 2 * QFontMetrics(panel->font()).horizontalAdvance(QLatin1Char('W'));
        // A panel of the program's bar gives way when the bar is narrow;
        // a fixed width would be drawn over its neighbours.
        if (auto *htmlPanel = qobject_cast<THTMLStatusPanel *>(panel))
            htmlPanel->SetPanelWidth(panelWidth);
        else
            panel->setFixedWidth(panelWidth);
    }
}

QToolButton *AddMenuButton(QToolBar *bar, const char *name, const QString &caption, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}
