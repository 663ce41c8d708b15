/*
 * Copies the option model's phonebook page into a plain value struct, so a later option change
 * shows only after another call.
 */
#include "windows/phonebook/PhonebookWindowOptions.h"

#include "options/OptionsModel.h"

TPhonebookWindowOptions CurrentPhonebookWindowOptions()
{
    const TPhonebookPage &page = OptionsModel().Phonebook;
    TPhonebookWindowOptions options;
    options.ShowDeletedContacts = page.ShowDeletedContacts;
    options.NumbersColumn = page.NumbersColumn;
    options.HighlightIncorrect = page.HighlightIncorrect;
    options.BoldDefaultNumbers = page.BoldDefaultNumbers;
    options.HighlightFixedColumns = page.HighlightFixedColumns;
    // Red sits in the low byte: 0x00FF8040 becomes QColor(0x40, 0x80, 0xFF).
    const TColor color = page.FixedColumnsColor;
    if (!(color & clSystemColor))
        options.FixedColumnsColor = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return options;
}
