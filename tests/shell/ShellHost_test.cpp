// The shell as windows hold it across a wait.

#include "shell/ShellHost.h"

#include "shell/Main.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ShellRef, GoesWithTheMainWindowAndTrustsAStandIn)
{
    ClearProgramSettings();
    TFakeShell shell;
    auto form = std::make_unique<TMainForm>(shell.Services);
    const TShellRef main(*form);
    EXPECT_EQ(main.get(), static_cast<IShellHost *>(form.get()));
    // The reference is const and nothing resets it, so destroying the form must by itself turn it
    // false and its pointer null.
    form.reset();
    EXPECT_FALSE(main);
    EXPECT_EQ(main.get(), nullptr);

    TFakeShellHost standIn;
    const TShellRef fake(standIn);
    EXPECT_TRUE(fake);
    // Called through the reference, yet counted in standIn itself: the reference leads to that
    // very object.
    fake->BeginBusy(true);
    EXPECT_EQ(standIn.Busy, 1);
}
