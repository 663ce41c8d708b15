/*
 * Maps a key press in one of the grids to a named command. KeyDown normalises the key, takes the
 * first table row that fits, asks the gate and reports whether the grid should still get the key.
 */
#include "windows/messages/MessageGridKeys.h"

#include <QByteArray>

namespace {

using G = TMessageGrid;
using K = TMessageGridKey;

} // namespace

const QList<TMessageGridKey> &MessageGridKeyTable()
{
    static const QList<TMessageGridKey> table = {
        {G::Folders, Qt::Key_F3, Qt::ShiftModifier, "FindButton"},

        {G::Messages, Qt::Key_E, Qt::ControlModifier, "EditMessageItem", "EditMessageItem", K::WhenEnabled, true},
        {G::Messages, Qt::Key_F3, Qt::ShiftModifier, "FindButton"},
        {G::Messages, Qt::Key_Return, Qt::NoModifier, "OpenMessage"},
        {G::Messages, Qt::Key_End, Qt::NoModifier, "FocusLastMessage"},
        {G::Messages, Qt::Key_Home, Qt::NoModifier, "FocusFirstMessage"},

        {G::Parts, Qt::Key_S, Qt::ControlModifier, "btnSaveContentItem", "btnSaveContentItem", K::WhenEnabled, true},
        {G::Parts, Qt::Key_F3, Qt::ShiftModifier, "FindButton"},
    };
    return table;
}

bool TMessageGridKeys::KeyDown(TMessageGrid grid, int key, Qt::KeyboardModifiers modifiers) const
{
    // The keypad's Enter is Enter; the keypad itself changes nothing.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    // Keypad Enter arrives with the keypad modifier set, which would fail the exact comparison
    // below; cleared, it matches the plain Return row.
    modifiers &= ~Qt::KeypadModifier;
    for (const TMessageGridKey &row : MessageGridKeyTable()) {
        if (row.Grid != grid || row.Key != key || row.Modifiers != modifiers)
            continue;
        // A gated row without a gateState_ callback counts as refused.
        const bool allowed =
            row.GateKind == TMessageGridKey::Always || (gateState_ && gateState_(row.Gate, row.GateKind));
        if (allowed) {
            if (const auto command = commands_.value(QByteArray(row.Command)))
                command();
        }
        // Ctrl+E in the message list is consumed even while its gate refuses it, but Shift+F3
        // still reaches the grid after its command.
        return row.Consumed;
    }
    return false;
}
