#pragma once
// TNewFolderForm: asks the name of a new message folder (also used by the
// gallery). OK is enabled only while the name holds more than blanks.

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
namespace Ui {
class TNewFolderForm;
}

class TNewFolderForm : public QDialog
{
    Q_OBJECT
public:
    explicit TNewFolderForm(QWidget *parent = nullptr);
    ~TNewFolderForm() override;

    QLineEdit *edFolderName() const;
    QPushButton *btnOK() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateOK();

    std::unique_ptr<Ui::TNewFolderForm> ui;
};
