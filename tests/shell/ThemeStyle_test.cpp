// The program's style draws the standard pictures of the start-up windows
// from the icon theme, and leaves every other picture to the style beneath.

#include "shell/ThemePictures.h"
#include "shell/ThemeStyle.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <memory>

TEST(ThemeStyle, TheThemeDrawsTheNamedStandardPicturesAndTheStyleTheRest)
{
    ASSERT_TRUE(PictureThemeInstalled());
    TThemeStyle style(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> beneath(QStyleFactory::create(QStringLiteral("Fusion")));
    struct TStandardPictureCase
    {
        QStyle::StandardPixmap Picture;
        const char *LeftToRight;
        const char *RightToLeft;
    };
    const TStandardPictureCase cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, "arrow-right-double", "arrow-left-double"},
        {QStyle::SP_ToolBarVerticalExtensionButton, "arrow-down-double", "arrow-down-double"},
        {QStyle::SP_TitleBarCloseButton, "window-close", "window-close"},
        {QStyle::SP_DockWidgetCloseButton, "window-close", "window-close"},
        {QStyle::SP_MessageBoxInformation, "dialog-information", "dialog-information"},
        {QStyle::SP_MessageBoxWarning, "dialog-warning", "dialog-warning"},
        {QStyle::SP_MessageBoxCritical, "dialog-error", "dialog-error"},
        {QStyle::SP_MessageBoxQuestion, "dialog-question", "dialog-question"},
        // Not named: the style's own.
        {QStyle::SP_DirIcon, nullptr, nullptr},
        {QStyle::SP_DialogOkButton, nullptr, nullptr},
    };
    for (const TStandardPictureCase &entry : cases) {
        SCOPED_TRACE(int(entry.Picture));
        EXPECT_STREQ(ThemeNameOfStandardPicture(entry.Picture, false), entry.LeftToRight);
        EXPECT_STREQ(ThemeNameOfStandardPicture(entry.Picture, true), entry.RightToLeft);
        const QIcon icon = style.standardIcon(entry.Picture);
        EXPECT_FALSE(icon.isNull());
        if (entry.LeftToRight) {
            // A name the shipped theme lacks would bring back the style's
            // PNG picture, and every image plugin with it.
            EXPECT_TRUE(QIcon::hasThemeIcon(QString::fromLatin1(entry.RightToLeft)));
            EXPECT_EQ(icon.name(), QString::fromLatin1(entry.LeftToRight));
        } else {
            EXPECT_EQ(icon.name(), beneath->standardIcon(entry.Picture).name());
        }
    }
}
