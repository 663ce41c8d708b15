#pragma once
// The program killed while a request of its is out. The test program runs
// again as a child process with one disabled test picked (the command to
// kill), on the simulated phone's line; the phone kills the child (SIGKILL)
// the moment the `occurrence`-th `request` comes in, before any answer,
// having carried the request out or not. Nothing of the child's memory
// survives: a new program has only what the child had put on disk, as after
// a real kill. The caller's line must be closed first (the child has the
// line alone) and is opened again afterwards on a new session of the phone.
//
// The child's test finds the line in KilledLineVariable and whatever else
// it needs in the variables the caller gives.

#include "link/transport/AgentRequests.h"
#include "phonesim/PhoneSim.h"

#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <memory>
#include <utility>

inline const char *const KilledLineVariable = "ZANDREL_KILLED_LINE";

using TKilledChildVariables = QList<std::pair<QString, QString>>;

// Runs `childTest` (a disabled test of this program) in a child process that
// the phone kills at the `occurrence`-th `request`; fails unless it was
// killed there within `waitMs`.
inline void RunKilledChild(PhoneSim &sim, TAgentRequest request, int occurrence, bool carriedOut,
                           const QString &childTest, const TKilledChildVariables &variables,
                           int waitMs = 120000)
{
    auto child = std::make_shared<std::atomic<qint64>>(0);
    auto killed = std::make_shared<std::atomic<bool>>(false);
    auto seen = std::make_shared<std::atomic<int>>(0);
    const SimHandler handler = sim.Handler(request);
    sim.On(request, [=](const SimRequest &rq, SimReply &rp) {
        if (killed->load() || ++*seen != occurrence || child->load() <= 0) {
            handler(rq, rp);
            return;
        }
        // Dead before any answer leaves; the phone may have done it.
        // Noted first: the test thread looks once the child is gone.
        if (carriedOut)
            handler(rq, rp);
        rp.NoReply();
        killed->store(true);
        ::kill(pid_t(child->load()), SIGKILL);
    });

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(KilledLineVariable), sim.SlavePath());
    // A run split into shards must not split the child's one test away.
    for (const char *shardVariable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(shardVariable));
    for (const auto &[name, value] : variables)
        environment.insert(name, value);
    program.setProcessEnvironment(environment);
    // Its own report is not read: a full pipe would stop it.
    program.setStandardOutputFile(QProcess::nullDevice());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                  {QStringLiteral("--gtest_filter=") + childTest, QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(program.waitForStarted(30000));
    child->store(program.processId());
    ASSERT_TRUE(program.waitForFinished(waitMs));
    // The handler has returned before it is replaced.
    EXPECT_TRUE(sim.WaitForIdle(30000));
    sim.On(request, handler);
    ASSERT_TRUE(killed->load()) << "the child ended before the request: " << program.exitCode();
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
}
