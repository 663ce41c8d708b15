#pragma once
// The messages window's exports as the window carries them: its answer to
// IMessageExportContext, the table exports behind the ten items of its
// Export menu, and its side of the reports with the Export, "Export
// selected" and Print menus. Made with the window, gone with it.

#include "windows/messages/MessageExportContext.h"

#include <memory>

class TMessagesForm;
class TMessageTableExport;
class TMessagesReportSide;

class TMessagesFormExport final : public IMessageExportContext
{
public:
    // The window's actions exist already; its table gives the export items
    // and the Export and Print buttons their commands and menus.
    TMessagesFormExport(TMessagesForm &form, IShellHost &host);
    ~TMessagesFormExport() override;
    TMessagesFormExport(const TMessagesFormExport &) = delete;
    TMessagesFormExport &operator=(const TMessagesFormExport &) = delete;

    // The three menus anew through the report-menu hook; then the table
    // exports or the hook's entries show.
    void BuildReportMenus();

    TMessageTableExport &TableExport() const { return *tableExport_; }
    TMessagesReportSide &ReportSide() const { return *reportSide_; }

    IShellHost &Shell() const override { return host_; }
    QWidget *DialogParent() const override;
    IPhone *ShownPhone() const override;
    int ShownPage() const override;
    QList<const TMessageData *> ListedMessages() const override;
    QList<const TMessageData *> ShownMessages() const override;
    QList<const TMessageData *> SelectedMessages() const override;
    int ListSortColumn() const override;
    const TMessageData *CurrentFolder() const override;
    void UpdateCommands() override;

private:
    TMessagesForm &form_;
    IShellHost &host_;
    std::unique_ptr<TMessageTableExport> tableExport_;
    std::unique_ptr<TMessagesReportSide> reportSide_;
};
