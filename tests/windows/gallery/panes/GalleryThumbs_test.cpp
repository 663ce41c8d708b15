// The gallery's thumbnail list offscreen: the tiles' size by the screen's
// shape, the fill's limit and placeholder, the background loader's order
// and stops, the pictures' size, and switching views and the list's order.

#include "windows/gallery/GalleryFilesFixture.h"

#include "shell/SectionSwitch.h"
#include "support/TestText.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryPreviewPane.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using GalleryThumbsTest = TGalleryFilesFixture;

TEST(GalleryThumbTiles, FollowTheScreensShape)
{
    const struct {
        QSize Screen;
        QSize Tile;
    } cases[] = {
        {{1024, 768}, {112, 149}},  // 4:3
        {{1920, 1080}, {112, 112}}, // 16:9
        {{1280, 1024}, {119, 149}}, // 5:4
        {{1400, 1050}, {112, 149}}, // 4:3 again
    };
    for (const auto &c : cases)
        EXPECT_EQ(ThumbTileSize(c.Screen), c.Tile) << c.Screen.width() << "x" << c.Screen.height();
}

// How long the fill takes is measured by GalleryThumbs_bench's
// BM_FillLargeFolder.
TEST_F(GalleryThumbsTest, ALargeFolderFillsAtMost1501Items)
{
    // The 2000 files exceed the pane's limit, so the fill has to cut the folder short. The numbers
    // are padded to four digits, which keeps name order and number order the same.
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Many\\"));
    for (int i = 0; i < 2000; ++i)
        phone->Add(QStringLiteral("c:\\Nokia\\Images\\Many\\m%1.jpg").arg(i, 4, 10, QLatin1Char('0')), 3000);
    ShowFolder("c:\\Nokia\\Images\\Many\\", 1);
    ASSERT_EQ(FormControl<QStackedWidget>(*form, "NBFiles")->currentWidget()->objectName(), S("ThumbsPage"));
    EXPECT_EQ(form->FilesRows->RowCount(), TGalleryThumbsPane::MaxItems);
    // A tag of 0 means that nothing holds the list. The value -1, set at the end of this test, is
    // the held state in which the placeholder takes over.
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->Tag(), 0);
    EXPECT_FALSE(form->FilesRows->Row(0)->Tile.isNull());
    EXPECT_EQ(form->FilesRows->Row(0)->Tile.format(), QImage::Format_RGB16);
    // The tile and the picture are separate images: a row can have its tile drawn while its
    // picture is still null.
    EXPECT_TRUE(form->FilesRows->Row(0)->Picture.isNull());
    EXPECT_TRUE(FormControl<TGalleryThumbsList>(*form, "ThumbsList")
                    ->selectionModel()
                    ->isSelected(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex()));
    // The fill makes the tiles of the first screenful; a row further down
    // gets its own when it is first painted.
    const TFileRec *last = form->FilesRows->Row(TGalleryThumbsPane::MaxItems - 1);
    // This has to be checked before the list is scrolled, because painting the row is what gives
    // it its tile.
    EXPECT_TRUE(last->Tile.isNull());
    // With the loader stopped, the events processed below cannot load pictures in between, so the
    // tiles found afterwards come from painting alone.
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader()->stop();
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->scrollToBottom();
    QCoreApplication::processEvents();
    // A repaint is carried out at once, unlike an update that waits for the event loop, so the
    // tiles can be checked on the next lines.
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport()->repaint();
    const auto [first, shownLast] = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->VisibleRows();
    // VisibleRows gives the first and last row on screen, both included. A negative first row
    // would send the loop below to a row that does not exist, so the test ends here in that case.
    ASSERT_GE(first, 0);
    for (int row = first; row <= shownLast; ++row) {
        EXPECT_FALSE(form->FilesRows->Row(row)->Tile.isNull()) << row;
        // Painting a row prepares its selected look too, whether or not the row is selected.
        EXPECT_FALSE(form->FilesRows->Row(row)->SelectedTile.isNull()) << row;
    }
    EXPECT_FALSE(last->Tile.isNull());
    // While a large fill runs only its placeholder is painted.
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->SetTag(-1);
    // The tag alone does not decide the text: in the empty folder's test below the same -1 gives
    // an empty placeholder.
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->PlaceholderText(), S("Loading files..."));
}

// The pane needs no window: it fills from the rows' files, loads its
// pictures, and says by its signals what the keys asked for; the window's
// command keys go first, and nothing moves while it is not on show.
TEST_F(GalleryThumbsTest, ThePaneWorksWithoutTheWindow)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 12);
    // The file list is declared before the pane, so it is destroyed after it. The pane is handed a
    // pointer to the list and must not outlive it.
    TGalleryFileList fileList;
    TGalleryFilesModel &rows = *fileList.Rows();
    rows.SetFiles(phone->Files);
    TGalleryThumbsPane pane;
    pane.SetList(&fileList);
    pane.resize(900, 600);
    pane.show();
    bool showing = true;
    // The callback captures the flag by reference, so changing showing later changes the pane's
    // answer without setting the callback again.
    pane.IsShowing = [&] { return showing; };
    QList<int> commandKeys;
    // Returning true claims the key, returning false lets the list go on with it. Here Delete
    // alone is claimed, but each key offered is recorded first, so the order of the calls can be
    // checked.
    pane.CommandKey = [&](QKeyEvent *event) {
        commandKeys << event->key();
        return event->key() == Qt::Key_Delete;
    };
    QList<int> activated;
    QList<QPoint> progress;
    bool loading = false;
    // The signals are connected before the fill, since the first progress report comes before the
    // event loop runs again and would otherwise be missed.
    QObject::connect(&pane, &TGalleryThumbsPane::Activated, [&](int row) { activated << row; });
    QObject::connect(&pane, &TGalleryThumbsPane::LoadProgress,
                     [&](int position, int max) { progress << QPoint(position, max); });
    QObject::connect(&pane, &TGalleryThumbsPane::Loading, [&](bool busy) { loading = busy; });

    pane.Fill(phone->Item("c:\\Nokia\\Images\\Roll\\"), 0);
    // By the time FinishFill returns, the 12 rows exist and the progress has been reported as 0 of
    // 12. The pictures themselves load later, from the loader's timer.
    pane.FinishFill();
    ASSERT_EQ(rows.RowCount(), 12);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), QPoint(0, 12));
    // The loop waits for the timer to stop and for the Loading signal to report false. The
    // ten-second deadline turns a loader that never ends into a failed check below instead of a
    // hanging test.
    QDeadlineTimer deadline(10000);
    while ((pane.Loader()->isActive() || loading) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(pane.Loader()->isActive());
    EXPECT_EQ(progress.last(), QPoint(12, 12));
    for (int row = 0; row < rows.RowCount(); ++row)
        EXPECT_FALSE(rows.Row(row)->Picture.isNull()) << row;

    TGalleryThumbsList *list = pane.List();
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &event);
    };
    // Right moves the focus from row 0 to row 1 and Return activates that row, so the signal
    // carries 1 and row 1 is the whole selection.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(activated, QList<int>{1});
    EXPECT_EQ(pane.SelectedRows(), QList<int>{1});
    press(Qt::Key_Delete);
    // The callback was asked about all three keys, including Right and Return, which it declined
    // and the list then handled.
    EXPECT_EQ(commandKeys, (QList<int>{Qt::Key_Right, Qt::Key_Return, Qt::Key_Delete}));

    // Hidden by the window: the keys are the list's own again.
    showing = false;
    commandKeys.clear();
    // With the pane not on show, Return reaches neither the callback nor the Activated signal, so
    // the list of activated rows still holds the single 1 from before.
    press(Qt::Key_Return);
    EXPECT_TRUE(commandKeys.isEmpty());
    EXPECT_EQ(activated, QList<int>{1});
}

TEST_F(GalleryThumbsTest, AnEmptyFolderSaysSoOnceLoaded)
{
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Empty\\"));
    ShowFolder("c:\\Nokia\\Images\\Empty\\", 1);
    EXPECT_EQ(form->FilesRows->RowCount(), 0);
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->PlaceholderText(),
              S("There are no files in this view"));
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport()->repaint();
    // The painted message is mere pixels to a screen reader, so the same words are expected in the
    // list's accessible description.
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->accessibleDescription(),
              S("There are no files in this view"));
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->SetTag(-1);
    // While the list is held, the folder cannot yet be called empty, so the message about missing
    // files has to go.
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->PlaceholderText(), QString());
}

TEST_F(GalleryThumbsTest, VisibleItemsLoadFirstAndEachOnce)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 120);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    // Stopping the timer leaves loading to the direct calls below, one picture per call. The
    // pending count of 120 confirms that nothing was loaded before the stop.
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader()->stop();
    ASSERT_EQ(Pending(), 120);
    QScrollBar *bar = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Scrolling to the middle puts row 0 off screen. Without that, loading from the top and
    // loading the visible rows first would look the same.
    bar->setValue(bar->maximum() / 2);
    const auto [first, last] = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->VisibleRows();
    ASSERT_GT(first, 0);
    for (int done = 1; done <= 120; ++done) {
        // The return value is the number of pictures still pending: 119 after the first call and 0
        // after the last. A picture loaded twice would keep the count from falling by one.
        ASSERT_EQ(FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->LoadNextPicture(), 120 - done);
        // The first calls must go down the visible rows in order. With rows 40 to 59 on screen,
        // say, this holds for 20 calls, and after the third one rows 40, 41 and 42 are done while
        // row 0 still waits.
        if (done <= last - first + 1) {
            for (int row = first; row < first + done; ++row)
                EXPECT_FALSE(form->FilesRows->Row(row)->PicturePending) << row;
            EXPECT_TRUE(form->FilesRows->Row(0)->PicturePending);
        }
    }
    for (int row = 0; row < 120; ++row)
        EXPECT_FALSE(form->FilesRows->Row(row)->Picture.isNull()) << row;
}

TEST_F(GalleryThumbsTest, TheLoaderRunsInTheBackgroundAndStopsWhenTold)
{
    // The pictures are far larger than a tile, so the size check at the end can tell a scaled
    // picture from one kept at its own size.
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 6, {1600, 1200});
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader()->stop();

    // A command holds the list: nothing loads.
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->SetTag(-1);
    RunLoader();
    EXPECT_EQ(Pending(), 6);
    EXPECT_FALSE(form->ProgressPanel->isVisible());
    // Outside Thumbnails nothing loads either.
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->SetTag(0);
    // The tag is back at 0 before the view changes, so the view is now the one thing that can hold
    // the loader back.
    form->Views().SetFilesView(0);
    RunLoader();
    EXPECT_EQ(Pending(), 6);

    form->Views().SetFilesView(1);
    RunLoader();
    // With both obstacles gone the same helper loads all six, which shows that the earlier counts
    // of 6 came from the stops and not from a loader that never ran.
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(form->ProgressPanel->isVisible());
    // Big copies are held at the tile's size, not their own.
    const QSize area =
        ThumbPictureArea(ThumbTileBitmapSize(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->IconArea()));
    const QImage &picture = form->FilesRows->Row(0)->Picture;
    ASSERT_FALSE(picture.isNull());
    // The sides are checked as upper limits, because the area need not have the picture's 4:3
    // shape and a picture fitted into it may then fill just one side.
    EXPECT_LE(picture.width(), area.width());
    EXPECT_LE(picture.height(), area.height());
}

TEST_F(GalleryThumbsTest, SwitchingViewsKeepsTheSelection)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 60);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 0);
    QItemSelectionModel *grid = FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel();
    const auto row = [&](int r) { return form->FilesRows->index(r, gcName); };
    // The order matters: ClearAndSelect would drop a row selected earlier. Row 50 becomes current
    // and selected first, then row 3 is added without moving the focus, which leaves rows 3 and 50
    // selected and 50 focused.
    grid->setCurrentIndex(row(50), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->select(row(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The selection is remembered as paths, since a row number could mean another file if the rows
    // are filled again for the other view.
    const QStringList chosen = Paths(grid->selectedRows());
    const QString focused = form->FilesRows->Row(50)->Path;

    form->Views().SwitchFilesView();
    ASSERT_EQ(form->Views().FilesView(), 1);
    ASSERT_EQ(FormControl<QStackedWidget>(*form, "NBFiles")->currentWidget()->objectName(), S("ThumbsPage"));
    EXPECT_EQ(Paths(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel()->selectedIndexes()), chosen);
    EXPECT_EQ(form->FilesRows->Row(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex().row())->Path,
              focused);
    // The focused item is centred.
    const QRect item = FormControl<TGalleryThumbsList>(*form, "ThumbsList")
                           ->visualRect(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex());
    // The item may lie up to its own height from the middle of the viewport, which leaves room for
    // scrolling that cannot centre it exactly.
    EXPECT_NEAR(item.center().y(), FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport()->height() / 2,
                item.height());

    // The view handler always switches, whichever view was asked for.
    form->Views().SwitchFilesView();
    ASSERT_EQ(form->Views().FilesView(), 0);
    EXPECT_EQ(Paths(FormControl<TGalleryFilesGrid>(*form, "FilesGrid")->selectionModel()->selectedRows()), chosen);
}

TEST_F(GalleryThumbsTest, TheSortButtonGoesBackToNameDescending)
{
    ShowFolder("c:\\Nokia\\Images\\", 1);
    const struct {
        int Column, Direction, WantColumn, WantDirection;
    } cases[] = {
        {gcName, 1, gcName, 1},
        {gcSize, 0, gcName, 1},
        {gcSize, 1, gcName, 1},
        {gcName, 0, gcName, 0},
    };
    for (const auto &c : cases) {
        // Each case starts from a given order and clicks the button. Any column but the name goes
        // to name with direction 1, whatever its direction was, while an order already by name
        // keeps its direction, so name with 0 stays at 0.
        form->FileList->SetOrder(c.Column, c.Direction);
        form->Sort_DefClick();
        EXPECT_EQ(form->FileList->SortColumn(), c.WantColumn) << c.Column << "/" << c.Direction;
        EXPECT_EQ(form->FileList->SortDirection(), c.WantDirection) << c.Column << "/" << c.Direction;
    }
    form->FileList->SetOrder(gcName, 1);
    // SortBy works differently from the button: asked for the column already in use, it turns the
    // direction from 1 to 0, and asked for another column it starts again at 1.
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->SortBy(gcName);
    EXPECT_EQ(form->FileList->SortDirection(), 0);
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->SortBy(gcDate);
    EXPECT_EQ(form->FileList->SortColumn(), int(gcDate));
    EXPECT_EQ(form->FileList->SortDirection(), 1);
}

TEST_F(GalleryThumbsTest, ListKeysStopAtTheEndsAndSelectOnlyTheFocused)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 80);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    QItemSelectionModel *selection = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->selectionModel();
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*form, "ThumbsList"), &event);
        return FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex().row();
    };
    // ClearAndSelect wipes what the previous case left selected, and the scroll brings the
    // starting item into view before a page key is pressed.
    const auto focus = [&](int row) {
        selection->setCurrentIndex(form->FilesRows->index(row, gcName), QItemSelectionModel::ClearAndSelect);
        FormControl<TGalleryThumbsList>(*form, "ThumbsList")
            ->scrollTo(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex());
    };
    const struct {
        int From, Key, Want;
    } cases[] = {
        {0, Qt::Key_Home, 0},   {79, Qt::Key_End, 79},  {2, Qt::Key_PageUp, 0},
        {78, Qt::Key_PageDown, 79}, {5, Qt::Key_Left, 4}, {5, Qt::Key_Right, 6},
        {0, Qt::Key_Left, 0},   {79, Qt::Key_Right, 79},
    };
    for (const auto &c : cases) {
        focus(c.From);
        // A second item is selected besides the focused one, so the key has something to clear.
        // From row 5 it is row 0, and Left must leave row 4 alone selected. From row 0 it is row
        // 1, and Left must drop it although the focus cannot move.
        selection->select(form->FilesRows->index(c.From == 0 ? 1 : 0, gcName), QItemSelectionModel::Select);
        EXPECT_EQ(press(c.Key), c.Want) << c.From << " " << c.Key;
        // Home and End are checked for the focus alone; the single selection is required of the
        // arrow and page keys.
        if (c.Key == Qt::Key_Left || c.Key == Qt::Key_Right || c.Key == Qt::Key_PageUp
            || c.Key == Qt::Key_PageDown) {
            EXPECT_EQ(selection->selectedIndexes().size(), 1) << c.From << " " << c.Key;
        }
    }
    focus(3);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection->selectedIndexes().size(), 80);
}

TEST_F(GalleryThumbsTest, TheHintOverAnItemIsItsPhonePath)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 3);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    const QRect item =
        FormControl<TGalleryThumbsList>(*form, "ThumbsList")->visualRect(form->FilesRows->index(1, gcName));
    QMouseEvent over(QEvent::MouseMove, QPointF(item.center()), QPointF(item.center()), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The event goes to the viewport, where an item view receives its mouse input, while the hint
    // is read from the list itself.
    QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport(), &over);
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->toolTip(), form->FilesRows->Row(1)->Path);
    // Three items do not reach the viewport's bottom right corner, so this point lies over no item
    // and the hint must be cleared.
    const QPoint outside =
        FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport()->rect().bottomRight() - QPoint(2, 2);
    QMouseEvent away(QEvent::MouseMove, QPointF(outside), QPointF(outside), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport(), &away);
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->toolTip(), QString());
}

TEST_F(GalleryThumbsTest, ItemsWhoseFilesWentAreSkipped)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 2);
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\Sub\\"), 4);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader()->stop();
    // The view includes files from folders below the one shown: two in Roll and four in Sub.
    ASSERT_EQ(form->FilesRows->RowCount(), 6);
    // A rescan frees a folder while the items still name its files.
    TFileTreeItem *sub = phone->Item("c:\\Nokia\\Images\\Roll\\Sub\\");
    sub->Parent()->RemoveChild(sub);
    // The loader has to get past the rows whose files are gone and still count down to 0, or this
    // loop would not end.
    while (FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->LoadNextPicture() > 0) {
    }
    // Painting and the preview both run over rows that have lost their files, so either would fail
    // here if it used a file without looking it up again.
    FormControl<TGalleryThumbsList>(*form, "ThumbsList")->repaint();
    FormControl<TGalleryPreviewPane>(*form, "PreviewPane")->ShowRow(form->FocusedFileRow());
    int gone = 0;
    for (int row = 0; row < 6; ++row)
        gone += form->FilesRows->FileAt(row) ? 0 : 1;
    // The rows outlive their files: all six are still there, and FileAt gives null for the four
    // that were in Sub.
    EXPECT_EQ(gone, 4);
}

TEST_F(GalleryThumbsTest, CommandKeysRunOnlyEnabledCommands)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 3);
    for (int view : {0, 1}) {
        ShowFolder("c:\\Nokia\\Images\\Roll\\", view);
        QWidget *shown = view == 0 ? static_cast<QWidget *>(FormControl<TGalleryFilesGrid>(*form, "FilesGrid"))
                                   : FormControl<TGalleryThumbsList>(*form, "ThumbsList");
        const struct {
            int Key;
            Qt::KeyboardModifiers Modifiers;
            const char *Command;
        } keys[] = {{Qt::Key_Delete, Qt::NoModifier, "DeleteButton"},
                    {Qt::Key_Delete, Qt::ShiftModifier, "DeleteButton"},
                    {Qt::Key_Insert, Qt::NoModifier, "AddButton"},
                    {Qt::Key_C, Qt::ControlModifier, "CopyButton"},
                    {Qt::Key_S, Qt::ControlModifier, "SaveButton"}};
        for (const auto &key : keys) {
            QAction *command = form->Action(key.Command);
            int runs = 0;
            // The counter is a local of this pass while the action lives on, so the connection is
            // cut below before the counter goes out of scope.
            const QMetaObject::Connection counting = QObject::connect(command, &QAction::triggered, [&] { ++runs; });
            // The key is pressed once with the command disabled and once with it enabled, so a
            // total of one run means the disabled press ran nothing.
            for (bool enabled : {false, true}) {
                command->setEnabled(enabled);
                QKeyEvent press(QEvent::KeyPress, key.Key, key.Modifiers);
                QCoreApplication::sendEvent(shown, &press);
                // The key counts as handled even when the command is disabled, so it is not passed
                // on to the parent widget.
                EXPECT_TRUE(press.isAccepted());
            }
            QObject::disconnect(counting);
            EXPECT_EQ(runs, 1) << view << " " << key.Command;
        }
    }
}

TEST_F(GalleryThumbsTest, ScreenReadersReadTheTilesCaptions)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 2);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    QAccessibleInterface *list =
        QAccessible::queryAccessibleInterface(FormControl<TGalleryThumbsList>(*form, "ThumbsList"));
    ASSERT_NE(list, nullptr);
    QStringList names;
    for (int i = 0; i < list->childCount(); ++i)
        names << list->child(i)->text(QAccessible::Name);
    // The names are looked for among the children rather than compared as a whole, so other
    // accessible children would not matter.
    EXPECT_TRUE(names.contains(S("p0000.png"))) << names.join(S(",")).toStdString();
    EXPECT_TRUE(names.contains(S("p0001.png")));
}

// A name wider than its tile is cut to the one line under the tile, not
// wrapped onto lines below it.
TEST_F(GalleryThumbsTest, ACaptionIsOneLineUnderItsTile)
{
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Trip\\"));
    phone->Add(QStringLiteral("c:\\Nokia\\Images\\Trip\\a picture of the long walk over the hills to the lake.jpg"),
               3000);
    ShowFolder("c:\\Nokia\\Images\\Trip\\", 1);
    ASSERT_EQ(form->FilesRows->RowCount(), 1);
    const QModelIndex item = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->model()->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(FormControl<TGalleryThumbsList>(*form, "ThumbsList"));
    // A focus frame would put dark pixels around the caption and be mistaken for text.
    option.state &= ~QStyle::State_HasFocus;
    const QSize area = FormControl<TGalleryThumbsList>(*form, "ThumbsList")->IconArea();
    const int lineHeight = option.fontMetrics.height();
    // The rectangle leaves four text lines below the tile, so a caption that wrapped would be
    // drawn there and found instead of being cut off by the edge.
    option.rect = QRect(QPoint(0, 0), QSize(area.width(), area.height() + 4 * lineHeight));
    option.palette.setColor(QPalette::WindowText, Qt::black);
    QImage canvas(option.rect.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        FormControl<TGalleryThumbsList>(*form, "ThumbsList")->itemDelegate()->paint(&painter, option, item);
    }
    int firstInk = -1;
    int lastInk = -1;
    // The scan starts just below the tile, so the tile's own pixels do not count. It notes the
    // first and last pixel rows holding anything darker than mid grey, and one such pixel settles
    // a row.
    for (int y = area.height(); y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (qGray(canvas.pixel(x, y)) < 128) {
                firstInk = firstInk < 0 ? y : firstInk;
                lastInk = y;
                break;
            }
        }
    }
    ASSERT_GE(firstInk, 0) << "no caption drawn";
    // One line's ink spans less than the line height. With a height of 16, say, ink from row 2 to
    // row 13 spans 11, while a second line would push the span past 16.
    EXPECT_LT(lastInk - firstInk, lineHeight);
}

TEST_F(GalleryThumbsTest, APressBetweenTilesFocusesNothing)
{
    AddReadImages(QStringLiteral("c:\\Nokia\\Images\\Roll\\"), 3);
    ShowFolder("c:\\Nokia\\Images\\Roll\\", 1);
    const QRect item =
        FormControl<TGalleryThumbsList>(*form, "ThumbsList")->visualRect(form->FilesRows->index(1, gcName));
    const auto press = [&](QPoint at) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(at), QPointF(), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), QPointF(), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->viewport(), &up);
        return FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex().row();
    };
    ASSERT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->currentIndex().row(), 0);
    // Two pixels from the left edge the point is still inside the item's rectangle but beside its
    // tile, so a plain hit test on the rectangle would wrongly focus row 1.
    const QPoint edge(item.left() + 2, item.center().y());
    EXPECT_EQ(press(edge), 0);
    // The press point is recorded even when the press focuses nothing.
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->PressPoint, edge);
    EXPECT_EQ(press(item.center()), 1);
    EXPECT_EQ(FormControl<TGalleryThumbsList>(*form, "ThumbsList")->PressPoint, item.center());
}

} // namespace

// The list's sort menu is the pane's own: its items sort the file list the
// grid shares, the column sorted by turning round, and the open menu marks
// the column the rows follow.
TEST(GalleryThumbsPaneSort, TheMenuSortsTheSharedListAndMarksItsColumn)
{
    TGalleryFileList fileList;
    TGalleryThumbsPane pane;
    pane.SetList(&fileList);
    QMenu *menu = pane.SortMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), S("Thumbs_SortPopup"));
    QStringList captions;
    QAction *byDate = nullptr;
    for (QAction *item : menu->actions()) {
        captions << item->text();
        // Each menu item carries its column number as data, so the date item is found without
        // relying on its caption or place.
        if (item->data().toInt() == gcDate)
            byDate = item;
    }
    EXPECT_EQ(captions, (QStringList{S("Storage"), S("Name"), S("Size"), S("Date/Time"), S("Path")}));
    ASSERT_NE(byDate, nullptr);

    fileList.SetOrder(gcSize, 0);
    // Sorting by a new column starts at direction 1 although the size order had 0. The second
    // trigger finds the date already in use and turns it to 0.
    byDate->trigger();
    EXPECT_EQ(fileList.SortColumn(), int(gcDate));
    EXPECT_EQ(fileList.SortDirection(), 1);
    byDate->trigger();
    EXPECT_EQ(fileList.SortDirection(), 0);
    // The menu is never opened here, so the signal that precedes opening is sent by hand to have
    // the marks brought up to date.
    Q_EMIT menu->aboutToShow();
    for (QAction *item : menu->actions())
        EXPECT_EQ(item->icon().isNull(), item != byDate) << item->text().toStdString();

    // Unlike the menu items, SortByName is expected to give direction 1 here, after the date order
    // was left at 0.
    pane.SortByName();
    EXPECT_EQ(fileList.SortColumn(), int(gcName));
    EXPECT_EQ(fileList.SortDirection(), 1);
}
