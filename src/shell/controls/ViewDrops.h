#pragma once
// Drops on a view: Qt's drag events on a view's viewport handed to the
// window's handlers, which answer whether the drag may end at a point and
// carry out the drop. A drag the view does not take passes on untouched; one
// it takes is accepted with the handlers' action (a move unless they say
// otherwise) where they allow it and refused elsewhere. UI thread only.

#include <QObject>
#include <QPoint>

#include <functional>

class QEvent;
class QMimeData;

class TViewDrops : public QObject
{
public:
    struct THandlers
    {
        // Whether the drag is the view's at all (its source, its data);
        // empty: every drag is.
        std::function<bool(const QObject *source, const QMimeData *data)> Takes = {};
        // Whether a drop at `at` (in the viewport) would be taken.
        std::function<bool(const QObject *source, const QMimeData *data, const QPoint &at)> Over = {};
        // Carries out the drop at `at`; false when it did not take it.
        std::function<bool(const QObject *source, const QMimeData *data, const QPoint &at)> Drop = {};
        // What a taken drag and drop become, whatever the source proposed:
        // a drop from another program that it should keep is a copy.
        Qt::DropAction Action = Qt::MoveAction;
    };

    explicit TViewDrops(THandlers handlers, QObject *parent = nullptr);
    // Filters the drag events of `viewport` for as long as it lives.
    static TViewDrops *Install(QObject *viewport, THandlers handlers);

    // Handles a drag event; false for an event it leaves to others, so that
    // a filter that does more (a drag's start, keys) hands it on.
    bool Handle(QEvent *event) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const THandlers handlers_;
};
