// The main window's first showing with a big phone stored and no phone
// connected: 10,000 contacts, 2,000 calendar entries and 10,000 log events in
// the phone's cache folder, all of it loaded at start (the default). The
// phone is read once from the simulated agent and saved, as a real one
// would have been; each iteration then makes a new phone list and main
// window over that folder and shows it. A smoke run (BenchSmoke.h) stores a
// phone of a few entries and shows it once.
//
// - "max_gap_ms": the longest the event loop waited from the showing until
//   the phone's data were loaded; the limit is 50 ms.
// - "loaded_ms": from the showing until the phone's data were loaded.

#include "../BenchSimulatedPhone.h"
#include "../BenchSmoke.h"
#include "../LoopGapMeter.h"

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "platform/ProgramDir.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarReadSteps.h"
#include "services/log/LogPhoneService.h"
#include "services/log/LogReadStep.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/MainIntf.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace ZANDREL_BENCH_FILE {

using BenchShell::QuietServices;

const int kStoredContacts = BenchSize(10000, 20);
const int kStoredEntries = BenchSize(2000, 10);
const int kStoredLogEvents = BenchSize(10000, 10);

// Reads the simulated phone whole through the main window and keeps it in
// the program folder; the phone's IMEI, or none when that failed.
QString StoreBigPhone()
{
    return BenchShell::StoreSimulatedPhone([](PhoneDescription &phone) {
        SimContactsGeneration contacts;
        contacts.count = kStoredContacts;
        phone.contacts.Generate(contacts);
        SimCalendarGeneration calendar;
        calendar.count = kStoredEntries;
        phone.calendar.Generate(calendar);
        phone.logs.events = SimLog::Generate(kStoredLogEvents, QDateTime(QDate(2008, 3, 1), QTime(8, 0)));
    });
}

void BM_StartWithBigPhoneStored(benchmark::State &state)
{
    RegisterContactsService();
    RegisterCalendarServices();
    RegisterLogService();
    RegisterContactsReadSteps();
    RegisterCalendarReadSteps();
    RegisterLogReadSteps();
    QTemporaryDir home;
    Zandrel::SetProgramDirOverride(home.path());
    const QString imei = StoreBigPhone();
    if (imei.isEmpty()) {
        state.SkipWithError("the big phone could not be read and stored");
        Zandrel::SetProgramDirOverride(QString());
        return;
    }
    TLoopGapMeter meter;
    qint64 maxGap = 0;
    qint64 loaded = 0;
    for (auto _ : state) {
        QStringList errors;
        TSymbianPhoneList phones;
        const TShellServices services = QuietServices(phones, errors);
        TMainForm form(services);
        QElapsedTimer clock;
        meter.Start();
        clock.start();
        form.show();
        // Whether the load ends inside the showing or after it, the phone
        // counts once its data and its node are there.
        const QDeadlineTimer deadline(60000);
        IPhone *phone = nullptr;
        while (!deadline.hasExpired()) {
            phone = phones.Count() == 1 ? phones.GetPhone(0) : nullptr;
            if (phone && phone->IsDataLoaded() && phone->Service<T7650Phonebook>())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        loaded += clock.elapsed();
        maxGap = std::max(maxGap, meter.Stop());
        T7650Phonebook *book = phone ? phone->Service<T7650Phonebook>() : nullptr;
        if (!book || book->Count() != kStoredContacts) {
            state.SkipWithError("the stored phone did not load whole");
            break;
        }
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["loaded_ms"] = double(loaded) / double(std::max<qint64>(1, state.iterations()));
    Zandrel::SetProgramDirOverride(QString());
}
BENCHMARK(BM_StartWithBigPhoneStored)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
