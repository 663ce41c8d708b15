// Reduction of outside names to one safe host file-name component.

#include "link/core/SafeFileName.h"

namespace {

// Linux takes 255 bytes per component; stay a little below so that a
// "[n]" made unique later still fits.
constexpr qsizetype kMaxNameBytes = 240;
constexpr qsizetype kMaxKeptExtension = 16;

QString CutToLength(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && name.size() - dot <= kMaxKeptExtension)
        extension = name.mid(dot);
    QString base = name.left(dot > 0 && !extension.isEmpty() ? dot : name.size());
    const qsizetype budget = kMaxNameBytes - extension.toUtf8().size();
    while (!base.isEmpty() && base.toUtf8().size() > budget) {
        base.chop(1);
        // Never leave half of a surrogate pair behind.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

} // namespace

QString SafeFileName(const QString &name)
{
    qsizetype start = 0;
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) {
            start = i + 1;
            break;
        }
    }
    QString result = name.mid(start);
    for (QChar &c : result) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    }
    while (result.startsWith(QLatin1String("..")))
        result.remove(0, 1);
    if (result.isEmpty() || result == QLatin1String("."))
        return QStringLiteral("_");
    return CutToLength(result);
}

bool IsSafeFileName(const QString &name)
{
    return !name.isEmpty() && SafeFileName(name) == name;
}
