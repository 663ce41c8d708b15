#pragma once
// The contacts window's find-and-replace dialog: the text to find, its
// replacement and whether case counts. The window prefills them from its
// last use and does the replacing itself.

#include <QDialog>

#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TPhonebookReplaceForm;
}

class TPhonebookReplaceForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPhonebookReplaceForm(QWidget *parent = nullptr);
    ~TPhonebookReplaceForm() override;

    QLabel *FindLabel = nullptr;
    QLineEdit *FindEdit = nullptr;
    QLabel *ReplaceLabel = nullptr;
    QLineEdit *ReplaceEdit = nullptr;
    QCheckBox *CaseSensitiveCheckBox = nullptr;
    QPushButton *ReplaceButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TPhonebookReplaceForm> ui_;
};
