// Loading, saving and applying the options, section by section, and the
// program-wide current values they set.

#include "options/OptionsModel.h"

#include "link/core/TraceLog.h"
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

namespace {

const QString InitialAddressFormat =
    QStringLiteral("%Country, %PostalCode, %PostOffice, %Region, %City, %Street, %ExtAddress");
const QString InitialFullNameFormat = QStringLiteral("%Last %First %Middle");

} // namespace

TCalendarOptions CalendarOptions;
TSMSOptions SMSOptions;

TColor UnknownPhoneColor = clRed;
TColor NotConnectedPhoneColor = clGray;
TColor PhoneModelColor = 0x906060;
TColor InternetLinkColor = clNavy;
TColor NotStoredInPhoneColor = clGray;
TColor IllegalColor = clRed;
TColor PhoneNumberIndexColor = clBlue;
bool WarnPhonebookItemDelete = false;
bool WarnPhonebookAllItemsDelete = true;
bool WarnPhonebookContactDelete = true;
QString AntivirusPath;
QString AddressFormat = InitialAddressFormat;
QString DefaultFullNameFormat = InitialFullNameFormat;
QString PhoneNumbersDelimiter = QStringLiteral(" ");
QString PhoneNotesDelimiter = QStringLiteral("&&");
QString EnterReplacement = QStringLiteral("_#13_");

void ResetOptionVariables()
{
    CalendarOptions = TCalendarOptions();
    SMSOptions = TSMSOptions();
    UnknownPhoneColor = clRed;
    NotConnectedPhoneColor = clGray;
    PhoneModelColor = 0x906060;
    InternetLinkColor = clNavy;
    NotStoredInPhoneColor = clGray;
    IllegalColor = clRed;
    PhoneNumberIndexColor = clBlue;
    WarnPhonebookItemDelete = false;
    WarnPhonebookAllItemsDelete = true;
    WarnPhonebookContactDelete = true;
    AntivirusPath.clear();
    AddressFormat = InitialAddressFormat;
    DefaultFullNameFormat = InitialFullNameFormat;
    PhoneNumbersDelimiter = QStringLiteral(" ");
    PhoneNotesDelimiter = QStringLiteral("&&");
    EnterReplacement = QStringLiteral("_#13_");
}

// ---------------------------------------------------------------------------
// Reading and writing values

namespace {

// A Boolean is its integer read: any number but 0 is true; a text that is no
// number ("yes", "True") gives the default.
bool ReadBool(const RegIniFile &ini, const QString &section, const QString &name, bool defaultValue)
{
    return ini.ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

// A colour kept as its name or "$" hex; a text that does not convert gives
// the fallback.
TColor ReadColor(const RegIniFile &ini, const QString &section, const QString &name, TColor fallback)
{
    const QString text = ini.ReadString(section, name, ColorToString(fallback));
    TColor color = fallback;
    if (!StringToColor(text, color))
        return fallback;
    return color;
}

void WriteColor(RegIniFile &ini, const QString &section, const QString &name, TColor color)
{
    ini.WriteString(section, name, ColorToString(color));
}

QString ComValueName(int port)
{
    return QStringLiteral("COM") + QString::number(port);
}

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
    ~TOptionsTrace()
    {
        if (!left_)
            CallLogger.Log(QByteArray("Exit - OptionsForm.") + name_);
    }
    TOptionsTrace(const TOptionsTrace &) = delete;
    TOptionsTrace &operator=(const TOptionsTrace &) = delete;

    void Leave(const char *reason)
    {
        CallLogger.Log(QByteArray("OptionsForm.") + name_ + " - Exit - " + reason);
        left_ = true;
    }

private:
    QByteArray name_;
    bool left_ = false;
};

// A step that reaches into the rest of the program: its failure is traced and
// does not stop the options' own work.
template <class Step>
void Guarded(const char *place, Step step)
{
    try {
        step();
    } catch (const std::exception &) {
        CallLogger.Log(QByteArray("Exception - OptionsForm.") + place);
    }
}

// The fixed rows of the connection list, in the order they are added.
struct TFixedRow
{
    TPortRowCode code;
    const char *valueName;
    int stackType; // connection type whose port count the row shows; 0: none
    void (IPhoneFinderSwitches::*setSearch)(bool);
};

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

void IOptionsHost::ApplyProxy(const TProxySettings &)
{
}

void IOptionsHost::SetAddressFormat(const QString &)
{
}

// ---------------------------------------------------------------------------
// The model

TOptionsModel::TOptionsModel(IPhoneFinderSwitches *finder, IOptionsHost *host, Zandrel::SecretStore *secrets)
    : finder_(finder), host_(host), secrets_(secrets ? secrets : &Zandrel::DesktopKeyring())
{
    Phonebook.WarnPhonebookItemDelete = WarnPhonebookItemDelete;
    Phonebook.WarnPhonebookAllItemsDelete = WarnPhonebookAllItemsDelete;
    Phonebook.WarnPhonebookContactDelete = WarnPhonebookContactDelete;
    Phonebook.EnterReplacement = EnterReplacement;
    Phonebook.AddressFormat = AddressFormat;
    Phonebook.DefaultFullNameFormat = DefaultFullNameFormat;
    Phonebook.PhoneNumbersDelimiter = PhoneNumbersDelimiter;
    Phonebook.PhoneNotesDelimiter = PhoneNotesDelimiter;
    Phonebook.PhoneNumberIndexColor = PhoneNumberIndexColor;
}

void TOptionsModel::SetSecretStore(Zandrel::SecretStore *secrets)
{
    secrets_ = secrets ? secrets : &Zandrel::DesktopKeyring();
}

int TOptionsModel::StackPortCount(int type) const
{
    // Without a finder nothing is known to be missing: keep every stored
    // switch rather than clear it at the next save.
    return finder_ ? finder_->GetStackPortCount(type) : 0;
}

void TOptionsModel::LoadOptions()
{
    TOptionsTrace trace("LoadOptions");
    RegIniFile ini(QString::fromLatin1(OptionsKey));
    LoadCommonOptions(ini);
    LoadPhonebookOptions(ini);
    LoadSMSOptions(ini);
    LoadGalleryOptions(ini);
    LoadCalendarOptions(ini);
}

bool TOptionsModel::SaveOptions()
{
    TOptionsTrace trace("SaveOptions");
    RegIniFile ini(QString::fromLatin1(OptionsKey));
    SaveCommonOptions(ini);
    SavePhonebookOptions(ini);
    SaveSMSOptions(ini);
    SaveGalleryOptions(ini);
    SaveCalendarOptions(ini);
    QString error;
    if (!ini.UpdateFile(&error)) {
        CallLogger.Log(QStringLiteral("OptionsForm.SaveOptions - ") + error);
        return false;
    }
    return true;
}

void TOptionsModel::ApplyOptions()
{
    TOptionsTrace trace("ApplyOptions");
    ApplyCommonOptions();
    ApplyPhonebookOptions();
    ApplySMSOptions();
    ApplyCalendarOptions();
    ApplyGalleryOptions();
}

// --- Common -----------------------------------------------------------------

void TOptionsModel::LoadCommonOptions(RegIniFile &ini)
{
    TOptionsTrace trace("LoadCommonOptions");
    const QString section = QString::fromLatin1(CommonSection);
    TCommonPage &page = Common;

    page.Ports.clear();
    for (const TFixedRow &fixed : FixedRows) {
        TPortRow row;
        row.Code = fixed.code;
        row.PortType = ctNotUsed;
        row.StackPorts = fixed.stackType ? StackPortCount(fixed.stackType) : 0;
        // A stack that is not installed cannot be searched, whatever was kept.
        row.Enabled = ReadBool(ini, section, QLatin1String(fixed.valueName), false) && row.StackPorts >= 0;
        page.Ports.append(row);
    }
    page.PortsDriverWidth = ini.ReadInteger(section, QStringLiteral("PortsDriverWidth"), page.PortsDriverWidth);
    for (int port = MinComPort; port <= MaxComPort; ++port) {
        const qint32 type = ini.ReadInteger(section, ComValueName(port), 0);
        // The type is a byte in the finder's table; a larger number is no type.
        if (type <= 0 || type > 0xFF)
            continue;
        TPortRow row;
        row.Code = port;
        row.Enabled = true;
        row.PortType = quint8(type);
        page.Ports.append(row);
    }
    std::stable_sort(page.Ports.begin(), page.Ports.end(),
                     [](const TPortRow &a, const TPortRow &b) { return a.Code < b.Code; });

    page.UnknownPhoneColor = ReadColor(ini, section, QStringLiteral("clUnknownPhone"), UnknownPhoneColor);
    page.NotConnectedPhoneColor =
        ReadColor(ini, section, QStringLiteral("clPhoneNotConnected"), NotConnectedPhoneColor);
    page.PhoneModelColor = ReadColor(ini, section, QStringLiteral("clPhoneModel"), PhoneModelColor);
    page.InternetLinkColor = ReadColor(ini, section, QStringLiteral("clInternetLink"), InternetLinkColor);
    page.NotStoredInPhoneColor =
        ReadColor(ini, section, QStringLiteral("clNotStoredInPhone"), NotStoredInPhoneColor);
    page.IllegalColor = ReadColor(ini, section, QStringLiteral("clIllegal"), IllegalColor);

    page.MarkChanged = ReadBool(ini, section, QStringLiteral("MarkChanged"), page.MarkChanged);
    page.SyncPhoneTime = ReadBool(ini, section, QStringLiteral("SyncPhoneTime"), page.SyncPhoneTime);
    if (host_ && host_->ResellerBuild()) {
        page.CheckForUpdates = false;
        page.CheckForUpdatesEnabled = false;
    } else {
        page.CheckForUpdates = ReadBool(ini, section, QStringLiteral("CheckForUpdates"), page.CheckForUpdates);
        page.CheckForUpdatesEnabled = true;
    }
    page.WarnUnsavedChanges = ReadBool(ini, section, QStringLiteral("WarnUnsavedChanges"), page.WarnUnsavedChanges);
    page.MinimizeToTray = ReadBool(ini, section, QStringLiteral("MinimizeToTray"), page.MinimizeToTray);
    page.ExpandPhoneNode = ReadBool(ini, section, QStringLiteral("ExpandPhoneNode"), page.ExpandPhoneNode);
    page.LoadAllDataAtStartup =
        ReadBool(ini, section, QStringLiteral("LoadAllDataAtStartup"), page.LoadAllDataAtStartup);
    page.UpdateUseProxy = ReadBool(ini, section, QStringLiteral("UpdateUseProxy"), page.UpdateUseProxy);

    page.ProxyAddress = ini.ReadString(section, QStringLiteral("ProxyAddress"), page.ProxyAddress);
    page.ProxyUser = ini.ReadString(section, QStringLiteral("ProxyUser"), page.ProxyUser);
    LoadProxyPassword(ini);

    AntivirusPath = ini.ReadString(section, QStringLiteral("Antivirus"), AntivirusPath).trimmed();
    page.Antivirus = AntivirusPath;
    page.AntivirusParams = ini.ReadString(section, QStringLiteral("AntivirusParams"), page.AntivirusParams).trimmed();
}

void TOptionsModel::LoadProxyPassword(RegIniFile &ini)
{
    // A password kept in the settings file by an older version is taken for
    // this session and leaves the file at the next save.
    const QString section = QString::fromLatin1(CommonSection);
    const QString name = QStringLiteral("ProxyPassword");
    const bool inFile = ini.ValueExists(section, name);
    const QString fromFile = ini.ReadString(section, name, QString());

    QString secret;
    switch (secrets_->Read(QString::fromLatin1(ProxyPasswordSecretKey), secret)) {
    case Zandrel::SecretStatus::Ok:
        sessionProxyPassword_ = secret;
        break;
    case Zandrel::SecretStatus::NotFound:
        sessionProxyPassword_ = inFile ? fromFile : QString();
        break;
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
    const Zandrel::SecretStatus status =
        secrets_->Write(QString::fromLatin1(ProxyPasswordSecretKey), Common.ProxyPassword);
    if (status != Zandrel::SecretStatus::Ok)
        CallLogger.Log("OptionsForm.SaveCommonOptions - proxy password kept for this session only");
    sessionProxyPassword_ = Common.ProxyPassword;
    ini.DeleteKey(QString::fromLatin1(CommonSection), QStringLiteral("ProxyPassword"));
}

void TOptionsModel::SaveCommonOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveCommonOptions");
    if (host_ && host_->InsidePhoneHandler()) {
        trace.Leave("NewPhoneFound");
        return;
    }
    const QString section = QString::fromLatin1(CommonSection);
    const TCommonPage &page = Common;

    for (int port = MinComPort; port <= MaxComPort; ++port)
        ini.DeleteKey(section, ComValueName(port));
    for (const TPortRow &row : page.Ports) {
        if (const TFixedRow *fixed = FixedRowOf(row.Code)) {
            ini.WriteBool(section, QLatin1String(fixed->valueName), row.Enabled);
        } else if (row.Enabled && row.PortType == ctBluetoothSerial) {
            // Only the ports the user added are kept; stack ports are listed
            // again by the finder.
            ini.WriteInteger(section, ComValueName(row.Code), ctBluetoothSerial);
        }
    }

    ini.WriteInteger(section, QStringLiteral("PortsDriverWidth"), page.PortsDriverWidth);
    WriteColor(ini, section, QStringLiteral("clUnknownPhone"), page.UnknownPhoneColor);
    WriteColor(ini, section, QStringLiteral("clPhoneNotConnected"), page.NotConnectedPhoneColor);
    WriteColor(ini, section, QStringLiteral("clPhoneModel"), page.PhoneModelColor);
    WriteColor(ini, section, QStringLiteral("clInternetLink"), page.InternetLinkColor);
    WriteColor(ini, section, QStringLiteral("clNotStoredInPhone"), page.NotStoredInPhoneColor);
    WriteColor(ini, section, QStringLiteral("clIllegal"), page.IllegalColor);

    ini.WriteBool(section, QStringLiteral("MarkChanged"), page.MarkChanged);
    ini.WriteBool(section, QStringLiteral("SyncPhoneTime"), page.SyncPhoneTime);
    ini.WriteBool(section, QStringLiteral("CheckForUpdates"), page.CheckForUpdates);
    ini.WriteBool(section, QStringLiteral("WarnUnsavedChanges"), page.WarnUnsavedChanges);
    ini.WriteBool(section, QStringLiteral("MinimizeToTray"), page.MinimizeToTray);
    ini.WriteBool(section, QStringLiteral("ExpandPhoneNode"), page.ExpandPhoneNode);
    ini.WriteBool(section, QStringLiteral("LoadAllDataAtStartup"), page.LoadAllDataAtStartup);
    ini.WriteBool(section, QStringLiteral("UpdateUseProxy"), page.UpdateUseProxy);

    ini.WriteString(section, QStringLiteral("ProxyAddress"), page.ProxyAddress);
    ini.WriteString(section, QStringLiteral("ProxyUser"), page.ProxyUser);
    SaveProxyPassword(ini);

    ini.WriteString(section, QStringLiteral("Antivirus"), AntivirusPath);
    ini.WriteString(section, QStringLiteral("AntivirusParams"), page.AntivirusParams.trimmed());
}

void TOptionsModel::ApplyCommonOptions()
{
    TOptionsTrace trace("ApplyCommonOptions");
    if (host_ && host_->InsidePhoneHandler()) {
        trace.Leave("NewPhoneFound");
        return;
    }
    ApplyConnectionOptions();

    UnknownPhoneColor = Common.UnknownPhoneColor;
    NotConnectedPhoneColor = Common.NotConnectedPhoneColor;
    PhoneModelColor = Common.PhoneModelColor;
    InternetLinkColor = Common.InternetLinkColor;
    NotStoredInPhoneColor = Common.NotStoredInPhoneColor;
    IllegalColor = Common.IllegalColor;

    if (host_) {
        const TProxySettings proxy = ProxySettings();
        Guarded("ApplyCommonOptions", [&] { host_->ApplyProxy(proxy); });
    }
    AntivirusPath = Common.Antivirus.trimmed();
}

TProxySettings TOptionsModel::ProxySettings() const
{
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
    DisablePhoneSearch();
    if (!finder_)
        return;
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

bool TOptionsModel::AntivirusFileMissing(const QString &path)
{
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && !QFileInfo(trimmed).isFile();
}

TAntivirusCommand TOptionsModel::AntivirusCommand(const QString &phoneDataDir) const
{
    TAntivirusCommand command;
    const QString program = AntivirusPath.trimmed();
    if (program.isEmpty())
        return command;
    command.Program = program;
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
    const QString section = QString::fromLatin1(PhonebookSection);
    TPhonebookPage &page = Phonebook;

    page.WarnPhonebookItemDelete =
        ReadBool(ini, section, QStringLiteral("WarnPhonebookItemDelete"), WarnPhonebookItemDelete);
    page.WarnPhonebookAllItemsDelete =
        ReadBool(ini, section, QStringLiteral("WarnPhonebookAllItemsDelete"), WarnPhonebookAllItemsDelete);
    page.WarnPhonebookContactDelete =
        ReadBool(ini, section, QStringLiteral("WarnPhonebookContactDelete"), WarnPhonebookContactDelete);

    page.CSVDelimiter = ini.ReadString(section, QStringLiteral("CSVDelimiter"), page.CSVDelimiter).left(1);

    EnterReplacement = ini.ReadString(section, QStringLiteral("EnterReplacement"), EnterReplacement);
    page.EnterReplacement = EnterReplacement;

    // A format of blanks only is not taken: the edit shows the format in use.
    page.AddressFormat = ini.ReadString(section, QStringLiteral("AddressFormat"), AddressFormat);
    if (!page.AddressFormat.trimmed().isEmpty())
        AddressFormat = page.AddressFormat;
    else
        page.AddressFormat = AddressFormat;
    page.DefaultFullNameFormat =
        ini.ReadString(section, QStringLiteral("DefaultFullNameFormat"), DefaultFullNameFormat);
    if (!page.DefaultFullNameFormat.trimmed().isEmpty())
        DefaultFullNameFormat = page.DefaultFullNameFormat;
    else
        page.DefaultFullNameFormat = DefaultFullNameFormat;

    page.HighlightFixedColumns =
        ReadBool(ini, section, QStringLiteral("HighlightFixedColumns"), page.HighlightFixedColumns);
    page.FixedColumnsColor = ini.ReadInteger(section, QStringLiteral("FixedColumnsColor"), page.FixedColumnsColor);
    page.ShowDeletedContacts = ReadBool(ini, section, QStringLiteral("ShowDeletedContacts"), page.ShowDeletedContacts);
    page.AutoAcceptEdit = ReadBool(ini, section, QStringLiteral("AutoAcceptEdit"), page.AutoAcceptEdit);
    page.Unicode = ReadBool(ini, section, QStringLiteral("Unicode"), page.Unicode);
    page.SmartReading = ReadBool(ini, section, QStringLiteral("SmartReading"), page.SmartReading);
    page.ShowCombinedAddresses =
        ReadBool(ini, section, QStringLiteral("ShowCombinedAddresses"), page.ShowCombinedAddresses);
    page.NumbersColumn = ReadBool(ini, section, QStringLiteral("NumbersColumn"), page.NumbersColumn);
    page.BoldDefaultNumbers = ReadBool(ini, section, QStringLiteral("BoldDefaultNumbers"), page.BoldDefaultNumbers);
    page.PhoneNumberIndexColor =
        ReadColor(ini, section, QStringLiteral("clPhoneNumberIndex"), PhoneNumberIndexColor);
    page.HighlightIncorrect = ReadBool(ini, section, QStringLiteral("HighlightIncorrect"), page.HighlightIncorrect);

    page.PhoneNumbersDelimiter =
        ini.ReadString(section, QStringLiteral("PhoneNumbersDelimiter"), PhoneNumbersDelimiter);
    page.PhoneNotesDelimiter = ini.ReadString(section, QStringLiteral("PhoneNotesDelimiter"), PhoneNotesDelimiter);

    if (host_)
        Guarded("LoadPhonebookOptions", [&] { host_->LoadImportOptions(); });
}

void TOptionsModel::SavePhonebookOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SavePhonebookOptions");
    const QString section = QString::fromLatin1(PhonebookSection);
    const TPhonebookPage &page = Phonebook;

    ini.WriteBool(section, QStringLiteral("WarnPhonebookItemDelete"), page.WarnPhonebookItemDelete);
    ini.WriteBool(section, QStringLiteral("WarnPhonebookAllItemsDelete"), page.WarnPhonebookAllItemsDelete);
    ini.WriteBool(section, QStringLiteral("WarnPhonebookContactDelete"), page.WarnPhonebookContactDelete);
    ini.WriteString(section, QStringLiteral("CSVDelimiter"), page.CSVDelimiter);
    ini.WriteString(section, QStringLiteral("EnterReplacement"), EnterReplacement);
    ini.WriteString(section, QStringLiteral("AddressFormat"), AddressFormat);
    ini.WriteString(section, QStringLiteral("DefaultFullNameFormat"), DefaultFullNameFormat);
    ini.WriteBool(section, QStringLiteral("HighlightFixedColumns"), page.HighlightFixedColumns);
    ini.WriteInteger(section, QStringLiteral("FixedColumnsColor"), page.FixedColumnsColor);
    ini.WriteBool(section, QStringLiteral("ShowDeletedContacts"), page.ShowDeletedContacts);
    ini.WriteBool(section, QStringLiteral("AutoAcceptEdit"), page.AutoAcceptEdit);
    ini.WriteBool(section, QStringLiteral("Unicode"), page.Unicode);
    ini.WriteBool(section, QStringLiteral("SmartReading"), page.SmartReading);
    ini.WriteBool(section, QStringLiteral("ShowCombinedAddresses"), page.ShowCombinedAddresses);
    ini.WriteBool(section, QStringLiteral("NumbersColumn"), page.NumbersColumn);
    ini.WriteBool(section, QStringLiteral("BoldDefaultNumbers"), page.BoldDefaultNumbers);
    WriteColor(ini, section, QStringLiteral("clPhoneNumberIndex"), page.PhoneNumberIndexColor);
    ini.WriteBool(section, QStringLiteral("HighlightIncorrect"), page.HighlightIncorrect);
    ini.WriteString(section, QStringLiteral("PhoneNumbersDelimiter"), page.PhoneNumbersDelimiter);
    ini.WriteString(section, QStringLiteral("PhoneNotesDelimiter"), page.PhoneNotesDelimiter);

    if (host_)
        Guarded("SavePhonebookOptions", [&] { host_->SaveImportOptions(); });
}

void TOptionsModel::ApplyPhonebookOptions()
{
    TOptionsTrace trace("ApplyPhonebookOptions");
    const TPhonebookPage &page = Phonebook;

    PhoneNumbersDelimiter = page.PhoneNumbersDelimiter;
    PhoneNotesDelimiter = page.PhoneNotesDelimiter;
    EnterReplacement = page.EnterReplacement;

    WarnPhonebookItemDelete = page.WarnPhonebookItemDelete;
    WarnPhonebookAllItemsDelete = page.WarnPhonebookAllItemsDelete;
    WarnPhonebookContactDelete = page.WarnPhonebookContactDelete;
    PhoneNumberIndexColor = page.PhoneNumberIndexColor;

    const QString address = page.AddressFormat.trimmed();
    if (!address.isEmpty()) {
        AddressFormat = address;
        if (host_)
            Guarded("ApplyPhonebookOptions", [&] { host_->SetAddressFormat(AddressFormat); });
    }
    const QString fullName = page.DefaultFullNameFormat.trimmed();
    if (!fullName.isEmpty())
        DefaultFullNameFormat = fullName;

    if (host_)
        Guarded("ApplyPhonebookOptions", [&] { host_->ApplyImportOptions(); });
}

// --- SMS Manager ------------------------------------------------------------

void TOptionsModel::LoadSMSOptions(RegIniFile &ini)
{
    const QString section = QString::fromLatin1(SMSSection);

    SMSOptions.SendImmediately = ReadBool(ini, section, QStringLiteral("SendImmediately"), SMSOptions.SendImmediately);
    // The level is a position of the shrink slider, 0..5.
    SMSOptions.ShrinkType = quint8(
        qBound(0, ini.ReadInteger(section, QStringLiteral("ShrinkType"), SMSOptions.ShrinkType), MaxShrinkType));
    SMSOptions.CheckMessage = ReadBool(ini, section, QStringLiteral("CheckMessage"), SMSOptions.CheckMessage);
    SMSOptions.Vowels = ini.ReadString(section, QStringLiteral("Vowels"), SMSOptions.Vowels);
    SMSOptions.Punctuation = ini.ReadString(section, QStringLiteral("Punctuation"), SMSOptions.Punctuation);
    SMSOptions.DefaultValidity =
        ini.ReadInteger(section, QStringLiteral("DefaultValidity"), SMSOptions.DefaultValidity);
    if (SMSOptions.DefaultValidity < 0 || SMSOptions.DefaultValidity >= ValidityPeriodCount)
        SMSOptions.DefaultValidity = DefaultValidityIndex;

    IncludeMsgInReply = ReadBool(ini, section, QStringLiteral("IncludeMsgInReply"), true);
    IncludePrefixInReply = ReadBool(ini, section, QStringLiteral("IncludePrefixInReply"), true);
    IncludePrefixInForward = ReadBool(ini, section, QStringLiteral("IncludePrefixInForward"), true);
    MarkRead = ReadBool(ini, section, QStringLiteral("MarkRead"), true);
    // The spin edit's range.
    MarkReadTime = qBound(0, ini.ReadInteger(section, QStringLiteral("MarkReadTime"), 5), 60);
    ShowTotalMessages = ReadBool(ini, section, QStringLiteral("ShowTotalMessages"), false);

    TSMSPage &page = SMS;
    page.ConfirmMessageDeletion = ReadBool(ini, section, QStringLiteral("ConfirmMessageDeletion"), true);
    page.SaveUnreadInDrafts = ReadBool(ini, section, QStringLiteral("SaveUnreadInDrafts"), false);
    page.SaveUnreadInOutbox = ReadBool(ini, section, QStringLiteral("SaveUnreadInOutbox"), true);
    page.FocusNewMessage = ReadBool(ini, section, QStringLiteral("FocusNewMessage"), true);
    page.CSVDelimiter = ini.ReadString(section, QStringLiteral("CSVDelimiter"), QStringLiteral(" "));

    page.ShrinkType = SMSOptions.ShrinkType;
    page.CheckMessage = SMSOptions.CheckMessage;
    page.Vowels = SMSOptions.Vowels;
    page.Punctuation = SMSOptions.Punctuation;
    page.IncludeMsgInReply = IncludeMsgInReply;
    page.IncludePrefixInReply = IncludePrefixInReply;
    page.IncludePrefixInForward = IncludePrefixInForward;
    page.MarkRead = MarkRead;
    page.MarkReadTime = MarkReadTime;
    page.ShowTotalMessages = ShowTotalMessages;
}

void TOptionsModel::SaveSMSOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveSMSOptions");
    const QString section = QString::fromLatin1(SMSSection);

    ini.WriteBool(section, QStringLiteral("SendImmediately"), SMSOptions.SendImmediately);
    ini.WriteInteger(section, QStringLiteral("ShrinkType"), SMSOptions.ShrinkType);
    ini.WriteBool(section, QStringLiteral("CheckMessage"), SMSOptions.CheckMessage);
    ini.WriteString(section, QStringLiteral("Vowels"), SMSOptions.Vowels);
    ini.WriteString(section, QStringLiteral("Punctuation"), SMSOptions.Punctuation);
    ini.WriteInteger(section, QStringLiteral("DefaultValidity"), SMSOptions.DefaultValidity);

    ini.WriteBool(section, QStringLiteral("IncludeMsgInReply"), IncludeMsgInReply);
    ini.WriteBool(section, QStringLiteral("IncludePrefixInReply"), IncludePrefixInReply);
    ini.WriteBool(section, QStringLiteral("IncludePrefixInForward"), IncludePrefixInForward);
    ini.WriteBool(section, QStringLiteral("MarkRead"), MarkRead);
    ini.WriteInteger(section, QStringLiteral("MarkReadTime"), MarkReadTime);
    ini.WriteBool(section, QStringLiteral("ShowTotalMessages"), ShowTotalMessages);

    const TSMSPage &page = SMS;
    ini.WriteBool(section, QStringLiteral("ConfirmMessageDeletion"), page.ConfirmMessageDeletion);
    ini.WriteBool(section, QStringLiteral("SaveUnreadInDrafts"), page.SaveUnreadInDrafts);
    ini.WriteBool(section, QStringLiteral("SaveUnreadInOutbox"), page.SaveUnreadInOutbox);
    ini.WriteBool(section, QStringLiteral("FocusNewMessage"), page.FocusNewMessage);
    ini.WriteString(section, QStringLiteral("CSVDelimiter"), page.CSVDelimiter);
}

void TOptionsModel::ApplySMSOptions()
{
    TOptionsTrace trace("ApplySMSOptions");
    const TSMSPage &page = SMS;

    SMSOptions.ShrinkType = quint8(qBound(0, page.ShrinkType, MaxShrinkType));
    SMSOptions.CheckMessage = page.CheckMessage;
    SMSOptions.Vowels = page.Vowels;
    SMSOptions.Punctuation = page.Punctuation;
    IncludeMsgInReply = page.IncludeMsgInReply;
    IncludePrefixInReply = page.IncludePrefixInReply;
    IncludePrefixInForward = page.IncludePrefixInForward;
    MarkRead = page.MarkRead;
    MarkReadTime = qBound(0, page.MarkReadTime, 60);

    const bool wasShowingTotals = ShowTotalMessages;
    ShowTotalMessages = page.ShowTotalMessages;
    PhoneTreeOptions().ShowTotalMessages = ShowTotalMessages;

    if (host_) {
        Guarded("ApplySMSOptions", [&] { host_->ApplyCountryList(); });
        if (ShowTotalMessages != wasShowingTotals)
            Guarded("ApplySMSOptions", [&] { host_->RebuildMessageFolders(); });
    }
}

// --- Gallery ----------------------------------------------------------------

void TOptionsModel::LoadGalleryOptions(RegIniFile &ini)
{
    const QString section = QString::fromLatin1(GallerySection);
    Gallery.ShowPopupImages = ReadBool(ini, section, QStringLiteral("ShowPopupImages"), Gallery.ShowPopupImages);
    Gallery.ShowAllFlashFolders =
        ReadBool(ini, section, QStringLiteral("ShowFullFlashTree"), Gallery.ShowAllFlashFolders);
    ShowFullFlashTree = Gallery.ShowAllFlashFolders;
}

void TOptionsModel::SaveGalleryOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveGalleryOptions");
    const QString section = QString::fromLatin1(GallerySection);
    ini.WriteBool(section, QStringLiteral("ShowPopupImages"), Gallery.ShowPopupImages);
    ini.WriteBool(section, QStringLiteral("ShowFullFlashTree"), Gallery.ShowAllFlashFolders);
}

void TOptionsModel::ApplyGalleryOptions()
{
    TOptionsTrace trace("ApplyGalleryOptions");
    PhoneTreeOptions().ShowAllFlashFolders = Gallery.ShowAllFlashFolders;
    if (Gallery.ShowAllFlashFolders != ShowFullFlashTree && host_)
        Guarded("ApplyGalleryOptions", [&] { host_->RebuildGalleryFolders(); });
}

// --- Calendar ---------------------------------------------------------------

void TOptionsModel::LoadCalendarOptions(RegIniFile &ini)
{
    const QString section = QString::fromLatin1(CalendarSection);
    const TCalendarOptions d; // the defaults are the record's own, not the page's
    TCalendarOptions &c = CalendarOptions;
    try {
        c.ReturnDeleted = ReadBool(ini, section, QStringLiteral("ReturnDeleted"), d.ReturnDeleted);
        c.AllowHighlightTodayEvents =
            ReadBool(ini, section, QStringLiteral("AllowHighlightTodayEvents"), d.AllowHighlightTodayEvents);
        c.AllowHighlightSameDate =
            ReadBool(ini, section, QStringLiteral("AllowHighlightSameDate"), d.AllowHighlightSameDate);
        c.HighlightSameDateColor =
            ini.ReadInteger(section, QStringLiteral("HighlightSameDateColor"), d.HighlightSameDateColor);
        c.InfoColor = ini.ReadInteger(section, QStringLiteral("InfoColor"), d.InfoColor);
        c.AllowHighlightLocation =
            ReadBool(ini, section, QStringLiteral("AllowHighlightLocation"), d.AllowHighlightLocation);
        c.HighlightLocationColor =
            ini.ReadInteger(section, QStringLiteral("HighlightLocationColor"), d.HighlightLocationColor);
        c.HighlightOutdatedColor =
            ini.ReadInteger(section, QStringLiteral("HighlightOutdatedColor"), d.HighlightOutdatedColor);
        // The day count's edit takes 1..365.
        c.MarkOutdatedAfterDays =
            qBound(1, ini.ReadInteger(section, QStringLiteral("MarkOutdatedAfterDays"), d.MarkOutdatedAfterDays), 365);
        c.ShowToDoList = ReadBool(ini, section, QStringLiteral("ShowToDoList"), d.ShowToDoList);
        c.ActiveTimeStartsOn = ini.ReadInteger(section, QStringLiteral("ActiveTimeStartsOn"), d.ActiveTimeStartsOn);
        c.ActiveTimeEndsOn = ini.ReadInteger(section, QStringLiteral("ActiveTimeEndsOn"), d.ActiveTimeEndsOn);
        if (!ValidHalfHours(c.ActiveTimeStartsOn, c.ActiveTimeEndsOn)) {
            c.ActiveTimeStartsOn = DefaultActiveTimeStart;
            c.ActiveTimeEndsOn = DefaultActiveTimeEnd;
        }
        c.ActiveTimeColor = ini.ReadInteger(section, QStringLiteral("ActiveTimeColor"), d.ActiveTimeColor);
        c.NonActiveTimeColor = ini.ReadInteger(section, QStringLiteral("NonActiveTimeColor"), d.NonActiveTimeColor);
        c.ShowOnlyActiveTime = ReadBool(ini, section, QStringLiteral("ShowOnlyActiveTime"), d.ShowOnlyActiveTime);
        c.LoadNewRecords = ReadBool(ini, section, QStringLiteral("LoadNewRecords"), d.LoadNewRecords);
        c.WeekStart = ini.ReadInteger(section, QStringLiteral("WeekStart"), d.WeekStart) == 1 ? 1 : 7;
        c.HourType = ini.ReadInteger(section, QStringLiteral("HourType"), d.HourType);
        if (c.HourType < 0 || c.HourType > 2)
            c.HourType = d.HourType;

        TCalendarPage &page = Calendar;
        page.AllowHighlightTodayEvents = c.AllowHighlightTodayEvents;
        page.AllowHighlightSameDate = c.AllowHighlightSameDate;
        page.HighlightSameDateColor = c.HighlightSameDateColor;
        page.InfoColor = c.InfoColor;
        page.AllowHighlightLocation = c.AllowHighlightLocation;
        page.HighlightLocationColor = c.HighlightLocationColor;
        page.HighlightOutdatedColor = c.HighlightOutdatedColor;
        page.MarkOutdatedAfterDays = c.MarkOutdatedAfterDays;
        page.ShowToDoList = c.ShowToDoList;
        page.ActiveTimeStartsOn = c.ActiveTimeStartsOn;
        page.ActiveTimeEndsOn = c.ActiveTimeEndsOn;
        page.ActiveTimeColor = c.ActiveTimeColor;
        page.NonActiveTimeColor = c.NonActiveTimeColor;
        page.ShowOnlyActiveTime = c.ShowOnlyActiveTime;
        page.LoadNewRecords = c.LoadNewRecords;
        page.WeekStartIndex = c.WeekStart == 1 ? 0 : 1;
        page.HourType = c.HourType;
    } catch (const std::exception &) {
        // The calendar keeps what it had; the other sections are not held up.
    }
}

void TOptionsModel::CopyCalendarPage()
{
    const TCalendarPage &page = Calendar;
    TCalendarOptions &c = CalendarOptions;
    c.AllowHighlightTodayEvents = page.AllowHighlightTodayEvents;
    c.AllowHighlightSameDate = page.AllowHighlightSameDate;
    c.HighlightSameDateColor = page.HighlightSameDateColor;
    c.InfoColor = page.InfoColor;
    c.AllowHighlightLocation = page.AllowHighlightLocation;
    c.HighlightLocationColor = page.HighlightLocationColor;
    c.HighlightOutdatedColor = page.HighlightOutdatedColor;
    c.MarkOutdatedAfterDays = qBound(1, page.MarkOutdatedAfterDays, 365);
    c.ShowToDoList = page.ShowToDoList;
    // An unordered pair is refused (the window says so at OK); the record
    // keeps the pair it had.
    if (ValidHalfHours(page.ActiveTimeStartsOn, page.ActiveTimeEndsOn)) {
        c.ActiveTimeStartsOn = page.ActiveTimeStartsOn;
        c.ActiveTimeEndsOn = page.ActiveTimeEndsOn;
    }
    c.ActiveTimeColor = page.ActiveTimeColor;
    c.NonActiveTimeColor = page.NonActiveTimeColor;
    c.ShowOnlyActiveTime = page.ShowOnlyActiveTime;
    c.LoadNewRecords = page.LoadNewRecords;
    c.WeekStart = page.WeekStartIndex + 1 == 1 ? 1 : 7;
    if (page.HourType >= 0 && page.HourType <= 2)
        c.HourType = page.HourType;
}

void TOptionsModel::ApplyCalendarOptions()
{
    TOptionsTrace trace("ApplyCalendarOptions");
    try {
        CopyCalendarPage();
    } catch (const std::exception &) {
    }
}

void TOptionsModel::SaveCalendarOptions(RegIniFile &ini)
{
    TOptionsTrace trace("SaveCalendarOptions");
    CopyCalendarPage();
    const QString section = QString::fromLatin1(CalendarSection);
    const TCalendarOptions &c = CalendarOptions;
    // "ReturnDeleted" belongs to the calendar window and is only read here.
    ini.WriteBool(section, QStringLiteral("AllowHighlightTodayEvents"), c.AllowHighlightTodayEvents);
    ini.WriteBool(section, QStringLiteral("AllowHighlightSameDate"), c.AllowHighlightSameDate);
    ini.WriteInteger(section, QStringLiteral("HighlightSameDateColor"), c.HighlightSameDateColor);
    ini.WriteInteger(section, QStringLiteral("InfoColor"), c.InfoColor);
    ini.WriteBool(section, QStringLiteral("AllowHighlightLocation"), c.AllowHighlightLocation);
    ini.WriteInteger(section, QStringLiteral("HighlightLocationColor"), c.HighlightLocationColor);
    ini.WriteInteger(section, QStringLiteral("HighlightOutdatedColor"), c.HighlightOutdatedColor);
    ini.WriteInteger(section, QStringLiteral("MarkOutdatedAfterDays"), c.MarkOutdatedAfterDays);
    ini.WriteBool(section, QStringLiteral("ShowToDoList"), c.ShowToDoList);
    ini.WriteInteger(section, QStringLiteral("ActiveTimeStartsOn"), c.ActiveTimeStartsOn);
    ini.WriteInteger(section, QStringLiteral("ActiveTimeEndsOn"), c.ActiveTimeEndsOn);
    ini.WriteInteger(section, QStringLiteral("ActiveTimeColor"), c.ActiveTimeColor);
    ini.WriteInteger(section, QStringLiteral("NonActiveTimeColor"), c.NonActiveTimeColor);
    ini.WriteBool(section, QStringLiteral("ShowOnlyActiveTime"), c.ShowOnlyActiveTime);
    ini.WriteBool(section, QStringLiteral("LoadNewRecords"), c.LoadNewRecords);
    ini.WriteInteger(section, QStringLiteral("WeekStart"), c.WeekStart);
    ini.WriteInteger(section, QStringLiteral("HourType"), c.HourType);
}

TOptionsModel &OptionsModel()
{
    static TOptionsModel model;
    return model;
}
