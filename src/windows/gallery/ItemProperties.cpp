/*
 * Holds the widgets of the properties dialog and hands them to the caller, who fills them and acts
 * on the result. OK and Cancel merely end the dialog; no rename happens here.
 */
#include "windows/gallery/ItemProperties.h"

#include "ui_ItemProperties.h"

#include <QPixmap>

TPropertiesForm::TPropertiesForm(QWidget *parent) : QDialog(parent), ui_(new Ui::TPropertiesForm)
{
    ui_->setupUi(this);
    IconBitmap = QImage(32, 32, QImage::Format_RGB32);
    IconBitmap.fill(palette().color(QPalette::Window));
    // textChanged also fires when code sets the text, so ReadyToApply may be asked before the user
    // types.
    connect(ui_->edItemName, &QLineEdit::textChanged, this, &TPropertiesForm::edItemNameChange);
    connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TPropertiesForm::~TPropertiesForm() = default;

QLineEdit *TPropertiesForm::edItemName() const
{
    return ui_->edItemName;
}

QLabel *TPropertiesForm::Value(const char *name) const
{
    // Gives null if no label has this object name, so names must match the form.
    return findChild<QLabel *>(QString::fromLatin1(name));
}

QCheckBox *TPropertiesForm::Attribute(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

void TPropertiesForm::edItemNameChange()
{
    // Only a phone ready for the rename enables OK; otherwise OK stays as
    // it was.
    if (ReadyToApply && ReadyToApply())
        ui_->btnOK->setEnabled(true);
}

void TPropertiesForm::showEvent(QShowEvent *event)
{
    // Copied at each show: draw into IconBitmap before that.
    ui_->IconImage->setPixmap(QPixmap::fromImage(IconBitmap));
    QDialog::showEvent(event);
}
