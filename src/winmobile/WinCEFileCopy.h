#pragma once
// File copies between the device and this machine, a fixed number of bytes
// per device call, over a connection the caller has up. A copy from the
// device writes its local file whole or not at all (an empty device file
// writes none); a copy to the device leaves what it wrote when it fails.

#include <QString>

#include <cstdint>

namespace WinCEFiles {

// The results of a copy.
inline constexpr int Copied = 0;
inline constexpr int NotOpened = 1; // the device file cannot be opened or made, or exists when it must not
inline constexpr int Failed = 2; // failed on the way

int CopyFromDevice(const QString &deviceName, const QString &localName, std::uint32_t chunkSize);
int CopyToDevice(const QString &localName, const QString &deviceName, bool failIfExists, std::uint32_t chunkSize);

} // namespace WinCEFiles
