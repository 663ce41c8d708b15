// Round trips and large replies through the real serial link against the
// simulated agent on a pseudo-terminal. The figures include the simulator's
// own work and the kernel's terminal layer.

#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

// Requests of the benchmark's own, answered by the handlers it installs: an
// echo and a 60 KiB reply.
constexpr TAgentRequest kEchoRequest{1, 501};
constexpr TAgentRequest kLargeReplyRequest{1, 503};

struct LinkFixture
{
    LinkFixture()
    {
        sim.On(kEchoRequest, [](const SimRequest &request, SimReply &reply) { reply.Bytes(request.payload); });
        sim.On(kLargeReplyRequest,
               [](const SimRequest &, SimReply &reply) { reply.Bytes(QByteArray(60 * 1024, 'r')); });
        ok = sim.Start(9);
        link.SetPortNumber(9);
        ok = ok && link.Open(false);
    }
    ~LinkFixture()
    {
        link.Close();
        sim.Stop();
    }

    PhoneSim sim;
    TComReader link;
    bool ok = false;
};

void BM_RoundTrip4Bytes(benchmark::State &state)
{
    LinkFixture f;
    if (!f.ok) {
        state.SkipWithError("no simulated link");
        return;
    }
    const QByteArray payload("\x01\x02\x03\x04", 4);
    QByteArray reply;
    for (auto _ : state) {
        f.link.Transact(kEchoRequest, payload, 3000, reply);
        if (reply.size() != 10) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(BM_RoundTrip4Bytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Reply60KiB(benchmark::State &state)
{
    LinkFixture f;
    if (!f.ok) {
        state.SkipWithError("no simulated link");
        return;
    }
    QByteArray reply;
    for (auto _ : state) {
        f.link.Transact(kLargeReplyRequest, {}, 3000, reply);
        if (reply.size() != 6 + 60 * 1024) {
            state.SkipWithError("no reply");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * 60 * 1024);
}
BENCHMARK(BM_Reply60KiB)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
