#pragma once
// TCGParamsForm, the caller group's name and ringing tone: opened by the
// contacts window to add a group (empty GroupName) or to change one. The
// dialog only checks and confirms; the caller trims CGNameEdit's text and
// applies it and, when RingtoneCombo's index is above 0, the selected
// item's text (a sound file's path on the phone).

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFileTreeItem;
class TSymbianPhone;
namespace Ui {
class TCGParamsForm;
}

class TCGParamsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCGParamsForm(QWidget *parent = nullptr);
    ~TCGParamsForm() override;

    QLabel *CGNameLabel = nullptr;
    QLineEdit *CGNameEdit = nullptr;
    QLabel *RingtoneLabel = nullptr;
    QComboBox *RingtoneCombo = nullptr;
    QToolButton *PlayMelodyButton = nullptr;
    QPushButton *ApplyButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Set by the caller before the dialog is shown.
    TSymbianPhone *Phone = nullptr;
    QString GroupName;

    // Fills the controls from Phone and GroupName; false when the phone has
    // no caller groups to work on, and the dialog then ends as cancelled.
    bool FormShow();
    // Some change would be applied: a ringing tone is chosen or the trimmed
    // name is not GroupName.
    bool Modified() const;
    // Puts the modified mark into the caption and enables Apply and the
    // melody button.
    void UpdateState();
    // Closes with OK once the change is valid and the user confirmed it.
    void ApplyButtonClick();
    void PlayMelodyButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillRingtoneCombo();
    // The local copy of the selected sound, empty when it has none on disk.
    QString SelectedLocalFile() const;

    std::unique_ptr<Ui::TCGParamsForm> ui_;
};
