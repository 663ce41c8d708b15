#pragma once
// TFavoritesForm, opened from the recipients dialog: every telephone and
// mobile number of the phone's contacts with a box ticked for a favourite;
// a tick or untick changes the field's mark at once (and the phonebook
// counts as changed).

#include <QDialog>

#include <memory>

class IPhone;
class TNumberRowsModel;
namespace Ui {
class TFavoritesForm;
}

class TFavoritesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFavoritesForm(QWidget *parent = nullptr);
    ~TFavoritesForm() override;

    void SetPhone(IPhone *phone) { phone_ = phone; }
    void FillFavorites();
    TNumberRowsModel *Rows() const { return rows_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFavoritesForm> ui;
    IPhone *phone_ = nullptr;
    TNumberRowsModel *rows_ = nullptr;
};
