/*
 * Builds the byte arrays that the compression tests encode, decode and compare. The helpers share
 * no state: the random ones seed a generator of their own, so a size and seed give the same bytes
 * again. The digests pinned for the encoders rest on these bytes, so changing a list, a range or
 * the order of draws changes them too.
 */
#pragma once
// Deterministic test inputs for the compression tests: random bytes, runs,
// and contact-like cache text.

#include <QByteArray>
#include <QRandomGenerator>

namespace CompressTestData {

inline QByteArray Random(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    // The bytes start out undefined; the loop overwrites every one.
    QByteArray data(size, Qt::Uninitialized);
    for (auto &c : data)
        c = static_cast<char>(random.bounded(256));
    return data;
}

inline QByteArray Repeat(qsizetype size, char value)
{
    return QByteArray(size, value);
}

// Lines shaped like the contact cache's records: comma text of Name=Value
// items with hex wide texts, varied enough to be realistic.
inline QByteArray ContactText(qsizetype size, quint32 seed)
{
    static const char *const names[] = {"Anna", "Bernd", "Carla", "Dieter", "Eva", "Frank", "Greta", "Hans",
                                        "Ines", "Jonas", "Karin", "Lukas", "Maria", "Niklas", "Olga", "Paul"};
    static const char *const surnames[] = {"Meyer", "Schmidt", "Keller", "Wagner", "Becker", "Hoffmann",
                                           "Schulz", "Koch", "Richter", "Klein", "Wolf", "Neumann"};
    QRandomGenerator random(seed);
    QByteArray text;
    // The slack holds the last record's overrun, which is cut off at the end.
    text.reserve(size + 256);
    int id = 1;
    while (text.size() < size) {
        auto hex = [](const QByteArray &s) {
            QByteArray out;
            for (char c : s)
                out += "00" + QByteArray::number(static_cast<uchar>(c), 16).toUpper().rightJustified(2, '0');
            return out;
        };
        // The bounds 16 and 12 must match the lengths of the two lists.
        const QByteArray first = names[random.bounded(16)];
        const QByteArray last = surnames[random.bounded(12)];
        text += "ID=" + QByteArray::number(id++) + ",Storage=0,FirstName=" + hex(first) + ",LastName=" + hex(last)
                + ",Modified=" + QByteArray::number(38000 + random.bounded(3000)) + "."
                + QByteArray::number(random.bounded(100000)) + ",Groups=\"" + QByteArray::number(random.bounded(5))
                + "\",Field1=Kind=" + QByteArray::number(random.bounded(1, 50)) + ";Value="
                + QByteArray::number(4900000000LL + random.bounded(99999999)) + "\r\n";
    }
    // The cut may fall inside a record.
    text.truncate(size);
    return text;
}

} // namespace CompressTestData
