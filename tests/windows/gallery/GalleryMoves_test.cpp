// Moving gallery files between phone folders, end to end against the
// simulated agent: the replace question, Yes to All and Cancel, the rows
// that follow, and the drag and drop rules.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "link/phone/FileManager.h"
#include "services/files/n7650files.h"
#include "shell/PhoneTree.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GallerySection.h"
#include "windows/gallery/ReplaceForm.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"

#include <QPushButton>
#include <QTreeView>

namespace {

// The tests drive the window's move methods and then compare three views: the simulator's own
// files through PhoneContent, the grid's rows through RowNames or RowCount, and the program's tree
// through `files`. Replace questions are answered by a hook and not by a dialog, except where a
// test clears the hook.
class GalleryMovesTest : public GalleryTransferRig
{
protected:
    // The ten pictures shown; "Other" holds p01 to p03 of its own, "Ten\Sub"
    // is empty.
    TGalleryForm *OpenTenWithOther()
    {
        Connect([](PhoneDescription &phone) {
            for (int i = 1; i <= 3; ++i) {
                PhoneFile file;
                // The number is padded to two digits, so i = 1 gives p01.png, the same name as a
                // picture in Ten. p04 to p10 have no namesake here and move without a clash.
                file.path = S("C:\\Nokia\\Images\\Other\\p%1.png").arg(i, 2, 10, QLatin1Char('0'));
                // The text differs from the picture bytes, so a later look at the content tells
                // which of two files of one name survived.
                file.data = "other " + QByteArray::number(i);
                phone.files << file;
            }
            PhoneFile sub;
            sub.path = S("C:\\Nokia\\Images\\Ten\\Sub\\");
            phone.files << sub;
        });
        // A fatal assertion inside Connect leaves only Connect, so the failure has to be looked up
        // here. The null result then stops the calling test at its own ASSERT_NE.
        if (HasFatalFailure())
            return nullptr;
        TGalleryForm *window = Select(ImagesFolderNode("Ten"));
        if (window)
            window->AskReplaceHook = [this](const QString &, const QString &moved, bool single) {
                // QFileInfo splits at forward slashes on each platform, but at backslashes only on
                // Windows. With the phone's separators turned first, "C:\Nokia\Images\Ten\p01.png"
                // is recorded as "p01.png" everywhere.
                asked << QFileInfo(QString(moved).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
                singles << single;
                // An unplanned question is answered No: nothing is replaced, and the extra name in
                // `asked` gives it away.
                return answers.isEmpty() ? int(raNo) : answers.takeFirst();
            };
        return window;
    }

    // Looks the names up in the program's tree of Ten, in the order given. A missing name fails
    // the test without ending it and is left out, so the list may be shorter than `names` but
    // never holds a null.
    QList<TFileTreeItem *> Items(const QStringList &names) const
    {
        QList<TFileTreeItem *> items;
        for (const QString &name : names) {
            TFileTreeItem *item = files->FindItem(S("C:\\Nokia\\Images\\Ten\\") + name);
            EXPECT_NE(item, nullptr) << name.toStdString();
            if (item)
                items << item;
        }
        return items;
    }

    // The path must end in a backslash, as the tree's folders do in these tests. A folder that is
    // not found fails the expectation and null is still returned.
    TFileTreeItem *Folder(const char *path) const
    {
        TFileTreeItem *folder = files->FindItem(S(path));
        EXPECT_NE(folder, nullptr) << path;
        return folder;
    }

    // Reads what the simulated phone holds, not what the program believes, so it shows whether a
    // move really happened. An absent file gives "(none)", which keeps it apart from an empty
    // file.
    QByteArray PhoneContent(const QString &path) const
    {
        for (const PhoneFile &file : sim->Phone().files)
            if (file.path.compare(path, Qt::CaseInsensitive) == 0)
                return file.Content();
        return "(none)";
    }

    // Takes the part after the last backslash of each row's path, in the grid's order. It tells
    // nothing about the folder, so a test that cares where a row now lies compares the whole Path.
    QStringList RowNames(const TGalleryForm &window) const
    {
        QStringList names;
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            names << window.FilesRows->Row(row)->Path.section(QLatin1Char('\\'), -1);
        return names;
    }

    // Moves "Sunset.png" of the pictures' folder onto the card's own file
    // of that name after the user agreed, `arm` making a step fail: the
    // user reads `box`, the source stays, the card holds `onCard` and no
    // set-aside file.
    void MoveSunsetOntoTheCardsFailing(const std::function<void(PhoneSim &)> &arm, const QByteArray &onCard,
                                       const QString &box)
    {
        const QString source = S("C:\\Nokia\\Images\\Ten\\Sunset.png");
        const QString cardFile = S("E:\\Images\\Sunset.png");
        Connect([&](PhoneDescription &phone) {
            PhoneFile file;
            file.path = source;
            file.data = SmallPng(7);
            // The list takes a copy, so the same variable can be refilled for the card's file
            // without changing the source just added.
            phone.files << file;
            file.path = cardFile;
            file.data = "card's own";
            phone.files << file;
        });
        ASSERT_FALSE(HasFatalFailure());
        TGalleryForm *window = Select(ImagesFolderNode("Ten"));
        ASSERT_NE(window, nullptr);
        // This replaces any recording hook: the helper needs only the consent, and its callers
        // judge the outcome by the boxes and the files.
        window->AskReplaceHook = [](const QString &, const QString &, bool) { return int(raYes); };
        // The failure is armed after connecting and opening the folder, so that it meets a request
        // of the move and not one of the set-up.
        arm(*sim);

        window->MoveFilesToFolder(Items({S("Sunset.png")}), Folder("E:\\Images\\"));

        // The whole list is compared, so a second box would fail the test as surely as a wrong
        // text.
        EXPECT_EQ(boxes, QStringList{box});
        EXPECT_EQ(PhoneContent(source), SmallPng(7));
        EXPECT_EQ(PhoneContent(cardFile), onCard);
        // A replacing move may park the old file under this name. After a failure it must be gone
        // again, whether the old content was put back or the new one took its place.
        EXPECT_EQ(PhoneContent(TFileManager::SetAsideName(cardFile)), QByteArray("(none)"));
        EXPECT_TRUE(RowNames(*window).contains(S("Sunset.png")));
        EXPECT_NE(files->FindItem(source), nullptr);
        // The busy count has to return to zero on the failing path too, or the main form would go
        // on showing work that has ended.
        EXPECT_EQ(form->BusyCount(), 0);
    }

    // Moves "Sunset.png" of the pictures' folder onto the card's own file
    // of that name after the user agreed, the cable going with the copy
    // (`arm`): the box says the card's file may have been copied over, the
    // source stays, and the next connection settles the card's file to
    // `onCard` and reads its folder again, so the tree shows what it holds.
    void MoveSunsetOntoTheCardCutAtTheCopy(const std::function<void(PhoneSim &)> &arm, const QByteArray &onCard)
    {
        const QString source = S("C:\\Nokia\\Images\\Ten\\Sunset.png");
        const QString cardFile = S("E:\\Images\\Sunset.png");
        Connect([&](PhoneDescription &phone) {
            PhoneFile file;
            file.path = source;
            file.data = SmallPng(7);
            phone.files << file;
            file.path = cardFile;
            file.data = "card's own";
            phone.files << file;
        });
        ASSERT_FALSE(HasFatalFailure());
        TGalleryForm *window = Select(ImagesFolderNode("Ten"));
        ASSERT_NE(window, nullptr);
        window->AskReplaceHook = [](const QString &, const QString &, bool) { return int(raYes); };
        arm(*sim);

        window->MoveFilesToFolder(Items({S("Sunset.png")}), Folder("E:\\Images\\"));

        // All three sentences come in one box, joined by line breaks. The program cannot know
        // whether the copy ran, so the wording is the same for both callers.
        EXPECT_EQ(boxes, QStringList{S("Connection lost. The files not moved stay where they were.\n"
                                       "Connection lost. \"Sunset.png\" may have been copied over the file of that "
                                       "name in \"E:\\Images\\\"; it stays where it was.\n"
                                       "The phone's answer was lost; the folder is read again at the next "
                                       "connection.")});
        EXPECT_EQ(PhoneContent(source), SmallPng(7));
        EXPECT_EQ(form->BusyCount(), 0);

        // The link is gone after the cut, so the simulator is started again and the program has to
        // find the same phone by its IMEI.
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }));
        // Being connected is not enough: settling the card's file and reading its folder take
        // further requests, so the checks wait until these have run out.
        ASSERT_TRUE(sim->WaitForIdle(3000));
        EXPECT_EQ(PhoneContent(cardFile), onCard);
        EXPECT_EQ(PhoneContent(TFileManager::SetAsideName(cardFile)), QByteArray("(none)"));
        const TFileTreeItem *shown = files->FindItem(cardFile);
        ASSERT_NE(shown, nullptr);
        // The size shows which content the tree knows: 10 bytes for "card's own", otherwise the
        // length of the picture. An entry left from before the cut would fail where the copy had
        // gone through.
        EXPECT_EQ(shown->Entry()->Size, quint64(onCard.size()));
        EXPECT_NE(files->FindItem(source), nullptr);
    }

    // Names in the order in which the questions came, so a test can check both which files were
    // asked about and that no other was.
    QStringList asked;
    // The hook's third argument, one per question: true when a single file is moved, false when
    // several are.
    QList<bool> singles;
    // Used up from the front, one per question. A test must fill it before it starts the move.
    QList<int> answers;
};

} // namespace

TEST_F(GalleryMovesTest, OneFileOntoItsNameAsksWithOnlyYesAndNo)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    // Without the hook the real question dialog opens, which is the only way to see its buttons.
    window->AskReplaceHook = {};
    QStringList shownButtons;
    // The handler has to be in place before the move, because the move does not return while the
    // dialog is open. Visibility is read inside it for the same reason: once the dialog closes, no
    // button counts as visible.
    OnModal([&](QDialog &dialog) {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->isVisible())
                shownButtons << button->objectName();
        dialog.done(raYes);
    });

    window->MoveFilesToFolder(Items({S("p01.png")}), Folder("C:\\Nokia\\Images\\Other\\"));

    // findChildren gives the buttons in the order of the object tree, which is of no interest
    // here, so the names are sorted before they are compared.
    shownButtons.sort();
    EXPECT_EQ(shownButtons, (QStringList{S("btnNo"), S("btnYes")}));
    // The pictures of Ten are told apart by their number times 20: p01 holds SmallPng(20), p04
    // SmallPng(80). Finding 20 in Other proves that the moved file replaced "other 1".
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p01.png")), SmallPng(20));
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Ten\\p01.png")), QByteArray("(none)"));
    EXPECT_FALSE(RowNames(*window).contains(S("p01.png")));
    EXPECT_EQ(window->FilesRows->RowCount(), 9);
    EXPECT_FALSE(window->Busy);
    EXPECT_EQ(form->BusyCount(), 0);
}

TEST_F(GalleryMovesTest, AReplacingMoveToAFullCardIsToldAndKeepsTheCardsFile)
{
    // The code travels as two big-endian bytes, so -26 is sent as 0xFFE6 and has to be read back
    // as a signed number to give this text. The copy is refused, so the card must still hold its
    // own file.
    MoveSunsetOntoTheCardsFailing([](PhoneSim &sim) { sim.RefuseRequest(AgentRequest::CopyFile, BE16ToBytes(quint16(-26))); },
                                  "card's own", S("Cannot move \"Sunset.png\": There is not enough space on drive \"E:\"."));
}

TEST_F(GalleryMovesTest, AReplacingMoveWhoseSourceStaysSaysSo)
{
    // The old card file's delete comes first, then the source's.
    MoveSunsetOntoTheCardsFailing(
        [](PhoneSim &sim) { sim.RefuseRequest(AgentRequest::DeleteFile, BE16ToBytes(quint16(-14)), 2); }, SmallPng(7),
        S("\"Sunset.png\" was copied to \"E:\\Images\\\", but stays where it was: The file locked or already in "
          "use."));
}

// Across drives the phone copies, then deletes the source; the cable goes
// with the delete's answer. The source may be gone: it is never told as
// staying (a user who believes it would delete the only copy), and the next
// connection shows its folder as the phone holds it.
TEST_F(GalleryMovesTest, AMoveWhoseSourceDeleteLostItsAnswerIsNotToldAsStaying)
{
    const QString source = S("C:\\Nokia\\Images\\Ten\\Sunset.png");
    // The card has no Sunset.png here, so there is no replace question and no old card file to
    // delete. The first delete request is therefore the one for the source.
    Connect([&](PhoneDescription &phone) {
        PhoneFile file;
        file.path = source;
        file.data = SmallPng(7);
        phone.files << file;
    });
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = Select(ImagesFolderNode("Ten"));
    ASSERT_NE(window, nullptr);
    sim->DropReplyAt(AgentRequest::DeleteFile);

    window->MoveFilesToFolder(Items({S("Sunset.png")}), Folder("E:\\Images\\"));

    EXPECT_EQ(boxes, QStringList{S("Connection lost. The files not moved stay where they were.\n"
                                   "\"Sunset.png\" was copied to \"E:\\Images\\\" and may have been deleted where "
                                   "it was.\n"
                                   "The phone's answer was lost; the folder is read again at the next connection.")});
    // The simulator carried the delete out and dropped only its answer, so the card now has the
    // only copy.
    EXPECT_EQ(PhoneContent(source), QByteArray("(none)"));
    EXPECT_EQ(PhoneContent(S("E:\\Images\\Sunset.png")), SmallPng(7));
    EXPECT_EQ(form->BusyCount(), 0);
    StartSim();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }));
    ASSERT_TRUE(sim->WaitForIdle(3000));
    // Before the new connection the program could only guess. The folder read again must take the
    // source out of the tree.
    EXPECT_EQ(files->FindItem(source), nullptr);
}

// Whether or not the copy reached the phone, the user is told the card's
// file may have been copied over, never only that the files not moved stay.
TEST_F(GalleryMovesTest, AReplacingMoveWhoseCopyLostItsAnswerIsToldAsMayHaveBeenCopiedOver)
{
    // The request is carried out and only its answer is lost, so the card ends with the moved
    // picture.
    MoveSunsetOntoTheCardCutAtTheCopy([](PhoneSim &sim) { sim.DropReplyAt(AgentRequest::CopyFile); }, SmallPng(7));
}

TEST_F(GalleryMovesTest, AReplacingMoveWhoseCopyNeverReachedThePhoneIsToldTheSame)
{
    // Here the link breaks before the copy is carried out, so the next connection must leave the
    // card with its own ten bytes. The user reads the same text, as both cases look alike from the
    // computer.
    MoveSunsetOntoTheCardCutAtTheCopy([](PhoneSim &sim) { sim.HangUpAt(AgentRequest::CopyFile); }, "card's own");
}

TEST_F(GalleryMovesTest, AFileDroppedOntoItsOwnFolderStaysWithoutAQuestion)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    // Drops what connecting and opening the window sent, so the loop below judges the requests of
    // this move alone.
    sim->ClearRequests();

    window->MoveFilesToFolder(Items({S("p01.png")}), Folder("C:\\Nokia\\Images\\Ten\\"));

    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Ten\\p01.png")), SmallPng(20));
    // An unchanged file is not proof enough, since renaming it onto itself would look the same.
    // The requests show that the phone was not asked at all.
    for (const SimFrame &request : sim->Requests())
        EXPECT_TRUE(request.Request() != AgentRequest::RenameFile && request.Request() != AgentRequest::MoveFile);
    EXPECT_TRUE(RowNames(*window).contains(S("p01.png")));
}

TEST_F(GalleryMovesTest, YesToAllReplacesTheRestWithoutAsking)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    // One answer for three clashes, p01 to p03. A second question would find the list empty, get
    // No and leave "other 2" in place.
    answers = {raYesToAll};

    window->MoveFilesToFolder(Items({S("p01.png"), S("p02.png"), S("p03.png"), S("p04.png")}),
                              Folder("C:\\Nokia\\Images\\Other\\"));

    EXPECT_EQ(asked, QStringList{S("p01.png")});
    EXPECT_EQ(singles, QList<bool>{false});
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p%1.png").arg(i, 2, 10, QLatin1Char('0'))),
                  SmallPng(i * 20))
            << i;
    // Ten rows less the four moved files, p04 among them, which had no clash.
    EXPECT_EQ(window->FilesRows->RowCount(), 6);
}

TEST_F(GalleryMovesTest, NoSkipsAFileAndCancelEndsTheMove)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    // No goes to p01 and Cancel to p02. p03 would clash as well but is not reached, and p04, which
    // could move freely, shows that Cancel ends the whole move and not just one file.
    answers = {raNo, raCancel};

    // This test enters through the thumbnails' method, so the same rules are checked for that
    // view.
    window->MoveThumbsToFolder(Items({S("p01.png"), S("p02.png"), S("p03.png"), S("p04.png")}),
                               Folder("C:\\Nokia\\Images\\Other\\"));

    EXPECT_EQ(asked, (QStringList{S("p01.png"), S("p02.png")}));
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p01.png")), QByteArray("other 1"));
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p02.png")), QByteArray("other 2"));
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Ten\\p04.png")), SmallPng(80));
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
    EXPECT_FALSE(window->Busy);
}

TEST_F(GalleryMovesTest, ThePhoneTreeTakesTheGridsSelectedFilesOntoAFolder)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    TTreeNode *other = Child(ImagesFolderNode(nullptr), "Other");
    ASSERT_NE(other, nullptr);
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->clearSelection();
    // Rows count from zero, so 5 and 6 are p06 and p07, whose contents are SmallPng(120) and
    // SmallPng(140).
    for (int row : {5, 6})
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
            ->selectionModel()
            ->select(window->FilesRows->index(row, gcName), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    TPhoneTree *tree = form->PhoneTree;
    // Both results start at the refusing value, so the check passes only if the handler sets them
    // itself.
    int effect = TPhoneTree::deNone;
    bool accept = false;

    tree->PhoneTreeDragOver(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), ssLeft, other, TPhoneTree::dmOnNode,
                            effect, accept);
    ASSERT_TRUE(accept);
    EXPECT_EQ(effect, TPhoneTree::deMove);
    tree->PhoneTreeDragDrop(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), ssLeft, other, TPhoneTree::dmOnNode,
                            TPhoneTree::deMove);

    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p06.png")), SmallPng(120));
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p07.png")), SmallPng(140));
    EXPECT_EQ(window->FilesRows->RowCount(), 8);

    // Nothing goes while the window moves files already.
    accept = false;
    // The flag stands in for a running move. It is put back by hand, since no move will end and
    // clear it.
    window->Busy = true;
    tree->PhoneTreeDragOver(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), ssLeft, other, TPhoneTree::dmOnNode,
                            effect, accept);
    window->Busy = false;
    EXPECT_FALSE(accept);
}

TEST_F(GalleryMovesTest, AClashOnlyThePhoneKnowsIsAskedAboutToo)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);
    // The listing knows no p05 in Other; the phone says the name is taken.
    sim->RefuseRequest(AgentRequest::MoveFile, BE16ToBytes(11));
    // Without this the hook would answer No. After Yes the move is tried again and goes through,
    // as the refusal was armed for one request.
    answers = {raYes};

    window->MoveFilesToFolder(Items({S("p05.png")}), Folder("C:\\Nokia\\Images\\Other\\"));

    EXPECT_EQ(asked, QStringList{S("p05.png")});
    EXPECT_EQ(singles, QList<bool>{true});
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p05.png")), SmallPng(100));
}

TEST_F(GalleryMovesTest, ARowStaysWhenTheShownFolderHoldsTheNewPlace)
{
    TGalleryForm *window = OpenTenWithOther();
    ASSERT_NE(window, nullptr);

    window->MoveFilesToFolder(Items({S("p05.png")}), Folder("C:\\Nokia\\Images\\Ten\\Sub\\"));

    EXPECT_TRUE(asked.isEmpty());
    // The window also lists files of folders below Ten, so the moved file stays in view and the
    // count remains ten. Only its path may change, which is why whole paths are collected next.
    EXPECT_EQ(window->FilesRows->RowCount(), 10);
    QStringList paths;
    for (int row = 0; row < window->FilesRows->RowCount(); ++row)
        paths << window->FilesRows->Row(row)->Path;
    EXPECT_TRUE(paths.contains(S("C:\\Nokia\\Images\\Ten\\Sub\\p05.png"), Qt::CaseInsensitive))
        << paths.join(S(" ")).toStdString();
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Ten\\Sub\\p05.png")), SmallPng(100));
}

TEST_F(GalleryMovesTest, TheFolderTreeMovesItsSelectedFilesOntoADroppedFolder)
{
    // This call only sets up the phone. The test works on the window that the next call returns
    // for the images node, and gives it a hook of its own.
    ASSERT_NE(OpenTenWithOther(), nullptr);
    TGalleryForm *window = Select(phone->Nodes().ImagesNode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Views().Page(), 1);
    window->AskReplaceHook = [this](const QString &, const QString &, bool) {
        asked << S("asked");
        return int(raYes);
    };
    QTreeView *tree = FormControl<QTreeView>(*window, "FoldersTree");
    // The name column: the first one is hidden.
    const auto node = [&](const char *path) {
        // A path lookup gives an index in another column, and a hidden column has no rectangle to
        // aim at. The sibling in the name column has one.
        return window->FoldersRows->IndexOfPath(S(path)).siblingAtColumn(fcName);
    };
    tree->expandAll();
    tree->selectionModel()->select(node("C:\\Nokia\\Images\\Ten\\p07.png"),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QModelIndex other = node("C:\\Nokia\\Images\\Other\\");
    ASSERT_TRUE(other.isValid());
    // The drop handlers take a point, so the target must be expanded, scrolled into view and laid
    // out before its rectangle is read. Reading it earlier could give an empty or outdated place.
    tree->scrollTo(other);
    tree->doItemsLayout();
    const QPoint at = tree->visualRect(other).center();
    // p07 already lies in Ten, so this point is the one that must be refused.
    const QPoint onOwnFolder = tree->visualRect(node("C:\\Nokia\\Images\\Ten\\")).center();

    EXPECT_FALSE(window->FoldersTreeDragOver(onOwnFolder)) << "nothing to move into its own folder";
    ASSERT_TRUE(window->FoldersTreeDragOver(at));
    window->FoldersTreeDragDrop(at);

    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(PhoneContent(S("C:\\Nokia\\Images\\Other\\p07.png")), SmallPng(140));
    EXPECT_TRUE(window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Other\\p07.png")).isValid());
    EXPECT_FALSE(window->FoldersRows->IndexOfPath(S("C:\\Nokia\\Images\\Ten\\p07.png")).isValid());
    EXPECT_FALSE(window->Busy);
}

TEST(GalleryDragRules, NothingIsDroppedIntoRomOrOntoACardThePhoneHasNoLetterFor)
{
    // The item takes over the entry, and the caller keeps the item. The table below holds plain
    // pointers, so `folder` and `file` have to live as long as the loop.
    auto node = [](const QString &path, bool isFolder) {
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->IsFolder = isFolder;
        return TFileTreeItem::CreateFromFile(std::move(entry));
    };
    const auto folder = node(S("E:\\Images\\"), true);
    const auto file = node(S("E:\\Images\\a.jpg"), false);
    // The drive kind is passed on its own and not read from the path: the same E: folder is
    // accepted as phone memory and refused as ROM. The card flag decides only for a memory card. A
    // file or no target is refused whatever the drive.
    const struct
    {
        const TFileTreeItem *target;
        int driveKind;
        bool card;
        bool allowed;
    } cases[] = {
        {folder.get(), dkPhoneMemory, false, true}, {folder.get(), dkROM, true, false},
        {folder.get(), dkMemoryCard, false, false}, {folder.get(), dkMemoryCard, true, true},
        {file.get(), dkPhoneMemory, true, false},   {nullptr, dkPhoneMemory, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GalleryDropTargetAllowed(c.target, c.driveKind, c.card), c.allowed)
            << c.driveKind << " " << c.card;
}

TEST(GalleryDragRules, ADragStartsOnlyOnAWritableFileOfAConnectedPhoneWithoutCtrl)
{
    auto file = [](const QString &path, bool readOnly, bool isFolder = false) {
        auto entry = std::make_unique<TMobileFile>();
        entry->Path = path;
        entry->IsReadOnly = readOnly;
        entry->IsFolder = isFolder;
        return TFileTreeItem::CreateFromFile(std::move(entry));
    };
    const auto writableNode = file(S("C:\\a\\w.png"), false);
    const auto readOnlyNode = file(S("C:\\a\\r.png"), true);
    const auto folderNode = file(S("C:\\a\\"), false, true);
    const TFileTreeItem *writable = writableNode.get();
    const TFileTreeItem *readOnly = readOnlyNode.get();
    const TFileTreeItem *folder = folderNode.get();
    // Makes sure the items are what the table takes them for; otherwise the folder row could be
    // refused for a wrong reason.
    ASSERT_EQ(writable->GetKind(), tikFile);
    ASSERT_EQ(folder->GetKind(), tikFolder);

    // Each refused row differs from the first in one condition: Ctrl held, no connection, a
    // read-only file, a folder, or no item. Shift is no obstacle.
    const struct
    {
        const TFileTreeItem *item;
        bool connected;
        Qt::KeyboardModifiers modifiers;
        bool allowed;
    } cases[] = {
        {writable, true, Qt::NoModifier, true},        {writable, true, Qt::ShiftModifier, true},
        {writable, true, Qt::ControlModifier, false}, {writable, false, Qt::NoModifier, false},
        {readOnly, true, Qt::NoModifier, false},       {folder, true, Qt::NoModifier, false},
        {nullptr, true, Qt::NoModifier, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GalleryDragAllowed(c.item, c.connected, c.modifiers), c.allowed)
            << (c.item ? c.item->GetPath().toStdString() : "none") << " " << c.connected;
}
