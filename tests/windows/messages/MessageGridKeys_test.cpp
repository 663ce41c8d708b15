// The keys of the messages window's three grids: the command each runs,
// whether the state of its control lets it run, and whether the grid still
// sees the key.

#include "windows/messages/MessageGridKeys.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(MessageGridKeys, EachKeyRunsItsCommandWhereItsControlAllowsIt)
{
    using G = TMessageGrid;
    // Ran is the command expected to run, empty for none. Consumed is separate from it: a refused
    // Ctrl+E runs nothing yet is kept from the grid, while Return opens the message and still
    // reaches the grid.
    const struct
    {
        G Grid;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        // The answer the gate gives in this row. Where it is false and a command runs all the
        // same, as with Shift+F3, that command has no gate.
        bool ControlAllows;
        const char *Ran;
        bool Consumed;
    } rows[] = {
        {G::Folders, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        {G::Messages, Qt::Key_E, Qt::ControlModifier, true, "EditMessageItem", true},
        {G::Messages, Qt::Key_E, Qt::ControlModifier, false, "", true},
        {G::Messages, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        {G::Messages, Qt::Key_Return, Qt::NoModifier, false, "OpenMessage", false},
        {G::Messages, Qt::Key_Enter, Qt::KeypadModifier, false, "OpenMessage", false},
        {G::Messages, Qt::Key_Home, Qt::NoModifier, false, "FocusFirstMessage", false},
        {G::Messages, Qt::Key_End, Qt::NoModifier, false, "FocusLastMessage", false},
        {G::Parts, Qt::Key_S, Qt::ControlModifier, true, "btnSaveContentItem", true},
        {G::Parts, Qt::Key_S, Qt::ControlModifier, false, "", true},
        {G::Parts, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        // Keys of another grid, or with another modifier, do nothing here.
        {G::Parts, Qt::Key_E, Qt::ControlModifier, true, "", false},
        {G::Folders, Qt::Key_S, Qt::ControlModifier, true, "", false},
        {G::Folders, Qt::Key_Return, Qt::ShiftModifier, true, "", false},
        {G::Messages, Qt::Key_F3, Qt::NoModifier, true, "", false},
        {G::Messages, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true, "", false},
        // The deleting keys are the delete commands' own.
        {G::Messages, Qt::Key_Delete, Qt::NoModifier, true, "", false},
    };
    for (const auto &row : rows) {
        QStringList ran;
        QHash<QByteArray, std::function<void()>> commands;
        // Each command in the table gets a function that records its name. If two keys share a
        // command, the second insert replaces the first with an equal function.
        for (const TMessageGridKey &key : MessageGridKeyTable())
            commands.insert(key.Command, [&ran, name = key.Command] { ran << QString::fromLatin1(name); });
        // The functions and the gate refer to ran and row, so the object is built anew for each
        // row and must not outlive them.
        const TMessageGridKeys keys(std::move(commands), [&row](const char *, TMessageGridKey::TGate) {
            return row.ControlAllows;
        });
        SCOPED_TRACE(testing::Message() << int(row.Grid) << " key " << row.Key << " allowed " << row.ControlAllows);
        EXPECT_EQ(keys.KeyDown(row.Grid, row.Key, row.Modifiers), row.Consumed);
        // The first character of Ran tells whether a command is expected. Comparing the whole list
        // also catches a command that ran twice.
        EXPECT_EQ(ran, *row.Ran ? QStringList{QString::fromLatin1(row.Ran)} : QStringList{});
    }
}

// A gate asks of its own control whether it is enabled.
TEST(MessageGridKeys, AGateAsksItsOwnControl)
{
    QList<QByteArray> asked;
    // No commands are given, as the questions put to the gate are what counts. It refuses each
    // time and records the control's name.
    const TMessageGridKeys keys({}, [&asked](const char *control, TMessageGridKey::TGate gate) {
        EXPECT_EQ(gate, TMessageGridKey::WhenEnabled);
        asked << control;
        return false;
    });
    keys.KeyDown(TMessageGrid::Messages, Qt::Key_E, Qt::ControlModifier);
    keys.KeyDown(TMessageGrid::Parts, Qt::Key_S, Qt::ControlModifier);
    keys.KeyDown(TMessageGrid::Messages, Qt::Key_F3, Qt::ShiftModifier);
    // Two names for three keys: Shift+F3 has no gate, so it asks nothing.
    EXPECT_EQ(asked, (QList<QByteArray>{"EditMessageItem", "btnSaveContentItem"}));
}

} // namespace
