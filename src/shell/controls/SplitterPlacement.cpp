/*
 * Keeps a splitter's pane sizes under a rule until the user takes over. PlaceSplitter() hangs one
 * watcher on the splitter as its child, or hands the new rule to the one already there. From its
 * event filter the watcher runs the rule again at Resize and Show, turning the splitter's length
 * into a pane total and the rule's answer into setSizes(). The first handle move ends the watcher,
 * and a later PlaceSplitter() starts a new one.
 */
#include "shell/controls/SplitterPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QSplitter>

#include <numeric>

namespace {

// PlacementOf() finds the watcher by this name. The class has no Q_OBJECT of its own, so the name,
// not the type, tells it from the splitter's other children.
const char *const PlacementName = "SplitterPlacement";

// Watches one splitter; ends itself when the user moves a handle.
class TSplitterPlacement : public QObject
{
public:
    TSplitterPlacement(QSplitter *splitter, TSplitterRule rule)
        : QObject(splitter), splitter_(splitter), rule_(std::move(rule))
    {
        setObjectName(QString::fromLatin1(PlacementName));
        splitter->installEventFilter(this);
        connect(splitter, &QSplitter::splitterMoved, this, [this] {
            // The user's division from now on: the splitter's own rules
            // keep it as the window changes size.
            rule_ = nullptr;
            // deleteLater() leaves the object alive until the event loop runs; without its name
            // PlacementOf() stops finding it at once.
            setObjectName(QString());
            deleteLater();
        });
        Apply();
    }

    void SetRule(TSplitterRule rule)
    {
        rule_ = std::move(rule);
        Apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == splitter_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            Apply();
        return QObject::eventFilter(watched, event);
    }

private:
    int PaneTotal() const
    {
        const int length = splitter_->orientation() == Qt::Horizontal ? splitter_->width() : splitter_->height();
        int handles = 0;
        bool first = true;
        // Only panes not hidden need handles between them: 405 pixels with two such panes, a
        // hidden third and a 5-pixel handle leave 400.
        for (int i = 0; i < splitter_->count(); ++i) {
            if (splitter_->widget(i)->isHidden())
                continue;
            if (!first)
                handles += splitter_->handleWidth();
            first = false;
        }
        return length - handles;
    }

    void Apply()
    {
        // Before it is shown a splitter's size is not yet its own.
        if (!splitter_ || !splitter_->isVisible() || !rule_)
            return;
        const int total = PaneTotal();
        if (total <= 0)
            return;
        const QList<int> sizes = rule_(total);
        if (sizes != splitter_->sizes())
            splitter_->setSizes(sizes);
    }

    QPointer<QSplitter> splitter_;
    TSplitterRule rule_;
};

TSplitterPlacement *PlacementOf(const QSplitter *splitter)
{
    // Direct children only, or the watcher of a splitter nested inside this one could be found
    // instead.
    return splitter ? splitter->findChild<TSplitterPlacement *>(QString::fromLatin1(PlacementName),
                                                                 Qt::FindDirectChildrenOnly)
                    : nullptr;
}

} // namespace

void PlaceSplitter(QSplitter *splitter, TSplitterRule rule)
{
    if (!splitter)
        return;
    if (TSplitterPlacement *placement = PlacementOf(splitter))
        placement->SetRule(std::move(rule));
    else
        new TSplitterPlacement(splitter, std::move(rule));
}

TSplitterRule SplitterShares(const QList<int> &weights)
{
    return [weights](int total) {
        const qint64 sum = std::accumulate(weights.begin(), weights.end(), qint64(0));
        QList<int> sizes;
        if (sum <= 0)
            return sizes;
        int given = 0;
        for (qsizetype i = 0; i < weights.size(); ++i) {
            // The last pane takes what rounding down left over, so the sizes add up to the total:
            // weights 1, 1, 1 over 100 give 33, 33, 34. The product is formed in 64 bits so that
            // it cannot overflow.
            const int size = i + 1 == weights.size() ? total - given : int(qint64(total) * weights.at(i) / sum);
            sizes.append(size);
            given += size;
        }
        return sizes;
    };
}

TSplitterRule SplitterFirstPane(int width, double mostShare)
{
    return [width, mostShare](int total) {
        // Width 300 with a share of 0.5 gives 300 and 700 of 1000 pixels, but 200 and 200 of 400.
        const int first = qBound(0, width, int(total * mostShare));
        return QList<int>{first, total - first};
    };
}

bool SplitterPlaced(const QSplitter *splitter)
{
    return PlacementOf(splitter) != nullptr;
}
