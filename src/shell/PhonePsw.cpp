// The phone access password dialog.

#include "shell/PhonePsw.h"

#include "link/core/TraceLog.h"

#include "ui_PhonePsw.h"

#include <QMessageBox>

QPointer<TPhonePswForm> PhonePswForm;

std::function<void(QWidget *owner, const QString &text)> TPhonePswForm::ShowError;

TPhonePswForm::TPhonePswForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TPhonePswForm>())
{
    PhonePswForm = this;
    ui_->setupUi(this);
    EnterPasswordLabel = ui_->EnterPasswordLabel;
    PasswordEdit = ui_->PasswordEdit;
    RepeatPasswordLabel = ui_->RepeatPasswordLabel;
    Password2Edit = ui_->Password2Edit;
    OKBtn = ui_->OKBtn;
    CancelBtn = ui_->CancelBtn;
    connect(OKBtn, &QPushButton::clicked, this, &TPhonePswForm::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TPhonePswForm::~TPhonePswForm()
{
    CallLogger.Log("PhonePswForm - Destroy");
    if (PhonePswForm == this)
        PhonePswForm = nullptr;
}

void TPhonePswForm::OKBtnClick()
{
    if (PasswordEdit->text().isEmpty()) {
        Error(tr("Invalid password!"));
        PasswordEdit->setFocus();
        return;
    }
    if (PasswordEdit->text() != Password2Edit->text()) {
        Error(tr("Password mismatch. Try again."));
        Password2Edit->setFocus();
        Password2Edit->selectAll();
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
