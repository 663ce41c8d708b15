#pragma once
// How the main window reaches what it drives but does not own: the list of
// known phones (IPhoneList, link/phone/Phone.h), the options, the contact
// import options (contacts/exchange/ImportOptions.h), the phone finder, the section windows, the report module
// and the web addresses. Start-up fills one TShellServices with what the
// program has (ProgramMain.cpp); tests fill it with fakes.

#include "options/OptionsModel.h"
#include "shell/FolderChecks.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <memory>

class IPhone;
class IPhoneList;
class IShellHost;
class IShortMessageEditor;
class QMenu;
class TPhoneFinder;
class QWidget;
class TImportOptions;
class TLocalizer;
class TMainForm;
class TOptionsModel;
struct TFileDialogSetup;

// The option values the main window reads, and the options window.
class IMainOptions
{
public:
    virtual ~IMainOptions();

    virtual bool LoadAllDataAtStartup() const = 0;
    virtual bool WarnUnsavedChanges() const = 0;
    virtual bool CheckForUpdates() const = 0;
    virtual bool MinimizeToTray() const = 0;
    virtual QString AntivirusPath() const = 0;
    // The antivirus program and its arguments for a phone's cache folder.
    virtual TAntivirusCommand AntivirusCommand(const QString &dataDir) const
    {
        return {AntivirusPath(), {dataDir}};
    }
    // A phone that connects gets the PC's time.
    virtual bool SyncPhoneTime() const { return false; }
    // A phone that connects has its node opened.
    virtual bool ExpandPhoneNode() const { return false; }
    // The phone tree marks the nodes whose data have unsaved changes.
    virtual bool MarkChanged() const { return true; }

    // Reads the stored options, unless they were read already. The main
    // window's first showing calls it once its first frame is painted (which
    // shows none of them), before anything reads them.
    virtual void LoadOptions() {}
    // Gives the phone finder the enabled connection kinds and ports and
    // switches searching on.
    virtual void ApplyOptions() = 0;
    // Shows the options window modally; true when it ended with OK.
    virtual bool Execute(QWidget *owner) = 0;
    // The options window, which hears of a language change; nullptr while
    // there is none.
    virtual QWidget *OptionsForm() const { return nullptr; }
};

// The contact import options (TImportOptions), kept under the options key.
class IImportOptions
{
public:
    virtual ~IImportOptions();
    virtual void LoadFromRegistry(const QString &key) = 0;
    virtual void SaveToRegistry(const QString &key) = 0;
    // The options themselves, which the contacts services read when they
    // exchange with the desktop; nullptr for a stand-in without them.
    virtual TImportOptions *Options() const { return nullptr; }
};

// A section window that wants the keys reaching the main window first, as an
// embedded form with key preview does. It may clear `key` to consume it.
class IKeyPreviewForm
{
public:
    virtual ~IKeyPreviewForm();
    virtual void FormKeyDown(int &key, Qt::KeyboardModifiers shift) = 0;
};

// Everything the main window is handed at creation. A null pointer or an
// empty function is a part left out (a test's main window leaves out most):
// the main window then does without it (no phones, defaults, nothing to
// call).
struct TShellServices
{
    IPhoneList *Phones = nullptr;
    IMainOptions *Options = nullptr;
    IImportOptions *ImportOptions = nullptr;
    TLocalizer *Localizer = nullptr;
    // The phone finder, which the main window hands its arrival handlers
    // when it is first shown.
    TPhoneFinder *Finder = nullptr;

    // Hands the phone finder the main window's handlers for a found phone
    // and a changed port status.
    std::function<void(TMainForm &)> ConnectFinder;
    // The automatic update check of the first showing.
    std::function<void(TMainForm &)> CheckForUpdates;
    // The known-phones page while it exists.
    std::function<QWidget *()> MyPhonesForm;
    // Delivers one of the window messages (1033 ...) to a window.
    std::function<void(QWidget *window, int message)> PostWindowMessage;
    // Selects the current phone's section node of kind `key` and returns the
    // section window when it became the active one. Default: the section
    // switch does it.
    std::function<QWidget *(TMainForm &, int key)> SelectSection;

    // The maker's addresses (TURLContainer): home page, forum, languages.
    std::function<QString()> BaseUrl;
    std::function<QString()> ForumsUrl;
    std::function<QString()> LangUrl;

    // A Yes/No warning question; true for Yes. Default: a message box.
    std::function<bool(QWidget *owner, const QString &text)> AskWarning;
    // An error box. Default: a message box.
    std::function<void(QWidget *owner, const QString &text)> ShowError;
    // A Yes/No confirmation question; true for Yes. Default: a message box.
    std::function<bool(QWidget *owner, const QString &text)> AskConfirmation;
    // Any other box: a QMessageBox icon, the text and the QMessageBox buttons;
    // returns the button chosen, QMessageBox::NoButton (0) when the box was
    // closed without one. Default: a message box.
    std::function<int(QWidget *owner, int icon, const QString &text, int buttons)> MessageBox;
    // A file or folder dialog (shell/FileDialogs.h): the names chosen, none
    // for Cancel. Default: the real dialog.
    std::function<QStringList(QWidget *owner, const TFileDialogSetup &dialog)> FileDialog;

    // The support address beside BaseUrl.
    std::function<QString()> SupportUrl;
    // The backup module's wizard for a phone; "Backup" is disabled while
    // there is none.
    std::function<void(TMainForm &, IPhone *phone)> ExecuteBackupWizard;
    // The PC's clock, as the clock synchronisation reads it. Default: now.
    std::function<QDateTime()> CurrentTime;

    // What the folder checks learn of a folder. Default: ProbeFolder.
    std::function<TFolderState(const QString &folder)> ProbeFolder;

    // The messages windows' short-message editor, a new one for each
    // message; the phonebook's "Send SMS..." is disabled while there is none.
    std::function<std::unique_ptr<IShortMessageEditor>(IShellHost &host, QWidget *owner)> NewShortMessageEditor;
    // Opens the calendar's editor for a new entry of `kind`
    // (TCalendarEntryKind) on `date`, with `text` where the kind takes one;
    // the phonebook's reminder and meeting items are disabled while there is
    // none.
    std::function<void(IPhone *phone, const QString &text, int kind, const QDateTime &date)>
        AddCalendarEntryWithText;
};

// The key under HKEY_CURRENT_USER that keeps the program's settings.
inline constexpr char ProgramRegistryKey[] = "Software\\Kestar\\Zandrel II for Symbian phones";
// Its options key, as the options and the import options take it.
inline constexpr char OptionsRegistryKey[] = "Software\\Kestar\\Zandrel II for Symbian phones\\Options\\";

// The built-in addresses, used while no address file says otherwise.
QString DefaultBaseUrl();
QString DefaultForumsUrl();
QString DefaultLangUrl();
QString DefaultSupportUrl();
// The support address of the web-address list, else the built-in one: what
// every window's "Web support" button opens.
QString SupportUrlOf(const TShellServices &services);

// The option values of the program's options model (the values as the
// options window edits them) and its apply step.
class TOptionsModelLink : public IMainOptions
{
public:
    explicit TOptionsModelLink(TOptionsModel &model) : model_(model) {}
    bool LoadAllDataAtStartup() const override;
    bool WarnUnsavedChanges() const override;
    bool CheckForUpdates() const override;
    bool MinimizeToTray() const override;
    QString AntivirusPath() const override;
    TAntivirusCommand AntivirusCommand(const QString &dataDir) const override;
    bool SyncPhoneTime() const override;
    bool ExpandPhoneNode() const override;
    bool MarkChanged() const override;
    void LoadOptions() override;
    // Reads them again (once the finder knows the installed port stacks).
    void Reload();
    // The stored options were read: saving them keeps the user's values.
    bool Loaded() const { return loaded_; }
    void ApplyOptions() override;
    // Shows the options window modally; false while there is none.
    bool Execute(QWidget *owner) override;
    // The options window; made by the maker when there is none yet.
    QWidget *OptionsForm() const override;
    void SetOptionsForm(QDialog *form) { form_ = form; }
    // Makes the options window (and sets it) on its first use, for a
    // program that makes it late.
    void SetOptionsFormMaker(std::function<QDialog *()> maker) { maker_ = std::move(maker); }

private:
    QDialog *Form() const;

    TOptionsModel &model_;
    bool loaded_ = false;
    mutable QPointer<QDialog> form_;
    std::function<QDialog *()> maker_;
};

// The program's contact import options. A part that does not read or write
// whole is traced; the rest of it still takes effect.
class TImportOptionsLink : public IImportOptions
{
public:
    explicit TImportOptionsLink(TImportOptions &options) : options_(options) {}
    void LoadFromRegistry(const QString &key) override;
    void SaveToRegistry(const QString &key) override;
    TImportOptions *Options() const override { return &options_; }

private:
    TImportOptions &options_;
};
