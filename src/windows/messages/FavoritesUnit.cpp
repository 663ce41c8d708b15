/*
 * Shows the phone's contact numbers in a tree with favourite boxes; SetPhone must come before
 * FillFavorites, which reads the contacts through the phone's service.
 */
#include "windows/messages/FavoritesUnit.h"

#include "ui_FavoritesUnit.h"

#include "contacts/ContactsService.h"
#include "link/phone/Phone.h"
#include "options/OptionsModel.h"
#include "windows/messages/MessageRecipientDelegate.h"
#include "windows/messages/MessageRecipientRows.h"

TFavoritesForm::TFavoritesForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFavoritesForm>())
{
    ui->setupUi(this);
    rows_ = new TNumberRowsModel(2, this);
    rows_->SetFavoriteBoxes(true);
    ui->ContactsTree->setModel(rows_);
    // The view does not own its delegate, so the dialog is made its parent. The bold option is
    // read once, here.
    auto *delegate = new TNumberRowDelegate(true, this);
    delegate->BoldDefaultNumbers = OptionsModel().Phonebook.BoldDefaultNumbers;
    ui->ContactsTree->setItemDelegate(delegate);
    ui->ContactsTree->setColumnWidth(0, 139);
    ui->ContactsTree->setColumnWidth(1, 211);
}

TFavoritesForm::~TFavoritesForm() = default;

void TFavoritesForm::FillFavorites()
{
    IContactsService *service = phone_ ? phone_->Service<IContactsService>() : nullptr;
    // Without a phone or its contacts service the list is emptied, so no rows of an earlier fill
    // remain.
    rows_->SetRows(service ? ContactNumberRows(service->Contacts(), false, false) : QList<TRecipientNumber>());
    rows_->SortBy(TNumberRowsModel::NameColumn);
}

void TFavoritesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->ContactsTree->setFocus();
}
