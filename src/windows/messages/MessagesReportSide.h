#pragma once
// The messages window's side of the reports: what it tells the report
// module when a report or a report export of its menus runs (the phone, the
// messages' order and which messages go in), and the building of its
// export, "Export selected" and print menus through the shell's report-menu
// hook, which also decides whether the window's own table exports show.

#include "shell/ReportMenus.h"

#include <QList>

#include <functional>

class IMessageExportContext;
class QAction;
class QMenu;
class TMessageData;

// The message cursor's sort keys: its folder and date fields.
enum : int { MessageReportKeyFolder = 5, MessageReportKeyDate = 3 };

// The cursor's sort key that stands for the list's sort column in the
// reports other than the messages report: column 2 gives key 2, column 4
// key 3, column 5 key 4, any other key 3 (the date).
int MessageReportSortKey(int sortColumn);

class TMessagesReportSide
{
public:
    explicit TMessagesReportSide(IMessageExportContext &context) : context_(context) {}

    // The export and print menus' source: the phone; for the messages
    // report its folder-and-date order and the shown messages, for any
    // other report the key of the list's sort column.
    void ReportDataCallback(const void *report, ReportSectionId section, TReportSource &source) const;
    // The "Export selected" source: the phone; for the messages report its
    // folder-and-date order and the selected messages, for any other report
    // the date order and every message.
    void PrepareMessagesReport(const void *report, ReportSectionId section, TReportSource &source) const;

    // Taken once a run, as the list stands when the run starts. The
    // selected rows' messages:
    std::function<bool(const void *item)> SelectedMessagesFilter() const;
    // Every message on the folder page; on the list page the listed ones
    // while at most one row is selected, else the selected ones.
    std::function<bool(const void *item)> ShownMessagesFilter() const;

    // Fills the three menus through the hook and shows either
    // `tableExports` or the hook's entries; answers whether "Export
    // selected" and Print got entries, for their controls to follow.
    TReportMenusOffered BuildReportMenus(QMenu *exportMenu, QMenu *exportSelectedMenu, QMenu *printMenu,
                                         const QList<QAction *> &tableExports) const;

private:
    // The window must outlive the callbacks it hands out; the menus' owner
    // guards them (see BuildReportMenus).
    IMessageExportContext &context_;
};

// Whether `report`, as the report module hands it to a callback, is the
// messages report.
bool IsMessagesReport(const void *report);
