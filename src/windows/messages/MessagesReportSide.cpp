#include "windows/messages/MessagesReportSide.h"

#include "shell/reports/ReportModuleUnit.h"
#include "windows/messages/MessageExportContext.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

using TMessageSet = QSet<const TMessageData *>;

std::function<bool(const void *item)> MessageSetFilter(TMessageSet messages)
{
    return [messages = std::move(messages)](const void *item) {
        return messages.contains(static_cast<const TMessageData *>(item));
    };
}

TMessageSet MessageSetOf(const QList<const TMessageData *> &messages)
{
    return TMessageSet(messages.begin(), messages.end());
}

} // namespace

bool IsMessagesReport(const void *report)
{
    return report && static_cast<const T_FastReport *>(report)->Report == QLatin1String("RepFrMessages");
}

int MessageReportSortKey(int sortColumn)
{
    switch (sortColumn) {
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return MessageReportKeyDate;
    }
}

void TMessagesReportSide::ReportDataCallback(const void *report, ReportSectionId, TReportSource &source) const
{
    source.Phone = context_.ShownPhone();
    if (!report)
        return;
    if (IsMessagesReport(report)) {
        source.SortKeys = {MessageReportKeyFolder, MessageReportKeyDate};
        // Print and Export give what the window shows: the selection alone
        // would print nothing from the folder page and one message when the
        // list merely has its focused row selected. "Export selected" keeps
        // the selection.
        source.Filter = ShownMessagesFilter();
        return;
    }
    source.SortKeys = {MessageReportSortKey(context_.ListSortColumn())};
    source.Filter = {};
}

void TMessagesReportSide::PrepareMessagesReport(const void *report, ReportSectionId, TReportSource &source) const
{
    source.Phone = context_.ShownPhone();
    if (!report)
        return;
    if (IsMessagesReport(report)) {
        source.SortKeys = {MessageReportKeyFolder, MessageReportKeyDate};
        source.Filter = SelectedMessagesFilter();
        return;
    }
    source.SortKeys = {MessageReportKeyDate};
    source.Filter = {};
}

std::function<bool(const void *item)> TMessagesReportSide::SelectedMessagesFilter() const
{
    return MessageSetFilter(MessageSetOf(context_.SelectedMessages()));
}

std::function<bool(const void *item)> TMessagesReportSide::ShownMessagesFilter() const
{
    if (context_.ShownPage() == 0)
        return [](const void *) { return true; };
    const QList<const TMessageData *> selected = context_.SelectedMessages();
    return MessageSetFilter(MessageSetOf(selected.size() <= 1 ? context_.ListedMessages() : selected));
}

TReportMenusOffered TMessagesReportSide::BuildReportMenus(QMenu *exportMenu, QMenu *exportSelectedMenu,
                                                          QMenu *printMenu,
                                                          const QList<QAction *> &tableExports) const
{
    // The entries outlive a build: each asks the window only while the
    // menu that holds it, a child of the window, is there.
    const auto source = [this](bool selected, const void *report, ReportSectionId section, TReportSource &into) {
        if (selected)
            PrepareMessagesReport(report, section, into);
        else
            ReportDataCallback(report, section, into);
    };
    // Without a report module the menus stay as they are: Export keeps the
    // table exports, "Export selected" and Print have nothing.
    const TReportMenusOffered offered =
        ::BuildReportMenus(exportMenu, {exportMenu, exportSelectedMenu, printMenu}, {rsMessages}, source);
    ShowExportItems(tableExports, {exportMenu, exportSelectedMenu, printMenu});
    return offered;
}
