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

void TAppManForm::CreateReportMenus()
{
    ExportPopup = new QMenu(this);
    ExportPopup->setObjectName(QStringLiteral("ExportPopup"));
    PopupPrint = new QMenu(this);
    PopupPrint->setObjectName(QStringLiteral("PopupPrint"));
    BtnExport = AddMenuButton(MainToolBar, "BtnExport", tr("Export"), ExportPopup);
    BtnPrint = AddMenuButton(MainToolBar, "BtnPrint", tr("Print"), PopupPrint);

    PopupList = new QMenu(this);
    PopupList->setObjectName(QStringLiteral("PopupList"));
    // Kept hidden: the phone agent cannot send one application's icon alone.
    MenuItemReadIcon = PopupList->addAction(tr("Read icon"));
    MenuItemReadIcon->setObjectName(QStringLiteral("MenuItemReadIcon"));
    MenuItemReadIcon->setVisible(false);
    PopupList->addSeparator();
    MenuItemListRun = PopupList->addAction(tr("Run"), this, &TAppManForm::DefaultRun);
    MIExpSel = PopupList->addMenu(tr("Export selected"));
    MIExpSel->menuAction()->setObjectName(QStringLiteral("MIExpSel"));
    AppsList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AppsList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupList->popup(AppsList->viewport()->mapToGlobal(at)); });

    ToolButton6 = new QAction(tr("Help"), this);
    ToolButton6->setObjectName(QStringLiteral("ToolButton6"));
    connect(ToolButton6, &QAction::triggered, this, [this] {
        if (TWMessageForm::HelpHook)
            TWMessageForm::HelpHook(this, AppManHelpContext);
    });
    AddCommandButton(MainToolBar, "ToolButton6", ToolButton6)->setAccessibleName(tr("Help"));
    ToolButton7 = new QAction(tr("Web support"), this);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    connect(ToolButton7, &QAction::triggered, this, [this] {
        const TShellServices &services = host_.Services();
        OpenURL(SupportUrlOf(services));
    });
    AddCommandButton(MainToolBar, "ToolButton7", ToolButton7)->setAccessibleName(tr("Web support"));
}

void TAppManForm::BuildReportMenus()
{
    // Without a report module the menus stay empty and their controls off.
    const QList<ReportSectionId> sections{rsApplications};
    const QPointer<TAppManForm> self(this);
    auto callback = [self](bool selectedOnly) -> ::ReportCallback {
        return [self, selectedOnly](const void *report, ReportSectionId section, TReportSource &source) {
            if (self)
                self->ReportCallback(selectedOnly, report, section, source);
        };
    };
    BtnExport->setEnabled(BuildExportMenu(ExportPopup, sections, 3, ExportMenuModes, callback(false)));
    MIExpSel->setEnabled(BuildExportMenu(MIExpSel, sections, 3, ExportMenuModes, callback(true)));
    BtnPrint->setEnabled(BuildExportMenu(PopupPrint, sections, 3, PrintMenuModes, callback(false)));
}

void TAppManForm::ReportCallback(bool selectedOnly, const void *report, int section, TReportSource &source) const
{
    source.Phone = Phone();
    source.SortKeys.clear();
    if (!report || section != rsApplications)
        return;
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

bool TAppManForm::IsApplicationSelected(const TOneApplication &application) const
{
    for (const QModelIndex &index : SelectedRows())
        if (Rows->Row(index.row()).Application.Title == application.Title)
            return true;
    return false;
}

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
