// The contacts window's find dialog.

#include "windows/phonebook/dialogs/PhonebookFindForm.h"

#include "shell/SharedDialogs.h"
#include "shell/controls/HelpContext.h"

#include "ui_PhonebookFindForm.h"

#include <QKeyEvent>

TPhonebookFindForm::TPhonebookFindForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonebookFindForm>())
{
    ui_->setupUi(this);
    SetHelpContext(this, PhonebookFindHelpContext);
    UseContactFontFamily({ui_->FindEdit});
    // The dialog closes with OK even when the text is empty, so the caller has to deal with an
    // empty FindText.
    connect(ui_->FindButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TPhonebookFindForm::~TPhonebookFindForm() = default;

void TPhonebookFindForm::SetQuery(const QString &text, bool caseSensitive)
{
    ui_->FindEdit->setText(text);
    ui_->CaseSensitiveCheckBox->setChecked(caseSensitive);
}

QString TPhonebookFindForm::FindText() const
{
    return ui_->FindEdit->text();
}

bool TPhonebookFindForm::CaseSensitive() const
{
    return ui_->CaseSensitiveCheckBox->isChecked();
}

// Keys other than the help key must reach QDialog, which handles Enter and Escape.
void TPhonebookFindForm::keyPressEvent(QKeyEvent *event)
{
    if (!PhonebookFindHelpKey(this, event))
        QDialog::keyPressEvent(event);
}

// Returns true for the help key even when no hook is set, so the caller treats the key as used up;
// false means the key is still to be handled.
bool PhonebookFindHelpKey(QWidget *form, QKeyEvent *event)
{
    if (!event->matches(QKeySequence::HelpContents))
        return false;
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(form, PhonebookFindHelpContext);
    return true;
}

// Only the family is replaced in a copy of each edit's own font, so its size and weight stay as
// they were.
void UseContactFontFamily(const QList<QWidget *> &edits)
{
    const QString family = DialogFont().family();
    for (QWidget *edit : edits) {
        QFont font = edit->font();
        font.setFamily(family);
        edit->setFont(font);
    }
}
