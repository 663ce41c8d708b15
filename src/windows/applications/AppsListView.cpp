/*
 * Lets the base tree view paint first, then writes a notice over the viewport when there is no
 * model or the model has no top-level rows.
 */
#include "windows/applications/AppsListView.h"

#include "shell/controls/TextDrawing.h"

#include <QPainter>

namespace {

// How far below the top the empty text starts, when there is room.
constexpr int EmptyTextOffset = 64;

} // namespace

TAppsListView::TAppsListView(QWidget *parent) : QTreeView(parent) {}

QString TAppsListView::EmptyText()
{
    return tr("There is nothing to display");
}

void TAppsListView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    const QRect client = viewport()->rect();
    const int doubleHeight = 2 * painter.fontMetrics().height();
    int offset = EmptyTextOffset;
    // In a low viewport the text moves up: with a line height of 20 and 90 pixels, it starts at
    // 50.
    if (client.height() < doubleHeight + EmptyTextOffset)
        offset = client.height() - doubleHeight;
    painter.setFont(font());
    DrawTextInRect(painter, client, EmptyText(), offset);
}
