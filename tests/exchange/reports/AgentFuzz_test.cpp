// The fuzz entries of the agent's replies to every service, of the writes
// to the phone, and of the services' own files, over their checked-in
// corpora and past crashes. They reach every service, which only this test
// program links.

#include "fuzz/AgentFuzzEntry.h"
#include "fuzz/AgentWriteFuzzEntry.h"
#include "fuzz/ServicesFuzzEntry.h"

#include "support/Golden.h"

#include <gtest/gtest.h>

TEST(FuzzReplay, agent)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("agent"), AgentFuzz::RunOne));
}

TEST(FuzzReplay, agent_write)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("agent_write"), AgentWriteFuzz::RunOne));
}

TEST(FuzzReplay, services)
{
    EXPECT_TRUE(RunFuzzInputs(QStringLiteral("services"), ServicesFuzz::RunOne));
}
