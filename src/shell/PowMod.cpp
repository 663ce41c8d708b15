// Loading the big-number module and asking it.

#include "shell/PowMod.h"

#include "platform/ProgramModule.h"

#include <cstddef>

namespace {

using TPowModFunction = int (*)(const unsigned char *, std::size_t, const unsigned char *, std::size_t,
                                const unsigned char *, std::size_t, unsigned char *);
constexpr char PowModSymbol[] = "ZandrelPowMod";

const unsigned char *BytesOfPowModArgument(const QByteArray &number)
{
    return reinterpret_cast<const unsigned char *>(number.constData());
}

} // namespace

bool PowMod(const QByteArray &base, const QByteArray &exponent, const QByteArray &modulus, QByteArray &result)
{
    // Constructed once, on the first call; C++ makes concurrent first callers wait for it.
    static const TProgramModule module(QStringLiteral("zandrel_bignum"), {PowModSymbol});
    const auto powMod = module.Function<TPowModFunction>(PowModSymbol);
    // This failure leaves the result as it was, while a refusal by the module clears it.
    if (!powMod)
        return false;
    // A remainder is never longer than its modulus: a 128-byte modulus gets a 128-byte buffer, and
    // an answer of 127 cuts it to 127. The result must be a different object from the inputs, as
    // it is resized before they are read.
    result.resize(modulus.size());
    const int size = powMod(BytesOfPowModArgument(base), std::size_t(base.size()), BytesOfPowModArgument(exponent),
                            std::size_t(exponent.size()), BytesOfPowModArgument(modulus), std::size_t(modulus.size()),
                            reinterpret_cast<unsigned char *>(result.data()));
    if (size < 0) {
        result.clear();
        return false;
    }
    result.truncate(size);
    return true;
}
