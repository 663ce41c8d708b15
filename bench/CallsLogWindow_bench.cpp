// The call-log window over 5,000 events and 2,000 contacts with photos.
//
// - BM_RefillList: the grid filled from the log (names from the window's
//   cache); should stay under 100 ms.
// - BM_ResolveNames: every row's number matched to its contact, names and
//   thumbnails made once per number, a slice per event-loop pass; should
//   stay under 300 ms. "max_loop_gap_ms" is the longest the event loop
//   waited meanwhile.
// - BM_CallsLogSortColumn/<column>: one sort of the rows by that column; should stay
//   under 50 ms each.
// - BM_CallsLogOpenWindow: a click on a stored phone's "Log" node in the real main
//   window, 10,000 events and the same contacts: "filled_ms" until the grid
//   lists every event and "max_gap_ms", the longest event-loop pass until
//   the names are resolved too (to hold under 50 ms). The first of the five
//   openings is cold, as for a user who opens the log at once after the
//   start: the window is made, the contacts' numbers filed and every
//   thumbnail drawn for the first time, its progress window may come up,
//   and the main window's idle warm-up is not waited for. "max_gap_ms" is the
//   longest of all five, so the cold one's as a rule; "median_gap_ms" the
//   warm ones'.

#include "BenchShell.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/model/PhoneNumberList.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/phone/n7650pbk.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/phone/n7650Phone.h"
#include "services/log/LogPhoneService.h"
#include "support/shell/FakeShellHost.h"
#include "windows/calllog/CallsLogUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

const int kLogEvents = BenchSize(5000, 100);
const int kLogContacts = BenchSize(2000, 40);

QString ContactNumber(int i)
{
    return QStringLiteral("+49170%1").arg(1000000 + i);
}

// 2,000 contacts with photos and `events` log events, a fifth of them
// from numbers of no contact.
void FillCallsLogBenchPhone(TSymbianPhone &phone, int events)
{
    T7650Phonebook *book = PhoneContacts(phone);
    QImage picture(120, 160, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const TBitmap bitmap = ImageToBitmap(picture);
    for (int i = 0; i < kLogContacts; ++i) {
        auto entry = std::make_unique<TSymbianPhonebookEntry>();
        entry->SetFirstName(QStringLiteral("Name %1").arg(i));
        entry->SetID(i + 1);
        entry->Fields().AddNewField(-1, QString(), ContactNumber(i), 0, FieldKind::Mobile, 0, false, 0);
        entry->SetPicture(&bitmap);
        book->AddEntry(std::move(entry), true);
    }
    T7650Log *log = PhoneLog(phone);
    const QDateTime start(QDate(2008, 3, 1), QTime(8, 0));
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<TLogEventRecord>();
        event->EventId = i + 1;
        event->EventType = quint8(1 + i % 9);
        event->Number = ContactNumber((i * 7) % (kLogContacts + 500));
        event->Party = QStringLiteral("Party %1").arg(i % 300);
        event->SubjectText = QStringLiteral("Message %1").arg(i % 50);
        event->Duration = (i * 37) % 4000;
        event->Time = EncodeDateTime(start.addSecs(qint64(i % 1000) * 60));
        log->AddEvent(std::move(event));
    }
}

struct TCallsLogBenchRig
{
    TCallsLogBenchRig()
    {
        RegisterContactsService();
        RegisterLogService();
        phone = std::make_unique<TSymbianPhone>();
        FillCallsLogBenchPhone(*phone, kLogEvents);
        form = CreateSectionForm<TCallsLogForm>(nullptr, host);
        form->resize(1000, 700);
        form->SetPhone(phone.get());
    }
    ~TCallsLogBenchRig() { delete form; }

    TFakeShellHost host;
    std::unique_ptr<TSymbianPhone> phone;
    TCallsLogForm *form = nullptr;
};

TCallsLogBenchRig &Rig()
{
    // Left to the end of the process: the window must not outlive the
    // application object that the main ends first.
    static auto *rig = new TCallsLogBenchRig;
    return *rig;
}

void BM_RefillList(benchmark::State &state)
{
    TCallsLogForm &form = *Rig().form;
    form.ResolveNames();
    for (auto _ : state)
        form.RefillList();
    state.counters["rows"] = form.Rows->rowCount();
}
BENCHMARK(BM_RefillList)->Unit(benchmark::kMillisecond);

void BM_ResolveNames(benchmark::State &state)
{
    TCallsLogForm &form = *Rig().form;
    qint64 maxGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new phonebook read: every name and thumbnail is made again.
        form.ContactsChanged();
        form.RefillList();
        TLoopGapMeter meter;
        meter.Start();
        state.ResumeTiming();
        form.StartResolvingNames();
        while (form.ResolvingNames())
            QCoreApplication::processEvents();
        maxGap = std::max(maxGap, meter.Stop());
    }
    state.counters["max_loop_gap_ms"] = double(maxGap);
}
BENCHMARK(BM_ResolveNames)->Unit(benchmark::kMillisecond);

void BM_CallsLogSortColumn(benchmark::State &state)
{
    TCallsLogForm &form = *Rig().form;
    form.SetShowNames(true);
    form.Rows->SortColumn = int(state.range(0));
    for (auto _ : state) {
        form.Rows->SortAscending = !form.Rows->SortAscending;
        form.Rows->SortRows();
    }
}
BENCHMARK(BM_CallsLogSortColumn)->DenseRange(0, LogColumnCount - 1)->Unit(benchmark::kMillisecond);

void BM_CallsLogOpenWindow(benchmark::State &state)
{
    const int events = BenchSize(10000, 200);
    RegisterContactsService();
    RegisterLogService();
    RegisterCallsLogWindow();
    BenchShell::TStoredPhones phones;
    const QString imei = QStringLiteral("352099001761495");
    TSymbianPhone *phone = BenchShell::AddStoredPhone(phones, imei);
    if (!phone) {
        state.SkipWithError("no phone data folder");
        return;
    }
    FillCallsLogBenchPhone(*phone, events);
    phone->SetDataLoaded();
    {
        BenchShell::TBenchMainWindow window(phones);
        const auto filled = [events] {
            return ActiveCallsLogForm() && ActiveCallsLogForm()->Rows->rowCount() == events;
        };
        const auto settled = [&window] {
            const auto *names = ActiveCallsLogForm()->findChild<QTimer *>(QStringLiteral("tmGetNames"));
            return names && !names->isActive() && window.Form().BusyCount() == 0;
        };
        BenchShell::SectionOpenBench(state, window.Form(), phone->Nodes().PhonebookNode, phone->Nodes().LogNode,
                                     filled, settled);
    }
    QDir(PhoneDataFolder::PathOf(imei)).removeRecursively();
}
BENCHMARK(BM_CallsLogOpenWindow)->Iterations(BenchSize(5, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
