// The whole-phone read of the main window (ReadAllPhoneData) against the
// simulated agent over a pseudo-terminal: a phone of 2,000 contacts of five
// fields, read through the main window's own progress callbacks and saved.
//
// - "max_gap_ms": the longest pause a 10 ms timer saw during the read, that
//   is the longest the event loop waited; it should stay under 50 ms.
// - "ms_per_1000_contacts": the read's time spread over its contacts.
// - "save_ms": the phone's cache write alone, which the read ends with and
//   which runs without serving the event loop: the floor of "max_gap_ms".

#include "contacts/ContactsRegistration.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "../LoopGapMeter.h"
#include "shell/Main.h"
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
        form.NewPhoneFound(nullptr, link, imei, accepted);
        IPhone *phone = imei.isEmpty() ? nullptr : phones.GetPhone(phones.IndexOfIMEI(imei));
        if (!phone || !phone->IsConnected()) {
            state.SkipWithError("the simulated phone did not connect");
        } else {
            TLoopGapMeter meter;
            qint64 maxGap = 0;
            QElapsedTimer clock;
            qint64 elapsed = 0;
            for (auto _ : state) {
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
BENCHMARK(BM_ReadAllPhoneData)->ArgName("contacts")->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
