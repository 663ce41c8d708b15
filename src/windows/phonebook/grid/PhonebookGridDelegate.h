#pragma once
// TPhonebookCellPainter: draws every cell of the contacts grid itself, from
// the row's cached texts: the entry number, the storage and state marks, the
// picture fitted to the cell, the name with nickname and ringing tone, and
// the field columns one line per field, with the focused line highlighted,
// labels above the values when the grid shows them, default numbers
// underlined or bold, and the speed-dial and voice-tag marks faded in at the
// right edge. It also runs the in-place editors of the cells, made by the
// factory the window gives it.

#include <QColor>
#include "shell/controls/TreeEdit.h"

class TPhonebookGrid;
class TSymbianPhonebookEntry;
class TSymbianPhoneNumber;

// Whether the field is the contact's default for calls, messages, mail or
// anything else a default can be set for.
bool IsDefaultForAnything(const TSymbianPhoneNumber *field);

class TPhonebookCellPainter : public TTreeEditDelegate
{
    Q_OBJECT

public:
    explicit TPhonebookCellPainter(TPhonebookGrid *grid);

    // The marks drawn over a value's right end are this transparent.
    static constexpr int MarkOpacity = 157;
    // Labels are always drawn in this colour (unless highlighted).
    static QColor LabelColor();
    // The program-wide colours of contacts the phone does not keep, and of
    // values the phone would not take.
    static QColor NotStoredColor();
    static QColor IllegalTextColor();

    // The phonebook options that change how values are drawn; the window
    // hands them over whenever the options are applied.
    bool BoldDefaultNumbers = true;
    bool HighlightIncorrect = false;
    // The background of the marks, picture and name columns, which stay in
    // place when the grid scrolls sideways; invalid for the grid's base.
    QColor FixedColumnsBackground;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct TCellState;
    void PaintEntryNumber(QPainter *painter, const TCellState &cell, const QModelIndex &index) const;
    void PaintMarks(QPainter *painter, const TCellState &cell) const;
    void PaintPicture(QPainter *painter, const TCellState &cell) const;
    void PaintName(QPainter *painter, const TCellState &cell, const QModelIndex &index) const;
    void PaintBirthday(QPainter *painter, const TCellState &cell) const;
    void PaintAddresses(QPainter *painter, const TCellState &cell) const;
    void PaintOccupation(QPainter *painter, const TCellState &cell) const;
    // One line of a field column: its label, value, location image and
    // marks. `lineTop` is the line's top in the cell.
    void PaintFieldLine(QPainter *painter, const TCellState &cell, const TSymbianPhoneNumber *field,
                        const QString &text, int lineTop, bool selected) const;
    // Label (when the grid shows labels) and value of a one-value line;
    // returns the value's rectangle.
    QRect PaintLabel(QPainter *painter, const TCellState &cell, const QString &label, int left, int lineTop,
                     bool highlighted) const;
    void PaintGridLines(QPainter *painter, const QRect &rect) const;

    TPhonebookGrid *Grid;
};
