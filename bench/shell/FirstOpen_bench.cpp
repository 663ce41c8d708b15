// The first opening of each big section window, as a user meets it: the
// program starts with a big phone stored (10,000 contacts, 5,000 messages in
// the Inbox, 2,000 calendar entries, 10,000 log events, read once from the
// simulated agent and saved, as a real phone would have been), and once its
// data are loaded a click on a section's tree node opens that section's
// window for the first time, coming from the phone's own page. Every opening
// is measured in a process of its own on an X server (an Xvfb of the
// benchmark's own when it is not on one), the platform a user has: in one
// process the fonts, the style's polish and the pictures a window loads are
// ready from the second window on, and only a new process pays for them.
//
// - "<section>_max_gap_ms": the longest the event loop waited from the click
//   until the window shows all its rows and has settled (its slices and
//   deferred work done), median of the iterations; the limit is 50 ms.
//   "<section>_worst_gap_ms": the longest of those gaps over the iterations.
// - "<section>_filled_ms": from the click until the window's list holds
//   every row, median of the iterations.
//
// "inbox_from_folders" is the Inbox reached as a user of the real window
// mostly reaches it: the messaging node first, whose folder page the
// messages window shows, then the Inbox, in that same window reused (its
// list filled in the click's pass, not after a first frame).
// ZANDREL_FIRSTOPEN_ONLY names the openings to measure (comma-separated)
// when not all are wanted.
//
// BM_FirstOpenWithBridge opens them the same way with Qt's accessibility
// bridge on and a client listening on the accessibility bus, as on a desktop
// with a screen reader: the bridge builds an accessible object for what each
// event names and sends the event on.
//
// Storing the phone takes a minute or two. ZANDREL_FIRSTOPEN_HOME names a
// program folder to keep it in: a later run over the same folder starts
// with the phone stored there.
//
// A smoke run (BenchSmoke.h) stores a phone of a few entries of each kind
// in a folder of its own, whatever ZANDREL_FIRSTOPEN_HOME names, and opens
// each window once, offscreen, with no X server and hardly a pause before
// and after the click. The accessibility bus stands as in a measured run,
// but only the X platform has Qt's bridge: its processes open the windows
// without it.

#include "../BenchSimulatedPhone.h"
#include "../BenchSmoke.h"
#include "AccessibilityBus.h"
#include "../LoopGapMeter.h"
#include "../PairedRatio.h"
#include "OnXServer.h"

#include "app/ProgramUnits.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "services/messages/MessageFolderNodes.h"
#include "services/messages/phone/n7650msg.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/SectionSwitch.h"
#include "shell/ThemeStyle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using BenchShell::QuietServices;
using BenchShell::StoreSimulatedPhone;

const int kContacts = BenchSize(10000, 20);
const int kInboxMessages = BenchSize(5000, 10);
const int kCalendarEntries = BenchSize(2000, 10);
const int kLogEvents = BenchSize(10000, 10);
// How long a window must stay quiet after its rows are all there before it
// counts as settled: longer than any slice or deferred step it may queue.
const int kQuietMs = BenchSize(300, 20);
constexpr int kLimitMs = 60000;
// How long the main window stands before the click once its phone has
// loaded: a user's first look at it.
const int kIdleBeforeClickMs = BenchSize(1000, 20);

SimMessageEntry InboxSms(int i)
{
    SimMessageEntry sms;
    sms.id = quint32(0x200000 + i);
    sms.parent = quint32(msgInboxId);
    sms.entryType = 0x10000F6A;
    sms.mtm = 0x1000102C;
    sms.unread = i % 5 == 0;
    sms.date = QDateTime(QDate(2008, 3, 1), QTime(8, 0)).addSecs(qint64(i) * 60);
    sms.from = QStringLiteral("+3584012%1").arg(i, 5, 10, QLatin1Char('0'));
    sms.details = sms.from;
    sms.description = QStringLiteral("Message %1").arg(i);
    sms.body = QStringLiteral("Message %1: see you at the station at %2").arg(i).arg(8 + i % 10);
    return sms;
}

// Reads the simulated phone whole through the main window and keeps it in
// the program folder; the phone's IMEI, or none when that failed.
QString StoreBigPhone()
{
    return StoreSimulatedPhone([](PhoneDescription &phone) {
        SimContactsGeneration contacts;
        contacts.count = kContacts;
        phone.contacts.Generate(contacts);
        SimCalendarGeneration calendar;
        calendar.count = kCalendarEntries;
        phone.calendar.Generate(calendar);
        phone.logs.events = SimLog::Generate(kLogEvents, QDateTime(QDate(2008, 3, 1), QTime(8, 0)));
        for (int i = 0; i < kInboxMessages; ++i)
            phone.messages.Add(InboxSms(i));
        phone.messages.Reindex();
    });
}

// The Inbox's node below the messaging node.
TTreeNode *InboxNode(const IPhone &phone, TTreeNode *node)
{
    if (!node)
        return nullptr;
    if (MessagesViewOf(phone, node).FolderId == msgInboxId)
        return node;
    for (int row = 0; row < node->ChildCount(); ++row)
        if (TTreeNode *inbox = InboxNode(phone, node->Child(row)))
            return inbox;
    return nullptr;
}

// Whether a list of the main window shows at least `rows` rows.
bool ShowsRows(const QWidget &form, int rows)
{
    const QList<QAbstractItemView *> views = form.findChildren<QAbstractItemView *>();
    for (const QAbstractItemView *view : views)
        if (view->isVisible() && view->model() && view->model()->rowCount() >= rows)
            return true;
    return false;
}

struct TSection
{
    std::string Name;
    std::function<TTreeNode *(const IPhone &)> Node;
    int Rows;
    // The node the user comes from; the phone's own page when none.
    std::function<TTreeNode *(const IPhone &)> From = nullptr;
};

const std::vector<TSection> &Sections()
{
    static const std::vector<TSection> sections = {
        {"contacts", [](const IPhone &phone) { return phone.Nodes().PhonebookNode; }, kContacts},
        {"inbox", [](const IPhone &phone) { return InboxNode(phone, phone.Nodes().MessagingNode); }, kInboxMessages},
        {"inbox_from_folders", [](const IPhone &phone) { return InboxNode(phone, phone.Nodes().MessagingNode); },
         kInboxMessages, [](const IPhone &phone) { return phone.Nodes().MessagingNode; }},
        {"calendar", [](const IPhone &phone) { return phone.Nodes().CalendarNode; }, kCalendarEntries},
        {"log", [](const IPhone &phone) { return phone.Nodes().LogNode; }, kLogEvents},
    };
    return sections;
}

// Serves the event queue until `done`; false when that takes over the limit.
bool ServeUntil(const QElapsedTimer &clock, const std::function<bool()> &done)
{
    while (!done()) {
        if (clock.elapsed() > kLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The section a process of the benchmark opens, named by the parent.
constexpr char kSectionVariable[] = "ZANDREL_FIRSTOPEN_SECTION";
// The program folder with the stored phone, handed to that process.
constexpr char kHomeVariable[] = "ZANDREL_FIRSTOPEN_HOME";
// Set when that process runs with the accessibility bridge on.
constexpr char kBridgeVariable[] = "ZANDREL_FIRSTOPEN_BRIDGE";

// One new process on the X server `display` (offscreen when none) that opens
// `section` once; its longest gap and its time to fill, or nothing with `why`
// set.
std::optional<std::pair<double, double>> OpenInNewProcess(const QString &display, const QString &home,
                                                          const std::string &section,
                                                          const BenchShell::TAccessibilityBus *bridge, QString &why)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (bridge) {
        environment = bridge->Environment(environment);
        environment.insert(QString::fromLatin1(kBridgeVariable), QStringLiteral("1"));
    }
    if (display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    environment.insert(QString::fromLatin1(kSectionVariable), QString::fromStdString(section));
    environment.insert(QString::fromLatin1(kHomeVariable), home);
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--benchmark_filter=^BM_FirstOpenInNewProcess(/|$)"),
               QStringLiteral("--benchmark_format=json")});
    if (!run.waitForFinished(2 * kLimitMs)) {
        run.kill();
        run.waitForFinished();
        why = QStringLiteral("the process did not end");
        return std::nullopt;
    }
    const QJsonArray benchmarks =
        QJsonDocument::fromJson(run.readAllStandardOutput()).object().value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue &value : benchmarks) {
        const QJsonObject result = value.toObject();
        if (result.value(QStringLiteral("error_occurred")).toBool()) {
            why = result.value(QStringLiteral("error_message")).toString();
            return std::nullopt;
        }
        if (result.contains(QStringLiteral("max_gap_ms")))
            return std::pair(result.value(QStringLiteral("max_gap_ms")).toDouble(),
                             result.value(QStringLiteral("filled_ms")).toDouble());
    }
    why = QString::fromLocal8Bit(run.readAllStandardError()).right(400);
    return std::nullopt;
}

void FirstOpen(benchmark::State &state, bool withBridge)
{
    RegisterProgramUnits();
    QTemporaryDir temporaryHome;
    const QString kept = BenchSize(qEnvironmentVariable(kHomeVariable), QString());
    const QString home = kept.isEmpty() ? temporaryHome.path() : kept;
    Zandrel::SetProgramDirOverride(home);
    const bool stored = !kept.isEmpty() && QDir(kept + QStringLiteral("/Data/Phones")).exists();
    const bool storedNow = stored || !StoreBigPhone().isEmpty();
    Zandrel::SetProgramDirOverride(QString());
    if (!storedNow) {
        state.SkipWithError("the big phone could not be read and stored");
        return;
    }
    std::optional<BenchShell::TVirtualXServer> server;
    const bool offscreen = BenchSize(false, true);
    QString display = offscreen ? QString() : qEnvironmentVariable("DISPLAY");
    if (!offscreen && !BenchShell::OnXServer()) {
        QString why;
        display = server.emplace().Start(why);
        if (display.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
    std::optional<BenchShell::TAccessibilityBus> bridge;
    if (withBridge) {
        QString why;
        if (!bridge.emplace().Start(why)) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
    }
    const QStringList only = qEnvironmentVariable("ZANDREL_FIRSTOPEN_ONLY").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::map<std::string, std::vector<double>> gaps, filled;
    for (auto _ : state) {
        for (const TSection &section : Sections()) {
            if (!only.isEmpty() && !only.contains(QString::fromStdString(section.Name)))
                continue;
            QString why;
            const auto times = OpenInNewProcess(display, home, section.Name, bridge ? &*bridge : nullptr, why);
            if (!times) {
                state.SkipWithError((section.Name + ": " + why.toStdString()).c_str());
                return;
            }
            gaps[section.Name].push_back(times->first);
            filled[section.Name].push_back(times->second);
        }
    }
    for (const auto &[name, values] : gaps)
    {
        state.counters[name + "_max_gap_ms"] = BenchPairs::Median(values);
        state.counters[name + "_worst_gap_ms"] = *std::max_element(values.begin(), values.end());
    }
    for (const auto &[name, values] : filled)
        state.counters[name + "_filled_ms"] = BenchPairs::Median(values);
}

void BM_FirstOpen(benchmark::State &state)
{
    FirstOpen(state, false);
}
BENCHMARK(BM_FirstOpen)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstOpenWithBridge(benchmark::State &state)
{
    FirstOpen(state, true);
}
BENCHMARK(BM_FirstOpenWithBridge)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond)->UseRealTime();

// The process of one opening: the program's style and units, the main
// window over the stored phone, and one click on the section's node.
void BM_FirstOpenInNewProcess(benchmark::State &state)
{
    const std::string name = qEnvironmentVariable(kSectionVariable).toStdString();
    const auto section = std::find_if(Sections().begin(), Sections().end(),
                                      [&](const TSection &each) { return each.Name == name; });
    if (section == Sections().end()) {
        state.SkipWithError(("no section " + name).c_str());
        return;
    }
    InstallThemeStyle();
    RegisterProgramUnits();
    Zandrel::SetProgramDirOverride(qEnvironmentVariable(kHomeVariable));
    qint64 gap = 0;
    double filledMs = 0;
    for (auto _ : state) {
        QStringList errors;
        TSymbianPhoneList phones;
        const TShellServices services = QuietServices(phones, errors);
        TMainForm form(services);
        form.resize(1280, 900);
        form.show();
        const QDeadlineTimer deadline(kLimitMs);
        IPhone *phone = nullptr;
        while (!deadline.hasExpired()) {
            phone = phones.Count() == 1 ? phones.GetPhone(0) : nullptr;
            if (phone && phone->IsDataLoaded())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        TTreeNode *node = phone && phone->IsDataLoaded() ? section->Node(*phone) : nullptr;
        if (!node) {
            state.SkipWithError(("the stored phone did not load with its " + name + " node").c_str());
            break;
        }
        // What the start left queued runs before the click, as it would
        // while the user looks at the main window for a moment.
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < kIdleBeforeClickMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Only the X platform has the bridge; a smoke run's processes are offscreen.
        if (qEnvironmentVariableIsSet(kBridgeVariable) && BenchShell::OnXServer() && !QAccessible::isActive()) {
            state.SkipWithError("the accessibility bridge did not come on");
            break;
        }
        // From the phone's own page, as a user comes to a section, or the
        // page the opening names.
        form.PhoneTree->FocusNode(section->From ? section->From(*phone) : phone->Nodes().PhoneNode);
        form.SectionSwitcher->ChangeNodeTimerTimer();
        quiet.start();
        while (quiet.elapsed() < kQuietMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        TLoopGapMeter meter;
        QElapsedTimer clock;
        meter.Start();
        clock.start();
        // The click: the tree focuses the node, and its timer opens the
        // node's window.
        form.PhoneTree->FocusNode(node);
        form.SectionSwitcher->ChangeNodeTimerTimer();
        if (!ServeUntil(clock, [&] { return ShowsRows(form, section->Rows); })) {
            state.SkipWithError(("the " + name + " window did not show its rows").c_str());
            break;
        }
        filledMs = double(clock.nsecsElapsed()) / 1e6;
        quiet.start();
        while (quiet.elapsed() < kQuietMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gap = meter.Stop();
        state.PauseTiming();
        form.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["max_gap_ms"] = double(gap);
    state.counters["filled_ms"] = filledMs;
    Zandrel::SetProgramDirOverride(QString());
}
// Only in a process that BM_FirstOpen started.
const bool registeredInNewProcess = qEnvironmentVariableIsSet(kSectionVariable)
    && benchmark::RegisterBenchmark("BM_FirstOpenInNewProcess", BM_FirstOpenInNewProcess)
           ->Iterations(1)
           ->Unit(benchmark::kMillisecond)
           ->UseRealTime();

} // namespace
