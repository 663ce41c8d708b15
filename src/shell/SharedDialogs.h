#pragma once
// Small dialogs built in code, laid out in dialog units of the main window's
// font and freed before they return: the Unicode input box, the question with
// a check box and the message dialog with a check box ("Don't show this
// message again").

#include <QDialog>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// Names of the message-box buttons, in the order the dialogs number them.
inline constexpr const char *MsgDlgButtonNames[11] = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help",
};

// The buttons of MessageDlgWithCheckBox, one bit each in the order of
// MsgDlgButtonNames.
enum class TMsgDlgBtn : unsigned {
    Yes = 1u << 0,
    No = 1u << 1,
    OK = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// How a modal dialog ended. None: it has not (Help never ends one).
enum class TModalResult {
    None = 0,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    Yes,
    No,
    All,
    NoToAll,
    YesToAll,
};

// The dialog units of a font: the average width of the 52 letters A-Z and
// a-z (rounded down) and the text height.
struct TDialogUnits
{
    int Horizontal = 0;
    int Vertical = 0;
    // x/4 horizontal units and y/8 vertical units, rounded to the nearest.
    int X(int quarters) const;
    int Y(int eighths) const;
};
TDialogUnits GetAverageCharWidth(const QFont &font);

// The font the built dialogs take: the main window's (the one its font
// dialog sets) while it exists, else the application's.
QFont DialogFont();

// Asks for a text: `prompt` above an edit holding `value`, all selected.
// The user cannot type beyond `maxLength` characters (0: no limit), but a
// longer `value` shows whole. OK stores the edit's text in `value` and
// returns true; Cancel leaves `value` as it was.
bool WideInputQuery(const QString &caption, const QString &prompt, QString &value, int maxLength);

// Asks `message` with OK and Cancel and a check box (unchecked at first)
// captioned `checkCaption`. True for OK; `checkState` receives the box's
// state whichever button closed the dialog.
bool CheckBoxQuery(const QString &caption, const QString &message, const QString &checkCaption,
                   bool &checkState);

// The form of MessageDlgWithCheckBox: a message, a check box under it and
// a centred row of buttons. Enter presses the default button; Escape and
// the window's close box press the cancel button and do nothing when there
// is none.
class TWMessageForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWMessageForm(QWidget *parent = nullptr);

    QLabel *Message = nullptr;
    QCheckBox *CheckBox = nullptr;
    QList<QPushButton *> Buttons;
    QPushButton *DefaultButton = nullptr;
    QPushButton *CancelButton = nullptr;
    int HelpContext = 0;

    // What the Help button runs, with the form and its help context. While
    // the program has no help viewer it is empty and Help does nothing.
    static std::function<void(QWidget *form, int helpContext)> HelpHook;
    void ShowHelp();

    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
};

// Shows `message` with a check box captioned `checkCaption`, starting as
// `checkState`, and one button of each kind in `buttons` (in the order of
// MsgDlgButtonNames). The default button is OK, else Yes, else Retry; the
// cancel button is Cancel, else No, else OK. `checkState` receives the
// box's final state whichever button closed the dialog. Returns the result
// of the button pressed. A `parent` keeps the dialog above the window that
// asks.
TModalResult MessageDlgWithCheckBox(const QString &caption, const QString &message, const QString &checkCaption,
                                    bool &checkState, TMsgDlgButtons buttons, QWidget *parent = nullptr);
