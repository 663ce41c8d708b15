#pragma once
// Parts of TShellServices that libraries above the shell provide (an entry
// point of a window that other windows call). Each registers a filler at
// start; the program applies them all to the services it hands the main
// window. The shell thus calls into the windows without knowing them.

#include <functional>

struct TShellServices;

void RegisterShellServiceHook(std::function<void(TShellServices &services)> fill);
void ApplyShellServiceHooks(TShellServices &services);
