// The device facts, the presence poll and the device's own identity.

#include "winmobile/WinCEBasicInfo.h"

#include "link/core/DateTimeValue.h"
#include "link/core/TraceLog.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

constexpr char16_t PhoneIDKey[] = u"Software\\Kestar";
constexpr char16_t PhoneIDValue[] = u"PhoneID";
// The room the device's value names and data are read into.
constexpr std::uint32_t RegistryBufferBytes = 2048;
// The registry's answer past the last value of a key.
constexpr RapiResult RegistryNoMoreItems = 259;

// A UTF-16 text the device handed over: at most `length` characters, up to
// the first NUL among them.
QString DeviceText(const char16_t *text, std::size_t length)
{
    const char16_t *end = std::find(text, text + length, u'\0');
    return QString::fromUtf16(text, end - text);
}

// While the text ends in "0", and at most five times, moves that "0" to the
// front.
void MoveTrailingZerosToFront(QString &digits)
{
    for (int moves = 0; moves < 5 && digits.endsWith(u'0'); ++moves) {
        digits.chop(1);
        digits.prepend(u'0');
    }
}

} // namespace

TWinCEBasicInfo::TWinCEBasicInfo(TRAPIConnection *phoneConnection) : PhoneConnection(phoneConnection) {}

TWinCEBasicInfo::~TWinCEBasicInfo()
{
    StopPolling();
}

TRAPIConnection *TWinCEBasicInfo::ConnectionOf(bool useOwn)
{
    return useOwn ? &OwnConnection : PhoneConnection;
}

quint8 TWinCEBasicInfo::BatteryStateOf(quint8 flag, quint8 previous)
{
    switch (flag) {
    case 1: // high
        return 1;
    case 2: // low
        return 0;
    case 4: // critical
        return 2;
    case 8: // charging
        return 3;
    case 128: // no battery
        return 5;
    default:
        return previous;
    }
}

void TWinCEBasicInfo::Refresh(bool useOwn)
{
    TRAPIConnection *connection = ConnectionOf(useOwn);
    if (!connection)
        return;
    connection->Connect();
    // Zeroed first and filled only over a live connection: a device that did
    // not answer reads as all zero.
    ReadCEInfo(Info, connection->Connected);
    CopyFacts();
    connection->Disconnect();
}

void TWinCEBasicInfo::CopyFacts()
{
    const RapiSystemInfo &system = Info.SystemInfo;
    AllocationGranularity = system.AllocationGranularity;
    NumberOfProcessors = system.NumberOfProcessors;
    PageSize = system.PageSize;
    ProcessorArchitecture = system.ProcessorArchitecture;
    ProcessorLevel = system.ProcessorLevel;
    ActiveProcessorMask = system.ActiveProcessorMask;
    ProcessorRevision = system.ProcessorRevision;
    ProcessorType = system.ProcessorType;
    MaximumApplicationAddress = system.MaximumApplicationAddress;
    MinimumApplicationAddress = system.MinimumApplicationAddress;

    const RapiPowerStatus &power = Info.PowerStatus;
    ACOnline = power.ACLineStatus == 1;
    BatteryState = BatteryStateOf(power.BatteryFlag, BatteryState);
    BatteryPercent = power.BatteryLifePercent;
    BatteryLifeTime = power.BatteryLifeTime;
    BackupBatteryState = BatteryStateOf(power.BackupBatteryFlag, BackupBatteryState);
    BackupBatteryPercent = power.BackupBatteryLifePercent;
    BackupBatteryLifeTime = power.BackupBatteryLifeTime;

    AvailPhys = Info.MemoryStatus.AvailPhys;
    MemoryLoad = Info.MemoryStatus.MemoryLoad;
    TotalPhys = Info.MemoryStatus.TotalPhys;

    const RapiVersionInfo &version = Info.VersionInfo;
    CSDVersion = DeviceText(version.CSDVersion, std::size(version.CSDVersion));
    BuildNumber = version.BuildNumber;
    MajorVersion = qint32(version.MajorVersion);
    MinorVersion = version.MinorVersion;
    PlatformId = version.PlatformId;
}

bool TWinCEBasicInfo::DeviceAnswered() const
{
    return ProcessorType != 0 && TotalPhys != 0 && NumberOfProcessors != 0;
}

void TWinCEBasicInfo::StartPolling()
{
    if (!PollEnabled)
        return;
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(PollInterval);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { PollTimer(); });
    }
    timer_->start();
}

void TWinCEBasicInfo::StopPolling()
{
    if (timer_)
        timer_->stop();
}

bool TWinCEBasicInfo::Polling() const
{
    return timer_ && timer_->isActive();
}

void TWinCEBasicInfo::PollTimer()
{
    StopPolling();
    // A tick is nobody's call: what goes wrong in it must not end the poll.
    try {
        CheckConnection();
    } catch (const std::exception &e) {
        CallLogger.Log(QStringLiteral("TWinCEBasicInfo.PollTimer - %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        CallLogger.Log("TWinCEBasicInfo.PollTimer - unknown exception");
    }
    // The lost device's handler clears PollEnabled: the timer then stays off.
    StartPolling();
}

bool TWinCEBasicInfo::CheckConnection()
{
    bool present = false;
    if (PhoneConnection && PhoneConnection->IsAvailable()) {
        // While the phonebook works on the device, connecting in between
        // would disturb it: the last refresh decides.
        if (!Busy)
            Refresh(false);
        present = DeviceAnswered();
    }
    if (!present && PollEnabled && OnLost)
        OnLost();
    return present;
}

QString TWinCEBasicInfo::GetPhoneID(bool useOwn)
{
    QString id;
    TRAPIConnection *connection = ConnectionOf(useOwn);
    if (!connection)
        return id;
    connection->Connect();
    if (!connection->Connected) {
        connection->Disconnect();
        return id;
    }
    id = ReadPhoneID();
    if (id.isEmpty()) {
        // Bounded: a source that never gives a valid candidate leaves the
        // device without an identity (the finder then reports none) instead
        // of holding the finder's thread for ever.
        for (int tries = 0; tries < MaxPhoneIDCandidates; ++tries) {
            const QString candidate = PhoneIDCandidates();
            if (IsValidPhoneID(candidate)) {
                id = WritePhoneID(candidate);
                break;
            }
        }
    }
    connection->Disconnect();
    return id;
}

QString TWinCEBasicInfo::ReadPhoneID()
{
    RapiHandle key = 0;
    if (WMRemote::CeRegOpenKeyEx(RapiLocalMachine, PhoneIDKey, 0, 0, &key) != RapiSuccess) {
        if (key != 0)
            WMRemote::CeRegCloseKey(key);
        return QString();
    }
    std::uint32_t valueCount = 0;
    WMRemote::CeRegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, nullptr,
                                nullptr, nullptr, nullptr);
    QString candidate;
    for (std::uint32_t index = 0; index < valueCount; ++index) {
        char16_t name[RegistryBufferBytes / 2] = {};
        char16_t data[RegistryBufferBytes / 2] = {};
        std::uint32_t nameLength = std::size(name);
        std::uint32_t dataLength = RegistryBufferBytes;
        std::uint32_t type = 0;
        const RapiResult read = WMRemote::CeRegEnumValue(key, index, name, &nameLength, nullptr, &type,
                                                         reinterpret_cast<std::uint8_t *>(data), &dataLength);
        // The count is the device's word: the values end where it says so.
        if (read == RegistryNoMoreItems)
            break;
        if (read != RapiSuccess)
            continue;
        // Lengths are the device's word too: never past the buffers.
        const QString valueName = DeviceText(name, std::min<std::size_t>(nameLength, std::size(name)));
        if (valueName.compare(QString::fromUtf16(PhoneIDValue), Qt::CaseInsensitive) == 0)
            candidate = DeviceText(data, std::min<std::size_t>(dataLength, RegistryBufferBytes) / 2);
    }
    WMRemote::CeRegCloseKey(key);
    // The identity names a folder: only the valid form is ever handed out.
    return IsValidPhoneID(candidate) ? candidate : QString();
}

QString TWinCEBasicInfo::WritePhoneID(const QString &candidate)
{
    RapiHandle key = 0;
    std::uint32_t disposition = 0;
    if (WMRemote::CeRegCreateKeyEx(RapiLocalMachine, PhoneIDKey, 0, nullptr, 0, 0, nullptr, &key, &disposition)
        != RapiSuccess) {
        if (key != 0)
            WMRemote::CeRegCloseKey(key);
        return QString();
    }
    // Fifteen characters and a terminating zero, as the value is always stored.
    char16_t text[16] = {};
    const qsizetype length = std::min<qsizetype>(candidate.size(), 15);
    std::copy_n(candidate.utf16(), length, text);
    const RapiResult stored = WMRemote::CeRegSetValueEx(key, PhoneIDValue, 0, RapiRegText,
                                                        reinterpret_cast<const std::uint8_t *>(text), sizeof(text));
    WMRemote::CeRegCloseKey(key);
    return stored == RapiSuccess ? ReadPhoneID() : QString();
}

bool TWinCEBasicInfo::IsValidPhoneID(const QString &text)
{
    return text.size() == 15 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString TWinCEBasicInfo::GeneratePhoneID()
{
    // The fraction of the current day count, to 15 places, as its digits.
    const QString now = QString::asprintf("%.15f", EncodeDateTime(QDateTime::currentDateTime()));
    const qsizetype separator = now.indexOf(u'.');
    if (separator < 0)
        return QString();
    QString digits = now.mid(separator + 1);
    if (digits.size() != 15)
        return QString();
    MoveTrailingZerosToFront(digits);
    for (QChar &c : digits) {
        if (c < u'0' || c > u'9')
            return QString();
        c = QChar(u'9' - c.unicode() + u'0');
    }
    MoveTrailingZerosToFront(digits);
    int first = 0;
    while (first < 1)
        first = QRandomGenerator::global()->bounded(10);
    QString candidate = QString::number(first);
    for (qsizetype position = 15; position >= 5; --position)
        candidate += digits.at(position - 1);
    candidate += u'0';
    candidate += QString::number(first ^ 1);
    candidate += u'0';
    return candidate;
}
