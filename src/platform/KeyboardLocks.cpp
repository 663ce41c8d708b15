#include "platform/KeyboardLocks.h"

#include <QDir>
#include <QFile>

namespace {

// The LEDs of every keyboard: "input3::scrolllock/brightness" and the like.
class TLedKeyboardLocks : public IKeyboardLocks
{
public:
    std::optional<bool> ScrollLock() const override
    {
        const QDir leds(QStringLiteral("/sys/class/leds"));
        std::optional<bool> state;
        for (const QString &led : leds.entryList({QStringLiteral("*::scrolllock")}, QDir::Dirs | QDir::System)) {
            QFile brightness(leds.filePath(led + QStringLiteral("/brightness")));
            if (!brightness.open(QIODevice::ReadOnly))
                continue;
            const bool lit = brightness.read(16).trimmed().toInt() > 0;
            state = state.value_or(false) || lit;
        }
        return state;
    }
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

bool ScrollLockOn()
{
    return KeyboardLocks().ScrollLock().value_or(false);
}
