#pragma once
// The dialog of the Lotus Notes field mapping: which Notes fields a phone
// field maps to. What its boxes stand for is not settled, so it neither
// fills nor reads them: OK leaves the mapping empty, Cancel keeps it.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TPBNFieldsMappingForm;
}

class TPBNFieldsMappingForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPBNFieldsMappingForm(QWidget *owner = nullptr);
    ~TPBNFieldsMappingForm() override;

    // The mapping shown and returned, and the other fields' mappings.
    QString Value;
    QString Used;

    // The prompt names the field in bold.
    void SetField(const QString &caption);
    QString Prompt() const;

private:
    void OkButtonClick();

    std::unique_ptr<Ui::TPBNFieldsMappingForm> ui_;
};

// The field's mapping after the dialog: `current` unless it ended with OK.
QString OpenFieldMappingDialog(QWidget *owner, const QString &field, const QString &current, const QString &used);
