// The grids' mask edit and the reading of the program's edit masks.

#include "shell/controls/TreeMaskEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Characters Qt's input mask reads as mask characters; as literals they need
// a backslash.
bool IsQtMaskChar(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(c);
}

// Required marks the characters whose position must be filled; it feeds the layout's Required
// list, which FirstOffendingPosition searches.
struct TMaskChar
{
    char From;
    char To;
    bool Required;
};
// '0' and '9' swap meanings between the notations, so a mask has to be translated in one pass.
// Replacing one after the other would turn a '0' into '9' and back again.
constexpr TMaskChar MaskChars[] = {
    {'L', 'A', true}, {'l', 'a', false}, {'A', 'N', true}, {'a', 'n', false}, {'C', 'X', true},
    {'c', 'x', false}, {'0', '9', true},  {'9', '0', false}, {'#', '#', false},
};

} // namespace

// Splits off the two option fields, then builds the Qt mask and the per-position lists together.
// "00/99;0;_" gives InputMask "99/00;_", SaveLiterals false, Literal true only at position 2 and
// Required true at 0 and 1.
TEditMaskLayout ParseEditMask(const QByteArray &mask)
{
    TEditMaskLayout layout;
    const QString text = QString::fromLatin1(mask);
    // The mask ends at the first field separator that is not escaped.
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != QLatin1Char(';'))
        end += text.at(end) == QLatin1Char('\\') ? 2 : 1;
    // A backslash at the very end makes the loop step one past the text, so the end is pulled
    // back.
    end = qMin(end, text.size());
    const QStringList fields = text.mid(end + 1).split(QLatin1Char(';'));
    if (end < text.size() && !fields.at(0).isEmpty())
        layout.SaveLiterals = fields.at(0).at(0) != QLatin1Char('0');
    if (fields.size() > 1 && !fields.at(1).isEmpty())
        layout.Blank = fields.at(1).at(0);

    QString out;
    // The escaping backslash goes into the mask only. The lists get one entry per character shown,
    // because Text and FirstOffendingPosition index them by position in displayText.
    const auto literal = [&](QChar c) {
        if (IsQtMaskChar(c))
            out += QLatin1Char('\\');
        out += c;
        layout.Literal.append(true);
        layout.Required.append(false);
    };
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < end)
                literal(text.at(++i));
            continue;
        }
        if (c == QLatin1Char('!'))
            continue;
        // Must come before the single '<' test, which would otherwise emit "<>" as two case
        // switches. Case switches take no position, so they add nothing to the lists.
        if (c == QLatin1Char('<') && i + 1 < end && text.at(i + 1) == QLatin1Char('>')) {
            out += QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            out += c;
            continue;
        }
        if (c == QLatin1Char('_')) {
            literal(QLatin1Char(' '));
            continue;
        }
        const auto *found = std::find_if(std::begin(MaskChars), std::end(MaskChars),
                                         [&](const TMaskChar &m) { return c == QLatin1Char(m.From); });
        if (found == std::end(MaskChars)) {
            literal(c);
            continue;
        }
        out += QLatin1Char(found->To);
        layout.Literal.append(false);
        layout.Required.append(found->Required);
    }
    // A mask without any position leaves InputMask empty, which MaskActive reads as no mask.
    if (!layout.Literal.isEmpty())
        layout.InputMask = out + QLatin1Char(';') + layout.Blank;
    return layout;
}

TTreeMaskEdit::TTreeMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void TTreeMaskEdit::SetEditMask(const QByteArray &mask)
{
    Mask = mask;
    Layout = ParseEditMask(mask);
    setInputMask(Layout.InputMask);
}

void TTreeMaskEdit::SetEditText(const QString &text)
{
    setText(text);
    // Read back after setText, so Escape restores the text as the mask let it in.
    TextBeforeEditing = QLineEdit::text();
}

QString TTreeMaskEdit::Text() const
{
    if (!MaskActive())
        return text();
    // displayText keeps the blanks that text() drops, so positions still match the layout. "1_/__"
    // yields "1 /  ", or "1" and three spaces without literals.
    const QString shown = displayText();
    QString value;
    for (qsizetype i = 0; i < shown.size() && i < Layout.Literal.size(); ++i) {
        if (Layout.Literal.at(i)) {
            if (Layout.SaveLiterals)
                value += shown.at(i);
        } else {
            value += shown.at(i) == Layout.Blank ? QLatin1Char(' ') : shown.at(i);
        }
    }
    return value;
}

bool TTreeMaskEdit::IsInputValid() const
{
    return !MaskActive() || !isModified() || hasAcceptableInput();
}

int TTreeMaskEdit::FirstOffendingPosition() const
{
    const QString shown = displayText();
    for (qsizetype i = 0; i < shown.size() && i < Layout.Required.size(); ++i)
        if (Layout.Required.at(i) && shown.at(i) == Layout.Blank)
            return int(i);
    return 0;
}

void TTreeMaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // setText also clears the modified flag, so IsInputValid holds again and the following focus
    // loss sets no ReEntry.
    setText(TextBeforeEditing);
    QLineEdit::keyPressEvent(event);
    // The grid around the edit cancels on Escape.
    event->ignore();
}

void TTreeMaskEdit::focusInEvent(QFocusEvent *event)
{
    ReEntry = false;
    // Modified text may be input refused at the last focus loss; keeping the older text lets
    // Escape still return to it.
    if (!isModified())
        TextBeforeEditing = text();
    QLineEdit::focusInEvent(event);
}

void TTreeMaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (IsInputValid())
        return;
    // No message: the grid does not store what the mask does not take.
    ReEntry = true;
    // With mask "00/00" and "1_/__" shown, the caret goes to position 1.
    setCursorPosition(FirstOffendingPosition());
}
