#pragma once
// The facts about the operating system that the program's choices hang on:
// which Windows family it was designed against and the major version. Linux
// answers as a current member of the NT family, which is what its behaviour
// matches (no 9x registry layout, no address-book components of old systems).
// Tests may pretend to be another system to reach the branches for it.

namespace Zandrel {

// Platform ids as the program compares them.
inline constexpr int PlatformWin9x = 1;
inline constexpr int PlatformNT = 2;

// The system the program behaves as on this machine.
inline constexpr int HostPlatformId = PlatformNT;
inline constexpr int HostMajorVersion = 10;

int GetPlatformId();
int GetSystemMajorVersion();

// Makes the two answers above `platformId` and `majorVersion` until
// ResetSystemVersion(); any thread sees the change at once.
void OverrideSystemVersion(int platformId, int majorVersion);
void ResetSystemVersion();

} // namespace Zandrel
