#pragma once
// TLotusBookForm, the choice of one Lotus Notes address book to import
// contacts from: the caller hands the books over and reads the selected
// one after OK.

#include <QDialog>

#include <memory>

namespace Ui {
class TLotusBookForm;
}

class TLotusBookForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLotusBookForm(QWidget *parent = nullptr);
    ~TLotusBookForm() override;

    // The books to choose from, the first one selected.
    void SetBooks(const QStringList &books);

    // The selected book's row, -1 when none is selected.
    int SelectedBook() const;
    // Closes with OK only while a book is selected.
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TLotusBookForm> ui_;
};
