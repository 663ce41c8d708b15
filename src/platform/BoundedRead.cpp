#include "platform/BoundedRead.h"

#include <QIODevice>

#include <algorithm>

QByteArray ReadAtMost(QIODevice &device, qint64 limit)
{
    QByteArray bytes;
    if (limit <= 0)
        return bytes;
    // A file's size is known: it comes in one read of that and one byte
    // more, which shows whether it grew meanwhile. What grew, or what a
    // stream brings, follows in steps.
    constexpr qint64 Step = 64 * 1024;
    const qint64 known = device.isSequential() ? 0 : std::max<qint64>(0, device.size() - device.pos());
    qint64 want = std::clamp<qint64>(known + 1, 1, limit);
    bytes.reserve(want);
    while (bytes.size() < limit) {
        const QByteArray part = device.read(std::min<qint64>(want, limit - bytes.size()));
        if (part.isEmpty())
            break;
        bytes += part;
        want = Step;
    }
    return bytes;
}
