// The contact editor's ringing tone, picture path and photo.

#include "windows/phonebook/VCardEdit.h"

#include "ui_VCardEdit.h"

#include <QComboBox>

void TVCardEditForm::FillRingtoneCombo()
{
    // Clearing first lets the list be filled again without doubling entries; the choice of no tone
    // is then at index 0.
    ui_->RingtoneCombo->clear();
    ui_->RingtoneCombo->addItem(tr("<No personal ringing tone>"));
}

void TVCardEditForm::FillPictureCombo()
{
    // As with the tones, index 0 means none.
    ui_->BigPictureCombo->clear();
    ui_->BigPictureCombo->addItem(tr("<No contact picture>"));
}

void TVCardEditForm::SetContactImage(const TBitmap *bitmap)
{
    Q_UNUSED(bitmap);
}
