// The mini-HTML status bar.

#include "shell/controls/HTMLStatusBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// The gap QStatusBar leaves between the widgets it is given.
constexpr int PanelSpacing = 6;

} // namespace

// The panels side by side. A box layout, short of room, shrinks its widest
// items first, whatever they show: a long text was cut while an empty panel
// kept its width. This row takes room from where it costs least: first what
// a panel holds beyond its text (its design width, an empty panel), from the
// right; then, only where the bar is narrower than the texts together, the
// texts themselves, the right-most first, as the panels further left tell
// what the user reads most.
class TStatusPanelRow : public QLayout
{
public:
    explicit TStatusPanelRow(QWidget *parent) : QLayout(parent) { setSpacing(PanelSpacing); }
    ~TStatusPanelRow() override
    {
        for (const Slot &slot : slots_)
            delete slot.item;
    }

    void InsertWidget(int index, QWidget *widget, bool stretch)
    {
        addChildWidget(widget);
        slots_.insert(slots_.begin() + std::clamp<qsizetype>(index, 0, qsizetype(slots_.size())),
                      Slot{new QWidgetItemV2(widget), stretch});
        invalidate();
    }

    void addItem(QLayoutItem *item) override { slots_.push_back(Slot{item, false}); }
    int count() const override { return int(slots_.size()); }
    QLayoutItem *itemAt(int index) const override
    {
        return index >= 0 && index < count() ? slots_[size_t(index)].item : nullptr;
    }
    QLayoutItem *takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem *item = slots_[size_t(index)].item;
        slots_.erase(slots_.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

    QSize sizeHint() const override { return Total([](const QLayoutItem *item) { return item->sizeHint(); }); }
    QSize minimumSize() const override
    {
        return Total([](const QLayoutItem *item) { return item->minimumSize(); });
    }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const QRect area = contentsRect();
        struct Place
        {
            QLayoutItem *item;
            bool stretch;
            int width, keep, least, most;
        };
        std::vector<Place> places;
        for (const Slot &slot : slots_) {
            if (slot.item->isEmpty())
                continue;
            const int least = slot.item->minimumSize().width();
            const int most = std::max(least, slot.item->maximumSize().width());
            const int wanted = std::clamp(slot.item->sizeHint().width(), least, most);
            const auto *panel = qobject_cast<const THTMLStatusPanel *>(slot.item->widget());
            // What no text needs: a design width beyond the text, an empty
            // panel. Other widgets (a button) hold only what they need.
            const int keep = panel ? std::clamp(panel->TextWidth(), least, wanted) : wanted;
            places.push_back(Place{slot.item, slot.stretch, wanted, keep, least, most});
        }
        if (places.empty())
            return;
        int room = area.width() - spacing() * int(places.size() - 1);
        for (const Place &place : places)
            room -= place.width;
        const auto giveWay = [&places, &room](auto floorOf) {
            for (auto place = places.rbegin(); place != places.rend() && room < 0; ++place) {
                const int given = std::min(-room, place->width - floorOf(*place));
                if (given > 0) {
                    place->width -= given;
                    room += given;
                }
            }
        };
        giveWay([](const Place &place) { return place.keep; });
        giveWay([](const Place &place) { return place.least; });
        if (room > 0) {
            const auto stretching =
                std::find_if(places.begin(), places.end(), [](const Place &place) { return place.stretch; });
            if (stretching != places.end())
                stretching->width += std::min(room, stretching->most - stretching->width);
        }
        int x = area.left();
        for (const Place &place : places) {
            place.item->setGeometry(QRect(x, area.top(), place.width, area.height()));
            x += place.width + spacing();
        }
    }

private:
    struct Slot
    {
        QLayoutItem *item;
        bool stretch;
    };

    template <typename SizeOf> QSize Total(SizeOf sizeOf) const
    {
        int width = 0;
        int height = 0;
        int shown = 0;
        for (const Slot &slot : slots_) {
            if (slot.item->isEmpty())
                continue;
            const QSize size = sizeOf(slot.item);
            width += size.width();
            height = std::max(height, size.height());
            ++shown;
        }
        const QMargins margins = contentsMargins();
        return QSize(width + spacing() * std::max(0, shown - 1) + margins.left() + margins.right(),
                     height + margins.top() + margins.bottom());
    }

    std::vector<Slot> slots_;
};

THTMLStatusPanel::THTMLStatusPanel(QWidget *parent) : THTMLLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setContentsMargins(2, 0, 2, 0);
}

void THTMLStatusPanel::setText(const QString &markup)
{
    THTMLLabel::setText(markup);
    // Texts grow after the bar was laid out (a count, a size, a date with
    // its time): a panel held at its first width would cut them.
    if (panelWidth_ > 0 && !stretching_)
        ApplyWidth();
}

void THTMLStatusPanel::SetPanelWidth(int width)
{
    panelWidth_ = qMax(0, width);
    ApplyWidth();
}

int THTMLStatusPanel::TextWidth() const
{
    // The label measures its margins, not its frame.
    return HTMLStripW(Markup()).trimmed().isEmpty() ? 0 : THTMLLabel::sizeHint().width() + 2 * frameWidth();
}

void THTMLStatusPanel::ApplyWidth()
{
    const int wanted = qMax(panelWidth_, TextWidth());
    setMinimumWidth(0);
    setMaximumWidth(stretching_ || panelWidth_ == 0 ? QWIDGETSIZE_MAX : wanted);
    // At once, as a fixed width would; the bar's layout has the last word.
    if (panelWidth_ > 0 && wanted != width())
        resize(wanted, height());
    updateGeometry();
    UpdateElision();
}

void THTMLStatusPanel::UpdateElision()
{
    const bool elided = width() < TextWidth();
    if (elided)
        setToolTip(HTMLStripW(Markup()).simplified());
    else if (elided_)
        setToolTip(QString());
    if (elided != elided_) {
        elided_ = elided;
        update();
    }
}

void THTMLStatusPanel::resizeEvent(QResizeEvent *event)
{
    THTMLLabel::resizeEvent(event);
    UpdateElision();
}

void THTMLStatusPanel::SetStretching(bool stretching)
{
    stretching_ = stretching;
    SetPanelWidth(panelWidth_);
}

QSize THTMLStatusPanel::sizeHint() const
{
    const QSize text = THTMLLabel::sizeHint();
    const int whole = TextWidth();
    return {panelWidth_ > 0 || whole > 0 ? qMax(panelWidth_, whole) : text.width(), text.height()};
}

QSize THTMLStatusPanel::minimumSizeHint() const
{
    return {2 * frameWidth() + 2, THTMLLabel::minimumSizeHint().height()};
}

void THTMLStatusPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawFrame(&painter);
    if (!elided_) {
        painter.end();
        THTMLLabel::paintEvent(event);
        return;
    }
    // Markup wrapped in too narrow a panel would lose its last line; the
    // plain text cut short with "..." shows where the rest went.
    const QRect area = contentsRect();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(HTMLStripW(Markup()).simplified(), Qt::ElideRight, area.width()));
}

THTMLStatusBar::THTMLStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

TStatusPanelRow *THTMLStatusBar::Row()
{
    if (!row_) {
        auto *row = new QWidget(this);
        row->installEventFilter(this);
        row_ = new TStatusPanelRow(row);
        row_->setContentsMargins(0, 0, 0, 0);
        addWidget(row, 1);
    }
    return row_;
}

bool THTMLStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // The row has laid its panels out anew and asked the bar to follow (its
    // layout waits, invalid): the bar follows at once, as it did when it
    // held the panels itself, rather than one pass of the queue later,
    // repainting then. Its request is taken from the queue and handled here;
    // sending the queue's events from inside it would serve events posted
    // meanwhile in this same pass.
    if (event->type() == QEvent::LayoutRequest && row_ && watched == row_->parentWidget() && layout()
        && !layout()->geometry().isValid()) {
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }
    return QStatusBar::eventFilter(watched, event);
}

void THTMLStatusBar::InsertPanel(QWidget *panel, bool stretch)
{
    TStatusPanelRow *row = Row();
    row->InsertWidget(row->count(), panel, stretch);
    // Shown at once unless hidden on purpose, as the bar shows its widgets.
    if (!panel->isHidden() || !panel->testAttribute(Qt::WA_WState_ExplicitShowHide))
        panel->show();
}

THTMLStatusPanel *THTMLStatusBar::AddTextPanel(int width, bool stretch)
{
    auto *panel = new THTMLStatusPanel(Row()->parentWidget());
    panel->setObjectName(QStringLiteral("Panel%1").arg(panels_.size()));
    panel->SetStretching(stretch);
    panel->SetPanelWidth(width);
    panels_.append(panel);
    InsertPanel(panel, stretch);
    return panel;
}

void THTMLStatusBar::AddPanel(QWidget *panel, int width)
{
    panels_.append(panel);
    if (auto *text = qobject_cast<THTMLStatusPanel *>(panel))
        text->SetPanelWidth(width);
    else if (width > 0)
        panel->setFixedWidth(width);
    InsertPanel(panel, false);
}

QWidget *THTMLStatusBar::Panel(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_.at(index) : nullptr;
}

THTMLStatusPanel *THTMLStatusBar::TextPanel(int index) const
{
    return qobject_cast<THTMLStatusPanel *>(Panel(index));
}

void THTMLStatusBar::SetPanelText(int index, const QString &markup)
{
    if (THTMLStatusPanel *panel = TextPanel(index)) {
        if (panel->Markup() != markup)
            panel->setText(markup);
    }
}

QString THTMLStatusBar::PanelText(int index) const
{
    const THTMLStatusPanel *panel = TextPanel(index);
    return panel ? panel->Markup() : QString();
}
