// The call-log window's side of the reports: its export, print and help
// controls, what it tells the report module, and the counting of a
// contact's events.

#include "windows/calllog/CallsLogUnit.h"

#include "contacts/model/PhonebookEntry.h"
#include "services/log/n7650log.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "shell/SharedDialogs.h"
#include "shell/controls/BarControls.h"
#include "windows/calllog/CallsLogActions.h"
#include "windows/calllog/CallsLogGrid.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>


void TCallsLogForm::HelpButtonClick()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, CallsLogHelpContext);
}

void TCallsLogForm::SupportButtonClick()
{
    OpenURL(SupportUrlOf(host_.Services()));
}

void TCallsLogForm::BuildReportMenus()
{
    // Without a report module the menus stay empty and their controls off.
    const TReportMenusOffered offered = ::BuildReportMenus(
        this, {ExportPopup, MIExpSel, PopupPrint}, {rsCallLog},
        [this](bool selectedOnly, const void *report, ReportSectionId section, TReportSource &source) {
            ReportCallback(selectedOnly, report, section, source);
        });
    // The rules get their own copy of `offered`, as the local one ends with this method. Rules
    // other than these three get no answer here.
    ActionsTable->FollowRules([offered](int rule) -> std::optional<bool> {
        switch (rule) {
        case clrExports: return offered.Exports;
        case clrExportsSelected: return offered.ExportsSelected;
        case clrPrints: return offered.Prints;
        default: return std::nullopt;
        }
    });
}

void TCallsLogForm::ReportCallback(bool selectedOnly, const void *report, int section, TReportSource &source) const
{
    // Set before the check below, so the source gets its phone even when there is no report.
    source.Phone = Phone();
    if (!report)
        return;
    if (section == rsCallLog) {
        source.SortKeys = {5};
        // The filter is stored in the source and may be called after the window is gone; the
        // guarded pointer is then null and no event passes.
        const QPointer<const TCallsLogForm> self(this);
        source.Filter = [self, selectedOnly](const void *item) {
            const auto *event = static_cast<const TLogEventRecord *>(item);
            if (!self || !event)
                return false;
            return selectedOnly ? self->ExportFilterSelected(*event) : self->ExportFilterAll(*event);
        };
    } else if (section == rsContacts) {
        // The summary's contacts part: by its two name keys, unfiltered.
        source.SortKeys = {11, 10};
    }
}

// Compares addresses, so the event must be the log's own object; a copy with the same contents
// does not count as selected.
bool TCallsLogForm::IsEventSelected(const TLogEventRecord &event) const
{
    for (int row : SelectedRows())
        if (Rows->EventAt(row) == &event)
            return true;
    return false;
}

// A selection counts from two rows up. With none or one selected, all events passing the window's
// filter go out; with three selected, just those of the three that pass.
bool TCallsLogForm::ExportFilterAll(const TLogEventRecord &event) const
{
    if (!PassesFilter(event, Settings.Filter, Settings.ShowDeleted))
        return false;
    return SelectedRows().size() < 2 || IsEventSelected(event);
}

// Here one selected row is enough to narrow the export, and with nothing selected no event passes.
bool TCallsLogForm::ExportFilterSelected(const TLogEventRecord &event) const
{
    return PassesFilter(event, Settings.Filter, Settings.ShowDeleted) && IsEventSelected(event);
}

// ---- the reports' counting ----

bool TCallsLogForm::EventMatchesContact(const TSymbianPhonebookEntry *contact, const TLogEventRecord &event) const
{
    const QString key = NumberKey(event.Number);
    const std::optional<qint32> owner = ContactNumbers().ContactIdOf(key);
    // False for a null contact and for a number no contact owns. The match is by the owner's id,
    // so the name shown in the grid plays no part.
    return contact && owner && *owner == contact->ID();
}

// Walks the whole log for one contact and makes a number key per event, so a report over many
// contacts repeats that walk. The window's filter is not applied: events hidden from the grid
// count too. Without a log the result is 0.
int TCallsLogForm::CountContactEvents(const TSymbianPhonebookEntry *contact) const
{
    const T7650Log *log = PhoneLogOf();
    int count = 0;
    for (int i = 0; log && i < log->GetCount(); ++i)
        if (EventMatchesContact(contact, *log->GetEvent(i)))
            ++count;
    return count;
}
