#pragma once
// The keyboard's lock keys as the desktop knows them. Linux tells a lock's
// state only through the keyboards' LEDs in sysfs, and not on every
// machine: an unknown state is no state, and callers treat it as off.

#include <QString>

#include <optional>

class IKeyboardLocks
{
public:
    virtual ~IKeyboardLocks() = default;
    // Scroll Lock's toggle state; none when the machine does not tell.
    virtual std::optional<bool> ScrollLock() const = 0;
};

// The machine's locks, or the stand-in set last.
IKeyboardLocks &KeyboardLocks();
// A stand-in for tests; nullptr gives the machine's back.
void SetKeyboardLocks(IKeyboardLocks *locks);

// Scroll Lock is on; an unknown state counts as off.
bool ScrollLockOn();

// Scroll Lock as the LEDs in `ledsFolder` show it (the machine's is
// /sys/class/leds): lit on any keyboard is on; none when no keyboard has
// a Scroll Lock LED that can be read.
std::optional<bool> ScrollLockFromLeds(const QString &ledsFolder);
