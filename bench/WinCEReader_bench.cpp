// The mobile-device contacts database: 2,000 contact records read and
// turned into contacts, and written back, over the stand-in device.

#include "BenchSmoke.h"
#include "winmobile/RemoteLibrary.h"
#include "winmobile/WinCEContacts.h"
#include "winmobile/llWMRemote.h"

#include "tools/devicesim/DeviceSim.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <dlfcn.h>

namespace ZANDREL_BENCH_FILE {

constexpr int ContactRecords = 2000;

QJsonArray TextProperty(const char *id, const QString &text)
{
    // A property is an array of id, type number and value. The text properties share type 31; the
    // two that are not text are written out in ContactRecord with their own types.
    return QJsonArray{QString::fromLatin1(id), 31, text};
}

// A record with a name, numbers of each location, mail, an address and a note.
QJsonObject ContactRecord(int n)
{
    const QString tail = QString::number(n);
    const QJsonArray properties{
        TextProperty("3A06", QStringLiteral("First") + tail),
        TextProperty("3A11", QStringLiteral("Последний")),
        TextProperty("3A16", QStringLiteral("Company ") + tail),
        TextProperty("3A1C", QStringLiteral("+49170") + tail),
        TextProperty("3A1D", QStringLiteral("+49171") + tail),
        TextProperty("3A09", QStringLiteral("+4930") + tail),
        TextProperty("3A08", QStringLiteral("+4940") + tail),
        TextProperty("3A24", QStringLiteral("+4941") + tail),
        TextProperty("4083", QStringLiteral("a%1@example.org").arg(n)),
        TextProperty("4040", QStringLiteral("Street ") + tail),
        TextProperty("4041", QStringLiteral("Berlin")),
        TextProperty("4043", QStringLiteral("10115")),
        TextProperty("1000", QStringLiteral("A note of some length ") + tail),
        QJsonArray{QStringLiteral("4001"), 64, QStringLiteral("1980-05-17T00:00:00")},
        QJsonArray{QStringLiteral("0050"), 3, 4},
    };
    return QJsonObject{{QStringLiteral("Properties"), properties}};
}

// Plays a device whose contacts database holds `count` records.
bool PlayContacts(const QTemporaryDir &folder, int count)
{
    // The description is built from the inside out, records, database, volume, device, because a
    // Qt JSON container stores a copy of what is put into it.
    QJsonArray records;
    for (int n = 0; n < count; ++n)
        records.append(ContactRecord(n));
    const QJsonObject database{{QStringLiteral("Records"), records}};
    const QJsonObject databases{{QStringLiteral("Contacts Database"), database}};
    const QJsonObject volume{{QStringLiteral("Name"), QStringLiteral("\\Storage\\mxip_initdb.vol")},
                             {QStringLiteral("Databases"), databases}};
    const QJsonObject device{{QStringLiteral("DeviceId"), 7}, {QStringLiteral("Volumes"), QJsonArray{volume}}};
    const QString path = folder.filePath(QStringLiteral("contacts.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(device).toJson(QJsonDocument::Compact)) < 0)
        return false;
    // The file has to be closed before DeviceSimLoad reads it by path, as part of the text may
    // still be in QFile's buffer.
    file.close();
    void *library = ::dlopen(ZANDREL_DEVICESIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto load = library ? reinterpret_cast<DeviceSimLoadProc>(::dlsym(library, "DeviceSimLoad")) : nullptr;
    return load && load(path.toLocal8Bit().constData()) == 1;
}

void UseStandIn()
{
    // This is kept apart from PlayContacts, which only loads the description; both must have run
    // before Connect.
    WMRemote::RapiLibrary().ForgetForTest();
    WMRemote::CEUtilLibrary().ForgetForTest();
    qputenv(WMRemote::LibraryVariable, ZANDREL_DEVICESIM_LIBRARY);
}

// The database has to be open already. A record that cannot be read is left out without an error,
// so the result can be shorter than RecordCount, and a caller that needs every record has to
// compare the sizes.
std::vector<TWinCEContact> ReadAll(TWinCEContacts &contacts)
{
    std::vector<TWinCEContact> read;
    for (std::uint32_t i = 0; i < contacts.RecordCount; ++i) {
        if (std::optional<TWinCEContact> contact = contacts.ReadContact(i))
            read.push_back(std::move(*contact));
    }
    return read;
}

void ReaderReadContactRecords(benchmark::State &state)
{
    UseStandIn();
    QTemporaryDir folder;
    TRAPIConnection connection;
    if (!PlayContacts(folder, ContactRecords) || !connection.Connect()) {
        state.SkipWithError("the stand-in device did not come up");
        return;
    }
    for (auto _ : state) {
        // A new object in each round means that opening and closing the database are part of the
        // measured time. The size check runs only after a successful Open.
        TWinCEContacts contacts;
        if (!contacts.Open() || ReadAll(contacts).size() != ContactRecords)
            state.SkipWithError("the contacts were not read");
        contacts.Close();
    }
    state.counters["records"] = ContactRecords;
}
BENCHMARK(ReaderReadContactRecords)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

void WriteContactRecords(benchmark::State &state)
{
    UseStandIn();
    QTemporaryDir folder;
    TRAPIConnection connection;
    if (!PlayContacts(folder, ContactRecords) || !connection.Connect()) {
        state.SkipWithError("the stand-in device did not come up");
        return;
    }
    TWinCEContacts contacts;
    if (!contacts.Open()) {
        state.SkipWithError("the contacts database did not open");
        return;
    }
    // This happens before the loop, so reading is not part of the write time.
    std::vector<TWinCEContact> read = ReadAll(contacts);
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < read.size(); ++i) {
            // The position in the vector serves as the record index for the write. The contact's
            // ID is looked at only after the write has succeeded, and it must not be zero then.
            if (!contacts.WriteContact(i, read[i]) || read[i].ID == 0)
                state.SkipWithError("a contact was not written");
        }
    }
    contacts.Close();
    // The counter is the number of contacts really held and written, not the constant the reading
    // benchmark reports.
    state.counters["records"] = double(read.size());
}
BENCHMARK(WriteContactRecords)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

} // namespace
