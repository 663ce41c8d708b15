// The whole-phone read of the main window (ReadAllPhoneData) against the
// simulated agent over a pseudo-terminal: a phone of 2,000 or 10,000
// contacts of five fields, read through the main window's own progress
// callbacks and saved, and side by side in the same run the contacts service
// alone reading the same phone without callbacks, unpaced.
//
// - "max_gap_ms": the longest pause a 10 ms timer saw during the read, that
//   is the longest the event loop waited; it should stay under 50 ms.
// - "ms_per_1000_contacts": the read's time spread over its contacts.
// - "service_ms" and "window_ms": one read of the contacts alone by the
//   service and one whole read through the main window, in turn each
//   iteration; "window_per_service" is their ratio (the window should cost
//   at most a tenth more).
// - "save_ms": the phone's cache write alone, which the read ends with and
//   which runs without serving the event loop: the floor of "max_gap_ms".
//
// BM_PacedWholePhone: the whole-phone read as a user meets it, on the
// platform a user has (xcb; the benchmark starts an X server of its own,
// Xvfb, and runs itself again on it when it is not on one already, and skips
// with a message when none can be started), against a simulated agent that
// paces its line at 921600 baud: 10,000 contacts, 1,000 calendar entries,
// 1,000 short messages and 1,000 log events. Each iteration reads the phone
// once through each registered step alone (the service's own read, with a
// progress that shows nothing) and once through the main window, in turn.
// - "window_per_line": the window's read over the line's time, the line
//   being its busier direction, the replies (target: 1.1).
// - "<step>_per_line": each step alone over its own replies' line time.
// - "window_per_steps": the window's read over the steps alone added up,
//   that is what the window costs over the services.
// Each figure is the median of the iterations' own ratios.
//
// A smoke run (BenchSmoke.h) reads phones of a few entries once each, and
// the paced read in this process, offscreen, with no X server.

#include "../BenchSimulatedPhone.h"
#include "../BenchSmoke.h"
#include "../CountingReader.h"
#include "../LoopGapMeter.h"
#include "../PairedRatio.h"
#include "OnXServer.h"

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarReadSteps.h"
#include "link/phone/ReadAllSteps.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "services/log/LogPhoneService.h"
#include "services/log/LogReadStep.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/messages/MessagesReadStep.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/MainIntf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ZANDREL_BENCH_FILE {

constexpr int kFieldsPerContact = 5;

void BM_ReadAllPhoneData(benchmark::State &state)
{
    const int contacts = BenchSize(int(state.range(0)), 20);
    RegisterContactsService();
    // The contacts' step of the read, as the program registers it at start.
    RegisterContactsReadSteps();
    PhoneSim sim;
    sim.WithPhone([contacts](PhoneDescription &phone) {
        SimContactsGeneration generation;
        generation.count = contacts;
        generation.fieldsPerContact = kFieldsPerContact;
        phone.contacts.Generate(generation);
    });
    if (!sim.Start(0)) {
        state.SkipWithError("the simulated agent did not start");
        return;
    }
    QStringList errors;
    TSymbianPhoneList phones;
    const TShellServices services = BenchShell::QuietServices(phones, errors);
    {
        TMainForm form(services);
        form.show();
        QCoreApplication::processEvents();

        // The phone arrives as the finder hands it over.
        auto *link = new TComReader;
        IPhone *phone = BenchShell::ArriveOnWindow(form, phones, link, sim.SlavePath());
        if (!phone) {
            state.SkipWithError("the simulated phone did not connect");
        } else {
            TLoopGapMeter meter;
            qint64 maxGap = 0;
            QElapsedTimer clock;
            qint64 elapsed = 0;
            qint64 serviceElapsed = 0;
            T7650Phonebook *book = phone->Service<T7650Phonebook>();
            for (auto _ : state) {
                if (book) {
                    clock.start();
                    book->ReadFromPhone(pbPhoneMemory, false);
                    serviceElapsed += clock.elapsed();
                }
                meter.Start();
                clock.start();
                const bool read = form.ReadAllPhoneData(phone, false, true);
                elapsed += clock.elapsed();
                maxGap = std::max(maxGap, meter.Stop());
                if (!read) {
                    const std::string why = ("the read failed: " + errors.join(QLatin1Char('|'))).toStdString();
                    state.SkipWithError(why.c_str());
                    break;
                }
            }
            state.counters["max_gap_ms"] = double(maxGap);
            const double iterations = double(std::max<qint64>(1, state.iterations()));
            state.counters["service_ms"] = double(serviceElapsed) / iterations;
            state.counters["window_ms"] = double(elapsed) / iterations;
            state.counters["window_per_service"] = double(elapsed) / double(std::max<qint64>(1, serviceElapsed));
            clock.start();
            phone->SaveToDisk(true);
            state.counters["save_ms"] = double(clock.elapsed());
            state.counters["ms_per_1000_contacts"] =
                double(elapsed) / double(std::max<qint64>(1, state.iterations())) * 1000.0 / contacts;
        }
        form.close();
    }
    sim.Stop();
}
BENCHMARK(BM_ReadAllPhoneData)->ArgName("contacts")->Arg(2000)->Arg(10000)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond);

// The read of a phone of 10,000 contacts and 2,000 calendar entries through
// the main window: "max_gap_ms" is the longest the event loop waited, the
// hand-over from the contacts' step (and its cache save) to the calendar's
// included.
void BM_ReadAllContactsAndCalendar(benchmark::State &state)
{
    RegisterContactsService();
    RegisterCalendarServices();
    RegisterContactsReadSteps();
    RegisterCalendarReadSteps();
    PhoneSim sim;
    sim.WithPhone([](PhoneDescription &phone) {
        SimContactsGeneration contacts;
        contacts.count = BenchSize(10000, 20);
        contacts.fieldsPerContact = kFieldsPerContact;
        phone.contacts.Generate(contacts);
        SimCalendarGeneration calendar;
        calendar.count = BenchSize(2000, 10);
        phone.calendar.Generate(calendar);
    });
    if (!sim.Start(0)) {
        state.SkipWithError("the simulated agent did not start");
        return;
    }
    QStringList errors;
    TSymbianPhoneList phones;
    const TShellServices services = BenchShell::QuietServices(phones, errors);
    {
        TMainForm form(services);
        form.show();
        QCoreApplication::processEvents();
        auto *link = new TComReader;
        IPhone *phone = BenchShell::ArriveOnWindow(form, phones, link, sim.SlavePath());
        if (!phone) {
            state.SkipWithError("the simulated phone did not connect");
        } else {
            TLoopGapMeter meter;
            qint64 maxGap = 0;
            for (auto _ : state) {
                meter.Start();
                const bool read = form.ReadAllPhoneData(phone, false, true);
                maxGap = std::max(maxGap, meter.Stop());
                if (!read) {
                    const std::string why = ("the read failed: " + errors.join(QLatin1Char('|'))).toStdString();
                    state.SkipWithError(why.c_str());
                    break;
                }
            }
            state.counters["max_gap_ms"] = double(maxGap);
        }
        form.close();
    }
    sim.Stop();
}
BENCHMARK(BM_ReadAllContactsAndCalendar)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond);

// ---- the paced whole-phone read on an X server -----------------------------

constexpr int kPacedBaud = 921600;
const int kPacedContacts = BenchSize(10000, 20);
const int kPacedEntries = BenchSize(1000, 10);
const int kPacedMessages = BenchSize(1000, 10);
const int kPacedLogEvents = BenchSize(1000, 10);
// The run on an X server of its own may take this long at the most.
constexpr int kPacedRunLimitMs = 60 * 60 * 1000;

// A step's read with nothing shown: the service's own work and waits alone.
class TSilentReadProgress final : public IReadAllProgress
{
public:
    TPhoneCallbacks EntryCallbacks(const IEntryTexts &) override { return {}; }
    QString LastErrorText() const override { return {}; }
    void ShowProgress(bool) override {}
    void HideProgress() override {}
    void LockProgress(bool) override {}
    void SetOverall(const QString &, int, int) override {}
    void ShowCurrent(bool) override {}
    void SetCurrent(const QString &, int, int) override {}
    void BeginFolderScan() override {}
    void ShowFolderScan(const QString &, int, int) override {}
    void EndFolderScan() override {}
    void ShowWait(const QString &, bool) override {}
    void SetWaitText(const QString &) override {}
    void HideWait() override {}
    void ServeEvents() override {}
    bool Stopped() override { return false; }
    void ClearStop() override {}
    void Tell(const QString &) override {}
};

std::string StepName(int step)
{
    switch (step) {
    case rasContacts: return "contacts";
    case rasCalendar: return "calendar";
    case rasToDo: return "todo";
    case rasLog: return "log";
    case rasApplications: return "applications";
    case rasFolders: return "folders";
    case rasProfiles: return "profiles";
    case rasMessages: return "messages";
    default: return "step" + std::to_string(step);
    }
}

SimMessageEntry PacedSms(int i)
{
    SimMessageEntry sms;
    sms.id = quint32(0x200000 + i);
    sms.parent = quint32(msgInboxId);
    sms.entryType = 0x10000F6A;
    sms.mtm = 0x1000102C;
    sms.date = QDateTime(QDate(2008, 3, 1), QTime(8, 0)).addSecs(qint64(i) * 60);
    sms.from = QStringLiteral("+3584012%1").arg(i, 5, 10, QLatin1Char('0'));
    sms.details = sms.from;
    sms.body = QStringLiteral("Message %1: see you at the station at %2").arg(i).arg(8 + i % 10);
    return sms;
}

void ReadPacedWholePhone(benchmark::State &state)
{
    RegisterContactsService();
    RegisterCalendarServices();
    RegisterLogService();
    RegisterMessagesService();
    RegisterContactsReadSteps();
    RegisterCalendarReadSteps();
    RegisterLogReadSteps();
    RegisterMessagesReadSteps();
    PhoneSim sim;
    sim.WithPhone([](PhoneDescription &phone) {
        SimContactsGeneration contacts;
        contacts.count = kPacedContacts;
        contacts.fieldsPerContact = kFieldsPerContact;
        phone.contacts.Generate(contacts);
        SimCalendarGeneration calendar;
        calendar.count = kPacedEntries;
        phone.calendar.Generate(calendar);
        phone.logs.events = SimLog::Generate(kPacedLogEvents, QDateTime(QDate(2008, 3, 1), QTime(8, 0)));
        for (int i = 0; i < kPacedMessages; ++i)
            phone.messages.Add(PacedSms(i));
        phone.messages.Reindex();
    });
    sim.SetBaudRate(kPacedBaud);
    if (!sim.Start(0)) {
        state.SkipWithError("the simulated agent did not start");
        return;
    }
    QStringList errors;
    TSymbianPhoneList phones;
    const TShellServices services = BenchShell::QuietServices(phones, errors);
    {
        TMainForm form(services);
        form.resize(1280, 900);
        form.show();
        QCoreApplication::processEvents();
        auto *link = new TCountingReader;
        IPhone *phone = BenchShell::ArriveOnWindow(form, phones, link, sim.SlavePath());
        if (!phone) {
            state.SkipWithError("the simulated phone did not connect");
        } else {
            const auto lineMs = [](qint64 bytes) { return double(bytes) * 10.0 * 1000.0 / kPacedBaud; };
            std::vector<double> windowPerLine, windowPerSteps, windowMs, lineOfWindowMs;
            std::map<std::string, std::vector<double>> stepPerLine;
            TSilentReadProgress silent;
            for (auto _ : state) {
                double stepsMs = 0;
                for (const auto &[number, step] : ReadAllSteps()) {
                    if (!step.Read || (step.Applies && !step.Applies(phone)))
                        continue;
                    const qint64 before = link->ReplyBytes;
                    QElapsedTimer clock;
                    clock.start();
                    step.Read(silent, phone);
                    const double ms = double(clock.nsecsElapsed()) / 1e6;
                    stepsMs += ms;
                    const double line = lineMs(link->ReplyBytes - before);
                    if (line > 0)
                        stepPerLine[StepName(number)].push_back(ms / line);
                }
                const qint64 before = link->ReplyBytes;
                QElapsedTimer clock;
                clock.start();
                const bool read = form.ReadAllPhoneData(phone, false, true);
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                state.SetIterationTime(ms / 1000.0);
                if (!read) {
                    const std::string why = ("the read failed: " + errors.join(QLatin1Char('|'))).toStdString();
                    state.SkipWithError(why.c_str());
                    break;
                }
                const double line = lineMs(link->ReplyBytes - before);
                windowMs.push_back(ms);
                lineOfWindowMs.push_back(line);
                windowPerLine.push_back(line > 0 ? ms / line : 0);
                windowPerSteps.push_back(stepsMs > 0 ? ms / stepsMs : 0);
            }
            state.counters["window_ms"] = BenchPairs::Median(windowMs);
            state.counters["line_ms"] = BenchPairs::Median(lineOfWindowMs);
            state.counters["window_per_line"] = BenchPairs::Median(windowPerLine);
            state.counters["window_per_steps"] = BenchPairs::Median(windowPerSteps);
            for (const auto &[name, ratios] : stepPerLine)
                state.counters[name + "_per_line"] = BenchPairs::Median(ratios);
        }
        form.close();
    }
    sim.Stop();
}

void BM_PacedWholePhone(benchmark::State &state)
{
    // A smoke run proves the read itself, offscreen: the run on an X server
    // of its own is there for what it measures.
    if (BenchShell::OnXServer() || BenchSize(false, true))
        ReadPacedWholePhone(state);
    else
        BenchShell::RunOnVirtualXServer(state, QStringLiteral("BM_PacedWholePhone"), kPacedRunLimitMs);
}
BENCHMARK(BM_PacedWholePhone)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
