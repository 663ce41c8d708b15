// The folder tree's commands end to end against the simulated agent: its
// menu, deleting, naming, properties and opening.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "link/phone/DirList.h"
#include "phonesim/SimFiles.h"
#include "shell/controls/WaitAnim.h"
#include "support/TestFiles.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/ItemProperties.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryPreview.h"
#include "shell/NewFolderUnit.h"
#include "shell/ShellHost.h"
#include "shell/RenameFolderUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// Runs the folder tree's commands from menu, key or link through to the simulated phone. A typical
// test connects, opens the tree at a path, prepares the answers to boxes and dialogs, runs the
// command and then compares three places: the phone's files, the application's file tree and the
// rows of the window. Answers have to be prepared first, because a command returns only when its
// dialogs are closed and its transfer is over. Refused requests and lost replies are arranged in
// the simulator, and after them the window must be idle and show what the phone still holds.
class GalleryFolderTreeTest : public GalleryTransferRig
{
protected:
    // The images' folder tree with `path` focused.
    TGalleryForm *OpenTreeAt(const char *path)
    {
        TGalleryForm *window = Select(phone->Nodes().ImagesNode);
        // A missing window or another page is reported here and returned as null, so callers
        // assert on the pointer before using it.
        if (!window || window->Views().Page() != 1) {
            ADD_FAILURE() << "no folder tree";
            return nullptr;
        }
        // Shortens the pause of a folder delete to keep the tests quick.
        window->DeleteFolderPauseMs = 1;
        // Null leaves the focus alone, for a test that must fill the tree again before its folder
        // can be found.
        if (path)
            Focus(*window, path);
        return window;
    }

    // A failed ASSERT leaves this method only, and the calling test runs on.
    static void Focus(TGalleryForm &window, const char *path)
    {
        const QModelIndex node = window.FoldersRows->IndexOfPath(S(path));
        ASSERT_TRUE(node.isValid()) << path;
        FormControl<QTreeView>(window, "FoldersTree")
            ->selectionModel()
            ->setCurrentIndex(node.siblingAtColumn(fcName),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Asks the window's own rows. What the phone holds is a separate question, answered by
    // OnPhone, and the two may differ after a lost reply.
    static bool InTree(const TGalleryForm &window, const char *path)
    {
        return window.FoldersRows->IndexOfPath(S(path)).isValid();
    }

    // As the user does: the menu opens over the focused node, then the item
    // is chosen.
    static void RunMenuItem(TGalleryForm &window, const char *name)
    {
        // The item states are worked out when the menu opens. Without this call the check below
        // would see the states of the node focused before, and trigger() does nothing on a
        // disabled action.
        window.FoldersPopupMenuPopup();
        QAction *item = window.Action(name);
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }

    // Serves for folders too, given with their closing backslash.
    bool OnPhone(const char *path) const { return sim->Phone().File(S(path)) != nullptr; }

    // The file read from the phone; its local copy's path.
    QString ReadToComputer(const char *path)
    {
        // ASSERT cannot be used in a method that returns a value, so a missing file is guarded
        // against in each expression and ends as an empty path with failed expectations.
        int status = -1;
        TFileTreeItem *file = files->FindItem(S(path));
        EXPECT_TRUE(file && files->DownloadFile(file, status, true, {})) << path;
        const QString local = file && file->Entry() ? file->Entry()->LocalPath : QString();
        EXPECT_TRUE(QFileInfo::exists(local)) << path;
        return local;
    }

    // To be called before the command that opens the dialog: the command blocks until the dialog
    // is closed, and the handler kept here is what closes it.
    void AnswerRename(const QString &name)
    {
        OnModal([name](QDialog &dialog) {
            auto *rename = qobject_cast<TRenameFolderForm *>(&dialog);
            ASSERT_NE(rename, nullptr);
            rename->ItemNameEdit()->setText(name);
            dialog.accept();
        });
    }
};

} // namespace

TEST(GalleryStatusTextsTest, TheStatusTable)
{
    const QString path = S("e:\\Images\\a.jpg");
    // Statuses 0 and 1 give no reason at all, and numbers without a text of their own, such as 12
    // and 255, fall back to "Unknown error." The drive letter comes from the path and is put in
    // upper case: "e:\Images\a.jpg" gives "E:".
    const struct
    {
        int Status;
        const char *Reason;
    } table[] = {{0, ""},
                 {1, ""},
                 {14, "The file locked or already in use."},
                 {22, "The file locked or already in use."},
                 {18, "Drive \"E:\" is read-only or not accessible"},
                 {21, "Drive \"E:\" is read-only or not accessible"},
                 {28, "A filename cannot contain any of the following characters: \\ / : * ? \" < > |"},
                 {12, "Unknown error."},
                 {255, "Unknown error."}};
    for (const auto &row : table)
        EXPECT_EQ(GalleryStatusReason(row.Status, path), S(row.Reason)) << row.Status;
}

TEST(GalleryStatusTextsTest, RenameDialogErrors)
{
    const QString path = S("e:\\Images\\Old\\");
    EXPECT_EQ(GalleryRenameDialogErrorText(1, true, S("Old"), S("New"), path), QString());
    // For status 11 the text names the item by its old name, and the flag chooses between "folder"
    // and "file". The other texts that begin with "Cannot rename" name it by the new one.
    EXPECT_EQ(GalleryRenameDialogErrorText(11, true, S("Old"), S("New"), path),
              S("Cannot rename \"Old\": A folder with the name you specified already exists. Specify a different "
                "filename."));
    EXPECT_EQ(GalleryRenameDialogErrorText(11, false, S("a.jpg"), S("b"), path),
              S("Cannot rename \"a.jpg\": A file with the name you specified already exists. Specify a different "
                "filename."));
    EXPECT_EQ(GalleryRenameDialogErrorText(21, true, S("Old"), S("New"), path),
              S("Drive \"E:\" is read-only or not accessible"));
    // Status 21 depends on the flag as well: a folder gets the drive text alone, a file the
    // general text with the new name.
    EXPECT_EQ(GalleryRenameDialogErrorText(21, false, S("a.jpg"), S("b"), path),
              S("Cannot rename \"b\": Unknown error."));
    // The phone's own reason, for a file as for a folder.
    EXPECT_EQ(GalleryRenameDialogErrorText(14, false, S("a.jpg"), S("b"), path),
              S("Cannot rename \"b\": The file locked or already in use."));
    EXPECT_EQ(GalleryRenameDialogErrorText(14, true, S("Old"), S("New"), path),
              S("Cannot rename \"New\": The file locked or already in use."));
    EXPECT_EQ(GalleryRenameDialogErrorText(255, true, S("Old"), S("New"), path),
              S("Cannot rename \"New\": Unknown error."));
}

TEST(GalleryStatusTextsTest, GroupDigits)
{
    EXPECT_EQ(GroupDigits(0), S("0"));
    // 999 and 1000 stand on either side of the first separator. The last value, 5 x 2^30, no
    // longer fits 32 bits and needs the long long literal.
    EXPECT_EQ(GroupDigits(999), S("999"));
    EXPECT_EQ(GroupDigits(1000), S("1 000"));
    EXPECT_EQ(GroupDigits(1234567), S("1 234 567"));
    EXPECT_EQ(GroupDigits(5LL << 30), S("5 368 709 120"));
}

TEST_F(GalleryFolderTreeTest, TheMenuFollowsTheFocusedNode)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\beach.png");
    ASSERT_NE(window, nullptr);

    window->FoldersPopupMenuPopup();
    EXPECT_EQ(window->Action("OpenFolderItem")->text(), S("Preview"));
    // The picture has not been read yet, so there is nothing to preview. Reading it is offered
    // instead.
    EXPECT_FALSE(window->Action("OpenFolderItem")->isEnabled());
    EXPECT_TRUE(window->Action("ReadFolderInfoItem")->isEnabled());
    EXPECT_TRUE(window->Action("RenameItem")->isEnabled());

    // A folder on drive Z: can be opened but not changed, so the items that write are off.
    Focus(*window, "z:\\Nokia\\Images\\");
    window->FoldersPopupMenuPopup();
    EXPECT_EQ(window->Action("OpenFolderItem")->text(), S("Open"));
    EXPECT_FALSE(window->Action("NewFolderItem")->isEnabled());
    EXPECT_FALSE(window->Action("DeleteItem")->isEnabled());
    // The menu is reached from the tree.
    EXPECT_EQ(FormControl<QTreeView>(*window, "FoldersTree")->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(window->FoldersPopupMenu->actions().contains(window->Action("PropertiesFolderItem")));
}

TEST_F(GalleryFolderTreeTest, AFolderIsEmptiedAndDeletedUnderTheWaitWindow)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    // A folder the user made for the kind is registered as the kind's.
    files->SpecialFolders().Add(S("c:\\Nokia\\Images\\Holiday\\"), sdkImages);
    // Read before the delete, as there must be a local copy for its removal to be checked.
    const QString localCopy = ReadToComputer("c:\\Nokia\\Images\\Holiday\\ёлка.png");
    boxAnswer = QMessageBox::Yes;
    QStringList waitTexts;
    QTimer watch;
    // The wait window is closed again by the time the key event has been handled. The timer looks
    // at it while the delete runs the event loop and keeps each different text once, in the order
    // seen.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!WaitAnimForm || !WaitAnimForm->isVisible())
            return;
        const QString text = FormControl<QLabel>(*WaitAnimForm, "WaitLabel")->text();
        if (!waitTexts.contains(text))
            waitTexts << text;
    });
    watch.start(0);

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent returns after the tree has handled the key, which covers the question and the
    // whole delete. The watch can therefore stop right after it.
    QCoreApplication::sendEvent(FormControl<QTreeView>(*window, "FoldersTree"), &del);
    watch.stop();

    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete the folder?")});
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\Holiday\\ёлка.png"));
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\Holiday\\"));
    EXPECT_FALSE(InTree(*window, "c:\\Nokia\\Images\\Holiday\\"));
    // A negative index means that the path is no longer registered. Without this step a deleted
    // folder would still count as one of the kind's folders.
    EXPECT_LT(files->SpecialFolders().IndexOf(S("c:\\Nokia\\Images\\Holiday\\")), 0);
    // The file went with its folder, and so does its copy on the computer.
    EXPECT_FALSE(QFileInfo::exists(localCopy));
    ASSERT_FALSE(waitTexts.isEmpty());
    EXPECT_TRUE(waitTexts.first().startsWith(S("Deleting item \""))) << waitTexts.first().toStdString();
    EXPECT_FALSE(WaitAnimForm && WaitAnimForm->isVisible());
    EXPECT_FALSE(window->Busy);
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\beach.png"));
}

TEST_F(GalleryFolderTreeTest, TheFolderQuestionNamesTheFilesOfOtherKindsThatGoWithIt)
{
    // Files the images' tree never shows: a text file and a melody.
    Connect([](PhoneDescription &phone) {
        StoreSimFile(phone, S("C:\\Nokia\\Images\\Holiday\\notes.txt"), QByteArray(5000, 't'), {});
        StoreSimFile(phone, S("C:\\Nokia\\Images\\Moving\\notes.txt"), QByteArray(5000, 't'), {});
        StoreSimFile(phone, S("C:\\Nokia\\Images\\Moving\\tune.mp3"), QByteArray(100, 'm'), {});
    });
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    // The answer No lets both questions be read in one test, with nothing deleted in between.
    boxAnswer = QMessageBox::No;

    RunMenuItem(*window, "DeleteItem");
    Focus(*window, "c:\\Nokia\\Images\\Moving\\");
    RunMenuItem(*window, "DeleteItem");

    EXPECT_EQ(boxes, (QStringList{S("Are you sure you want to delete the folder? Besides the files shown here it "
                                    "holds 1 other file, which is deleted too."),
                                  S("Are you sure you want to delete the folder? Besides the files shown here it "
                                    "holds 2 other files, which are deleted too.")}));
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Holiday\\notes.txt"));
}

TEST_F(GalleryFolderTreeTest, AFolderThePhoneNoLongerFindsLeavesTheTreeQuietly)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Moving\\");
    ASSERT_NE(window, nullptr);
    // The refusal carries its status as two big-endian bytes. With 12 for the folder the delete
    // counts as done: no error box follows the question, and the row leaves the tree.
    sim->RefuseRequest(AgentRequest::RemoveFolder, BE16ToBytes(12));
    boxAnswer = QMessageBox::Yes;

    RunMenuItem(*window, "DeleteItem");

    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete the folder?")});
    EXPECT_FALSE(InTree(*window, "c:\\Nokia\\Images\\Moving\\"));
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryFolderTreeTest, AFolderTheWholeDeleteFailsOnStaysAndIsReported)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Moving\\");
    ASSERT_NE(window, nullptr);
    const QString localCopy = ReadToComputer("c:\\Nokia\\Images\\Moving\\wave.gif");
    // Only the removal of the folder is refused. Its files are deleted by requests of their own
    // before that, so the phone ends up with an empty folder.
    sim->RefuseRequest(AgentRequest::RemoveFolder, BE16ToBytes(21));
    boxAnswer = QMessageBox::Yes;

    RunMenuItem(*window, "DeleteItem");

    // The first box is the question and the second the report. The count is asserted because
    // boxes[1] would otherwise be read past the end.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], S("Error deleting \"C:\\Nokia\\Images\\Moving\\\". Unknown error."));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Moving\\"));
    // The files went before the folder was refused: the folder is read
    // again, and they leave the tree with their copies.
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\Moving\\wave.gif"));
    EXPECT_FALSE(InTree(*window, "c:\\Nokia\\Images\\Moving\\wave.gif"));
    EXPECT_FALSE(QFileInfo::exists(localCopy));
    EXPECT_FALSE(window->Busy);
}

// The folder goes file by file; the cable goes with the fourth file's
// answer. The first four are gone: the user is told the folder may have
// been deleted in part, and the next connection reads it again, so the
// tree no longer shows the files the phone deleted.
TEST_F(GalleryFolderTreeTest, AFolderDeleteCutMidwayIsToldAndReadAgainAtTheNextConnection)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Ten\\");
    ASSERT_NE(window, nullptr);
    const QString localCopy = ReadToComputer("c:\\Nokia\\Images\\Ten\\p02.png");
    // The phone carries out the fourth delete but its reply is lost. The application has three
    // confirmed deletes, p01 to p03, while p04 is gone as well.
    sim->DropReplyAt(AgentRequest::DeleteFile, 4);
    boxAnswer = QMessageBox::Yes;

    RunMenuItem(*window, "DeleteItem");

    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], S("Connection lost. The folder \"C:\\Nokia\\Images\\Ten\" and the files in it may have been "
                          "deleted, in whole or in part.\n"
                          "The phone's answer was lost; the folder is read again at the next connection."));
    EXPECT_FALSE(window->Busy);

    // A new simulator run stands for plugging the phone in again. The folder is read after the
    // connection is made, so the test also waits for the phone to fall idle before it looks at the
    // tree.
    StartSim();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }));
    ASSERT_TRUE(sim->WaitForIdle(3000));
    const TFileTreeItem *folder = files->FindItem(S("C:\\Nokia\\Images\\Ten\\"));
    ASSERT_NE(folder, nullptr);
    // Sorted before the comparison, so the order of the children does not matter. Ten pictures
    // less the four deleted leave p05 to p10.
    QStringList shown;
    for (int i = 0; i < folder->GetChildCount(); ++i)
        shown << folder->GetChild(i)->GetName();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{S("p05.png"), S("p06.png"), S("p07.png"), S("p08.png"), S("p09.png"),
                                  S("p10.png")}));
    EXPECT_FALSE(QFileInfo::exists(localCopy));
}

// The phone refuses the third file of a folder (in use): the user reads
// which file and why, and the tree shows what the phone still holds.
TEST_F(GalleryFolderTreeTest, AFolderDeleteRefusedMidwayNamesTheFileAndReadsTheFolderAgain)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Ten\\");
    ASSERT_NE(window, nullptr);
    const QString localCopy = ReadToComputer("c:\\Nokia\\Images\\Ten\\p01.png");
    // The status is sent as a negative number: -14 in 16 bits is 0xFFF2. It has to be read as
    // signed and lead to the same reason as 14. The last argument picks the third delete request,
    // which is the one for p03.
    sim->RefuseRequest(AgentRequest::DeleteFile, BE16ToBytes(quint16(-14)), 3);
    boxAnswer = QMessageBox::Yes;

    RunMenuItem(*window, "DeleteItem");

    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], S("The folder \"C:\\Nokia\\Images\\Ten\\\" was deleted only in part: the phone would not "
                          "delete \"C:\\Nokia\\Images\\Ten\\p03.png\". The file locked or already in use."));
    // The delete stops at the refused file instead of skipping it: p01 and p02 are gone, p03 to
    // p10 remain. The number is padded to two digits, so 3 gives "p03.png" and 10 gives "p10.png".
    for (int i = 1; i <= 10; ++i) {
        const QString name = S("C:\\Nokia\\Images\\Ten\\p%1.png").arg(i, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(sim->Phone().File(name) != nullptr, i >= 3);
        EXPECT_EQ(files->FindItem(name) != nullptr, i >= 3);
    }
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Ten\\p03.png"));
    EXPECT_FALSE(InTree(*window, "c:\\Nokia\\Images\\Ten\\p01.png"));
    EXPECT_FALSE(QFileInfo::exists(localCopy));
    EXPECT_FALSE(window->Busy);
}

TEST_F(GalleryFolderTreeTest, ANewFolderThatExistsIsReadWhenAsked)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\");
    ASSERT_NE(window, nullptr);
    // The phone has a picture the tree has not listed yet.
    sim->WithPhone([](PhoneDescription &description) {
        PhoneFile file;
        file.path = S("C:\\Nokia\\Images\\Holiday\\new.png");
        file.data = SmallPng(10);
        file.modified = QDateTime(QDate(2008, 4, 1), QTime(9, 0));
        description.files << file;
    });
    // Status 11 says that the name is taken. The window then offers to read the existing folder,
    // and the answer Ok accepts.
    sim->RefuseRequest(AgentRequest::CreateFolder, BE16ToBytes(11));
    boxAnswer = QMessageBox::Ok;
    OnModal([](QDialog &dialog) {
        auto *name = qobject_cast<TNewFolderForm *>(&dialog);
        ASSERT_NE(name, nullptr);
        name->edFolderName()->setText(S("Holiday"));
        dialog.accept();
    });

    RunMenuItem(*window, "NewFolderItem");

    EXPECT_EQ(boxes, QStringList{S("Folder \"C:\\Nokia\\Images\\Holiday\" already exists. Do you wish to read the "
                                   "folder to get it's content?")});
    // The picture was added behind the window's back, so it can be in the tree only if the folder
    // was really read.
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Holiday\\new.png"));
    EXPECT_FALSE(window->Busy);
}

TEST_F(GalleryFolderTreeTest, ANewFolderIsFocused)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\");
    ASSERT_NE(window, nullptr);
    OnModal([](QDialog &dialog) {
        qobject_cast<TNewFolderForm *>(&dialog)->edFolderName()->setText(S("Fresh"));
        dialog.accept();
    });

    RunMenuItem(*window, "NewFolderItem");

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Fresh\\"));
    // Compares the path behind the current row, which shows that the new folder was added to the
    // tree and also given the focus.
    EXPECT_EQ(window->FoldersRows->PathAt(FormControl<QTreeView>(*window, "FoldersTree")->currentIndex()),
              S("C:\\Nokia\\Images\\Fresh\\"));
}

TEST_F(GalleryFolderTreeTest, ARenamedFileKeepsItsExtension)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\beach.png");
    ASSERT_NE(window, nullptr);
    // The name is typed with spaces around it and without an extension: " shore " has to become
    // "shore.png".
    AnswerRename(S(" shore "));

    RunMenuItem(*window, "RenameItem");

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\shore.png"));
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\beach.png"));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\shore.png"));
}

TEST_F(GalleryFolderTreeTest, AnExistingNameIsToldAsAFileOrAFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    const struct
    {
        const char *Path;
        const char *Box;
    } cases[] = {
        {"c:\\Nokia\\Images\\beach.png", "Cannot rename \"beach.png\": A file with the name you specified already "
                                         "exists. Specify a different filename."},
        {"c:\\Nokia\\Images\\Holiday\\", "Cannot rename \"Holiday\": A folder with the name you specified already "
                                         "exists. Specify a different filename."},
    };
    TGalleryForm *window = OpenTreeAt(cases[0].Path);
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        boxes.clear();
        Focus(*window, c.Path);
        // Folders are renamed with the same request as files, so one refusal serves both cases. It
        // is set up again for each pass, and so is the dialog's answer.
        sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(11));
        AnswerRename(S("Snow"));

        RunMenuItem(*window, "RenameItem");

        EXPECT_EQ(boxes, QStringList{S(c.Box)});
        // A refused rename leaves the row under its old path.
        EXPECT_TRUE(InTree(*window, c.Path));
    }
}

TEST_F(GalleryFolderTreeTest, RenamingAFolderThePhoneLacksMakesTheNewOne)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    // Status 1 is taken to mean that the phone does not have the folder. Instead of reporting an
    // error, the window makes a folder with the new name.
    sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(1));
    AnswerRename(S("Trip"));

    RunMenuItem(*window, "RenameItem");

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(S(" | ")).toStdString();
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Trip\\"));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Trip\\"));
}

TEST_F(GalleryFolderTreeTest, PropertiesShowTheNodeAndRenameIt)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    TFileTreeItem *holiday = files->FindItem(S("c:\\Nokia\\Images\\Holiday\\"));
    ASSERT_NE(holiday, nullptr);
    // Worked out before the dialog opens, because the rename at its end takes the old path out of
    // the tree.
    const qint64 size = files->GetTotalSize(holiday, 0, files->CardVolumeId);
    ASSERT_GT(size, 0);
    QStringList shown;
    OnModal([&](QDialog &dialog) {
        auto *properties = qobject_cast<TPropertiesForm *>(&dialog);
        ASSERT_NE(properties, nullptr);
        for (const char *name : {"lbItemType", "lbLocation", "lbItemSize", "lbItemTotalFiles"})
            shown << properties->Value(name)->text();
        // The dialog is more than a display: accepting it with a changed name renames the folder,
        // as the checks after the command show.
        EXPECT_TRUE(properties->edItemName()->isEnabled());
        properties->edItemName()->setText(S("Trip"));
        dialog.accept();
    });

    RunMenuItem(*window, "PropertiesFolderItem");

    EXPECT_EQ(shown, (QStringList{S("Folder"), S("C:\\Nokia\\Images\\Holiday"), GroupDigits(size) + S(" bytes"),
                                  S("2")}));
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Trip\\"));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Trip\\"));

    // A drive's name is its own; a file reads as its type.
    const struct
    {
        const char *Path;
        const char *Type;
        bool NameEnabled;
    } others[] = {{"c:\\", "Mobile Disk", false}, {"c:\\Nokia\\Images\\beach.png", "PNG Image", true}};
    // Both dialogs are rejected, so neither node is changed. The drive's name field must be
    // disabled and the file's enabled.
    for (const auto &other : others) {
        Focus(*window, other.Path);
        OnModal([&](QDialog &dialog) {
            auto *properties = qobject_cast<TPropertiesForm *>(&dialog);
            ASSERT_NE(properties, nullptr);
            EXPECT_EQ(properties->Value("lbItemType")->text(), S(other.Type));
            EXPECT_EQ(properties->edItemName()->isEnabled(), other.NameEnabled);
            dialog.reject();
        });
        RunMenuItem(*window, "PropertiesFolderItem");
    }
}

TEST_F(GalleryFolderTreeTest, AnUnreadPictureIsReadAndAReadOneOpensThePreview)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(RowRead(*window, 0));
    int previews = 0;

    // No dialog is prepared for this first call, since opening an unread row reads the file and
    // stops there. The same call on the row now read opens the preview.
    window->OpenItem(0);
    EXPECT_TRUE(RowRead(*window, 0));

    OnModal([&](QDialog &dialog) {
        // Counts preview windows alone, so another dialog opened by mistake would leave the count
        // at 0.
        previews += qobject_cast<TPreviewForm *>(&dialog) != nullptr;
        dialog.reject();
    });
    window->OpenItem(0);
    EXPECT_EQ(previews, 1);
    // The pointer to the preview must be cleared once the window is closed.
    EXPECT_EQ(window->Steps().Preview(), nullptr);
}

TEST_F(GalleryFolderTreeTest, EnterOnAnUnreadTreeFileReadsIt)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\beach.png");
    ASSERT_NE(window, nullptr);

    // Sent straight to the tree, so the test covers the tree's own key handling and not the menu.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(FormControl<QTreeView>(*window, "FoldersTree"), &enter);

    const TFileTreeItem *beach = files->FindItem(S("c:\\Nokia\\Images\\beach.png"));
    ASSERT_NE(beach, nullptr);
    EXPECT_TRUE(QFileInfo::exists(beach->Entry()->LocalPath));
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryFolderTreeTest, TheInformationLinksReadTheListingThenTheUnreadFiles)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\");
    ASSERT_NE(window, nullptr);
    // Added after the window listed the phone. The order of the two links matters for this file:
    // the first must bring it into the tree before the second can find it among the unread ones.
    sim->WithPhone([](PhoneDescription &description) {
        PhoneFile file;
        file.path = S("C:\\Nokia\\Images\\later.png");
        file.data = SmallPng(30);
        file.modified = QDateTime(QDate(2008, 5, 1), QTime(9, 0));
        description.files << file;
    });
    QLabel *listing = window->Label("lbReadImages");
    QLabel *unread = window->Label("lbReadAllFiles");
    ASSERT_NE(listing, nullptr);
    ASSERT_NE(unread, nullptr);
    EXPECT_FALSE(listing->accessibleName().isEmpty());

    Q_EMIT listing->linkActivated(S("#"));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\later.png"));

    Q_EMIT unread->linkActivated(S("#"));
    // One file is new and lies directly in the images folder, the other was known and lies one
    // level deeper, so the reading has to go down into subfolders.
    for (const char *path : {"c:\\Nokia\\Images\\later.png", "c:\\Nokia\\Images\\Holiday\\Ямал.png"}) {
        const TFileTreeItem *item = files->FindItem(S(path));
        ASSERT_NE(item, nullptr) << path;
        EXPECT_TRUE(QFileInfo::exists(item->Entry()->LocalPath)) << path;
    }
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryFolderTreeTest, AddFilesWritesIntoTheFocusedFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().FilesView(), 0);
    QTemporaryDir local;
    QStringList chosen;
    for (int i = 1; i <= 2; ++i) {
        chosen << local.filePath(QStringLiteral("tree%1.png").arg(i));
        WriteFile(chosen.last(), SmallPng(i * 50));
    }
    // Takes the place of the system's file dialog. The list is captured by reference, so it has to
    // live until the command is over.
    services.FileDialog = [&](QWidget *, const TFileDialogSetup &) { return chosen; };
    boxAnswer = QMessageBox::Ok;

    RunMenuItem(*window, "AddFilesItem");

    EXPECT_EQ(boxes, QStringList{S("2 of 2 images added successfully.")});
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Holiday\\tree1.png"));
    EXPECT_TRUE(InTree(*window, "c:\\Nokia\\Images\\Holiday\\tree2.png"));
}

TEST_F(GalleryFolderTreeTest, UpFromADriveShowsTheKindsNode)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    // The drive is selected in the phone tree below the images node, so one step up leads to the
    // kind and not to another folder.
    TGalleryForm *window = Select(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->CurrentFolder(), nullptr);
    ASSERT_EQ(window->CurrentFolder()->GetKind(), tikDrive);
    ASSERT_TRUE(window->Action("UpButton")->isEnabled());

    window->Action("UpButton")->trigger();

    // Waited for, as the phone tree's focus may move only after the action has returned.
    EXPECT_TRUE(WaitFor([&] { return form->PhoneTree->FocusedNode() == phone->Nodes().ImagesNode; }));
}

TEST_F(GalleryFolderTreeTest, ReadFolderFilesReadsOnlyBelowTheFocusedFolder)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    // An item missing from the file tree counts as not read, so the null pointer is never
    // followed.
    const auto read = [&](const char *path) {
        const TFileTreeItem *item = files->FindItem(S(path));
        return item && QFileInfo::exists(item->Entry()->LocalPath);
    };

    RunMenuItem(*window, "ReadFolderFilesItem");

    EXPECT_TRUE(read("c:\\Nokia\\Images\\Holiday\\ёлка.png"));
    EXPECT_TRUE(read("c:\\Nokia\\Images\\Holiday\\Ямал.png"));
    // This picture lies beside the focused folder and not below it, so it must stay unread.
    EXPECT_FALSE(read("c:\\Nokia\\Images\\beach.png"));
}

TEST_F(GalleryFolderTreeTest, SeveralSelectedNodesGoAfterOneQuestion)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\beach.png");
    ASSERT_NE(window, nullptr);
    const QModelIndex snow = window->FoldersRows->IndexOfPath(S("c:\\Nokia\\Images\\Snow.png"));
    ASSERT_TRUE(snow.isValid());
    // Select without Clear adds the second row to the selection and leaves the focus on the first.
    // The menu command then finds two nodes and asks once for both.
    FormControl<QTreeView>(*window, "FoldersTree")
        ->selectionModel()
        ->select(snow.siblingAtColumn(fcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    boxAnswer = QMessageBox::Yes;

    RunMenuItem(*window, "DeleteItem");

    EXPECT_EQ(boxes, QStringList{S("Are you sure you want to delete 2 items?")});
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\beach.png"));
    EXPECT_FALSE(OnPhone("C:\\Nokia\\Images\\Snow.png"));
    EXPECT_FALSE(InTree(*window, "c:\\Nokia\\Images\\beach.png"));
    // The node before the first deleted one takes the focus.
    EXPECT_TRUE(FormControl<QTreeView>(*window, "FoldersTree")->currentIndex().isValid());
    // The tree paints again once the deletes are over.
    EXPECT_TRUE(FormControl<QTreeView>(*window, "FoldersTree")->updatesEnabled());
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryFolderTreeTest, ADoubleClickOnThePreviewPanelOpensTheFocusedPicture)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // The row is read first, because opening an unread picture would read it and show no preview.
    window->ReadCurrentFile({0});
    ASSERT_TRUE(RowRead(*window, 0));
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setCurrentIndex(window->FilesRows->index(0, gcName));
    int previews = 0;
    OnModal([&](QDialog &dialog) {
        previews += qobject_cast<TPreviewForm *>(&dialog) != nullptr;
        dialog.reject();
    });

    // The panel's signal is sent directly, so the test covers what the window does with it and not
    // the mouse handling.
    Q_EMIT FormControl<TGalleryPreviewPanel>(*window, "PreviewFilePanel")->OpenClicked();

    EXPECT_EQ(previews, 1);
}

TEST_F(GalleryFolderTreeTest, ThePreviewPanelsReadButtonReadsTheFocusedOrTheSelectedFiles)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    QItemSelectionModel *selection = FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectionModel();
    // With one row selected the button reads that row, and its neighbour, row 5, stays unread.
    selection->setCurrentIndex(window->FilesRows->index(4, gcName),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    Q_EMIT FormControl<TGalleryPreviewPanel>(*window, "PreviewFilePanel")->ReadFileClicked();
    EXPECT_TRUE(RowRead(*window, 4));
    EXPECT_FALSE(RowRead(*window, 5));

    // Rows 6 and 7 join row 4 in the selection. Row 5 lies between them and must still be unread,
    // which shows that the selected rows are read and not the range they span.
    selection->select(window->FilesRows->index(6, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(window->FilesRows->index(7, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Q_EMIT FormControl<TGalleryPreviewPanel>(*window, "PreviewFilePanel")->ReadFileClicked();
    EXPECT_TRUE(RowRead(*window, 6));
    EXPECT_TRUE(RowRead(*window, 7));
    EXPECT_FALSE(RowRead(*window, 5));
}

// The phone renames a folder and the cable goes with its answer: after the
// reconnection the tree shows the folder under the name the phone holds,
// with its pictures, not as an empty folder.
TEST_F(GalleryFolderTreeTest, AFolderRenamedWithItsAnswerLostShowsItsPicturesAfterTheReconnection)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTreeAt("c:\\Nokia\\Images\\Holiday\\");
    ASSERT_NE(window, nullptr);
    // The phone carries out the rename and the reply is lost, so the window can only report the
    // failure while the phone already uses the new name.
    sim->DropReplyAt(AgentRequest::RenameFile);
    AnswerRename(S("Trip"));

    RunMenuItem(*window, "RenameItem");

    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(OnPhone("C:\\Nokia\\Images\\Trip\\"));
    StartSim();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }));
    ASSERT_TRUE(sim->WaitForIdle(3000));
    const TFileTreeItem *trip = files->FindItem(S("C:\\Nokia\\Images\\Trip\\"));
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(files->CountFiles(trip, pmkImages, files->CardVolumeId), 2);
    EXPECT_EQ(files->FindItem(S("C:\\Nokia\\Images\\Holiday\\")), nullptr);
    // The window is asked for again after the reconnection, since the one used before may have
    // been replaced.
    TGalleryForm *shown = ActiveGalleryForm();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(WaitFor([&] { return InTree(*shown, "c:\\Nokia\\Images\\Trip\\"); }));
    // The file count is in another column of the folder's row, so its cell is built from the row
    // and the parent of the index found by path.
    EXPECT_EQ(shown->FoldersRows->index(shown->FoldersRows->IndexOfPath(S("c:\\Nokia\\Images\\Trip\\")).row(),
                                        fcTotalFiles,
                                        shown->FoldersRows->IndexOfPath(S("c:\\Nokia\\Images\\Trip\\")).parent())
                  .data()
                  .toString(),
              S("2"));
}

// A folder the window never read the contents of (made here, filled on the
// phone since): its delete question lists it first and counts what it
// holds; when the phone will not list it, the question says that its
// contents are unknown and No is the default.
TEST_F(GalleryFolderTreeTest, TheDeleteQuestionOfAFolderNeverReadReadsItOrSaysItsContentsAreUnknown)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    QList<int> buttons;
    // Replaces the usual box answer in order to record the button flags as well, which tell the
    // default button. It answers No, so the folder is still there for the checks.
    services.MessageBox = [&](QWidget *, int, const QString &text, int shown) {
        boxes << text;
        buttons << shown;
        return int(QMessageBox::No);
    };
    const struct
    {
        const char *Folder;
        bool Refused;
        const char *Question;
    } cases[] = {
        {"Fresh", false,
         "Are you sure you want to delete the folder? Besides the files shown here it holds 1 other file, which is "
         "deleted too."},
        {"Closed", true,
         "Are you sure you want to delete the folder? What it holds could not be read from the phone: every file in "
         "it is deleted too, also those not shown here."},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.Folder);
        int status = 0;
        // The folder is made through the file tree and not through the window's command, so the
        // application knows the folder but has not read what it holds.
        TFileTreeItem *made =
            files->CreateFolder(files->FindItem(S("C:\\Nokia\\Images\\")), S(each.Folder), true, status);
        ASSERT_NE(made, nullptr);
        const QString path = made->GetPath();
        // Stored on the phone directly, unseen by the application. Once the folder is listed,
        // new.png appears in the images' tree and notes.txt is the "1 other file" of the question.
        sim->WithPhone([&](PhoneDescription &p) {
            StoreSimFile(p, path + S("new.png"), SmallPng(40), {});
            StoreSimFile(p, path + S("notes.txt"), QByteArray(100, 't'), {});
        });
        TGalleryForm *window = OpenTreeAt(nullptr);
        ASSERT_NE(window, nullptr);
        // The window did not make the folder, so the tree has to be filled again before Focus can
        // find its row.
        window->FillTreeView();
        Focus(*window, path.toUtf8().constData());
        // The refusal is set up last, so that it meets the listing made for the delete question
        // and not an earlier read.
        if (each.Refused)
            sim->RefuseRequest(AgentRequest::GetDirEntryCount, BE16ToBytes(quint16(-14)), 1, 0);
        boxes.clear();
        buttons.clear();

        RunMenuItem(*window, "DeleteItem");

        // A count of 0 takes the refusal back, so that it cannot reach requests made after this
        // case.
        sim->RefuseRequest(AgentRequest::GetDirEntryCount, {}, 0);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.at(0), S(each.Question));
        // The flag that makes No the default has to be there just when the contents are unknown.
        EXPECT_EQ((buttons.at(0) & SafeDefaultButton) != 0, each.Refused);
        EXPECT_TRUE(OnPhone((path + S("new.png")).toUtf8().constData()));
        // The question's own listing also fills the tree: the picture shows after a good read and
        // is missing after a refused one.
        EXPECT_EQ(InTree(*window, (path + S("new.png")).toUtf8().constData()), !each.Refused);
    }
}
