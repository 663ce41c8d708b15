// The contacts window opening on more contacts than one event-loop pass
// takes: the grid fills a slice per pass, sorted at every step, and a
// command or a select-all meanwhile works on every contact.

#include "OnePhoneWindow.h"

#include "shell/controls/HTMLStatusBar.h"
#include "support/widgets/FirstFrameProbe.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridFiller.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using namespace GridTest;
namespace Tag = PhonebookColumnTag;

// Three passes' worth, the last one short.
constexpr int kSlicedBookSize = 2 * TPhonebookGridFiller::RowsPerPass + 500;

class PhonebookGridFillTest : public OnePhoneWindowTest
{
protected:
    // First names "02500" down to "00001": the book's order is the
    // reverse of the grid's. Every third contact is kept on disk.
    void PrepareBook(T7650Phonebook &book) override
    {
        for (int i = 0; i < kSlicedBookSize; ++i) {
            const QByteArray first = QByteArray::number(kSlicedBookSize - i).rightJustified(5, '0');
            AddContact(book, {.First = first.constData(), .Storage = quint8(i % 3 == 0 ? 1 : 0)});
        }
    }

    // Serves one event-loop pass at a time until the grid has every row;
    // the passes served.
    int ServeUntilFilled(const std::function<void()> &eachPass = nullptr)
    {
        int passes = 0;
        while (window->GridFilling() && passes <= kSlicedBookSize) {
            QCoreApplication::processEvents();
            ++passes;
            if (eachPass)
                eachPass();
        }
        return passes;
    }

    // Opens the window and serves the event loop until the grid's first
    // rows are in: a big book's rows start after the window's first frame.
    void OpenUntilFirstRows()
    {
        Open({});
        const QDeadlineTimer deadline(10000);
        while (window->GridModel()->TotalRowCount() == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents();
    }

    QString FocusedFirstName() const
    {
        const QModelIndex current = Grid()->currentIndex();
        return current.isValid() ? window->GridModel()->RowAt(current.row())->Entry->GetFirstName() : QString();
    }
};

TEST_F(PhonebookGridFillTest, OpeningFillsASliceOfRowsPerPassSortedAtEveryStep)
{
    OpenUntilFirstRows();
    TPhonebookGridModel &model = *window->GridModel();
    ASSERT_TRUE(window->GridFilling());
    EXPECT_LE(model.TotalRowCount(), TPhonebookGridFiller::RowsPerPass);

    int before = model.TotalRowCount();
    const int passes = ServeUntilFilled([&] {
        EXPECT_LE(model.TotalRowCount() - before, TPhonebookGridFiller::RowsPerPass);
        before = model.TotalRowCount();
        const QStringList shown = ShownFirstNames(model);
        EXPECT_TRUE(std::is_sorted(shown.cbegin(), shown.cend()));
        // The focus stays on the first row the fill showed.
        EXPECT_TRUE(Grid()->currentIndex().isValid());
    });
    EXPECT_GE(passes, 2);
    EXPECT_FALSE(window->GridFilling());

    ASSERT_EQ(model.rowCount(), kSlicedBookSize);
    EXPECT_EQ(model.RowAt(0)->Entry->GetFirstName(), QStringLiteral("00001"));
    EXPECT_EQ(model.RowAt(kSlicedBookSize - 1)->Entry->GetFirstName(), QStringLiteral("02500"));
    // Once every row is in, the first row of the whole grid has the focus
    // and the status bar counts every contact.
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
    EXPECT_EQ(Grid()->currentIndex().column(), ColumnIndexOfTag(Tag::Name));
    const int onDisk = (kSlicedBookSize + 2) / 3;
    EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Disk),
              DiskText(onDisk));
    EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::PhoneMemory),
              PhoneMemoryText(kSlicedBookSize - onDisk));
    EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Filtered),
              FilteredText(kSlicedBookSize));
    EXPECT_EQ(FormControl<THTMLStatusBar>(*window, "StatusBar")->PanelText(PhonebookStatusPanel::Entry),
              EntryPositionText(0, kSlicedBookSize));
}

TEST_F(PhonebookGridFillTest, WhatNeedsEveryRowDuringTheFillGetsEveryRow)
{
    struct MidFillCase
    {
        const char *title;
        std::function<void(TPhonebookForm &)> act;
        std::function<void(TPhonebookForm &)> check;
    };
    const TSymbianPhonebookEntry *edited = nullptr;
    const MidFillCase cases[] = {
        {"a click on the entry-number header selects every contact",
         [](TPhonebookForm &w) {
             FormControl<TPhonebookGrid>(w, "PBGrid")->HeaderClick(ColumnIndexOfTag(Tag::EntryNumber));
         },
         [](TPhonebookForm &w) {
             EXPECT_EQ(FormControl<TPhonebookGrid>(w, "PBGrid")->SelectedRowCount(), kSlicedBookSize);
         }},
        {"a command from the window's table runs over the whole grid",
         [](TPhonebookForm &w) { w.Actions().Action("ShowFieldLabelsButton")->trigger(); },
         [](TPhonebookForm &w) { EXPECT_TRUE(FormControl<TPhonebookGrid>(w, "PBGrid")->ShowFieldLabels()); }},
        {"an edit in a cell stays on its contact",
         [&edited](TPhonebookForm &w) {
             const QModelIndex cell = w.GridModel()->index(3, ColumnIndexOfTag(Tag::Mobile));
             FormControl<TPhonebookGrid>(w, "PBGrid")->setCurrentIndex(cell);
             edited = w.GridModel()->RowAt(3)->Entry;
             FormControl<TPhonebookGrid>(w, "PBGrid")->edit(cell);
         },
         [&edited](TPhonebookForm &w) {
             EXPECT_TRUE(FormControl<TPhonebookGrid>(w, "PBGrid")->IsEditing());
             EXPECT_EQ(w.GridModel()->RowAt(FormControl<TPhonebookGrid>(w, "PBGrid")->currentIndex().row())->Entry,
                       edited);
         }},
    };
    for (const MidFillCase &c : cases) {
        SCOPED_TRACE(c.title);
        OpenUntilFirstRows();
        ASSERT_TRUE(window->GridFilling());
        ASSERT_LT(window->GridModel()->rowCount(), kSlicedBookSize);
        c.act(*window);
        EXPECT_FALSE(window->GridFilling());
        EXPECT_EQ(window->GridModel()->rowCount(), kSlicedBookSize);
        c.check(*window);
        TearDown();
        SetUp();
    }
}

TEST_F(PhonebookGridFillTest, FocusTheUserMovedDuringTheFillStays)
{
    OpenUntilFirstRows();
    ASSERT_TRUE(window->GridFilling());
    TPhonebookGridModel &model = *window->GridModel();
    ASSERT_GE(model.rowCount(), 4);
    Grid()->setCurrentIndex(model.index(3, ColumnIndexOfTag(Tag::Mobile)));
    const QString chosen = FocusedFirstName();
    ServeUntilFilled();
    EXPECT_EQ(FocusedFirstName(), chosen);
    EXPECT_EQ(Grid()->currentIndex().column(), ColumnIndexOfTag(Tag::Mobile));
    EXPECT_NE(Grid()->currentIndex().row(), 3);
}

TEST(PhonebookGridFiller, AFillReplacedByAnotherIsNotReportedAsItsOwn)
{
    TSymbianPhonebook book;
    for (int i = 0; i < TPhonebookGridFiller::RowsPerPass + 200; ++i) {
        const QByteArray first = QByteArray::number(i);
        AddContact(book, {.First = first.constData(), .Storage = quint8(i % 2)});
    }
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    TPhonebookGridFiller filler(model);
    int filled = 0;
    QObject::connect(&filler, &TPhonebookGridFiller::Filled, [&filled] { ++filled; });

    model.BeginFill();
    filler.Run();
    ASSERT_TRUE(filler.Running());
    // A whole fill by other means (a read of the phone's contacts empties
    // the grid this way) while the slices still come.
    model.FillGrid();
    QCoreApplication::processEvents();
    EXPECT_FALSE(filler.Running());
    EXPECT_EQ(filled, 0);
    filler.Finish();
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(model.TotalRowCount(), book.Count());

    // Paced to its end, a fill is reported once, with every contact counted.
    model.BeginFill();
    filler.Run();
    for (int pass = 0; filler.Running() && pass < book.Count(); ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(model.rowCount(), book.Count());
    EXPECT_EQ(filler.Counts().PhoneMemory + filler.Counts().Disk, book.Count());
    EXPECT_EQ(filler.Counts().Disk, book.Count() / 2);
}

// The first frame after the click shows the window with an empty grid: the
// rows start in a pass after that frame, so that the pass that made the
// window stays short.
class PhonebookFirstFrameTest : public PhonebookGridFillTest
{
protected:
    void BeforeSwitch() override
    {
        probe = std::make_unique<TFirstFrameProbe<int>>(
            form.get(), [] { return PhonebookForm ? PhonebookForm->GridModel()->TotalRowCount() : -1; });
    }

    std::unique_ptr<TFirstFrameProbe<int>> probe;
};

TEST_F(PhonebookFirstFrameTest, ABigBookShowsItsWindowBeforeItsFirstRows)
{
    OpenUntilFirstRows();
    ASSERT_TRUE(probe->AtFirstFrame().has_value());
    EXPECT_EQ(*probe->AtFirstFrame(), 0);
    ServeUntilFilled();
    EXPECT_EQ(window->GridModel()->rowCount(), kSlicedBookSize);
}

} // namespace
