/*
 * Decides which command a key press in the contacts grid stands for, without running it. The
 * caller first takes a snapshot of the controls' states with PhonebookKeyState;
 * PhonebookKeyCommand then picks a key table by the modifiers held and returns the command
 * together with whether the key is used up. KeyCommandControl leads from a command back to the
 * name of its control. Nothing is kept between calls, so a result is only as fresh as the snapshot
 * it was given.
 */
#include "windows/phonebook/PhonebookKeyCommands.h"

#include "link/core/ShiftState.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/grid/PhonebookColumns.h"

namespace {

namespace Tag = PhonebookColumnTag;
using C = TPhonebookKeyCommand;

// Other modifier bits are masked off because the combinations are compared for equality. Ctrl with
// the keypad's Delete also carries KeypadModifier and would otherwise match no table.
constexpr Qt::KeyboardModifiers CountedModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

TPhonebookKeyResult Run(C command, bool consumed = true)
{
    return {command, consumed};
}

// The command when its control allows it, else nothing; the key is taken
// either way, so a disabled command does not fall through to the grid.
TPhonebookKeyResult RunWhen(bool allowed, C command)
{
    return {allowed ? command : C::None, true};
}

TPhonebookKeyResult CtrlKey(int key, const TPhonebookKeyState &s)
{
    switch (key) {
    case Qt::Key_Delete:
        return Run(C::DeleteSelected);
    case Qt::Key_A:
        // Not consumed, so the grid gets Ctrl+A as well.
        return Run(C::SelectAll, false);
    case Qt::Key_C:
        return RunWhen(s.CopyCellItemEnabled, C::CopyCell);
    case Qt::Key_V:
        return RunWhen(s.PasteCellItemEnabled, C::PasteCell);
    case Qt::Key_F:
        return RunWhen(s.FindItemEnabled, C::Find);
    case Qt::Key_N:
        return RunWhen(s.FindNextItemEnabled, C::FindNext);
    case Qt::Key_R:
        return RunWhen(s.ReplaceItemEnabled, C::Replace);
    case Qt::Key_M:
        // Needs both the menu to be visible and its item enabled.
        return RunWhen(s.MarkChangedMenuVisible && s.MarkChangedSelectedItemEnabled, C::MarkChanged);
    case Qt::Key_O:
        return RunWhen(s.LoadButtonEnabled, C::Load);
    case Qt::Key_S:
        return RunWhen(s.SaveButtonEnabled, C::Save);
    case Qt::Key_U:
        // Goes by the button's visibility, not by its enabled state.
        return RunWhen(s.RestoreFromDeletedButtonVisible, C::Undelete);
    case Qt::Key_W:
        return RunWhen(s.WriteChangedItemEnabled, C::WriteChanged);
    default:
        // An empty result is None and not consumed, so an unlisted key reaches the grid.
        return {};
    }
}

TPhonebookKeyResult CtrlShiftKey(int key, const TPhonebookKeyState &s)
{
    switch (key) {
    case Qt::Key_C:
        // Falls back to the single cell when the whole contact cannot be copied, so a command is
        // named in either case. Ctrl+Shift+V works the same way.
        return Run(s.CopyContactItemEnabled ? C::CopyContact : C::CopyCell);
    case Qt::Key_V:
        return Run(s.PasteContactItemEnabled ? C::PasteContact : C::PasteCell);
    default:
        return {};
    }
}

// The picture, name and occupation columns stand for the contact as a
// whole; the others for its fields.
bool IsContactColumn(int tag)
{
    return tag == Tag::Picture || tag == Tag::Name || tag == Tag::Occupation;
}

TPhonebookKeyResult PlainKey(int key, const TPhonebookKeyState &s)
{
    switch (key) {
    case Qt::Key_F3:
        return RunWhen(s.FindNextItemEnabled, C::FindNext);
    case Qt::Key_Insert: {
        // Without a focused row the column tag is not looked at, and Insert adds a contact.
        if (!s.HasFocusedRow || IsContactColumn(s.FocusedColumnTag))
            return Run(C::AddContact, false);
        const int tag = s.FocusedColumnTag;
        const bool fieldColumn = tag == Tag::General || tag == Tag::Mobile || tag == Tag::Fax || tag == Tag::Email ||
                                 tag == Tag::Web || tag == Tag::Note;
        // On the Mobile column with the button enabled this gives AddItem; on a column outside the
        // list it gives None. The grid sees the key either way.
        return Run(s.AddItemButtonEnabled && fieldColumn ? C::AddItem : C::None, false);
    }
    case Qt::Key_Delete:
        if (!s.HasFocusedRow)
            return {};
        // Narrower than IsContactColumn: on the picture column Delete gives DeleteItem, not
        // DeleteSelected.
        if (s.FocusedColumnTag == Tag::Name || s.FocusedColumnTag == Tag::Occupation)
            return Run(C::DeleteSelected, false);
        return Run(C::DeleteItem, false);
    default:
        return {};
    }
}

} // namespace

TPhonebookKeyState PhonebookKeyState(const TActionStates &controls, bool hasFocusedRow, int focusedColumnTag)
{
    TPhonebookKeyState s;
    s.HasFocusedRow = hasFocusedRow;
    s.FocusedColumnTag = focusedColumnTag;
    // The names are plain strings checked by no compiler, and a name the window does not have
    // reads as false, which leaves its key without effect. Keep them equal to the controls'
    // objectNames.
    s.CopyCellItemEnabled = controls.Enabled(QStringLiteral("CopyCellItem"));
    s.CopyContactItemEnabled = controls.Enabled(QStringLiteral("CopyContactItem"));
    s.PasteCellItemEnabled = controls.Enabled(QStringLiteral("PasteCellItem"));
    s.PasteContactItemEnabled = controls.Enabled(QStringLiteral("PasteContactItem"));
    s.FindItemEnabled = controls.Enabled(QStringLiteral("FindItem"));
    s.FindNextItemEnabled = controls.Enabled(QStringLiteral("FindNextItem"));
    s.ReplaceItemEnabled = controls.Enabled(QStringLiteral("ReplaceItem"));
    s.MarkChangedMenuVisible = controls.Visible(QStringLiteral("MarkChangedMenu"));
    s.MarkChangedSelectedItemEnabled = controls.Enabled(QStringLiteral("MarkChangedSelectedItem"));
    s.LoadButtonEnabled = controls.Enabled(QStringLiteral("LoadButton"));
    s.SaveButtonEnabled = controls.Enabled(QStringLiteral("SaveButton"));
    s.RestoreFromDeletedButtonVisible = controls.Visible(QStringLiteral("RestoreFromDeletedButton"));
    s.WriteChangedItemEnabled = controls.Enabled(QStringLiteral("WriteChangedItem"));
    s.AddItemButtonEnabled = controls.Enabled(QStringLiteral("AddItemButton"));
    return s;
}

TPhonebookKeyResult PhonebookKeyCommand(int key, Qt::KeyboardModifiers modifiers, const TPhonebookKeyState &state)
{
    const Qt::KeyboardModifiers counted = modifiers & CountedModifiers;
    // The tests are for equality, so Ctrl+Alt matches none of them and falls through to the empty
    // result.
    if (counted == Qt::ControlModifier)
        return CtrlKey(key, state);
    if (counted == (Qt::ControlModifier | Qt::ShiftModifier))
        return CtrlShiftKey(key, state);
    // Ctrl+Shift+Delete does not get here: CtrlShiftKey has already answered it with nothing.
    if ((counted == Qt::ShiftModifier || counted == Qt::AltModifier) && key == Qt::Key_Delete)
        return Run(C::DeleteSelectedForce, false);
    if (counted == Qt::AltModifier && key == Qt::Key_F3)
        return RunWhen(state.FindNextItemEnabled, C::FindNext);
    if (counted == Qt::NoModifier)
        return PlainKey(key, state);
    return {};
}

QString PhonebookKeyTrace(int key, Qt::KeyboardModifiers modifiers)
{
    // Writes the key as a decimal number, so F3 (0x01000032) appears as 16777266.
    return QStringLiteral("PhonebookForm.PBGridKeyDown: ") + ShiftStateToText(ShiftStateFromQt(modifiers)) +
           QStringLiteral(" Key=") + QString::number(key);
}

// AddContact and DeleteItem come out of the key table without their controls being looked at; the
// names given here lead to those controls.
const char *KeyCommandControl(TPhonebookKeyCommand command)
{
    using C = TPhonebookKeyCommand;
    switch (command) {
    case C::CopyCell:
        return "CopyCellItem";
    case C::CopyContact:
        return "CopyContactItem";
    case C::PasteCell:
        return "PasteCellItem";
    case C::PasteContact:
        return "PasteContactItem";
    case C::Find:
        return "FindItem";
    case C::FindNext:
        return "FindNextItem";
    case C::Replace:
        return "ReplaceItem";
    case C::MarkChanged:
        return "MarkChangedSelectedItem";
    case C::Load:
        return "LoadButton";
    case C::Save:
        return "SaveButton";
    case C::Undelete:
        return "RestoreFromDeletedButton";
    case C::WriteChanged:
        return "WriteChangedItem";
    case C::AddItem:
        return "AddItemButton";
    case C::AddContact:
        return "AddButton";
    case C::DeleteItem:
        return "DeleteItemButton";
    // Listed one by one without a default, so a compiler can warn when a new command is missing
    // here.
    case C::None:
    case C::SelectAll:
    case C::DeleteSelected:
    case C::DeleteSelectedForce:
        break;
    }
    return nullptr;
}
