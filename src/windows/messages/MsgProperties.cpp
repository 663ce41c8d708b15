/*
 * Shows a folder's properties in widgets that the caller fills and reads through the accessors.
 * The picture is the form's own work: it is painted from FolderKind each time the form is shown,
 * so a later change of the kind isn't seen until the next showing.
 */
#include "windows/messages/MsgProperties.h"

#include "ui_MsgProperties.h"

#include "services/messages/model/SymbianMsgTypes.h"
#include "windows/messages/MessagesImages.h"

#include <QPainter>
#include <QShowEvent>

TMsgPropertiesForm::TMsgPropertiesForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TMsgPropertiesForm>())
{
    ui->setupUi(this);
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
TMsgPropertiesForm::~TMsgPropertiesForm() = default;

QLineEdit *TMsgPropertiesForm::edFolderName() const
{
    return ui->edFolderName;
}

QLabel *TMsgPropertiesForm::lbMsgTotal() const
{
    return ui->lbMsgTotal;
}

QLabel *TMsgPropertiesForm::lbMsgTotalSize() const
{
    return ui->lbMsgTotalSize;
}

QLabel *TMsgPropertiesForm::FolderImage() const
{
    return ui->FolderImage;
}

int TMsgPropertiesForm::FolderImageIndex(int folderKind)
{
    switch (folderKind) {
    case mfkInbox: return 23;
    case mfkOutbox: return 24;
    case mfkDrafts: return 29;
    case mfkSent: return 25;
    case mfkMyFolders: return 305;
    case mfkUserFolder: return 306;
    case mfkService: return 314;
    default: return -1;
    }
}

void TMsgPropertiesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->edFolderName->setFixedHeight(25);
    ui->edFolderName->setFocus();
    QPixmap picture(40, 40);
    // The background is filled first because a new pixmap is uninitialised; a kind without a
    // picture then shows as a plain square.
    picture.fill(palette().color(QPalette::Button));
    const int index = FolderImageIndex(FolderKind);
    if (index >= 0) {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, MessagesImage(index));
    }
    ui->FolderImage->setPixmap(picture);
}
