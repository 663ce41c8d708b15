// The contacts window's find-and-replace dialog.

#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"

#include "windows/phonebook/dialogs/PhonebookFindForm.h"

#include "ui_PhonebookReplaceForm.h"

#include <QKeyEvent>

TPhonebookReplaceForm::TPhonebookReplaceForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonebookReplaceForm>())
{
    ui_->setupUi(this);
    // The edits exist only once setupUi has run, so the font call has to follow it.
    UseContactFontFamily({ui_->FindEdit, ui_->ReplaceEdit});
    // The button only ends the dialog as accepted. The edits keep their contents after it closes,
    // so the caller can still read the getters until it destroys the dialog.
    connect(ui_->ReplaceButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TPhonebookReplaceForm::~TPhonebookReplaceForm() = default;

void TPhonebookReplaceForm::SetQuery(const QString &find, const QString &replace, bool caseSensitive)
{
    ui_->FindEdit->setText(find);
    ui_->ReplaceEdit->setText(replace);
    ui_->CaseSensitiveCheckBox->setChecked(caseSensitive);
}

QString TPhonebookReplaceForm::FindText() const
{
    return ui_->FindEdit->text();
}

QString TPhonebookReplaceForm::ReplaceText() const
{
    return ui_->ReplaceEdit->text();
}

bool TPhonebookReplaceForm::CaseSensitive() const
{
    return ui_->CaseSensitiveCheckBox->isChecked();
}

void TPhonebookReplaceForm::keyPressEvent(QKeyEvent *event)
{
    // A help key stops here; other keys go on to QDialog, which gives Esc and Enter their usual
    // meaning.
    if (!PhonebookFindHelpKey(this, event))
        QDialog::keyPressEvent(event);
}
