// The module that links OpenSSL's big numbers: the modular power of the
// address file's signature.

#include <QtGlobal>

#include <openssl/bn.h>

#include <cstddef>
#include <memory>

namespace {

struct TModuleBigNumFree
{
    void operator()(BIGNUM *number) const { BN_free(number); }
};
struct TModuleBigNumContextFree
{
    void operator()(BN_CTX *context) const { BN_CTX_free(context); }
};
using TModuleBigNum = std::unique_ptr<BIGNUM, TModuleBigNumFree>;

TModuleBigNum ModuleBigNumOf(const unsigned char *bytes, std::size_t size)
{
    return TModuleBigNum(BN_bin2bn(bytes, int(size), nullptr));
}

} // namespace

// Writes the result's bytes to `result` (room for `modulusSize` bytes) and
// answers their count, or -1 when a number is malformed or the modulus zero.
extern "C" Q_DECL_EXPORT int ZandrelPowMod(const unsigned char *base, std::size_t baseSize,
                                           const unsigned char *exponent, std::size_t exponentSize,
                                           const unsigned char *modulus, std::size_t modulusSize,
                                           unsigned char *result)
{
    const TModuleBigNum b = ModuleBigNumOf(base, baseSize);
    const TModuleBigNum e = ModuleBigNumOf(exponent, exponentSize);
    const TModuleBigNum n = ModuleBigNumOf(modulus, modulusSize);
    const TModuleBigNum reduced(BN_new());
    const TModuleBigNum powered(BN_new());
    const std::unique_ptr<BN_CTX, TModuleBigNumContextFree> context(BN_CTX_new());
    if (!b || !e || !n || !reduced || !powered || !context || BN_is_zero(n.get())
        || BN_nnmod(reduced.get(), b.get(), n.get(), context.get()) != 1
        || BN_mod_exp(powered.get(), reduced.get(), e.get(), n.get(), context.get()) != 1)
        return -1;
    return BN_bn2bin(powered.get(), result);
}
