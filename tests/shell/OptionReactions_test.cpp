// An applied option that changes what the sections keep of their own reaches
// every known phone through every section's reaction, past a section that
// fails on one phone.

#include "link/core/TraceLog.h"
#include "options/OptionReactions.h"
#include "shell/Main.h"
#include "support/shell/ShellFakes.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OptionReactionsTest, EveryPhoneReachesEverySectionPastOneThatFails)
{
    ClearProgramSettings();
    TFakeShell shell;
    IPhone &first = shell.Phones.Add(QStringLiteral("350000000000301"));
    IPhone &second = shell.Phones.Add(QStringLiteral("350000000000302"));
    QList<QPair<TOptionChange, const IPhone *>> failing;
    QList<QPair<TOptionChange, const IPhone *>> reached;
    // The call is recorded before the throw, so the list shows both that the first phone failed
    // and that the second was still reached.
    RegisterOptionReaction("Failing", [&](TOptionChange change, IPhone &phone) {
        failing.append({change, &phone});
        if (&phone == &first)
            throw std::runtime_error("tree gone");
    });
    RegisterOptionReaction("Reached", [&](TOptionChange change, IPhone &phone) { reached.append({change, &phone}); });
    // The reactions hold references to the local lists, so they are removed before those go out of
    // scope, whichever way the test ends.
    const auto unregister = qScopeGuard([] {
        RemoveOptionReaction("Failing");
        RemoveOptionReaction("Reached");
    });

    TMainForm form(shell.Services);
    // Lines traced before this point belong to the setup; the search for the failure starts after
    // them.
    const qsizetype traced = CallLogger.Lines().size();
    for (const TOptionChange change : {TOptionChange::MessageTotals, TOptionChange::FlashFolders}) {
        SCOPED_TRACE(int(change));
        failing.clear();
        reached.clear();
        form.OptionChanged(change);
        // Each change must give one call per phone, in the order the phones were added.
        const QList<QPair<TOptionChange, const IPhone *>> both{{change, &first}, {change, &second}};
        EXPECT_EQ(failing, both);
        EXPECT_EQ(reached, both);
    }
    bool failureTraced = false;
    const auto lines = CallLogger.Lines();
    for (qsizetype i = traced; i < lines.size(); ++i)
        failureTraced = failureTraced || lines.at(i).endsWith("Exception - Failing: tree gone");
    EXPECT_TRUE(failureTraced);

    // A section registered again reacts once.
    RegisterOptionReaction("Reached", [&](TOptionChange change, IPhone &phone) { reached.append({change, &phone}); });
    reached.clear();
    form.OptionChanged(TOptionChange::AddressFormat);
    // Two phones and one reaction give 2 calls; had the second registration been added beside the
    // first, there would be 4.
    EXPECT_EQ(reached.size(), 2);
}

} // namespace
