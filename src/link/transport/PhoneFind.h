#pragma once
// The phone finder: one TPhoneFinder for the whole run and its thread,
// TFindThread, which cycles over the connection kinds the options switch on -
// IrDA devices, a mobile device on the desktop synchronisation service, USB
// cable interfaces, the serial ports of the Bluetooth stacks and the COM ports
// the user marked - opens a link on each candidate, runs the identification
// probe and hands every link on which an agent answered with an IMEI to the
// UI thread. Failures go to the UI thread too, each kind only when its code
// changes.
//
// Threads. Everything public is called on the UI thread: the thread that made
// the finder. The finder's thread reaches the UI thread only through blocking
// queued calls (the reports, the questions and the error box), so the UI
// thread must keep serving its event queue - any wait of the program does.
// The switches and port tables are read by the finder's thread at any moment;
// each is atomic, and UsbConnected is guarded. Assign OnPhoneFound, OnFailure
// and Prompts while the finder is disabled.

#include "link/transport/BasicReader.h"
#include "link/transport/PhoneFinderSwitches.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
class QThread;
class TComReader;
class TFindThread;
class TIrEnumerator;
class TPhoneFinder;

namespace Zandrel {
class IrdaSockets;
class MobileDeviceQuery;
}

// The questions and the error box the finder puts to the user; the shell
// answers them with message boxes. Called on the UI thread.
class TFinderPrompts
{
public:
    virtual ~TFinderPrompts() = default;
    // A warning box with Yes and No buttons; true for Yes.
    virtual bool WarningYesNo(const QString &text) = 0;
    // An error box with an OK button.
    virtual void ErrorBox(const QString &text) = 0;
};

// Where the finder's candidates come from: the Bluetooth stacks' port lists
// (incoming and, for five stacks, outgoing), the USB phone interfaces and the
// stacks' port counts for the options window. An empty function lists nothing.
struct TPortListers
{
    using TPortList = std::function<QList<int>()>;
    TPortList Widcomm, WidcommOutgoing;
    TPortList AVM;
    TPortList Microsoft, MicrosoftOutgoing;
    TPortList XTND;
    TPortList IVT, IVTOutgoing;
    TPortList MobileAction, MobileActionOutgoing;
    TPortList Toshiba, ToshibaOutgoing;
    std::function<QStringList()> UsbPhoneInterfaces;
    // -1 when the stack of the connection type is not installed, else the
    // number of ports its lister (outgoing or not) gives.
    std::function<int(int type, bool outgoing)> StackPortCount;
};

// The machine's port lists.
TPortListers MachinePortListers();

// What a finder is made with; the defaults are the machine's.
struct TFinderSetup
{
    TPortListers Listers = MachinePortListers();
    std::shared_ptr<Zandrel::IrdaSockets> IrdaLayer;          // null: the current layer
    std::shared_ptr<Zandrel::MobileDeviceQuery> MobileDevices; // null: the current query
    // The sleeps between the steps of a cycle, in percent of their designed
    // length (20 ms between kinds, 100 ms at the end); tests shorten them.
    int SleepPercent = 100;
};

// Whether an agent of `agentVersion` ("2.05") may serve the program of
// `programVersion` ("2.6.0.0"): the first two fields of both, each left-padded
// to three digits, compared as numbers; a text that is not a number refuses.
// `agentText` receives the agent version in its three-field form ("2.0.5").
bool AgentVersionIsAcceptable(const QString &agentVersion, const QString &programVersion, QString *agentText = nullptr);

class TPhoneFinder : public IPhoneFinderSwitches
{
public:
    // The link (none for a mobile device), the IMEI or device id, and whether
    // the handler took the phone on. A link passed belongs to the handler.
    using TPhoneFoundEvent =
        std::function<void(TPhoneFinder *Sender, TBasicReader *Link, const QString &IMEI, bool &Accepted)>;
    using TFailureEvent = std::function<void(TPhoneFinder *Sender, int Kind, quint8 Code)>;

    // The COM ports' connection types are TConnectionType's.

    // Failure kinds other than the COM port numbers 1..255.
    enum : int {
        fkIrDA = 0,
        fkWidcomm = -1,
        fkAVM = -2,
        fkMicrosoft = -3,
        fkXTND = -4,
        fkIVT = -5,
        fkUSB = -7,
        fkMobileAction = -8,
        fkToshiba = -10,
    };
    // Failure codes of ports and searches.
    enum : int {
        fcNoAgent = 253,   // opened, but no agent gave an IMEI
        fcNotOpened = 254, // could not be opened, or the user declined
        fcNoPorts = 255,   // the stack listed no port
    };
    static constexpr int MaxPort = MaxComPort;
    static constexpr int NoFailure = -65535;

    // Made disabled: every port enabled with type 0; the thread starts at
    // once and cycles idly.
    explicit TPhoneFinder(TFinderSetup setup = TFinderSetup());
    // Stops the thread when Stop has not.
    ~TPhoneFinder() override;
    TPhoneFinder(const TPhoneFinder &) = delete;
    TPhoneFinder &operator=(const TPhoneFinder &) = delete;

    std::atomic<bool> SearchIrDA{false};
    std::atomic<bool> SearchUSB{false};
    std::atomic<bool> SearchActiveSync{false};
    // IrDA phones handed over; 255 marks IrDA as unusable.
    std::atomic<quint8> IrDAConnected{0};

    // Raised on the UI thread.
    TPhoneFoundEvent OnPhoneFound;
    TFailureEvent OnFailure;
    // Not owned; without it every question is answered No.
    TFinderPrompts *Prompts = nullptr;

    // Discovery on or off. A disabled finder finishes the step it is in and
    // then cycles without trying anything.
    void SetActive(bool active) override;
    bool Enabled() const { return enabled_; }

    // Ports 1..255; outside that range the readers give 0 and true and the
    // writers do nothing.
    quint8 GetPortType(int port) const override;
    void SetPortType(int port, quint8 type) override;
    bool GetPortEnabled(int port) const override;
    void SetPortEnabled(int port, bool enabled) override;

    // The last failure code reported for a kind (-10..255); NoFailure while
    // none was.
    int GetPortError(int kind) const;

    // A stack's switch; turning it off makes the stack be listed again when
    // it is turned on.
    void SetSearchWidcomm(bool on) override;
    void SetSearchAVM(bool on) override;
    void SetSearchMicrosoft(bool on) override;
    void SetSearchXTND(bool on) override;
    void SetSearchIVT(bool on) override;
    void SetSearchMobileAction(bool on) override;
    void SetSearchToshiba(bool on) override;
    void SetSearchIrDA(bool on) override { SearchIrDA = on; }
    void SetSearchUSB(bool on) override { SearchUSB = on; }
    void SetSearchActiveSync(bool on) override { SearchActiveSync = on; }
    bool SearchWidcomm() const;
    bool SearchAVM() const;
    bool SearchMicrosoft() const;
    bool SearchXTND() const;
    bool SearchIVT() const;
    bool SearchMobileAction() const;
    bool SearchToshiba() const;

    // Every switch off, every COM port disabled.
    void DisableAll();

    // -1 when the stack of the type is not installed, else its port count;
    // for IrDA (9) 0 when infrared sockets can be made, else -1.
    int GetStackPortCount(int type) const override;

    // The device paths of USB links handed over; a path stays until the
    // phone lets its link go.
    QStringList UsbConnected() const;
    void RemoveUsbConnected(const QString &path);

    // The failure being reported last.
    int LastFailureKind() const { return lastFailureKind_; }
    int LastFailureCode() const { return lastFailureCode_; }

    // Cycles the thread has completed.
    quint64 CycleCount() const { return cycles_; }

    // Clears the events and the prompts, switches everything off, tells the
    // thread to end and serves the UI thread's event queue until it has
    // ended, so its last calls to the UI thread still run. It waits for a
    // probe in progress. Called from inside one of the finder's own calls
    // (an event handler, a prompt) it only tells the thread to end.
    void Stop();
    bool Finished() const;

private:
    friend class TFindThread;

    enum Stack { bsWidcomm, bsAVM, bsMicrosoft, bsXTND, bsIVT, bsMobileAction, bsToshiba, StackCount };
    void SetSearchStack(Stack stack, bool on);
    bool SearchStack(Stack stack) const;

    std::atomic<int> &FailureRecord(int kind);
    static bool ValidKind(int kind) { return kind >= -10 && kind <= MaxPort; }

    std::atomic<bool> enabled_{false};
    std::array<std::atomic<quint8>, MaxPort + 1> portType_;
    std::array<std::atomic<bool>, MaxPort + 1> portEnabled_;
    // Kinds -10..255 at index kind + 10.
    std::array<std::atomic<int>, MaxPort + 11> failureRecord_;
    std::atomic<int> lastFailureKind_{0};
    std::atomic<int> lastFailureCode_{0};
    std::atomic<quint64> cycles_{0};

    // The stacks' switches, listed flags and switch-off counts.
    mutable std::mutex stackMutex_;
    std::array<bool, StackCount> stackSearch_{};
    std::array<bool, StackCount> stackListed_{};
    std::array<quint64, StackCount> stackGeneration_{};

    mutable std::mutex usbMutex_;
    QStringList usbConnected_;

    // Lives on the UI thread: the finder's thread queues its calls to it.
    std::unique_ptr<QObject> uiContext_;
    // How deep the UI thread is inside calls of the finder's thread.
    int uiCallDepth_ = 0;
    std::unique_ptr<TFindThread> thread_;
};

// The finder's thread. Its operations named "on the UI thread" run there by a
// blocking queued call while the thread waits.
class TFindThread
{
public:
    TFindThread(TPhoneFinder *finder, TFinderSetup setup);
    ~TFindThread(); // ends and joins
    TFindThread(const TFindThread &) = delete;
    TFindThread &operator=(const TFindThread &) = delete;

    void Start();
    void Terminate();
    bool Terminated() const { return terminated_; }
    bool Finished() const { return finished_; }
    void WaitFor();

    // Infrared sockets can be made and the socket layer started.
    bool IrDAUsable() const;

    // Read as the thread is made: "1" in the options' "Common" section.
    bool BluetoothOutgoing() const { return bluetoothOutgoing_; }
    bool MultipleConnect() const { return multipleConnect_; }

    const TFinderSetup &Setup() const { return setup_; }

private:
    void Execute();
    void Cycle();
    void SearchIrDA();
    void SearchActiveSync();
    void SearchUSB();
    void ListStacks();
    void ListStack(TPhoneFinder::Stack stack);
    void ProbePorts();
    // True when the pass ends here (a phone found, MultipleConnect off).
    bool ProbeComPort(int port, quint8 type);
    void ProbeIrDASocket(int socket);
    void ReadOptions();
    // The cycle's pauses are owed and waited in one piece before the next
    // step that does something (a probe, a listing, a search) or at the end
    // of the cycle: the cycle keeps its timing, and a cycle with nothing to
    // do wakes the thread once.
    void Sleep(int ms);
    void PayPauses();
    // The link whose probe Terminate cuts short; EndProbe before the link goes.
    void BeginProbe(TBasicReader *link);
    void EndProbe();
    QString GetIMEIOf(TBasicReader &link);
    // A port handed over whose session ended within a probe's time-outs is
    // left alone until they have passed or its device changed.
    bool HeldBack(int port);
    void FreshProbeLink();

    // Hands a link with an IMEI to the UI thread (ReportPhone); a link the
    // UI thread does not take is closed and freed there.
    void HandOver(std::unique_ptr<TBasicReader> link, const QString &imei);
    // Records and, when the code changed, reports a failure.
    void ReportFailure(int kind, int code);
    void CallOnUI(const std::function<void()> &call);

    // On the UI thread.
    void ReportPhone();
    // The connection of a link that was not handed over goes back to the search.
    void GiveBack(TBasicReader *link);
    void ReportActiveSyncPhone(const QString &id);
    void ReportFailureOnUI(int kind, int code);
    bool CheckAgentVersion();
    bool AskBluetoothPort();
    void ShowOldAgentError(const QString &text);
    bool PhoneFoundAssigned();

    TPhoneFinder *finder_;
    TFinderSetup setup_;
    QThread *uiThread_;
    std::unique_ptr<TIrEnumerator> enumerator_;
    std::shared_ptr<Zandrel::MobileDeviceQuery> mobileDevices_;
    std::unique_ptr<TComReader> probeLink_;

    // The link being handed over and what its probe read.
    std::unique_ptr<TBasicReader> handOver_;
    QString handOverIMEI_;
    QString agentVersion_;
    bool isUIQ3_ = false;
    QString programVersion_;
    bool oldAgent_ = false;
    bool portAllowed_ = false;
    bool bluetoothOutgoing_ = false;
    bool multipleConnect_ = false;
    quint64 usbSteps_ = 0;
    int owedMs_ = 0;

    // When and on which device each port was last handed over.
    struct THandedPort
    {
        bool Held = false;
        quint32 AtMs = 0; // on the tick clock
        QString Device;
    };
    std::array<THandedPort, TPhoneFinder::MaxPort + 1> handed_{};

    std::mutex waitMutex_;
    TBasicReader *probing_ = nullptr; // guarded by waitMutex_
    std::condition_variable wake_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
