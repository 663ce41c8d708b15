// The gallery's preview panel offscreen: what it says without a picture,
// the animation page, the attributes, the delay after a focus change, its
// step buttons, stretch modes and colour depths.

#include "GalleryFilesFixture.h"

#include "link/core/DateTimeValue.h"
#include "link/media/GifWriter.h"
#include "shell/controls/ANImgViewer.h"
#include "support/TestText.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesPane.h"
#include "windows/gallery/panes/GalleryPreview.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

using GalleryPreviewTest = TGalleryFilesFixture;

// Runs one table through ColorDepthText. An Indexed8 image is judged by the size of its colour
// table, not by its format alone, which is why the two Indexed8 rows expect different texts. RGB32
// counts as 24 bits because its fourth byte carries no colour, while ARGB32 counts as 32. A null
// image and Grayscale16 both give "0-bit color", so that text also stands for a format the
// function does not name.
TEST(GalleryColorDepth, FollowsThePixelFormat)
{
    // Both indexed images store 8 bits a pixel, and only their colour tables differ: 16 entries
    // fit in 4 bits (2^4), 256 need 8 (2^8).
    QImage sixteen(4, 4, QImage::Format_Indexed8);
    sixteen.setColorCount(16);
    QImage full(4, 4, QImage::Format_Indexed8);
    full.setColorCount(256);
    const struct {
        QImage Bitmap;
        const char *Text;
    } cases[] = {
        {QImage(), "0-bit color"},
        {QImage(4, 4, QImage::Format_Mono), "1-bit color"},
        {sixteen, "4-bit color"},
        {full, "8-bit color"},
        {QImage(4, 4, QImage::Format_RGB555), "15-bit color"},
        {QImage(4, 4, QImage::Format_RGB16), "16-bit color"},
        {QImage(4, 4, QImage::Format_RGB32), "24-bit color"},
        {QImage(4, 4, QImage::Format_ARGB32), "32-bit color"},
        {QImage(4, 4, QImage::Format_Grayscale16), "0-bit color"},
    };
    // A failure prints the image's format number, which tells the rows apart even where two expect
    // the same text.
    for (const auto &c : cases)
        EXPECT_EQ(ColorDepthText(c.Bitmap), S(c.Text)) << c.Bitmap.format();
}

// A file or folder whose date the phone did not give shows none, not the
// first day of the date type.
TEST(GalleryPreviewDate, AnUnknownDateShowsNothing)
{
    // A null and an empty QString compare equal, so this accepts either one.
    EXPECT_EQ(PreviewDateText(0), QString());
    EXPECT_EQ(ReplaceDateText(0), QString());
    // Only the presence of a text is checked, so the result does not hang on how a date is
    // written.
    EXPECT_FALSE(PreviewDateText(EncodeDateTime(QDate(2024, 3, 5), QTime(9, 30))).isEmpty());
}

// A translation's captions are wider than the room a 1,024-pixel window
// leaves the preview's buttons: each button shows its picture, whole, and
// says what it does by its tooltip and to a screen reader; the row asks for
// no more than that room.
TEST(GalleryPreviewButtons, EachShowsItsPictureAndSaysItsCaptionByTooltipAndName)
{
    // The window owns the panel as its child, so the panel goes when this stack object does and
    // must not be deleted separately.
    QWidget window;
    auto *panel = new TGalleryPreviewPanel(&window);
    auto *buttons = panel->findChild<QHBoxLayout *>(QStringLiteral("PreviewButtons"));
    ASSERT_NE(buttons, nullptr);
    // The layout's minimum width is what would stop a window from becoming narrower. It is checked
    // against the same 750 pixels the panel is given below, so the two numbers have to change
    // together.
    EXPECT_LE(buttons->minimumSize().width(), 750);
    window.resize(750, 400);
    panel->setGeometry(0, 0, 750, 400);
    window.show();
    // The layout gives the buttons their sizes while events run. Without this turn the widths
    // compared below might be those from before the layout.
    QApplication::processEvents();
    const QList<QToolButton *> all = panel->findChildren<QToolButton *>();
    // The exact count guards the loop: with no buttons found it would check nothing and pass.
    // Adding or removing a tool button means changing this number.
    ASSERT_EQ(all.size(), 11);
    for (QToolButton *button : all) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // A button narrower than its size hint would cut its picture off, which is what "whole"
        // means here.
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_EQ(button->accessibleName(), button->toolTip());
    }
}

// Sets up three kinds of row that have no picture to show: row 0 has no local copy, row 1 has a
// path with no file behind it, and row 2 has a file that does not decode. Row 0 and "no row" share
// one caption, and the other two share another.
TEST_F(GalleryPreviewTest, WithoutAPictureItSaysWhy)
{
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\"));
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\a.jpg"), 100); // not read
    TFileTreeItem *gone = phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\b.jpg"), 100);
    // Nothing in this test creates the file, so the entry counts as read although opening its copy
    // fails.
    gone->Entry()->LocalPath = copies.filePath(QStringLiteral("deleted.jpg"));
    TFileTreeItem *broken = phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\c.jpg"), 100);
    broken->Entry()->LocalPath = copies.filePath(QStringLiteral("broken.jpg"));
    QFile bad(broken->Entry()->LocalPath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The space after the last hex escape matters: it ends the escape, where a letter from a to f
    // or a digit would be taken as part of it.
    bad.write("\xFF\xD8\xFF\xE0 not really a picture");
    // Closing flushes the bytes to disk before the pane tries to decode them.
    bad.close();
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
    ASSERT_TRUE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->isVisible());

    // Row 1 appears twice to show what the loading flag changes: with it off the caption is "Can't
    // show the image", with it on "Loading images...". Row -1 stands for no row at all and expects
    // the same as the unread row 0.
    const struct {
        int Row;
        bool Loading;
        const char *Caption;
        bool DownloadText;
    } cases[] = {
        {0, false, "No image to display", true},
        {1, false, "Can't show the image", false},
        {1, true, "Loading images...", false},
        {2, false, "Can't show the image", false},
        {-1, false, "No image to display", true},
    };
    TGalleryPreviewPane *pane = FormControl<TGalleryPreviewPane>(*form, "PreviewPane");
    for (const auto &c : cases) {
        // The flag is set before the row is shown, so that the caption read next reflects both.
        pane->SetPicturesLoading(c.Loading);
        pane->ShowRow(c.Row);
        EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->ImageCaption(), S(c.Caption)) << c.Row;
        EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->NoImageShown(), c.DownloadText)
            << c.Row;
        // isVisibleTo asks whether the viewer is hidden inside the panel itself, whatever the
        // state of the windows around it.
        EXPECT_FALSE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")
                         ->Viewer()
                         ->isVisibleTo(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")))
            << c.Row;
    }
    pane->SetPicturesLoading(false);
}

// Row 0 is a JPEG and row 1 a GIF, so one folder covers both content pages. Each needs a real file
// on disk, since the panel takes dimensions and colours from the decoded picture.
TEST_F(GalleryPreviewTest, APictureShowsWithItsAttributes)
{
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString jpeg = copies.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
    // The size attribute rounds to whole kilobytes: 1537 / 1024 is just over 1.5 and shows as "2
    // KB". Cutting the fraction off would give 1.
    TFileTreeItem *photo = phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\photo.jpg"), 1537);
    photo->Entry()->LocalPath = jpeg;
    photo->Entry()->IsReadOnly = true;
    const QString gifPath = copies.filePath(QStringLiteral("wave.gif"));
    QFile gif(gifPath);
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    // The GIF is made from one picture, so the animation page is chosen even for a file with a
    // single frame.
    gif.write(EncodeGif(picture));
    gif.close();
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Roll\\wave.gif"), 10)->Entry()->LocalPath = gifPath;
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);

    TGalleryPreviewPane *pane = FormControl<TGalleryPreviewPane>(*form, "PreviewPane");
    pane->ShowRow(0);
    TGalleryPreviewPanel *panel = FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel");
    EXPECT_EQ(panel->ContentPage(), S("ImagePage"));
    EXPECT_TRUE(panel->Viewer()->isVisibleTo(panel));
    EXPECT_EQ(panel->Attribute("lbDimensions"), S("64 x 48"));
    EXPECT_EQ(panel->Attribute("lbColors"), S("24-bit color"));
    EXPECT_EQ(panel->Attribute("lbSize"), S("2 KB"));
    EXPECT_EQ(panel->Attribute("lbImageType"), S("JPG Image"));
    EXPECT_EQ(panel->Attribute("lbFileName"), S("photo.jpg"));
    // The folder was added with a trailing backslash, and the location is shown without it.
    EXPECT_EQ(panel->Attribute("lbLocation"), S("c:\\Nokia\\Images\\Roll"));

    pane->ShowRow(1);
    EXPECT_EQ(panel->ContentPage(), S("AnimGifPage"));
    EXPECT_EQ(panel->Attribute("lbImageType"), S("GIF Image"));
}

// Runs once for the grid (view 0) and once for the thumbnails (view 1). Two quick focus moves must
// end in one show, that of the second row.
TEST_F(GalleryPreviewTest, OnlyTheLastFocusShowsAfterTheDelay)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 5);
    for (int view : {0, 1}) {
        ShowFolder("c:\\Nokia\\Images\\Roll\\", view);
        // Lets the show started by opening the folder run out first, so that the timer found
        // active below was started by the focus moves. In the second pass the panel may also still
        // name p0003.png from the first, and the check that nothing shows at once needs that name
        // gone.
        WaitForTimer(FormControl<QTimer>(*form, "PreviewTimer"));
        QItemSelectionModel *selection = view == 0
                                             ? FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel()
                                             : FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel();
        selection->setCurrentIndex(form->FilesRows->index(1, gcName), QItemSelectionModel::ClearAndSelect);
        // This move comes while the show for row 1 is still waiting. Rows count from 0 and so do
        // the file names, so row 3 is p0003.png.
        selection->setCurrentIndex(form->FilesRows->index(3, gcName), QItemSelectionModel::ClearAndSelect);
        // Nothing shows at once: the keys may move on.
        EXPECT_NE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->Attribute("lbFileName"), S("p0003.png"))
            << view;
        // An active timer tells a delayed show from one that was never asked for.
        EXPECT_TRUE(FormControl<QTimer>(*form, "PreviewTimer")->isActive());
        WaitForTimer(FormControl<QTimer>(*form, "PreviewTimer"));
        EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->Attribute("lbFileName"), S("p0003.png"))
            << view;
    }
}

// The grid's pictures load after the fill: the focus the keys moved on
// meanwhile is not taken back to the first row when they are in.
TEST_F(GalleryPreviewTest, TheFocusMovedWhilePicturesLoadStays)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 5);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
    FormControl<TGalleryFilesGrid>(*form, "FilesGrid")
        ->selectionModel()
        ->setCurrentIndex(form->FilesRows->index(3, gcName), QItemSelectionModel::ClearAndSelect);
    // The pictures start loading only after a delay of their own, so this wait comes first.
    // Checking LoadingPictures straight after the fill could find it false before any loading had
    // begun.
    WaitForTimer(FormControl<TGalleryFilesPane>(*form, "FilesPane")->PictureDelay());
    // Bounds the wait at five seconds, so a load that never ends fails the test instead of hanging
    // it.
    QDeadlineTimer deadline(5000);
    while (FormControl<TGalleryFilesPane>(*form, "FilesPane")->LoadingPictures() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // The loop also ends on the deadline. This tells the two endings apart before the focus is
    // judged.
    ASSERT_FALSE(FormControl<TGalleryFilesPane>(*form, "FilesPane")->LoadingPictures());
    EXPECT_EQ(form->FocusedFileRow(), 3);
    WaitForTimer(FormControl<QTimer>(*form, "PreviewTimer"));
    EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->Attribute("lbFileName"), S("p0003.png"));
}

TEST_F(GalleryPreviewTest, TheStepButtonsMoveTheFocusInBothViews)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 5);
    for (int view : {0, 1}) {
        ShowFolder("c:\\Nokia\\Images\\Roll\\", view);
        // The steps run in order, each from where the one before ended, over rows 0 to 4. Code 3
        // goes to the last row, 2 to the next, 1 to the previous and 0 to the first. At the ends
        // the focus stays: 2 at row 4 gives 4, and 1 at row 0 gives 0.
        const struct {
            int Code, Want;
        } steps[] = {{3, 4}, {2, 4}, {1, 3}, {0, 0}, {1, 0}, {2, 1}};
        for (const auto &step : steps) {
            form->Steps().StepFocus(step.Code);
            EXPECT_EQ(form->FocusedFileRow(), step.Want) << view << " " << step.Code;
        }
        // The grid is counted by whole rows, because one selected row there spans several cells.
        // Either way a single item must remain, so stepping moves the selection and does not
        // extend it.
        const int selected =
            view == 0
                ? int(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel()->selectedRows().size())
                : int(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel()->selectedIndexes().size());
        EXPECT_EQ(selected, 1) << view;
    }
}

TEST_F(GalleryPreviewTest, StretchTagsSetTheViewersMode)
{
    ShowFolder("c:\\Nokia\\Images\\", 0);
    TGalleryPreviewPanel *panel = FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel");
    // The mode before any tag is set equals that of tag 2.
    EXPECT_EQ(panel->Viewer()->StretchMode(), smOnlyDown);
    // Tags count from 1 and the array from 0, so tag 4 is modes[3], smFitWidth. The order here is
    // the mapping under test.
    const TStretchMode modes[6] = {smNone, smOnlyDown, smUpAndDown, smFitWidth, smFitHeight, smAsIs};
    for (int tag = 1; tag <= 6; ++tag) {
        panel->SetStretchTag(tag);
        EXPECT_EQ(panel->Viewer()->StretchMode(), modes[tag - 1]) << tag;
    }
    // The menu checks the item of the mode shown.
    panel->SetStretchTag(4);
    // The check marks are brought up to date when the menu is about to show. Emitting the signal
    // does that without opening a popup.
    Q_EMIT panel->IVMenu->aboutToShow();
    QStringList checked;
    for (QAction *item : panel->IVMenu->actions())
        if (item->isChecked())
            checked << item->text();
    // Comparing the whole list also proves that the items of the modes set earlier in the loop are
    // no longer checked.
    EXPECT_EQ(checked, QStringList({S("Fit Width")}));
}

TEST_F(GalleryPreviewTest, ThePreviewButtonShowsAndTheCloseButtonHides)
{
    ShowFolder("c:\\Nokia\\Images\\", 0);
    ASSERT_TRUE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->isVisible());
    EXPECT_FALSE(form->Action("ShowPreviewButton")->isEnabled());
    // The slot is called directly, so the disabled action does not stop it. It works as a toggle:
    // this call hides the panel and the next one shows it again.
    form->ShowPreviewButtonClick();
    EXPECT_FALSE(FormControl<TGalleryPreviewPane>(*form, "PreviewPane")->Wanted());
    EXPECT_FALSE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->isVisible());
    EXPECT_TRUE(form->Action("ShowPreviewButton")->isEnabled());
    form->ShowPreviewButtonClick();
    EXPECT_TRUE(FormControl<TGalleryPreviewPane>(*form, "PreviewPane")->Wanted());
    EXPECT_TRUE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->isVisible());
}

// A show still waiting when the pane leaves the screen (its page left for
// the folder tree, or the pane closed) leaves the pane as it was; the
// Preview button brings it back with the focused file.
TEST_F(GalleryPreviewTest, AWaitingShowIsDroppedWhenThePaneGoes)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 3);
    // The closing case has to stay last: the Preview button pressed after the loop toggles the
    // pane, and brings it back only if it is closed by then.
    const struct {
        const char *How;
        std::function<void(TGalleryForm &form)> Hide;
    } cases[] = {
        {"page left", [](TGalleryForm &form) { form.Views().ToggleTreeAndList(); }},
        {"closed",
         [](TGalleryForm &form) {
             Q_EMIT FormControl<TGalleryPreviewPanel>(form, "PreviewFilePanel")->CloseClicked();
         }},
    };
    for (const auto &c : cases) {
        ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
        TGalleryPreviewPanel *panel = FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel");
        QTimer *delay = FormControl<QTimer>(*form, "PreviewTimer");
        // Waits for the show that opening the folder started, so the name kept below is a settled
        // one.
        WaitForTimer(delay);
        const QString shown = panel->Attribute("lbFileName");
        FormControl<TGalleryFilesGrid>(*form, "FilesGrid")
            ->selectionModel()
            ->setCurrentIndex(form->FilesRows->index(2, gcName), QItemSelectionModel::ClearAndSelect);
        // If no show were waiting here, the name would stay the same anyway and the case would
        // prove nothing.
        ASSERT_TRUE(delay->isActive()) << c.How;
        c.Hide(*form);
        ASSERT_FALSE(panel->isVisible()) << c.How;
        // Gives a show that was not dropped the time to run and change the name.
        WaitForTimer(delay);
        EXPECT_EQ(panel->Attribute("lbFileName"), shown) << c.How;
    }
    form->ShowPreviewButtonClick();
    EXPECT_TRUE(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->isVisible());
    // The focus stayed on row 2 while the pane was hidden, so its file is the one shown, not the
    // one the pane had before.
    EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->Attribute("lbFileName"), S("p0002.png"));
}

// Ten read pictures in one folder, with a preview open over the view.
class GalleryNavigateTest : public TGalleryFilesFixture
{
protected:
    // Call this before Focus and Step. The rows exist only once the folder is shown, so the files
    // meant to be unread are found through them and lose their local path afterwards. An empty
    // local path is what makes a row unread for the steps.
    void Open(int view, std::initializer_list<int> unreadRows)
    {
        AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 10);
        ShowFolder("c:\\Nokia\\Images\\Roll\\", view);
        for (int row : unreadRows)
            phone->Files->FindItem(form->FilesRows->Row(row)->Path)->Entry()->LocalPath.clear();
        form->Steps().Attach(&preview);
    }
    void Focus(int row)
    {
        QItemSelectionModel *selection = form->Views().FilesView() == 1
                                             ? FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel()
                                             : FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel();
        // NoUpdate moves the focus alone and leaves the selection as it is. The test with several
        // selected items depends on this.
        selection->setCurrentIndex(form->FilesRows->index(row, gcName), QItemSelectionModel::NoUpdate);
    }
    // The row focused after the step.
    int Step(int code)
    {
        form->Steps().Step(code);
        return form->FocusedFileRow();
    }
    QString NameOf(int row) const { return form->FilesRows->FileAt(row)->GetName(); }

    // The steps put the name of the file they reach in this form's title and switch its buttons on
    // and off, and the tests read both from here.
    TPreviewForm preview;
};

// Row 9 is unread, so 8 is the last row the steps can reach. Next stays at 8, with Scroll Lock it
// wraps to 0, and Previous with Scroll Lock wraps from 0 back to 8, not 9. Last also stops at 8.
TEST_F(GalleryNavigateTest, ThumbnailsWrapOnlyWithScrollLock)
{
    Open(1, {9});
    Focus(8);
    EXPECT_EQ(Step(pnNext), 8);
    EXPECT_EQ(Step(pnNext + pnScrollLock), 0);
    EXPECT_EQ(preview.windowTitle(), NameOf(0));
    EXPECT_EQ(Step(pnPrevious + pnScrollLock), 8);
    EXPECT_EQ(Step(pnPrevious), 7);
    EXPECT_EQ(Step(pnLast), 8);
    EXPECT_EQ(Step(pnFirst), 0);
}

TEST_F(GalleryNavigateTest, TheGridSkipsUnreadRows)
{
    // With rows 1, 2 and 9 unread, Next from 0 passes over two rows to 3, and Last ends at 8.
    // Wrapping from 8 would give 0, so the final 8 shows that the code had no effect.
    Open(0, {1, 2, 9});
    Focus(0);
    EXPECT_EQ(Step(pnNext), 3);
    EXPECT_EQ(preview.windowTitle(), NameOf(3));
    EXPECT_EQ(Step(pnPrevious), 0);
    EXPECT_EQ(Step(pnLast), 8);
    // Codes with Scroll Lock do nothing in the grid.
    EXPECT_EQ(Step(pnNext + pnScrollLock), 8);
}

// With several items selected, the steps stay among those that are read: 2, 6 and 8. Row 7 is read
// but not selected and is passed over too. First goes to 2 rather than 0, and neither end wraps.
TEST_F(GalleryNavigateTest, SeveralSelectedItemsAreTheOnesVisited)
{
    Open(1, {5});
    QItemSelectionModel *selection = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel();
    // Drops whatever opening the folder selected, which would otherwise join the rows visited.
    selection->clearSelection();
    for (int row : {2, 5, 6, 8})
        selection->select(form->FilesRows->index(row, gcName), QItemSelectionModel::Select);
    Focus(2);
    // Row 5 is selected but not read.
    EXPECT_EQ(Step(pnNext), 6);
    EXPECT_EQ(Step(pnNext), 8);
    EXPECT_EQ(Step(pnNext), 8);
    EXPECT_EQ(Step(pnFirst), 2);
    EXPECT_EQ(Step(pnPrevious), 2);
    // Stepping through the items must not collapse the selection, or the next step would visit
    // other rows.
    EXPECT_EQ(selection->selectedIndexes().size(), 4);
}

TEST_F(GalleryNavigateTest, RefreshingTheButtonsMovesNothing)
{
    Open(1, {});
    Focus(0);
    // A title no file has, so any write to it by the step would be seen.
    preview.setWindowTitle(S("unchanged"));
    EXPECT_EQ(Step(pnRefreshButtons), 0);
    EXPECT_EQ(preview.windowTitle(), S("unchanged"));
    // At row 0 of ten read rows nothing lies before the focus and nine rows lie after it, so one
    // pair of buttons is off and the other on.
    EXPECT_FALSE(preview.FirstButton()->isEnabled());
    EXPECT_FALSE(preview.PreviousButton()->isEnabled());
    EXPECT_TRUE(preview.NextButton()->isEnabled());
    EXPECT_TRUE(preview.LastButton()->isEnabled());
}

TEST_F(GalleryPreviewTest, OnlyThePictureAndNameColumnsTakeTheFocus)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 3);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
    QItemSelectionModel *selection = FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel();
    // The casts give the list one type, since the columns are compared as int below.
    for (int column : {int(gcPicture), int(gcName), int(gcSize), int(gcPath)}) {
        selection->setCurrentIndex(form->FilesRows->index(2, column), QItemSelectionModel::NoUpdate);
        EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->currentIndex().row(), 2) << column;
        // The picture column keeps the focus, and from the other columns it moves to the name
        // column of the same row: asking for (2, gcSize) ends at (2, gcName).
        EXPECT_EQ(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->currentIndex().column(),
                  column == gcPicture ? int(gcPicture) : int(gcName))
            << column;
    }
    // A click on another column of another row still shows that row.
    WaitForTimer(FormControl<QTimer>(*form, "PreviewTimer"));
    // The focus is redirected from the size column to the name column here as well. The redirect
    // must not swallow the row change, or the preview would stay on row 2.
    selection->setCurrentIndex(form->FilesRows->index(1, gcSize), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(FormControl<QTimer>(*form, "PreviewTimer")->isActive());
    WaitForTimer(FormControl<QTimer>(*form, "PreviewTimer"));
    EXPECT_EQ(FormControl<TGalleryPreviewPanel>(*form, "PreviewFilePanel")->Attribute("lbFileName"),
              form->FilesRows->FileAt(1)->GetName());
}

} // namespace
