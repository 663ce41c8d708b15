// The LH5 parse's match search.

#include "link/compress/Lh5Parse.h"

namespace Lh5Parsing {

// The longest match longer than `better`, of at most `maxLength` bytes,
// that starts within the dictionary before `pos`; 0 when there is none.
int TLh5Parse::LongestMatch(int pos, int maxLength, int candidate, int better, int &distance) const
{
    int best = std::max(better, Threshold - 1);
    if (best >= maxLength)
        return 0;
    const int limit = pos - DicSize;
    int chain = MaxChain;
    const uchar *current = text_ + pos;
    // Only a candidate whose first best + 1 bytes agree can be longer. Four
    // bytes compared at once, the last four of those (or the first three
    // while best is 2), turn most candidates away before the comparison
    // proper: in the hex text of the caches one byte agreed too often.
    auto word = [](const uchar *p) {
        quint32 value;
        std::memcpy(&value, p, 4);
        return value;
    };
    int tailAt = std::max(best - 3, 0);
    quint32 tailMask = best >= 3 ? 0xFFFFFFFFu : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0x00FFFFFFu : 0xFFFFFF00u);
    quint32 tail = word(current + tailAt) & tailMask;
    int found = 0;
    while (candidate >= 0 && candidate >= limit && chain-- > 0) {
        const uchar *match = text_ + candidate;
        if ((word(match + tailAt) & tailMask) == tail) {
            int length = 0;
            while (length + 8 <= maxLength) {
                quint64 a;
                quint64 b;
                std::memcpy(&a, match + length, 8);
                std::memcpy(&b, current + length, 8);
                if (a != b) {
                    length += __builtin_ctzll(a ^ b) >> 3;
                    goto compared;
                }
                length += 8;
            }
            while (length < maxLength && match[length] == current[length])
                ++length;
        compared:
            if (length > best) {
                best = length;
                found = length;
                distance = pos - candidate;
                if (length >= maxLength || length >= NiceLength)
                    break;
                tailAt = best - 3;
                tailMask = 0xFFFFFFFFu;
                tail = word(current + tailAt);
            }
        }
        const int next = prev_[static_cast<size_t>(candidate & DicMask)];
        if (next >= candidate)
            break;
        candidate = next;
    }
    return found;
}

} // namespace Lh5Parsing
