// The contacts window's find dialog.

#include "windows/phonebook/PhonebookFindForm.h"

#include "shell/SharedDialogs.h"
#include "shell/controls/HelpContext.h"

#include "ui_PhonebookFindForm.h"

#include <QKeyEvent>

// The dialog holds no search logic: Find ends it with accept, Cancel with reject, and the caller
// reads the widgets.
TPhonebookFindForm::TPhonebookFindForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonebookFindForm>())
{
    // Has to run first, since it creates the widgets the pointers below are set to.
    ui_->setupUi(this);
    SetHelpContext(this, PhonebookFindHelpContext);
    FindLabel = ui_->FindLabel;
    FindEdit = ui_->FindEdit;
    CaseSensitiveCheckBox = ui_->CaseSensitiveCheckBox;
    FindButton = ui_->FindButton;
    CancelButton = ui_->CancelButton;
    UseContactFontFamily({FindEdit});
    connect(FindButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TPhonebookFindForm::~TPhonebookFindForm() = default;

void TPhonebookFindForm::keyPressEvent(QKeyEvent *event)
{
    // Other keys go on to QDialog, which handles Enter and Escape.
    if (!PhonebookFindHelpKey(this, event))
        QDialog::keyPressEvent(event);
}

bool PhonebookFindHelpKey(QWidget *form, QKeyEvent *event)
{
    if (!event->matches(QKeySequence::HelpContents))
        return false;
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(form, PhonebookFindHelpContext);
    // The key counts as handled even when no help hook is installed.
    return true;
}

void UseContactFontFamily(const QList<QWidget *> &edits)
{
    const QString family = DialogFont().family();
    for (QWidget *edit : edits) {
        // Changes a copy of the edit's own font, so its size and weight stay.
        QFont font = edit->font();
        font.setFamily(family);
        edit->setFont(font);
    }
}
