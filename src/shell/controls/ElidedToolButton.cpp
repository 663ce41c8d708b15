#include "shell/controls/ElidedToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// A caption cut shorter than this many characters and "…" says nothing.
constexpr int KeptCharacters = 3;

QString Ellipsis()
{
    return QString(QChar(0x2026));
}

} // namespace

TElidedToolButton::TElidedToolButton(QWidget *parent) : QToolButton(parent)
{
    // The row shares its width out between what each caption needs and
    // what it can do without.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

int TElidedToolButton::RoomBesideText() const
{
    return sizeHint().width() - fontMetrics().horizontalAdvance(text());
}

QSize TElidedToolButton::minimumSizeHint() const
{
    QSize size = sizeHint();
    const QString caption = text();
    if (caption.size() > KeptCharacters) {
        // Measured as the cut is made: the cut rounds its own way, so the
        // width of the short text alone may keep a character fewer.
        const QFontMetrics metrics = fontMetrics();
        const int whole = metrics.horizontalAdvance(caption);
        int shortest = metrics.horizontalAdvance(caption.left(KeptCharacters) + Ellipsis());
        while (shortest < whole && metrics.elidedText(caption, Qt::ElideRight, shortest).size() <= KeptCharacters)
            ++shortest;
        size.setWidth(qMin(size.width(), RoomBesideText() + shortest));
    }
    return size;
}

QString TElidedToolButton::ShownText() const
{
    const int room = width() - RoomBesideText();
    if (room >= fontMetrics().horizontalAdvance(text()))
        return text();
    const QString cut = fontMetrics().elidedText(text(), Qt::ElideRight, room);
    // Squeezed below its least, the button still shows that it is cut.
    return cut.isEmpty() ? Ellipsis() : cut;
}

void TElidedToolButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = ShownText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
