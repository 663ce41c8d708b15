// The main window's interfaces: out-of-line destructors, the built-in
// addresses and the link to the options model.

#include "shell/MainIntf.h"

#include "options/OptionsModel.h"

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
