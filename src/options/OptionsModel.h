#pragma once
// The program's options: their place in the registry (HKCU, key OptionsKey
// below, one sub-key per section); the options model that holds the values
// the options window shows and edits; the program-wide current values other
// code reads (colours, confirmations, formats, delimiters, the calendar and
// message records); and loading, saving and applying them, which hands the
// connection settings to the phone finder. Each option's name, default and
// rules for bad stored values are one row of OptionTables.cpp.

#include "link/core/Colors.h"
#include "options/OptionChanges.h"
#include "link/transport/PhoneFinderSwitches.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>

namespace Zandrel {
class RegIniFile;
class SecretStore;
} // namespace Zandrel

// Registry key of the options and its sections.
inline constexpr char OptionsKey[] = "Software\\Kestar\\Zandrel II for Symbian phones\\Options";
inline constexpr char CommonSection[] = "Common";
inline constexpr char PhonebookSection[] = "Phonebook";
inline constexpr char SMSSection[] = "SMS Manager";
inline constexpr char GallerySection[] = "Gallery";
inline constexpr char CalendarSection[] = "Calendar";

// Keyring entry that keeps the proxy password (never the registry).
inline constexpr char ProxyPasswordSecretKey[] = "Options\\Common\\ProxyPassword";

// ---------------------------------------------------------------------------
// Program-wide records and current values

// The values of each option section and their defaults are rows of a table
// (OptionTables.h); the records and pages below start at those defaults.

// The calendar options the options window shows: the same in the calendar
// record and in the options page.
struct TCalendarShown
{
    TCalendarShown();

    bool AllowHighlightTodayEvents;
    bool AllowHighlightSameDate;
    TColor HighlightSameDateColor;
    TColor InfoColor;
    bool AllowHighlightLocation;
    TColor HighlightLocationColor;
    TColor HighlightOutdatedColor;
    qint32 MarkOutdatedAfterDays; // 1..365
    bool ShowToDoList;
    // Half-hour indexes 0 ("00:00") .. 47 ("23:30"); start below end.
    qint32 ActiveTimeStartsOn;
    qint32 ActiveTimeEndsOn;
    TColor ActiveTimeColor;
    TColor NonActiveTimeColor;
    bool ShowOnlyActiveTime;
    bool LoadNewRecords;
    qint32 HourType; // 0 "12 hours", 1 "24 hours", 2 "AM/PM"
};

// Calendar settings: the options' "Calendar" section and the calendar
// window's own settings.
struct TCalendarOptions : TCalendarShown
{
    TCalendarOptions();

    bool ReturnDeleted;
    qint32 WeekStart; // 1 Monday, 7 Sunday
    // Kept by the calendar window in its own settings.
    bool PlannerViewNote = false;
    qint32 PlannerScale = 30;
    bool ShowPhotos = false;
    bool ShowAdvancedSubject = false;
    qint32 CalendarSummaryDayCount = 5;
};

// How message texts are shortened: in the message record and in the options
// page.
struct TSMSShrinking
{
    TSMSShrinking();

    qint32 ShrinkType; // 0..5, the shrink level's track bar
    bool CheckMessage;
    QString Vowels;
    QString Punctuation;
};

// Message editing and text-shrinking settings.
struct TSMSOptions : TSMSShrinking
{
    TSMSOptions();

    bool SendImmediately;
    qint32 DefaultValidity; // index into the validity periods, 0..15
};

// The message options the options model applies to the message views: its
// current values, and as edited in the options page.
struct TSMSApplied
{
    TSMSApplied();

    bool IncludeMsgInReply;
    bool IncludePrefixInReply;
    bool IncludePrefixInForward;
    bool MarkRead;
    qint32 MarkReadTime; // 0..60 s
    bool ShowTotalMessages;
};

// Half-hour indexes of the active time and the values they fall back to.
inline constexpr qint32 HalfHourCount = 48;
inline constexpr qint32 DefaultActiveTimeStart = 16;
inline constexpr qint32 DefaultActiveTimeEnd = 42;
inline constexpr qint32 ValidityPeriodCount = 16;
inline constexpr qint32 DefaultValidityIndex = 8;
inline constexpr qint32 MaxShrinkType = 5;

extern TCalendarOptions CalendarOptions;
extern TSMSOptions SMSOptions;

// Colours of the phone tree, the known-phones page and the contact views.
extern TColor UnknownPhoneColor;
extern TColor NotConnectedPhoneColor;
extern TColor PhoneModelColor;
extern TColor InternetLinkColor;
extern TColor NotStoredInPhoneColor;
extern TColor IllegalColor;
extern TColor PhoneNumberIndexColor;
// Confirmations before deleting contact data.
extern bool WarnPhonebookItemDelete;
extern bool WarnPhonebookAllItemsDelete;
extern bool WarnPhonebookContactDelete;
// The antivirus program that checks a phone's downloaded data.
extern QString AntivirusPath;
// How an address is composed into one line; read when a phonebook is made.
extern QString AddressFormat;
// How a new contact's full name is composed.
extern QString DefaultFullNameFormat;
// Contact exports and the CSV import: between several numbers, between
// several text fields, and in place of a line break inside a field.
extern QString PhoneNumbersDelimiter;
extern QString PhoneNotesDelimiter;
extern QString EnterReplacement;

// Puts every record and current value above back to its start value.
void ResetOptionVariables();

// ---------------------------------------------------------------------------
// The options model

// One row of the connection list.
struct TPortRow
{
    qint32 Code = 0; // TPortRowCode, or a COM port number
    bool Enabled = false; // the row's check box
    quint8 PortType = ctNotUsed; // ctBluetoothSerial for a custom port
    // Driver rows: the finder's port count for the stack, -1 when the stack
    // is not installed (the row is hidden; IrDA's is greyed). 0 otherwise.
    qint32 StackPorts = 0;

    bool IsComPort() const { return Code >= 0; }
};

// The connection settings handed to the web-update and download code.
struct TProxySettings
{
    bool UseProxy = false;
    QString Address;
    QString User;
    QString Password;
};

// How the antivirus check starts its program: never through a shell.
struct TAntivirusCommand
{
    QString Program;
    QStringList Arguments;
};

// What applying the options asks of the rest of the program. The main window
// implements it; every operation has a harmless default.
class IOptionsHost
{
public:
    virtual ~IOptionsHost();
    // True while the main window runs its newly-found-phone or
    // phone-disconnected handler: "Common" is then neither saved nor applied.
    virtual bool InsidePhoneHandler() const { return false; }
    // A branded build (the reseller's logo was found at start): no update
    // check.
    virtual bool ResellerBuild() const { return false; }
    // The proxy of the update check and the web downloads.
    virtual void ApplyProxy(const TProxySettings &proxy);
    // Applying changed the option `key` (OptionChanges.h): each known phone
    // takes the change; a failure with one phone must not stop the others.
    virtual void OptionChanged(const TOptionKey &key);
    // The contact import options: reload from the options key (the window
    // refills its import and mapping controls), take over what the window's
    // controls hold, save to the options key.
    virtual void LoadImportOptions() {}
    virtual void ApplyImportOptions() {}
    virtual void SaveImportOptions() {}
    // The edited country list becomes the list and is written out.
    virtual void ApplyCountryList() {}
};

// What the options window's controls hold: the values being edited. Readers
// elsewhere read these; apply hands them to the current values.
struct TCommonPage
{
    TCommonPage();

    QList<TPortRow> Ports; // sorted by Code
    qint32 PortsDriverWidth;
    TColor UnknownPhoneColor;
    TColor NotConnectedPhoneColor;
    TColor PhoneModelColor;
    TColor InternetLinkColor;
    TColor NotStoredInPhoneColor;
    TColor IllegalColor;
    bool MarkChanged;
    bool SyncPhoneTime;
    bool CheckForUpdates;
    bool CheckForUpdatesEnabled = true; // false in a branded build
    bool WarnUnsavedChanges;
    bool MinimizeToTray;
    bool ExpandPhoneNode;
    bool LoadAllDataAtStartup;
    bool UpdateUseProxy;
    QString ProxyAddress;
    QString ProxyUser;
    QString ProxyPassword;
    QString Antivirus; // the program's path as edited
    QString AntivirusParams;
};

struct TPhonebookPage
{
    TPhonebookPage();

    bool WarnPhonebookItemDelete;
    bool WarnPhonebookAllItemsDelete;
    bool WarnPhonebookContactDelete;
    QString CSVDelimiter;
    QString EnterReplacement;
    // Empty until loaded: the formats in use are AddressFormat and
    // DefaultFullNameFormat.
    QString AddressFormat;
    QString DefaultFullNameFormat;
    bool HighlightFixedColumns;
    TColor FixedColumnsColor;
    bool ShowDeletedContacts;
    bool AutoAcceptEdit;
    bool Unicode;
    bool SmartReading;
    bool ShowCombinedAddresses;
    bool NumbersColumn;
    bool BoldDefaultNumbers;
    TColor PhoneNumberIndexColor;
    bool HighlightIncorrect;
    QString PhoneNumbersDelimiter;
    QString PhoneNotesDelimiter;
};

// The message options as edited: the page's own values, the shortening of
// texts and the values the model applies.
struct TSMSPage : TSMSShrinking, TSMSApplied
{
    TSMSPage();

    bool ConfirmMessageDeletion;
    bool SaveUnreadInDrafts;
    bool SaveUnreadInOutbox;
    bool FocusNewMessage;
    QString CSVDelimiter;
};

struct TGalleryPage
{
    TGalleryPage();

    bool ShowPopupImages;
    bool ShowAllFlashFolders;
};

// The calendar options as edited: the record's shown values, the week's
// first day as the index of its choice.
struct TCalendarPage : TCalendarShown
{
    qint32 WeekStartIndex = 0; // 0 Monday, 1 Sunday
};

// When the options' load asks the keyring for the proxy password.
enum class TProxyPasswordRead {
    Now,
    // Only when the proxy is in use; otherwise the next load that reads it
    // (the options window's) does. The start-up's load: the keyring may take
    // long to answer, or ask the user to unlock it, before the main window
    // is on the screen.
    WhenNeeded,
};

class TOptionsModel : public TSMSApplied
{
public:
    // `finder` and `host` may be null (nothing is handed over then); a null
    // `secrets` uses the desktop keyring.
    explicit TOptionsModel(IPhoneFinderSwitches *finder = nullptr, IOptionsHost *host = nullptr,
                           Zandrel::SecretStore *secrets = nullptr);
    TOptionsModel(const TOptionsModel &) = delete;
    TOptionsModel &operator=(const TOptionsModel &) = delete;

    void SetFinder(IPhoneFinderSwitches *finder) { finder_ = finder; }
    void SetHost(IOptionsHost *host) { host_ = host; }
    void SetSecretStore(Zandrel::SecretStore *secrets);

    // The values as edited (the window's controls).
    TCommonPage Common;
    TPhonebookPage Phonebook;
    TSMSPage SMS;
    TGalleryPage Gallery;
    TCalendarPage Calendar;

    // The message values as last applied or loaded (TSMSApplied) are read
    // by the message views.

    // Start-up and the window: load everything from the registry, write it
    // back, hand it to the program. SaveOptions is false when the settings
    // file could not be written (the old file stays whole).
    void LoadOptions(TProxyPasswordRead passwordRead = TProxyPasswordRead::Now);
    bool SaveOptions();
    void ApplyOptions();

    // The finder's switches and ports from the connection list, then the
    // finder enabled exactly when a kind or a port is on.
    void ApplyConnectionOptions();
    // The finder stopped with every switch off and every port disabled.
    void DisablePhoneSearch();

    void LoadCommonOptions(Zandrel::RegIniFile &ini, TProxyPasswordRead passwordRead = TProxyPasswordRead::Now);
    void SaveCommonOptions(Zandrel::RegIniFile &ini);
    void ApplyCommonOptions();
    void LoadPhonebookOptions(Zandrel::RegIniFile &ini);
    void SavePhonebookOptions(Zandrel::RegIniFile &ini);
    void ApplyPhonebookOptions();
    void LoadSMSOptions(Zandrel::RegIniFile &ini);
    void SaveSMSOptions(Zandrel::RegIniFile &ini);
    void ApplySMSOptions();
    void LoadGalleryOptions(Zandrel::RegIniFile &ini);
    void SaveGalleryOptions(Zandrel::RegIniFile &ini);
    void ApplyGalleryOptions();
    void LoadCalendarOptions(Zandrel::RegIniFile &ini);
    void SaveCalendarOptions(Zandrel::RegIniFile &ini);
    void ApplyCalendarOptions();

    // The edited active time can be applied (start before end).
    bool ActiveTimeOrdered() const { return Calendar.ActiveTimeStartsOn < Calendar.ActiveTimeEndsOn; }
    // The antivirus path as edited names no file (the window shows it red).
    static bool AntivirusFileMissing(const QString &path);
    // The antivirus program (`AntivirusPath`) with the parameters as edited,
    // split as a command line is ("..." groups), and the phone's cache folder
    // as the last argument. An empty program when none is set.
    TAntivirusCommand AntivirusCommand(const QString &phoneDataDir) const;
    // The proxy as the edits hold it, cleared when the proxy is off.
    TProxySettings ProxySettings() const;

private:
    void LoadProxyPassword(Zandrel::RegIniFile &ini);
    void SaveProxyPassword(Zandrel::RegIniFile &ini);
    void CopyCalendarPage();
    int StackPortCount(int type) const;
    // Raises the change of each of `keys` with the host, under `trace`.
    void TellChanges(const char *trace, const QList<TOptionKey> &keys);

    // The values of the rows applying hands over, as last loaded and as
    // in force (last loaded or applied): what a change is told against.
    struct TToldValues
    {
        QHash<TOptionKey, QVariant> Loaded;
        QHash<TOptionKey, QVariant> InForce;
    };
    TToldValues told_;

    IPhoneFinderSwitches *finder_;
    IOptionsHost *host_;
    Zandrel::SecretStore *secrets_;
    // The proxy password of this session: what was last loaded or saved,
    // kept here when no keyring can keep it.
    QString sessionProxyPassword_;
    // A load left the keyring's password unread: a save leaves it there.
    bool proxyPasswordUnread_ = false;
};

// The program's one options model, made on first use.
TOptionsModel &OptionsModel();
