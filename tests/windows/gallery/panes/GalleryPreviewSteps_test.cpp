// The preview's steps on their own, over plain views of a folder's rows:
// the full-window preview's steps visit only read files of the view on
// show (in the grid only rows not hidden), several selected items of the
// list are the set stepped through with Scroll Lock wrapping round, and the
// preview pane's buttons move the focus over every row.

#include "windows/gallery/GalleryFilesFixture.h"

#include "windows/gallery/Preview.h"
#include "windows/gallery/panes/GalleryPreviewSteps.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr int RowCount = 6;

class GalleryPreviewStepsTest : public TGalleryFilesFixture
{
protected:
    void SetUp() override
    {
        TGalleryFilesFixture::SetUp();
        const QString folder = QStringLiteral("c:\\Nokia\\Images\\Roll\\");
        AddReadImages(folder, RowCount);
        rows.SetFiles(phone->Files);
        QVector<TFileRec> recs(RowCount);
        for (int row = 0; row < RowCount; ++row)
            recs[row].Path = folder + QStringLiteral("p%1.png").arg(row, 4, 10, QLatin1Char('0'));
        rows.SetRows(std::move(recs));
        // Rows 1 and 4 are not read.
        for (int row : {1, 4})
            phone->Files->FindItem(rows.Row(row)->Path)->Entry()->LocalPath.clear();
        grid.setModel(&rows);
        list.setModel(&rows);
        list.setModelColumn(gcName);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        steps.SetViews(&rows, &grid, &list, nullptr, nullptr);
        steps.ShownView = [this] { return shown; };
        steps.Attach(&preview);
    }

    // The list for its steps, else the grid.
    QAbstractItemView *View(TGalleryStepView view)
    {
        return view == TGalleryStepView::List ? static_cast<QAbstractItemView *>(&list)
                                              : static_cast<QAbstractItemView *>(&grid);
    }
    void Focus(TGalleryStepView view, int row)
    {
        View(view)->selectionModel()->setCurrentIndex(rows.index(row, gcName), QItemSelectionModel::ClearAndSelect);
    }
    int Focused(TGalleryStepView view) { return View(view)->currentIndex().row(); }

    TGalleryFilesModel rows;
    QTreeView grid;
    QListView list;
    TPreviewForm preview;
    TGalleryPreviewSteps steps;
    TGalleryStepView shown = TGalleryStepView::Grid;
};

TEST_F(GalleryPreviewStepsTest, TheFullWindowStepsVisitOnlyReadFilesOfTheViewOnShow)
{
    struct Step {
        int Code;
        int Want;
    };
    const struct {
        const char *Name;
        TGalleryStepView View;
        int HiddenRow;
        QList<Step> Steps;
    } cases[] = {
        {"grid", TGalleryStepView::Grid, -1,
         {{pnNext, 2}, {pnNext, 3}, {pnNext, 5}, {pnNext, 5}, {pnPrevious, 3}, {pnFirst, 0}, {pnLast, 5}}},
        {"grid, row 3 hidden", TGalleryStepView::Grid, 3, {{pnNext, 2}, {pnNext, 5}, {pnPrevious, 2}}},
        {"list", TGalleryStepView::List, -1,
         {{pnNext, 2}, {pnNext, 3}, {pnNext, 5}, {pnPrevious, 3}, {pnFirst, 0}, {pnLast, 5}}},
        // Scroll Lock wraps round at either end.
        {"list, Scroll Lock", TGalleryStepView::List, -1,
         {{pnPrevious + pnScrollLock, 5}, {pnNext + pnScrollLock, 0}}},
        // Without a view on show a step moves nothing.
        {"none", TGalleryStepView::None, -1, {{pnNext, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        for (int row = 0; row < RowCount; ++row)
            grid.setRowHidden(row, QModelIndex(), row == c.HiddenRow);
        shown = c.View;
        Focus(c.View, 0);
        QSignalSpy listSteps(&steps, &TGalleryPreviewSteps::ListStepped);
        preview.SetItem(std::nullopt);
        for (const Step &step : c.Steps) {
            steps.Step(step.Code);
            EXPECT_EQ(Focused(c.View), step.Want) << step.Code;
        }
        if (c.View == TGalleryStepView::None) {
            EXPECT_FALSE(preview.Item.has_value());
            continue;
        }
        ASSERT_TRUE(preview.Item.has_value());
        EXPECT_EQ(preview.Item->Path, rows.Row(c.Steps.constLast().Want)->Path);
        // The preview beside the list follows the list's steps.
        EXPECT_EQ(listSteps.size(), c.View == TGalleryStepView::List ? c.Steps.size() : 0);
    }
}

TEST_F(GalleryPreviewStepsTest, SeveralSelectedItemsOfTheListAreTheSetSteppedThroughAndStaySelected)
{
    shown = TGalleryStepView::List;
    QItemSelectionModel *selection = list.selectionModel();
    for (int row : {0, 3, 4, 5})
        selection->select(rows.index(row, gcName), QItemSelectionModel::Select);
    selection->setCurrentIndex(rows.index(0, gcName), QItemSelectionModel::NoUpdate);

    // Row 4 is selected but not read; row 2 is read but not selected.
    steps.Step(pnNext);
    EXPECT_EQ(Focused(shown), 3);
    steps.Step(pnNext);
    EXPECT_EQ(Focused(shown), 5);
    EXPECT_FALSE(preview.NextButton()->isEnabled());
    EXPECT_TRUE(preview.PreviousButton()->isEnabled());
    steps.Step(pnNext + pnScrollLock);
    EXPECT_EQ(Focused(shown), 0);
    EXPECT_FALSE(preview.FirstButton()->isEnabled());
    EXPECT_EQ(selection->selectedIndexes().size(), 4);
}

TEST_F(GalleryPreviewStepsTest, ThePanesButtonsMoveTheFocusOverEveryRowOfTheViewOnShow)
{
    for (TGalleryStepView view : {TGalleryStepView::Grid, TGalleryStepView::List}) {
        shown = view;
        Focus(view, 0);
        QSignalSpy stepped(&steps, &TGalleryPreviewSteps::FocusStepped);
        const std::pair<int, int> moves[] = {{2, 1}, {2, 2}, {3, RowCount - 1}, {2, RowCount - 1}, {1, 4}, {0, 0},
                                             {1, 0}};
        for (const auto &[code, want] : moves) {
            steps.StepFocus(code);
            EXPECT_EQ(Focused(view), want) << int(view) << " " << code;
        }
        EXPECT_EQ(stepped.size(), qsizetype(std::size(moves)));
        // The grid selects the focused row, the list its item.
        EXPECT_EQ(View(view)->selectionModel()->selectedIndexes().size(),
                  view == TGalleryStepView::List ? 1 : rows.columnCount());
    }
}

} // namespace
