#pragma once
// The keys of the messages window's three grids (the folder tree, the
// message list and the parts list) that open, edit, find and save, as one
// table: which command a key runs, which control's state lets it run, and
// whether the grid still sees the key afterwards. TMessageGridKeys runs the
// table over the window's commands, named as the table names them. The
// keys that delete, undelete and open a folder belong to those commands'
// own key handling, so no key is taken by two handlers.

#include <QHash>
#include <QList>
#include <Qt>

#include <functional>

enum class TMessageGrid { Folders, Messages, Parts };

struct TMessageGridKey
{
    // What a row's gate asks of its control before the command runs.
    enum TGate { Always, WhenEnabled };

    TMessageGrid Grid;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    const char *Command;
    const char *Gate = nullptr;
    TGate GateKind = Always;
    // The grid never sees the key, whether the command ran or not.
    bool Consumed = false;
};

const QList<TMessageGridKey> &MessageGridKeyTable();

class TMessageGridKeys
{
public:
    // Whether a control of the window is enabled (WhenEnabled).
    using TGateState = std::function<bool(const char *control, TMessageGridKey::TGate gate)>;

    TMessageGridKeys(QHash<QByteArray, std::function<void()>> commands, TGateState gateState)
        : commands_(std::move(commands)), gateState_(std::move(gateState))
    {}

    // Runs the key's command when its gate allows; true when the key is
    // consumed.
    bool KeyDown(TMessageGrid grid, int key, Qt::KeyboardModifiers modifiers) const;

private:
    QHash<QByteArray, std::function<void()>> commands_;
    TGateState gateState_;
};
