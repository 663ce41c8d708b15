#pragma once
// A font as the exporters describe one: face, points, style and colour. The
// library stays free of the GUI; the windows turn their QFonts into these
// and measure texts for the writers that need widths.

#include "link/core/Colors.h"

#include <QFlags>
#include <QString>

namespace Zandrel {

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

struct TExportFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    TFontStyles Style;
    TColor Color = clBlack;

    bool operator==(const TExportFont &) const = default;
};

// The default font with bold added: the caption rows' font.
inline TExportFont BoldFontOf(TExportFont font)
{
    font.Style |= TFontStyle::fsBold;
    return font;
}

} // namespace Zandrel
