#pragma once
// The calendar window's benchmarks stand on one rig: the real main window
// over a stored S60 phone whose calendar holds generated entries, showing
// the calendar window.

#include "BenchShell.h"

#include "link/core/DateTimeValue.h"
#include "services/calendar/model/CalendarEntry.h"
#include "services/calendar/CalendarPhoneService.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarEventsModel.h"

#include <QDate>
#include <QDir>
#include <QTime>

#include <functional>
#include <memory>

namespace BenchCalendar {

// Entry `i` of a generated calendar: meetings, memos, anniversaries and tasks
// by turns, scattered over two years from a year ago, subjects in Latin,
// Cyrillic and Chinese script (so that sorting meets all three), one in seven
// with a location and, with `repeating`, one in three repeating.
inline std::unique_ptr<T7650CalendarBasicEntry> MakeEntry(TSymbianCalendar &calendar, int i, bool repeating)
{
    static const char16_t *const subjects[] = {u"Meeting %1", u"Встреча %1", u"会议 %1"};
    const int kinds[] = {cekMeeting, cekMemo, cekAnniversary, cekTask};
    auto entry = calendar.CreateEntryByKind(kinds[i % 4]);
    const QDate day = QDate::currentDate().addYears(-1).addDays((i * 7919) % 730);
    entry->SetText(QString::fromUtf16(subjects[i % 3]).arg(i));
    entry->SetStartDate(EncodeDateTime(day, QTime(8 + i % 10, 0)));
    entry->SetEndDate(EncodeDateTime(day, QTime(9 + i % 10, 0)));
    entry->IsRepeating = repeating && i % 3 == 0;
    if (i % 7 == 0)
        entry->Location = QStringLiteral("Room %1").arg(i % 40);
    return entry;
}

// The main window showing the calendar window of a phone with `count`
// generated entries. Its data folder is removed again at the end.
// `adjust` changes the shell's services first (how a question is answered).
class TCalendarWindowRig
{
public:
    TCalendarWindowRig(const QString &imei, int count, bool repeating,
                       const std::function<void(TShellServices &)> &adjust = nullptr)
        : imei_(imei)
    {
        RegisterCalendarServices();
        RegisterCalendarWindow();
        TSymbianPhone *phone = BenchShell::AddStoredPhone(phones_, imei);
        phone_ = phone;
        calendar_ = phone ? PhoneCalendar(*phone) : nullptr;
        if (!calendar_)
            return;
        calendar_->DisableControls();
        for (int i = 0; i < count; ++i)
            calendar_->AddEntry(MakeEntry(*calendar_, i, repeating));
        calendar_->EnableControls();
        phone->SetDataLoaded();

        window_ = std::make_unique<BenchShell::TBenchMainWindow>(phones_, adjust);
        if (!window_->ShowNode(phone->Nodes().CalendarNode) || !CalendarForm)
            return;
        // A big calendar lists its entries in a pass after the window's
        // first frame.
        ok_ = BenchShell::ServeUntil([this] {
            return !CalendarForm || CalendarForm->EventsModel()->rowCount() == calendar_->GetCount();
        }) && CalendarForm;
    }
    ~TCalendarWindowRig()
    {
        window_.reset();
        QDir(PhoneDataFolder::PathOf(imei_)).removeRecursively();
    }

    bool Ok() const { return ok_; }
    TCalendarForm &Window() const { return *CalendarForm; }
    TSymbianCalendar &Calendar() const { return *calendar_; }
    TSymbianPhone &Phone() const { return *phone_; }
    TMainForm &Form() const { return window_->Form(); }

private:
    QString imei_;
    BenchShell::TStoredPhones phones_;
    std::unique_ptr<BenchShell::TBenchMainWindow> window_;
    TSymbianPhone *phone_ = nullptr;
    TSymbianCalendar *calendar_ = nullptr;
    bool ok_ = false;
};

} // namespace BenchCalendar
