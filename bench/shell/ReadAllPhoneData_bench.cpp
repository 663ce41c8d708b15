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

#include "contacts/ContactsReadStep.h"
#include "contacts/ContactsRegistration.h"
#include "contacts/n7650pbk.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/calendar/CalendarReadSteps.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "../LoopGapMeter.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/MainIntf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kFieldsPerContact = 5;

void BM_ReadAllPhoneData(benchmark::State &state)
{
    const int contacts = int(state.range(0));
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
    TShellServices services;
    services.Phones = &phones;
    services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    services.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
    services.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Ok); };
    {
        TMainForm form(services);
        form.show();
        QCoreApplication::processEvents();

        // The phone arrives as the finder hands it over.
        auto *link = new TComReader;
        const bool open = link->OpenDevice(sim.SlavePath(), false);
        const QString imei = open ? link->GetIMEI() : QString();
        bool accepted = false;
        form.PhoneArrival().NewPhoneFound(nullptr, link, imei, accepted);
        IPhone *phone = imei.isEmpty() ? nullptr : phones.GetPhone(phones.IndexOfIMEI(imei));
        if (!phone || !phone->IsConnected()) {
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
BENCHMARK(BM_ReadAllPhoneData)->ArgName("contacts")->Arg(2000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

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
        contacts.count = 10000;
        contacts.fieldsPerContact = kFieldsPerContact;
        phone.contacts.Generate(contacts);
        SimCalendarGeneration calendar;
        calendar.count = 2000;
        phone.calendar.Generate(calendar);
    });
    if (!sim.Start(0)) {
        state.SkipWithError("the simulated agent did not start");
        return;
    }
    QStringList errors;
    TSymbianPhoneList phones;
    TShellServices services;
    services.Phones = &phones;
    services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    services.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
    services.MessageBox = [](QWidget *, int, const QString &, int) { return int(QMessageBox::Ok); };
    {
        TMainForm form(services);
        form.show();
        QCoreApplication::processEvents();
        auto *link = new TComReader;
        const bool open = link->OpenDevice(sim.SlavePath(), false);
        const QString imei = open ? link->GetIMEI() : QString();
        bool accepted = false;
        form.PhoneArrival().NewPhoneFound(nullptr, link, imei, accepted);
        IPhone *phone = imei.isEmpty() ? nullptr : phones.GetPhone(phones.IndexOfIMEI(imei));
        if (!phone || !phone->IsConnected()) {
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
BENCHMARK(BM_ReadAllContactsAndCalendar)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
