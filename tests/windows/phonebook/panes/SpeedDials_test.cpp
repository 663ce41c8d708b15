// The speed-dial panel: which position each cell shows for both panel
// shapes, and assigning, moving and removing positions by drops, Delete
// and the context menu's items, with the questions they ask.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "GridTestContacts.h"
#include "OnePhoneWindow.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/PhonebookActions.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/panes/SpeedDials.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using namespace GridTest;
namespace L = FieldLocation;

// Tests the mapping from panel cells to speed-dial positions as a plain function, then the panel
// inside an open phonebook window. Most window tests start from OpenContacts, which puts one
// number on position 3 and clears the change marks, so a mark seen later comes from the step under
// test. Drops, keys and double clicks go straight to the panel's handlers, and the result is read
// back from the phonebook and from the current cell. A test sets boxAnswer before a step that may
// ask and reads boxes afterwards; boxes grows through the test, so its sizes are running totals.
TEST(SpeedDialOfCell, ThreeColumnsShowOneToNineAndFourColumnsTwoToNine)
{
    // The first two shapes are the ones the window tests meet as well. With three columns the top
    // left cell is position 1, with four columns and two rows it is 2, so both end at 9.
    const struct
    {
        int rows;
        int columns;
        std::vector<int> positions; // row by row
    } cases[] = {
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {2, 4, {2, 3, 4, 5, 6, 7, 8, 9}},
        // Shapes no model has keep to the rows' own offsets.
        {3, 2, {0, 1, 4, 5, 0, 1}},
        {1, 3, {1, 2, 3}},
        {4, 4, {2, 3, 4, 5, 4, 5, 6, 7, 4, 5, 6, 7, 6, 7, 8, 9}},
    };
    // The cells are visited row by row, the order in which the expected lists are written. In the
    // 2 x 4 case row 1, column 0 is the fifth value, position 6.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        std::vector<int> positions;
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < c.columns; ++column)
                positions.push_back(SpeedDialOfCell(row, column, c.rows, c.columns));
        }
        EXPECT_EQ(positions, c.positions);
    }
}

// Fixture for the panel in a real window. Its helpers address cells by the position they show and
// not by row and column, so the same test code fits both panel shapes.
class SpeedDialsTest : public OnePhoneWindowTest
{
protected:
    // Anna's mobile on position 3, Boris's telephone on none; the
    // positions count as read from the phone.
    void OpenContacts(const char *productCode = OnePhone::NokiaCode)
    {
        // The e-mail is there as a field that can be focused but not dialled, which the drag cases
        // need.
        Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"},
                                           {FieldKind::Email, L::General, "anna@example.org"}}},
              {.First = "Boris", .Fields = {{FieldKind::Telephone, L::General, "+222"}}}},
             productCode);
        // The panel has to be unfolded and the events handled before a test asks for cell
        // rectangles, since PointOf aims by the laid-out grid.
        window->SpeedDials().SetCollapsed(false);
        QApplication::processEvents();
        book->SetSpeedDial(3, Field("Anna", FieldKind::Mobile));
        // This must follow SetSpeedDial above: the setup's own assignment would otherwise count as
        // a change, and AnyDialChanged could not tell an untouched phonebook from an edited one.
        for (int position = 1; position <= TSymbianPhonebook::SpeedDialCount; ++position)
            book->ClearSpeedDialMark(position);
    }

    // Looks the field up anew by contact name and kind, at whatever location it has. A missing
    // field is reported with EXPECT, because a fatal ASSERT cannot be used in a function that
    // returns a value; the caller then goes on with a null pointer.
    TSymbianPhoneNumber *Field(const char *first, TFieldKind kind) const
    {
        TSymbianPhoneNumber *field = Contact(first)->Fields().FindKind(kind, L::Any);
        EXPECT_NE(field, nullptr) << first;
        return field;
    }

    // Moves the contacts grid to the field, which decides what a later FieldDrag or speed-dial
    // item works on. The closing ASSERT ends only this helper, so after a failure the test itself
    // still runs on.
    void FocusField(const char *first, TFieldKind kind)
    {
        TSymbianPhoneNumber *field = Field(first, kind);
        window->LocateContact(Contact(first), field);
        QApplication::processEvents();
        ASSERT_EQ(Grid()->FocusedField(), field);
    }

    // The panel's cells, found by their name in the form.
    QTableWidget *DialCells() const { return FormControl<QTableWidget>(*window, "SpeedDialsGrid"); }

    // The cell that shows the position.
    QModelIndex CellOf(int position) const
    {
        // Asks the panel about one cell after another until the position matches. A position that
        // no cell shows fails the test and yields an invalid index, whose row and column are -1.
        const QTableWidget *grid = DialCells();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (window->SpeedDials().SpeedDialOfCell(row, column) == position)
                    return grid->model()->index(row, column);
            }
        }
        ADD_FAILURE() << "no cell shows " << position;
        return {};
    }

    // The point is in the coordinates of the grid's viewport, as visualRect gives them, and the
    // drop handlers are fed with it.
    QPoint PointOf(int position) const { return DialCells()->visualRect(CellOf(position)).center(); }

    // Makes the cell current, which also makes it the source of a DialDrag and the target of
    // Delete and of a double click.
    void FocusCell(int position)
    {
        const QModelIndex cell = CellOf(position);
        DialCells()->setCurrentCell(cell.row(), cell.column());
    }

    // The caller owns the returned data. Focus the wanted field first, as the drag cases expect a
    // different answer for an e-mail than for a mobile.
    std::unique_ptr<QMimeData> FieldDrag() const { return std::unique_ptr<QMimeData>(window->FieldDragData()); }

    // Carries the panel's own type with an empty payload. The dragged position is not in the data:
    // the panel takes it from its current cell, so FocusCell has to come before the drop.
    static std::unique_ptr<QMimeData> DialDrag()
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(TPhonebookForm::SpeedDialDragMimeType, QByteArray());
        return data;
    }

    // Every position's field, 1 to 9.
    std::array<const TSymbianPhoneNumber *, 9> Dials() const
    {
        // A snapshot by value, so that a copy taken before a step can be compared whole with one
        // taken after it. Position 3 is at index 2.
        std::array<const TSymbianPhoneNumber *, 9> dials{};
        for (int position = 1; position <= 9; ++position)
            dials[size_t(position - 1)] = book->GetSpeedDial(position);
        return dials;
    }

    // Tells whether a position from 1 to 9 is marked as changed since OpenContacts. It complements
    // Dials, which would miss a position that was rewritten with the same number.
    bool AnyDialChanged() const
    {
        for (int position = 1; position <= 9; ++position) {
            if (book->SpeedDialChanged(position))
                return true;
        }
        return false;
    }
};

TEST_F(SpeedDialsTest, TabLeavesTheDialsAndGoesRoundToTheContactsGrid)
{
    OpenContacts();
    // Keyboard focus is given only within an active window, so without this wait focusWidget could
    // be null and the walk would stop at once.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    DialCells()->setFocus();
    FocusCell(3);
    QStringList passed;
    // The limit of 60 steps ends the walk if Tab is caught in a loop that never reaches the
    // contacts grid; the check after the loop then fails and prints the names passed.
    for (int step = 0; step < 60 && QApplication::focusWidget() != Grid(); ++step) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << passed.join(QStringLiteral(", ")).toStdString();
        passed << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), Grid()) << passed.join(QStringLiteral(", ")).toStdString();
    // One visit means that the first Tab left the dials. If Tab walked from cell to cell, the
    // grid's name would be listed once more for every step inside it.
    EXPECT_EQ(passed.count(QStringLiteral("SpeedDialsGrid")), 1) << passed.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SpeedDialsTest, APanelShowsTwoToNineInTwoRowsOfFourWhenPositionOneIsNotAssignable)
{
    const struct
    {
        const char *product;
        int rows;
        int columns;
        std::vector<int> positions;
    } cases[] = {
        {OnePhone::NokiaCode, 2, 4, {2, 3, 4, 5, 6, 7, 8, 9}},
        {OnePhone::UIQCode, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        // Each product needs a window of its own, because the panel's shape comes from the phone
        // model.
        OpenContacts(c.product);
        const QTableWidget *grid = DialCells();
        ASSERT_EQ(grid->rowCount(), c.rows);
        ASSERT_EQ(grid->columnCount(), c.columns);
        std::vector<int> positions;
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < c.columns; ++column)
                positions.push_back(window->SpeedDials().SpeedDialOfCell(row, column));
        }
        EXPECT_EQ(positions, c.positions);
        // The dials share the panel's width.
        EXPECT_EQ(grid->columnWidth(0),
                  std::max(50, FormControl<QFrame>(*window, "SpeedDialsPanel")->width() / c.columns));
        // The window and its phone are dropped here so that the next round can open another
        // product from a clean start.
        form.reset();
        phones.phone_.reset();
    }
}

TEST_F(SpeedDialsTest, OnlyDialledNumbersAndOccupiedCellsAreTakenAsDrags)
{
    OpenContacts();
    // Cell 3 stays the current dial for the whole table, as FocusField in the loop moves only the
    // contacts grid. That is why a dial dropped onto 3 counts as dropped onto its own cell.
    FocusCell(3);
    // Source and data type must agree: a field from the contacts grid needs the field type, a dial
    // needs the panel's type. The telephone goes onto the occupied position 3 and is still
    // accepted, since hovering asks nothing and the question waits for the drop.
    const struct
    {
        const char *name;
        TFieldKind focused;
        bool fromGrid;
        bool fieldType;
        int onto;
        bool accepted;
    } cases[] = {
        {"a mobile from the grid", FieldKind::Mobile, true, true, 5, true},
        {"a telephone from the grid", FieldKind::Telephone, true, true, 3, true},
        {"an e-mail from the grid", FieldKind::Email, true, true, 5, false},
        {"a mobile without the field type", FieldKind::Mobile, true, false, 5, false},
        {"a dial onto another cell", FieldKind::Mobile, false, false, 5, true},
        {"a dial onto its own cell", FieldKind::Mobile, false, false, 3, false},
        {"a dial with the grid's type", FieldKind::Mobile, false, true, 5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FocusField(c.focused == FieldKind::Telephone ? "Boris" : "Anna", c.focused);
        const QObject *source = c.fromGrid ? static_cast<QObject *>(Grid()) : DialCells();
        const std::unique_ptr<QMimeData> data = c.fieldType ? FieldDrag() : DialDrag();
        EXPECT_EQ(window->SpeedDials().DragOver(source, data.get(), PointOf(c.onto)), c.accepted);
    }
    // Data of the right type is refused when it comes from a widget other than the two grids. The
    // temporary data lives until the whole expression ends, so the raw pointer holds during the
    // call.
    EXPECT_FALSE(window->SpeedDials().DragOver(window, FieldDrag().get(), PointOf(5)));
    // From an empty cell nothing is dragged.
    FocusCell(4);
    EXPECT_FALSE(window->SpeedDials().DragOver(DialCells(), DialDrag().get(), PointOf(5)));
    EXPECT_FALSE(window->SpeedDials().DragAllowed(CellOf(4).row(), CellOf(4).column()));
    EXPECT_TRUE(window->SpeedDials().DragAllowed(CellOf(3).row(), CellOf(3).column()));
}

TEST_F(SpeedDialsTest, ANumberDroppedOnAnOccupiedPositionAsksAndNoLeavesBothPositions)
{
    OpenContacts();
    TSymbianPhoneNumber *anna = Field("Anna", FieldKind::Mobile);
    TSymbianPhoneNumber *boris = Field("Boris", FieldKind::Telephone);
    // Boris starts on 6 so that the drop onto 3 also has an old position to free. The mark is
    // cleared again to keep AnyDialChanged false until the drop.
    book->SetSpeedDial(6, boris);
    book->ClearSpeedDialMark(6);
    const auto before = Dials();

    FocusField("Boris", FieldKind::Telephone);
    boxAnswer = QMessageBox::No;
    // After a No the drop reports false and must leave no trace: positions, the fields' own
    // numbers and the change marks are all compared.
    EXPECT_FALSE(window->SpeedDials().DragDrop(Grid(), FieldDrag().get(), PointOf(3)));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Speed dial 3 is already set to Anna (+111). "
                                       "Do you want to change it to Boris (+222)?"));
    EXPECT_TRUE(boxButtons[0] & SafeDefaultButton) << "Enter keeps the dial as it is";
    EXPECT_EQ(Dials(), before);
    EXPECT_EQ(anna->SpeedDial(), 3);
    EXPECT_EQ(boris->SpeedDial(), 6);
    EXPECT_FALSE(AnyDialChanged());

    boxAnswer = QMessageBox::Yes;
    EXPECT_TRUE(window->SpeedDials().DragDrop(Grid(), FieldDrag().get(), PointOf(3)));
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(book->GetSpeedDial(3), boris);
    // A number holds one position at a time. Taking 3 frees 6, and Anna, pushed out, is left with
    // 0, which stands for no position.
    EXPECT_EQ(book->GetSpeedDial(6), nullptr);
    EXPECT_EQ(boris->SpeedDial(), 3);
    EXPECT_EQ(anna->SpeedDial(), 0);
    EXPECT_EQ(DialCells()->currentIndex(), CellOf(3));
}

TEST_F(SpeedDialsTest, ADialMovedToAnEmptyCellLeavesItsOldCellEmptyWithoutAsking)
{
    OpenContacts();
    TSymbianPhoneNumber *anna = Field("Anna", FieldKind::Mobile);
    FocusCell(3);
    // The empty target makes the difference to the test before: with nobody to push out there is
    // no question.
    EXPECT_TRUE(window->SpeedDials().DragDrop(DialCells(), DialDrag().get(), PointOf(5)));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(book->GetSpeedDial(3), nullptr);
    EXPECT_EQ(book->GetSpeedDial(5), anna);
    EXPECT_EQ(anna->SpeedDial(), 5);
    // Both ends carry a mark, the emptied position as well as the filled one.
    EXPECT_TRUE(book->SpeedDialChanged(3));
    EXPECT_TRUE(book->SpeedDialChanged(5));
    EXPECT_EQ(DialCells()->currentIndex(), CellOf(5));
}

TEST_F(SpeedDialsTest, ANumberAlreadyAtTheTargetIsNotDroppedAgain)
{
    OpenContacts();
    FocusField("Anna", FieldKind::Mobile);
    // The drop is turned down before the question, although position 3 is occupied, because its
    // holder is the very number being dropped.
    EXPECT_FALSE(window->SpeedDials().DragDrop(Grid(), FieldDrag().get(), PointOf(3)));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(book->GetSpeedDial(3), Field("Anna", FieldKind::Mobile));
    EXPECT_FALSE(AnyDialChanged());
}

TEST_F(SpeedDialsTest, DeleteOnAnEmptyCellAsksNothingAndChangesNothing)
{
    OpenContacts();
    const auto before = Dials();
    FocusCell(4);
    // True means that the key was handled. The panel takes Delete even on an empty cell, but
    // leaves Backspace, below, to the grid by answering false.
    EXPECT_TRUE(window->SpeedDials().KeyDown(Qt::Key_Delete));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Dials(), before);
    EXPECT_FALSE(AnyDialChanged());

    // Other keys are the grid's own.
    FocusCell(3);
    EXPECT_FALSE(window->SpeedDials().KeyDown(Qt::Key_Backspace));
    EXPECT_EQ(Dials(), before);

    // On a set position it asks first.
    boxAnswer = QMessageBox::No;
    EXPECT_TRUE(window->SpeedDials().KeyDown(Qt::Key_Delete));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Remove speed dial 3 currently set to Anna (+111) ?"));
    EXPECT_TRUE(boxButtons[0] & SafeDefaultButton) << "Enter keeps the dial";
    EXPECT_EQ(Dials(), before);
    boxAnswer = QMessageBox::Yes;
    EXPECT_TRUE(window->SpeedDials().KeyDown(Qt::Key_Delete));
    EXPECT_EQ(book->GetSpeedDial(3), nullptr);
    EXPECT_EQ(Field("Anna", FieldKind::Mobile)->SpeedDial(), 0);
}

TEST_F(SpeedDialsTest, TheSpeedDialItemsBindTheFocusedNumberAndRemoveTakesItsPosition)
{
    OpenContacts();
    TSymbianPhoneNumber *anna = Field("Anna", FieldKind::Mobile);
    TSymbianPhoneNumber *boris = Field("Boris", FieldKind::Telephone);
    FocusField("Boris", FieldKind::Telephone);
    // Position 7 is free, so the item binds the focused number without a question.
    window->Actions().Action("SpeedDial7Item")->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(book->GetSpeedDial(7), boris);
    EXPECT_EQ(boris->SpeedDial(), 7);

    // Onto Anna's position: asked, and the number leaves 7.
    boxAnswer = QMessageBox::No;
    window->Actions().Action("SpeedDial3Item")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(book->GetSpeedDial(3), anna);
    EXPECT_EQ(book->GetSpeedDial(7), boris);
    boxAnswer = QMessageBox::Yes;
    window->Actions().Action("SpeedDial3Item")->trigger();
    EXPECT_EQ(book->GetSpeedDial(3), boris);
    EXPECT_EQ(book->GetSpeedDial(7), nullptr);
    EXPECT_EQ(anna->SpeedDial(), 0);

    window->Actions().Action("SpeedDialRemoveItem")->trigger();
    // Still two boxes, one for the No and one for the Yes above: the Remove item works without
    // asking, unlike the Delete key on a cell.
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(book->GetSpeedDial(3), nullptr);
    EXPECT_EQ(boris->SpeedDial(), 0);
}

TEST_F(SpeedDialsTest, ADoubleClickedDialShowsItsContactInTheGrid)
{
    OpenContacts();
    // The grid starts on Boris so that its move to Anna can only come from the double click.
    FocusField("Boris", FieldKind::Telephone);
    FocusCell(3);
    window->SpeedDials().CellDoubleClicked();
    EXPECT_EQ(Grid()->FocusedField(), Field("Anna", FieldKind::Mobile));

    // An empty cell leaves the grid as it was.
    FocusCell(4);
    window->SpeedDials().CellDoubleClicked();
    EXPECT_EQ(Grid()->FocusedField(), Field("Anna", FieldKind::Mobile));
}

TEST_F(SpeedDialsTest, ACellDrawsItsContactsPictureAndReadsOutWhatItShows)
{
    Open({{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"}}, .Picture = QSize(20, 20)}});
    window->SpeedDials().SetCollapsed(false);
    book->SetSpeedDial(3, Field("Anna", FieldKind::Mobile));
    QTableWidget *grid = DialCells();
    const QImage shot = grid->viewport()->grab().toImage();
    QApplication::processEvents();

    // The picture fills the square at the cell's left edge; an empty cell
    // has none.
    const auto squareCentre = [grid](const QModelIndex &cell) {
        // The square is as wide as the cell is high and starts two pixels in. For a cell at left 0
        // with a height of 30 the sampled point lies at x = 17.
        const QRect rect = grid->visualRect(cell);
        return QPoint(rect.left() + 2 + rect.height() / 2, rect.center().y());
    };
    // The picture is kept as JPEG: red within its rounding.
    const auto red = [&shot](const QPoint &point) {
        const QColor colour = shot.pixelColor(point);
        return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
    };
    EXPECT_TRUE(red(squareCentre(CellOf(3))));
    EXPECT_FALSE(red(squareCentre(CellOf(4))));

    // The first 14 characters are just the position, name and number with their commas; what
    // follows them is left open.
    EXPECT_EQ(CellOf(3).data(Qt::AccessibleTextRole).toString().left(14), QStringLiteral("3: Anna, +111,"));
    EXPECT_EQ(CellOf(4).data(Qt::AccessibleTextRole).toString(), QStringLiteral("4"));
}

TEST_F(SpeedDialsTest, ThePanelFoldsOnItsCaptionAndKeepsItsDialsAtLeastFiftyPixelsWide)
{
    OpenContacts();
    window->SpeedDials().CaptionDoubleClicked();
    EXPECT_TRUE(window->SpeedDials().IsCollapsed());
    window->SpeedDials().CaptionDoubleClicked();
    EXPECT_FALSE(window->SpeedDials().IsCollapsed());

    // A quarter of the panel, rounded down: 403 / 4 gives 100, while 120 / 4 gives 30 and is
    // raised to 50.
    const struct
    {
        int panelWidth;
        int columnWidth;
    } cases[] = {{400, 100}, {403, 100}, {120, 50}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.panelWidth);
        QFrame *panel = FormControl<QFrame>(*window, "SpeedDialsPanel");
        panel->resize(c.panelWidth, panel->height());
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(DialCells()->columnWidth(column), c.columnWidth);
    }
}

} // namespace
