// The main window's update check.
//
// The program never replaces its own files. A self-update would download
// code from the network and run it with the user's rights; on Linux the
// program comes from a package or a build, which is also the way to update
// it. So the check only reads the small information file on the maker's web
// server (UpdateCheck.h) and, when it names a newer version, offers to open
// the page that has it. The reply is handled from the event loop, so the
// window stays responsive while the server answers.

#include "shell/Main.h"

#include "link/core/TraceLog.h"
#include "options/OptionsModel.h"
#include "shell/UpdateCheck.h"
#include "shell/WebProxy.h"

#include <QMessageBox>
#include <QScopeGuard>

#include <exception>

namespace {

QString BaseAddress(const TShellServices &services)
{
    return services.BaseUrl ? services.BaseUrl() : DefaultBaseUrl();
}

} // namespace

void TMainForm::CheckForUpdates()
{
    // A reseller's build points to the maker's site instead; a check the
    // user started goes on as it is.
    if (resellerBuild_ || ZDLWebUpdate->Running())
        return;
    SilentUpdateCheck = true;
    bool wanted = false;
    try {
        wanted = services_.Options && services_.Options->CheckForUpdates();
    } catch (const std::exception &) {
        wanted = false;
    }
    if (!wanted) {
        SilentUpdateCheck = false;
        return;
    }
    // Without a network the request fails at once, and silently: no
    // separate offline test is needed.
    ZDLWebUpdate->SetProxy(WebProxy(OptionsModel().ProxySettings()));
    ZDLWebUpdate->Start(BaseAddress(services_));
}

void TMainForm::CheckUpdateButtonClick()
{
    if (resellerBuild_) {
        OpenAddress(BaseAddress(services_));
        return;
    }
    // A running automatic check gives way to this one, which reports.
    SilentUpdateCheck = false;
    ZDLWebUpdate->SetProxy(WebProxy(OptionsModel().ProxySettings()));
    ZDLWebUpdate->Start(BaseAddress(services_));
}

void TMainForm::ZDLWebUpdateStatus(const QString &, int code, int)
{
    if ((code == 2 || code == 4) && !SilentUpdateCheck)
        ShowMessageBox(QMessageBox::Information, tr("No new version available"), QMessageBox::Ok);
}

void TMainForm::ZDLWebUpdateFinished(int outcome)
{
    const auto done = qScopeGuard([this] { SilentUpdateCheck = false; });
    switch (TUpdateCheck::TOutcome(outcome)) {
    case TUpdateCheck::NewVersion: {
        const TUpdateInfo info = ZDLWebUpdate->Info;
        CallLogger.Log(QStringLiteral("Update - %1").arg(info.Version.toString()));
        const int answer = ShowMessageBox(
            QMessageBox::Question,
            tr("Version %1 of the program is available. Do you want to open its web page?")
                .arg(info.Version.toString()),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            OpenAddress(info.Page.toString());
        break;
    }
    case TUpdateCheck::NotFound:
        ZDLWebUpdateStatus(tr("Update control file not found"), 2, 0);
        break;
    case TUpdateCheck::NoNewVersion:
        ZDLWebUpdateStatus(tr("No new version found"), 4, 0);
        break;
    case TUpdateCheck::Failed:
        CallLogger.Log(QStringLiteral("Update - %1").arg(ZDLWebUpdate->ErrorText));
        if (!SilentUpdateCheck)
            ShowError(tr("Error checking for update: ") + ZDLWebUpdate->ErrorText);
        break;
    }
}
