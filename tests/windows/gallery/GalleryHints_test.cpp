// The grid's picture hints: fitted into half the screen, given only while
// the option is on, and the header's hints kept long.

#include "GalleryFilesFixture.h"

#include "shell/HintInfo.h"
#include "shell/WindowMessages.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryHints.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesPane.h"

#include <QHeaderView>
#include <QScreen>

namespace {

using GalleryHintsTest = TGalleryFilesFixture;

// Half of the 1024x768 screen is 512x384, and the picture keeps its proportions inside that box.
// 300x900 is limited by height, giving 300 * 384 / 900 = 128 wide; 2000x1000 is limited by width,
// giving 512x256.
TEST(GalleryHintSize, FitsIntoHalfTheScreen)
{
    const struct {
        QSize Picture, Want;
    } cases[] = {
        {{1600, 1200}, {512, 384}}, // too wide, then fits
        {{300, 900}, {128, 384}},   // too high
        {{2000, 1000}, {512, 256}},
        {{100, 100}, {100, 100}}, // small pictures keep their size
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitToHalfScreen(c.Picture, QSize(1024, 768)), c.Want) << c.Picture.width();
}

TEST_F(GalleryHintsTest, APictureCellHintsItsPictureWhileTheOptionIsOn)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 1, {1600, 1200});
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
    // The hint is built from the row's loaded picture, so the pictures are loaded before the cell
    // is asked for one.
    FormControl<TGalleryFilesPane>(*form, "FilesPane")->LoadPictures();
    const QModelIndex cell = form->FilesRows->index(0, gcPicture);
    ASSERT_FALSE(form->FilesRows->Row(0)->Picture.isNull());
    const QSize screen = form->screen()->size();
    const QVariant hint = cell.data(Qt::ToolTipRole);
    ASSERT_TRUE(hint.canConvert<QImage>());
    // The hint image is 10 pixels wider and higher than the fitted picture. The expected size
    // comes from the form's own screen, so the test holds at any resolution.
    EXPECT_EQ(hint.value<QImage>().size(), FitToHalfScreen({1600, 1200}, screen) + QSize(10, 10));
    EXPECT_FALSE(form->FilesRows->index(0, gcName).data(Qt::ToolTipRole).isValid());

    // The same index is asked again without a reload, so the option has to take effect at the
    // moment the hint is requested.
    form->ShowPopupImages = false;
    EXPECT_FALSE(cell.data(Qt::ToolTipRole).isValid());
}

TEST_F(GalleryHintsTest, HeaderHintsStayLong)
{
    ShowFolder("c:\\Nokia\\Images\\", 0);
    QHeaderView *header = FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->header();
    const QPoint overName(header->sectionViewportPosition(gcName) + 5, 5);
    // The message carries a pointer to this local, and the form's change to HideTimeout is read
    // back from it after the send.
    THintInfo overHeader{header->viewport(), overName, S("Name"), 10000, {}};
    SendWindowMessage(form.get(), WM_HINT_SHOWN, 0, QVariant::fromValue(&overHeader));
    EXPECT_EQ(overHeader.HideTimeout, 65000);
    // The same starting timeout over the cells' viewport stays at 10000, so only the header's hint
    // is lengthened here.
    THintInfo overCells{
        FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->viewport(), QPoint(5, 5), S("x"), 10000, {}};
    SendWindowMessage(form.get(), WM_HINT_SHOWN, 0, QVariant::fromValue(&overCells));
    EXPECT_EQ(overCells.HideTimeout, 10000);
}

} // namespace
