// The speed-dial pane on its own, over a stand-in for the contacts window:
// what it tells the window by its signals, and the fold the user chose
// across a change of the phone model's shape. No window exists.

#include "GridTestContacts.h"
#include "RecordingPhonebookContext.h"

#include "contacts/model/PhoneNumber.h"
#include "support/shell/FakeShellHost.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookModelLayout.h"
#include "windows/phonebook/panes/SpeedDialsPane.h"

#include <QMessageBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

namespace L = FieldLocation;

TPhonebookModelLayout Shape(int rows, int columns, int height)
{
    TPhonebookModelLayout shape;
    shape.SpeedDialRows = rows;
    shape.SpeedDialColumns = columns;
    shape.FirstSpeedDial = columns == 3 ? 1 : 2;
    shape.SpeedDialsPanelHeight = height;
    return shape;
}

class SpeedDialsPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GridTest::AddContacts(book, {{.First = "Anna", .Fields = {{FieldKind::Mobile, L::General, "+111"}}}});
        mobile = book.GetEntry(0)->Fields().FindKind(FieldKind::Mobile, L::Any);
        ASSERT_NE(mobile, nullptr);
        rows.SetPhonebook(&book);
        rows.FillGrid();
        context.Contacts = &book;
        grid.SetGridModel(&rows);
        pane.Attach(context, &grid, QStringLiteral("application/x-test-field"), [] { return true; });
        pane.ApplyShape(Shape(2, 4, 133));
    }

    QTableWidget *Cells() { return pane.findChild<QTableWidget *>(QStringLiteral("SpeedDialsGrid")); }

    void FocusCell(int position)
    {
        for (int row = 0; row < Cells()->rowCount(); ++row) {
            for (int column = 0; column < Cells()->columnCount(); ++column) {
                if (pane.SpeedDialOfCell(row, column) == position) {
                    Cells()->setCurrentCell(row, column);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no cell shows " << position;
    }

    T7650Phonebook book;
    TSymbianPhoneNumber *mobile = nullptr;
    TPhonebookGridModel rows;
    TFakeShellHost shell;
    TRecordingContext context{shell, rows};
    TPhonebookGrid grid;
    // What the pane told; kept here, so that it outlives the pane.
    QList<const TSymbianPhoneNumber *> chosen;
    int edits = 0;
    // Made last, gone first.
    TSpeedDialsPane pane;
};

TEST_F(SpeedDialsPaneTest, ADialsContactAndEveryEditReachTheWindowBySignals)
{
    book.SetSpeedDial(3, mobile);
    QObject::connect(&pane, &TSpeedDialsPane::ContactChosen,
                     [this](const TSymbianPhonebookEntry *, const TSymbianPhoneNumber *field) { chosen << field; });
    QObject::connect(&pane, &TSpeedDialsPane::SpeedDialsEdited, [this] { ++edits; });

    // An empty cell names no contact.
    FocusCell(4);
    pane.CellDoubleClicked();
    EXPECT_TRUE(chosen.isEmpty());
    FocusCell(3);
    pane.CellDoubleClicked();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first(), mobile);
    EXPECT_EQ(edits, 0);

    // A refused question changes nothing and tells nothing.
    shell.BoxAnswer = QMessageBox::No;
    EXPECT_TRUE(pane.KeyDown(Qt::Key_Delete));
    EXPECT_EQ(book.GetSpeedDial(3), mobile);
    EXPECT_EQ(edits, 0);
    shell.BoxAnswer = QMessageBox::Yes;
    EXPECT_TRUE(pane.KeyDown(Qt::Key_Delete));
    EXPECT_EQ(book.GetSpeedDial(3), nullptr);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(shell.Boxes.size(), 2);
}

TEST_F(SpeedDialsPaneTest, AFoldTheUserChoseOutlastsTheNextModelsShape)
{
    EXPECT_FALSE(pane.IsCollapsed());
    EXPECT_EQ(pane.height(), 133);

    pane.CaptionDoubleClicked();
    EXPECT_TRUE(pane.IsCollapsed());
    EXPECT_TRUE(pane.CollapsedChoice());
    pane.ApplyShape(Shape(3, 3, 188));
    EXPECT_TRUE(pane.IsCollapsed());
    EXPECT_EQ(Cells()->rowCount(), 3);
    EXPECT_EQ(pane.SpeedDialOfCell(0, 0), 1);

    // Opened again, it takes the new model's height.
    pane.CaptionDoubleClicked();
    EXPECT_FALSE(pane.IsCollapsed());
    EXPECT_FALSE(pane.CollapsedChoice());
    EXPECT_EQ(pane.height(), 188);

    // A fold shown for a moment is no choice: the choice comes back.
    pane.SetCollapsed(true);
    pane.ShowFoldChoice();
    EXPECT_FALSE(pane.IsCollapsed());
}

} // namespace
