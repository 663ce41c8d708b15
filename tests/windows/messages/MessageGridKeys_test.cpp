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
    const struct
    {
        G Grid;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        bool ControlAllows;
        const char *Ran;
        bool Consumed;
    } rows[] = {
        {G::Folders, Qt::Key_Return, Qt::NoModifier, false, "OpenFolder", false},
        {G::Folders, Qt::Key_Enter, Qt::KeypadModifier, false, "OpenFolder", false},
        {G::Folders, Qt::Key_Delete, Qt::NoModifier, true, "DeleteFolderButton", true},
        {G::Folders, Qt::Key_Delete, Qt::NoModifier, false, "", true},
        {G::Folders, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        {G::Messages, Qt::Key_E, Qt::ControlModifier, true, "EditMessageItem", true},
        {G::Messages, Qt::Key_E, Qt::ControlModifier, false, "", true},
        {G::Messages, Qt::Key_U, Qt::ControlModifier, true, "RestoreFromDeletedButton", true},
        {G::Messages, Qt::Key_U, Qt::ControlModifier, false, "", true},
        {G::Messages, Qt::Key_Delete, Qt::ShiftModifier, true, "DeletePermanently", true},
        {G::Messages, Qt::Key_Delete, Qt::NoModifier, true, "DeleteButton", true},
        {G::Messages, Qt::Key_Delete, Qt::NoModifier, false, "", true},
        {G::Messages, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        {G::Messages, Qt::Key_Return, Qt::NoModifier, false, "OpenMessage", false},
        {G::Messages, Qt::Key_Home, Qt::NoModifier, false, "FocusFirstMessage", false},
        {G::Messages, Qt::Key_End, Qt::NoModifier, false, "FocusLastMessage", false},
        {G::Parts, Qt::Key_S, Qt::ControlModifier, true, "btnSaveContentItem", true},
        {G::Parts, Qt::Key_S, Qt::ControlModifier, false, "", true},
        {G::Parts, Qt::Key_Delete, Qt::NoModifier, true, "btnDeleteContentItem", true},
        {G::Parts, Qt::Key_F3, Qt::ShiftModifier, false, "FindButton", false},
        // Keys of another grid, or with another modifier, do nothing here.
        {G::Parts, Qt::Key_E, Qt::ControlModifier, true, "", false},
        {G::Folders, Qt::Key_S, Qt::ControlModifier, true, "", false},
        {G::Messages, Qt::Key_F3, Qt::NoModifier, true, "", false},
        {G::Messages, Qt::Key_Delete, Qt::ControlModifier, true, "", false},
    };
    for (const auto &row : rows) {
        QStringList ran;
        QHash<QByteArray, std::function<void()>> commands;
        for (const TMessageGridKey &key : MessageGridKeyTable())
            commands.insert(key.Command, [&ran, name = key.Command] { ran << QString::fromLatin1(name); });
        const TMessageGridKeys keys(std::move(commands), [&row](const char *, TMessageGridKey::TGate) {
            return row.ControlAllows;
        });
        SCOPED_TRACE(testing::Message() << int(row.Grid) << " key " << row.Key << " allowed " << row.ControlAllows);
        EXPECT_EQ(keys.KeyDown(row.Grid, row.Key, row.Modifiers), row.Consumed);
        EXPECT_EQ(ran, *row.Ran ? QStringList{QString::fromLatin1(row.Ran)} : QStringList{});
    }
}

// Undelete asks whether its button shows, every other gate whether its
// control is enabled.
TEST(MessageGridKeys, UndeleteFollowsItsButtonsVisibility)
{
    QList<TMessageGridKey::TGate> asked;
    const TMessageGridKeys keys({}, [&asked](const char *, TMessageGridKey::TGate gate) {
        asked << gate;
        return false;
    });
    keys.KeyDown(TMessageGrid::Messages, Qt::Key_U, Qt::ControlModifier);
    keys.KeyDown(TMessageGrid::Messages, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(asked, (QList<TMessageGridKey::TGate>{TMessageGridKey::WhenVisible, TMessageGridKey::WhenEnabled}));
}

} // namespace
