#pragma once
// What a section window, a page or a dialog may ask of the program's shell.
// The window's factory hands it over by reference, so a window never reaches
// for a global main window and can be driven in a test by a stand-in host.

#include <QFont>
#include <QObject>
#include <QPointer>

class IPhone;
class QWidget;
class TAFQuickMail;
class TPhoneTree;
class TTreeNode;
class IEntryTexts;
class IReadAllProgress;
struct TPhoneCallbacks;
struct TShellServices;

// Or'ed into a box's buttons: a question whose Yes may lose data defaults
// to its safe answer, so that Enter does not take the risk. (The bit is
// QMessageBox's obsolete Default flag, which no button uses.)
inline constexpr int SafeDefaultButton = 0x100;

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
    // button chosen, QMessageBox::NoButton when closed without one. A text
    // too long for the screen shows its headings, the whole of it under the
    // box's details (ProgramMessageBox.h). With SafeDefaultButton among the
    // buttons, No (else Cancel) is the default, not the first button.
    virtual int ShowMessageBox(int icon, const QString &text, int buttons) = 0;
    // The same box under its own caption ("Warning" over a question that
    // destroys data) instead of the program's name. A host without
    // captions shows the plain box.
    virtual int ShowMessageBox(int icon, const QString &caption, const QString &text, int buttons);
    virtual void UpdateStatusBar() = 0;
    // While the count is above 0 the tree ignores node changes; nested.
    virtual void DisableTreeEvents() = 0;
    virtual void EnableTreeEvents() = 0;
    // How long the next hint of the status bar stays up.
    virtual void SetHintDuration(int milliseconds) = 0;
    // The nested UI lock around a phone operation: only the outermost
    // BeginBusy disables the controls, only the outermost EndBusy restores
    // them.
    virtual void BeginBusy(bool lockSectionTrees) = 0;
    virtual void EndBusy() = 0;

    // Selects `node` once the events queued before have run: a page that
    // asks for it from its own handler may be freed by the switch.
    virtual void SelectNodeLater(TTreeNode *node) = 0;
    // Shows the current phone's section node of kind `key` at once; the
    // section window shown afterwards, null when it did not come up.
    virtual QWidget *SelectSection(int key) = 0;
    // Sets the phone's clock from the PC's; false without a link or while
    // the link is busy.
    virtual bool SyncPhoneTime(IPhone *phone) = 0;

    // The progress window's callbacks for a service's operation, shown with
    // the texts the service's library gives; a host without a progress
    // window runs it without callbacks.
    virtual TPhoneCallbacks EntryCallbacks(const IEntryTexts &texts);
    // The message the progress window's last finished operation left; empty
    // after a success. An operation may fail without reaching its finish, so
    // a caller that reads it clears it first.
    virtual QString LastOperationError() const;
    virtual void ClearLastOperationError();
    // The shared progress window, for an operation that is no phone
    // operation (the exchange with a desktop calendar); null where a host
    // has none.
    virtual IReadAllProgress *ProgressWindow() { return nullptr; }
    // The program's one mail sender (MainQuickMailer); null where a host
    // has none.
    virtual TAFQuickMail *QuickMailer() { return nullptr; }
};

// The shell for code that resumes after a wait the main window may not
// outlive: null once the host (a QObject) is gone. A stand-in host that is
// no QObject is taken to live on.
class TShellRef
{
public:
    explicit TShellRef(IShellHost &host)
        : host_(&host), object_(dynamic_cast<QObject *>(&host)), tracked_(!object_.isNull())
    {}
    IShellHost *get() const { return !tracked_ || object_ ? host_ : nullptr; }
    IShellHost *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    IShellHost *host_;
    QPointer<QObject> object_;
    bool tracked_;
};
