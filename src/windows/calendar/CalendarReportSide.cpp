/*
 * Joins the calendar window to the monthly report in both directions. One object answers the
 * report's questions about the calendar, the filter and the current date from the form, and passes
 * the report module's calls on to the monthly report it owns. It registers a dataset under a fixed
 * name while it lives, so the form must outlive it.
 */
#include "windows/calendar/CalendarReportSide.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "services/calendar/CalendarPhoneService.h"
#include "shell/ShellHost.h"
#include "shell/reports/ReportModuleUnit.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarMonthlyReport.h"

#include <QMessageBox>

namespace {

class TCalendarFormReportSide : public ICalendarReportContext, public IReportCalendarSide
{
public:
    // The monthly report reads the window's day cells through its own user
    // dataset, which lives as long as the window.
    explicit TCalendarFormReportSide(TCalendarForm &form) : Form(form), Report(*this)
    {
        // The callback holds this object's address, which is why the destructor has to remove the
        // dataset under the same name.
        ProgramReportModule().RegisterWindowDataset(
            QString::fromLatin1(MonthlyDataSetName),
            [this](int record, const QString &field) { return Report.DS_MonthlyDatesGetValue(field, record); });
    }
    ~TCalendarFormReportSide() override
    {
        ProgramReportModule().RemoveWindowDataset(QString::fromLatin1(MonthlyDataSetName));
    }

    TSymbianCalendar *ReportCalendar() const override { return Form.ShownCalendar(); }
    TSymbianCalendar *ReportToDoList() const override
    {
        IPhone *phone = Form.EntryPhone();
        // With no phone, or one using the new calendar commands, the tasks are looked for in the
        // shown calendar; other phones have a separate to-do list.
        if (!phone || UsesNewCalendarCommands(phone->GetModelNumber()))
            return Form.ShownCalendar();
        return PhoneToDo(*phone);
    }
    bool EntryInReport(T7650CalendarBasicEntry &entry) const override { return Form.IsEntryInReport(entry); }
    bool PlannerShown() const override { return Form.ShownPage() == 1; }
    QDate ReportCurrentDate() const override { return Form.CurrentDate(); }
    bool AskReport(const QString &text) override
    {
        return Form.Host().ShowMessageBox(QMessageBox::Question, text, int(QMessageBox::Yes | QMessageBox::No))
               == QMessageBox::Yes;
    }

    void PrepareMonthlyReport() override { Report.PrepareMonthlyReport(); }
    void ReportDayData(int dayNumber) override { Report.ReportDayData(dayNumber); }

private:
    TCalendarForm &Form;
    TCalendarMonthlyReport Report;
};

} // namespace

std::unique_ptr<IReportCalendarSide> MakeCalendarReportSide(TCalendarForm &form)
{
    return std::make_unique<TCalendarFormReportSide>(form);
}
