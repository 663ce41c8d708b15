/*
 * Asks for a folder's name through a form whose label, name and picture the caller sets before
 * showing it.
 */
#include "shell/RenameFolderUnit.h"

#include "ui_RenameFolderUnit.h"

#include "shell/FolderNameEdit.h"

#include <QShowEvent>

TRenameFolderForm::TRenameFolderForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TRenameFolderForm>())
{
    ui->setupUi(this);
    new TFolderNameLimit(ui->ItemNameEdit);
    // A blank square in the window's colour stands in until the caller assigns a picture.
    Picture = QPixmap(32, 32);
    Picture.fill(palette().color(QPalette::Window));
}

// Defaulted here, where the Ui class is complete, as unique_ptr needs to delete it.
TRenameFolderForm::~TRenameFolderForm() = default;

void TRenameFolderForm::SetFolderLabel(const QString &text)
{
    ui->lbFolderName->setText(text);
    ui->ItemNameEdit->setAccessibleName(text);
}

void TRenameFolderForm::SetItemName(const QString &name)
{
    ui->ItemNameEdit->setText(name);
}

QString TRenameFolderForm::GetItemName() const
{
    return ui->ItemNameEdit->text();
}

QLineEdit *TRenameFolderForm::ItemNameEdit() const
{
    return ui->ItemNameEdit;
}

void TRenameFolderForm::showEvent(QShowEvent *event)
{
    // The picture is read at each showing, so a later change waits for the next one.
    QDialog::showEvent(event);
    ui->Image->setPixmap(ShowPicture ? Picture : QPixmap());
}
