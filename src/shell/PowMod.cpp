// Loading the big-number module and asking it.

#include "shell/PowMod.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramModule.h"

#include <QLibrary>

#include <cstddef>

namespace {

using TPowModFunction = int (*)(const unsigned char *, std::size_t, const unsigned char *, std::size_t,
                                const unsigned char *, std::size_t, unsigned char *);

// The module stays loaded to the end.
const TModuleFunction<TPowModFunction> &BigNumModule()
{
    static const auto loaded = [] {
#ifdef ZANDREL_BIGNUM_MODULE
        const QString buildPlace = QStringLiteral(ZANDREL_BIGNUM_MODULE);
#else
        const QString buildPlace;
#endif
        auto module =
            LoadModuleFunction<TPowModFunction>(QStringLiteral("zandrel_bignum"), buildPlace, "ZandrelPowMod");
        if (!module.Function)
            CallLogger.Log(QStringLiteral("BigNumModule - not loaded:") + module.Error);
        return module;
    }();
    return loaded;
}

const unsigned char *BytesOfPowModArgument(const QByteArray &number)
{
    return reinterpret_cast<const unsigned char *>(number.constData());
}

} // namespace

bool PowMod(const QByteArray &base, const QByteArray &exponent, const QByteArray &modulus, QByteArray &result)
{
    const auto &module = BigNumModule();
    if (!module.Function)
        return false;
    result.resize(modulus.size());
    const int size = module.Function(BytesOfPowModArgument(base), std::size_t(base.size()),
                                     BytesOfPowModArgument(exponent), std::size_t(exponent.size()),
                                     BytesOfPowModArgument(modulus), std::size_t(modulus.size()),
                                     reinterpret_cast<unsigned char *>(result.data()));
    if (size < 0) {
        result.clear();
        return false;
    }
    result.truncate(size);
    return true;
}
