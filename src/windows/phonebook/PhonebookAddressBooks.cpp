// The contacts window's choice among the desktop's address books.

#include "windows/phonebook/Phonebook.h"

#include "windows/phonebook/dialogs/LotusBook.h"

#include <QListWidget>

int TPhonebookForm::ChooseLotusBook(const QStringList &books)
{
    TLotusBookForm dialog(this);
    dialog.SetBooks(books);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.SelectedBook();
}
