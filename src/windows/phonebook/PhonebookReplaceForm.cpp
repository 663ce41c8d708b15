// The contacts window's find-and-replace dialog.

#include "windows/phonebook/PhonebookReplaceForm.h"

#include "windows/phonebook/PhonebookFindForm.h"

#include "ui_PhonebookReplaceForm.h"

#include <QKeyEvent>

TPhonebookReplaceForm::TPhonebookReplaceForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonebookReplaceForm>())
{
    ui_->setupUi(this);
    // The widgets exist only after setupUi, so these shortcuts are copied after it; the dialog's
    // widget tree owns them.
    FindLabel = ui_->FindLabel;
    FindEdit = ui_->FindEdit;
    ReplaceLabel = ui_->ReplaceLabel;
    ReplaceEdit = ui_->ReplaceEdit;
    CaseSensitiveCheckBox = ui_->CaseSensitiveCheckBox;
    ReplaceButton = ui_->ReplaceButton;
    CancelButton = ui_->CancelButton;
    UseContactFontFamily({FindEdit, ReplaceEdit});
    // The buttons only close the dialog with a result; the replacing is left to whoever opened it.
    connect(ReplaceButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the full Ui type is included, since unique_ptr needs it to delete the
// object.
TPhonebookReplaceForm::~TPhonebookReplaceForm() = default;

void TPhonebookReplaceForm::keyPressEvent(QKeyEvent *event)
{
    // A key the help handler does not take goes on to QDialog, which keeps Escape and Enter
    // working.
    if (!PhonebookFindHelpKey(this, event))
        QDialog::keyPressEvent(event);
}
