#include "link/core/DisplayTexts.h"

#include "link/core/Locales.h"

#include <QCollator>
#include <QCoreApplication>

#include <memory>

namespace {

// The context of this file's texts in the language files.
struct DisplayTexts
{
    Q_DECLARE_TR_FUNCTIONS(DisplayTexts)
};

bool IsWordSeparator(char32_t c)
{
    return c == U'\t' || c == U' ' || c == U',' || c == U'.' || c == U';';
}

} // namespace

QByteArray FilterPhoneNumberChars(const QByteArray &text)
{
    const QByteArrayView allowed(PhoneNumberChars);
    QByteArray result;
    result.reserve(text.size());
    for (const char c : text) {
        if (allowed.contains(c))
            result.append(c);
    }
    return result;
}

QString CapitalizeWords(const QString &text)
{
    const QString lower = text.toLower();
    QString result;
    result.reserve(lower.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        char32_t c = lower.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < lower.size() && lower.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(lower.at(i), lower.at(i + 1));
            ++i;
        }
        if (atWordStart)
            c = QChar::toUpper(c);
        atWordStart = IsWordSeparator(c);
        result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

int WideCompareText(const QString &a, const QString &b)
{
    // A collator is costly to make and not safe to share between threads:
    // keep one per thread, remade when the user's locale changes.
    thread_local std::unique_ptr<QCollator> collator;
    const QLocale locale = UserLCID();
    if (!collator || collator->locale() != locale) {
        collator = std::make_unique<QCollator>(locale);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    const int order = collator->compare(a, b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QString ShrinkPath(const QString &path, int maxLength)
{
    const qsizetype length = path.size();
    if (length <= maxLength || maxLength <= 3)
        return path;
    const QString dots = QStringLiteral("...");
    // Counted from 1, 0 when there is no backslash.
    const qsizetype first = path.indexOf(QLatin1Char('\\')) + 1;
    const qsizetype last = path.lastIndexOf(QLatin1Char('\\')) + 1;
    if (first == last)
        return path.left(maxLength - 3) + dots;
    const qsizetype dropped = length - maxLength + 3;
    if (dropped < last - first)
        return path.left(maxLength + last - length - 4) + dots + path.mid(last - 1);
    // Head, "...", the start of the last name, "...": when even that does not
    // fit, the plain cut keeps the text within the maximum.
    const qsizetype kept = maxLength - first - 6;
    if (kept < 2)
        return path.left(maxLength - 3) + dots;
    return path.left(first) + dots + path.mid(last - 1, kept) + dots;
}

QString GetConnectionErrorText(int code)
{
    switch (code) {
    case 1:
        return DisplayTexts::tr("WinSock is not installed");
    case 2:
        return DisplayTexts::tr("IrDA stack is not installed");
    case 3:
        return DisplayTexts::tr("No IrDA devices found");
    case 4:
        return DisplayTexts::tr("Error connecting to IrDA device");
    case 10:
        return DisplayTexts::tr("DLR-3 device not found");
    case 11:
        return DisplayTexts::tr("Port is busy");
    case 12:
    case 255:
        return DisplayTexts::tr("No such port found");
    case 13:
        return DisplayTexts::tr("Phone is not found");
    case 253:
        return DisplayTexts::tr("No data exchange");
    case 254:
        return DisplayTexts::tr("Cannot open port");
    default:
        return DisplayTexts::tr("Unknown error");
    }
}

QString ReverseString(const QString &text)
{
    QString reversed;
    reversed.reserve(text.size());
    for (qsizetype i = text.size(); i > 0;) {
        --i;
        // The low half of a pair is met first: take the pair in its own order.
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            reversed.append(text.at(i - 1));
            reversed.append(text.at(i));
            --i;
        } else {
            reversed.append(text.at(i));
        }
    }
    return reversed;
}
