// The application's style with the theme's standard pictures.

#include "shell/ThemeStyle.h"

#include "shell/ThemePictures.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

// The proxy owns the style created here. For a key that names no style the factory returns null,
// and the proxy then works over the default native style.
TThemeStyle::TThemeStyle(const QString &key) : QProxyStyle(QStyleFactory::create(key))
{
}

const char *ThemeNameOfStandardPicture(QStyle::StandardPixmap picture, bool rightToLeft)
{
    switch (picture) {
    // Every menu bar and tool bar makes its extension button when made.
    case QStyle::SP_ToolBarHorizontalExtensionButton:
        // The button sits at the end of the bar, which is the left one in right-to-left layouts,
        // so the arrow turns with the direction.
        return rightToLeft ? "arrow-left-double" : "arrow-right-double";
    case QStyle::SP_ToolBarVerticalExtensionButton:
        return "arrow-down-double";
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_DockWidgetCloseButton:
        return "window-close";
    case QStyle::SP_MessageBoxInformation:
        return "dialog-information";
    case QStyle::SP_MessageBoxWarning:
        return "dialog-warning";
    case QStyle::SP_MessageBoxCritical:
        return "dialog-error";
    case QStyle::SP_MessageBoxQuestion:
        return "dialog-question";
    default:
        return nullptr;
    }
}

QIcon TThemeStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    // Without a widget the application's layout direction decides.
    const bool rightToLeft = (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    if (const char *name = ThemeNameOfStandardPicture(standardIcon, rightToLeft)) {
        InstallPictureTheme();
        const QString themeName = QString::fromLatin1(name);
        if (QIcon::hasThemeIcon(themeName))
            return QIcon::fromTheme(themeName);
    }
    // Reached for pictures without a theme name and for names the theme lacks.
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void InstallThemeStyle()
{
    // A new base is created by name because setStyle deletes the style it replaces; a proxy around
    // the current object would lose its base.
    QApplication::setStyle(new TThemeStyle(QApplication::style()->name()));
}
