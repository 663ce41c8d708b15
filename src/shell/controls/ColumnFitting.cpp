#include "shell/controls/ColumnFitting.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeView>

namespace {

// Fits one view's columns once, when it is visible and has rows.
class TColumnFitter : public QObject
{
public:
    TColumnFitter(QTreeView *view, const QList<int> &columns) : QObject(view), view_(view), columns_(columns)
    {
        setObjectName(FitterName());
        view->installEventFilter(this);
        if (QAbstractItemModel *model = view->model()) {
            // Queued: the view lays out the new rows first.
            connect(model, &QAbstractItemModel::rowsInserted, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::modelReset, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TColumnFitter::TryFit, Qt::QueuedConnection);
        }
        TryFit();
    }

    static QString FitterName() { return QStringLiteral("ColumnFitter"); }

    // Does nothing more; calls already queued find it done.
    void Retire()
    {
        done_ = true;
        setObjectName(QString());
        if (view_)
            view_->removeEventFilter(this);
        deleteLater();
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
        FitColumnsToContents(view_, columns_);
        Retire();
    }

    QPointer<QTreeView> view_;
    QList<int> columns_;
    bool done_ = false;
};

QString FillerName(int column)
{
    return QStringLiteral("ColumnFiller%1").arg(column);
}

// What a column needs to show its caption and the rows the view shows now.
int ColumnContentWidth(const QTreeView *view, int column)
{
    const QHeaderView *header = view->header();
    // (QTreeView keeps its measure protected; the base class offers it.)
    const int rows = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(column);
    return qMax(rows, header->isHidden() ? 0 : header->sectionSizeHint(column));
}

// Keeps one column at the width the others leave in the view, until
// something else sizes it.
class TColumnFiller : public QObject
{
public:
    TColumnFiller(QTreeView *view, int column) : QObject(view), view_(view), column_(column)
    {
        setObjectName(FillerName(column));
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        QHeaderView *header = view->header();
        connect(header, &QHeaderView::sectionResized, this, &TColumnFiller::SectionResized);
        connect(header, &QHeaderView::sectionCountChanged, this, &TColumnFiller::Fill);
        if (QAbstractItemModel *model = view->model()) {
            // Queued: a stretched last column's need is measured on the rows
            // the view has laid out.
            connect(model, &QAbstractItemModel::modelReset, this, &TColumnFiller::Fill, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::rowsInserted, this, &TColumnFiller::Fill, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TColumnFiller::Fill, Qt::QueuedConnection);
        }
        Fill();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == view_ && event->type() == QEvent::Show) ||
            (view_ && watched == view_->viewport() && event->type() == QEvent::Resize))
            Fill();
        return QObject::eventFilter(watched, event);
    }

private:
    void SectionResized(int logical)
    {
        if (filling_ || !view_)
            return;
        if (logical == column_) {
            // Sized by someone else: from now on the width is theirs.
            Release();
            return;
        }
        Fill();
    }

    void Release()
    {
        if (view_) {
            view_->removeEventFilter(this);
            view_->viewport()->removeEventFilter(this);
        }
        // Calls already queued find no view and do nothing.
        view_ = nullptr;
        setObjectName(QString());
        deleteLater();
    }

    void Fill()
    {
        if (!view_ || filling_ || !view_->isVisible())
            return;
        // Measuring lays the rows out, which may size columns on its own:
        // none of that is another's choice of width.
        filling_ = true;
        const auto done = qScopeGuard([this] { filling_ = false; });
        QHeaderView *header = view_->header();
        if (column_ >= header->count() || header->isSectionHidden(column_))
            return;
        int lastShown = -1;
        for (int visual = header->count() - 1; visual >= 0 && lastShown < 0; --visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                lastShown = logical;
        }
        // A stretched last column is as wide as the room left to it, and
        // never narrower than the width it was given: it keeps what it shows.
        const bool stretched = lastShown >= 0 && lastShown != column_ && header->stretchLastSection();
        const int lastNeeds = stretched ? ColumnContentWidth(view_, lastShown) : 0;
        int others = 0;
        for (int logical = 0; logical < header->count(); ++logical) {
            if (logical == column_ || header->isSectionHidden(logical))
                continue;
            others += stretched && logical == lastShown ? lastNeeds : header->sectionSize(logical);
        }
        const int caption = header->isHidden() ? header->minimumSectionSize() : header->sectionSizeHint(column_);
        const int wanted = qMax(caption, view_->viewport()->width() - others);
        if (stretched && header->sectionSize(lastShown) != lastNeeds)
            header->resizeSection(lastShown, lastNeeds);
        if (wanted != header->sectionSize(column_))
            header->resizeSection(column_, wanted);
    }

    QPointer<QTreeView> view_;
    int column_;
    bool filling_ = false;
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
        const int wanted = ColumnContentWidth(view, column);
        if (wanted > header->sectionSize(column))
            header->resizeSection(column, wanted);
    }
}

void FitColumnsWhenShown(QTreeView *view, const QList<int> &columns)
{
    if (!view)
        return;
    // The columns named last are the ones still unsized: a fit still
    // waiting from an earlier call would widen a width stored since.
    // (Found by name: the fitter has no meta-object of its own.)
    if (QObject *waiting = view->findChild<QObject *>(TColumnFitter::FitterName(), Qt::FindDirectChildrenOnly))
        static_cast<TColumnFitter *>(waiting)->Retire();
    new TColumnFitter(view, columns);
}

void FillViewWithColumn(QTreeView *view, int column)
{
    if (view && !ColumnFillsView(view, column))
        new TColumnFiller(view, column);
}

bool ColumnFillsView(const QTreeView *view, int column)
{
    return view && view->findChild<QObject *>(FillerName(column), Qt::FindDirectChildrenOnly);
}
