// The Lotus Notes field mapping dialog.

#include "shell/options/PBNFieldsMapping.h"

#include "ui_PBNFieldsMapping.h"

#include "shell/HelpViewer.h"

TPBNFieldsMappingForm::TPBNFieldsMappingForm(QWidget *owner)
    : QDialog(owner), ui_(std::make_unique<Ui::TPBNFieldsMappingForm>())
{
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    ui_->OkButton->setDefault(true);
    connect(ui_->OkButton, &QPushButton::clicked, this, &TPBNFieldsMappingForm::OkButtonClick);
    connect(ui_->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog has no topic of its own: the help opens at its contents.
    connect(ui_->HelpButton, &QPushButton::clicked, this, [this] { ShowHelpTopic(ProgramHelpFile(), 0, this); });
}

TPBNFieldsMappingForm::~TPBNFieldsMappingForm() = default;

void TPBNFieldsMappingForm::SetField(const QString &caption)
{
    // The design text holds the place of the field's name.
    ui_->SelectLabel->setText(ui_->SelectLabel->text().replace(QLatin1String("%s"), caption.toHtmlEscaped()));
    ui_->SelectLabel->setAccessibleName(ui_->SelectLabel->text().remove(QLatin1String("<b>")).remove(QLatin1String("</b>")));
}

QString TPBNFieldsMappingForm::Prompt() const
{
    return ui_->SelectLabel->text();
}

void TPBNFieldsMappingForm::OkButtonClick()
{
    Value.clear();
    accept();
}

QString OpenFieldMappingDialog(QWidget *owner, const QString &field, const QString &current, const QString &used)
{
    TPBNFieldsMappingForm dialog(owner);
    dialog.SetField(field);
    dialog.Value = current;
    dialog.Used = used;
    return dialog.exec() == QDialog::Accepted ? dialog.Value : current;
}
