// The phone access password dialog.

#include "shell/PhonePsw.h"

#include "link/core/TraceLog.h"

#include "ui_PhonePsw.h"

#include <QMessageBox>

// A QPointer turns null by itself when the dialog is destroyed, so code that looks here never
// finds a dangling pointer.
QPointer<TPhonePswForm> PhonePswForm;

// Static, so one handler serves every instance of the dialog; while it is empty, Error falls back
// to a message box.
std::function<void(QWidget *owner, const QString &text)> TPhonePswForm::ShowError;

TPhonePswForm::TPhonePswForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonePswForm>())
{
    PhonePswForm = this;
    ui_->setupUi(this);
    connect(ui_->OKBtn, &QPushButton::clicked, this, &TPhonePswForm::OKBtnClick);
    connect(ui_->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPhonePswForm::~TPhonePswForm()
{
    CallLogger.Log("PhonePswForm - Destroy");
    // A dialog created later has already put itself here, and destroying the older one must not
    // clear that entry.
    if (PhonePswForm == this)
        PhonePswForm = nullptr;
}

QString TPhonePswForm::EnteredPassword() const
{
    return ui_->PasswordEdit->text();
}

void TPhonePswForm::OKBtnClick()
{
    if (ui_->PasswordEdit->text().isEmpty()) {
        Error(tr("Invalid password!"));
        ui_->PasswordEdit->setFocus();
        return;
    }
    // The comparison is exact, with no trimming or case folding: "abc" and "Abc" count as a
    // mismatch and the dialog stays open.
    if (ui_->PasswordEdit->text() != ui_->Password2Edit->text()) {
        Error(tr("Password mismatch. Try again."));
        ui_->Password2Edit->setFocus();
        ui_->Password2Edit->selectAll();
        return;
    }
    accept();
}

void TPhonePswForm::Error(const QString &text)
{
    if (ShowError)
        ShowError(this, text);
    else
        QMessageBox::critical(this, windowTitle(), text);
}
