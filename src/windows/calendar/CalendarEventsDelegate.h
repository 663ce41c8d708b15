#pragma once
// TCalendarEventsDelegate: how the entry list paints its cells beyond texts
// and pictures: the same-day background, the outdated colour, struck-out
// to-dos and bold entries of today (from the model's LookRole), the grid,
// the contact photo and the subject as labelled lines; and the rows'
// heights, which the window computes.

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class T7650CalendarBasicEntry;
class TCalendarContactPhotos;

class TCalendarEventsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QColor SameDayColor;
    QColor OutdatedColor;
    bool HorizontalLines = false;
    bool ShowPhotos = false;
    bool AdvancedSubject = false;
    // Not owned; none paints no photos.
    TCalendarContactPhotos *Photos = nullptr;
    // The picture drawn at the labelled subject's corner for notes.
    QIcon NotesPicture;
    // The row's height; none leaves the style's.
    std::function<int(T7650CalendarBasicEntry &entry)> RowHeight;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void PaintPhoto(QPainter *painter, const QStyleOptionViewItem &option, T7650CalendarBasicEntry &entry) const;
    void PaintLabelledSubject(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                              T7650CalendarBasicEntry &entry) const;
};

// The entry a row of the list shows; null for none.
T7650CalendarBasicEntry *EventEntryOf(const QModelIndex &index);
