/*
 * Reads prepared pages back as text, without drawing them. PageTexts collects one page's texts,
 * and Dump writes the whole layout as lines, using the two helpers for rounded positions and kind
 * names.
 */
#include "shell/reports/PreparedPages.h"

#include <QStringList>

#include <cmath>

namespace {

QString Millimetres(qreal value)
{
    return QString::number(qRound(value));
}

QString ItemKindName(TPreparedItem::TKind kind)
{
    switch (kind) {
    case TPreparedItem::FrameBox:
        return QStringLiteral("frame");
    case TPreparedItem::GroundBox:
        return QStringLiteral("ground");
    default:
        return QStringLiteral("text");
    }
}

} // namespace

QStringList TPreparedPages::PageTexts(int page) const
{
    QStringList texts;
    // A page number out of range gives an empty list; numbers count from 0 here, while Dump prints
    // them from 1.
    if (page < 0 || page >= Pages.size())
        return texts;
    for (const TPreparedItem &item : Pages.at(page).Items) {
        if (item.Kind == TPreparedItem::TextRun)
            texts.append(item.Text);
    }
    return texts;
}

QString TPreparedPages::Dump() const
{
    QString out;
    for (qsizetype index = 0; index < Pages.size(); ++index) {
        const TPreparedPage &page = Pages.at(index);
        // The caption goes in with the last arg call, which fills its places in one pass, so a
        // "%1" inside it stays as written.
        out += QStringLiteral("page %1 %2x%3 %4\n")
                   .arg(index + 1)
                   .arg(Millimetres(page.Size.width()), Millimetres(page.Size.height()), page.ReportCaption);
        for (const TPreparedItem &item : page.Items) {
            QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 %7")
                               .arg(index + 1)
                               .arg(ItemKindName(item.Kind), Millimetres(item.Rect.left()),
                                    Millimetres(item.Rect.top()), Millimetres(item.Rect.width()),
                                    Millimetres(item.Rect.height()), item.Style);
            if (item.Kind == TPreparedItem::TextRun) {
                // Colour is printed for texts that are not black; boxes show none.
                if (item.Colour != QColor(Qt::black))
                    line += QLatin1Char(' ') + item.Colour.name();
                QString text = item.Text;
                // A line break inside a text is written as a backslash and "n", which keeps the
                // item on one line.
                text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
                line += QStringLiteral(" \"") + text + QLatin1Char('"');
            }
            out += line + QLatin1Char('\n');
        }
    }
    return out;
}
