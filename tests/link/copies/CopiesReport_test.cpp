// The report a sync of two copies leaves: the names a notice lists come in
// the order the sync met the entries, across the outcomes it tells of, and
// a report taken in after it tells after it.

#include "link/copies/CopiesReport.h"

#include <gtest/gtest.h>

TEST(CopiesReport, NamesOfSeveralOutcomesComeInTheOrderTheSyncMetThem)
{
    TCopiesReport read;
    read.Add(TCopyDone::KeptOnly, QStringLiteral("Anna"));
    read.Add(TCopyDone::Taken, QStringLiteral("Bert"));
    read.Add(TCopyDone::KeptBeside, QStringLiteral("Cleo"));
    read.Add(TCopyDone::BoundByName, QStringLiteral("Dora"));
    read.Add(TCopyDone::KeptOnly, QStringLiteral("Emil"));

    EXPECT_EQ(read.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}),
              (QStringList{QStringLiteral("Anna"), QStringLiteral("Cleo"), QStringLiteral("Emil")}));
    EXPECT_EQ(read.Names({TCopyDone::KeptOnly, TCopyDone::KeptBeside}),
              read.Names({TCopyDone::KeptBeside, TCopyDone::KeptOnly}));
    EXPECT_EQ(read.Names({TCopyDone::BoundByName}), QStringList{QStringLiteral("Dora")});
    EXPECT_EQ(read.Names({TCopyDone::NotMadeAgain, TCopyDone::NotWritten}), QStringList());

    // What a write settled beside its loop is told after what the loop did.
    TCopiesReport write;
    write.Add(TCopyDone::KeptBeside, QStringLiteral("Fritz"));
    TCopiesReport beside;
    beside.Add(TCopyDone::KeptBeside, QStringLiteral("Greta"));
    write.Append(beside);
    EXPECT_EQ(write.Names(TCopyDone::KeptBeside), (QStringList{QStringLiteral("Fritz"), QStringLiteral("Greta")}));
    EXPECT_FALSE(write.Cut);
}
