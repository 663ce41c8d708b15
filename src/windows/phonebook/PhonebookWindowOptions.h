#pragma once
// TPhonebookWindowOptions: the phonebook options the contacts window reads,
// taken from the program's option model whenever the window is made or
// reset and whenever the options change.

#include <QColor>

struct TPhonebookWindowOptions
{
    bool ShowDeletedContacts = true;
    bool NumbersColumn = true;
    bool HighlightIncorrect = false;
    bool BoldDefaultNumbers = true;
    bool HighlightFixedColumns = true;
    QColor FixedColumnsColor = QColor(0xEE, 0xEE, 0xEE);
};

// The values the option model holds now. A system colour picked for the
// fixed columns cannot be told apart from the desktop's palette here, so it
// reads as the default grey.
TPhonebookWindowOptions CurrentPhonebookWindowOptions();
