#include "platform/BoundedRead.h"

#include <QIODevice>

#include <algorithm>

QByteArray ReadAtMost(QIODevice &device, qint64 limit)
{
    QByteArray bytes;
    if (limit <= 0)
        return bytes;
    // A file's size is known: it comes in one read of that and one byte
    // more, straight into the result (a database of megabytes is not held
    // twice), which shows whether it grew meanwhile. What grew, or what a
    // stream brings, follows in steps.
    constexpr qint64 Step = 64 * 1024;
    const qint64 known = device.isSequential() ? 0 : std::max<qint64>(0, device.size() - device.pos());
    const qint64 first = std::clamp<qint64>(known + 1, 1, limit);
    bytes.resize(first);
    const qint64 got = device.read(bytes.data(), first);
    bytes.resize(std::max<qint64>(got, 0));
    if (got <= 0)
        return bytes;
    while (bytes.size() < limit) {
        const QByteArray part = device.read(std::min<qint64>(Step, limit - bytes.size()));
        if (part.isEmpty())
            break;
        bytes += part;
    }
    return bytes;
}
