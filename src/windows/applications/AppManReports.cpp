// The applications window's side of the reports: its export, print, help
// and web-support controls and the row menu, and which applications the
// report module takes.

#include "windows/applications/AppManUnit.h"

#include "services/applications/AppsList.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "shell/controls/BarControls.h"
#include "windows/applications/AppManHelp.h"
#include "windows/applications/AppsRows.h"

#include <QItemSelectionModel>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

void TAppManForm::HelpButtonClick()
{
    // The hook can be unset, and the button then does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, AppManHelpContext);
}

void TAppManForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}

// Runs again whenever OnPhoneChanged reports another phone, so the menus and their rules follow
// the phone now shown.
void TAppManForm::BuildReportMenus()
{
    // Without a report module the menus stay empty and their controls off.
    const TReportMenusOffered offered = ::BuildReportMenus(
        this, {ExportPopup, MIExpSel, PopupPrint}, {rsApplications},
        [this](bool selectedOnly, const void *report, ReportSectionId section, TReportSource &source) {
            ReportCallback(selectedOnly, report, section, source);
        });
    // Only the three report rules are answered here, from a copy of what was offered. An empty
    // answer marks a rule this call does not decide; reading, running and installing are answered
    // in UpdateActions.
    ActionsTable->FollowRules([offered](int rule) -> std::optional<bool> {
        switch (rule) {
        case amrExports: return offered.Exports;
        case amrExportsSelected: return offered.ExportsSelected;
        case amrPrints: return offered.Prints;
        default: return std::nullopt;
        }
    });
}

void TAppManForm::ReportCallback(bool selectedOnly, const void *report, int section, TReportSource &source) const
{
    source.Phone = Phone();
    source.SortKeys.clear();
    // Without a report, or for another section, the source gets the phone and no sort keys, and
    // its filter is left as it came.
    if (!report || section != rsApplications)
        return;
    // The filter is kept by the report source and can outlive the window. Once the window is
    // destroyed the guarded pointer is null and the filter refuses what it is asked about.
    const QPointer<const TAppManForm> self(this);
    source.Filter = [self, selectedOnly](const void *item) {
        const auto *application = static_cast<const TOneApplication *>(item);
        if (!self || !application)
            return false;
        return selectedOnly ? self->AcceptSelectedForExport(*application) : self->AcceptForExport(*application);
    };
}

QModelIndexList TAppManForm::SelectedRows() const
{
    return AppsList->selectionModel()->selectedRows();
}

// The rows hold copies made by FillList, so the match goes by title and not by address.
bool TAppManForm::IsApplicationSelected(const TOneApplication &application) const
{
    for (const QModelIndex &index : SelectedRows())
        if (Rows->Row(index.row()).Application.Title == application.Title)
            return true;
    return false;
}

// One focused row is usually selected too and is not meant as a choice: with 0 or 1 rows selected,
// whatever the filter admits is taken, and from 2 rows on only the selected applications are.
bool TAppManForm::AcceptForExport(const TOneApplication &application) const
{
    if (!ApplicationPassesFilter(application, AppFilter))
        return false;
    return SelectedRows().size() < 2 || IsApplicationSelected(application);
}

bool TAppManForm::AcceptSelectedForExport(const TOneApplication &application) const
{
    return ApplicationPassesFilter(application, AppFilter) && IsApplicationSelected(application);
}
