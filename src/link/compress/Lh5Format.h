#pragma once
// The "-lh5-" format's constants, shared by its decoder and its block coder:
// the dictionary, the match lengths and the three code tables of a block.

#include <QtGlobal>

namespace Lh5Format {

constexpr int DicBit = 13;
constexpr int DicSize = 1 << DicBit; // 8192
constexpr int DicMask = DicSize - 1;
constexpr int MaxMatch = 256;
constexpr int Lh5Threshold = 3;
constexpr int NC = 255 + MaxMatch + 2 - Lh5Threshold; // 510 literal and length symbols
constexpr int NP = DicBit + 1;                        // 14 position symbols
constexpr int NT = 16 + 3;                            // 19 code-length symbols
constexpr int CBit = 9;
constexpr int TBit = 5;
constexpr int PBit = 4;
constexpr int MaxCodeLength = 16;

inline int BitLength(quint32 value)
{
    return value == 0 ? 0 : 32 - __builtin_clz(value);
}

} // namespace Lh5Format
