// The mobile-device phonebook against the stand-in device: reading 1,000
// contacts over the databases and through the device library, and writing
// 100 changed ones back, with the event loop served in the progress
// callback as the window serves it. "loop_gap_ms" is the longest the loop
// waited.

#include "exchange/devicecontacts/WinCEPhonebook.h"

#include "BenchSmoke.h"
#include "LoopGapMeter.h"
#include "contacts/model/PhonebookEntry.h"
#include "winmobile/RemoteLibrary.h"
#include "winmobile/WinCEPhone.h"
#include "winmobile/llWMRemote.h"

#include "tools/devicesim/DeviceSim.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace ZANDREL_BENCH_FILE {

constexpr int DeviceContacts = 1000;
constexpr int ChangedContacts = 100;

// A file that does not open, or whose text is not a JSON object, gives an empty object rather than
// an error.
QJsonObject DeviceFile(const char *name)
{
    QFile file(QStringLiteral(ZANDREL_DEVICESIM_DEVICES "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The description's contacts repeated to DeviceContacts, each with its own
// id and name.
QJsonObject LargeDevice(TWinCEAccessMode mode)
{
    if (mode == TWinCEAccessMode::Library) {
        QJsonObject device = DeviceFile("wm5-library.json");
        QJsonObject library = device[u"Library"].toObject();
        const QJsonArray given = library[u"Contacts"].toArray();
        QJsonArray contacts;
        for (int i = 0; i < DeviceContacts; ++i) {
            // The given contacts are used in turn: with 3 of them, contact 4 is a copy of the one
            // at index 1, with Oid 30004 and the last name "Name4".
            QJsonObject contact = given[i % given.size()].toObject();
            contact[u"Oid"] = 30000 + i;
            contact.remove(u"Picture");
            QJsonObject strings = contact[u"Strings"].toObject();
            strings[u"LastName"] = QStringLiteral("Name%1").arg(i);
            contact[u"Strings"] = strings;
            contacts.append(contact);
        }
        // toObject and toArray return copies, so a change reaches the device only when each level
        // is put back into the one around it, innermost first.
        library[u"Contacts"] = contacts;
        device[u"Library"] = library;
        return device;
    }
    QJsonObject device = DeviceFile("wm-direct.json");
    QJsonArray volumes = device[u"Volumes"].toArray();
    QJsonObject volume = volumes[0].toObject();
    QJsonObject databases = volume[u"Databases"].toObject();
    QJsonObject contactsDb = databases[u"Contacts Database"].toObject();
    // Unlike the library description, only the first record serves as the model, so the records
    // differ in nothing but Oid and the 3A11 text.
    const QJsonObject model = contactsDb[u"Records"].toArray()[0].toObject();
    QJsonArray records;
    for (int i = 0; i < DeviceContacts; ++i) {
        QJsonObject record = model;
        record[u"Oid"] = 40000 + i;
        QJsonArray properties;
        for (const QJsonValue &p : model[u"Properties"].toArray()) {
            QJsonArray property = p.toArray();
            // A property is an array with its id first and its value at index 2. The other
            // properties are carried over unchanged and in their order.
            if (property[0].toString() == u"3A11")
                property[2] = QStringLiteral("Name%1").arg(i);
            properties.append(property);
        }
        record[u"Properties"] = properties;
        records.append(record);
    }
    contactsDb[u"Records"] = records;
    databases[u"Contacts Database"] = contactsDb;
    volume[u"Databases"] = databases;
    volumes[0] = volume;
    device[u"Volumes"] = volumes;
    device.remove(u"SpeedDials");
    return device;
}

bool PlayDevice(const QJsonObject &description, QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("device.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(description).toJson()) < 0)
        return false;
    // Closing writes out what QFile still buffers; the library opens the file by its path and
    // could otherwise find it incomplete.
    file.close();
    WMRemote::RapiLibrary().ForgetForTest();
    WMRemote::CEUtilLibrary().ForgetForTest();
    qputenv(WMRemote::LibraryVariable, ZANDREL_DEVICESIM_LIBRARY);
    // The handle is not closed, so the library stays in the process, with the description it was
    // given, after this returns.
    void *library = ::dlopen(ZANDREL_DEVICESIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<DeviceSimLoadProc>(::dlsym(library, "DeviceSimLoad")) : nullptr;
    return load && load(path.toLocal8Bit().constData()) == 1;
}

TPhoneCallbacks ServingCallbacks()
{
    TPhoneCallbacks callbacks;
    // The bool reference is left as it came. Serving events here is what lets the event loop run
    // during a long read or write, so the measured gap depends on how often progress is reported.
    callbacks.OnProgress = [](IPhone *, int, int, qint32, qint32, qint32, bool &) {
        QCoreApplication::processEvents();
    };
    return callbacks;
}

void ReadAndWrite(benchmark::State &state, TWinCEAccessMode mode)
{
    // The folder and the device file in it last until the benchmark function ends, past the final
    // round.
    QTemporaryDir folder;
    RegisterWinCEPhonebook();
    if (!PlayDevice(LargeDevice(mode), folder)) {
        state.SkipWithError("the stand-in device did not come up");
        return;
    }
    const TPhoneCallbacks callbacks = ServingCallbacks();
    double readMs = 0;
    double writeMs = 0;
    qint64 gap = 0;
    int round = 0;
    for (auto _ : state) {
        // A name the device does not hold yet, so that every round changes.
        const QString changedName = QStringLiteral("Changed%1").arg(++round);
        // Each round starts with a new phone, so the read fills a fresh phonebook and the entries
        // changed in the round before are not reused.
        TWinCEPhone phone;
        auto *phonebook = dynamic_cast<TWinCEPhonebook *>(phone.GetPhonebook());
        phonebook->SetAccessMode(mode);
        // The meter runs across the read, the edits and the write, while the two times below leave
        // the edits out.
        TLoopGapMeter meter;
        meter.Start();
        QElapsedTimer clock;
        clock.start();
        if (phonebook->ReadFromPhone(0, false, callbacks) != 0 || phonebook->Count() != DeviceContacts)
            state.SkipWithError("the device's contacts were not read");
        // restart returns the time since the last start and sets the clock to zero in one step.
        readMs += double(clock.restart());
        // The changed entries are spread evenly: the step is 1000 / 100 = 10, so entries 0, 10, 20
        // up to 990 get the new name.
        for (int i = 0; i < ChangedContacts; ++i)
            phonebook->GetEntry(i * (DeviceContacts / ChangedContacts))->SetFirstName(changedName);
        // The result is dropped on purpose: this discards the time spent on the edits so that only
        // the write is counted.
        clock.restart();
        const qint32 written = phonebook->WriteToPhone(true, 0, false, callbacks);
        // The write returns how many contacts it wrote, and anything but 100 ends the run, so a
        // write that skips changed entries or sends unchanged ones does not pass as a timing.
        if (written != ChangedContacts) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 changed contacts written").arg(written)));
            break;
        }
        writeMs += double(clock.elapsed());
        // The worst gap of all rounds is kept, whereas the read and write times are summed here
        // and reported as averages per round.
        gap = std::max(gap, meter.Stop());
    }
    state.counters["read_1000_ms"] = readMs / double(state.iterations());
    state.counters["write_100_ms"] = writeMs / double(state.iterations());
    state.counters["loop_gap_ms"] = double(gap);
    SetWinCEPhonebookFactory(nullptr);
}

void ThroughTheDatabases(benchmark::State &state)
{
    ReadAndWrite(state, TWinCEAccessMode::Direct);
}
BENCHMARK(ThroughTheDatabases)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

void ThroughTheLibrary(benchmark::State &state)
{
    ReadAndWrite(state, TWinCEAccessMode::Library);
}
BENCHMARK(ThroughTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(3, 1));

} // namespace
