// The gallery's reading and adding commands driven through the window's own
// actions and keys, end to end against the simulated agent.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "support/TestFiles.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Adds to the rig a phone with a chosen amount of free memory and a file dialog that answers by
// itself, so that an add command runs from the button to its report without a user.
class GalleryCommandsTest : public GalleryTransferRig
{
protected:
    // Connected with drive C `kb` KB free (below 200 every image written to
    // phone memory is asked about) and the grid of the ten pictures shown.
    TGalleryForm *OpenTenWithFreeKB(quint64 kb)
    {
        // The drive counts in bytes: 150 KB is stored as 153,600.
        Connect([kb](PhoneDescription &phone) { phone.Drive(QLatin1Char('C'))->freeSpace = kb * 1024; });
        // A fatal assertion inside Connect() returns only from Connect(), so the failure is looked
        // up here and passed on as null, which the tests assert on.
        return HasFatalFailure() ? nullptr : OpenTen();
    }

    // The open dialog answers with `count` small pictures on the computer.
    void ChooseFiles(int count)
    {
        chosen.clear();
        for (int i = 1; i <= count; ++i) {
            const QString name = local.filePath(QStringLiteral("added%1.png").arg(i));
            // Each picture is made with a different value, 40, 80, 120 and so on.
            WriteFile(name, SmallPng(i * 40));
            chosen << name;
        }
        // The answer is read from `chosen` when the dialog is asked for, so a later ChooseFiles()
        // takes effect as well. Each call leaves its title, which makes the size of dialogTitles
        // the number of dialogs opened.
        services.FileDialog = [this](QWidget *, const TFileDialogSetup &setup) {
            dialogTitles << setup.Title;
            return chosen;
        };
    }

    static QAction *AddMenuItem(TGalleryForm &window, int location)
    {
        for (QAction *item : window.AddPopupMenu->actions())
            if (item->data().toInt() == location)
                return item;
        // Null when no item of the menu carries this location; callers assert before they use the
        // result.
        return nullptr;
    }

    QTemporaryDir local;
    QStringList chosen;
    QStringList dialogTitles;
    const QString lowMemory = S("Not enough phone memory space. Do you want to cancel writing process?");
};

} // namespace

TEST(GalleryAddedTextTest, NamesTheKindAndIsEmptyWhenNothingWasWritten)
{
    // Kinds count from 1 here, while the MediaKind of the action rules counts from 0. Only the
    // images text ends with a full stop, and nothing written gives an empty text instead of "0 of
    // 5".
    const struct
    {
        int kind, written, chosen;
        const char *text;
    } cases[] = {
        {1, 3, 5, "3 of 5 images added successfully."},
        {2, 1, 2, "1 of 2 melodies added successfully"},
        {3, 4, 4, "4 of 4 videos added successfully"},
        {1, 0, 5, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GalleryAddedText(c.kind, c.written, c.chosen), S(c.text)) << c.kind << " " << c.written;
}

TEST_F(GalleryCommandsTest, AddReportsTheFilesWrittenOfThoseChosen)
{
    // 100,000 KB is far above the 200 KB limit, so the question about low memory does not get
    // among the expected boxes.
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    ChooseFiles(5);
    // The second and third file are refused by the phone.
    sim->RefuseRequest(AgentRequest::CreateFileForWrite, BE16ToBytes(quint16(-14)), 2, 2);
    QAction *add = window->Action("AddButton");
    ASSERT_TRUE(add->isEnabled());

    add->trigger();

    EXPECT_EQ(dialogTitles, QStringList{S("Open image file")});
    EXPECT_EQ(boxes, (QStringList{S("Cannot write \"added2.png\": The file locked or already in use.\n"
                                    "Cannot write \"added3.png\": The file locked or already in use.\n"
                                    "Files already on the phone under these names were kept as they were."),
                                  S("3 of 5 images added successfully.")}));
    // Ten rows from before and the three files that were written; the two refused ones must not
    // leave rows behind.
    EXPECT_EQ(window->FilesRows->RowCount(), 13);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryCommandsTest, AddWithNothingWrittenShowsNoReportOnlyWhatFailed)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    ChooseFiles(2);
    // As 16 bits, -14 is 0xFFF2, sent with the high byte first. Counting from the first request
    // with a count of 0 refuses every create, as both files in the report show; the test above
    // refused two, from the second on.
    sim->RefuseRequest(AgentRequest::CreateFileForWrite, BE16ToBytes(quint16(-14)), 1, 0);

    window->Action("AddButton")->trigger();

    EXPECT_EQ(boxes, QStringList{S("Cannot write \"added1.png\": The file locked or already in use.\n"
                                   "Cannot write \"added2.png\": The file locked or already in use.\n"
                                   "Files already on the phone under these names were kept as they were.")});
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
}

// Only a write to the phone memory (location 1) asks about low memory: the
// Insert key's location 0 and the card's 3 do not.
TEST_F(GalleryCommandsTest, EachAddCommandPassesItsOwnLocation)
{
    TGalleryForm *window = OpenTenWithFreeKB(150);
    ASSERT_NE(window, nullptr);
    // The question is whether to cancel, so No lets the writing go on.
    boxAnswer = QMessageBox::No;
    // The same picture goes three times: the second and third replace it.
    int replaced = 0;
    // The hook answers Yes in place of the replace form and counts how often it was asked. It
    // holds a reference to `replaced`, which has to outlive every add below.
    window->AskReplaceHook = [&replaced](const QString &, const QString &, bool) {
        ++replaced;
        return int(raYes);
    };

    ChooseFiles(1);
    window->Action("AddButton")->trigger();
    // Only the first box is compared, because the report follows it. value(0) gives an empty
    // string if no box came, so the check fails without reading past the list.
    EXPECT_EQ(boxes.value(0), lowMemory);

    boxes.clear();
    QAction *card = AddMenuItem(*window, 3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), S("AddFlashCardItem"));
    card->trigger();
    EXPECT_EQ(boxes, QStringList{S("1 of 1 images added successfully.")});

    boxes.clear();
    // The key goes straight to the grid, and sendEvent() returns once it has been handled, so the
    // boxes are complete on the next line.
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setFocus();
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), &insert);
    EXPECT_EQ(boxes, QStringList{S("1 of 1 images added successfully.")});
    EXPECT_EQ(dialogTitles.size(), 3);
    EXPECT_EQ(replaced, 2);
}

TEST_F(GalleryCommandsTest, ReadAllTakesEveryRowEvenWithNoneSelected)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->clearSelection();
    // The action states are worked out again after the selection is cleared and before they are
    // read.
    window->UpdateActionTexts();
    EXPECT_FALSE(window->Action("ReadSelectedFilesItem")->isEnabled());
    QAction *readAll = window->Action("ReadAllFilesItem");
    ASSERT_TRUE(readAll->isEnabled());

    readAll->trigger();

    for (int row = 0; row < 10; ++row)
        EXPECT_TRUE(RowRead(*window, row)) << row;
    // With every row read there is nothing left for the command to do, so it greys itself.
    EXPECT_FALSE(readAll->isEnabled());
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryCommandsTest, ReadSelectedTakesOnlyTheSelectedRows)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    QItemSelectionModel *selection = FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectionModel();
    // The selection left by opening the window is dropped first, or its rows would be read along
    // with 2 and 5.
    selection->clearSelection();
    for (int row : {2, 5})
        selection->select(window->FilesRows->index(row, gcName),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QAction *readSelected = window->Action("ReadSelectedFilesItem");
    ASSERT_TRUE(readSelected->isEnabled());

    readSelected->trigger();

    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(RowRead(*window, row), row == 2 || row == 5) << row;
    EXPECT_FALSE(readSelected->isEnabled());
}

TEST_F(GalleryCommandsTest, ReadButtonListsTheCurrentFolderAgain)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    QAction *read = window->Action("ReadButton");
    ASSERT_TRUE(read->isEnabled());
    // Opening the folder already sent requests; clearing them makes the count below tell whether
    // this command asked the phone again or only redrew what it had.
    sim->ClearRequests();

    read->trigger();

    EXPECT_GT(sim->RequestCount(), 0);
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
    EXPECT_FALSE(window->Busy);
    // The files area must be back on its first page once the listing is over.
    EXPECT_EQ(FormControl<QStackedWidget>(*window, "NBFiles")->currentIndex(), 0);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryCommandsTest, ReadAllGalleryListsTheThreeKindsThenReadsEveryUnreadFile)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    sim->ClearRequests();

    // Emitting the label's signal does what a click on its link would do.
    Q_EMIT FormControl<QLabel>(*window, "lbReadGallery")->linkActivated(QString());

    // The lists are fetched after the command, so they hold the items of the new listing. A local
    // file for each item shows it was read; the count of at least ten below makes sure the loop
    // had images to look at.
    for (const QList<TFileTreeItem *> &kind : {files->GetImageFiles(), files->GetSoundFiles(), files->GetVideoFiles()})
        for (const TFileTreeItem *item : kind)
            EXPECT_TRUE(QFileInfo::exists(item->Entry()->LocalPath)) << item->GetPath().toStdString();
    EXPECT_GE(files->GetImageFiles().size(), 10);
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
    EXPECT_FALSE(WaitForm2 && WaitForm2->isVisible());
}

TEST_F(GalleryCommandsTest, ACancelledGalleryListingReadsNoFile)
{
    TGalleryForm *window = OpenTenWithFreeKB(100000);
    ASSERT_NE(window, nullptr);
    // With an interval of 0 the timer fires each time events are processed, also while the command
    // is running. It cancels as soon as the wait form is visible, which is during the listing,
    // before the first file is read.
    QTimer canceller;
    canceller.setInterval(0);
    QObject::connect(&canceller, &QTimer::timeout, [] {
        if (WaitForm2 && WaitForm2->isVisible())
            WaitForm2->SetCancelled(true);
    });
    canceller.start();

    Q_EMIT FormControl<QLabel>(*window, "lbReadGallery")->linkActivated(QString());

    canceller.stop();
    // No item may have a local file, including those the listing had found before it was
    // cancelled.
    for (const QList<TFileTreeItem *> &kind : {files->GetImageFiles(), files->GetSoundFiles(), files->GetVideoFiles()})
        for (const TFileTreeItem *item : kind)
            EXPECT_FALSE(QFileInfo::exists(item->Entry()->LocalPath)) << item->GetPath().toStdString();
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}
