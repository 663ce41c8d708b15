#pragma once
// The program's style: the desktop's (or Qt's default) style, with the
// standard pictures that windows show at start taken from the icon theme.
// A style's own pictures are PNG files, and the first PNG that Qt reads
// offers its format to every image plugin, loading all of them with their
// libraries (TIFF, WebP, MNG and more) before the main window can paint;
// the theme's pictures are SVG files, drawn by the one icon engine.

#include <QProxyStyle>

class TThemeStyle : public QProxyStyle
{
public:
    // Over a new instance of the style `key` names.
    explicit TThemeStyle(const QString &key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// The theme's freedesktop name for a standard picture, or null where the
// style's own picture stays.
const char *ThemeNameOfStandardPicture(QStyle::StandardPixmap picture, bool rightToLeft);

// Puts the program's style over the application's current one.
void InstallThemeStyle();
