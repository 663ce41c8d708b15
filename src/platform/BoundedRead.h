#pragma once
// Reading a file's bytes up to a limit. QIODevice::read(n) sets n bytes
// aside before it reads, so a generous limit cost megabytes of cleared
// memory at every small settings file.

#include <QByteArray>

class QIODevice;

// Up to `limit` bytes from the device's position on, fewer at its end or at
// a read error (which the device then reports).
QByteArray ReadAtMost(QIODevice &device, qint64 limit);
