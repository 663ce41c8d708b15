// The cost of one agent transaction beyond the peer's own work (a reading
// thread hands the reply back at once), on the UI thread and on a thread
// without an event loop; the CPU time an unanswered wait takes; and the cost
// of the converters every cache file line goes through.

#include "BenchSmoke.h"
#include "link/core/Converters.h"
#include "link/transport/BasicReader.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ZANDREL_BENCH_FILE {

// The echo link answers any request; this one stands for all of them.
constexpr TAgentRequest kAnyRequest{3, 17};

// Answers every request from its own thread, as a port's reading thread would.
class EchoLink : public TBasicReader
{
public:
    EchoLink() : reader_([this] { Run(); }) { Active = true; }
    ~EchoLink() override
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        reader_.join();
    }
    QString GetIMEI() override { return {}; }

protected:
    void WriteFrame(const QByteArray &frame) override
    {
        {
            std::lock_guard lock(mutex_);
            request_ = frame;
        }
        wake_.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !request_.isEmpty(); });
            if (stop_)
                return;
            const QByteArray request = std::exchange(request_, QByteArray());
            lock.unlock();
            const quint16 length = GetBE16(request, 9);
            HandOverFrame(AgentFrame(GetBE16(request, 5), quint16(GetBE16(request, 7) + 1),
                                     request.mid(10, length), GetBE16(request, 11 + length)));
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    QByteArray request_;
    bool stop_ = false;
    std::thread reader_;
};

void BM_TransactRoundTrip(benchmark::State &state)
{
    EchoLink link;
    const QByteArray payload(state.range(0), 'p');
    QByteArray reply;
    for (auto _ : state) {
        link.Transact(kAnyRequest, payload, 3000, reply);
        if (reply.isEmpty())
            state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_TransactRoundTrip)->Arg(0)->Arg(2048);

// The same on a thread without an event loop, as the phone finder's: the
// wait sleeps on the link's condition until the reply is handed over. The
// loop runs on that thread; the time is wall-clock time.
void BM_TransactRoundTripWithoutEventLoop(benchmark::State &state)
{
    EchoLink link;
    const QByteArray payload(state.range(0), 'p');
    std::thread finder([&] {
        QByteArray reply;
        for (auto _ : state) {
            link.Transact(kAnyRequest, payload, 3000, reply);
            if (reply.isEmpty())
                state.SkipWithError("no reply");
        }
    });
    finder.join();
}
BENCHMARK(BM_TransactRoundTripWithoutEventLoop)->Arg(0)->UseRealTime();

// A wait that no reply ends (time-out 0: five ticks, 275 to 330 ms) on the
// event loop: the CPU time beside the wall-clock time shows that the wait
// sleeps in the loop rather than spinning.
void BM_UnansweredWait(benchmark::State &state)
{
    class SilentLink : public TBasicReader
    {
    public:
        SilentLink() { Active = true; }
        QString GetIMEI() override { return {}; }

    protected:
        void WriteFrame(const QByteArray &) override {}
    } link;
    QByteArray reply;
    for (auto _ : state) {
        link.Transact(kAnyRequest, {}, 0, reply);
        if (!reply.isEmpty())
            state.SkipWithError("a reply without a peer");
    }
}
BENCHMARK(BM_UnansweredWait)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1))->UseRealTime();

void BM_WideStrHexRoundTrip(benchmark::State &state)
{
    const QString text = QString::fromUtf8("Zoë Müller-Lüdenscheidt, Hauptstraße 12, 80331 München");
    for (auto _ : state)
        benchmark::DoNotOptimize(HexToWideStr(WideStrToHex(text)));
}
BENCHMARK(BM_WideStrHexRoundTrip);

} // namespace
