#pragma once
// The contacts section's part of the main menu: the Phonebook menu's rows,
// their enabling rules while the contacts window shows (the window's own
// controls) and while it does not (the phone's contacts service), and their
// commands, which bring the window up and run its control. Registered with
// the window (RegisterPhonebookWindow).

#include "shell/SectionRegistry.h"

#include <functional>

// What the Phonebook menu needs of the contacts window: whether the control
// an item forwards to is enabled, and running it. Tags as the rows give them
// (1 add ... 30 save vCard).
class IPhonebookCommands
{
public:
    virtual ~IPhonebookCommands() = default;
    virtual bool IsCommandEnabled(int tag) const = 0;
    virtual void RunCommand(int tag) = 0;
};

// The contacts section as the shell knows it. `exists` says by tag which
// items' commands the window has (an item without one stays disabled); by
// default those whose control the window's table of actions has.
TSectionRegistration ContactsSection(std::function<bool(int tag)> exists = {});
