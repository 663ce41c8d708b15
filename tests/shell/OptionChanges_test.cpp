// An applied option's change reaches every known phone through every
// section that follows the option, past a section that fails on one phone;
// a section that follows another option is not reached.

#include "link/core/TraceLog.h"
#include "options/OptionChanges.h"
#include "shell/Main.h"
#include "support/shell/ShellFakes.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OptionChangesTest, EveryPhoneReachesEveryFollowerPastOneThatFails)
{
    ClearProgramSettings();
    TFakeShell shell;
    IPhone &first = shell.Phones.Add(QStringLiteral("350000000000301"));
    IPhone &second = shell.Phones.Add(QStringLiteral("350000000000302"));
    const TOptionKey totals{"SMS Manager", "ShowTotalMessages"};
    const TOptionKey flash{"Gallery", "ShowFullFlashTree"};
    const TOptionKey format{"Phonebook", "AddressFormat"};
    QList<QPair<QByteArray, const IPhone *>> failing;
    QList<QPair<QByteArray, const IPhone *>> reached;
    QList<const IPhone *> other;
    for (const TOptionKey &key : {totals, flash}) {
        // The name is copied because the loop's key is gone by the time the callback runs; the
        // lists and phones are held by reference.
        FollowOption("Failing", key, [&, name = key.Name](IPhone &phone) {
            failing.append({name, &phone});
            // Throws after recording the call, and only for the first phone, so the list shows
            // whether the second phone was still tried.
            if (&phone == &first)
                throw std::runtime_error("tree gone");
        });
        FollowOption("Reached", key, [&, name = key.Name](IPhone &phone) { reached.append({name, &phone}); });
    }
    FollowOption("Other", format, [&](IPhone &phone) { other.append(&phone); });
    // Made after the lists, so it runs before they are destroyed and leaves no registered callback
    // pointing at them, even when an assertion ends the test early.
    const auto unregister = qScopeGuard([] {
        StopFollowingOptions("Failing");
        StopFollowingOptions("Reached");
        StopFollowingOptions("Other");
    });

    TMainForm form(shell.Services);
    // The trace may already hold lines, so the search below starts at this count.
    const qsizetype traced = CallLogger.Lines().size();
    for (const TOptionKey &key : {totals, flash}) {
        SCOPED_TRACE(key.Name.toStdString());
        failing.clear();
        reached.clear();
        form.OptionChanged(key);
        // The comparison covers the order too: first phone, then second, one call each.
        const QList<QPair<QByteArray, const IPhone *>> both{{key.Name, &first}, {key.Name, &second}};
        EXPECT_EQ(failing, both);
        EXPECT_EQ(reached, both);
    }
    EXPECT_TRUE(other.isEmpty());
    bool failureTraced = false;
    const auto lines = CallLogger.Lines();
    for (qsizetype i = traced; i < lines.size(); ++i)
        failureTraced = failureTraced || lines.at(i).endsWith("Exception - Failing: tree gone");
    EXPECT_TRUE(failureTraced);

    // A follower that follows the option again reacts once; one that stopped
    // is not reached.
    FollowOption("Other", format, [&](IPhone &phone) { other.append(&phone); });
    StopFollowingOptions("Failing");
    failing.clear();
    form.OptionChanged(format);
    // "Other" was registered twice for this option; two entries instead of four show that the
    // second registration replaced the first.
    EXPECT_EQ(other, (QList<const IPhone *>{&first, &second}));
    form.OptionChanged(totals);
    EXPECT_TRUE(failing.isEmpty());
}

} // namespace
