// The contacts window's clipboard commands: whole contacts copied and pasted
// back (renamed while the same contact is here), single cell values as text
// or picture, and which paste the paste menu offers.

#include "contacts/model/CallerGroups.h"
#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "OnePhoneWindow.h"
#include "shell/ZDLSClipboards.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActionRules.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "support/shell/CellEditors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
namespace L = FieldLocation;

// A product code no model table knows: the window runs without a model and
// so without length limits.
constexpr const char *UnknownCode = "XX-000";

// Runs the copy and paste commands on the focused cell or the selected rows and reads the outcome
// from the book, the grid or the clipboard. The clipboard belongs to the whole application and not
// to the window, so it is emptied at both ends of a test; otherwise one test could paste what
// another had copied.
class PhonebookClipboardTest : public OnePhoneWindowTest
{
protected:
    void SetUp() override
    {
        OnePhoneWindowTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        // Emptied while the window still exists, so that nothing its commands put there outlives
        // it.
        QGuiApplication::clipboard()->clear();
        OnePhoneWindowTest::TearDown();
    }

    void PrepareBook(T7650Phonebook &book) override
    {
        // Several tests put contacts into group 7, and one fetches the group by its position, 0.
        book.CallerGroupList().NewGroup(7, QStringLiteral("Friends"), true);
    }

    // The contact's row alone selected, focused in the column on the line.
    void FocusCell(const char *first, int tag, int line = 1)
    {
        TPhonebookGridModel *model = window->GridModel();
        const QModelIndex index = model->index(model->VisibleRowOfEntry(Contact(first)), ColumnIndexOfTag(tag));
        ASSERT_TRUE(index.isValid());
        Grid()->SetFocusedLine(line);
        Grid()->SetEditLine(line);
        Grid()->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Called by hand, because Qt reports no change when the cell is already the current one,
        // and a move to another line of the same cell would go unnoticed.
        Grid()->FocusChanged();
        QApplication::processEvents();
    }

    // The first names of every contact held, in the order they were added.
    QStringList FirstNames() const
    {
        QStringList names;
        // Goes through the book and not the grid, so neither sorting nor a filter affects the
        // result.
        for (int i = 0; i < book->Count(); ++i)
            names << book->GetEntry(i)->GetFirstName();
        return names;
    }

    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

    // The open in-place editor.
    QLineEdit *Editor() const
    {
        // Null while no cell is edited, which is how a refused paste is recognised.
        return OpenCellEditor<QLineEdit>(*Grid());
    }

    // The name must be one the table knows, as the action is used without a null test.
    bool Enabled(const char *name) const { return window->Actions().Action(name)->isEnabled(); }
};

TEST_F(PhonebookClipboardTest, APastedDuplicateIsRenamedUntilUniqueOrDroppedAtTheModelsLimit)
{
    // 40 characters: "Copy of " once fits the Nokia limit of 50, twice
    // does not.
    const QByteArray forty = QByteArray(40, 'a');
    const QString first = QString::fromLatin1(forty);
    // Eight characters with the space at the end. The names therefore have 40, 48, 56 and 64
    // characters: the 56 are still accepted under the limit of 50, the 64 are not.
    const QString copy = QStringLiteral("Copy of ");
    const struct
    {
        const char *name;
        const char *productCode;
        // 0 stands for no limit.
        int limit;
        // Includes the original, so four names mean that all three pastes succeeded and three mean
        // that one was dropped.
        QStringList afterThreePastes;
    } cases[] = {
        // The third paste finds "Copy of Copy of ..." here already, at the
        // limit: it is dropped.
        {"Nokia, 50 characters", OnePhone::NokiaCode, 50, {first, copy + first, copy + copy + first}},
        {"no model, no limit", UnknownCode, 0, {first, copy + first, copy + copy + first, copy + copy + copy + first}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Open({{.First = forty.constData(), .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}}},
             c.productCode);
        // Confirms the limit the case is built on, so that a change in the model table fails here
        // and not in the list of names.
        ASSERT_EQ(TSymbianPhoneNumber::MaxLengthOf(FieldKind::FirstName, window->ModelNumber), c.limit);
        FocusCell(forty.constData(), Tag::Name);
        // One copy serves all three pastes, so each starts again from the plain name and adds the
        // prefix until no contact has the result. Without a limit the third paste finds the plain
        // name, one prefix and two prefixes taken and ends with three.
        window->ContactClipboard().CopyContactItemClick();
        for (int i = 0; i < 3; ++i)
            window->ContactClipboard().PasteContactItemClick();
        EXPECT_EQ(FirstNames(), c.afterThreePastes);
        EXPECT_EQ(window->GridModel()->rowCount(), int(c.afterThreePastes.size()));
        // Dropping a contact is silent: no message is shown.
        EXPECT_TRUE(boxes.isEmpty());
        // Run by hand, so that the next case gets an empty clipboard and a new window. After the
        // last case the fresh set-up is what the framework's own TearDown takes down.
        TearDown();
        SetUp();
    }
}

TEST_F(PhonebookClipboardTest, APastedContactIsANewComputerContactFocusedInTheGrid)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}, .Groups = {7}},
          {.First = "Boris", .Fields = {{FieldKind::Mobile, L::General, "+49 170 222"}}}});
    TSymbianPhonebookEntry *anna = Contact("Anna");
    // Set by hand, so that the checks below can tell whether the copy took over what identifies
    // the original.
    anna->StringUid = QStringLiteral("uid-anna");
    anna->LastModified = 45000;
    // Kept from before the copy, to show that the original still has the same ID afterwards.
    const qint32 annaID = anna->ID();
    FocusCell("Anna", Tag::Name);
    window->ContactClipboard().CopyContactItemClick();
    EXPECT_TRUE(window->CommandState().ClipboardHasContacts);
    window->ContactClipboard().PasteContactItemClick();

    ASSERT_EQ(book->Count(), 3);
    TSymbianPhonebookEntry *pasted = Contact("Copy of Anna");
    ASSERT_NE(pasted, nullptr);
    // The ID, the UID and the time of the last change belong to Anna's own record. A copy that
    // kept them would share its identity with her.
    EXPECT_EQ(pasted->ID(), 0);
    EXPECT_TRUE(pasted->StringUid.isEmpty());
    EXPECT_EQ(pasted->LastModified, 0);
    // The copy has storage 1 where Anna has 0, as checked further down: it belongs to the computer
    // and not to the phone.
    EXPECT_EQ(pasted->PhoneStorage(), 1);
    EXPECT_EQ(pasted->PreviousStorage, 3);
    EXPECT_TRUE(pasted->Changed);
    EXPECT_EQ(pasted->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText(), QStringLiteral("+49 170 111"));
    // Without a caller group shown the groups come along.
    EXPECT_EQ(pasted->Groups.Count(), 1);
    // IndexOf gives the position in the contact's list of groups, not a group number, and -1 if
    // the contact is not in the group.
    EXPECT_EQ(pasted->Groups.IndexOf(7), 0);
    // The original stays the phone's.
    EXPECT_EQ(anna->ID(), annaID);
    EXPECT_EQ(anna->PhoneStorage(), 0);
    EXPECT_EQ(anna->StringUid, QStringLiteral("uid-anna"));
    EXPECT_FALSE(anna->Changed);
    // Sorted in by name, focused and alone selected.
    EXPECT_EQ(ShownFirstNames(*window->GridModel()), Texts({"Anna", "Boris", "Copy of Anna"}));
    // By name the copy sorts behind Anna and Boris, which makes it the third row, with index 2.
    EXPECT_EQ(Grid()->currentIndex().row(), 2);
    EXPECT_EQ(Grid()->SelectedRowIndexes(), QList<int>{2});
}

TEST_F(PhonebookClipboardTest, PastingWhileACallerGroupIsShownPutsTheContactsInThatGroupOnly)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}, .Groups = {7, 2}},
          {.First = "Boris", .Fields = {{FieldKind::Mobile, L::General, "+49 170 222"}}, .Groups = {3}}});
    // Both rows are selected, so one copy command takes both contacts.
    Grid()->selectAll();
    window->ContactClipboard().CopyContactItemClick();
    // Set only after the copy, so that the paste alone is affected by it.
    window->GroupFilter = book->CallerGroupList().GetGroup(0);
    ASSERT_EQ(window->GroupFilter->ID(), 7);
    window->ContactClipboard().PasteContactItemClick();
    for (const char *first : {"Copy of Anna", "Copy of Boris"}) {
        SCOPED_TRACE(first);
        const TSymbianPhonebookEntry *pasted = Contact(first);
        ASSERT_NE(pasted, nullptr);
        // The groups the originals were in are not taken along: Anna's 7 and 2 become 7 alone, and
        // Boris's 3 is replaced by 7.
        EXPECT_EQ(pasted->Groups.Count(), 1);
        EXPECT_EQ(pasted->Groups.IndexOf(7), 0);
    }
    // The filter applies to the pasted contacts only; the original Boris is still outside the
    // group.
    EXPECT_EQ(Contact("Boris")->Groups.IndexOf(7), -1);
}

TEST_F(PhonebookClipboardTest, ACellIsCopiedAsTheLineItShows)
{
    Open({{.First = "Anna",
           .Fields = {{FieldKind::Street, L::Home, "Homestreet 1"},
                      {FieldKind::Street, L::Business, "Workstreet 2"},
                      {FieldKind::OneLineAddress, L::General, "Box 3, Berlin"},
                      {FieldKind::Mobile, L::General, "+49 170 111"}},
           .Company = "Acme",
           .JobTitle = "Boss",
           .Ringtone = "C:\\Sounds\\ring.mp3"},
          {.First = "Boris", .Fields = {{FieldKind::Email, L::General, "boris@example.org"}}}});
    // An address is put together from several fields, so the expected text comes from the contact
    // itself. The assertions below make sure that no case compares two empty strings.
    const QString homeAddress = Contact("Anna")->GetAddress(L::Home);
    const QString businessAddress = Contact("Anna")->GetAddress(L::Business);
    ASSERT_FALSE(homeAddress.isEmpty());
    ASSERT_FALSE(businessAddress.isEmpty());
    // A general address would take a line of its own and shift the line numbers used in the cases.
    ASSERT_TRUE(Contact("Anna")->GetAddress(L::General).isEmpty());
    const QString mobileLabel = Contact("Anna")->Fields().FindKind(FieldKind::Mobile, L::Any)->FieldLabel();
    const struct
    {
        const char *name;
        const char *first;
        int tag;
        int line;
        bool labels;
        // The parts of one value are joined by a carriage return. A ringing tone adds only its
        // file name, so C:\Sounds\ring.mp3 beside Anna gives "Anna\rring.mp3".
        QString text;
    } cases[] = {
        {"home address on the first line", "Anna", Tag::Address, 1, false, homeAddress},
        // No general address: the second line is the business one.
        {"business address on the second line", "Anna", Tag::Address, 2, false, businessAddress},
        {"one-line address below them", "Anna", Tag::Address, 3, false, QStringLiteral("Box 3, Berlin")},
        {"name with its ringing tone", "Anna", Tag::Name, 1, false, QStringLiteral("Anna\rring.mp3")},
        {"company and job title", "Anna", Tag::Occupation, 1, false, QStringLiteral("Acme\rBoss")},
        {"a number", "Anna", Tag::Mobile, 1, false, QStringLiteral("+49 170 111")},
        {"a number with its label", "Anna", Tag::Mobile, 1, true, mobileLabel + QStringLiteral("\r+49 170 111")},
        {"no occupation copies nothing", "Boris", Tag::Occupation, 1, false, QStringLiteral("untouched")},
        {"an empty cell copies nothing", "Boris", Tag::Mobile, 1, false, QStringLiteral("untouched")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The command flips the setting, so it runs only when the case needs the other state.
        if (window->ShowFieldLabels != c.labels)
            window->ShowFieldLabelsButtonClick();
        // A marker, renewed for each case: a command that copies nothing must leave it there, and
        // the text of the case before cannot pass for a result.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        FocusCell(c.first, c.tag, c.line);
        window->CellClipboard().CopyCellItemClick();
        EXPECT_EQ(ClipboardText(), c.text);
    }
}

TEST_F(PhonebookClipboardTest, AFieldCopiedWithItsLabelIsPastedWithoutItIntoTheEditorLeavingTheClipboard)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}},
          {.First = "Boris", .Fields = {{FieldKind::Mobile, L::General, "+49 170 222"}}}});
    window->ShowFieldLabelsButtonClick();
    ASSERT_TRUE(window->ShowFieldLabels);
    FocusCell("Anna", Tag::Mobile);
    window->CellClipboard().CopyCellItemClick();
    const QString copied = ClipboardText();
    // What the label says is left open; fixed are the carriage return behind it and the number.
    ASSERT_TRUE(copied.endsWith(QStringLiteral("\r+49 170 111")));

    FocusCell("Boris", Tag::Mobile);
    // Pasting only opens the editor with the value in it. The contact keeps its old number until
    // the edit is committed.
    window->CellClipboard().PasteCellItemClick();
    QLineEdit *editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("+49 170 111"));
    EXPECT_EQ(ClipboardText(), copied);
    // The value is Boris's once the edit ends as every edit does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(Contact("Boris")->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText(),
              QStringLiteral("+49 170 111"));
}

TEST_F(PhonebookClipboardTest, TheCellPasteRefusesTheProgramsPhonebookTextAndKeepsALoneLine)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}}});
    // With labels shown, a line before the first carriage return counts as the label if text
    // follows it: "Tel\r0301234" gives "0301234". In "0301234\r" nothing follows, so the number
    // itself is kept and not taken for a label.
    const struct
    {
        const char *name;
        bool labels;
        const char *clipboard;
        const char *editor; // null: no edit starts
    } cases[] = {
        {"labels hidden, whole text", false, "0301234", "0301234"},
        {"labels shown, no label line", true, "0301234", "0301234"},
        {"labels shown, label line", true, "Tel\r0301234", "0301234"},
        {"labels shown, text ending in CR", true, "0301234\r", "0301234"},
        {"phonebook text", false, "ZDLS II v1.0_PB\r\nAnna", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (window->ShowFieldLabels != c.labels)
            window->ShowFieldLabelsButtonClick();
        QGuiApplication::clipboard()->setText(S(c.clipboard));
        FocusCell("Anna", Tag::Mobile);
        window->CellClipboard().PasteCellItemClick();
        QLineEdit *editor = Editor();
        if (!c.editor) {
            // Text that begins with the program's own phonebook heading stands for whole contacts,
            // so no editor opens and there is nothing to cancel.
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), S(c.editor));
        EXPECT_EQ(ClipboardText(), S(c.clipboard));
        // Cancelled and not committed, so that each case starts from Anna's original number, which
        // the last check still finds.
        Grid()->CancelEdit();
        QApplication::processEvents();
    }
    EXPECT_EQ(Contact("Anna")->Fields().FindKind(FieldKind::Mobile, L::Any)->ValueText(),
              QStringLiteral("+49 170 111"));
}

TEST_F(PhonebookClipboardTest, APictureIsPastedOnlyWhenItsJpegFitsThePhonesLimit)
{
    // Noise does not compress: 400 x 400 of it is far above the limit as
    // JPEG, a plain 64 x 48 far below.
    QImage noise(400, 400, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same JPEG size, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        // Fills the top byte, which a pixel of this format must have set; the other three bytes
        // are the random colour.
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    QImage plain(64, 48, QImage::Format_RGB32);
    plain.fill(Qt::darkCyan);
    const struct
    {
        const char *name;
        QImage image;
        bool pasted;
    } cases[] = {
        {"too large", noise, false},
        {"small", plain, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap bitmap = ImageToBitmap(c.image);
        // Confirms that each picture lies on the intended side of the limit. If the limit or the
        // compression changes, the test stops here and does not blame the paste.
        ASSERT_EQ(SaveBitmapToData(&bitmap, 90).size() <= TPhonebookCellClipboard::MaxPastedPictureBytes, c.pasted);
        Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}}});
        QGuiApplication::clipboard()->setImage(c.image);
        FocusCell("Anna", Tag::Picture);
        window->CellClipboard().PasteCellItemClick();
        const TBitmap *picture = Contact("Anna")->GetPicture();
        // A refused picture leaves the contact without one and, as the next line checks, not
        // marked as changed.
        EXPECT_EQ(picture != nullptr, c.pasted);
        EXPECT_EQ(Contact("Anna")->Changed, c.pasted);
        if (picture && c.pasted) {
            EXPECT_EQ(QSize(picture->width(), picture->height()), c.image.size());
        }
        // Gives the next picture a fresh window, in which Anna has no picture yet.
        TearDown();
        SetUp();
    }
}

TEST_F(PhonebookClipboardTest, APictureCellIsCopiedAsAPicture)
{
    Open({{.First = "Anna", .Picture = QSize(30, 20)}});
    FocusCell("Anna", Tag::Picture);
    window->CellClipboard().CopyCellItemClick();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The picture arrives in its full size and not scaled to the cell.
    EXPECT_EQ(copied.size(), QSize(30, 20));
}

TEST_F(PhonebookClipboardTest, ThePasteMenuOffersTheContactPasteWhileContactsAreOnTheClipboard)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}}});
    FocusCell("Anna", Tag::Mobile);
    QMenu *menu = window->Actions().Menu("PastePopupMenu");
    ASSERT_NE(menu, nullptr);
    // The order counts: the first case leaves contacts on the clipboard and the second replaces
    // them with text, so the contact paste has to be switched off again.
    const struct
    {
        const char *name;
        bool contacts;
        bool pasteContact;
        bool pasteCell;
    } cases[] = {
        {"contacts", true, true, false},
        {"plain text", false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.contacts)
            window->ContactClipboard().CopyContactItemClick();
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("0301234"));
        FocusCell("Anna", Tag::Mobile);
        // Runs what is attached to the opening of the menu without putting it on the screen.
        Q_EMIT menu->aboutToShow();
        // The button is on in both cases, because either kind of content can be pasted; the items
        // below decide which paste it is.
        EXPECT_TRUE(Enabled("PasteButton"));
        EXPECT_EQ(Enabled("PasteContactItem"), c.pasteContact);
        // The same paste has an entry in two menus, and both must agree.
        EXPECT_EQ(Enabled("PasteContactPopupItem"), c.pasteContact);
        EXPECT_EQ(Enabled("PasteCellItem"), c.pasteCell);
        EXPECT_EQ(Enabled("PasteCellPopupItem"), c.pasteCell);
    }
}

TEST_F(PhonebookClipboardTest, ADragStartsFromEveryColumnButTheEntryNumbersWithTheFieldType)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+49 170 111"}}}});
    TPhonebookGrid *grid = Grid();
    const int row = window->GridModel()->VisibleRowOfEntry(Contact("Anna"));
    for (int column = 0; column < PhonebookColumnCount; ++column) {
        SCOPED_TRACE(column);
        const QModelIndex index = window->GridModel()->index(row, column);
        // A hidden column has no place on the screen from which a drag could start.
        if (grid->isColumnHidden(column))
            continue;
        // The columns may not all fit in the viewport, so each is brought into view before its
        // position is read.
        grid->scrollTo(index);
        const QRect cell = grid->visualRect(index);
        if (cell.isEmpty())
            continue;
        // Only prepares the drag, so no drag loop starts and holds up the test.
        QDrag *drag = grid->MakeFieldDrag(cell.center());
        // Column 0 shows the entry numbers, which are not a field of the contact.
        if (column == 0) {
            EXPECT_EQ(drag, nullptr);
            continue;
        }
        ASSERT_NE(drag, nullptr);
        EXPECT_TRUE(drag->mimeData()->hasFormat(TPhonebookForm::FieldDragMimeType));
        // The drag was never run with exec(), so Qt does not dispose of it and the test has to.
        delete drag;
    }
    // Below the last row there is nothing to drag.
    EXPECT_EQ(grid->MakeFieldDrag(QPoint(5, grid->viewport()->height() - 2)), nullptr);
}

} // namespace
