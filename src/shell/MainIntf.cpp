// The main window's interfaces: out-of-line destructors, the built-in
// addresses and the registry stand-in of the options.

#include "MainIntf.h"

#include "Registry.h"

IMainPhone::~IMainPhone() = default;
IKnownPhones::~IKnownPhones() = default;
IMainOptions::~IMainOptions() = default;
IImportOptions::~IImportOptions() = default;
IKeyPreviewForm::~IKeyPreviewForm() = default;
IPhonebookCommands::~IPhonebookCommands() = default;

// The maker's real addresses come with the address file; these are only the
// fallbacks of a build without one, on a reserved domain so that they can
// never lead anywhere unintended.
QString DefaultBaseUrl()
{
    return QStringLiteral("https://www.kestar.example/");
}

QString DefaultForumsUrl()
{
    return QStringLiteral("https://www.kestar.example/en/forum");
}

QString DefaultLangUrl()
{
    return QStringLiteral("https://zandrel.kestar.example/symbian/#languages");
}

namespace {

bool CommonBool(const char *name, bool defaultValue)
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ReadBool(QStringLiteral("Common"), QString::fromLatin1(name), defaultValue);
}

} // namespace

bool TRegistryMainOptions::LoadAllDataAtStartup() const
{
    return CommonBool("LoadAllDataAtStartup", true);
}

bool TRegistryMainOptions::WarnUnsavedChanges() const
{
    return CommonBool("WarnUnsavedChanges", true);
}

bool TRegistryMainOptions::CheckForUpdates() const
{
    return CommonBool("CheckForUpdates", false);
}

bool TRegistryMainOptions::MinimizeToTray() const
{
    return CommonBool("MinimizeToTray", false);
}

QString TRegistryMainOptions::AntivirusPath() const
{
    const Zandrel::RegIniFile ini(QString::fromLatin1(OptionsRegistryKey), Zandrel::HKEY_CURRENT_USER,
                                  Zandrel::RegAccess::ReadOnly);
    return ini.ReadString(QStringLiteral("Common"), QStringLiteral("Antivirus"), QString());
}
