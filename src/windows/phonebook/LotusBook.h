#pragma once
// TLotusBookForm, the choice of one Lotus Notes address book to import
// contacts from: the caller fills BooksBox and reads its current row after
// OK.

#include <QDialog>

#include <memory>

class QListWidget;
class QPushButton;
namespace Ui {
class TLotusBookForm;
}

class TLotusBookForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLotusBookForm(QWidget *parent = nullptr);
    ~TLotusBookForm() override;

    QListWidget *BooksBox = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The selected book's row, -1 when none is selected.
    int SelectedBook() const;
    // Closes with OK only while a book is selected.
    void OkBtnClick();

private:
    std::unique_ptr<Ui::TLotusBookForm> ui_;
};
