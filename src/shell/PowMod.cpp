// Loading the big-number module and asking it.

#include "shell/PowMod.h"

#include "link/core/TraceLog.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <cstddef>

namespace {

using TPowModFunction = int (*)(const unsigned char *, std::size_t, const unsigned char *, std::size_t,
                                const unsigned char *, std::size_t, unsigned char *);

struct TBigNumModule
{
    TPowModFunction PowMod = nullptr;
    QString Error;
};

// The module stays loaded to the end.
const TBigNumModule &BigNumModule()
{
    static const TBigNumModule loaded = [] {
        // Beside the program; a test program finds it where the build put it.
        QStringList places{QCoreApplication::applicationDirPath() + QStringLiteral("/zandrel_bignum")};
#ifdef ZANDREL_BIGNUM_MODULE
        places.append(QStringLiteral(ZANDREL_BIGNUM_MODULE));
#endif
        TBigNumModule module;
        for (const QString &place : places) {
            auto *library = new QLibrary(place);
            if (library->load()) {
                if (const auto function = reinterpret_cast<TPowModFunction>(library->resolve("ZandrelPowMod"))) {
                    module.PowMod = function;
                    return module;
                }
            }
            module.Error += QLatin1Char(' ') + library->errorString();
            delete library;
        }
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
    const TBigNumModule &module = BigNumModule();
    if (!module.PowMod)
        return false;
    result.resize(modulus.size());
    const int size = module.PowMod(BytesOfPowModArgument(base), std::size_t(base.size()),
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
