/*
 * Exercises the phonebook grid as a live widget: real contacts go into a book, the book into the
 * model, the model into the grid. Synthetic key, mouse and help events are then sent to the
 * widget, and the tests compare the resulting focus, selection, sorting, geometry and grabbed
 * pixels. Cells may hold several lines, counted from 1, so position is checked as row, column and
 * line. A test that adds contacts has to show the grid again before it looks at rows. Layout and
 * painting need the event loop to run before rectangles or pixels are read.
 */
#include "windows/phonebook/grid/PhonebookGrid.h"

#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "shell/HintHook.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGridDelegate.h"
#include "windows/phonebook/PhonebookImages.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;
using namespace FieldKind;
using FieldLocation::General;
using FieldLocation::Home;

const int MobileColumn = ColumnIndexOfTag(Tag::Mobile);
const int NameColumn = ColumnIndexOfTag(Tag::Name);

// Three contacts sorted by name: Anna's Mobile cell has three lines (two
// mobiles and a pager), Boris's two, Clara's one.
class PhonebookGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anna = AddContact(book, {.First = "Anna",
                                 .Fields = {{Mobile, General, "+111"}, {Pager, General, "+333"}, {Mobile, Home, "+222"}}});
        boris = AddContact(book, {.First = "Boris", .Fields = {{Mobile, General, "+444"}, {Mobile, General, "+555"}}});
        clara = AddContact(book, {.First = "Clara", .Fields = {{Mobile, General, "+666"}}});
        Show();
    }

    // Fills the model from the book before handing it to the grid. Call it again after adding
    // contacts, as the rows are built here and not while a contact is being added.
    void Show()
    {
        model.SetPhonebook(&book);
        model.FillGrid();
        model.ApplyFilter();
        grid.SetGridModel(&model);
        grid.resize(1400, 500);
        grid.show();
        // Lets the pending show, resize and layout events run, so that visualRect() and the header
        // positions are valid when a test computes where to click.
        QApplication::processEvents();
    }

    // Searches by the exact value text and returns the first match, or nullptr if the contact has
    // no such value. Values within one contact should stay distinct, or the wrong field is found.
    TSymbianPhoneNumber *FieldOf(TSymbianPhonebookEntry *entry, const char *value)
    {
        for (int i = 0; i < entry->Fields().Count(); ++i) {
            if (entry->Fields().GetField(i)->GetValueText() == S(value))
                return entry->Fields().GetField(i);
        }
        return nullptr;
    }

    // The line counts within the current cell, so the cell is made current first and the line set
    // after it.
    void Focus(int row, int column, int line)
    {
        grid.setCurrentIndex(model.index(row, column));
        grid.SetFocusedLine(line);
    }

    // The event is delivered before sendEvent() returns, so callers can check the result at once.
    // The text matters just for typed letters; cursor keys leave it empty.
    void Key(int key, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&grid, &press);
    }

    // A full click: press and release at one point, in the coordinates of the given widget. For
    // cells that widget must be the viewport, because visualRect() is relative to it. On release
    // the button is still named, but the set of held buttons is empty.
    void Press(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, widget->mapToGlobal(pos), button, button, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, widget->mapToGlobal(pos), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    // Takes a logical column, so it still finds a section that has been moved. The point lies 5
    // pixels inside the left edge, since a header can take a press right at a border as the start
    // of a resize.
    void ClickHeader(int column)
    {
        QHeaderView *header = grid.header();
        Press(header->viewport(), QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    // The declaration order matters: members are destroyed in reverse, so the grid goes before the
    // model it shows, and the model before the book it was given.
    TSymbianPhonebook book;
    TPhonebookGridModel model;
    TPhonebookGrid grid;
    TSymbianPhonebookEntry *anna = nullptr;
    TSymbianPhonebookEntry *boris = nullptr;
    TSymbianPhonebookEntry *clara = nullptr;
};

// One start position and the keys pressed from there. The list of expected states needs an entry
// for each key, because the test indexes it with the key's position.
struct TKeyWalk
{
    const char *title;
    int startRow;
    int startLine;
    std::vector<int> keys;
    // After each key: the focused row, line and the value on that line.
    std::vector<std::tuple<int, int, const char *>> after;
};

TEST_F(PhonebookGridTest, UpAndDownWalkTheLinesOfACellBeforeLeavingTheRow)
{
    const TKeyWalk walks[] = {
        {"down through three lines into the next row",
         0,
         1,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {{0, 2, "+222"}, {0, 3, "+333"}, {1, 1, "+444"}, {1, 2, "+555"}}},
        {"up from the first line enters the previous row on its last line",
         1,
         1,
         {Qt::Key_Up, Qt::Key_Up},
         {{0, 3, "+333"}, {0, 2, "+222"}}},
        {"up on the first row moves the line only",
         0,
         2,
         {Qt::Key_Up, Qt::Key_Up},
         {{0, 1, "+111"}, {0, 1, "+111"}}},
        {"down on the last row's last line stays",
         2,
         1,
         {Qt::Key_Down},
         {{2, 1, "+666"}}},
    };
    for (const TKeyWalk &walk : walks) {
        SCOPED_TRACE(walk.title);
        Focus(walk.startRow, MobileColumn, walk.startLine);
        for (size_t i = 0; i < walk.keys.size(); ++i) {
            Key(walk.keys[i]);
            const auto &[row, line, value] = walk.after[i];
            EXPECT_EQ(grid.currentIndex().row(), row) << "key " << i;
            EXPECT_EQ(grid.currentIndex().column(), MobileColumn) << "key " << i;
            EXPECT_EQ(grid.FocusedLine(), line) << "key " << i;
            // The edit line has to follow the focused line on each key, not just after a click.
            EXPECT_EQ(grid.EditLine(), line) << "key " << i;
            // Stops the test here on a null field, since the next check dereferences it.
            ASSERT_NE(grid.FocusedField(), nullptr) << "key " << i;
            EXPECT_EQ(grid.FocusedField()->GetValueText(), S(value)) << "key " << i;
        }
    }
}

TEST_F(PhonebookGridTest, LeftAndRightNeverFocusTheEntryNumberColumn)
{
    // Marks is the leftmost column the focus may enter, so Left leaves it where it is.
    Focus(0, ColumnIndexOfTag(Tag::Marks), 1);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex().column(), ColumnIndexOfTag(Tag::Marks));
    // Moving into a column with fewer lines keeps the line inside it.
    Focus(0, MobileColumn, 3);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex().column(), ColumnIndexOfTag(Tag::General));
    EXPECT_EQ(grid.FocusedLine(), 1);
    EXPECT_EQ(grid.FocusedField(), nullptr);
}

TEST_F(PhonebookGridTest, AClickOnALineFocusesThatLineAndItsField)
{
    // Starts on another row and column, so that row, column and line all have to come from the
    // click.
    Focus(2, NameColumn, 1);
    const QRect cell = grid.visualRect(model.index(0, MobileColumn));
    // One row height plus 3 pixels below the cell's top is just inside the second line.
    Press(grid.viewport(), QPoint(cell.left() + 20, cell.top() + grid.DefaultRowHeight() + 3));
    EXPECT_EQ(grid.currentIndex(), model.index(0, MobileColumn));
    EXPECT_EQ(grid.FocusedLine(), 2);
    EXPECT_EQ(grid.EditLine(), 2);
    EXPECT_EQ(grid.FocusedField(), FieldOf(anna, "+222"));
    // By the time the button is released the mouse focus state has been dropped again.
    EXPECT_FALSE(grid.MouseFocus());
    // The next key moves from the clicked line on.
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.FocusedLine(), 3);
}

TEST_F(PhonebookGridTest, AClickBelowACellsLinesFocusesItsLastLine)
{
    // Anna's row is three lines high; Boris's Mobile cell has two lines,
    // Clara's General cell none.
    const QRect mobiles = grid.visualRect(model.index(0, MobileColumn));
    // The points clicked below rely on a row being as high as its tallest cell, so a different
    // height ends the test here.
    ASSERT_EQ(mobiles.height(), 3 * grid.DefaultRowHeight());
    const QRect general = grid.visualRect(model.index(0, ColumnIndexOfTag(Tag::General)));
    Press(grid.viewport(), QPoint(general.left() + 20, general.bottom() - 2));
    EXPECT_EQ(grid.FocusedLine(), 1);
    EXPECT_EQ(grid.FocusedField(), nullptr);

    const QRect two = grid.visualRect(model.index(1, MobileColumn));
    Press(grid.viewport(), QPoint(two.left() + 20, two.bottom() - 2));
    EXPECT_EQ(grid.FocusedLine(), 2);
    EXPECT_EQ(grid.FocusedField(), FieldOf(boris, "+555"));
}

TEST_F(PhonebookGridTest, LocatingAPagerFocusesTheMobileColumnOnItsLine)
{
    grid.LocateContact(anna, FieldOf(anna, "+333"));
    EXPECT_EQ(grid.currentIndex(), model.index(0, MobileColumn));
    EXPECT_EQ(grid.FocusedLine(), 3);
    EXPECT_EQ(grid.FocusedField(), FieldOf(anna, "+333"));
    EXPECT_EQ(grid.NameInfo(), S(" - Anna"));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(0, {}));

    grid.LocateContact(boris, nullptr);
    EXPECT_EQ(grid.currentIndex(), model.index(1, NameColumn));
    EXPECT_EQ(grid.FocusedLine(), 1);
    EXPECT_EQ(grid.FocusedField(), nullptr);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));
    EXPECT_FALSE(grid.selectionModel()->isRowSelected(0, {}));
}

// The opaque pixels of the picture stand at (x, y) in the grab.
bool ShowsImage(const QImage &grab, const QImage &image, int x, int y)
{
    // Counted so that a null or wholly transparent picture gives false instead of matching
    // anything.
    int opaque = 0;
    for (int iy = 0; iy < image.height(); ++iy) {
        for (int ix = 0; ix < image.width(); ++ix) {
            const QRgb pixel = image.pixel(ix, iy);
            // Partly transparent pixels are blended with the background when painted, so they
            // can't be compared directly and are skipped.
            if (qAlpha(pixel) != 255)
                continue;
            ++opaque;
            // The mask drops the alpha byte and leaves red, green and blue.
            if ((grab.pixel(x + ix, y + iy) & 0xFFFFFF) != (pixel & 0xFFFFFF))
                return false;
        }
    }
    return opaque > 0;
}

TEST_F(PhonebookGridTest, ThePagerLineCarriesThePagerImage)
{
    // Keeps the focus and the selection away from Anna's row, whose lines are examined.
    Focus(2, NameColumn, 1);
    grid.clearSelection();
    QApplication::processEvents();
    const QImage pager = PhonebookImage(PhonebookImageIndex::Pager).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(pager.isNull());
    const QImage grab = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = grid.visualRect(model.index(0, MobileColumn));
    const int height = grid.DefaultRowHeight();
    const int offset = (height - pager.height()) / 2;
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ShowsImage(grab, pager, cell.left() + 1, cell.top() + (line - 1) * height + offset), line == 3);
    }
    // The home mobile on the second line shows the home image instead.
    const QImage home = PhonebookImage(PhonebookImageIndex::Home).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(ShowsImage(grab, home, cell.left() + 1, cell.top() + height + offset));
}

TEST_F(PhonebookGridTest, ASpeedDialMarkIsFadedInAtTheRightEdge)
{
    FieldOf(clara, "+666")->SetSpeedDial(5);
    grid.clearSelection();
    // The speed dial was set directly on the field after the grid was shown, so the repaint is
    // requested by hand.
    grid.viewport()->update();
    QApplication::processEvents();
    const QImage mark = PhonebookImage(PhonebookImageIndex::SpeedDialBase + 5).toImage().convertToFormat(
        QImage::Format_ARGB32);
    const QImage grab = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = grid.visualRect(model.index(2, MobileColumn));
    // right() is the last pixel inside the cell, so 1 is added to get the edge; the mark ends 2
    // pixels before it. For a cell from 0 to 99 and a mark 16 wide, x is 82 and the mark covers 82
    // to 97.
    const int x = cell.right() + 1 - mark.width() - 2;
    const int y = cell.top() + (grid.DefaultRowHeight() - mark.height()) / 2;
    const QColor base = grid.palette().color(QPalette::Base);
    int checked = 0;
    for (int iy = 0; iy < mark.height(); ++iy) {
        for (int ix = 0; ix < mark.width(); ++ix) {
            const QRgb pixel = mark.pixel(ix, iy);
            if (qAlpha(pixel) != 255)
                continue;
            // The mark is painted at an opacity of 157 out of 255 over the base colour: black on
            // white gives 255 * 98 / 255 = 98. The checks below allow a difference of 2 for
            // rounding in the painter. The row must be unselected, or the colour underneath would
            // be the highlight.
            const auto blend = [](int over, int under) { return (over * 157 + under * (255 - 157)) / 255; };
            const QColor shown = grab.pixelColor(x + ix, y + iy);
            EXPECT_NEAR(shown.red(), blend(qRed(pixel), base.red()), 2);
            EXPECT_NEAR(shown.blue(), blend(qBlue(pixel), base.blue()), 2);
            ++checked;
        }
    }
    // Without an opaque pixel the loops would compare nothing and the test would pass for no
    // reason.
    EXPECT_GT(checked, 0);
}

TEST_F(PhonebookGridTest, OneSelectedRowHighlightsOnlyTheFocusedLine)
{
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    const QColor base = grid.palette().color(QPalette::Base);
    // Runs pending events before grabbing, so the picture reflects the latest key or selection
    // change. The sample is 4 pixels below the top of the given line.
    const auto colourAt = [&](int row, int column, int line) {
        QApplication::processEvents();
        const QImage grab = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(model.index(row, column));
        // Right of any text, left of the marks.
        return grab.pixelColor(cell.right() - 24, cell.top() + (line - 1) * grid.DefaultRowHeight() + 4);
    };
    Focus(0, MobileColumn, 1);
    // Moves by key instead of setting the line, so the selection and the highlighted line are
    // those a user would get.
    Key(Qt::Key_Down);
    ASSERT_EQ(grid.FocusedLine(), 2);
    EXPECT_EQ(colourAt(0, MobileColumn, 1), base);
    EXPECT_EQ(colourAt(0, MobileColumn, 2), highlight);
    EXPECT_EQ(colourAt(0, MobileColumn, 3), base);
    // The row's other cells show as a plain row.
    EXPECT_EQ(colourAt(0, ColumnIndexOfTag(Tag::Fax), 1), base);

    // Several selected rows: every cell of them, whole.
    grid.selectionModel()->select(model.index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without Clear adds Boris's row to Anna's. With two rows selected the focused line no
    // longer stands out, and all three lines of Anna's cell are highlighted.
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(colourAt(0, MobileColumn, line), highlight) << line;
    EXPECT_EQ(colourAt(1, ColumnIndexOfTag(Tag::Fax), 1), highlight);
    // Clara's row isn't part of the selection and stays plain.
    EXPECT_EQ(colourAt(2, MobileColumn, 1), base);
}

TEST_F(PhonebookGridTest, FieldLabelsDoubleEveryRowsHeight)
{
    // Lines per row in name order: Anna, Boris, Clara. Each row's height is this count times the
    // height of one line, first 20 and then 40.
    const int lines[] = {3, 2, 1};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid.visualRect(model.index(row, MobileColumn)).height(), lines[row] * 20) << row;
    grid.SetShowFieldLabels(true);
    QApplication::processEvents();
    EXPECT_EQ(grid.DefaultRowHeight(), 40);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(grid.visualRect(model.index(row, MobileColumn)).height(), lines[row] * 40) << row;
    // A click in the lower half of a double line is still that line.
    const QRect cell = grid.visualRect(model.index(0, MobileColumn));
    Press(grid.viewport(), QPoint(cell.left() + 20, cell.top() + 40 + 30));
    EXPECT_EQ(grid.FocusedLine(), 2);
}

// Column 0 toggles the selection instead of sorting. The first click selects all three rows, the
// second, with all of them selected, clears them.
TEST_F(PhonebookGridTest, TheEntryNumberHeaderSelectsAllThenNone)
{
    Focus(1, NameColumn, 1);
    ClickHeader(0);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 3);
    EXPECT_EQ(grid.SelectedRowCount(), 3);
    ClickHeader(0);
    EXPECT_TRUE(grid.selectionModel()->selectedRows().isEmpty());
    // The sort stayed as it was.
    EXPECT_EQ(model.SortColumn(), NameColumn);
}

TEST_F(PhonebookGridTest, HeaderClicksSortKeepingOrFlippingTheDirection)
{
    // The grid is already sorted by name in ascending order, so this click flips the direction.
    ClickHeader(NameColumn);
    EXPECT_EQ(model.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ShownFirstNames(model), Texts({"Clara", "Boris", "Anna"}));
    // Switching to another column keeps the descending order just set; a second click on that
    // column flips it. The header's indicator must agree with the model after each step.
    ClickHeader(MobileColumn);
    EXPECT_EQ(model.SortColumn(), MobileColumn);
    EXPECT_EQ(model.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid.header()->sortIndicatorSection(), MobileColumn);
    ClickHeader(MobileColumn);
    EXPECT_EQ(model.SortOrder(), Qt::AscendingOrder);
    EXPECT_EQ(grid.header()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(PhonebookGridTest, TheFixedColumnsKeepTheFrontPlaces)
{
    // The column is a logical index, the other two are visual positions. The moves run one after
    // another on the same header, and the one that is kept comes last, so the earlier ones start
    // from the original order.
    struct TMove
    {
        int column;
        int to;
        int endsAt;
    };
    const TMove moves[] = {
        {6, 2, 6}, // into the fixed places: undone
        {6, 3, 6},
        {3, 8, 3}, // a fixed column: undone
        {2, 0, 2},
        {6, 9, 9}, // among the others: kept
    };
    for (const TMove &move : moves) {
        SCOPED_TRACE(testing::Message() << move.column << " to " << move.to);
        QHeaderView *header = grid.header();
        // moveSection() takes visual positions, hence the conversion. No events are processed
        // before the checks, so a forbidden move has to be undone before this call returns.
        header->moveSection(header->visualIndex(move.column), move.to);
        EXPECT_EQ(header->visualIndex(move.column), move.endsAt);
        // Columns 0 to 3 must hold their own places after each move, including when another column
        // was the one dragged.
        for (int fixed = 0; fixed <= 3; ++fixed)
            EXPECT_EQ(header->logicalIndex(fixed), fixed);
    }
}

TEST_F(PhonebookGridTest, TheHeaderMenuListsTheColumnsAUserMayHide)
{
    QMenu menu;
    grid.FillHeaderMenu(&menu);
    QList<int> listed;
    // Each action carries its column's index as data. The name column is listed but disabled, so
    // it can't be hidden from the menu.
    for (QAction *action : menu.actions()) {
        listed << action->data().toInt();
        EXPECT_EQ(action->isEnabled(), action->data().toInt() != NameColumn);
    }
    EXPECT_EQ(listed, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // The list starts at column 2, so the action at position 4 stands for column 6. Unchecking it
    // hides the column at once.
    menu.actions()[4]->setChecked(false);
    EXPECT_TRUE(grid.isColumnHidden(6));
}

TEST_F(PhonebookGridTest, TypedLettersFindANameInTheOtherCase)
{
    AddContact(book, {.First = "Белла"});
    AddContact(book, {.First = "Борис"});
    Show();
    // "б" alone fits both new names, and "Белла" sorts before "Борис". Reaching "Борис" needs the
    // second letter joined to the first as one prefix, with case ignored for Cyrillic letters too.
    Focus(0, NameColumn, 1);
    // Two letters typed quickly, in the other case than the name's.
    Key(Qt::Key_unknown, S("б"));
    Key(Qt::Key_unknown, S("О"));
    ASSERT_TRUE(grid.currentIndex().isValid());
    EXPECT_EQ(model.RowAt(grid.currentIndex().row())->Entry->GetFirstName(), S("Борис"));
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(grid.currentIndex().row(), {}));
}

TEST_F(PhonebookGridTest, JumpingToAnInitialFocusesTheNameColumn)
{
    Focus(2, MobileColumn, 1);
    // A lower-case initial finds Boris, and the focus goes to his name although it was in the
    // Mobile column before.
    EXPECT_TRUE(grid.JumpToInitial(U'b'));
    EXPECT_EQ(grid.currentIndex(), model.index(1, NameColumn));
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    // An initial that no name has returns false and leaves the focus where it was.
    EXPECT_FALSE(grid.JumpToInitial(U'z'));
    EXPECT_EQ(grid.currentIndex(), model.index(1, NameColumn));
}

TEST_F(PhonebookGridTest, OnlyThePictureColumnHintsWithThePictureAtFullSize)
{
    AddContact(book, {.First = "Dora", .Picture = QSize(120, 90)});
    Show();
    const int picture = ColumnIndexOfTag(Tag::Picture);
    const auto hintOf = [&](int row, int column) {
        return model.index(row, column).data(Qt::ToolTipRole).value<QImage>();
    };
    // Dora sorts last, so she is row 3. Her hint has the picture's own 120 by 90 pixels, not the
    // size it is drawn at in the narrower column.
    EXPECT_EQ(hintOf(3, picture).size(), QSize(120, 90));
    EXPECT_TRUE(hintOf(3, NameColumn).isNull());
    EXPECT_TRUE(hintOf(0, picture).isNull());

    // The hint passes the program's hint hook like every other.
    THintHook hook(THintHookHost{});
    // Sends the tooltip request Qt would send for a resting mouse. It goes to the viewport, since
    // the position is in viewport coordinates.
    const auto hover = [&](int row, int column) {
        const QPoint pos = grid.visualRect(model.index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, pos, grid.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(grid.viewport(), &help);
    };
    hover(3, picture);
    ASSERT_NE(hook.HintWindow(), nullptr);
    EXPECT_EQ(hook.HintWindow()->size(), QSize(120, 90));
    // Moving on to a cell without a picture must also take down the hint window that is still
    // open.
    hover(3, NameColumn);
    EXPECT_EQ(hook.HintWindow(), nullptr);
}

TEST_F(PhonebookGridTest, ThePictureColumnsWidthSetsTheHeightOfRowsWithPictures)
{
    AddContact(book, {.First = "Dora", .Picture = QSize(120, 90)});
    Show();
    const int picture = ColumnIndexOfTag(Tag::Picture);
    // The height limits below are worked out from this width, so another default width ends the
    // test here.
    ASSERT_EQ(grid.columnWidth(picture), 70);
    const int narrow = grid.visualRect(model.index(3, NameColumn)).height();
    // The picture is scaled to the column: 90 * 70 / 120 is 52 in whole numbers, plus 2 makes at
    // least 54. Staying under 90 shows that the row wasn't given the picture's full height.
    EXPECT_GE(narrow, 90 * 70 / 120 + 2);
    EXPECT_LT(narrow, 90);
    // A double-click on its border fits the column to the picture.
    grid.FitColumn(picture);
    QApplication::processEvents();
    // The fitted column is the picture's 120 pixels plus 6, and the row its 90 pixels plus 2.
    EXPECT_EQ(grid.columnWidth(picture), 126);
    EXPECT_EQ(grid.visualRect(model.index(3, NameColumn)).height(), 92);
    // Rows without a picture keep their lines' height.
    EXPECT_EQ(grid.visualRect(model.index(2, NameColumn)).height(), 20);
}

// A double-click on a field column's border shows its widest value whole,
// after the location's picture that goes before it and before the speed-dial
// and voice-tag marks at the line's right end.
struct TFitCase
{
    const char *title;
    int tag;
    TField field;
    // 0 means no speed dial, and so no mark to leave room for.
    int speedDial = 0;
    bool voiceTag = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TFitCase. Failures then show the title instead of a dump of the bytes.
void PrintTo(const TFitCase &fit, std::ostream *out)
{
    *out << fit.title;
}

// Adds just the parameter interface, because the base fixture already derives from testing::Test;
// TestWithParam would bring that class in a second time.
class PhonebookGridFitTest : public PhonebookGridTest, public ::testing::WithParamInterface<TFitCase>
{
};

TEST_P(PhonebookGridFitTest, AFittedColumnShowsItsWidestValueWhole)
{
    const TFitCase &fit = GetParam();
    TSymbianPhonebookEntry *dora = AddContact(book, {.First = "Dora", .Fields = {fit.field}});
    TSymbianPhoneNumber *field = FieldOf(dora, fit.field.Value);
    ASSERT_NE(field, nullptr);
    field->SetSpeedDial(fit.speedDial);
    field->SetVoiceDial(fit.voiceTag);
    // Shown after the contact and its marks are in place, so that the fit measures them.
    Show();
    const int column = ColumnIndexOfTag(fit.tag);
    grid.FitColumn(column);
    QApplication::processEvents();
    // The painter's room for the value: after the picture and its gap, to
    // the cell's last pixel.
    const int imageRoom = fit.field.Kind != Note ? PhonebookImageWidth() + 2 : 0;
    const int marks = (fit.speedDial > 0 ? 1 : 0) + (fit.voiceTag ? 1 : 0);
    // Subtracts what is drawn beside the value: 2 pixels, the location picture unless it is a
    // note, and each mark with its gap. With pictures 16 wide, a home telephone with both marks
    // leaves the column width minus 2 + 18 + 36 = 56.
    const int room = grid.columnWidth(column) - 2 - imageRoom - marks * (PhonebookImageWidth() + 2);
    const QString value = S(fit.field.Value);
    // elidedText() returns the text unchanged when it fits, so equality means that no ellipsis was
    // needed.
    EXPECT_EQ(grid.fontMetrics().elidedText(value, Qt::ElideRight, room), value);
}

// The titles become part of the test names, so they must be unique and made of letters, digits or
// underscores. Cases that leave out the last values get no speed dial and no voice tag.
INSTANTIATE_TEST_SUITE_P(
    Columns, PhonebookGridFitTest,
    ::testing::Values(TFitCase{"HomeTelephone", Tag::General, {Telephone, Home, "+49301221377123456"}},
                      TFitCase{"GeneralTelephone", Tag::General, {Telephone, General, "+49301221377123456"}},
                      TFitCase{"HomeMobile", Tag::Mobile, {Mobile, Home, "+49179006659012345"}},
                      TFitCase{"Email", Tag::Email, {Email, General, "someone.with.a.long.name@example.org"}},
                      TFitCase{"Note", Tag::Note, {Note, General, "A note of a few words"}},
                      TFitCase{"SpeedDial", Tag::Mobile, {Mobile, General, "+49179006659012345"}, 5},
                      TFitCase{"VoiceTag", Tag::Mobile, {Mobile, General, "+49179006659012345"}, 0, true},
                      TFitCase{"SpeedDialAndVoiceTag", Tag::General, {Telephone, Home, "+49301221377123456"}, 7,
                               true}),
    [](const ::testing::TestParamInfo<TFitCase> &info) { return std::string(info.param.title); });

} // namespace
