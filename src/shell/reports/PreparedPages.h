#pragma once
// Prepared pages: what a report looks like once its bands are laid out, as
// a list of drawing items per page in millimetres. Every output (preview,
// printer, PDF, pictures) only reads this list, so they all show the same.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

struct TPreparedItem
{
    enum TKind { TextRun, FrameBox, GroundBox };
    TKind Kind = TextRun;
    QRectF Rect; // mm from the page's top left corner
    QString Style;
    QString Text;
    QFont Font;
    QColor Colour = Qt::black;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool WordWrap = false;
    // Part of the page header repeated on every page (the sheet outputs
    // keep only the first page's).
    bool PageHeader = false;
};
// Pages hold thousands of items: moving them in memory needs no copies.
Q_DECLARE_TYPEINFO(TPreparedItem, Q_RELOCATABLE_TYPE);

struct TPreparedPage
{
    QSizeF Size; // mm
    // The caption of the report the page belongs to (the outline's entry).
    QString ReportCaption;
    QList<TPreparedItem> Items;
};

class TPreparedPages
{
public:
    QList<TPreparedPage> Pages;

    void Clear() { Pages.clear(); }
    bool IsEmpty() const { return Pages.isEmpty(); }
    // Every text of a page, in drawing order (for finding and for tests).
    QStringList PageTexts(int page) const;
    // One line per page and per item, positions rounded to whole mm: a
    // reviewable picture of a layout for golden files.
    QString Dump() const;
};
