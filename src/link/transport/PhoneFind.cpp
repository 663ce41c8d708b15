// The phone finder and its thread: the discovery cycle, the probes, the
// reports to the UI thread and the agent version check.

#include "link/transport/PhoneFind.h"

#include "platform/ComPorts.h"

#include "link/core/Guarded.h"
#include "link/core/ProductInfo.h"
#include "link/core/TraceLog.h"
#include "link/transport/CommP.h"
#include "link/transport/ComReader.h"
#include "link/transport/Dku2.h"
#include "link/transport/IrReader.h"
#include "link/transport/PortLists.h"
#include "link/transport/Timers.h"
#include "platform/IrdaSocket.h"
#include "platform/MobileDevice.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr char kOptionsCommonKey[] = "Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common\\";
constexpr char kFallbackProgramVersion[] = "1.1.1.0";
constexpr char kDeviceLibrary[] = "wce/WCEAgent.dll";
constexpr char kDeviceLibraryOnDevice[] = "\\Windows\\wceagent.dll";

// USB interfaces are looked at on the first cycle and then on every fifth.
constexpr quint64 kUsbEvery = 5;

// How long a probe waits when the agent does not answer: three requests of
// 2 s each before it gives up.
constexpr quint32 kShortSessionRetryMs = 3 * 2000;

// The device COM `port` stands for now, with the time its node was made: a
// device plugged in again (a terminal of the same name) is another device.
QString PortDevice(int port)
{
    const QString path = Zandrel::ResolveComPort(port);
    const QFileInfo node(path);
    return path + QLatin1Char('@') + QString::number(node.exists() ? node.metadataChangeTime().toMSecsSinceEpoch() : 0);
}

struct StackInfo
{
    int kind;
    quint8 type;
    bool sleepBefore;
};

// In the order the cycle lists them.
constexpr StackInfo kStacks[] = {
    {TPhoneFinder::fkWidcomm, ctWidcommBT, true},
    {TPhoneFinder::fkAVM, ctAVMBT, true},
    {TPhoneFinder::fkMicrosoft, ctMicrosoftBT, true},
    {TPhoneFinder::fkXTND, ctXTNDBT, true},
    {TPhoneFinder::fkIVT, ctIVTBT, true},
    {TPhoneFinder::fkMobileAction, ctMobileActionBT, false},
    {TPhoneFinder::fkToshiba, ctToshibaBT, false},
};

bool IsFirstPassType(quint8 type)
{
    return (type >= ctBluetoothSerial && type <= ctIVTBT) ||
           type == ctMobileActionBT || type == ctToshibaBT;
}

// The first two of the first three fields, each left-padded to three digits.
QString VersionKey(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    QString key;
    for (int i = 0; i < 3; ++i) {
        const QString field = i < fields.size() ? fields.at(i) : QString();
        key += field.rightJustified(3, QLatin1Char('0'));
    }
    return key.left(6);
}

bool DigitsOnly(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

} // namespace

bool AgentVersionIsAcceptable(const QString &agentVersion, const QString &programVersion, QString *agentText)
{
    // "2.05" is major 2, point 0, minor 5.
    const QString three =
        agentVersion.isEmpty() ? QString() : agentVersion.left(agentVersion.size() - 1) + QLatin1Char('.') + agentVersion.right(1);
    if (agentText)
        *agentText = three;
    const QString agentKey = VersionKey(three);
    const QString programKey = VersionKey(programVersion);
    if (!DigitsOnly(agentKey) || !DigitsOnly(programKey))
        return false;
    return agentKey.toLongLong() >= programKey.toLongLong();
}

TPortListers MachinePortListers()
{
    TPortListers listers;
    listers.Widcomm = ListWidcommPorts;
    listers.WidcommOutgoing = ListWidcommOutgoingPorts;
    listers.AVM = ListAVMPorts;
    listers.Microsoft = ListMicrosoftPorts;
    listers.MicrosoftOutgoing = ListMicrosoftOutgoingPorts;
    listers.XTND = ListXTNDPorts;
    listers.IVT = ListIVTPorts;
    listers.IVTOutgoing = ListIVTOutgoingPorts;
    listers.MobileAction = ListMobileActionPorts;
    listers.MobileActionOutgoing = ListMobileActionOutgoingPorts;
    listers.Toshiba = ListToshibaPorts;
    listers.ToshibaOutgoing = ListToshibaOutgoingPorts;
    listers.UsbPhoneInterfaces = EnumUsbPhoneInterfaces;
    listers.StackPortCount = [](int type, bool outgoing) { return GetStackPortCount(type, outgoing); };
    return listers;
}

// ---- TPhoneFinder ----------------------------------------------------------------

TPhoneFinder::TPhoneFinder(TFinderSetup setup) : uiContext_(std::make_unique<QObject>())
{
    for (int port = 0; port <= MaxPort; ++port) {
        portType_[port] = ctNotUsed;
        portEnabled_[port] = true;
    }
    for (int kind = -10; kind <= MaxPort; ++kind) {
        const bool search = kind < 0 && kind != fkUSB;
        FailureRecord(kind) = search ? 0 : NoFailure;
    }
    thread_ = std::make_unique<TFindThread>(this, std::move(setup));
    thread_->Start();
}

TPhoneFinder::~TPhoneFinder()
{
    Stop();
    thread_.reset();
}

std::atomic<int> &TPhoneFinder::FailureRecord(int kind)
{
    return failureRecord_[kind + 10];
}

void TPhoneFinder::SetActive(bool active)
{
    enabled_ = active;
}

quint8 TPhoneFinder::GetPortType(int port) const
{
    return port >= 1 && port <= MaxPort ? portType_[port].load() : quint8(ctNotUsed);
}

void TPhoneFinder::SetPortType(int port, quint8 type)
{
    if (port >= 1 && port <= MaxPort)
        portType_[port] = type;
}

bool TPhoneFinder::GetPortEnabled(int port) const
{
    return port >= 1 && port <= MaxPort ? portEnabled_[port].load() : true;
}

void TPhoneFinder::SetPortEnabled(int port, bool enabled)
{
    if (port >= 1 && port <= MaxPort)
        portEnabled_[port] = enabled;
}

int TPhoneFinder::GetPortError(int kind) const
{
    return ValidKind(kind) ? failureRecord_[kind + 10].load() : NoFailure;
}

void TPhoneFinder::SetSearchStack(Stack stack, bool on)
{
    std::lock_guard lock(stackMutex_);
    stackSearch_[stack] = on;
    if (!on) {
        stackListed_[stack] = false;
        ++stackGeneration_[stack];
    }
}

bool TPhoneFinder::SearchStack(Stack stack) const
{
    std::lock_guard lock(stackMutex_);
    return stackSearch_[stack];
}

void TPhoneFinder::SetSearchWidcomm(bool on) { SetSearchStack(bsWidcomm, on); }
void TPhoneFinder::SetSearchAVM(bool on) { SetSearchStack(bsAVM, on); }
void TPhoneFinder::SetSearchMicrosoft(bool on) { SetSearchStack(bsMicrosoft, on); }
void TPhoneFinder::SetSearchXTND(bool on) { SetSearchStack(bsXTND, on); }
void TPhoneFinder::SetSearchIVT(bool on) { SetSearchStack(bsIVT, on); }
void TPhoneFinder::SetSearchMobileAction(bool on) { SetSearchStack(bsMobileAction, on); }
void TPhoneFinder::SetSearchToshiba(bool on) { SetSearchStack(bsToshiba, on); }
bool TPhoneFinder::SearchWidcomm() const { return SearchStack(bsWidcomm); }
bool TPhoneFinder::SearchAVM() const { return SearchStack(bsAVM); }
bool TPhoneFinder::SearchMicrosoft() const { return SearchStack(bsMicrosoft); }
bool TPhoneFinder::SearchXTND() const { return SearchStack(bsXTND); }
bool TPhoneFinder::SearchIVT() const { return SearchStack(bsIVT); }
bool TPhoneFinder::SearchMobileAction() const { return SearchStack(bsMobileAction); }
bool TPhoneFinder::SearchToshiba() const { return SearchStack(bsToshiba); }

void TPhoneFinder::DisableAll()
{
    SearchIrDA = false;
    SearchUSB = false;
    SearchActiveSync = false;
    for (int stack = 0; stack < StackCount; ++stack)
        SetSearchStack(Stack(stack), false);
    for (int port = 1; port <= MaxPort; ++port)
        portEnabled_[port] = false;
}

int TPhoneFinder::GetStackPortCount(int type) const
{
    if (type == ctIrDA)
        return thread_ && thread_->IrDAUsable() ? 0 : -1;
    if (!thread_ || !thread_->Setup().Listers.StackPortCount)
        return -1;
    const auto &count = thread_->Setup().Listers.StackPortCount;
    try {
        return count(type, thread_->BluetoothOutgoing());
    } catch (...) {
        return -1;
    }
}

QStringList TPhoneFinder::UsbConnected() const
{
    std::lock_guard lock(usbMutex_);
    return usbConnected_;
}

void TPhoneFinder::RemoveUsbConnected(const QString &path)
{
    std::lock_guard lock(usbMutex_);
    usbConnected_.removeAll(path);
}

void TPhoneFinder::Stop()
{
    OnPhoneFound = nullptr;
    OnFailure = nullptr;
    Prompts = nullptr;
    DisableAll();
    if (!thread_)
        return;
    thread_->Terminate();
    // Inside one of the thread's calls the thread waits for us: waiting for
    // it here would never end.
    if (uiCallDepth_ > 0)
        return;
    while (!thread_->Finished())
        ProcessMessagesPass(MaxPassMs);
    thread_->WaitFor();
}

bool TPhoneFinder::Finished() const
{
    return !thread_ || thread_->Finished();
}

// ---- TFindThread -----------------------------------------------------------------

TFindThread::TFindThread(TPhoneFinder *finder, TFinderSetup setup)
    : finder_(finder), setup_(std::move(setup)), uiThread_(QThread::currentThread()),
      enumerator_(std::make_unique<TIrEnumerator>(setup_.IrdaLayer)),
      mobileDevices_(setup_.MobileDevices ? setup_.MobileDevices : Zandrel::CurrentMobileDeviceQuery())
{
    enumerator_->OnDeviceConnected = [this](TIrEnumerator *, const QString &, Zandrel::IrdaSocketHandle socket) {
        ProbeIrDASocket(socket);
    };
    // Read once, as the thread starts; the options window's later changes
    // take effect at the next start of the program.
    ReadOptions();
}

TFindThread::~TFindThread()
{
    Terminate();
    WaitFor();
}

void TFindThread::Start()
{
    thread_ = std::thread([this] { Execute(); });
}

void TFindThread::Terminate()
{
    {
        std::lock_guard lock(waitMutex_);
        terminated_ = true;
        // A probe on a silent port would wait out its time-outs.
        if (probing_)
            probing_->Abandon();
    }
    wake_.notify_all();
}

void TFindThread::BeginProbe(TBasicReader *link)
{
    std::lock_guard lock(waitMutex_);
    probing_ = link;
    if (terminated_)
        link->Abandon();
}

void TFindThread::EndProbe()
{
    std::lock_guard lock(waitMutex_);
    probing_ = nullptr;
}

QString TFindThread::GetIMEIOf(TBasicReader &link)
{
    BeginProbe(&link);
    const auto end = qScopeGuard([this] { EndProbe(); });
    return link.GetIMEI();
}

void TFindThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

bool TFindThread::IrDAUsable() const
{
    return !enumerator_->StartupFailed() && enumerator_->IrDAAvailable();
}

void TFindThread::Sleep(int ms)
{
    // Never 0: an idle finder must not spin.
    owedMs_ += std::max(1, int(qint64(ms) * std::max(0, setup_.SleepPercent) / 100));
}

void TFindThread::PayPauses()
{
    if (owedMs_ <= 0)
        return;
    const quint32 ms = quint32(std::exchange(owedMs_, 0));
    // Counted on the tick clock, so that a test's clock decides when the
    // pause is over; Terminate ends it at once.
    const quint32 start = TickClockMs();
    std::unique_lock lock(waitMutex_);
    while (!terminated_) {
        const qint64 pass = NextSleepMs(start, ms);
        if (pass <= 0)
            return;
        wake_.wait_for(lock, std::chrono::milliseconds(pass), [this] { return terminated_.load(); });
    }
}

void TFindThread::ReadOptions()
{
    Zandrel::Registry registry(Zandrel::HKEY_CURRENT_USER);
    const bool open = registry.OpenKeyReadOnly(QString::fromLatin1(kOptionsCommonKey));
    const auto isOn = [&](const char *name) {
        try {
            return open && registry.ReadString(QString::fromLatin1(name)) == QLatin1String("1");
        } catch (...) {
            return false; // a value of another type is not "1"
        }
    };
    bluetoothOutgoing_ = isOn("BluetoothOutgoing");
    multipleConnect_ = isOn("MultipleConnect");
}

void TFindThread::FreshProbeLink()
{
    probeLink_ = std::make_unique<TComReader>();
}

void TFindThread::Execute()
{
    Guarded("TFindThread.Execute", [this] {
        // COM numbers of the machine's serial devices; from here on they are
        // rescanned as ports are asked for, so devices plugged in later count.
        Zandrel::UpdateMachineComPorts();
        FreshProbeLink();
    });
    while (!terminated_) {
        try {
            Cycle();
        } catch (...) {
            // The cycle ends here; the next one starts after the usual sleep.
            Guarded("TFindThread.Cycle close", [this] {
                if (probeLink_ && probeLink_->Active)
                    probeLink_->Close();
            });
        }
        if (terminated_)
            break;
        Sleep(100);
        PayPauses();
        ++finder_->cycles_;
    }
    // The probing link belongs to this thread: its port was made here.
    probeLink_.reset();
    finished_ = true;
    // Wakes a Stop waiting on the UI thread.
    QMetaObject::invokeMethod(finder_->uiContext_.get(), [] {}, Qt::QueuedConnection);
}

void TFindThread::Cycle()
{
    if (!probeLink_)
        FreshProbeLink();
    if (finder_->enabled_ && finder_->SearchIrDA && finder_->IrDAConnected == 0) {
        PayPauses();
        SearchIrDA();
    }
    Sleep(20);
    if (terminated_)
        return;
    if (finder_->enabled_ && finder_->SearchActiveSync) {
        PayPauses();
        SearchActiveSync();
    }
    Sleep(20);
    if (terminated_)
        return;
    if (finder_->enabled_ && finder_->SearchUSB && usbSteps_ % kUsbEvery == 0)
        PayPauses();
    if (finder_->enabled_ && finder_->SearchUSB)
        SearchUSB();
    if (!finder_->enabled_ || terminated_)
        return;
    ListStacks();
    if (terminated_)
        return;
    Sleep(20);
    ProbePorts();
}

// ---- IrDA --------------------------------------------------------------------------

void TFindThread::SearchIrDA()
{
    finder_->lastFailureKind_ = TPhoneFinder::fkIrDA;
    const int handled = enumerator_->Discover();
    const int error = enumerator_->LastError;
    if (error != 0 && error != finder_->FailureRecord(TPhoneFinder::fkIrDA)) {
        finder_->lastFailureCode_ = error;
        CallOnUI([this, error] { ReportFailureOnUI(TPhoneFinder::fkIrDA, error); });
    }
    if (error == TIrEnumerator::irNoSocket)
        finder_->IrDAConnected = 255;
    if (handled > 0)
        finder_->FailureRecord(TPhoneFinder::fkIrDA) = 0;
}

void TFindThread::ProbeIrDASocket(int socket)
{
    Delay(50);
    auto link = std::make_unique<TIrReader>(socket, setup_.IrdaLayer);
    const QString imei = GetIMEIOf(*link);
    agentVersion_ = link->AgentVersion;
    isUIQ3_ = link->IsUIQ3;
    if (imei.isEmpty()) {
        link->Close();
        return;
    }
    HandOver(std::move(link), imei);
}

// ---- Mobile device -------------------------------------------------------------------

void TFindThread::SearchActiveSync()
{
    Zandrel::MobileDeviceQuery &device = *mobileDevices_;
    const qint32 id = device.GetCEDeviceId();
    // Without the synchronisation service there is no device to ask for.
    if (id == 0 || id == Zandrel::MobileDeviceQuery::UtilityLibraryMissing)
        return;
    device.RunDeviceUnlockScript();
    Zandrel::MobileDeviceFacts facts;
    device.Refresh(facts);
    QString deviceId;
    if (facts.OSMajorVersion >= 1 && facts.OSMajorVersion <= 4) {
        deviceId = device.GetPhoneID();
    } else if (facts.OSMajorVersion == 5) {
        if (device.Connect()) {
            device.CopyFileToDevice(Zandrel::ProgramPath(QString::fromLatin1(kDeviceLibrary)),
                                    QString::fromLatin1(kDeviceLibraryOnDevice), false);
            device.Disconnect();
        }
        deviceId = device.GetGeneralInfoId();
    }
    if (facts.Present() && !deviceId.isEmpty())
        CallOnUI([this, deviceId] { ReportActiveSyncPhone(deviceId); });
}

// ---- USB -----------------------------------------------------------------------------

void TFindThread::SearchUSB()
{
    const bool due = usbSteps_ % kUsbEvery == 0;
    ++usbSteps_;
    if (!due || !setup_.Listers.UsbPhoneInterfaces)
        return;
    const QStringList paths = setup_.Listers.UsbPhoneInterfaces();
    for (const QString &path : paths) {
        if (terminated_ || !finder_->enabled_)
            return;
        if (finder_->UsbConnected().contains(path))
            continue;
        if (!probeLink_->OpenDevice(path, false)) {
            ReportFailure(TPhoneFinder::fkUSB, TPhoneFinder::fcNotOpened);
            continue;
        }
        QString imei;
        if (probeLink_->SwitchToHighSpeed())
            imei = GetIMEIOf(*probeLink_);
        agentVersion_ = probeLink_->AgentVersion;
        isUIQ3_ = probeLink_->IsUIQ3;
        if (imei.isEmpty()) {
            probeLink_->Close();
            ReportFailure(TPhoneFinder::fkUSB, TPhoneFinder::fcNoAgent);
            continue;
        }
        finder_->FailureRecord(TPhoneFinder::fkUSB) = 0;
        {
            std::lock_guard lock(finder_->usbMutex_);
            finder_->usbConnected_.append(path);
        }
        std::unique_ptr<TBasicReader> link = std::move(probeLink_);
        FreshProbeLink();
        HandOver(std::move(link), imei);
    }
}

// ---- Bluetooth stacks ---------------------------------------------------------------

void TFindThread::ListStacks()
{
    for (int stack = 0; stack < TPhoneFinder::StackCount; ++stack) {
        if (kStacks[stack].sleepBefore)
            Sleep(20);
        if (terminated_ || !finder_->enabled_)
            return;
        try {
            ListStack(TPhoneFinder::Stack(stack));
        } catch (...) {
            // The stack stays unlisted and is listed again next cycle; the
            // other stacks and the ports are not held up by it.
        }
    }
}

void TFindThread::ListStack(TPhoneFinder::Stack stack)
{
    quint64 generation = 0;
    {
        std::lock_guard lock(finder_->stackMutex_);
        if (!finder_->stackSearch_[stack] || finder_->stackListed_[stack])
            return;
        generation = finder_->stackGeneration_[stack];
    }
    const TPortListers &l = setup_.Listers;
    const bool outgoing = bluetoothOutgoing_;
    TPortListers::TPortList lister;
    switch (stack) {
    case TPhoneFinder::bsWidcomm: lister = outgoing ? l.WidcommOutgoing : l.Widcomm; break;
    case TPhoneFinder::bsAVM: lister = l.AVM; break;
    case TPhoneFinder::bsMicrosoft: lister = outgoing ? l.MicrosoftOutgoing : l.Microsoft; break;
    case TPhoneFinder::bsXTND: lister = l.XTND; break;
    case TPhoneFinder::bsIVT: lister = outgoing ? l.IVTOutgoing : l.IVT; break;
    case TPhoneFinder::bsMobileAction: lister = outgoing ? l.MobileActionOutgoing : l.MobileAction; break;
    case TPhoneFinder::bsToshiba: lister = outgoing ? l.ToshibaOutgoing : l.Toshiba; break;
    case TPhoneFinder::StackCount: return;
    }
    PayPauses();
    const QList<int> ports = lister ? lister() : QList<int>();
    const StackInfo &info = kStacks[stack];
    if (ports.isEmpty()) {
        ReportFailure(info.kind, TPhoneFinder::fcNoPorts);
    } else {
        for (qsizetype i = 0; i < ports.size(); ++i) {
            // The first port of this stack is its own; the others are plain serial ports.
            const quint8 type = (stack == TPhoneFinder::bsIVT && i > 0) ? quint8(ctSerial) : info.type;
            finder_->SetPortEnabled(ports[i], true);
            finder_->SetPortType(ports[i], type);
        }
    }
    std::lock_guard lock(finder_->stackMutex_);
    // Switched off meanwhile: it is listed afresh when switched on again.
    if (finder_->stackSearch_[stack] && finder_->stackGeneration_[stack] == generation)
        finder_->stackListed_[stack] = true;
}

// ---- COM ports -----------------------------------------------------------------------

void TFindThread::ProbePorts()
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int port = 1; port <= TPhoneFinder::MaxPort; ++port) {
            if (terminated_ || !finder_->enabled_)
                return;
            if (!finder_->GetPortEnabled(port))
                continue;
            const quint8 type = finder_->GetPortType(port);
            const bool inPass = pass == 0 ? IsFirstPassType(type) : type == ctSerial;
            if (inPass && !HeldBack(port) && ProbeComPort(port, type))
                break;
        }
    }
}

bool TFindThread::HeldBack(int port)
{
    THandedPort &handed = handed_[port];
    if (!handed.Held)
        return false;
    // An agent that answers the probe but whose session ends at once (it
    // refuses it, say) is asked no more often than a silent one, whose probe
    // waits out its time-outs. Another agent on the port is met at once.
    if (TickClockMs() - handed.AtMs < kShortSessionRetryMs && PortDevice(port) == handed.Device)
        return true;
    handed = {};
    return false;
}

bool TFindThread::ProbeComPort(int port, quint8 type)
{
    oldAgent_ = false;
    probeLink_->SetPortNumber(port);
    if (type == ctAVMBT)
        probeLink_->ProbeWord = 64;

    portAllowed_ = true;
    if (type == ctAVMBT && !bluetoothOutgoing_) {
        CallOnUI([this] { portAllowed_ = AskBluetoothPort(); });
        if (!portAllowed_)
            finder_->SetPortEnabled(port, false);
    }

    probeLink_->Close();
    if (portAllowed_ && !terminated_ && probeLink_->Open(false)) {
        // The pauses come before the first request; a port that does not
        // open costs no wake of its own.
        PayPauses();
        bool handler = false;
        CallOnUI([this, &handler] { handler = PhoneFoundAssigned(); });
        if (handler) {
            if ((type == ctMicrosoftBT || type == ctXTNDBT ||
                 type == ctMobileActionBT) &&
                !bluetoothOutgoing_)
                CallOnUI([this] { portAllowed_ = AskBluetoothPort(); });
            QString imei;
            if (portAllowed_) {
                imei = GetIMEIOf(*probeLink_);
                agentVersion_ = probeLink_->AgentVersion;
                isUIQ3_ = probeLink_->IsUIQ3;
            } else {
                finder_->SetPortEnabled(port, false);
            }

            if (!imei.isEmpty()) {
                // The ports are settled before the UI thread hears of the phone.
                finder_->FailureRecord(port) = 0;
                finder_->SetPortEnabled(port, false);
                if (!multipleConnect_) {
                    for (int other = 1; other <= TPhoneFinder::MaxPort; ++other) {
                        if (other == port)
                            continue;
                        if (finder_->GetPortType(other) == type)
                            finder_->SetPortEnabled(other, false);
                        if (finder_->GetPortType(other) == ctSerial) {
                            finder_->SetPortEnabled(other, false);
                            finder_->SetPortType(other, ctNotUsed);
                        }
                    }
                }
                handed_[port] = {true, TickClockMs(), PortDevice(port)};
                std::unique_ptr<TBasicReader> link = std::move(probeLink_);
                FreshProbeLink();
                HandOver(std::move(link), imei);
                return !multipleConnect_;
            }
            probeLink_->Close();
            if (oldAgent_)
                finder_->SetPortEnabled(port, false);
            ReportFailure(port, TPhoneFinder::fcNoAgent);
            return false;
        }
    }
    probeLink_->Close();
    ReportFailure(port, TPhoneFinder::fcNotOpened);
    return false;
}

// ---- Hand-over and reports ------------------------------------------------------------

void TFindThread::CallOnUI(const std::function<void()> &call)
{
    QObject *context = finder_->uiContext_.get();
    if (QThread::currentThread() == context->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [this, &call] {
            ++finder_->uiCallDepth_;
            try {
                call();
            } catch (...) {
                // Nothing of the UI side may reach the finder's thread.
            }
            --finder_->uiCallDepth_;
        },
        Qt::BlockingQueuedConnection);
}

void TFindThread::HandOver(std::unique_ptr<TBasicReader> link, const QString &imei)
{
    // From here on the link belongs to the UI thread: its port's close
    // notice must reach that thread.
    if (auto *com = dynamic_cast<TComReader *>(link.get()))
        com->Port().SetOwnerThread(uiThread_);
    handOver_ = std::move(link);
    handOverIMEI_ = imei;
    CallOnUI([this] { ReportPhone(); });
    // ReportPhone has taken the link, handed over or freed.
    handOver_.reset();
}

void TFindThread::ReportPhone()
{
    std::unique_ptr<TBasicReader> link = std::move(handOver_);
    if (!link)
        return;
    oldAgent_ = CheckAgentVersion();
    if (oldAgent_ && isUIQ3_)
        link->ExitAgent();
    if (link->Active && !handOverIMEI_.isEmpty() && !oldAgent_ && finder_->OnPhoneFound) {
        if (dynamic_cast<TIrReader *>(link.get())) {
            link->ModelNumber = IrDAModelNumber.exchange(0);
            ++finder_->IrDAConnected;
        }
        bool accepted = false;
        Guarded("TFindThread.OnPhoneFound",
                [&] { finder_->OnPhoneFound(finder_, link.release(), handOverIMEI_, accepted); });
        return;
    }
    // Not handed over: nothing uses the link any more.
    link->OnDisconnect = nullptr;
    link->Close();
    // A link that closed on its way here (the agent hung up right after the
    // probe) gives its connection back, as a disconnected phone would; an old
    // agent's port stays out.
    if (!oldAgent_ && finder_->OnPhoneFound)
        GiveBack(link.get());
}

void TFindThread::GiveBack(TBasicReader *link)
{
    auto *com = dynamic_cast<TComReader *>(link);
    if (!com)
        return;
    if (!com->DevicePath.isEmpty())
        finder_->RemoveUsbConnected(com->DevicePath);
    else if (com->PortNumber > 0)
        finder_->SetPortEnabled(com->PortNumber, true);
}

void TFindThread::ReportActiveSyncPhone(const QString &id)
{
    if (id.isEmpty())
        return;
    bool accepted = false;
    Guarded("TFindThread.OnPhoneFound", [&] {
        if (finder_->OnPhoneFound)
            finder_->OnPhoneFound(finder_, nullptr, id, accepted);
    });
    // A device taken on is served; the disconnect handler switches the search on again.
    if (accepted)
        finder_->SearchActiveSync = false;
}

void TFindThread::ReportFailure(int kind, int code)
{
    finder_->lastFailureKind_ = kind;
    finder_->lastFailureCode_ = code;
    if (finder_->FailureRecord(kind) == code)
        return;
    CallOnUI([this, kind, code] { ReportFailureOnUI(kind, code); });
}

void TFindThread::ReportFailureOnUI(int kind, int code)
{
    finder_->FailureRecord(kind) = code;
    if (finder_->OnFailure)
        finder_->OnFailure(finder_, kind, quint8(code));
}

bool TFindThread::CheckAgentVersion()
{
    if (programVersion_.isEmpty()) {
        programVersion_ = GetExeVersion();
        if (programVersion_.isEmpty())
            programVersion_ = QString::fromLatin1(kFallbackProgramVersion);
    }
    QString agentText;
    if (AgentVersionIsAcceptable(agentVersion_, programVersion_, &agentText))
        return false;
    ShowOldAgentError(QCoreApplication::translate("PhoneFind",
                                                  "The version %1 of ZDLAgent.SIS is incompatible with the %2 version "
                                                  "of Zandrel for Symbian OS phones. Please use ZDLAgent.SIS from "
                                                  "Zandrel %3 installation")
                          .arg(agentText, programVersion_, programVersion_));
    CallLogger.Log("NewPhoneFound - Invalid Agent version - Exiting");
    return true;
}

void TFindThread::ShowOldAgentError(const QString &text)
{
    if (finder_->Prompts)
        finder_->Prompts->ErrorBox(text);
}

bool TFindThread::AskBluetoothPort()
{
    if (!finder_->Prompts)
        return false;
    return finder_->Prompts->WarningYesNo(
        QCoreApplication::translate("PhoneFind", "Start Bluetooth connection in the ZDL Agent, then press Yes"));
}

bool TFindThread::PhoneFoundAssigned()
{
    return bool(finder_->OnPhoneFound);
}
