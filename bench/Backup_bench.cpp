// The whole-phone backup of a phone with 10,000 contacts, 5,000 messages and
// 2,000 calendar entries, with and without a password.
//
// - "seconds" and "password_seconds": the whole backup without and with a
//   password, the medians of backups made in turn; target under 5 s.
// - "password_cost": the median over those pairs of the password backup's
//   time against the plain one's just before it, less one (target: at most
//   0.05). Pairs taken in turn see the same machine, so a load that comes
//   and goes moves both sides of a pair alike. Its floor is one pass of the
//   cipher over the file (file_bytes at the rate Rc6BenchEncryptBackup
//   shows), which can start only once the cabinet is whole.
// - "line_seconds": the time the same data take on a 115200-baud line at 10
//   bits a byte, counting only the sections' own file bytes (each record
//   crosses the line at least once as big as it is stored, so this is a
//   floor); "share_of_line" is the backup's time against it (target: at
//   most 2%).
// - "max_gap_ms": the longest the event loop waited (target: 50 ms). The
//   sections' files, the cabinet, its encryption and the file are made on
//   the save worker while the event loop runs; what remains on the UI thread
//   is taking each section's data (the contacts' records in slices).
//
// BM_LoadHistoryClaimingMoreThanItHolds: a backup history whose phone or
// item count is 2^31 or 2^31 - 1 ends its load in the time of the bytes it
// has, not of the items it claims.

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"
#include "PairedRatio.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "exchange/backup/BackupFile.h"
#include "exchange/backup/BackupRestoreClasses.h"
#include "link/phone/n7650Phone.h"
#include "link/store/PhoneBasicInfo.h"
#include "link/store/PhoneDataFolder.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "services/calendar/CalendarPhoneService.h"
#include "services/messages/MessagesPhoneService.h"
#include "services/profiles/ProfilesPhoneService.h"
#include "support/ProgramServices.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace Zandrel;

namespace ZANDREL_BENCH_FILE {

const int kContacts = BenchSize(10000, 100);
const int kMessages = BenchSize(5000, 50);
const int kCalendarEntries = BenchSize(2000, 20);
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;

std::unique_ptr<TSymbianPhone> BenchBackupPhone()
{
    // Kept to the program's end: the factories' list goes before any object
    // of this file's would.
    static TProgramServices &services = *new TProgramServices;
    services.RegisterBackupSections();
    const QString imei = QStringLiteral("350000000000099");
    const QString folder = PhoneDataFolder::PathOf(imei);
    QDir().mkpath(folder);
    TPhoneBasicInfo info;
    info.Model = QStringLiteral("NHL-2NA");
    info.IMEI = imei;
    info.SaveToFile(QDir(folder).filePath(QStringLiteral("BasicInfo.dat")), 7650, QStringLiteral("Nokia 7650"));
    auto phone = std::make_unique<TSymbianPhone>();
    phone->SetIMEI(imei);
    phone->LoadFromDisk(folder, true);
    phone->SetDataLoaded();

    QRandomGenerator random(7);
    T7650Phonebook *contacts = PhoneContacts(*phone);
    for (int i = 0; i < kContacts; ++i)
        contacts->AddEntry(BenchContacts::MakeBenchContact(i, random), true);
    TCalendarPhoneService *calendar = PhoneCalendar(*phone);
    for (int i = 0; i < kCalendarEntries; ++i) {
        auto entry = std::make_unique<T7650CalendarAppointment>(calendar);
        entry->SetText(QStringLiteral("Meeting %1 about the quarterly figures").arg(i));
        entry->SetID(i + 1);
        calendar->AddEntry(std::move(entry));
    }
    T7650Messages *messages = PhoneMessages(*phone);
    messages->CreateStandardFolders();
    for (int i = 0; i < kMessages; ++i) {
        auto entry = std::make_unique<TMessageData>();
        entry->ParentId = msgInboxId;
        entry->FolderKind = mfkInbox;
        entry->Message.Id = 0x200000 + i;
        entry->Message.SetEntryKind(mekMessage);
        entry->Message.Body = QString(160, QChar(u'a' + i % 26));
        entry->Message.Description = entry->Message.Body.left(30);
        entry->Message.Details = QStringLiteral("+49170%1").arg(i, 7, 10, QLatin1Char('0'));
        messages->AddOrUpdateEntry(std::move(entry), false);
    }
    // As after the whole-phone read the backup offers first.
    for (TBackupSection section : OfferedBackupSections)
        BackupSectionService(*phone, section)->MarkRead();
    return phone;
}

qint64 SectionFileBytes(TSymbianPhone &phone)
{
    TBackupFiles files;
    for (TBackupSection section : OfferedBackupSections) {
        QString error;
        SaveBackupSection(phone, section, files, &error);
    }
    qint64 bytes = 0;
    for (const auto &[name, contents] : files.Files())
        bytes += contents.size();
    return bytes;
}

void BM_Backup(benchmark::State &state)
{
    static std::unique_ptr<TSymbianPhone> phone = BenchBackupPhone();
    static const qint64 lineBytes = SectionFileBytes(*phone);
    TSections sections(phone.get());
    QTemporaryDir out;
    TBackupJob job;
    job.Phone = phone.get();
    job.Sections = &sections;
    job.FileName = QDir(out.path()).filePath(QStringLiteral("bench.sbk"));
    job.ServeEvents = [] { QCoreApplication::processEvents(); };
    TLoopGapMeter gaps;
    qint64 maxGap = 0;
    qint64 plainBytes = 0;
    const auto timedBackup = [&](std::optional<QString> password) {
        job.Password = std::move(password);
        gaps.Start();
        QElapsedTimer clock;
        clock.start();
        QString error;
        if (!CreateBackupFile(job, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return -1.0;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        maxGap = std::max(maxGap, gaps.Stop());
        return seconds;
    };
    std::vector<double> plain;
    std::vector<double> protectedBackups;
    for (auto _ : state) {
        const double without = timedBackup(std::nullopt);
        plainBytes = QFileInfo(job.FileName).size();
        const double with = timedBackup(QStringLiteral("secret"));
        if (without < 0 || with < 0)
            return;
        plain.push_back(without);
        protectedBackups.push_back(with);
    }
    const double lineSeconds = lineBytes / kLineBytesPerSecond;
    state.counters["seconds"] = BenchPairs::Median(plain);
    state.counters["password_seconds"] = BenchPairs::Median(protectedBackups);
    state.counters["password_cost"] = BenchPairs::MedianRatio(protectedBackups, plain) - 1.0;
    state.counters["line_seconds"] = lineSeconds;
    state.counters["share_of_line"] = BenchPairs::Median(plain) / lineSeconds;
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["file_bytes"] = double(plainBytes);
}

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

// The history's counts beyond its data, as its tests load them.
QByteArray HistoryClaimingMoreThanItHolds(int row, std::string &label)
{
    TPhonesHistory one;
    one.GetPhoneHistory({QStringLiteral("350123456789012"), QStringLiteral("Model A"), 1, QStringLiteral("A")});
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    one.SaveToStream(&saved);
    const QByteArray phone = saved.data().mid(4);
    const QByteArray noItems = phone.left(phone.size() - 4);
    switch (row) {
    case 0:
        label = "phone count 2^31";
        return QByteArray::fromHex("00000080");
    case 1:
        label = "phone count 2^31 - 1";
        return QByteArray::fromHex("ffffff7f") + phone;
    case 2:
        label = "item count 2^31";
        return QByteArray::fromHex("01000000") + noItems + QByteArray::fromHex("00000080");
    default:
        label = "item count 2^31 - 1";
        return QByteArray::fromHex("01000000") + noItems + QByteArray::fromHex("ffffff7f");
    }
}

void BM_LoadHistoryClaimingMoreThanItHolds(benchmark::State &state)
{
    std::string label;
    QByteArray bytes = HistoryClaimingMoreThanItHolds(int(state.range(0)), label);
    state.SetLabel(label);
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TPhonesHistory loaded;
        benchmark::DoNotOptimize(loaded.LoadFromStream(&buffer));
    }
}
BENCHMARK(BM_LoadHistoryClaimingMoreThanItHolds)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
