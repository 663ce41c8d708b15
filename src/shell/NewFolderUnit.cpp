/*
 * Keeps the OK button in step with the name box: text changes and key releases there both lead to
 * UpdateOK, which ignores surrounding whitespace, so "   " leaves OK disabled.
 */
#include "shell/NewFolderUnit.h"

#include "ui_NewFolderUnit.h"

#include "shell/FolderNameEdit.h"

#include <QEvent>

TNewFolderForm::TNewFolderForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TNewFolderForm>())
{
    ui->setupUi(this);
    new TFolderNameLimit(ui->edFolderName);
    ui->edFolderName->installEventFilter(this);
    // A preset name counts as typed.
    connect(ui->edFolderName, &QLineEdit::textChanged, this, &TNewFolderForm::UpdateOK);
    // Nothing has signalled a text change yet, so the button's first state is set by hand.
    UpdateOK();
}

TNewFolderForm::~TNewFolderForm() = default;

QLineEdit *TNewFolderForm::edFolderName() const
{
    return ui->edFolderName;
}

QPushButton *TNewFolderForm::btnOK() const
{
    return ui->btnOK;
}

void TNewFolderForm::UpdateOK()
{
    ui->btnOK->setEnabled(!ui->edFolderName->text().trimmed().isEmpty());
}

bool TNewFolderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edFolderName && event->type() == QEvent::KeyRelease)
        UpdateOK();
    return QDialog::eventFilter(watched, event);
}
