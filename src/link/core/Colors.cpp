// Colour names and the text form of colours.

#include "link/core/Colors.h"

#include <array>

namespace {

// One row of the table that serves both directions. The name points at a string literal, so a row
// owns nothing and the table can be built at compile time.
struct TColorName
{
    TColor color;
    const char *name;
};

// Every named colour; a colour is written with the first name listed for it.
constexpr std::array<TColorName, 47> ColorNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
}};

} // namespace

// Searches from the top and stops at the first match, so the order of the rows decides which name
// is written. `ident` is left alone when no row matches.
bool ColorToIdent(TColor color, QString &ident)
{
    for (const TColorName &entry : ColorNames) {
        if (entry.color == color) {
            ident = QLatin1String(entry.name);
            return true;
        }
    }
    return false;
}

bool IdentToColor(const QString &ident, TColor &color)
{
    // The whole text must equal a name: "CLRED" gives 0x0000FF, while "clRed " with a trailing
    // space matches nothing.
    for (const TColorName &entry : ColorNames) {
        if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            color = entry.color;
            return true;
        }
    }
    return false;
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // The cast to unsigned keeps a colour with the top bit set at eight digits without a minus
    // sign: 0x80000019 becomes "$80000019". Zeros fill the left, so 0x906060 becomes "$00906060".
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool StringToColor(const QString &text, TColor &color)
{
    if (IdentToColor(text, color))
        return true;
    // A number as the integer conversion reads it: decimal with a sign, or
    // hexadecimal after "$" or "0x"; 32 bits, so "$80000018" is clInfoBk.
    QString digits = text;
    bool negative = false;
    // The sign is taken off before the base is known, so it stands in front of the prefix: "-$10"
    // is -16, while "$-10" is refused below.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        digits.remove(0, 1);
        base = 16;
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        base = 16;
    }
    // Qt's conversion would itself skip white space and take a sign, so a second sign or a space
    // left here has to be refused first. The empty test comes first because front() and back()
    // need a character; it catches "-" and "$" alone.
    if (digits.isEmpty() || digits.front() == QLatin1Char('-') || digits.front() == QLatin1Char('+')
        || digits.front().isSpace() || digits.back().isSpace())
        return false;
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hexadecimal may use all 32 bits, and the top bit then becomes the sign: "$80000018"
        // gives -2147483624, whereas the same number in decimal, 2147483672, is refused further
        // down.
        if (magnitude > 0xFFFFFFFFull)
            return false;
        const qint32 value = qint32(quint32(magnitude));
        color = negative ? -value : value;
        return true;
    }
    const qlonglong value = negative ? -qlonglong(magnitude) : qlonglong(magnitude);
    // The magnitude is tested as well as the value, since a huge one wraps in the signed cast:
    // 18446744073709551615 would turn into -1 and pass the second test. Together they admit
    // -2147483648 to 2147483647.
    if (magnitude > 0x80000000ull || value > 0x7FFFFFFF)
        return false;
    color = TColor(value);
    return true;
}
