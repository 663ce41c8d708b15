// Loading, saving and applying the options, section by section, and the
// program-wide current values they set.

#include "options/OptionsModel.h"

#include "link/core/Guarded.h"
#include "link/core/TraceLog.h"
#include "options/OptionTables.h"
#include "link/phone/PhoneSubtree.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <exception>

using Zandrel::RegIniFile;

// ---------------------------------------------------------------------------
// Current values

// Their start values are the defaults of their rows (OptionTables.cpp).
TCalendarOptions CalendarOptions;
// This record is shared: loading writes straight into it, and applying the SMS page overwrites its
// shrinking part. SaveSMSOptions reads it rather than the page.
TSMSOptions SMSOptions;

// The colours, flags and texts from here on are the Current targets of rows in the common and
// phonebook tables. They change when a section is applied, not while the user edits its page.
TColor UnknownPhoneColor;
TColor NotConnectedPhoneColor;
TColor PhoneModelColor;
TColor InternetLinkColor;
TColor NotStoredInPhoneColor;
TColor IllegalColor;
TColor PhoneNumberIndexColor;
bool WarnPhonebookItemDelete;
bool WarnPhonebookAllItemsDelete;
bool WarnPhonebookContactDelete;
// The strings must be defined above CurrentValuesStarted. Objects in one file are constructed in
// the order of their definitions, so a reset placed earlier would assign to strings that do not
// exist yet.
QString AntivirusPath;
QString AddressFormat;
QString DefaultFullNameFormat;
QString PhoneNumbersDelimiter;
QString PhoneNotesDelimiter;
QString EnterReplacement;

// Puts the shared records and variables back to their defaults without touching the model's pages,
// the registry or any follower. It runs once at program start through CurrentValuesStarted.
void ResetOptionVariables()
{
    // A fresh record has its defaults from the constructors, so assigning one resets the members
    // of the base as well as its own.
    CalendarOptions = TCalendarOptions();
    SMSOptions = TSMSOptions();
    // The common and phonebook tables are the two that name Current variables, so the other
    // sections need no call here.
    SetCurrentDefaults(CommonOptionRows());
    SetCurrentDefaults(PhonebookOptionRows());
}

namespace {

// The current values start at their defaults before anything reads them.
const bool CurrentValuesStarted = (ResetOptionVariables(), true);

} // namespace

// ---------------------------------------------------------------------------
// Reading and writing values

namespace {

// Port 7 gives "COM7". Loading, deleting and writing a port all build the name here, so they agree
// on it.
QString ComValueName(int port)
{
    return QStringLiteral("COM") + QString::number(port);
}

// Both ends are indexes of half hours, and the end has to be greater than the start: 18 to 36
// passes the order test, while 20 to 20 and 36 to 18 fail it. With start below end, the one upper
// limit on end bounds start too.
bool ValidHalfHours(qint32 start, qint32 end)
{
    return start >= 0 && end < HalfHourCount && start < end;
}

// Writes "OptionsForm.<name>" on entry and "Exit - OptionsForm.<name>" on
// every way out, unless the operation leaves early for a reason of its own.
class TOptionsTrace
{
public:
    explicit TOptionsTrace(const char *name) : name_(name)
    {
        CallLogger.Log(QByteArray("OptionsForm.") + name_);
    }
    // Running in the destructor, this also covers an exception and a plain early return, so a
    // method needs no trace line of its own at each exit.
    ~TOptionsTrace()
    {
        if (!left_)
            CallLogger.Log(QByteArray("Exit - OptionsForm.") + name_);
    }
    // A copy would write the exit line a second time when it is destroyed.
    TOptionsTrace(const TOptionsTrace &) = delete;
    TOptionsTrace &operator=(const TOptionsTrace &) = delete;

    // Logs the reason and silences the destructor's line. It does not end the operation: the
    // caller has to return right after it.
    void Leave(const char *reason)
    {
        CallLogger.Log(QByteArray("OptionsForm.") + name_ + " - Exit - " + reason);
        left_ = true;
    }

private:
    QByteArray name_;
    bool left_ = false;
};

// The fixed rows of the connection list, in the order they are added.
struct TFixedRow
{
    TPortRowCode code;
    const char *valueName;
    int stackType; // connection type whose port count the row shows; 0: none
    // A pointer to the finder's switch for this connection, which lets applying and disabling walk
    // the table instead of naming each stack.
    void (IPhoneFinderSwitches::*setSearch)(bool);
};

// To add a connection, add its row here: loading, saving, applying and disabling all go through
// this table. The value names are those in the registry and have to stay as they are. USB and
// ActiveSync have stack type 0, so they get a port count of 0 and are not switched off as not
// installed.
constexpr TFixedRow FixedRows[] = {
    {prIrDA, "IrDA", ctIrDA, &IPhoneFinderSwitches::SetSearchIrDA},
    {prUSB, "USB", 0, &IPhoneFinderSwitches::SetSearchUSB},
    {prMicrosoftBT, "MSBT", ctMicrosoftBT, &IPhoneFinderSwitches::SetSearchMicrosoft},
    {prWidcommBT, "WIDBT", ctWidcommBT, &IPhoneFinderSwitches::SetSearchWidcomm},
    {prAVMBT, "AVMBT", ctAVMBT, &IPhoneFinderSwitches::SetSearchAVM},
    {prXTNDBT, "EXTBT", ctXTNDBT, &IPhoneFinderSwitches::SetSearchXTND},
    {prIVTBT, "BLUSL", ctIVTBT, &IPhoneFinderSwitches::SetSearchIVT},
    {prMobileActionBT, "MABT", ctMobileActionBT, &IPhoneFinderSwitches::SetSearchMobileAction},
    {prToshibaBT, "TOSHIBA", ctToshibaBT, &IPhoneFinderSwitches::SetSearchToshiba},
    {prActiveSync, "ActiveSync", 0, &IPhoneFinderSwitches::SetSearchActiveSync},
};

// The rows' values as loaded: what applying tells its changes against.
template <class Values>
void RememberLoaded(QHash<TOptionKey, QVariant> &loaded, QHash<TOptionKey, QVariant> &inForce, const Values &values)
{
    // Both maps start with the same values, so applying an unedited page tells nothing except the
    // rows marked orToldWhenApplied. Loading again replaces both entries of a row.
    for (const TOptionRow<Values> &row : TOptionTable<Values>::Rows()) {
        const TOptionKey key = OptionKeyOf(row);
        const QVariant value = OptionValueOf(values, row);
        loaded.insert(key, value);
        inForce.insert(key, value);
    }
}

// The rows whose change applying `values` tells, by their rules; their
// values are in force from now.
template <class Values>
QList<TOptionKey> ChangesOf(const QHash<TOptionKey, QVariant> &loaded, QHash<TOptionKey, QVariant> &inForce,
                            const Values &values)
{
    QList<TOptionKey> told;
    for (const TOptionRow<Values> &row : TOptionTable<Values>::Rows()) {
        // A refused value is neither told nor recorded. The last accepted one stays in force, and
        // the next accepted value is compared with that.
        if (!OptionTaken(values, row))
            continue;
        const TOptionKey key = OptionKeyOf(row);
        const QVariant value = OptionValueOf(values, row);
        // Most rows compare with the value last applied, but an orToldAgainstLoaded row compares
        // with the one last loaded. Say the flash tree flag was loaded as false: applying true
        // twice tells it both times, and going back to false tells nothing. An ordinary flag would
        // be told at the first true and again at the return to false.
        const QVariant before = row.Has(orToldAgainstLoaded) ? loaded.value(key) : inForce.value(key);
        if (row.Has(orToldWhenApplied) || value != before)
            told.append(key);
        // Has to follow the comparison, which reads the old entry. The loaded map is left alone,
        // as it changes at a load.
        inForce.insert(key, value);
    }
    return told;
}

// Returns null for a code that is not in the table, and callers then treat the code as a COM port
// number. The fixed codes therefore must not coincide with port numbers, or a port would be taken
// for a stack.
const TFixedRow *FixedRowOf(qint32 code)
{
    for (const TFixedRow &row : FixedRows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Host defaults

IOptionsHost::~IOptionsHost() = default;

// An empty default, as is the one for OptionChanged: a host that has no use for the call need not
// override it.
void IOptionsHost::ApplyProxy(const TProxySettings &)
{
}

void IOptionsHost::OptionChanged(const TOptionKey &)
{
}

// ---------------------------------------------------------------------------
// The model

TOptionsModel::TOptionsModel(IPhoneFinderSwitches *finder, IOptionsHost *host, Zandrel::SecretStore *secrets)
    : finder_(finder), host_(host), secrets_(secrets ? secrets : &Zandrel::DesktopKeyring())
{
    // The phonebook page shows what the contact code uses now.
    TakeCurrentRows(Phonebook, PhonebookOptionRows());
}

// Null selects the desktop keyring. A password already read is kept as it is; the new store is
// asked at the next load or save that handles the password.
void TOptionsModel::SetSecretStore(Zandrel::SecretStore *secrets)
{
    secrets_ = secrets ? secrets : &Zandrel::DesktopKeyring();
}

// Call this after the new values are stored, since followers read them when they are told. The
// keys are guarded one by one rather than as a whole list. Without a host they are dropped, and
// ChangesOf has by then recorded the values as in force, so an unchanged apply later does not
// repeat them.
void TOptionsModel::TellChanges(const char *trace, const QList<TOptionKey> &keys)
{
    if (!host_)
        return;
    for (const TOptionKey &key : keys)
        Guarded(trace, [&] { host_->OptionChanged(key); });
}

// A negative count means that the stack is not installed; 0 is an installed stack without ports,
// or no finder to ask.
int TOptionsModel::StackPortCount(int type) const
{
    // Without a finder nothing is known to be missing: keep every stored
    // switch rather than clear it at the next save.
    return finder_ ? finder_->GetStackPortCount(type) : 0;
}

void TOptionsModel::LoadOptions(TProxyPasswordRead passwordRead)
{
    TOptionsTrace trace("LoadOptions");
    // Read-only: on a first start the key is missing, and making it would
    // write (and flush) the settings file before the main window is up.
    RegIniFile ini(QString::fromLatin1(OptionsKey), Zandrel::HKEY_CURRENT_USER,
                   Zandrel::RegAccess::ReadOnly);
    // Loading fills the pages and, for SMS and Calendar, the shared records as well. It sets
    // neither the finder's switches nor the proxy; those belong to ApplyOptions.
    LoadCommonOptions(ini, passwordRead);
    LoadPhonebookOptions(ini);
    LoadSMSOptions(ini);
    LoadGalleryOptions(ini);
    LoadCalendarOptions(ini);
}

// Returns false when the settings file could not be written. A section that declines to save, as
// Common does inside the phone handler, does not make the result false.
bool TOptionsModel::SaveOptions()
{
    TOptionsTrace trace("SaveOptions");
    RegIniFile ini(QString::fromLatin1(OptionsKey));
    // The SMS section is saved from the shared record and the model, not from its page, so edits
    // made there are stored only if ApplyOptions ran before.
    SaveCommonOptions(ini);
    SavePhonebookOptions(ini);
    SaveSMSOptions(ini);
    SaveGalleryOptions(ini);
    SaveCalendarOptions(ini);
    QString error;
    // The sections above have put their values into ini, and this call reports whether they
    // reached the file. The proxy password goes to the secret store separately, so a failure here
    // does not take it back.
    if (!ini.UpdateFile(&error)) {
        CallLogger.Log(QStringLiteral("OptionsForm.SaveOptions - ") + error);
        return false;
    }
    return true;
}

void TOptionsModel::ApplyOptions()
{
    TOptionsTrace trace("ApplyOptions");
    // Each section stores its values and tells its changes before the next one starts. A follower
    // told of a common option may therefore still see the old values of the later sections.
    ApplyCommonOptions();
    ApplyPhonebookOptions();
    ApplySMSOptions();
    ApplyCalendarOptions();
    ApplyGalleryOptions();
}

// --- Common -----------------------------------------------------------------

void TOptionsModel::LoadCommonOptions(RegIniFile &ini, TProxyPasswordRead passwordRead)
{
    TOptionsTrace trace("LoadCommonOptions");
    const QString section = QString::fromLatin1(CommonSection);
    TCommonPage &page = Common;

    // Options can be loaded more than once, and without this the rows would be appended a second
    // time.
    page.Ports.clear();
    for (const TFixedRow &fixed : FixedRows) {
        TPortRow row;
        row.Code = fixed.code;
        row.PortType = ctNotUsed;
        row.StackPorts = fixed.stackType ? StackPortCount(fixed.stackType) : 0;
        // A stack that is not installed cannot be searched, whatever was kept.
        row.Enabled = OptionValues::ReadFlag(ini, section, fixed.valueName, false) && row.StackPorts >= 0;
        page.Ports.append(row);
    }
    for (int port = MinComPort; port <= MaxComPort; ++port) {
        // A missing value reads as 0 and is skipped below, as are negative numbers and anything
        // from 256 up; 255 is the largest type kept.
        const qint32 type = ini.ReadInteger(section, ComValueName(port), 0);
        // The type is a byte in the finder's table; a larger number is no type.
        if (type <= 0 || type > 0xFF)
            continue;
        TPortRow row;
        row.Code = port;
        // Saving writes a COM value just for ports that are switched on, so finding one means that
        // the port is on.
        row.Enabled = true;
        row.PortType = quint8(type);
        page.Ports.append(row);
    }
    // The list is shown by code, not in the order of loading. Rows with equal codes keep the order
    // in which they were added.
    std::stable_sort(page.Ports.begin(), page.Ports.end(),
                     [](const TPortRow &a, const TPortRow &b) { return a.Code < b.Code; });

    LoadOptionRows(ini, section, page, CommonOptionRows(), TOptionFallback::Held);
    RememberLoaded<TCommonPage>(told_.Loaded, told_.InForce, page);
    // A branded build never checks for updates, whatever was kept.
    page.CheckForUpdatesEnabled = !(host_ && host_->ResellerBuild());
    // The flag itself is cleared and not just its control, so a later save stores false too.
    if (!page.CheckForUpdatesEnabled)
        page.CheckForUpdates = false;
    // With the proxy off and a caller that can do without the password, the secret store is not
    // asked. The mark set here stops SaveProxyPassword from replacing the stored password with the
    // page's, which may be empty.
    if (passwordRead == TProxyPasswordRead::WhenNeeded && !page.UpdateUseProxy) {
        proxyPasswordUnread_ = true;
        page.ProxyPassword = sessionProxyPassword_;
    } else {
        LoadProxyPassword(ini);
    }
}

void TOptionsModel::LoadProxyPassword(RegIniFile &ini)
{
    // From here on the page holds a password that was looked up, so the next save may write it.
    proxyPasswordUnread_ = false;
    // A password kept in the settings file by an older version is taken for
    // this session and leaves the file at the next save.
    const QString section = QString::fromLatin1(CommonSection);
    const QString name = QStringLiteral("ProxyPassword");
    const bool inFile = ini.ValueExists(section, name);
    const QString fromFile = ini.ReadString(section, name, QString());

    QString secret;
    // An entry in the secret store wins over a copy in the settings file.
    switch (secrets_->Read(QString::fromLatin1(ProxyPasswordSecretKey), secret)) {
    case Zandrel::SecretStatus::Ok:
        sessionProxyPassword_ = secret;
        break;
    // The store answered and has no entry, so the file's copy counts. If there is none either, the
    // password is empty, even when the session had one.
    case Zandrel::SecretStatus::NotFound:
        sessionProxyPassword_ = inFile ? fromFile : QString();
        break;
    // The store gave no answer, which says nothing about whether a password exists. Without a copy
    // in the file the session's password is kept, as it may be the last one left.
    case Zandrel::SecretStatus::Unavailable:
    case Zandrel::SecretStatus::Failed:
        if (inFile)
            sessionProxyPassword_ = fromFile;
        break;
    }
    Common.ProxyPassword = sessionProxyPassword_;
}

void TOptionsModel::SaveProxyPassword(RegIniFile &ini)
{
    // Never read, never edited: the keyring and an older version's copy in
    // the settings file keep it.
    if (proxyPasswordUnread_)
        return;
    // The store is written even if the password was not edited, which moves one that came from the
    // settings file into it. An empty password is written too, so clearing the field takes effect.
    const Zandrel::SecretStatus status =
        secrets_->Write(QString::fromLatin1(ProxyPasswordSecretKey), Common.ProxyPassword);
    if (status != Zandrel::SecretStatus::Ok)
        CallLogger.Log("OptionsForm.SaveCommonOptions - proxy password kept for this session only");
    // Kept whether or not the store accepted it: a later load that finds the store unavailable
    // falls back to this value.
    sessionProxyPassword_ = Common.ProxyPassword;
    ini.DeleteKey(QString::fromLatin1(CommonSection), QStringLiteral("ProxyPassword"));
}

void TOptionsModel::SaveCommonOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveCommonOptions");
    // Inside the host's phone handler nothing of this section is written, and what the registry
    // holds stays. SaveOptions goes on with the other sections.
    if (host_ && host_->InsidePhoneHandler()) {
        trace.Leave("NewPhoneFound");
        return;
    }
    const QString section = QString::fromLatin1(CommonSection);
    const TCommonPage &page = Common;

    // All COM values are removed before the current ones are written. Otherwise a port that was
    // switched off or taken from the list would be back at the next load.
    for (int port = MinComPort; port <= MaxComPort; ++port)
        ini.DeleteKey(section, ComValueName(port));
    for (const TPortRow &row : page.Ports) {
        // A fixed connection is stored whether on or off, while a COM port is stored by being
        // present at all.
        if (const TFixedRow *fixed = FixedRowOf(row.Code)) {
            ini.WriteBool(section, QLatin1String(fixed->valueName), row.Enabled);
        } else if (row.Enabled && row.PortType == ctBluetoothSerial) {
            // Only the ports the user added are kept; stack ports are listed
            // again by the finder.
            ini.WriteInteger(section, ComValueName(row.Code), ctBluetoothSerial);
        }
    }

    SaveOptionRows(ini, section, page, CommonOptionRows());
    SaveProxyPassword(ini);
}

void TOptionsModel::ApplyCommonOptions()
{
    TOptionsTrace trace("ApplyCommonOptions");
    // The whole section is skipped inside the phone handler: the search is not restarted, and the
    // current values, the changes and the proxy wait for a later apply. The other sections are
    // applied as usual.
    if (host_ && host_->InsidePhoneHandler()) {
        trace.Leave("NewPhoneFound");
        return;
    }
    ApplyConnectionOptions();
    // Must come before the changes are told, because followers read the Current variables these
    // rows set.
    ApplyOptionRows(Common, CommonOptionRows());
    TellChanges("OptionsForm.ApplyCommonOptions",
                ChangesOf<TCommonPage>(told_.Loaded, told_.InForce, Common));

    if (host_) {
        // The host gets the proxy at every apply, changed or not. With the proxy switched off it
        // receives default settings, which is how a proxy set earlier is withdrawn.
        const TProxySettings proxy = ProxySettings();
        Guarded("OptionsForm.ApplyCommonOptions", [&] { host_->ApplyProxy(proxy); });
    }
}

TProxySettings TOptionsModel::ProxySettings() const
{
    // With the proxy off, the address, user and password stay out of the result although the page
    // still holds them.
    TProxySettings proxy;
    if (Common.UpdateUseProxy) {
        proxy.UseProxy = true;
        proxy.Address = Common.ProxyAddress;
        proxy.User = Common.ProxyUser;
        proxy.Password = Common.ProxyPassword;
    }
    return proxy;
}

void TOptionsModel::DisablePhoneSearch()
{
    TOptionsTrace trace("DisablePhoneSearch");
    if (!finder_)
        return;
    // The search is stopped before its ports and stacks are changed, and this method leaves it
    // stopped. ApplyConnectionOptions starts it again if something is left to search.
    finder_->SetActive(false);
    for (int port = MinComPort; port <= MaxComPort; ++port) {
        finder_->SetPortEnabled(port, false);
        finder_->SetPortType(port, ctNotUsed);
    }
    // Every stack off, Toshiba's too: a stack left on keeps its "listed" mark,
    // and the ports just disabled would never be listed and probed again.
    for (const TFixedRow &fixed : FixedRows)
        (finder_->*fixed.setSearch)(false);
}

void TOptionsModel::ApplyConnectionOptions()
{
    TOptionsTrace trace("ApplyConnectionOptions");
    // Starting from everything off means that the loop below has to handle just the rows that are
    // on. A port no longer in the list stays off without special treatment.
    DisablePhoneSearch();
    if (!finder_)
        return;
    // Collects whether there is anything to search. If the one row switched on is a custom one
    // with code 0, this stays false and the finder is left inactive.
    bool anyOn = false;
    for (const TPortRow &row : Common.Ports) {
        if (const TFixedRow *fixed = FixedRowOf(row.Code)) {
            (finder_->*fixed->setSearch)(row.Enabled);
            anyOn = anyOn || row.Enabled;
        } else if (row.Enabled) {
            finder_->SetPortEnabled(row.Code, true);
            finder_->SetPortType(row.Code, row.PortType);
            // A custom row without a port number (0) gives the finder nothing.
            anyOn = anyOn || (row.Code >= MinComPort && row.Code <= MaxComPort);
        }
    }
    finder_->SetActive(anyOn);
}

// An empty or blank path means that no scanner is set and does not count as missing. A path to a
// folder does, since it is not a file.
bool TOptionsModel::AntivirusFileMissing(const QString &path)
{
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && !QFileInfo(trimmed).isFile();
}

TAntivirusCommand TOptionsModel::AntivirusCommand(const QString &phoneDataDir) const
{
    TAntivirusCommand command;
    // The program is the applied path, whereas the parameters come from the page. An empty Program
    // in the result tells the caller that there is nothing to run.
    const QString program = AntivirusPath.trimmed();
    if (program.isEmpty())
        return command;
    command.Program = program;
    // Splits at spaces but keeps quoted parts together: -r "log file" becomes the two arguments -r
    // and log file. The folder is added after the split, so spaces in its path do not break it up.
    command.Arguments = QProcess::splitCommand(Common.AntivirusParams.trimmed());
    // The folder itself: with no shell to expand a "*.*" pattern, scanners
    // take the folder to check.
    command.Arguments.append(QDir::toNativeSeparators(phoneDataDir));
    return command;
}

// --- Phonebook --------------------------------------------------------------

void TOptionsModel::LoadPhonebookOptions(RegIniFile &ini)
{
    TOptionsTrace trace("LoadPhonebookOptions");
    LoadOptionRows(ini, QString::fromLatin1(PhonebookSection), Phonebook, PhonebookOptionRows(),
                   TOptionFallback::Held);
    // Taken right after the load, so that the first apply compares with what was stored and not
    // with the defaults.
    RememberLoaded<TPhonebookPage>(told_.Loaded, told_.InForce, Phonebook);

    if (host_)
        Guarded("OptionsForm.LoadPhonebookOptions", [&] { host_->LoadImportOptions(); });
}

void TOptionsModel::SavePhonebookOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SavePhonebookOptions");
    SaveOptionRows(ini, QString::fromLatin1(PhonebookSection), Phonebook, PhonebookOptionRows());

    // The import options are the host's own and are stored by it. The guard keeps that step
    // separate from the page's rows, which are already written to ini.
    if (host_)
        Guarded("OptionsForm.SavePhonebookOptions", [&] { host_->SaveImportOptions(); });
}

void TOptionsModel::ApplyPhonebookOptions()
{
    TOptionsTrace trace("ApplyPhonebookOptions");
    // Sets the formats and delimiters used by the contact code, and has to precede the telling so
    // that followers find the new ones. AddressFormat is told at every apply that takes it,
    // changed or not.
    ApplyOptionRows(Phonebook, PhonebookOptionRows());
    TellChanges("OptionsForm.ApplyPhonebookOptions",
                ChangesOf<TPhonebookPage>(told_.Loaded, told_.InForce, Phonebook));

    if (host_)
        Guarded("OptionsForm.ApplyPhonebookOptions", [&] { host_->ApplyImportOptions(); });
}

// --- SMS Manager ------------------------------------------------------------

void TOptionsModel::LoadSMSOptions(RegIniFile &ini)
{
    const QString section = QString::fromLatin1(SMSSection);
    // A reference to the record's base part, not a copy, so loading through it fills SMSOptions
    // itself. The model's own TSMSApplied base is loaded in the same way below.
    TSMSShrinking &shrinking = SMSOptions;
    LoadOptionRows(ini, section, shrinking, SMSShrinkingOptionRows(), TOptionFallback::Held);
    LoadOptionRows(ini, section, SMSOptions, SMSRecordOptionRows(), TOptionFallback::Held);
    TSMSApplied &applied = *this;
    LoadOptionRows(ini, section, applied, SMSAppliedOptionRows(), TOptionFallback::Default);
    LoadOptionRows(ini, section, SMS, SMSPageOptionRows(), TOptionFallback::Default);

    // The page gets copies of the two parts just loaded, which drops edits that were not applied.
    // Its remaining values were read into it directly by the line before.
    static_cast<TSMSShrinking &>(SMS) = SMSOptions;
    static_cast<TSMSApplied &>(SMS) = applied;
    // Just these two groups are remembered, and they are the same two that ApplySMSOptions
    // compares. A group added to one place needs adding to the other.
    RememberLoaded<TSMSShrinking>(told_.Loaded, told_.InForce, shrinking);
    RememberLoaded<TSMSApplied>(told_.Loaded, told_.InForce, applied);
}

void TOptionsModel::SaveSMSOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveSMSOptions");
    const QString section = QString::fromLatin1(SMSSection);
    // Read from the record and the model, so this stores what was last applied or loaded. The
    // page's own rows at the end are the exception and are stored as edited.
    const TSMSShrinking &shrinking = SMSOptions;
    SaveOptionRows(ini, section, shrinking, SMSShrinkingOptionRows());
    SaveOptionRows(ini, section, SMSOptions, SMSRecordOptionRows());
    const TSMSApplied &applied = *this;
    SaveOptionRows(ini, section, applied, SMSAppliedOptionRows());
    SaveOptionRows(ini, section, SMS, SMSPageOptionRows());
}

void TOptionsModel::ApplySMSOptions()
{
    TOptionsTrace trace("ApplySMSOptions");
    TSMSShrinking &shrinking = SMSOptions;
    TSMSApplied &applied = *this;
    // Copies the shrinking rows alone, so SendImmediately and DefaultValidity in the same record
    // are untouched by the page.
    CopyOptionRows<TSMSShrinking>(shrinking, SMS, SMSShrinkingOptionRows());
    CopyOptionRows<TSMSApplied>(applied, SMS, SMSAppliedOptionRows());
    // Reads the model's member, which the copy above has just set, so it has to stay below it. The
    // phone tree keeps its own copy of the flag and would otherwise go on with the old one.
    PhoneTreeOptions().ShowTotalMessages = ShowTotalMessages;

    if (host_)
        Guarded("OptionsForm.ApplySMSOptions", [&] { host_->ApplyCountryList(); });
    // Both groups are compared before the first key is told, so the values in force are complete
    // for the section when the host hears of a change.
    QList<TOptionKey> changes =
        ChangesOf<TSMSShrinking>(told_.Loaded, told_.InForce, shrinking);
    changes += ChangesOf<TSMSApplied>(told_.Loaded, told_.InForce, applied);
    TellChanges("OptionsForm.ApplySMSOptions", changes);
}

// --- Gallery ----------------------------------------------------------------

void TOptionsModel::LoadGalleryOptions(RegIniFile &ini)
{
    LoadOptionRows(ini, QString::fromLatin1(GallerySection), Gallery, GalleryOptionRows(), TOptionFallback::Held);
    RememberLoaded<TGalleryPage>(told_.Loaded, told_.InForce, Gallery);
}

void TOptionsModel::SaveGalleryOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveGalleryOptions");
    SaveOptionRows(ini, QString::fromLatin1(GallerySection), Gallery, GalleryOptionRows());
}

void TOptionsModel::ApplyGalleryOptions()
{
    TOptionsTrace trace("ApplyGalleryOptions");
    // Set before the change is told, because a follower that builds the tree again needs the new
    // flag.
    PhoneTreeOptions().ShowAllFlashFolders = Gallery.ShowAllFlashFolders;
    TellChanges("OptionsForm.ApplyGalleryOptions",
                ChangesOf<TGalleryPage>(told_.Loaded, told_.InForce, Gallery));
}

// --- Calendar ---------------------------------------------------------------

void TOptionsModel::LoadCalendarOptions(RegIniFile &ini)
{
    const QString section = QString::fromLatin1(CalendarSection);
    // The shared record is loaded and checked first, and the page is then copied from it. An
    // exception on the way leaves the page's values as they were.
    TCalendarOptions &c = CalendarOptions;
    try {
        // The defaults are the record's own, not the page's.
        TCalendarShown &shown = c;
        LoadOptionRows(ini, section, shown, CalendarShownOptionRows(), TOptionFallback::Default);
        LoadOptionRows(ini, section, c, CalendarRecordOptionRows(), TOptionFallback::Default);
        // The two ends stand or fall together: a stored start of 36 with an end of 18 replaces
        // both, since mending one alone could still leave an unordered pair.
        if (!ValidHalfHours(c.ActiveTimeStartsOn, c.ActiveTimeEndsOn)) {
            c.ActiveTimeStartsOn = DefaultActiveTimeStart;
            c.ActiveTimeEndsOn = DefaultActiveTimeEnd;
        }
        c.WeekStart = c.WeekStart == 1 ? 1 : 7;

        static_cast<TCalendarShown &>(Calendar) = shown;
        // The page's index is 0 for a week starting on Monday (1) and 1 for Sunday (7).
        Calendar.WeekStartIndex = c.WeekStart == 1 ? 0 : 1;
        // Remembered after the correction, so a stored pair that was replaced does not show up as
        // a change at the first apply.
        RememberLoaded<TCalendarShown>(told_.Loaded, told_.InForce, shown);
    } catch (const std::exception &) {
        // The calendar keeps what it had; the other sections are not held up.
    }
}

void TOptionsModel::CopyCalendarPage()
{
    TCalendarOptions &c = CalendarOptions;
    // The pair is saved first because the copy below overwrites both ends, and a refused pair has
    // to be put back as it was.
    const qint32 startsOn = c.ActiveTimeStartsOn;
    const qint32 endsOn = c.ActiveTimeEndsOn;
    CopyOptionRows<TCalendarShown>(c, Calendar, CalendarShownOptionRows());
    // An unordered pair is refused (the window says so at OK); the record
    // keeps the pair it had.
    if (!ValidHalfHours(Calendar.ActiveTimeStartsOn, Calendar.ActiveTimeEndsOn)) {
        c.ActiveTimeStartsOn = startsOn;
        c.ActiveTimeEndsOn = endsOn;
    }
    // Index 0 gives 1, Monday, and index 1 gives 2 and so 7, Sunday. Any other index, such as -1
    // for no choice, also ends as 7.
    c.WeekStart = Calendar.WeekStartIndex + 1 == 1 ? 1 : 7;
}

void TOptionsModel::ApplyCalendarOptions()
{
    TOptionsTrace trace("ApplyCalendarOptions");
    Guarded("OptionsForm.ApplyCalendarOptions", [this] { CopyCalendarPage(); });
    // What the calendar record holds now: an unordered active time is refused.
    const TCalendarShown &shown = CalendarOptions;
    // Compares the record and not the page, so a refused pair, which the record does not hold, is
    // not told as a change.
    TellChanges("OptionsForm.ApplyCalendarOptions",
                ChangesOf<TCalendarShown>(told_.Loaded, told_.InForce, shown));
}

void TOptionsModel::SaveCalendarOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveCalendarOptions");
    // Copied here again so that a save without an apply stores the page's values. This sets the
    // record but not the values in force, so a later apply still tells the change.
    CopyCalendarPage();
    const QString section = QString::fromLatin1(CalendarSection);
    const TCalendarShown &shown = CalendarOptions;
    SaveOptionRows(ini, section, shown, CalendarShownOptionRows());
    // Written after the copy, as WeekStart in the record comes from the page's index.
    SaveOptionRows(ini, section, CalendarOptions, CalendarRecordOptionRows());
}

// The one shared model, built at the first call. Its constructor copies the current values into
// the phonebook page, so that call must come after they have been started; a global object in
// another file could be too early.
TOptionsModel &OptionsModel()
{
    static TOptionsModel model;
    return model;
}
