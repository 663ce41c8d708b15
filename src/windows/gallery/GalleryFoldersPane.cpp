#include "windows/gallery/GalleryFoldersPane.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

namespace {

// The width that shows every column of `tree` with its names whole: the
// other columns as they are, the names as wide as the widest shown, a
// stretched last column its least, the frame and the scroll bar.
int WidthForNames(const QTreeView &tree, int nameColumn)
{
    const QHeaderView *header = tree.header();
    int width = 2 * tree.frameWidth();
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (column == nameColumn) {
            // The tree's own reckoning, indentation included (protected in QTreeView).
            const int names = static_cast<const QAbstractItemView &>(tree).sizeHintForColumn(column);
            width += qMax(names, header->sectionSizeHint(column));
        }
        else if (header->stretchLastSection() && column == header->count() - 1)
            width += qMax(header->minimumSectionSize(), header->sectionSizeHint(column));
        else
            width += header->sectionSize(column);
    }
    if (tree.verticalScrollBar()->isVisible())
        width += tree.verticalScrollBar()->width();
    return width;
}

class TFoldersPaneFitter : public QObject
{
public:
    TFoldersPaneFitter(QSplitter *splitter, QTreeView *tree, int nameColumn)
        : QObject(splitter), splitter_(splitter), tree_(tree), nameColumn_(nameColumn)
    {
        fit_.setSingleShot(true);
        fit_.setInterval(0);
        connect(&fit_, &QTimer::timeout, this, &TFoldersPaneFitter::Fit);
        // The user's width stays.
        connect(splitter, &QSplitter::splitterMoved, this, [this] { userSized_ = true; });
        if (QAbstractItemModel *model = tree->model()) {
            connect(model, &QAbstractItemModel::rowsInserted, &fit_, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::modelReset, &fit_, qOverload<>(&QTimer::start));
            connect(model, &QAbstractItemModel::dataChanged, &fit_, qOverload<>(&QTimer::start));
        }
        connect(tree, &QTreeView::expanded, &fit_, qOverload<>(&QTimer::start));
        splitter->installEventFilter(this);
        fit_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == splitter_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            fit_.start();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        if (userSized_ || !splitter_ || !tree_ || !splitter_->isVisible())
            return;
        QList<int> sizes = splitter_->sizes();
        int total = 0;
        for (int size : sizes)
            total += size;
        if (sizes.size() < 2 || total <= 0)
            return;
        // The information keeps its share of the page, or less where it
        // needs less: what its longest words and links take whole.
        const QWidget *information = splitter_->widget(1);
        const int informationLeast = information ? information->minimumSizeHint().width() : 0;
        const int most = qMax(int(total * FoldersPaneShare), total - informationLeast - splitter_->handleWidth());
        const int wanted = qMin(WidthForNames(*tree_, nameColumn_), most);
        if (wanted <= sizes[0])
            return;
        sizes[1] -= wanted - sizes[0];
        sizes[0] = wanted;
        splitter_->setSizes(sizes);
    }

    QPointer<QSplitter> splitter_;
    QPointer<QTreeView> tree_;
    int nameColumn_;
    bool userSized_ = false;
    QTimer fit_;
};

} // namespace

void FitFoldersPaneToNames(QSplitter *splitter, QTreeView *tree, int nameColumn)
{
    if (splitter && tree)
        new TFoldersPaneFitter(splitter, tree, nameColumn);
}
