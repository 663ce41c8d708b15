// Files dropped on the gallery from the desktop and local copies dragged out
// of the thumbnail list, end to end against the simulated agent.

#include "GalleryTransferRig.h"

#include "support/TestFiles.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GallerySection.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// Plays both directions of a gallery drag. For drops, events built from local files go to a view's
// viewport, and the outcome is read from the accepted action and from the simulated phone's file
// list. For drags out, the window's RunDrag hook is replaced, so the test records the data and
// action without a real drag loop. The tests that need a phone call Connect first and then open a
// window; GalleryDroppedFiles, which picks the usable files of one kind from the URLs, is also
// checked alone.
class GalleryDropsTest : public GalleryTransferRig
{
protected:
    QString LocalFile(const char *name, const QByteArray &bytes)
    {
        const QString path = local.filePath(S(name));
        WriteFile(path, bytes);
        return path;
    }

    // As Qt hands a drag from the desktop to the view's viewport: a drag
    // event of `type` (with Shift the desktop proposes a move); what the view
    // took it as. Qt hands a drop only to the widget that took the drag's
    // enter.
    static Qt::DropAction Send(QAbstractItemView *view, QEvent::Type type, const QStringList &files,
                               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The events keep just a pointer to this data, so it has to live until the event has been
        // sent and read.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        std::unique_ptr<QDropEvent> event;
        if (type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(QPoint(10, 10), offered, &data, Qt::LeftButton, keys);
        else
            event = std::make_unique<QDropEvent>(QPointF(10, 10), offered, &data, Qt::LeftButton, keys);
        // The event starts out refused, so an accepted state has to come from the view.
        event->ignore();
        // An item view receives drag events through its viewport; sent to the view itself, they
        // would miss the path a real drag takes.
        QCoreApplication::sendEvent(view->viewport(), event.get());
        return event->isAccepted() ? event->dropAction() : Qt::IgnoreAction;
    }

    // Passes when the view accepts, even if it then writes nothing: a file of the wrong kind still
    // gets a copy action for both events.
    static void Drop(QAbstractItemView *view, const QStringList &files)
    {
        EXPECT_EQ(Send(view, QEvent::DragEnter, files), Qt::CopyAction);
        EXPECT_EQ(Send(view, QEvent::Drop, files), Qt::CopyAction);
    }

    // The phone's paths whose name is `name`.
    QStringList PhonePathsNamed(const char *name) const
    {
        QStringList paths;
        // The leading backslash makes the match cover a whole name: tune.mid does not match
        // C:\old-tune.mid.
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.endsWith(QLatin1Char('\\') + S(name), Qt::CaseInsensitive))
                paths << file.path;
        return paths;
    }

    QTemporaryDir local;
};

} // namespace

TEST(GalleryDroppedFilesTest, OnlyLocalExistingRegularFilesOfTheKindAreTaken)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath(S("a.jpg"));
    const QString mid = dir.filePath(S("b.mid"));
    WriteFile(jpg, "j");
    WriteFile(mid, "m");
    // A directory whose name ends in .jpg has to be turned down for what it is, as its name would
    // pass. The one-letter content of a.jpg, in turn, shows that the kind is taken from the name,
    // not from the bytes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(S("folder.jpg")));
    const QList<QUrl> urls = {QUrl::fromLocalFile(jpg),
                              QUrl::fromLocalFile(mid),
                              QUrl::fromLocalFile(dir.filePath(S("folder.jpg"))),
                              QUrl::fromLocalFile(dir.filePath(S("missing.jpg"))),
                              QUrl(S("https://example.org/c.jpg"))};
    EXPECT_EQ(GalleryDroppedFiles(urls, 0), QStringList{jpg});
    EXPECT_EQ(GalleryDroppedFiles(urls, 1), QStringList{mid});
    EXPECT_TRUE(GalleryDroppedFiles(urls, 2).isEmpty());
}

TEST_F(GalleryDropsTest, AJpegIsWrittenOnTheImagesViewButNotOnTheMelodiesView)
{
    Connect();
    // A fatal assertion inside Connect would leave just Connect, so the test has to ask before it
    // goes on.
    ASSERT_FALSE(HasFatalFailure());
    const QString jpg = LocalFile("dropped.jpg", SmallPng(30));
    TGalleryForm *melodies = Select(phone->Nodes().SoundsNode);
    ASSERT_NE(melodies, nullptr);
    Drop(FormControl<TGalleryFilesGrid>(*melodies, "FilesGrid"), {jpg});
    EXPECT_TRUE(PhonePathsNamed("dropped.jpg").isEmpty());

    TGalleryForm *images = OpenTen();
    ASSERT_NE(images, nullptr);
    Drop(FormControl<TGalleryFilesGrid>(*images, "FilesGrid"), {jpg});
    EXPECT_EQ(PhonePathsNamed("dropped.jpg"), QStringList{S("C:\\Nokia\\Images\\Ten\\dropped.jpg")});
    EXPECT_EQ(images->FilesRows->RowCount(), 11);
}

TEST_F(GalleryDropsTest, AMelodyDroppedInDetailsReachesTheMelodiesFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(phone->Nodes().SoundsNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().FilesView(), 0);

    Drop(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), {LocalFile("tune.mid", "MThd tune")});

    const QStringList paths = PhonePathsNamed("tune.mid");
    ASSERT_EQ(paths.size(), 1);
    // Cuts the file name and puts the separator back: C:\A\tune.mid becomes C:\A and then C:\A\.
    // Both sides are lowered so that a difference in case, such as the drive letter's, does not
    // matter.
    EXPECT_EQ((paths[0].section(QLatin1Char('\\'), 0, -2) + QLatin1Char('\\')).toLower(),
              window->Files()->GetStandardFolder(pmkSounds, 1).toLower());
}

TEST_F(GalleryDropsTest, DesktopFilesAreTakenAsCopiesOnlyWhileTheWindowIsFree)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    auto *grid = FormControl<TGalleryFilesGrid>(*window, "FilesGrid");
    const QString jpg = LocalFile("moved.jpg", SmallPng(30));

    window->Busy = true;
    EXPECT_EQ(Send(grid, QEvent::DragEnter, {jpg}), Qt::IgnoreAction);
    window->Busy = false;
    // The window turns busy while the drag is over it: the drop is refused.
    EXPECT_EQ(Send(grid, QEvent::DragEnter, {jpg}), Qt::CopyAction);
    window->Busy = true;
    EXPECT_EQ(Send(grid, QEvent::Drop, {jpg}), Qt::IgnoreAction);
    window->Busy = false;
    EXPECT_TRUE(PhonePathsNamed("moved.jpg").isEmpty());

    // Taken as a move, the desktop would delete the file the phone got.
    EXPECT_EQ(Send(grid, QEvent::DragEnter, {jpg}, Qt::ShiftModifier), Qt::CopyAction);
    EXPECT_EQ(Send(grid, QEvent::Drop, {jpg}, Qt::ShiftModifier), Qt::CopyAction);
    EXPECT_EQ(PhonePathsNamed("moved.jpg").size(), 1);
    EXPECT_TRUE(QFileInfo::exists(jpg));
}

TEST_F(GalleryDropsTest, ARightButtonDragOfThumbnailsCarriesTheReadLocalCopies)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // Rows 0 and 2 are read and row 1 is not, though all three are selected below: the drag has to
    // carry two files, p01.png and p03.png, and leave out the unread one.
    window->ReadCurrentFile({0, 2});
    window->Views().SwitchFilesView();
    ASSERT_EQ(window->Views().FilesView(), 1);
    QList<QUrl> carried;
    Qt::DropAction action = Qt::IgnoreAction;
    // The URLs are copied during the call, so the test does not depend on how long the data lives.
    window->RunDrag = [&](QMimeData *data, Qt::DropAction kind) {
        carried = data->urls();
        action = kind;
    };
    TGalleryThumbsList *list = FormControl<TGalleryThumbsList>(*window, "ThumbsList");
    list->selectionModel()->select(QItemSelection(window->FilesRows->index(0, gcName),
                                                  window->FilesRows->index(2, gcName)),
                                   QItemSelectionModel::ClearAndSelect);
    const QPoint at = list->visualRect(window->FilesRows->index(1, gcName)).center();
    // Set by hand in place of a right-button press, which the test does not send; the moves below
    // are measured from this point.
    list->PressPoint = at;
    const auto move = [&](QPoint by) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at + by), list->viewport()->mapToGlobal(QPointF(at + by)),
                          Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &event);
    };

    // 20 pixels down are enough but 5 across are not, so no drag starts; the next move, 8 both
    // ways, passes on both axes.
    move({5, 20});
    EXPECT_TRUE(carried.isEmpty()) << "7 pixels are needed both ways";
    move({8, 8});

    ASSERT_EQ(carried.size(), 2);
    EXPECT_TRUE(carried[0].toLocalFile().endsWith(S("p01.png")));
    EXPECT_TRUE(carried[1].toLocalFile().endsWith(S("p03.png")));
    EXPECT_EQ(action, Qt::CopyAction);
    // The press point is reset once the drag has run; -1 marks that no press is pending.
    EXPECT_EQ(list->PressPoint.x(), -1);
}

TEST_F(GalleryDropsTest, AGridDragOffersTheMoveThePhoneTreeTakes)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    QStringList formats;
    QList<Qt::DropAction> actions;
    window->RunDrag = [&](QMimeData *data, Qt::DropAction kind) {
        formats = data->formats();
        actions << kind;
    };
    TGalleryFilesGrid *grid = FormControl<TGalleryFilesGrid>(*window, "FilesGrid");
    const QModelIndex row = window->FilesRows->index(1, gcName);
    // The row is selected before the press because a press on an unselected row may begin a
    // selection rather than a drag.
    grid->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QPoint at = grid->visualRect(row).center();
    // As the user drags a selected row: press, then move with the button held.
    const auto send = [&](QEvent::Type type, QPoint to, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(to), grid->viewport()->mapToGlobal(QPointF(to)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    // A single move need not start the drag, so up to four are sent, 20 pixels apart, the last one
    // 80 below the press. The loop stops at the first recorded action, so that the grid is not
    // prompted to drag again.
    for (int step = 1; step <= 4 && actions.isEmpty(); ++step)
        send(QEvent::MouseMove, at + QPoint(0, step * 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at + QPoint(0, 80), Qt::NoButton);

    // The phone tree moves only what is dragged as a move; the grid's drag
    // is the thumbnail list's.
    EXPECT_EQ(actions, QList<Qt::DropAction>{Qt::MoveAction});
    // The list has one entry, so no file URLs go along; unlike in the thumbnails test, no row was
    // read beforehand.
    EXPECT_EQ(formats, QStringList{S("application/x-zandrel-gallery-files")});
}
