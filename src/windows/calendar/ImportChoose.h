#pragma once
// TImportChoose: the list the user picks one desktop calendar from when
// there are several. OK stays off until an item is selected; a double
// click on a selected item also confirms, Escape cancels.

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class TImportChoose;
}

class TImportChoose : public QDialog
{
    Q_OBJECT
public:
    explicit TImportChoose(QWidget *parent = nullptr);
    ~TImportChoose() override;

    void SetNames(const QStringList &names);
    // The selected item's index; -1 for none.
    int SelectedIndex() const;

private:
    std::unique_ptr<Ui::TImportChoose> ui_;
};

// Shows the names in a TImportChoose over `owner`; the index picked after
// OK, -1 after Cancel.
int ChooseFromList(QWidget *owner, const QStringList &names);
