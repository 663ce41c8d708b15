/*
 * Checks how a key press, its modifiers and a snapshot of the window's controls are turned into a
 * command plus a flag telling whether the key is consumed. The big table starts from a snapshot
 * with everything available, and its rows move the focus or switch off one flag, so a failing row
 * points at one rule. A second test builds the snapshot from the real action rules instead of by
 * hand, which ties the key handling to the state of the buttons and menus. The last one fixes the
 * text of the key trace.
 */
#include "windows/phonebook/PhonebookKeyCommands.h"

#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace Tag = PhonebookColumnTag;
using C = TPhonebookKeyCommand;

constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
// The modifiers count as a whole set, so this pair is a case of its own: Ctrl+Delete and
// Shift+Delete both delete, while Ctrl+Shift+Delete gives no command, and neither does
// Ctrl+Shift+A.
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;

// Every command the keys name is available, the focus on a contact's mobile
// field.
TPhonebookKeyState AllAvailable(int tag = Tag::Mobile)
{
    // A flag left out here keeps the default of the struct, so a new availability flag has to be
    // set here too before the table can expect its command to run.
    TPhonebookKeyState s;
    s.HasFocusedRow = true;
    s.FocusedColumnTag = tag;
    s.CopyCellItemEnabled = true;
    s.CopyContactItemEnabled = true;
    s.PasteCellItemEnabled = true;
    s.PasteContactItemEnabled = true;
    s.FindItemEnabled = true;
    s.FindNextItemEnabled = true;
    s.ReplaceItemEnabled = true;
    s.MarkChangedMenuVisible = true;
    s.MarkChangedSelectedItemEnabled = true;
    s.LoadButtonEnabled = true;
    s.SaveButtonEnabled = true;
    s.RestoreFromDeletedButtonVisible = true;
    s.WriteChangedItemEnabled = true;
    s.AddItemButtonEnabled = true;
    return s;
}

// The state comes in by value, so the change touches a copy and the shared base state stays
// complete for the other rows.
TPhonebookKeyState WithChange(TPhonebookKeyState s, const std::function<void(TPhonebookKeyState &)> &change)
{
    change(s);
    return s;
}

// Command and Consumed are checked apart because neither follows from the other: Shift+Delete runs
// a command and leaves the key unconsumed, while Ctrl+C with copying disabled consumes the key and
// runs nothing.
struct TKeyRow
{
    const char *Case;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    TPhonebookKeyState State;
    C Command;
    bool Consumed;
};

TEST(PhonebookKeyCommands, KeyTable)
{
    const TPhonebookKeyState all = AllAvailable();
    auto in = [](int tag) { return AllAvailable(tag); };
    // Drops only the focused row and keeps the column tag, which shows that the missing row
    // outranks the column: Insert on the mobile column turns from AddItem into AddContact, and
    // Delete on the name column from DeleteSelected into None.
    auto noRow = [](int tag) {
        return WithChange(AllAvailable(tag), [](TPhonebookKeyState &s) { s.HasFocusedRow = false; });
    };

    // Plain Insert and Delete depend on the focused column. Delete on mobile gives DeleteItem, on
    // name DeleteSelected. The picture column is split: Insert there adds a contact, yet Delete
    // removes just the item. Columns without a tag of their own are reached through
    // FocusedColumnTag with a column index, and count as standing for the contact. The keypad
    // modifier is ignored for Delete, so that key acts like the plain one.
    const TKeyRow rows[] = {
        // Each key of the table runs its command while the command is there.
        {"Ctrl+Delete", Qt::Key_Delete, Ctrl, all, C::DeleteSelected, true},
        {"Shift+Delete", Qt::Key_Delete, Shift, all, C::DeleteSelectedForce, false},
        {"Alt+Delete", Qt::Key_Delete, Alt, all, C::DeleteSelectedForce, false},
        {"Ctrl+A", Qt::Key_A, Ctrl, all, C::SelectAll, false},
        {"Ctrl+C", Qt::Key_C, Ctrl, all, C::CopyCell, true},
        {"Ctrl+Shift+C", Qt::Key_C, CtrlShift, all, C::CopyContact, true},
        {"Ctrl+V", Qt::Key_V, Ctrl, all, C::PasteCell, true},
        {"Ctrl+Shift+V", Qt::Key_V, CtrlShift, all, C::PasteContact, true},
        {"Ctrl+F", Qt::Key_F, Ctrl, all, C::Find, true},
        {"Ctrl+N", Qt::Key_N, Ctrl, all, C::FindNext, true},
        {"F3", Qt::Key_F3, None, all, C::FindNext, true},
        {"Alt+F3", Qt::Key_F3, Alt, all, C::FindNext, true},
        {"Ctrl+R", Qt::Key_R, Ctrl, all, C::Replace, true},
        {"Ctrl+M", Qt::Key_M, Ctrl, all, C::MarkChanged, true},
        {"Ctrl+O", Qt::Key_O, Ctrl, all, C::Load, true},
        {"Ctrl+S", Qt::Key_S, Ctrl, all, C::Save, true},
        {"Ctrl+U", Qt::Key_U, Ctrl, all, C::Undelete, true},
        {"Ctrl+W", Qt::Key_W, Ctrl, all, C::WriteChanged, true},
        {"Insert, mobile", Qt::Key_Insert, None, all, C::AddItem, false},
        {"Insert, name", Qt::Key_Insert, None, in(Tag::Name), C::AddContact, false},
        {"Delete, mobile", Qt::Key_Delete, None, all, C::DeleteItem, false},
        {"Delete, name", Qt::Key_Delete, None, in(Tag::Name), C::DeleteSelected, false},

        // A disabled command leaves the key taken but does nothing.
        {"Ctrl+C, disabled", Qt::Key_C, Ctrl, WithChange(all, [](auto &s) { s.CopyCellItemEnabled = false; }), C::None, true},
        {"Ctrl+V, disabled", Qt::Key_V, Ctrl, WithChange(all, [](auto &s) { s.PasteCellItemEnabled = false; }), C::None,
         true},
        {"Ctrl+F, disabled", Qt::Key_F, Ctrl, WithChange(all, [](auto &s) { s.FindItemEnabled = false; }), C::None, true},
        {"F3, disabled", Qt::Key_F3, None, WithChange(all, [](auto &s) { s.FindNextItemEnabled = false; }), C::None, true},
        {"Ctrl+R, disabled", Qt::Key_R, Ctrl, WithChange(all, [](auto &s) { s.ReplaceItemEnabled = false; }), C::None, true},
        {"Ctrl+M, menu hidden", Qt::Key_M, Ctrl, WithChange(all, [](auto &s) { s.MarkChangedMenuVisible = false; }), C::None,
         true},
        {"Ctrl+M, nothing selected", Qt::Key_M, Ctrl,
         WithChange(all, [](auto &s) { s.MarkChangedSelectedItemEnabled = false; }), C::None, true},
        {"Ctrl+O, disabled", Qt::Key_O, Ctrl, WithChange(all, [](auto &s) { s.LoadButtonEnabled = false; }), C::None, true},
        {"Ctrl+S, disabled", Qt::Key_S, Ctrl, WithChange(all, [](auto &s) { s.SaveButtonEnabled = false; }), C::None, true},
        {"Ctrl+U, not deleted", Qt::Key_U, Ctrl, WithChange(all, [](auto &s) { s.RestoreFromDeletedButtonVisible = false; }),
         C::None, true},
        {"Ctrl+W, disabled", Qt::Key_W, Ctrl, WithChange(all, [](auto &s) { s.WriteChangedItemEnabled = false; }), C::None,
         true},
        // The contact commands fall back to the cell.
        {"Ctrl+Shift+C, no contact copy", Qt::Key_C, CtrlShift,
         WithChange(all, [](auto &s) { s.CopyContactItemEnabled = false; }), C::CopyCell, true},
        {"Ctrl+Shift+V, no contacts", Qt::Key_V, CtrlShift,
         WithChange(all, [](auto &s) { s.PasteContactItemEnabled = false; }), C::PasteCell, true},

        // Insert adds to the column's fields, or a contact where the column
        // stands for the contact.
        {"Insert, birthday", Qt::Key_Insert, None, in(Tag::Birthday), C::None, false},
        {"Insert, address", Qt::Key_Insert, None, in(Tag::Address), C::None, false},
        {"Insert, web call", Qt::Key_Insert, None, in(Tag::WebCall), C::None, false},
        {"Insert, e-mail", Qt::Key_Insert, None, in(Tag::Email), C::AddItem, false},
        {"Insert, note", Qt::Key_Insert, None, in(Tag::Note), C::AddItem, false},
        {"Insert, mobile, disabled", Qt::Key_Insert, None,
         WithChange(all, [](auto &s) { s.AddItemButtonEnabled = false; }), C::None, false},
        {"Insert, picture", Qt::Key_Insert, None, in(Tag::Picture), C::AddContact, false},
        {"Insert, occupation", Qt::Key_Insert, None, in(Tag::Occupation), C::AddContact, false},
        {"Insert, no row", Qt::Key_Insert, None, noRow(Tag::Mobile), C::AddContact, false},
        {"Insert, marks column", Qt::Key_Insert, None, in(FocusedColumnTag(1)), C::AddContact, false},

        {"Delete, occupation", Qt::Key_Delete, None, in(Tag::Occupation), C::DeleteSelected, false},
        {"Delete, marks column", Qt::Key_Delete, None, in(FocusedColumnTag(0)), C::DeleteSelected, false},
        {"Delete, picture", Qt::Key_Delete, None, in(Tag::Picture), C::DeleteItem, false},
        {"Delete, no row", Qt::Key_Delete, None, noRow(Tag::Name), C::None, false},
        {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, all, C::DeleteItem, false},

        // Other combinations are the grid's.
        {"Ctrl+Alt+C", Qt::Key_C, Ctrl | Alt, all, C::None, false},
        {"Shift+F3", Qt::Key_F3, Shift, all, C::None, false},
        {"Ctrl+Shift+Delete", Qt::Key_Delete, CtrlShift, all, C::None, false},
        {"C", Qt::Key_C, None, all, C::None, false},
        {"Ctrl+Shift+A", Qt::Key_A, CtrlShift, all, C::None, false},
    };
    // The trace puts the row's Case into a failure message, and the EXPECT checks let the
    // remaining rows run after one fails.
    for (const TKeyRow &row : rows) {
        SCOPED_TRACE(row.Case);
        const TPhonebookKeyResult result = PhonebookKeyCommand(row.Key, row.Modifiers, row.State);
        EXPECT_EQ(result.Command, row.Command);
        EXPECT_EQ(result.Consumed, row.Consumed);
    }
}

TEST(PhonebookKeyCommands, KeyStateFromTheWindowsControls)
{
    // A deleted contact with focus on its name, two contacts selected and a search text present:
    // each of these makes one of the controls checked below available.
    TPhonebookCommandState window;
    window.VisibleRows = 3;
    window.HasFocusedRow = true;
    window.HasContact = true;
    window.ContactDeleted = true;
    window.SelectedCount = 2;
    window.FocusedColumnTag = Tag::Name;
    window.FindText = QStringLiteral("x");
    // The key state looks up buttons and menu items in one set of states, so the results of both
    // rule functions are merged before it is built.
    TActionStates controls = UpdateActionsStates(window);
    controls.Merge(UpdatePopupMenuStates(window));

    // The focused row and column are handed over separately from the control states and have to
    // agree with the window state above.
    const TPhonebookKeyState keys = PhonebookKeyState(controls, true, Tag::Name);
    EXPECT_TRUE(keys.FindNextItemEnabled);
    EXPECT_TRUE(keys.RestoreFromDeletedButtonVisible);
    EXPECT_TRUE(keys.MarkChangedMenuVisible);
    EXPECT_TRUE(keys.MarkChangedSelectedItemEnabled);
    EXPECT_FALSE(keys.AddItemButtonEnabled);
    // Controls the rules leave alone count as unavailable.
    EXPECT_FALSE(keys.CopyCellItemEnabled);
    // Neither rule function sets this control for the given window, and a missing entry must read
    // as disabled, or the key would run a command nobody offered.
    EXPECT_FALSE(keys.WriteChangedItemEnabled);

    // Undelete is available because the contact is marked deleted.
    EXPECT_EQ(PhonebookKeyCommand(Qt::Key_U, Qt::ControlModifier, keys).Command, C::Undelete);
    // Insert still adds a contact although AddItemButtonEnabled is false: that flag matters only
    // on columns that hold fields, and the focus is on the name.
    EXPECT_EQ(PhonebookKeyCommand(Qt::Key_Insert, Qt::NoModifier, keys).Command, C::AddContact);
}

TEST(PhonebookKeyCommands, TraceNamesModifiersAndKeyCode)
{
    // The key is traced as the decimal value of its Qt code: Key_Delete is 0x01000007, hence
    // 16777223, and Key_C is plain 67. Each modifier is followed by a comma, Shift comes before
    // Ctrl, and no modifiers leave the brackets empty.
    struct Row
    {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Trace;
    } rows[] = {
        {Qt::Key_Delete, CtrlShift, "PhonebookForm.PBGridKeyDown: [Shift,Ctrl,] Key=16777223"},
        {Qt::Key_F3, Alt, "PhonebookForm.PBGridKeyDown: [Alt,] Key=16777266"},
        {Qt::Key_C, None, "PhonebookForm.PBGridKeyDown: [] Key=67"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(PhonebookKeyTrace(row.Key, row.Modifiers), QString::fromLatin1(row.Trace));
}

} // namespace
