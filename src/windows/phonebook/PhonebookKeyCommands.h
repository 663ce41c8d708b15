#pragma once
// The contacts grid's command keys: which command a key runs given the
// state of the controls that command belongs to, and whether the grid
// still sees the key afterwards. Navigation keys are the grid's own and are
// not decided here. QtCore only.

#include <Qt>
#include <QString>

class TActionStates;

enum class TPhonebookKeyCommand {
    None,
    // Deletes the selected contacts, asking first.
    DeleteSelected,
    // Deletes the selected contacts at once.
    DeleteSelectedForce,
    SelectAll,
    CopyCell,
    CopyContact,
    PasteCell,
    PasteContact,
    Find,
    FindNext,
    Replace,
    MarkChanged,
    Load,
    Save,
    Undelete,
    WriteChanged,
    AddItem,
    AddContact,
    DeleteItem,
};

// What the key table reads of the window. A control's flag is false when
// the window has no such control.
struct TPhonebookKeyState
{
    bool HasFocusedRow = false;
    // FocusedColumnTag of the focused index.
    int FocusedColumnTag = 0;

    bool CopyCellItemEnabled = false;
    bool CopyContactItemEnabled = false;
    bool PasteCellItemEnabled = false;
    bool PasteContactItemEnabled = false;
    bool FindItemEnabled = false;
    bool FindNextItemEnabled = false;
    bool ReplaceItemEnabled = false;
    bool MarkChangedMenuVisible = false;
    bool MarkChangedSelectedItemEnabled = false;
    bool LoadButtonEnabled = false;
    bool SaveButtonEnabled = false;
    bool RestoreFromDeletedButtonVisible = false;
    bool WriteChangedItemEnabled = false;
    bool AddItemButtonEnabled = false;
};

// The key state from the states of the window's controls as they stand:
// every control the keys name, read from the window (the rules' own sets
// hold only what they change, and leave out items such as CopyCellItem).
TPhonebookKeyState PhonebookKeyState(const TActionStates &controls, bool hasFocusedRow, int focusedColumnTag);

struct TPhonebookKeyResult
{
    TPhonebookKeyCommand Command = TPhonebookKeyCommand::None;
    // The grid does not see the key.
    bool Consumed = false;
};

// `key` is a Qt::Key; of the modifiers only Shift, Ctrl and Alt count.
TPhonebookKeyResult PhonebookKeyCommand(int key, Qt::KeyboardModifiers modifiers, const TPhonebookKeyState &state);

// The control whose command a key runs (its objectName); null for the
// commands that are not a control's (none, select all, deleting contacts).
const char *KeyCommandControl(TPhonebookKeyCommand command);

// The trace line every key of the grid writes before it is looked at.
QString PhonebookKeyTrace(int key, Qt::KeyboardModifiers modifiers);
