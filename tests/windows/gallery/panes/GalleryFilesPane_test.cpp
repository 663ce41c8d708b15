// The Details pane on its own, over rows that name no phone: which keys it
// keeps and which it hands to the window, that only the picture and the
// name hold the focus, and that a header click sorts only from a column
// the order may follow and never under an open name editor.

#include "windows/gallery/panes/GalleryFileList.h"
#include "windows/gallery/panes/GalleryFilesGrid.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryFilesPane.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A name editor that keeps what is typed to itself.
class TPlainNameEdit : public ITreeEdit
{
public:
    TEditorClass GetEditorClass() override { return TEditorClass::FilteredEdit; }
    QByteArray GetEditMask() override { return {}; }
    // The same text for every row, as the tests ask only whether an editor is open. SetValue drops
    // what it is given, so ending an edit renames nothing.
    QVariant GetValue() override { return QStringLiteral("p.jpg"); }
    void SetValue(const QVariant &) override {}
    void RefuseValue(const QString &) override {}
    QStringList GetPickList() override { return {}; }
    QRect AdjustEditBounds(const QRect &proposed) override { return proposed; }
    QString GetValidChars() override { return {}; }
    int GetMaxLength() override { return 255; }
};

// Holds a shown pane over three rows with paths p0.jpg to p2.jpg, and stands in for the window
// through the pane's hooks. The list is declared before the pane, so it is destroyed after it and
// the pane's pointer to it stays good.
class GalleryFilesPaneTest : public ::testing::Test
{
protected:
    GalleryFilesPaneTest()
    {
        QVector<TFileRec> files(3);
        for (int row = 0; row < files.size(); ++row)
            files[row].Path = QStringLiteral("c:\\Images\\p%1.jpg").arg(row);
        list.Rows()->SetRows(std::move(files));
        pane.SetList(&list);
        Grid()->Cells()->SetTreeEditFactory(
            [](const QModelIndex &) { return std::unique_ptr<ITreeEdit>(new TPlainNameEdit); });
        pane.ShowPictureColumn(true);
        // Reads the member at every call, so a test can switch the pane's state by setting
        // `showing`.
        pane.IsShowing = [this] { return showing; };
        // Records each key the pane hands over and returns true, as a window that has dealt with
        // it would.
        pane.CommandKey = [this](QKeyEvent *event) {
            commandKeys << event->key();
            return true;
        };
        pane.resize(600, 300);
        pane.show();
    }

    TGalleryFilesGrid *Grid() const { return pane.Grid(); }
    // Goes through the selection model, as a click or an arrow key does, so the pane can move the
    // focus away from a column that may not hold it.
    void Focus(int row, int column)
    {
        Grid()->selectionModel()->setCurrentIndex(rows.index(row, column), QItemSelectionModel::ClearAndSelect);
    }

    TGalleryFileList list;
    // Bound to the list above, so it has to stay declared after it.
    TGalleryFilesModel &rows = *list.Rows();
    TGalleryFilesPane pane;
    bool showing = true;
    QList<int> commandKeys;
};

TEST_F(GalleryFilesPaneTest, EnterOpensAPictureEditsANameAndTheRestGoesToTheWindow)
{
    struct Case {
        const char *Name;
        bool Showing;
        bool Renaming;
        int Column;
        Qt::Key Key;
        // The row that Activated reports, or -1 when the signal must not come.
        int Activated;
        bool Editing;
        QList<int> CommandKeys;
    };
    const Case cases[] = {
        {"enter on the picture opens", true, true, gcPicture, Qt::Key_Return, 2, false, {}},
        {"enter on the name edits", true, true, gcName, Qt::Key_Return, -1, true, {}},
        {"enter on the name without a rename", true, false, gcName, Qt::Key_Enter, -1, false, {Qt::Key_Enter}},
        {"delete is the window's", true, true, gcName, Qt::Key_Delete, -1, false, {Qt::Key_Delete}},
        {"nothing while the list shows", false, true, gcPicture, Qt::Key_Return, -1, false, {}},
    };
    for (const Case &c : cases) {
        showing = c.Showing;
        commandKeys.clear();
        pane.SetRenaming(c.Renaming);
        Focus(2, c.Column);
        // A new spy for each case, so activations of earlier cases are not counted.
        QSignalSpy activated(&pane, &TGalleryFilesPane::Activated);
        QTest::keyClick(Grid(), c.Key);
        EXPECT_EQ(activated.isEmpty() ? -1 : activated.first().first().toInt(), c.Activated) << c.Name;
        EXPECT_EQ(Grid()->Editing(), c.Editing) << c.Name;
        EXPECT_EQ(commandKeys, c.CommandKeys) << c.Name;
        // Closes the editor a case may have opened; left open, it would spoil the next case's
        // check and take its key.
        Grid()->EndEdit();
    }
}

TEST_F(GalleryFilesPaneTest, OnlyThePictureAndTheNameHoldTheFocus)
{
    QSignalSpy moved(&pane, &TGalleryFilesPane::FocusMoved);
    // The size column may not hold the focus, so it lands on the name in the same row. One
    // FocusMoved is told, for the final cell, and none for the cell passed through.
    Focus(1, gcSize);
    EXPECT_EQ(Grid()->currentIndex(), rows.index(1, gcName));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().first().toModelIndex(), rows.index(1, gcName));
    Focus(0, gcPicture);
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved.last().first().toModelIndex(), rows.index(0, gcPicture));
}

TEST_F(GalleryFilesPaneTest, AHeaderClickSortsFromAColumnThatSortsAndNeverUnderTheEditor)
{
    QSignalSpy sorts(&pane, &TGalleryFilesPane::SortClicked);
    // Direction 1 is descending, as the arrow check further down shows.
    list.SetOrder(gcSize, 1);
    QHeaderView *header = Grid()->header();
    EXPECT_EQ(header->sortIndicatorSection(), gcSize);
    // The click sorts the shared list: another column keeps the direction.
    Q_EMIT header->sectionClicked(gcDate);
    // The pane tells the click once, and the shared list has followed by then: date, still
    // descending.
    EXPECT_EQ(sorts.size(), 1);
    EXPECT_EQ(sorts.first().first().toInt(), gcDate);
    EXPECT_EQ(list.SortColumn(), gcDate);
    EXPECT_EQ(list.SortDirection(), 1);
    EXPECT_EQ(header->sortIndicatorSection(), gcDate);

    // The header turned its arrow to the picture; the order shown comes back.
    header->setSortIndicator(gcPicture, Qt::AscendingOrder);
    Q_EMIT header->sectionClicked(gcPicture);
    // The picture column gives no order, so neither the signal nor the list moves; only the arrow
    // has to be put back.
    EXPECT_EQ(sorts.size(), 1);
    EXPECT_EQ(list.SortColumn(), gcDate);
    EXPECT_EQ(header->sortIndicatorSection(), gcDate);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // A click beside an open editor ends the edit and sorts nothing.
    pane.SetRenaming(true);
    // The name is a column that sorts, so when the click below does nothing, the open editor is
    // the reason.
    Focus(0, gcName);
    Grid()->edit(Grid()->currentIndex());
    ASSERT_TRUE(Grid()->Editing());
    Q_EMIT header->sectionClicked(gcName);
    EXPECT_EQ(sorts.size(), 1);
    EXPECT_EQ(list.SortColumn(), gcDate);
}

TEST_F(GalleryFilesPaneTest, TheWindowIsAskedAboutTheFocusedRowAsADragBegins)
{
    // The pane fills in this hook of the grid; calling an empty one below would throw.
    ASSERT_TRUE(Grid()->DragAllowed);
    Focus(1, gcName);
    EXPECT_FALSE(Grid()->DragAllowed()) << "no drag without the window's word";
    QList<int> asked;
    // Allows row 1 alone and notes which rows it was asked about.
    pane.MayDrag = [&asked](int row) {
        asked << row;
        return row == 1;
    };
    EXPECT_TRUE(Grid()->DragAllowed());
    Focus(2, gcName);
    EXPECT_FALSE(Grid()->DragAllowed());
    // One question for each attempt, always about the row focused at that moment.
    EXPECT_EQ(asked, QList<int>({1, 2}));
    // The hook refers to the local `asked`, and the pane outlives this function, so it is taken
    // off before `asked` goes.
    pane.MayDrag = nullptr;
}

} // namespace
