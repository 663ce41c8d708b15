#pragma once
// TCGParamsForm, the caller group's name and ringing tone: opened by the
// contacts window's caller-group commands to add a group (empty GroupName)
// or to change one. The dialog only checks and confirms; the caller trims
// the name of its Answer and applies it and, when one was chosen, the
// ringing tone (a sound file's path on the phone). Its boxes
// and font come from the shell its caller hands it.

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class IPhone;
class IShellHost;
namespace Ui {
class TCGParamsForm;
}

// What the caller-group commands open the dialog with.
struct TCallerGroupQuestion
{
    // A new group: no name yet, and no ringing tone to choose.
    bool NewGroup = false;
    QString GroupName;
    // The control the dialog opens at.
    bool RingtoneFocused = false;
};

// The dialog's outcome: both empty when it was cancelled.
struct TCallerGroupAnswer
{
    // As typed; the commands trim it.
    QString Name;
    // A sound file's path on the phone; empty: the members keep their tones.
    QString Ringtone;
};

class TCGParamsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCGParamsForm(IShellHost &shell, QWidget *parent = nullptr);
    ~TCGParamsForm() override;

    // Set by the caller before the dialog is shown.
    IPhone *Phone = nullptr;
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
    // Opens at the control the question names; a new group has no ringing
    // tone to choose.
    void Prepare(const TCallerGroupQuestion &question);
    // The name as typed and the ringing tone chosen (none for a new group).
    TCallerGroupAnswer Answer(const TCallerGroupQuestion &question) const;
    // Closes with OK once the change is valid and the user confirmed it.
    void ApplyButtonClick();
    void PlayMelodyButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillRingtoneCombo();
    // The local copy of the selected sound, empty when it has none on disk.
    QString SelectedLocalFile() const;

    IShellHost &shell_;
    std::unique_ptr<Ui::TCGParamsForm> ui_;
};

// Shows the dialog modally over `parent` for the phone's caller groups and
// lets the window's queued events run once it has closed. Nothing when
// `parent` went away meanwhile: the caller is to stop without touching it.
std::optional<TCallerGroupAnswer> AskCallerGroupParams(IShellHost &shell, QWidget *parent, IPhone *phone,
                                                       const TCallerGroupQuestion &question);
