/*
 * Runs the Notes import and export for a calendar window by giving TCalendarLotusExchange an
 * adapter as its context. The adapter passes the exchange's requests on to the form and to the
 * shell host, and brackets the work with BeginLotusWork and EndLotusWork, which must be called in
 * pairs with the same busy value. The form may go away during a run, so each use of it is guarded.
 */
#include "windows/calendar/CalendarLotusCommands.h"

#include "link/phone/ReadAllSteps.h"
#include "services/calendar/model/Calendar.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"
#include "exchange/notes/CalendarLotusExchange.h"
#include "windows/calendar/ImportChoose.h"

#include <QMessageBox>
#include <QPointer>

namespace {

// The calendar window as the exchange sees it.
class TCalendarLotusWindow : public ICalendarLotusContext
{
public:
    explicit TCalendarLotusWindow(TCalendarForm &form) : Form(&form), Host(form.Host()) {}

    TSymbianCalendar *LotusTarget() const override { return Form ? Form->ShownCalendar() : nullptr; }
    int ChooseFromList(const QStringList &names) override { return ::ChooseFromList(Form, names); }

    void BeginLotusWork(bool busy) override
    {
        // The host may have no progress window. Where there is one, an earlier stop request is
        // cleared first, or LotusStopped would end the new run at once.
        if (IReadAllProgress *progress = Host.ProgressWindow()) {
            progress->ClearStop();
            progress->SetOverall(QString(), 0, 0);
            progress->ShowProgress(false);
        }
        if (Form)
            Form->BeginListUpdate();
        if (busy)
            Host.BeginBusy(false);
    }

    void EndLotusWork(bool busy) override
    {
        // Updates held since BeginLotusWork are released before the list and planner are filled
        // from the changed entries.
        if (Form) {
            Form->EndListUpdate();
            Form->RefillList();
            Form->RefreshPlanner();
        }
        if (busy)
            Host.EndBusy();
        if (IReadAllProgress *progress = Host.ProgressWindow())
            progress->HideProgress();
        Host.Tree().viewport()->update();
    }

    void ShowLotusProgress(const QString &text, int position, int maximum) override
    {
        if (IReadAllProgress *progress = Host.ProgressWindow())
            progress->SetOverall(text, position, maximum);
    }

    bool LotusStopped() const override
    {
        IReadAllProgress *progress = Host.ProgressWindow();
        return progress && progress->Stopped();
    }

    void Inform(const QString &text) override { Host.ShowMessageBox(QMessageBox::Information, text, QMessageBox::Ok); }
    void ShowLotusError(const QString &text) override
    {
        Host.ShowMessageBox(QMessageBox::Critical, text, QMessageBox::Ok);
    }
    void RefreshLotusStates() override
    {
        if (Form)
            Form->RefreshStates();
    }

private:
    // Turns null when the form is destroyed, which makes LotusTarget return null too. The host is
    // kept separately so that messages and the busy state still work then.
    QPointer<TCalendarForm> Form;
    IShellHost &Host;
};

} // namespace

void CalendarLotusImportExecute(TCalendarForm &form, bool nextMonth)
{
    // The exchange works through the context and storage, so both are declared before it and
    // destroyed after it.
    TCalendarLotusWindow context(form);
    TLotusStorage storage;
    TCalendarLotusExchange exchange(context, storage);
    if (nextMonth)
        exchange.ImportNextMonth();
    else
        exchange.ImportAll();
}

void CalendarLotusExportExecute(TCalendarForm &form)
{
    TCalendarLotusWindow context(form);
    TLotusStorage storage;
    TCalendarLotusExchange exchange(context, storage);
    exchange.Export();
}
