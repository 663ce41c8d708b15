// Drops that move: a drag the view does not take passes on; one it takes is
// accepted as a move where the handlers allow it and refused elsewhere, and
// a drop reaches the window's handler at the point it was made.

#include "shell/controls/ViewDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(ViewDrops, TakesOnlyItsOwnDragsAndMovesWhereTheWindowAllows)
{
    QMimeData ours;
    ours.setData(QStringLiteral("application/x-ours"), "1");
    QMimeData theirs;
    theirs.setText(QStringLiteral("text"));
    QList<QPoint> dropped;
    const TViewDrops drops({
        .Takes = [](const QObject *, const QMimeData *data) { return data->hasFormat("application/x-ours"); },
        .Over = [](const QObject *, const QMimeData *, const QPoint &at) { return at.x() < 10; },
        .Drop = [&dropped](const QObject *, const QMimeData *, const QPoint &at) {
            dropped << at;
            return at.x() < 10;
        },
    });
    const struct
    {
        QEvent::Type type;
        const QMimeData *data;
        QPoint at;
        bool handled, accepted;
    } cases[] = {
        {QEvent::DragEnter, &ours, {5, 5}, true, true},
        {QEvent::DragMove, &ours, {20, 5}, true, false},
        {QEvent::DragMove, &theirs, {5, 5}, false, false},
        {QEvent::Drop, &ours, {5, 6}, true, true},
        {QEvent::Drop, &ours, {30, 6}, true, false},
        {QEvent::Drop, &theirs, {5, 7}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.at.x());
        std::unique_ptr<QDropEvent> event;
        if (c.type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(c.at, Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton,
                                                      Qt::NoModifier);
        else if (c.type == QEvent::DragMove)
            event = std::make_unique<QDragMoveEvent>(c.at, Qt::CopyAction | Qt::MoveAction, c.data, Qt::LeftButton,
                                                     Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(QPointF(c.at), Qt::CopyAction | Qt::MoveAction, c.data,
                                                 Qt::LeftButton, Qt::NoModifier);
        // A drag the filter passes on keeps what the viewport would do with it.
        event->ignore();
        EXPECT_EQ(drops.Handle(event.get()), c.handled);
        EXPECT_EQ(event->isAccepted(), c.accepted);
        EXPECT_EQ(event->dropAction() == Qt::MoveAction, c.accepted);
    }
    EXPECT_EQ(dropped, QList<QPoint>({{5, 6}, {30, 6}}));
}

} // namespace
