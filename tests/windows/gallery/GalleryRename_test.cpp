// Renaming a phone file from the gallery window, end to end against the
// simulated agent: the extension kept, the phone's refusals told, the name
// editor only while connected and idle.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "windows/gallery/GalleryTreeEdit.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryThumbs.h"
#include "support/widgets/FormControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds two lookups by file name, one in the window's rows and one in the simulated phone, so that
// a test can compare what the user sees with what the phone holds.
class GalleryRenameTest : public GalleryTransferRig
{
protected:
    // Searches from the top for the exact name, extension and case included, and gives -1 if no
    // row has it. Rows without a file are skipped. The number holds until the rows are sorted or
    // filled again, so tests ask anew after a rename.
    int RowOf(const TGalleryForm &window, const char *name) const
    {
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            if (const TMobileFile *file = window.FilesRows->FileAt(row); file && file->GetName() == S(name))
                return row;
        return -1;
    }
    // Asks the simulator's own files, not the window's tree, so a name changed merely on the
    // computer does not pass. The folder is fixed to the one with the ten images.
    bool OnPhone(const char *name) const
    {
        return sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\") + S(name)) != nullptr;
    }
};

} // namespace

// Each table row renames a different file in the same window, so one row's outcome does not spoil
// the start of the next.
TEST_F(GalleryRenameTest, RenamesKeepingTheExtensionOrTellWhyNot)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // The old extension is added to whatever was typed, even if that has one: "c.jpg" becomes
    // "c.jpg.png" and "d.PNG" becomes "d.PNG.png". For a refused rename the result is the old
    // name, so the same checks prove that nothing changed.
    const struct
    {
        const char *oldName;
        const char *newName;
        int refusal; // the phone's status, 0 none
        const char *result;
        const char *box;
    } rows[] = {
        {"p01.png", "b", 0, "b.png", ""},
        {"p02.png", "c.jpg", 0, "c.jpg.png", ""},
        {"p03.png", "d.PNG", 0, "d.PNG.png", ""},
        {"p04.png", "e", 11, "p04.png",
         "Cannot rename \"p04.png\": A file with the name you specified already exists. Specify a different "
         "filename."},
        {"p05.png", "f", 28, "p05.png",
         "A filename cannot contain any of the following characters: \\ / : * ? \" < > |"},
        {"p06.png", "g", 255, "p06.png", "Cannot rename \"p06.png\": Unknown error."},
        // The phone's own reason.
        {"p07.png", "h", -14, "p07.png", "Cannot rename \"p07.png\": The file locked or already in use."},
    };
    for (const auto &row : rows) {
        // Messages pile up over the test; without this a row would be compared with the boxes of
        // the rows before it.
        boxes.clear();
        // Any value but 0 sets up a refusal, -14 included; the cast turns that one into the
        // unsigned 0xFFFFFFF2 before it is made into bytes.
        if (row.refusal)
            sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint32(row.refusal)));
        // Looked up on each pass, because a rename before it may have moved the rows.
        const int at = RowOf(*window, row.oldName);
        ASSERT_GE(at, 0) << row.oldName;

        window->RenamePhoneItem(window->FilesRows->ItemAt(at), S(row.newName));

        EXPECT_GE(RowOf(*window, row.result), 0) << row.oldName;
        EXPECT_TRUE(OnPhone(row.result)) << row.oldName;
        // A row without box text expects an empty list. A list holding one empty string would be a
        // different value and would not match.
        EXPECT_EQ(boxes, row.box[0] ? QStringList{S(row.box)} : QStringList()) << row.oldName;
        // The window has to be free again after a refusal as well as after a success, or the next
        // rename could not start.
        EXPECT_FALSE(window->Busy);
    }
}

// The phone no longer has the file (deleted on the phone since the folder
// was read): its "not found" is told, and the file leaves the tree and the
// grid rather than stay under a name the phone does not know.
TEST_F(GalleryRenameTest, ARenameOfAFileThePhoneNoLongerHasIsTold)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const int at = RowOf(*window, "p09.png");
    ASSERT_GE(at, 0);
    // The file is taken out of the simulator's data directly, so the window still lists it. The
    // backslash in the suffix makes the whole file name match, not just its end.
    sim->WithPhone([](PhoneDescription &phone) {
        phone.files.removeIf([](const PhoneFile &file) { return file.path.endsWith(S("\\p09.png")); });
    });

    window->RenamePhoneItem(window->FilesRows->ItemAt(at), S("m"));

    EXPECT_EQ(boxes, QStringList{S("Cannot rename \"p09.png\": the phone no longer has this file.")});
    // Neither name may stay in the grid: the old one is gone from the phone, and "m.png" never
    // came to be.
    EXPECT_EQ(RowOf(*window, "p09.png"), -1);
    EXPECT_EQ(RowOf(*window, "m.png"), -1);
    EXPECT_EQ(files->FindItem(S("C:\\Nokia\\Images\\Ten\\p09.png")), nullptr);
    EXPECT_FALSE(window->Busy);
}

// The phone renames the file and the cable goes with its answer: the user
// reads that it may be renamed, and the next connection shows the folder as
// the phone holds it.
TEST_F(GalleryRenameTest, ARenameWhoseAnswerTheLinkTookIsToldAsMaybeDoneAndReadAgain)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const int at = RowOf(*window, "p08.png");
    ASSERT_GE(at, 0);
    // Set just before the rename, so that the lost answer belongs to this request.
    sim->DropReplyAt(AgentRequest::RenameFile);

    window->RenamePhoneItem(window->FilesRows->ItemAt(at), S("k"));

    EXPECT_EQ(boxes, QStringList{S("Connection lost. \"p08.png\" may have been renamed to \"k.png\".\n"
                                   "The phone's answer was lost; the folder is read again at the next connection.")});
    // The phone did carry out the rename; what was lost is the answer. That is why the message
    // says "may have been renamed" and not that it failed.
    EXPECT_TRUE(OnPhone("k.png"));
    StartSim();
    ASSERT_FALSE(HasFatalFailure());
    // The test does not call Connect() a second time; it waits for the program to find the
    // restarted simulator by itself.
    ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }));
    // The connection is reported before the folder need be read again, so the tree is checked once
    // the requests have stopped.
    ASSERT_TRUE(sim->WaitForIdle(3000));
    EXPECT_NE(files->FindItem(S("C:\\Nokia\\Images\\Ten\\k.png")), nullptr);
    EXPECT_EQ(files->FindItem(S("C:\\Nokia\\Images\\Ten\\p08.png")), nullptr);
    // The grid shows the name the phone holds.
    TGalleryForm *shown = ActiveGalleryForm();
    ASSERT_NE(shown, nullptr);
    // The grid may be filled later than the tree, so the new name is waited for and not checked at
    // once.
    EXPECT_TRUE(WaitFor([&] { return RowOf(*shown, "k.png") >= 0; }));
    EXPECT_EQ(RowOf(*shown, "p08.png"), -1);
    // Still ten rows: the new name replaces the old one. Were both kept, there would be eleven.
    EXPECT_EQ(shown->FilesRows->RowCount(), 10);
}

// Uses one request count as the measure: it stays the same while busy, grows by one when idle, and
// stays there after the hang-up.
TEST_F(GalleryRenameTest, TheNameEditorRenamesOnlyWhileConnectedAndIdle)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    // Leads the name editor's result to the real phone rename, so that an accepted edit shows up
    // as a request in the simulator.
    window->RenameItem = [window](TFileTreeItem *item, const QString &name) { window->RenamePhoneItem(item, name); };
    const qsizetype renames = RequestsOf(AgentRequest::RenameFile);

    // Set by hand to look like a running transfer, and cleared before the next edit, which has to
    // go through.
    window->Busy = true;
    TGalleryTreeEdit(window, FormControl<TGalleryFilesGrid>(*window, "FilesGrid"),
                     window->FilesRows->index(RowOf(*window, "p07.png"), gcName))
        .SetValue(S("busy"));
    window->Busy = false;
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames);

    TGalleryTreeEdit(window, FormControl<TGalleryFilesGrid>(*window, "FilesGrid"),
                     window->FilesRows->index(RowOf(*window, "p07.png"), gcName))
        .SetValue(S("idle"));
    // Exactly one more than at the start, so the name typed while busy was dropped and not kept
    // for later.
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames + 1);
    EXPECT_TRUE(OnPhone("idle.png"));
    EXPECT_GE(RowOf(*window, "idle.png"), 0);

    sim->HangUpNow();
    // The hang-up is noticed with a delay. An edit made before that would still meet a window that
    // believes it is connected.
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }, 5000));
    TGalleryTreeEdit(window, FormControl<TGalleryFilesGrid>(*window, "FilesGrid"),
                     window->FilesRows->index(RowOf(*window, "p08.png"), gcName))
        .SetValue(S("gone"));
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames + 1);
}

// F2 opens the name's editor in the grid and the caption's in the list; the
// list renames on Return and shows what was typed.
TEST_F(GalleryRenameTest, F2EditsTheNameInTheGridAndTheCaptionInTheList)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const int p03 = RowOf(*window, "p03.png");
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setCurrentIndex(window->FilesRows->index(p03, gcName));
    // The event can live on the stack because sendEvent() delivers it before returning and does
    // not take it over. The same object is sent again to the list further down.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), &f2);
    EXPECT_TRUE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->Editing());
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setFocus();
    QKeyEvent escapeFirst(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // focusWidget() is null while no window of the program has the keyboard focus, so the key is
    // sent only if there is a receiver.
    if (QWidget *editor = QApplication::focusWidget())
        QCoreApplication::sendEvent(editor, &escapeFirst);
    // An editor left open here would make the Enter check below pass without Enter having done
    // anything.
    ASSERT_FALSE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->Editing());
    // Enter on the name edits it too.
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setCurrentIndex(window->FilesRows->index(p03, gcName));
    QKeyEvent enterName(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), &enterName);
    EXPECT_TRUE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->Editing());
    FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    if (QWidget *editor = QApplication::focusWidget())
        QCoreApplication::sendEvent(editor, &escape);

    // Switches from the grid to the list. Both take indexes of the same FilesRows model, so a row
    // number found by RowOf() serves either view.
    window->Views().SwitchFilesView();
    ASSERT_EQ(window->Views().FilesView(), 1);
    const int p04 = RowOf(*window, "p04.png");
    FormControl<TGalleryThumbsList>(*window, "ThumbsList")->setCurrentIndex(window->FilesRows->index(p04, gcName));
    QCoreApplication::sendEvent(FormControl<TGalleryThumbsList>(*window, "ThumbsList"), &f2);
    QLineEdit *caption = FormControl<TGalleryThumbsList>(*window, "ThumbsList")->CaptionEditor();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Editing());
    // The caption editor starts with the full name, extension included, though the user may type a
    // name without one.
    EXPECT_EQ(caption->text(), S("p04.png"));
    caption->setText(S("shore"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &enter);

    EXPECT_FALSE(FormControl<TGalleryThumbsList>(*window, "ThumbsList")->Editing());
    EXPECT_TRUE(OnPhone("shore.png"));
    // The file has a new name and perhaps a new place, so the row is looked up again under
    // "shore.png".
    const int renamed = RowOf(*window, "shore.png");
    ASSERT_GE(renamed, 0);
    // The caption keeps the text as typed, "shore", while the file's name in the tree and on the
    // phone is "shore.png".
    EXPECT_EQ(window->FilesRows->index(renamed, gcName).data(TGalleryFilesModel::CaptionRole).toString(), S("shore"));
}

// Calls the list's edit handlers directly, without opening an editor, and compares the request
// count once at the end, so it covers both cases.
TEST_F(GalleryRenameTest, AnEmptyCaptionOrAReadOnlyFileRenamesNothing)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    window->Views().SwitchFilesView();
    const qsizetype renames = RequestsOf(AgentRequest::RenameFile);
    // A plain model index is enough here, because neither step may rename or move a row.
    const QModelIndex p05 = window->FilesRows->index(RowOf(*window, "p05.png"), gcName);

    window->ThumbsListEdited(p05, QString());
    // An empty caption is not stored; the item shows its file name again.
    EXPECT_EQ(p05.data(TGalleryFilesModel::CaptionRole).toString(), S("p05.png"));

    // The flag is set on the tree's entry itself, which is where the edit handler has to find it.
    window->FilesRows->ItemAt(p05.row())->Entry()->IsReadOnly = true;
    EXPECT_FALSE(window->ThumbsListEditing(p05));
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames);
}

// The grid in name order takes the renamed row to its new place, focused;
// a read-only file offers no editor.
TEST_F(GalleryRenameTest, TheRenamedRowMovesToItsPlaceAndKeepsTheFocus)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FileList->SortColumn(), gcName);
    const int first = RowOf(*window, "p01.png");
    // The starting order may be ascending or descending, so p01 is either the first of the ten
    // rows or the last.
    ASSERT_TRUE(first == 0 || first == 9) << first;

    TGalleryTreeEdit(window, FormControl<TGalleryFilesGrid>(*window, "FilesGrid"),
                     window->FilesRows->index(first, gcName))
        .SetValue(S("zz"));

    const int renamed = RowOf(*window, "zz.png");
    // "zz.png" sorts after all the p names, so the row goes to the opposite end: from 0 to 9 in
    // ascending order, from 9 to 0 in descending order.
    EXPECT_EQ(renamed, 9 - first);
    // Focus and selection are checked apart, since a view can move its current row without
    // selecting it.
    EXPECT_EQ(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->currentIndex().row(), renamed);
    EXPECT_TRUE(
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectionModel()->isRowSelected(renamed, QModelIndex()));

    // Looked up after the rename, which has shifted the rows in between.
    window->FilesRows->ItemAt(RowOf(*window, "p05.png"))->Entry()->IsReadOnly = true;
    EXPECT_EQ(TGalleryTreeEdit(window, FormControl<TGalleryFilesGrid>(*window, "FilesGrid"),
                               window->FilesRows->index(RowOf(*window, "p05.png"), gcName))
                  .GetEditorClass(),
              TEditorClass::None);
}

// A click or a double click in the list while a caption is typed, on the
// edited item's picture or on another item, leaves the editor open on the
// focused item and opens nothing; only Return stores the caption.
TEST_F(GalleryRenameTest, AClickInTheListKeepsTheCaptionEditorOpen)
{
    TGalleryForm *window = OpenTenAsThumbnails();
    ASSERT_NE(window, nullptr);
    TGalleryThumbsList *list = FormControl<TGalleryThumbsList>(*window, "ThumbsList");
    // Persistent indexes go on pointing at their items if rows move, so the clicks below hit the
    // intended pictures.
    const QPersistentModelIndex edited = window->FilesRows->index(RowOf(*window, "p04.png"), gcName);
    const QPersistentModelIndex other = window->FilesRows->index(RowOf(*window, "p02.png"), gcName);
    // A click outside the visible part would hit no item, and the test would pass without having
    // tried anything.
    ASSERT_TRUE(list->viewport()->rect().contains(list->visualRect(other).center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(edited).center());
    ASSERT_EQ(list->currentIndex(), QModelIndex(edited));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &f2);
    QLineEdit *caption = list->CaptionEditor();
    ASSERT_NE(caption, nullptr);
    // Each round below demands that the caption still has the focus, so it must have arrived
    // before the first click.
    ASSERT_TRUE(WaitFor([&] { return caption->hasFocus(); }));
    QTest::keyClicks(caption, QStringLiteral("shore"));
    // Counted before the clicks, so that a rename set off by a click, and not by Return, would
    // show.
    const qsizetype renames = RequestsOf(AgentRequest::RenameFile);
    // Records double clicks the list reports; its count has to stay 0, since such a signal would
    // open the item.
    QSignalSpy opens(list, &QAbstractItemView::doubleClicked);

    // Four clicks on the same open editor: single, then double, each on the edited item and on
    // another one.
    const struct
    {
        QPersistentModelIndex item;
        bool twice;
    } clicks[] = {{edited, false}, {other, false}, {edited, true}, {other, true}};
    for (const auto &click : clicks) {
        const QPoint at = list->visualRect(click.item).center();
        if (click.twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // The same pointer means the editor stayed, and was not closed and replaced by a new one.
        // Text, focus, current item and selection are checked on every round, because a click
        // could disturb one and spare the others.
        EXPECT_EQ(list->CaptionEditor(), caption) << click.item.row() << click.twice;
        EXPECT_TRUE(caption->hasFocus());
        EXPECT_EQ(caption->text(), S("shore"));
        EXPECT_EQ(list->currentIndex(), QModelIndex(edited)) << click.item.row() << click.twice;
        EXPECT_EQ(list->selectionModel()->selectedIndexes(), QModelIndexList{edited});
    }
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames);
    EXPECT_EQ(opens.count(), 0);

    // The clicks must not have spoiled the editor: Return still stores the text typed before them.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(caption, &enter);
    EXPECT_FALSE(list->Editing());
    EXPECT_TRUE(OnPhone("shore.png"));
}

// Esc, or Return on a blank name, in the grid's name editor sorts the rows
// again by the name column and selects the focused row again.
TEST_F(GalleryRenameTest, ACancelledNameEditSortsAgainAndSelectsTheFocusedRow)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->FileList->SortColumn(), gcName);
    // Direction 0 is ascending: the end of the test expects p01 in row 0.
    ASSERT_EQ(window->FileList->SortDirection(), 0);
    // Escape drops the edit as it is. Return alone would accept the unchanged name, so that case
    // clears the text first.
    const struct
    {
        Qt::Key key;
        bool blank;
    } cancels[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
    for (const auto &cancel : cancels) {
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
            ->setCurrentIndex(window->FilesRows->index(RowOf(*window, "p03.png"), gcName));
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QCoreApplication::sendEvent(FormControl<TGalleryFilesGrid>(*window, "FilesGrid"), &f2);
        // The editor is the widget the grid holds at its current cell. The cast gives null if
        // there is none or it is no line edit, which the next check reports.
        auto *editor = qobject_cast<QLineEdit *>(
            FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
                ->indexWidget(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->currentIndex()));
        ASSERT_NE(editor, nullptr) << cancel.key;
        if (cancel.blank)
            editor->clear();
        // Meanwhile the rows came out of order and the selection went.
        window->FilesRows->sort(gcName, Qt::DescendingOrder);
        // After the descending sort p01 is in row 9 and p03 in row 7, with nothing selected, so
        // the checks below cannot pass on the state from before the edit.
        FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->selectionModel()->clearSelection();

        QKeyEvent key(QEvent::KeyPress, cancel.key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &key);

        ASSERT_FALSE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->Editing()) << cancel.key;
        // Ascending order is back, with p01 in row 0 and p03 in row 2.
        EXPECT_EQ(RowOf(*window, "p01.png"), 0) << cancel.key;
        const int focused = FormControl<TGalleryFilesGrid>(*window, "FilesGrid")->currentIndex().row();
        // The focus follows the file, not the row number it had while the order was reversed.
        EXPECT_EQ(focused, RowOf(*window, "p03.png")) << cancel.key;
        EXPECT_TRUE(FormControl<TGalleryFilesGrid>(*window, "FilesGrid")
                        ->selectionModel()
                        ->isRowSelected(focused, QModelIndex()))
            << cancel.key;
    }
    // Checked after both rounds: neither Escape nor a blank name renamed the file.
    EXPECT_TRUE(OnPhone("p03.png"));
}
