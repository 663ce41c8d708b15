#include "platform/KeyboardLocks.h"

#include <QDir>
#include <QFile>

namespace {

// The LEDs of every keyboard: "input3::scrolllock/brightness" and the like.
class TLedKeyboardLocks : public IKeyboardLocks
{
public:
    std::optional<bool> ScrollLock() const override { return ScrollLockFromLeds(QStringLiteral("/sys/class/leds")); }
};

TLedKeyboardLocks MachineLocks;
IKeyboardLocks *StandIn = nullptr;

} // namespace

IKeyboardLocks &KeyboardLocks()
{
    return StandIn ? *StandIn : static_cast<IKeyboardLocks &>(MachineLocks);
}

void SetKeyboardLocks(IKeyboardLocks *locks)
{
    StandIn = locks;
}

std::optional<bool> ScrollLockFromLeds(const QString &ledsFolder)
{
    const QDir leds(ledsFolder);
    std::optional<bool> state;
    for (const QString &led : leds.entryList({QStringLiteral("*::scrolllock")}, QDir::Dirs | QDir::System)) {
        QFile brightness(leds.filePath(led + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        const bool lit = brightness.read(16).trimmed().toInt() > 0;
        // The first readable LED turns the empty state into a value, and a dark one cannot undo a
        // lit one: readings of 1 and then 0 leave true.
        state = state.value_or(false) || lit;
    }
    return state;
}

bool ScrollLockOn()
{
    return KeyboardLocks().ScrollLock().value_or(false);
}
