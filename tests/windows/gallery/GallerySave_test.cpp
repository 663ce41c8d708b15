// Saving read gallery files into a folder of the computer, end to end
// against the simulated agent, with the dialogs and boxes answered.

#include "GalleryTransferRig.h"

#include "support/FailDevice.h"
#include "support/LinkedTarget.h"
#include "support/TestFiles.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GallerySave.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryThumbs.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Saves files read from the simulated phone into a temporary folder and checks the dialogs, the
// boxes and the bytes on disk. The dialog stub records each setup, answers a folder request with
// the target folder and anything else with saveAs, which a test therefore sets before it saves a
// single file. Most window tests start with OpenAllRead, which connects, opens a folder, reads and
// selects all rows and then empties the boxes, so what is found there later comes from the save.
// The tests without the fixture check the filter entry, the target path and the replaced link
// without a window.
class GallerySaveTest : public GalleryTransferRig
{
protected:
    void SetUp() override
    {
        GalleryTransferRig::SetUp();
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &setup) {
            dialogs << setup;
            return setup.Kind == TFileDialogSetup::Folder ? QStringList{target.path()} : saveAs;
        };
    }

    // Searches depth first: a child is compared before its own subtree, and that subtree before
    // the next sibling. The drive and folder levels in between therefore need not be named. A null
    // parent skips the loop and gives null.
    static TTreeNode *FindSaveNode(TTreeNode *parent, const QString &caption)
    {
        for (int i = 0; parent && i < parent->ChildCount(); ++i) {
            TTreeNode *child = parent->Child(i);
            if (child->Data().Caption.compare(caption, Qt::CaseInsensitive) == 0)
                return child;
            if (TTreeNode *found = FindSaveNode(child, caption))
                return found;
        }
        return nullptr;
    }

    // The phone with extra files, the folder of `caption` below the kind's
    // node shown, every row read and selected.
    TGalleryForm *OpenAllRead(const QList<PhoneFile> &extra, const char *caption, TTreeNode *(TPhoneNodes::*kindNode))
    {
        // The extra files join the description before the simulator is made from it, so they are
        // already there when the media tree is read.
        Connect([&](PhoneDescription &phone) { phone.files << extra; });
        // A failed ASSERT inside Connect only leaves Connect. Without this check the code below
        // would go on with a phone that may still be null.
        if (HasFatalFailure())
            return nullptr;
        TTreeNode *node = FindSaveNode(phone->Nodes().*kindNode, S(caption));
        EXPECT_NE(node, nullptr);
        TGalleryForm *window = node ? Select(node) : nullptr;
        if (!window)
            return nullptr;
        window->ReadCurrentFile(AllRows(*window));
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectAll();
        // Boxes shown while connecting or reading would otherwise be counted with those of the
        // save.
        boxes.clear();
        return window;
    }

    static PhoneFile File(const QString &path, const QByteArray &data, QDate date = QDate(2007, 5, 4))
    {
        PhoneFile file;
        file.path = path;
        file.data = data;
        file.modified = QDateTime(date, QTime(10, 30));
        return file;
    }

    static QList<PhoneFile> FiveMelodies()
    {
        QList<PhoneFile> files;
        // Each melody gets its own filler letter, from b for m1 to f for m5, so a copy with
        // another file's content would be noticed.
        for (int i = 1; i <= 5; ++i)
            files << File(S("C:\\Nokia\\Sounds\\Five\\m%1.mid").arg(i), "MThd" + QByteArray(20, char('a' + i)));
        return files;
    }

    static QByteArray Jpeg(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        return bytes;
    }

    QTemporaryDir target;
    QStringList saveAs;
    QList<TFileDialogSetup> dialogs;
};

} // namespace

TEST(GallerySaveTargets, TheMelodyFilterFollowsTheSoundFormat)
{
    const struct
    {
        const char *name;
        int entry;
    } cases[] = {{"a.awb", 6}, {"a.amr", 6}, {"a.wma", 12}, {"a.mxmf", 1}, {"a.mid", 4}, {"a.xyz", 9}};
    // The 9 passed in comes back for a.xyz, while the other endings give an entry of their own;
    // a.awb and a.amr share entry 6.
    for (const auto &c : cases)
        EXPECT_EQ(SoundSaveFilterIndex(MelodyFormatIndex(S(c.name)), 9), c.entry) << c.name;
}

// The user names the file; a link standing under that name is replaced by
// the saved file, and what it leads to stays as it was.
TEST(GallerySaveTargets, ASavedFilePutsItselfInPlaceOfALink)
{
    ExpectWriteInPlaceOfLink([](const QString &path) { return WriteDataToFile("#!AMR\n", path, nullptr); },
                             S("tone.amr"));
}

TEST(GallerySaveTargets, PhoneNamesStayInsideTheFolderAndGetTheKindsExtension)
{
    const QString folder = S("/home/u/saved");
    // Only the part after the last slash or backslash is kept, and outer blanks are cut. A missing
    // extension is added by kind, here counted from 1: "a\b" of kind 2 becomes b.mid and " clip "
    // of kind 3 becomes clip.3gp. A name of blanks alone gives an empty path, not the bare folder.
    const struct
    {
        const char *name;
        int kind;
        const char *target;
    } cases[] = {
        {"../x.jpg", 1, "/home/u/saved/x.jpg"}, {"a/b.png", 1, "/home/u/saved/b.png"},
        {"a\\b", 2, "/home/u/saved/b.mid"},     {" clip ", 3, "/home/u/saved/clip.3gp"},
        {"   ", 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GallerySaveTarget(folder, S(c.name), c.kind), S(c.target)) << c.name;
}

TEST_F(GallerySaveTest, MelodiesAnsweredNoForTwoExistingTargetsCountThreeOfFive)
{
    TGalleryForm *window = OpenAllRead(FiveMelodies(), "Five", &TPhoneNodes::SoundsNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FilesRows->RowCount(), 5);
    // The old contents differ from the phone's data, so a file replaced in spite of the No would
    // show.
    WriteFile(target.filePath(S("m2.mid")), "keep 2");
    WriteFile(target.filePath(S("m4.mid")), "keep 4");
    boxAnswer = QMessageBox::No;

    window->Action("SaveButton")->trigger();

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Select directory to save melodies"));
    // Two questions, for m2 and m4, and the closing count make three boxes. The count is 5
    // selected minus 2 refused.
    ASSERT_EQ(boxes.size(), 3) << boxes.join(S(" | ")).toStdString();
    EXPECT_TRUE(boxes[0].endsWith(S("m2.mid already exists. Do you want to replace it?")));
    EXPECT_EQ(boxes[2], S("3 of 5 melodies saved successfully"));
    EXPECT_EQ(ReadFile(target.filePath(S("m2.mid"))), QByteArray("keep 2"));
    // The filler of m5 is 'a' + 5, which is f.
    EXPECT_EQ(ReadFile(target.filePath(S("m5.mid"))), "MThd" + QByteArray(20, 'f'));
    // The copy takes the phone file's date.
    EXPECT_EQ(QFileInfo(target.filePath(S("m1.mid"))).lastModified().date(), QDate(2007, 5, 4));
}

TEST_F(GallerySaveTest, ImagesWithoutAPictureAreSkippedSilently)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    window->ReadCurrentFile({0, 1});
    // All ten rows are selected but only two were read. The total in the closing box thus counts
    // selected rows, and the eight without a picture lower only the first number.
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectAll();
    boxes.clear();
    int withPicture = 0;
    for (int row = 0; row < window->FilesRows->RowCount(); ++row)
        withPicture += window->FilesRows->Row(row)->Picture.isNull() ? 0 : 1;
    // If the grid already held pictures for rows not read here, the expected 2 of 10 would prove
    // nothing.
    ASSERT_EQ(withPicture, 2);

    window->SaveCommands().SaveFiles(false);

    EXPECT_EQ(boxes, QStringList{S("2 of 10 images saved successfully.")});
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(GallerySaveTest, SaveAllTakesEveryRowEvenWithNoneSelected)
{
    TGalleryForm *window = OpenAllRead(FiveMelodies(), "Five", &TPhoneNodes::SoundsNode);
    ASSERT_NE(window, nullptr);
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->clearSelection();
    // The action states are brought up to date after the selection is gone, so the enabled check
    // below holds for an empty selection.
    window->UpdateActionTexts();
    QAction *saveAll = window->Action("SaveAllItem");
    // A disabled QAction ignores trigger, so without this check a disabled command would only show
    // up later as missing boxes.
    ASSERT_TRUE(saveAll->isEnabled());

    saveAll->trigger();

    EXPECT_EQ(boxes, QStringList{S("5 of 5 melodies saved successfully")});
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 5);
}

TEST_F(GallerySaveTest, ABitmapTargetOfAJpegIsTheWholePictureReEncoded)
{
    // With a single file selected, the save asks for a file name and not for a folder, so saveAs
    // is the answer that counts.
    TGalleryForm *window = OpenAllRead({File(S("C:\\Nokia\\Images\\Big\\big.jpg"), Jpeg(300, 200))},
                                       "Big", &TPhoneNodes::ImagesNode);
    ASSERT_NE(window, nullptr);
    // The chosen name ends in bmp although the source is a JPEG; the ending of the target decides
    // the format written.
    saveAs = {target.filePath(S("big.bmp"))};

    window->SaveCommands().SaveFiles(false);

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Save image to file"));
    EXPECT_EQ(dialogs[0].FileName, S("big.jpg"));
    QImage saved;
    ASSERT_TRUE(saved.load(saveAs[0], "BMP"));
    // The full 300 by 200 pixels show that no reduced picture was stored.
    EXPECT_EQ(saved.size(), QSize(300, 200));
    // A single image is saved without a closing box, unlike the single melody in the next test.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
}

TEST_F(GallerySaveTest, OneMelodyPreselectsItsFilterAndAFailedWriteKeepsTheOldFile)
{
    TGalleryForm *window =
        OpenAllRead({File(S("C:\\Nokia\\Sounds\\One\\tone.awb"), "#!AMR-WB\n" + QByteArray(40, 'w'))},
                    "One", &TPhoneNodes::SoundsNode);
    ASSERT_NE(window, nullptr);
    const QString path = target.filePath(S("tone.awb"));
    // The file already stands under the chosen name, so a failed write has something to lose. The
    // exact box lists below also show that no replace question follows a name picked in the file
    // dialog.
    WriteFile(path, "old tone");
    saveAs = {path};
    window->SaveCommands().WriteSavedData = [](const QByteArray &data, const QString &to, QString *error) {
        // QSaveFile collects the data in a temporary file and puts it in place of the target only
        // on commit.
        QSaveFile file(to);
        file.open(QIODevice::WriteOnly);
        FailDevice device(8, &file);
        // The chain stops at the first step that fails, so file.commit() is not reached and the
        // temporary file is dropped when the object ends. That is what leaves "old tone" on disk.
        const bool written = WriteDataToDevice(device, data) && device.commit() && file.commit();
        if (!written)
            *error = S("disk full");
        return written;
    };

    window->SaveCommands().SaveFiles(false);

    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].Title, S("Save melody to file"));
    // The same entry that the filter test expects for a.awb.
    EXPECT_EQ(dialogs[0].FilterIndex, 6);
    EXPECT_EQ(boxes, QStringList{S("Error saving tone.awb : disk full")});
    EXPECT_EQ(ReadFile(path), QByteArray("old tone"));

    // The second save uses the same window, selection and dialog answer with the real writer,
    // which shows that the failure left nothing behind that blocks another try.
    window->SaveCommands().WriteSavedData = WriteDataToFile;
    boxes.clear();
    window->SaveCommands().SaveFiles(false);
    EXPECT_EQ(boxes, QStringList{S("File tone.awb is saved successfully")});
    EXPECT_EQ(ReadFile(path), "#!AMR-WB\n" + QByteArray(40, 'w'));
}

// A name still being typed, in the grid or in the list, is stored before the
// save, which then offers the file under its new name.
TEST_F(GallerySaveTest, ARunningNameEditIsEndedFirst)
{
    TGalleryForm *window = OpenAllRead({File(S("C:\\Nokia\\Images\\Big\\big.jpg"), Jpeg(30, 20))}, "Big",
                                       &TPhoneNodes::ImagesNode);
    ASSERT_NE(window, nullptr);
    const struct
    {
        int viewMode;
        const char *typed;
        const char *saved;
    } edits[] = {{0, "wide", "wide.jpg"}, {1, "tall", "tall.jpg"}};
    for (const auto &edit : edits) {
        // The switch toggles between the views, so it is called only when the wanted one is not
        // shown yet.
        if (window->Views().FilesView() != edit.viewMode)
            window->Views().SwitchFilesView();
        ASSERT_EQ(window->Views().FilesView(), edit.viewMode);
        QAbstractItemView *view =
            edit.viewMode == 1
                ? static_cast<QAbstractItemView *>(FormControl<TGalleryThumbsList>(*window, "ThumbsList"))
                : FormControl<TGalleryFilesGrid>(*window, "FilesGrid");
        // The list grows with each save; emptied here, it must hold exactly one dialog per round.
        dialogs.clear();
        saveAs = {target.filePath(S(edit.saved))};
        // F2 edits the current cell, so the name column of the only row is made current first. In
        // the second round that row is the file renamed to wide.jpg in the first.
        view->setCurrentIndex(window->FilesRows->index(0, gcName));
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the editor can be fetched on the next
        // line without waiting.
        QCoreApplication::sendEvent(view, &f2);
        // The grid places its editor as the index widget of the current cell, while the thumbnail
        // list hands out its own caption editor.
        auto *editor = edit.viewMode == 1 ? FormControl<TGalleryThumbsList>(*window, "ThumbsList")->CaptionEditor()
                                          : qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex()));
        ASSERT_NE(editor, nullptr) << edit.viewMode;
        // No Enter follows, so the edit is still open when the save starts and only the save can
        // end it.
        editor->setText(S(edit.typed));

        window->SaveCommands().SaveFiles(false);

        EXPECT_FALSE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->Editing());
        EXPECT_FALSE(FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Editing());
        // The typed text has no extension, yet the phone holds wide.jpg and then tall.jpg: the
        // rename keeps the old ending.
        EXPECT_NE(sim->Phone().File(S("C:\\Nokia\\Images\\Big\\") + S(edit.saved)), nullptr) << edit.viewMode;
        ASSERT_EQ(dialogs.size(), 1) << edit.viewMode;
        EXPECT_EQ(dialogs[0].FileName, S(edit.saved));
    }
}
