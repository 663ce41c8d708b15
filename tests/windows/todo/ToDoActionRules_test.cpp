// The to-do window's command rules and status texts, as tables over
// snapshots of its state.

#include "tests/support/TestText.h"
#include "windows/todo/ToDoActionRules.h"

#include <gtest/gtest.h>

namespace {

// The common starting point of the tables: three rows, one of them focused and selected. Tests
// change single fields of the returned copy, so a differing result can be put down to those
// fields.
TToDoSnapshot ListWithFocus(int priority, bool sonyEricsson = false)
{
    TToDoSnapshot s;
    s.Rows = 3;
    s.HasFocusedRow = true;
    s.FocusedPriority = priority;
    s.Selected = 1;
    // Storage 0 is the phone and 1 the disk, as the location test below shows; -1 stands for no
    // common storage.
    s.SelectedStorage = 0;
    s.SonyEricsson = sonyEricsson;
    return s;
}

} // namespace

TEST(ToDoActionRules, PriorityButtonsFollowThePhonesRange)
{
    const struct
    {
        // Up means towards 1, the highest priority, so it is off at 1 in both ranges. Down ends at
        // 3 or at 9: priority 3 has it off in the short range and on in the long one.
        int priority;
        bool sonyEricsson;
        bool up;
        bool down;
    } cases[] = {
        {1, false, false, true}, {2, false, true, true}, {3, false, true, false},
        {1, true, false, true},  {3, true, true, true},  {8, true, true, true},
        {9, true, true, false},
    };
    for (const auto &c : cases) {
        const TToDoActionStates states = ToDoActionStates(ListWithFocus(c.priority, c.sonyEricsson));
        EXPECT_EQ(states.IsEnabled("UpButton"), c.up) << c.priority << c.sonyEricsson;
        EXPECT_EQ(states.IsEnabled("DownButton"), c.down) << c.priority << c.sonyEricsson;
    }
    // Priority 2 would allow both steps, so it is the missing focus alone that turns the buttons
    // off here.
    TToDoSnapshot noFocus = ListWithFocus(2);
    noFocus.HasFocusedRow = false;
    EXPECT_FALSE(ToDoActionStates(noFocus).IsEnabled("UpButton"));
    EXPECT_FALSE(ToDoActionStates(noFocus).IsEnabled("DownButton"));
}

TEST(ToDoActionRules, CommandsFollowRowsViewClipboardAndLink)
{
    // A default snapshot has no rows, no focus and no link; the commands that bring in to-dos,
    // such as AddButton and LoadButton, have to work even then.
    TToDoSnapshot empty;
    TToDoSnapshot deleted = ListWithFocus(1);
    deleted.DeletedView = true;
    // The clipboard is filled on purpose: PasteButton must stay off because the view shows deleted
    // to-dos, not for want of something to paste.
    deleted.ClipboardHasToDos = true;
    TToDoSnapshot listed = ListWithFocus(2);
    listed.ClipboardHasToDos = true;
    listed.Connected = true;
    listed.Modified = true;
    listed.OtherPhones = 1;
    TToDoSnapshot focusedDeleted = ListWithFocus(2);
    focusedDeleted.FocusedDeleted = true;
    // A row has the focus but none is selected. DeleteButton stays on in this state, while
    // CopyButton and the menus for other phones are off.
    focusedDeleted.Selected = 0;
    focusedDeleted.Connected = true;

    const struct
    {
        const char *name;
        // One column for each snapshot above. The order has to match that of the states array and
        // of expected, since the loop pairs them by index.
        bool empty, deleted, listed, focusedDeleted;
    } rows[] = {
        {"ReadButton", false, false, true, true},
        {"WriteButton", false, false, true, false},
        {"RestoreFromDeletedButton", false, true, false, true},
        {"AddButton", true, false, true, true},
        {"LoadButton", true, false, true, true},
        {"ImportButton", true, false, true, true},
        {"DeleteButton", false, true, true, true},
        {"ClearButton", false, true, true, true},
        {"SaveButton", false, true, true, true},
        {"ExportButton", false, true, true, true},
        {"BtnPrint", false, true, true, true},
        {"CopyButton", false, true, true, false},
        {"CopyItem", false, true, true, false},
        {"PasteButton", false, false, true, false},
        {"PasteItem", false, false, true, false},
        {"LocationMenu", false, true, true, true},
        {"CopyToPhoneMenu", false, false, true, false},
        {"MoveToPhoneMenu", false, false, true, false},
    };
    const TToDoActionStates states[] = {ToDoActionStates(empty), ToDoActionStates(deleted),
                                        ToDoActionStates(listed), ToDoActionStates(focusedDeleted)};
    for (const auto &row : rows) {
        const bool expected[] = {row.empty, row.deleted, row.listed, row.focusedDeleted};
        // The index in the failure text tells the snapshot: 0 is empty, 1 deleted, 2 listed and 3
        // focusedDeleted.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(states[i].IsEnabled(row.name), expected[i]) << row.name << " in case " << i;
    }
}

TEST(ToDoActionRules, LocationMarksTheStorageTheSelectionShares)
{
    const struct
    {
        int selected;
        // Two to-dos on the disk give 1 and mark the disk. Two in different places give -1, and an
        // empty selection does too, so neither item is marked.
        int storage;
        bool phone;
        bool disk;
    } cases[] = {{1, 0, true, false}, {2, 1, false, true}, {2, -1, false, false}, {0, -1, false, false}};
    for (const auto &c : cases) {
        TToDoSnapshot s = ListWithFocus(1);
        s.Selected = c.selected;
        s.SelectedStorage = c.storage;
        const TToDoActionStates states = ToDoActionStates(s);
        EXPECT_EQ(states.LocPhoneChecked, c.phone) << c.selected << c.storage;
        EXPECT_EQ(states.LocDiskChecked, c.disk) << c.selected << c.storage;
    }
}

TEST(ToDoActionRules, OnlyTheMarkerAsFirstLineIsToDoText)
{
    const struct
    {
        // The marker must fill the first line exactly, ended by CR LF, by a bare LF or by the end
        // of the text. A blank before or after it, other letter case or a line ahead of it makes
        // the text foreign.
        const char *text;
        bool marked;
    } cases[] = {
        {"ZDLS II v1.0_TODO", true},         {"ZDLS II v1.0_TODO\r\nS=milk", true},
        {"ZDLS II v1.0_TODO\nS=milk", true}, {" ZDLS II v1.0_TODO\r\n", false},
        {"ZDLS II v1.0_TODO \r\n", false},   {"zdls ii v1.0_todo\r\n", false},
        {"", false},                         {"S=milk\r\nZDLS II v1.0_TODO\r\n", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsToDoText(QString::fromLatin1(c.text)), c.marked) << c.text;
}

TEST(ToDoActionRules, StatusTextsCountByStorageAndPriority)
{
    // The row index counts from 0 and the text from 1: row 4 of 12 reads "5 of 12", and -1, no
    // focused row, reads 0.
    EXPECT_EQ(ToDoPositionText(-1, 0), S("Entry <font color=\"clBlue\">0</font> of <font color=\"clBlue\">0</font>"));
    EXPECT_EQ(ToDoPositionText(4, 12), S("Entry <font color=\"clBlue\">5</font> of <font color=\"clBlue\">12</font>"));
    // In order: phone, disk, high, normal, low. The five numbers differ, so two counts that were
    // swapped would show in the texts.
    const TToDoCounts counts{7, 2, 3, 4, 1};
    EXPECT_EQ(ToDoCountTexts(counts, false),
              (QStringList{S("Phone memory: <font color=\"clBlue\">7</font>"), S("Disk: <font color=\"clBlue\">2</font>"),
                           S("High: <font color=\"clRed\">3</font>"), S("Normal: <font color=\"clBlack\">4</font>"),
                           S("Low: <font color=\"clNavy\">1</font>")}));
    // With the flag set the three priority texts are empty but stay in the list, so the result has
    // five items either way and each keeps its position.
    EXPECT_EQ(ToDoCountTexts(counts, true),
              (QStringList{S("Phone memory: <font color=\"clBlue\">7</font>"), S("Disk: <font color=\"clBlue\">2</font>"),
                           QString(), QString(), QString()}));
}
