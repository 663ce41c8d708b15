#pragma once
// What a section window, a page or a dialog may ask of the program's shell.
// The window's factory hands it over by reference, so a window never reaches
// for a global main window and can be driven in a test by a stand-in host.

#include <QFont>

class IPhone;
class QWidget;
class TPhoneTree;
struct TPhoneCallbacks;
struct TShellServices;

class IShellHost
{
public:
    virtual ~IShellHost();

    // The phone tree on the left of the main window.
    virtual TPhoneTree &Tree() = 0;
    // The phone of the focused node; null on the known-phones page.
    virtual IPhone *Phone() const = 0;
    // The section window the container shows; null when none.
    virtual QWidget *ActiveSectionForm() const = 0;
    // What the program was started with: phones, options, dialogs' hooks.
    virtual const TShellServices &Services() const = 0;
    virtual QFont MainFont() const = 0;

    // Any box the program shows: a QMessageBox icon, text and buttons; the
    // button chosen, QMessageBox::NoButton when closed without one.
    virtual int ShowMessageBox(int icon, const QString &text, int buttons) = 0;
    virtual void UpdateStatusBar() = 0;
    // While the count is above 0 the tree ignores node changes; nested.
    virtual void DisableTreeEvents() = 0;
    virtual void EnableTreeEvents() = 0;
    // How long the next hint of the status bar stays up.
    virtual void SetHintDuration(int milliseconds) = 0;

    // The progress window's callbacks for a contacts operation.
    virtual TPhoneCallbacks PhonebookCallbacks() = 0;
};
