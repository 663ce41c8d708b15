#include "shell/controls/ColumnFitting.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeView>

namespace {

// Fits one view's columns once, when it is visible and has rows, and again
// after a change of language for each column still at the width it gave.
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
        retired_ = true;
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
        // The captions and cells of the new language come with the window's
        // own handling of the change: measured once it is done.
        if (watched == view_ && event->type() == QEvent::LanguageChange && fitted_)
            QMetaObject::invokeMethod(this, &TColumnFitter::FitAgain, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void TryFit()
    {
        if (retired_ || fitted_ || !view_ || !view_->isVisible() || !view_->model() || view_->model()->rowCount() == 0)
            return;
        FitColumnsToContents(view_, columns_);
        fitted_ = true;
        KeepWidths();
        // Rows that come later leave the widths as the user sees them.
        if (QAbstractItemModel *model = view_->model())
            disconnect(model, nullptr, this, nullptr);
    }

    // A width someone else set since (the user, a stored layout) stays.
    void FitAgain()
    {
        if (retired_ || !view_)
            return;
        QList<int> untouched;
        for (int column : std::as_const(columns_)) {
            if (view_->header()->sectionSize(column) == fittedWidths_.value(column, -1))
                untouched.append(column);
        }
        FitColumnsToContents(view_, untouched);
        KeepWidths();
    }

    void KeepWidths()
    {
        fittedWidths_.clear();
        for (int column : std::as_const(columns_))
            fittedWidths_.insert(column, view_->header()->sectionSize(column));
    }

    QPointer<QTreeView> view_;
    QList<int> columns_;
    QHash<int, int> fittedWidths_;
    bool fitted_ = false;
    bool retired_ = false;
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

// The least a filling column is given: its caption.
int FillerFloor(const QTreeView *view, int column)
{
    const QHeaderView *header = view->header();
    return header->isHidden() ? header->minimumSectionSize() : header->sectionSizeHint(column);
}

// The logical index of the rightmost column shown; -1 for none.
int LastShownColumn(const QHeaderView *header)
{
    for (int visual = header->count() - 1; visual >= 0; --visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

// Keeps some of a view's column widths in step with the view: sizes them
// again as the view is shown or resized, a column changes or rows arrive,
// until the one who sizes them next (the user) takes them over.
class TViewWidthKeeper : public QObject
{
protected:
    enum class TRowWatch { Rows, RowsAndData };

    explicit TViewWidthKeeper(QTreeView *view) : QObject(view), view_(view) {}

    // Called last by the derived constructor, once its members are set.
    void Watch(TRowWatch rows)
    {
        view_->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
        QHeaderView *header = view_->header();
        connect(header, &QHeaderView::sectionResized, this, [this](int logical) {
            if (!sizing_ && view_)
                SectionResized(logical);
        });
        connect(header, &QHeaderView::sectionCountChanged, this, &TViewWidthKeeper::Size);
        if (QAbstractItemModel *model = view_->model()) {
            // Queued: what a column needs is measured on the rows the view
            // has laid out.
            connect(model, &QAbstractItemModel::modelReset, this, &TViewWidthKeeper::Size, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::rowsInserted, this, &TViewWidthKeeper::Size, Qt::QueuedConnection);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TViewWidthKeeper::Size, Qt::QueuedConnection);
            if (rows == TRowWatch::RowsAndData)
                connect(model, &QAbstractItemModel::dataChanged, this, &TViewWidthKeeper::Size, Qt::QueuedConnection);
        }
        Size();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((watched == view_ && event->type() == QEvent::Show) ||
            (view_ && watched == view_->viewport() && event->type() == QEvent::Resize))
            Size();
        return QObject::eventFilter(watched, event);
    }

    // Another's change of a column's width (not this keeper's own sizing).
    virtual void SectionResized(int logical) = 0;
    // Sizes the columns for the view as it is now; `view_` is visible.
    virtual void SizeColumns() = 0;

    void Size()
    {
        if (!view_ || sizing_ || !view_->isVisible())
            return;
        // Measuring lays the rows out, which may size columns on its own:
        // none of that is another's choice of width.
        sizing_ = true;
        const auto done = qScopeGuard([this] { sizing_ = false; });
        SizeColumns();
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

    QPointer<QTreeView> view_;

private:
    bool sizing_ = false;
};

// Keeps one column at the width the others leave in the view, until
// something else sizes it.
class TColumnFiller : public TViewWidthKeeper
{
public:
    TColumnFiller(QTreeView *view, int column) : TViewWidthKeeper(view), column_(column)
    {
        setObjectName(FillerName(column));
        Watch(TRowWatch::Rows);
    }

private:
    void SectionResized(int logical) override
    {
        if (logical == column_) {
            // Sized by someone else: from now on the width is theirs.
            Release();
            return;
        }
        Size();
    }

    void SizeColumns() override
    {
        QHeaderView *header = view_->header();
        if (column_ >= header->count() || header->isSectionHidden(column_))
            return;
        const int lastShown = LastShownColumn(header);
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
        const int wanted = qMax(FillerFloor(view_, column_), view_->viewport()->width() - others);
        if (stretched && header->sectionSize(lastShown) != lastNeeds)
            header->resizeSection(lastShown, lastNeeds);
        if (wanted != header->sectionSize(column_))
            header->resizeSection(column_, wanted);
    }

    int column_;
};

const QString ShrinkerName = QStringLiteral("ColumnShrinker");

// Shares the room the view's other columns leave among its text columns
// when it is short, and gives them their own widths back when it is not.
class TColumnShrinker : public TViewWidthKeeper
{
public:
    TColumnShrinker(QTreeView *view, const QList<int> &columns) : TViewWidthKeeper(view)
    {
        setObjectName(ShrinkerName);
        const QHeaderView *header = view->header();
        for (int column : columns) {
            if (column >= 0 && column < header->count())
                own_.insert(column, header->sectionSize(column));
        }
        Watch(TRowWatch::RowsAndData);
    }

    // The width `column` grows back to; 0 when it is not held here.
    int OwnWidth(int column) const { return own_.value(column, 0); }

private:
    void SectionResized(int logical) override
    {
        // Sized by someone else: from now on that width is theirs. (The
        // header's own stretching of its last column is no one's choice.)
        const QHeaderView *header = view_->header();
        const bool stretching = header->stretchLastSection() && logical == LastShownColumn(header);
        if (!stretching && own_.remove(logical) > 0 && own_.isEmpty()) {
            Release();
            return;
        }
        Size();
    }

    void SizeColumns() override
    {
        QHeaderView *header = view_->header();
        const int lastShown = LastShownColumn(header);
        int room = view_->viewport()->width();
        struct TShare
        {
            int column;
            int own;
            int needs;
        };
        QList<TShare> shares;
        // A stretched last column is the header's to size while there is
        // room; when there is none it keeps what it shows.
        const bool stretchedLast = header->stretchLastSection() && lastShown >= 0 && !ColumnFillsView(view_, lastShown);
        const int lastNeeds = stretchedLast ? ColumnContentWidth(view_, lastShown) : 0;
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            if (stretchedLast && logical == lastShown) {
                room -= lastNeeds;
            } else if (const int own = own_.value(logical, 0); own > 0) {
                // A column narrower than its rows by choice stays as narrow.
                shares.append({logical, own, qMin(own, ColumnContentWidth(view_, logical))});
            } else if (ColumnFillsView(view_, logical)) {
                // It takes what is left: here it counts only what it shows.
                room -= ColumnContentWidth(view_, logical);
            } else {
                room -= header->sectionSize(logical);
            }
        }
        if (shares.isEmpty())
            return;
        qint64 owns = 0;
        qint64 needs = 0;
        for (const TShare &share : std::as_const(shares)) {
            owns += share.own;
            needs += share.needs;
        }
        QList<int> widths;
        if (owns <= room) {
            for (const TShare &share : std::as_const(shares))
                widths.append(share.own);
        } else if (needs <= room) {
            // Each gives up in proportion to what it has beyond its need;
            // running totals keep the rounding from losing or adding pixels.
            const qint64 spare = owns - needs;
            const qint64 giveUp = owns - room;
            qint64 spareSoFar = 0;
            qint64 givenSoFar = 0;
            for (const TShare &share : std::as_const(shares)) {
                spareSoFar += share.own - share.needs;
                const qint64 given = giveUp * spareSoFar / spare;
                widths.append(int(share.own - (given - givenSoFar)));
                givenSoFar = given;
            }
        } else {
            // Not even the needs fit: each gets its part of the room by its
            // need, and its text is elided.
            const qint64 shared = qMax(0, room);
            qint64 needsSoFar = 0;
            qint64 givenSoFar = 0;
            for (const TShare &share : std::as_const(shares)) {
                needsSoFar += share.needs;
                const qint64 given = needs > 0 ? shared * needsSoFar / needs : 0;
                widths.append(qMax(header->minimumSectionSize(), int(given - givenSoFar)));
                givenSoFar = given;
            }
        }
        if (owns > room && stretchedLast && header->sectionSize(lastShown) != lastNeeds)
            header->resizeSection(lastShown, lastNeeds);
        for (qsizetype i = 0; i < shares.size(); ++i) {
            if (header->sectionSize(shares[i].column) != widths[i])
                header->resizeSection(shares[i].column, widths[i]);
        }
    }

    // The columns held, with the widths they had when they were given.
    QHash<int, int> own_;
};

const TColumnShrinker *ShrinkerOf(const QTreeView *view)
{
    if (!view)
        return nullptr;
    return static_cast<const TColumnShrinker *>(view->findChild<QObject *>(ShrinkerName, Qt::FindDirectChildrenOnly));
}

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

void ShrinkColumnsToView(QTreeView *view, const QList<int> &columns)
{
    if (view && !columns.isEmpty() && !ShrinkerOf(view))
        new TColumnShrinker(view, columns);
}

int ChosenColumnWidth(const QTreeView *view, int column)
{
    if (!view)
        return 0;
    if (const TColumnShrinker *shrinker = ShrinkerOf(view); shrinker && shrinker->OwnWidth(column) > 0)
        return shrinker->OwnWidth(column);
    return view->header()->sectionSize(column);
}

int WholeRowsWidth(const QTreeView *view)
{
    const QHeaderView *header = view->header();
    int width = 2 * view->frameWidth();
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column))
            width += ColumnContentWidth(view, column);
    }
    return width;
}
