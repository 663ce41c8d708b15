/*
 * Draws the cells of the phonebook window's contacts grid. For each cell, paint gathers the row,
 * the contact and the grid's shared focus, selection and label state into one cell state, fills
 * the background and highlight, then hands over to a painting method chosen by the column's tag.
 * Those methods share the helpers for labels, elided text and images. A label is drawn before its
 * value because it yields the rectangle left for the value, and the pen and font for the value are
 * set after that. Colours for contacts or fields the phone does not store, and for overlong texts,
 * come from the options, with fixed fallbacks for system colours.
 */
#include "windows/phonebook/grid/PhonebookGridDelegate.h"

#include "contacts/model/FieldLabels.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/Colors.h"
#include "link/media/BitmapImage.h"
#include "link/media/PictureFitting.h"
#include "options/OptionsModel.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookImages.h"
#include "windows/phonebook/grid/PhonebookRows.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace {

namespace Tag = PhonebookColumnTag;

// A TColor keeps red in its lowest byte, then green, then blue, so 0x0000FF becomes QColor(255, 0,
// 0). The fallback is used when the system-colour bit is set.
QColor FromTColor(TColor color, const QColor &systemFallback)
{
    // System colours are the palette's business; the options hold plain
    // ones unless a user picked a system colour by hand.
    if (color & clSystemColor)
        return systemFallback;
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Gives an empty string when the entry, its phonebook or the phonebook's label list is missing, so
// callers need no checks of their own.
QString PhoneLabel(const TSymbianPhonebookEntry *entry, TFieldKind kind, int location)
{
    const TSymbianPhonebook *book = entry ? entry->Phonebook() : nullptr;
    const TFieldLabelList *labels = book ? book->FieldLabels() : nullptr;
    return labels ? ShownFieldLabel(kind, labels->GetFieldLabel(kind, location)) : QString();
}

// The contact's own label of its field of the kind in the location, else
// the phone's label for the pair.
QString ContactLabel(const TSymbianPhonebookEntry *entry, TFieldKind kind, int location)
{
    // The entry is dereferenced here without a check, unlike in PhoneLabel, so callers must pass a
    // contact. A field that exists but has an empty label falls through to the phone's label.
    if (const TSymbianPhoneNumber *field = entry->Fields().FindKind(kind, location)) {
        if (!field->FieldLabel().isEmpty())
            return ShownFieldLabel(kind, field->FieldLabel());
    }
    return PhoneLabel(entry, kind, location);
}

// Centres vertically; the left edge is taken as given. A 16 pixel high image in a 20 pixel band
// starts 2 pixels down, while one higher than the band starts at its top and runs out below, where
// paint's clip stops it at the cell's edge.
void DrawImageCentred(QPainter *painter, int left, const QRect &band, int imageIndex)
{
    const QPixmap image = PhonebookImage(imageIndex);
    if (image.isNull())
        return;
    painter->drawPixmap(left, band.top() + std::max(0, (band.height() - image.height()) / 2), image);
}

// One line of text in `rect`, vertically centred; a text too long for it
// ends in an ellipsis rather than being cut off unseen.
void DrawLine(QPainter *painter, const QRect &rect, const QString &text)
{
    // Narrow columns can leave zero or negative width once indents and marks are taken off;
    // nothing is drawn then.
    if (rect.width() <= 0)
        return;
    // The text is measured with the painter's current font, so callers must set the font, bold
    // included, before calling.
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

// The field must not be null. One default role of those listed is enough to count.
bool IsDefaultForAnything(const TSymbianPhoneNumber *field)
{
    return field->GetDefaultCall() || field->GetDefaultSMS() || field->GetDefaultMMS() || field->GetDefaultEmail()
           || field->GetDefaultVideoCall() || field->GetDefaultInternet() || field->GetDefaultPTT();
}

// What one paint call knows about its cell, filled once by paint and then passed as const to the
// column painters, so that they agree on focus, selection and line height.
struct TPhonebookCellPainter::TCellState
{
    const TPhonebookRow *Row = nullptr;
    const TSymbianPhonebookEntry *Entry = nullptr;
    int Tag = 0;
    QRect Rect;
    int LineHeight = 20;
    bool Labels = false;
    bool RowSelected = false;
    // More than one row of the grid is selected; this says nothing about whether this row is among
    // them, so it is combined with RowSelected.
    bool MultiSelected = false;
    bool FocusedCell = false;
    bool Highlighted = false;
    bool Edited = false;
    // Counted from 1 and taken from the grid as a whole, so it has meaning for a cell only
    // together with FocusedCell.
    int FocusedLine = 1;
    int Model = 0;
    int CompanyMaxLength = 0;
    // Set by paint once the highlight is decided, which is after the entry-number and marks
    // columns have been drawn; their painters must not use it.
    QColor TextColor;
    QFont Font;
    QPalette Palette;

    bool LineSelected(int line) const
    {
        return RowSelected && (MultiSelected || (FocusedCell && line == FocusedLine));
    }
    // Where the next line of a cell starts: a whole line, or half of one
    // while the grid shows labels (label lines are twice as high).
    int SubLineStep() const { return Labels ? LineHeight / 2 : LineHeight; }
};

// The grid is both the delegate's parent and the source of the state paint reads, without a null
// check, so it must be given.
TPhonebookCellPainter::TPhonebookCellPainter(TPhonebookGrid *grid)
    : TTreeEditDelegate(grid)
    , Grid(grid)
{
}

QColor TPhonebookCellPainter::LabelColor()
{
    return FromTColor(clTeal, Qt::darkCyan);
}

QColor TPhonebookCellPainter::NotStoredColor()
{
    return FromTColor(NotStoredInPhoneColor, Qt::gray);
}

QColor TPhonebookCellPainter::IllegalTextColor()
{
    return FromTColor(IllegalColor, Qt::red);
}

// A valid size from the model wins, which lets rows differ in height; otherwise Qt's standard
// delegate measures the cell.
QSize TPhonebookCellPainter::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize size = index.data(Qt::SizeHintRole).toSize();
    return size.isValid() ? size : QStyledItemDelegate::sizeHint(option, index);
}

void TPhonebookCellPainter::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Every way out of paint needs a matching restore, the early returns included, or the clip,
    // pen and font would leak into the next cell.
    painter->save();
    painter->setClipRect(option.rect);
    TCellState cell;
    cell.Rect = option.rect;
    cell.Palette = option.palette;
    cell.Row = index.data(TPhonebookGridModel::RowRole).value<const TPhonebookRow *>();
    cell.Entry = cell.Row ? cell.Row->Entry : nullptr;
    // A row without a contact still gets its grid lines; everything below may rely on a non-null
    // Entry.
    if (!cell.Entry) {
        PaintGridLines(painter, cell.Rect);
        painter->restore();
        return;
    }
    cell.Tag = ColumnTagOfIndex(index.column());
    cell.LineHeight = Grid->DefaultRowHeight();
    cell.Labels = Grid->ShowFieldLabels();
    cell.Model = Grid->ModelNumber();
    cell.CompanyMaxLength = Grid->CompanyMaxLength();
    cell.FocusedLine = Grid->FocusedLine();
    // A view without a model has no selection model, hence the null check.
    const QItemSelectionModel *selection = Grid->selectionModel();
    cell.RowSelected = selection && selection->isRowSelected(index.row(), index.parent());
    cell.MultiSelected = Grid->SelectedRowCount() > 1;
    cell.FocusedCell = index == Grid->currentIndex();
    // With a single selected row just its focused cell is highlighted; with several, the whole of
    // each selected row is, apart from the columns that return before the highlight.
    cell.Highlighted = cell.RowSelected && (cell.MultiSelected || cell.FocusedCell);
    cell.Edited = cell.FocusedCell && Grid->IsEditing();
    cell.Font = Grid->font();
    painter->setFont(cell.Font);

    // Leaves before the background, highlight and grid lines, so this column looks the same
    // whether or not its row is selected.
    if (cell.Tag == Tag::EntryNumber) {
        PaintEntryNumber(painter, cell, index);
        painter->restore();
        return;
    }
    const bool fixedColumn = cell.Tag == Tag::Marks || cell.Tag == Tag::Picture || cell.Tag == Tag::Name;
    painter->fillRect(cell.Rect, fixedColumn && FixedColumnsBackground.isValid() ? FixedColumnsBackground
                                                                                  : cell.Palette.color(QPalette::Base));
    // The marks too are drawn before the highlight step, on the fixed columns' background.
    if (cell.Tag == Tag::Marks) {
        PaintMarks(painter, cell);
        PaintGridLines(painter, cell.Rect);
        painter->restore();
        return;
    }

    // Relies on the numeric order of the tags: field columns lie above Name, with Occupation as
    // the exception. A new tag's value therefore decides whether its cells count as having
    // separate lines.
    const bool fieldColumn = cell.Tag > Tag::Name && cell.Tag != Tag::Occupation;
    const int lines = fieldColumn ? CellLineCount(cell.Entry, cell.Tag) : 0;
    if (cell.Highlighted) {
        cell.TextColor = cell.Palette.color(QPalette::HighlightedText);
        QRect highlight = cell.Rect;
        if (fieldColumn && lines > 1)
            highlight = QRect(cell.Rect.left(), cell.Rect.top() + (cell.FocusedLine - 1) * cell.LineHeight,
                              cell.Rect.width(), cell.LineHeight);
        // Must follow the narrowing above, since it overrides it: with several rows selected the
        // focused line no longer stands out.
        if (cell.MultiSelected)
            highlight = cell.Rect;
        painter->fillRect(highlight, cell.Palette.color(QPalette::Highlight));
        if (cell.FocusedCell) {
            painter->save();
            painter->setPen(QPen(cell.Palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
            // drawRect with a one pixel pen reaches one pixel past the rectangle's width and
            // height, so it is shrunk to keep the frame inside the highlight.
            painter->drawRect(highlight.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    } else {
        cell.TextColor = cell.Entry->Deleted ? NotStoredColor() : cell.Palette.color(QPalette::WindowText);
    }
    // PaintName sets no pen of its own and draws with this one.
    painter->setPen(cell.TextColor);

    switch (cell.Tag) {
    case Tag::Picture:
        PaintPicture(painter, cell);
        break;
    case Tag::Name:
        PaintName(painter, cell, index);
        break;
    case Tag::Birthday:
        PaintBirthday(painter, cell);
        break;
    case Tag::Address:
        PaintAddresses(painter, cell);
        break;
    case Tag::Occupation:
        PaintOccupation(painter, cell);
        break;
    // A tag that is neither handled above nor a line list leaves the cell with just its
    // background, highlight and grid lines.
    default:
        if (IsLineListColumn(cell.Tag)) {
            const TCellLines cellLines = CellLines(cell.Entry, cell.Tag);
            for (int i = 0; i < cellLines.size(); ++i)
                PaintFieldLine(painter, cell, cellLines[i].Field, cellLines[i].Text,
                               cell.Rect.top() + i * cell.LineHeight, cell.LineSelected(i + 1));
        }
        break;
    }
    // Drawn last so that neither the highlight nor the content covers them.
    PaintGridLines(painter, cell.Rect);
    painter->restore();
}

// Draws the right and bottom edges alone; the left and top ones come from the neighbouring cells,
// so lines are not doubled.
void TPhonebookCellPainter::PaintGridLines(QPainter *painter, const QRect &rect) const
{
    painter->save();
    painter->setPen(QColor(0xD8, 0xD8, 0xD8));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

void TPhonebookCellPainter::PaintEntryNumber(QPainter *painter, const TCellState &cell,
                                             const QModelIndex &index) const
{
    // One pixel wider and higher, so the raised edges of neighbouring
    // cells meet without a grid line between them.
    const QRect panel = cell.Rect.adjusted(0, 0, 1, 1);
    const QBrush face = cell.Palette.brush(QPalette::Button);
    qDrawShadePanel(painter, panel, cell.Palette, false, 1, &face);
    painter->setPen(cell.Palette.color(QPalette::ButtonText));
    painter->drawText(cell.Rect.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
}

void TPhonebookCellPainter::PaintMarks(QPainter *painter, const TCellState &cell) const
{
    // The band is at most 20 pixels high, which keeps the marks beside the first line of a tall
    // row: in a 60 pixel row a 16 pixel image starts 2 pixels below the top, not 22.
    const QRect band(cell.Rect.left(), cell.Rect.top(), cell.Rect.width(), std::min(cell.Rect.height(), 20));
    const int width = PhonebookImageWidth();
    DrawImageCentred(painter, cell.Rect.left() + 2, band, MarksImageIndex(cell.Entry));
    DrawImageCentred(painter, cell.Rect.left() + 4 + width, band, MarksStateImageIndex(cell.Entry));
}

void TPhonebookCellPainter::PaintPicture(QPainter *painter, const TCellState &cell) const
{
    QImage image;
    // A deleted contact without a grey picture falls through to its ordinary one.
    if (cell.Entry->Deleted && !cell.Row->GreyPicture.isNull()) {
        image = cell.Row->GreyPicture;
    } else if (const TBitmap *picture = cell.Entry->GetPicture(); picture && !picture->isNull()) {
        image = BitmapToImage(*picture);
    }
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is fitted into the cell by its proportions, so it is not distorted. The render
    // hint set before needs no reset, as paint restores the painter.
    painter->drawImage(GetProportionalRect(cell.Rect, image.size()), image);
}

void TPhonebookCellPainter::PaintName(QPainter *painter, const TCellState &cell, const QModelIndex &index) const
{
    const QStringList texts = index.data(TPhonebookGridModel::LinesRole).toStringList();
    const QRect &r = cell.Rect;
    QFont bold = cell.Font;
    bold.setBold(true);
    painter->setFont(bold);
    DrawLine(painter, QRect(r.left() + 1, r.top() + 1, r.width() - 1, cell.SubLineStep()), ShownName(*cell.Entry));
    painter->setFont(cell.Font);

    // Entry 0 of the texts is skipped because the name has been drawn from the contact itself; the
    // nickname is expected at entry 1.
    int next = 1;
    int top = r.top() + cell.SubLineStep();
    // A nickname the phone model does not support is left out rather than greyed, and the ringtone
    // then moves up into its place. With steps of 20, the ringtone starts at 40 below a nickname
    // and at 20 without one.
    const bool nickname = !cell.Entry->GetNickname().isEmpty()
                          && TSymbianPhoneNumber::IsFieldSupported(FieldKind::Nickname, FieldLocation::General,
                                                                   cell.Model);
    if (nickname && next < texts.size()) {
        DrawLine(painter, QRect(r.left() + 11, top, r.width() - 11, cell.SubLineStep()), texts[next]);
        ++next;
        top += cell.SubLineStep();
    }
    const QString ringtone = cell.Entry->GetRingtone();
    if (!ringtone.isEmpty()) {
        const QRect band(r.left(), top, r.width(), cell.SubLineStep());
        DrawImageCentred(painter, r.left() + 11, band, PhonebookImageIndex::RingingTone);
        // The text starts 2 pixels after the image: with images 16 wide, the image is at 11 and
        // the text at 29.
        const int x = r.left() + 13 + PhonebookImageWidth();
        DrawLine(painter, QRect(x, top, r.right() - x, cell.SubLineStep()), ringtone);
    }
}

// Draws the label in the upper half of the line and returns the rectangle for the value; without
// labels it draws nothing and returns the whole line. Its own pen and font are undone before it
// returns.
QRect TPhonebookCellPainter::PaintLabel(QPainter *painter, const TCellState &cell, const QString &label, int left,
                                        int lineTop, bool highlighted) const
{
    const QRect &r = cell.Rect;
    if (!cell.Labels)
        return QRect(left, lineTop, r.right() - left, cell.LineHeight);
    const int half = cell.LineHeight / 2;
    painter->save();
    painter->setFont(cell.Font);
    // In a cell being edited the label keeps its own colour even when highlighted.
    painter->setPen(highlighted && !cell.Edited ? cell.Palette.color(QPalette::HighlightedText) : LabelColor());
    painter->drawText(QRect(left, lineTop, r.right() - left, half), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      label + QLatin1Char(':'));
    painter->restore();
    // The value takes what the halving leaves, so odd heights lose no pixel: 41 splits into 20 for
    // the label and 21 for the value.
    return QRect(left, lineTop + half, r.right() - left, cell.LineHeight - half);
}

void TPhonebookCellPainter::PaintBirthday(QPainter *painter, const TCellState &cell) const
{
    // Zero stands for no birthday; the cell then shows no label either.
    if (cell.Entry->GetBirthday() == 0)
        return;
    const TCellLines lines = CellLines(cell.Entry, Tag::Birthday);
    if (lines.isEmpty())
        return;
    const QRect value = PaintLabel(painter, cell, ContactLabel(cell.Entry, FieldKind::Birthday, FieldLocation::General),
                                   cell.Rect.left() + 1, cell.Rect.top(), cell.Highlighted);
    // An unsupported birthday takes the not-stored colour even in a highlighted cell.
    painter->setPen(TSymbianPhoneNumber::IsFieldSupported(FieldKind::Birthday, FieldLocation::General, cell.Model)
                        ? cell.TextColor
                        : NotStoredColor());
    DrawLine(painter, value, lines.first().Text);
}

void TPhonebookCellPainter::PaintAddresses(QPainter *painter, const TCellState &cell) const
{
    const TCellLines lines = CellLines(cell.Entry, Tag::Address);
    const QRect &r = cell.Rect;
    const int imageWidth = PhonebookImageWidth();
    for (int i = 0; i < lines.size(); ++i) {
        const TCellLine &line = lines[i];
        const int top = r.top() + i * cell.LineHeight;
        // An address line that carries a field is drawn like any other field line; the rest of the
        // loop handles lines that have just a text and a location.
        if (line.Field) {
            PaintFieldLine(painter, cell, line.Field, line.Text, top, cell.LineSelected(i + 1));
            continue;
        }
        QColor color = !cell.Entry->Deleted
                               && TSymbianPhoneNumber::IsFieldSupported(FieldKind::Unlabelled8, line.Location,
                                                                        cell.Model)
                           ? cell.Palette.color(QPalette::WindowText)
                           : NotStoredColor();
        // Comes after the stored check so that a selected line stays readable on the highlight,
        // whether or not the phone stores it.
        if (cell.LineSelected(i + 1))
            color = cell.Palette.color(QPalette::HighlightedText);
        painter->setPen(color);
        const int image = line.Location == FieldLocation::Home       ? PhonebookImageIndex::Home
                          : line.Location == FieldLocation::Business ? PhonebookImageIndex::Business
                                                                     : -1;
        const QRect band(r.left(), top, r.width(), cell.LineHeight);
        if (image >= 0)
            DrawImageCentred(painter, r.left() + 1, band, image);
        // With several lines all texts are indented by the image's width, a general address
        // without an image included, so that they line up. A lone general address starts at the
        // left edge instead: with images 16 wide, at 1 rather than 19.
        if (lines.size() > 1) {
            const int x = r.left() + 1 + imageWidth + 2;
            DrawLine(painter, QRect(x, top, r.right() - x, cell.LineHeight), line.Text);
        } else {
            // The only line gets the whole cell, wrapped.
            const int x = r.left() + 1 + (line.Location == FieldLocation::General ? 0 : imageWidth + 2);
            painter->drawText(QRect(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                              line.Text);
        }
    }
}

void TPhonebookCellPainter::PaintOccupation(QPainter *painter, const TCellState &cell) const
{
    const QString company = cell.Entry->GetCompany();
    const QString jobTitles = cell.Entry->GetJobTitles();
    if (company.isEmpty() && jobTitles.isEmpty())
        return;
    // The focused cell is exempt, and a limit of 0 switches the check off. A text exactly as long
    // as the limit passes: with a limit of 20, the 21st character turns it to the illegal colour.
    const auto tooLong = [&](const QString &text) {
        return !cell.FocusedCell && cell.CompanyMaxLength > 0 && text.size() > cell.CompanyMaxLength;
    };
    // Moves down only when a company is drawn, so job titles alone sit on the first line.
    int top = cell.Rect.top();
    const int left = cell.Rect.left() + 1;
    if (!company.isEmpty()) {
        const QRect value = PaintLabel(painter, cell, ContactLabel(cell.Entry, FieldKind::Company, FieldLocation::General),
                                       left, top, cell.Highlighted);
        painter->setPen(tooLong(company) ? IllegalTextColor() : cell.TextColor);
        DrawLine(painter, value, company);
        // A labelled company fills its whole line; the job titles go below
        // it rather than over its value.
        top += cell.LineHeight;
    }
    if (!jobTitles.isEmpty()) {
        const QRect value = PaintLabel(painter, cell, ContactLabel(cell.Entry, FieldKind::JobTitle, FieldLocation::General),
                                       left, top, cell.Highlighted);
        painter->setPen(tooLong(jobTitles) ? IllegalTextColor() : cell.TextColor);
        DrawLine(painter, value, jobTitles);
    }
}

void TPhonebookCellPainter::PaintFieldLine(QPainter *painter, const TCellState &cell, const TSymbianPhoneNumber *field,
                                           const QString &text, int lineTop, bool selected) const
{
    if (!field)
        return;
    const QRect &r = cell.Rect;
    const TFieldKind kind = field->GetKind();
    const int location = field->GetLocation();
    const int imageWidth = PhonebookImageWidth();
    // Notes get no room for an image on the left; other kinds keep it even when no image is drawn,
    // so their values align.
    const int left = r.left() + 1 + (kind != FieldKind::Note ? imageWidth + 2 : 0);

    const bool stored = !cell.Entry->Deleted && TSymbianPhoneNumber::IsFieldSupported(kind, location, cell.Model);
    QColor color = stored ? cell.Palette.color(QPalette::WindowText) : NotStoredColor();
    // Selection outranks the other colours, then comes not stored; the length check applies just
    // to fields the phone would store, and only while HighlightIncorrect is on.
    if (selected)
        color = cell.Palette.color(QPalette::HighlightedText);
    else if (stored && HighlightIncorrect && field->ExceedsMaxLength())
        color = IllegalTextColor();

    const QString label = field->FieldLabel().isEmpty() ? PhoneLabel(cell.Entry, kind, location)
                                                        : ShownFieldLabel(kind, field->FieldLabel());
    const QRect value = PaintLabel(painter, cell, label, left, lineTop, selected);

    // The speed-dial and voice-tag marks take the line's right end; the
    // value keeps the rest.
    const int speedDial = field->SpeedDial();
    // Values outside 1 to 9 get no mark and take no room from the text.
    const bool speedDialMark = speedDial >= 1 && speedDial <= 9;
    const int marks = (speedDialMark ? 1 : 0) + (field->VoiceDial() ? 1 : 0);
    QRect textRect = value;
    // Each mark takes the image width plus 2. With images 16 wide, two marks and a right edge of
    // 199, the text ends at 163 and the marks start at 182 and 164. This must stay in step with
    // the positions computed below.
    if (marks > 0)
        textRect.setRight(std::min(value.right(), r.right() - marks * (imageWidth + 2)));

    QFont font = cell.Font;
    // The font is set after PaintLabel and before DrawLine, so the label stays plain and the
    // ellipsis is measured with the bold or underlined font.
    font.setUnderline(field->GetDefaultCall());
    if (BoldDefaultNumbers)
        font.setBold(IsDefaultForAnything(field));
    painter->setFont(font);
    painter->setPen(color);
    DrawLine(painter, textRect, text);
    // PaintAddresses may draw further lines with whatever font the painter holds, so the plain one
    // has to be back.
    painter->setFont(cell.Font);

    // The location decides first; the pager image is for a general pager in the mobile column,
    // where it would otherwise have none.
    int image = -1;
    if (location == FieldLocation::Home)
        image = PhonebookImageIndex::Home;
    else if (location == FieldLocation::Business)
        image = PhonebookImageIndex::Business;
    else if (kind == FieldKind::Pager && location == FieldLocation::General && cell.Tag == Tag::Mobile)
        image = PhonebookImageIndex::Pager;
    if (image >= 0)
        DrawImageCentred(painter, r.left() + 1, value, image);

    painter->save();
    // MarkOpacity runs from 0 to 255, while Qt expects 0 to 1. The save and restore around it keep
    // the transparency to the marks.
    painter->setOpacity(MarkOpacity / 255.0);
    int x = r.right() + 1 - imageWidth - 2;
    if (speedDialMark) {
        // The digit images must follow SpeedDialBase in order, digit 1 at the base plus 1.
        DrawImageCentred(painter, x, value, PhonebookImageIndex::SpeedDialBase + speedDial);
        x -= imageWidth + 2;
    }
    // Takes the rightmost place when there is no speed-dial mark, as x has not moved then.
    if (field->VoiceDial())
        DrawImageCentred(painter, x, value, PhonebookImageIndex::VoiceTag);
    painter->restore();
}
