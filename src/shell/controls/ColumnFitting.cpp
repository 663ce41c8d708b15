#include "shell/controls/ColumnFitting.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>

namespace {

// Fits one view's columns once, when it is visible and has rows.
class TColumnFitter : public QObject
{
public:
    TColumnFitter(QTreeView *view, const QList<int> &columns) : QObject(view), view_(view), columns_(columns)
    {
        view->installEventFilter(this);
        if (QAbstractItemModel *model = view->model()) {
            // Queued: the view lays out the new rows first.
            connect(model, &QAbstractItemModel::rowsInserted, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::modelReset, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
        }
        TryFit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view_ && event->type() == QEvent::Show)
            TryFit();
        return QObject::eventFilter(watched, event);
    }

private:
    void TryFit()
    {
        if (done_ || !view_ || !view_->isVisible() || !view_->model() || view_->model()->rowCount() == 0)
            return;
        done_ = true;
        FitColumnsToContents(view_, columns_);
        view_->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QTreeView> view_;
    QList<int> columns_;
    bool done_ = false;
};

} // namespace

void FitColumnsToContents(QTreeView *view, const QList<int> &columns)
{
    if (!view || !view->model())
        return;
    QHeaderView *header = view->header();
    for (int column : columns) {
        if (column < 0 || column >= header->count() || header->isSectionHidden(column))
            continue;
        // The rows the view shows, measured by their delegate (text, icon,
        // margins); the header's caption with its sort mark.
        // (QTreeView keeps its measure protected; the base class offers it.)
        const int rows = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column);
        const int wanted = qMax(rows, header->isHidden() ? 0 : header->sectionSizeHint(column));
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
}

void FitColumnsWhenShown(QTreeView *view, const QList<int> &columns)
{
    if (view)
        new TColumnFitter(view, columns);
}
