#pragma once
// How the main window reaches what it drives but does not own: the list of
// known phones and each phone in it, the options, the contact import
// options, the phone finder, the section windows, the report module and the
// web addresses. Start-up fills one TShellServices with what the program has
// (ProgramMain.cpp); tests fill it with fakes. Each part that arrives later
// plugs in here (an adapter over its own classes) without the main window
// changing.

#include "link/transport/BasicReader.h"

#include <QByteArray>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>

class QMenu;
class TPhoneFinder;
class QWidget;
class TLocalizer;
class TMainForm;
class TOptionsModel;

// One known phone as the main window sees it. Operations may throw (a phone
// whose data is inconsistent); the main window guards each call that the
// start-up and shut-down order say must not stop the rest.
class IMainPhone
{
public:
    virtual ~IMainPhone();

    virtual QString GetIMEI() const = 0;
    virtual QString GetAlias() const = 0;
    // The model's display name and the maker's product code.
    virtual QString GetPhoneModel() const = 0;
    virtual QString GetModel() const = 0;
    virtual QString GetSW() const = 0;
    virtual QString GetSWDate() const = 0;
    // The network the phone is logged into, as its information reply gave it;
    // empty without a system service.
    virtual QString GetNetworkText() const = 0;

    virtual bool IsConnected() const = 0;
    // The phone's data are hidden behind its access password.
    virtual bool IsLocked() const = 0;
    virtual bool HasPassword() const = 0;
    virtual bool IsWinCE() const = 0;

    virtual bool HasContacts() const = 0;
    // The contacts have changes not yet written to the phone.
    virtual bool ContactsModified() const = 0;
    virtual bool HasMessages() const = 0;
    virtual bool HasCalendar() const = 0;

    // The phone's transport is inside a transaction (its re-entrance guard).
    virtual bool InTransaction() const = 0;
    // A multi-request operation holds the transport (IsPhoneBusy).
    virtual bool IsBusy() const = 0;

    virtual void UpdateNodeCaption() = 0;
    virtual void UpdatePhoneTree() = 0;
    // Ends the agent session (closing request, then the transport closes);
    // nothing when not connected.
    virtual void Disconnect() = 0;

    // ---- arrival and departure ----
    // Takes the link the finder reached the phone on (the phone owns it from
    // here on) and starts the session on it; a link it had before is let go.
    virtual void Attach(std::unique_ptr<TBasicReader> reader);
    // Connects a phone that brings its own link (the mobile-device kind);
    // true when it connected.
    virtual bool Connect() { return false; }
    virtual void SetAlias(const QString &alias);
    // The phone's cache folder; empty when it has none.
    virtual QString GetDataDir() const { return QString(); }
    // Writes the basic information and the changed caches; false when a
    // file could not be written.
    virtual bool SaveToDisk() { return true; }
    // The COM number the system service's link was opened on: 0 for IrDA or
    // a serial device path, -1 before any link.
    virtual int PortNumber() const { return -1; }
    // The kind of the last link attached (and its device path for a serial
    // link), kept after the link closed: the finder is told which
    // connection to search again.
    enum class TLinkKind { None, IrDA, Serial };
    virtual TLinkKind LinkKind() const { return TLinkKind::None; }
    virtual QString LinkDevicePath() const { return QString(); }

    // Raised on the UI thread when the phone's link has closed.
    std::function<void(IMainPhone *Sender)> OnDisconnected;
};

// The list of known phones (TSymbianPhoneList), which owns the phones.
class IKnownPhones
{
public:
    using TLoadProgress = std::function<void(int position, int maximum)>;

    virtual ~IKnownPhones();

    virtual int Count() const = 0;
    // Nullptr out of range.
    virtual IMainPhone *GetPhone(int index) const = 0;
    // Scans the phones folder and loads each phone (only its basic
    // information when `onlyBasic`), reporting position of maximum.
    virtual void LoadPhones(bool onlyBasic, const TLoadProgress &progress) = 0;
    // Every phone writes its basic information and its changed caches; false
    // when one of them could not be written.
    virtual bool SaveAll() = 0;
    virtual bool IsAnyModified() const = 0;
    // The phones folder is not the default one.
    virtual bool ExternalDir() const = 0;

    // The index of the phone with this IMEI, -1 when there is none.
    virtual int IndexOfIMEI(const QString &imei) const;
    // A new phone for the IMEI, not yet in the list; `winCE` for the
    // mobile-device kind. Nullptr when the list cannot make one.
    virtual std::unique_ptr<IMainPhone> CreatePhone(const QString &imei, bool winCE);
    // Takes a phone made by CreatePhone into the list.
    virtual void Add(std::unique_ptr<IMainPhone> phone);
    // Takes the phone out of the list without destroying it; the pointer
    // GetPhone gave stays valid while the result lives.
    virtual std::shared_ptr<IMainPhone> Delete(int index);
};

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
    // A phone that connects has its node opened.
    virtual bool ExpandPhoneNode() const { return false; }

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
};

// A section window that wants the keys reaching the main window first, as an
// embedded form with key preview does. It may clear `key` to consume it.
class IKeyPreviewForm
{
public:
    virtual ~IKeyPreviewForm();
    virtual void FormKeyDown(int &key, Qt::KeyboardModifiers shift) = 0;
};

// What the main menu needs of the phonebook window: whether the control a
// Phonebook menu item forwards to is enabled, and running its handler. Tags
// as the menu gives them (1 add ... 30 save vCard).
class IPhonebookCommands
{
public:
    virtual ~IPhonebookCommands();
    virtual bool IsCommandEnabled(int tag) const = 0;
    virtual void RunCommand(int tag) = 0;
};

// Everything the main window is handed at creation. Null pointers and empty
// functions mean "that part does not exist yet": the main window then does
// what the design does without it (no phones, defaults, nothing to call).
struct TShellServices
{
    IKnownPhones *Phones = nullptr;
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
    // Visibility and enabling of the Calendar menu by phone family.
    std::function<void(TMainForm &)> UpdateCalendarMenu;
    // Fills the Phonebook menu's Export item with the report module's entries.
    std::function<void(TMainForm &, QMenu *exportMenu)> BuildExportMenu;
    // The known-phones page while it exists.
    std::function<QWidget *()> MyPhonesForm;
    // Delivers one of the window messages (1033 ...) to a window.
    std::function<void(QWidget *window, int message)> PostWindowMessage;
    // Selects the current phone's phonebook node and returns the phonebook
    // window when it became the active section window.
    std::function<IPhonebookCommands *(TMainForm &)> SelectPhonebookSection;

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
};

// The key under HKEY_CURRENT_USER that keeps the program's settings.
inline constexpr char ProgramRegistryKey[] = "Software\\Kestar\\Zandrel II for Symbian phones";
// Its options key, as the options and the import options take it.
inline constexpr char OptionsRegistryKey[] = "Software\\Kestar\\Zandrel II for Symbian phones\\Options\\";

// The built-in addresses, used while no address file says otherwise.
QString DefaultBaseUrl();
QString DefaultForumsUrl();
QString DefaultLangUrl();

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
    bool ExpandPhoneNode() const override;
    void ApplyOptions() override;
    // The options window is not part of the program yet.
    bool Execute(QWidget *) override { return false; }

private:
    TOptionsModel &model_;
};
