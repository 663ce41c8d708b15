// The main window's interfaces: out-of-line destructors, the built-in
// addresses and the links to the options model and the import options.

#include "shell/MainIntf.h"
#include "shell/ShellHost.h"

#include "contacts/exchange/ImportOptions.h"
#include "link/core/TraceLog.h"
#include "link/phone/PhoneProgress.h"
#include "options/OptionsModel.h"

IMainOptions::~IMainOptions() = default;
IImportOptions::~IImportOptions() = default;
IKeyPreviewForm::~IKeyPreviewForm() = default;
IShellHost::~IShellHost() = default;

TPhoneCallbacks IShellHost::EntryCallbacks(const IEntryTexts &)
{
    return {};
}

int IShellHost::ShowMessageBox(int icon, const QString &, const QString &text, int buttons)
{
    return ShowMessageBox(icon, text, buttons);
}

QString IShellHost::LastOperationError() const
{
    return {};
}

void IShellHost::ClearLastOperationError() {}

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

QString DefaultSupportUrl()
{
    return QStringLiteral("https://www.kestar.example/en/support");
}

QString SupportUrlOf(const TShellServices &services)
{
    return services.SupportUrl ? services.SupportUrl() : DefaultSupportUrl();
}

void TOptionsModelLink::LoadOptions()
{
    if (!loaded_)
        Reload();
}

void TOptionsModelLink::Reload()
{
    // The keyring's proxy password only when the proxy is in use.
    model_.LoadOptions(TProxyPasswordRead::WhenNeeded);
    loaded_ = true;
}

bool TOptionsModelLink::LoadAllDataAtStartup() const
{
    return model_.Common.LoadAllDataAtStartup;
}

bool TOptionsModelLink::WarnUnsavedChanges() const
{
    return model_.Common.WarnUnsavedChanges;
}

bool TOptionsModelLink::CheckForUpdates() const
{
    return model_.Common.CheckForUpdates;
}

bool TOptionsModelLink::MinimizeToTray() const
{
    return model_.Common.MinimizeToTray;
}

QString TOptionsModelLink::AntivirusPath() const
{
    return ::AntivirusPath;
}

TAntivirusCommand TOptionsModelLink::AntivirusCommand(const QString &dataDir) const
{
    return model_.AntivirusCommand(dataDir);
}

bool TOptionsModelLink::SyncPhoneTime() const
{
    return model_.Common.SyncPhoneTime;
}

bool TOptionsModelLink::ExpandPhoneNode() const
{
    return model_.Common.ExpandPhoneNode;
}

bool TOptionsModelLink::MarkChanged() const
{
    return model_.Common.MarkChanged;
}

void TOptionsModelLink::ApplyOptions()
{
    model_.ApplyOptions();
}

QDialog *TOptionsModelLink::Form() const
{
    if (!form_ && maker_)
        form_ = maker_();
    return form_;
}

QWidget *TOptionsModelLink::OptionsForm() const
{
    return Form();
}

bool TOptionsModelLink::Execute(QWidget *)
{
    QDialog *form = Form();
    return form && form->exec() == QDialog::Accepted;
}

void TImportOptionsLink::LoadFromRegistry(const QString &key)
{
    if (!options_.LoadFromRegistry(key))
        CallLogger.Log("ImportOptions.LoadFromRegistry - a group mapping did not read whole");
}

void TImportOptionsLink::SaveToRegistry(const QString &key)
{
    if (!options_.SaveToRegistry(key))
        CallLogger.Log("ImportOptions.SaveToRegistry - not everything was written");
}
