/*
 * Paints one cell of the entry list in layers: the style draws it first with the colours and font
 * the model's LookRole asks for, then a photo or the labelled subject goes on top, then the grid
 * lines. The entry is fetched through the index on every call, so nothing about it is kept here.
 * The public fields are settings the painting reads; AdvancedSubject has to agree with the model's
 * Look.AdvancedSubject, which decides whether the style still gets a subject text to draw.
 */
#include "windows/calendar/CalendarEventsDelegate.h"

#include "link/phone/NodeTree.h"
#include "services/calendar/model/CalendarEntry.h"
#include "windows/calendar/CalendarContactPhotos.h"
#include "windows/calendar/CalendarEventTexts.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QApplication>
#include <QPainter>

namespace {

// The photo cell's box is as wide as the column and this high.
constexpr int PhotoBoxHeight = 100;

} // namespace

T7650CalendarBasicEntry *EventEntryOf(const QModelIndex &index)
{
    return index.data(NodeObjectRole).value<TNodeObject>().As<T7650CalendarBasicEntry>();
}

// The base class calls this from its own paint and sizeHint, so the changes reach the style and
// the measuring alike. They go into a copy, not into the option that paint receives.
void TCalendarEventsDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int look = index.data(TCalendarEventsModel::LookRole).toInt();
    if (look & TCalendarEventsModel::lfSameDay && SameDayColor.isValid())
        option->backgroundBrush = SameDayColor;
    if (look & TCalendarEventsModel::lfOutdated && OutdatedColor.isValid()) {
        // Both roles are set so that an outdated entry keeps its colour in a selected row too.
        option->palette.setColor(QPalette::Text, OutdatedColor);
        option->palette.setColor(QPalette::HighlightedText, OutdatedColor);
    }
    option->font.setStrikeOut(look & TCalendarEventsModel::lfStruckOut);
    if (look & TCalendarEventsModel::lfToday)
        option->font.setBold(true);
}

void TCalendarEventsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    T7650CalendarBasicEntry *entry = EventEntryOf(index);
    if (entry) {
        try {
            if (index.column() == eclPhoto && ShowPhotos && Photos)
                PaintPhoto(painter, option, *entry);
            else if (index.column() == eclSubject && AdvancedSubject)
                PaintLabelledSubject(painter, option, index, *entry);
        } catch (...) {
            // A cell that fails to paint stays as the style left it.
        }
    }
    // The grid comes last and outside the try, so the cell's background cannot cover it and a cell
    // that failed still gets its lines.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    if (HorizontalLines)
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

void TCalendarEventsDelegate::PaintPhoto(QPainter *painter, const QStyleOptionViewItem &option,
                                         T7650CalendarBasicEntry &entry) const
{
    const QImage picture = Photos->Picture(entry);
    if (picture.isNull())
        return;
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    // The box takes the full column width while the clip is a pixel smaller on each side: in a
    // cell 80 wide, a picture fitted to 80 shows its middle 78.
    const QSize size = FitPictureSize(picture.width(), picture.height(), option.rect.width(), PhotoBoxHeight);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(cell.center());
    painter->save();
    painter->setClipRect(cell);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
    painter->restore();
}

void TCalendarEventsDelegate::PaintLabelledSubject(QPainter *painter, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index, T7650CalendarBasicEntry &entry) const
{
    QStyleOptionViewItem styled = option;
    // Needed for the font: a struck-out or bold entry must be measured and drawn that way here as
    // well.
    initStyleOption(&styled, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QColor labelColor = selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::darkCyan);
    QColor valueColor = selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::Text);
    // The palette of option lacks what initStyleOption changed, so the outdated colour is applied
    // again by hand.
    if (!selected && entry.GetOutdated() && OutdatedColor.isValid())
        valueColor = OutdatedColor;

    const QFontMetrics metrics(styled.font);
    const int textHeight = metrics.height();
    int labelWidth = 0;
    // Measured after translation, so the value column follows the language. With a widest label of
    // 50 in a cell starting at 100, labels begin at 102 and values at 157.
    for (const char *label : {"Kind:", "Subject:", "Location:"})
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(
                                              QCoreApplication::translate("TCalendarForm", label)));
    const QRect cell = option.rect;
    const int labelLeft = cell.left() + 2;
    const int valueLeft = labelLeft + labelWidth + 5;

    painter->save();
    painter->setClipRect(cell);
    painter->setFont(styled.font);
    int top = cell.top() + 2;
    int line = 0;
    for (const auto &[label, value] : EventLabelledLines(entry)) {
        // The lines are evenly spaced by textHeight + 3: with a height of 16 their tops lie 2, 21,
        // 40 and 59 below the cell's top.
        if (line == 1)
            top = cell.top() + 5 + textHeight;
        else if (line > 1)
            top += textHeight + 3;
        painter->setPen(labelColor);
        painter->drawText(QRect(labelLeft, top, valueLeft - labelLeft, textHeight), Qt::AlignLeft | Qt::AlignTop,
                          label);
        painter->setPen(valueColor);
        painter->drawText(QRect(valueLeft, top, std::max(0, cell.right() - valueLeft), textHeight),
                          Qt::AlignLeft | Qt::AlignTop, value);
        ++line;
    }
    // Drawn after the lines, so a long value runs beneath the picture and not over it.
    if (!entry.NotesText.isEmpty() && !NotesPicture.isNull()) {
        const QSize picture(16, 16);
        NotesPicture.paint(painter, QRect(QPoint(cell.right() - 2 - picture.width(), cell.top() + 2), picture));
    }
    painter->restore();
}

QSize TCalendarEventsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced; the width stays the style's, whatever the column.
    if (RowHeight) {
        if (T7650CalendarBasicEntry *entry = EventEntryOf(index))
            size.setHeight(RowHeight(*entry));
    }
    return size;
}
