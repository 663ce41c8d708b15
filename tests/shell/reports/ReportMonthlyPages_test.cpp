// The calendar's monthly report laid out on pages, fed by a stand-in of the
// calendar window's side: February 2024 with seven entries on one day.

#include "shell/reports/ReportModuleUnit.h"

#include "exchange/reports/FastExportFunctions.h"
#include "exchange/reports/FastExportSections.h"
#include "shell/FileDialogs.h"
#include "support/Golden.h"
#include "support/TestText.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Answers each question with a refusal and keeps the errors alone, as preparing pages for the
// preview should ask nothing and fail nowhere.
struct TMonthlyTestHost : IReportModuleHost
{
    QStringList Errors;
    void BeginBusy() override {}
    void EndBusy() override {}
    void ShowWait(const QString &) override {}
    void HideWait() override {}
    QString AskFileName(TFileDialogSetup &) override { return {}; }
    int AskOverwrite(const QString &, const QString &) override { return QMessageBox::Cancel; }
    void ShowError(const QString &text) override { Errors.append(text); }
    bool OpenFile(const QString &) override { return true; }
    TStructuredDelimiters Delimiters() override { return {}; }
};

struct TMonthlyTestEntry
{
    QString Text;
    int Kind;
    QTime Start;
    QTime End;
};

// As the calendar window answers: the grid starts on the Sunday a week
// before the Sunday that precedes the base date.
struct TMonthlyTestSide : IReportCalendarSide
{
    // A Wednesday. The grid, the title and IsCurMonth are all worked out from this date.
    QDate Base{2024, 2, 14};
    QDate First;
    QMap<QDate, QList<TMonthlyTestEntry>> Entries;
    // The entries of the day being laid out. ReportDayData replaces them and Value reads them, so
    // values are right only for the day reported last.
    QList<TMonthlyTestEntry> Day;

    void PrepareMonthlyReport() override
    {
        // dayOfWeek() counts Monday as 1, so for Wednesday 14 February this goes back 3 + 7 = 10
        // days to Sunday 4 February. It must run before ReportDayData, which counts its days from
        // First.
        First = Base.addDays(-(Base.dayOfWeek() + 7));
        // 35 days after 4 February 2024 is 10 March, as the year has a 29 February; hence
        // "February 2024 - March 2024" as the title.
        const QDate last = First.addDays(35);
        ReportScriptHost()->SetVariable(S("Title"), S("%1 %2 - %3 %4")
                                                        .arg(GetMonthName(First.month()))
                                                        .arg(First.year())
                                                        .arg(GetMonthName(last.month()))
                                                        .arg(last.year()));
    }
    void ReportDayData(int index) override
    {
        IReportScriptHost &host = *ReportScriptHost();
        // Index 0 is 4 February, so the busy 14 February is index 10 and Leap day is index 25.
        const QDate date = First.addDays(index);
        Day = Entries.value(date);
        // Taken from the whole list before it is cut: 7 > 5 is true, whereas after the cut 5 > 5
        // would be false and "Continue ..." would never appear.
        host.SetVariable(S("MuchEvents"), Day.size() > 5);
        if (host.Variable(S("LimitInDay")).toBool())
            Day = Day.mid(0, 5);
        // Set after the cut, so that the records asked for are those Day still holds.
        host.SetRecordCount(S("DS_MonthlyDates"), int(Day.size()));
        host.SetVariable(S("MonthDay"), date.day());
        host.SetVariable(S("IsCurMonth"), date.month() == Base.month());
        host.SetVariable(S("CurMonth"), date.month());
    }
    QVariant Value(int record, const QString &field) const
    {
        // value() gives an empty entry for a record outside the list, where at() would not be
        // allowed.
        const TMonthlyTestEntry entry = Day.value(record);
        if (field == QLatin1String("EntryText"))
            return entry.Text;
        if (field == QLatin1String("Kind"))
            return entry.Kind;
        if (field == QLatin1String("Time"))
            return entry.Start;
        if (field == QLatin1String("EndTime"))
            return entry.End;
        return QString();
    }
};

TEST(ReportMonthlyPages, FebruaryWithSevenEntriesOnOneDay)
{
    // Month names and times are compared as text, so the locale is fixed for the process and does
    // not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFastExportersList cursors;
    RegisterFastExporters(cursors);
    TMonthlyTestHost host;
    TReportModule module(false);
    module.SetCursors(cursors);
    module.Host = &host;
    TMonthlyTestSide side;
    QList<TMonthlyTestEntry> busy;
    // Hours 8 to 14 make seven entries, two more than a day shows.
    for (int hour = 8; hour < 15; ++hour)
        busy.append({S("Talk %1").arg(hour), 0, QTime(hour, 0), QTime(hour, 45)});
    busy[1].Kind = 5; // an all-day event shows no times
    side.Entries.insert(QDate(2024, 2, 14), busy);
    side.Entries.insert(QDate(2024, 2, 29), {{S("Leap day"), 1, QTime(0, 0), QTime(0, 0)}});
    SetReportCalendarSide(&side);
    // The side is a local object behind a global pointer; the guard clears it even when an ASSERT
    // below leaves the test early.
    const auto unset = qScopeGuard([] { SetReportCalendarSide(nullptr); });
    // The name must be the one ReportDayData passes to SetRecordCount, since that count decides
    // which records are read through this function.
    module.RegisterWindowDataset(S("DS_MonthlyDates"),
                                 [&side](int record, const QString &field) { return side.Value(record, field); });

    T_FastReport monthly;
    monthly.Report = S("RepFrCalMonthly");
    monthly.Caption = S("Calendar");
    T_FastFillerInfo preview;
    preview.Kind = okPreview;
    module.PrepareReports(preview, {monthly}, {});

    EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join(S("; ")).toStdString();
    EXPECT_EQ(ReportScriptHost(), nullptr) << "only while preparing";
    ASSERT_EQ(module.PreparedPages.Pages.size(), 1);
    const QStringList texts = module.PreparedPages.PageTexts(0);
    EXPECT_TRUE(texts.contains(S("February 2024 - March 2024")));
    // Once on the whole page: 14 February is the one day with more than five entries.
    EXPECT_EQ(texts.count(S("Continue ...")), 1);
    EXPECT_TRUE(texts.contains(S("08:00-08:45 Meeting: Talk 8")));
    EXPECT_TRUE(texts.contains(S("All day event: Talk 9")));
    EXPECT_TRUE(texts.contains(S("Memo: Leap day")));
    // Talk 8 to Talk 12 are the five that fit; Talk 13 is the sixth and is cut, while the line
    // below checks that the fifth is kept.
    EXPECT_FALSE(texts.contains(S("13:00-13:45 Meeting: Talk 13"))) << "five to a day";
    EXPECT_TRUE(texts.contains(S("12:00-12:45 Meeting: Talk 12")));
    const GoldenCase golden{TestDataPath(S("shell/reports/pages/monthly.txt")), S("monthly.txt")};
    // The checks above name what matters; the golden file then holds the whole page dump, so a
    // shift in the layout shows too.
    EXPECT_TRUE(MatchesGoldenFile(golden, module.PreparedPages.Dump().toUtf8(), GoldenForm::Text));
}

} // namespace
