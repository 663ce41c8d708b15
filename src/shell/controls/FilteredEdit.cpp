// The one-line edit that drops the characters it does not allow.

#include "shell/controls/FilteredEdit.h"

TFilteredEdit::TFilteredEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TFilteredEdit::Change()
{
    if (AllowedChars.isEmpty())
        return;
    const QString old = text();
    QString kept = old;
    // From the end, so that the positions still to visit do not move.
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        if (!AllowedChars.contains(kept.at(i)))
            kept.remove(i, 1);
    if (kept.size() == old.size())
        return;
    // The caret goes back to where it was before the character that was
    // dropped: a stray letter typed amid a number leaves the caret in place.
    const int caret = cursorPosition() - 1;
    // Notifies again, with nothing left to drop.
    setText(kept);
    setCursorPosition(qBound(0, caret, int(kept.size())));
}
