#pragma once
// The address file's signature arithmetic comes from a module beside the
// program (bignum/), loaded with the first check: OpenSSL's big numbers,
// linked into the program, were mapped and relocated at every start while
// most starts find no address file to check.

#include <QByteArray>

// base ^ exponent mod modulus, the numbers as big-endian bytes (leading
// zeros allowed), the result without leading zeros ("" for zero). Fails,
// answering false, for a zero modulus or when the module cannot be loaded
// (the trace log says why).
bool PowMod(const QByteArray &base, const QByteArray &exponent, const QByteArray &modulus, QByteArray &result);
