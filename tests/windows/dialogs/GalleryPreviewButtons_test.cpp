// The gallery preview's row of buttons at the width the preview has on a
// 1,024×768 screen, in English and in German (whose captions are longer):
// every button says whole what it does, by its caption or by its picture
// with the caption as its tooltip and its name for a screen reader.

#include "TranslatedIn.h"
#include "windows/gallery/panes/GalleryPreview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The section's client width beside the phone tree on that screen.
constexpr int PreviewWidth = 750;

class GalleryPreviewButtonsIn : public TTranslatedIn
{
};

} // namespace

TEST_P(GalleryPreviewButtonsIn, SayWholeWhatTheyDo)
{
    TGalleryPreviewPanel panel;
    panel.resize(PreviewWidth, 300);
    panel.show();
    QApplication::processEvents();
    const QList<QToolButton *> buttons = panel.findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 11);
    for (const QToolButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isVisible());
        const bool pictured = button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull();
        if (pictured) {
            EXPECT_FALSE(button->toolTip().isEmpty());
            EXPECT_FALSE(button->accessibleName().isEmpty());
            EXPECT_GE(button->width(), button->iconSize().width());
        } else {
            // The caption as drawn, beside the frame's margins.
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            EXPECT_GE(button->width(), needed) << button->text().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GalleryPreviewButtonsIn, ::testing::Values("", "de"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "en");
                         });
