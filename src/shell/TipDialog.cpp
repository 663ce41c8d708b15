// The tip-of-the-day dialog.

#include "shell/TipDialog.h"

#include "ui_TipDialog.h"

#include "shell/HelpViewer.h"
#include "shell/controls/HelpContext.h"

#include <QEvent>

TTipDialog::TTipDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TTipDialog>())
{
    ui_->setupUi(this);
    // The tips speak of the whole program.
    SetHelpContext(this, MainHelpContext);
    QFont header = ui_->HeaderLabel->font();
    header.setBold(true);
    header.setPointSizeF(header.pointSizeF() * 1.4);
    ui_->HeaderLabel->setFont(header);
    // The tip stands on the desktop's information colour, as tool tips do.
    ui_->TipLabel->setBackgroundRole(QPalette::ToolTipBase);
    ui_->TipLabel->setForegroundRole(QPalette::ToolTipText);
    connect(ui_->NextButton, &QPushButton::clicked, this, &TTipDialog::NextTip);
    connect(ui_->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
}

TTipDialog::~TTipDialog() = default;

void TTipDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
        // The form's texts stand in for the tip until it is shown again.
        ShowTip(current_);
    }
}

void TTipDialog::SetTips(const QStringList &tips)
{
    tips_ = tips;
    ShowTip(tips_.isEmpty() ? -1 : 0);
}

void TTipDialog::NextTip()
{
    if (!tips_.isEmpty())
        ShowTip((current_ + 1) % tips_.size());
}

bool TTipDialog::ShowAtStartup() const
{
    return ui_->ShowAtStartupCheck->isChecked();
}

void TTipDialog::SetShowAtStartup(bool show)
{
    ui_->ShowAtStartupCheck->setChecked(show);
}

void TTipDialog::ShowTip(int index)
{
    current_ = index;
    ui_->TipLabel->setText(index >= 0 ? tips_.at(index) : QString());
    ui_->NextButton->setEnabled(tips_.size() > 1);
}
