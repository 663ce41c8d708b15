/*
 * Runs steps that succeed or throw through Guarded and checks its boolean result together with the
 * line a failure leaves in the shared CallLogger.
 */
#include "link/core/Guarded.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct TGuardedCase
{
    const char *name;
    std::function<void()> step;
    bool ranToEnd;
    const char *traceEnd; // how the one trace line ends; nullptr: no line
};

// CallLogger outlives a single test, so it is emptied on both sides: lines left by others would
// spoil the count, and these must not leak onwards.
class GuardedStep : public ::testing::TestWithParam<TGuardedCase>
{
protected:
    void SetUp() override { CallLogger.Clear(); }
    void TearDown() override { CallLogger.Clear(); }
};

TEST_P(GuardedStep, LeavesOneTraceLinePerFailure)
{
    const TGuardedCase &c = GetParam();
    // An exception must end inside Guarded and come back as false; if it escaped, the checks on
    // the trace would not be reached.
    EXPECT_EQ(Guarded("Sample.Step", c.step), c.ranToEnd);
    const QList<QByteArray> lines = CallLogger.Lines();
    if (!c.traceEnd) {
        EXPECT_TRUE(lines.isEmpty());
        return;
    }
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(c.traceEnd)) << lines.first().constData();
}

// The cases cover each way a message is obtained: the program's own exception, a standard one, one
// with empty text, where the line stops after the step's name without a colon, and a thrown int
// that carries no message.
INSTANTIATE_TEST_SUITE_P(
    Steps, GuardedStep,
    ::testing::Values(
        TGuardedCase{"Succeeds", [] {}, true, nullptr},
        TGuardedCase{"OwnException", [] { throw Zandrel::Exception(QStringLiteral("port gone")); }, false,
                     " Exception - Sample.Step: port gone"},
        TGuardedCase{"StandardException", [] { throw std::runtime_error("bad reply"); }, false,
                     " Exception - Sample.Step: bad reply"},
        TGuardedCase{"NoMessage", [] { throw std::runtime_error(""); }, false, " Exception - Sample.Step"},
        TGuardedCase{"AnythingElse", [] { throw 7; }, false, " Exception - Sample.Step: Unknown exception"}),
    [](const ::testing::TestParamInfo<TGuardedCase> &info) { return std::string(info.param.name); });

TEST(GuardedStepResult, StepRunsOnceAndKeepsItsEffects)
{
    // Each call adds one, so 2 rules out a retry and shows that the work done before the throw is
    // not undone.
    int runs = 0;
    EXPECT_TRUE(Guarded("Count", [&] { ++runs; }));
    EXPECT_FALSE(Guarded("CountThenFail", [&] {
        ++runs;
        throw std::runtime_error("late");
    }));
    EXPECT_EQ(runs, 2);
    CallLogger.Clear();
}

} // namespace
