// Where a report's work is done: the rows read and the cells evaluated on the
// preparing thread, between turns of its event loop, the texts measured and
// the pages broken on the page layout's own thread, and the files written on
// a thread of their own while the event loop is served.

#include "shell/reports/PageLayoutThread.h"
#include "shell/reports/ReportDataset.h"
#include "shell/reports/ReportDefinition.h"
#include "shell/reports/ReportPreparer.h"
#include "shell/reports/ServedThread.h"

#include "support/TestText.h"

#include <QBuffer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A block of one text `height` mm high.
TPageBlock LayoutTestBlock(const QString &text, qreal height)
{
    TPageBlock block;
    block.LeastHeight = height;
    TPreparedItem &item = block.Items.emplace_back();
    item.Rect = QRectF(0, 0, 50, height);
    item.Text = text;
    return block;
}

QList<TPageLayoutStep> LayoutTestSteps(int first, int count, qreal height)
{
    QList<TPageLayoutStep> steps;
    for (int i = first; i < first + count; ++i)
        steps.append({TPageLayoutStep::Block, LayoutTestBlock(QString::number(i), height), {}});
    return steps;
}

QStringList LayoutTestTexts(const TPreparedPage &page)
{
    QStringList texts;
    for (const TPreparedItem &item : page.Items)
        texts.append(item.Text);
    return texts;
}

} // namespace

TEST(PageLayoutThread, LaysOutTheHandedStepsInOrderOnAThreadOfItsOwn)
{
    // 287 mm of room a page: two blocks of 100 mm each.
    TPageLayout layout(QSizeF(210, 297), QMarginsF(5, 5, 5, 5), S("Blocks"));
    {
        TPageLayoutThread thread(layout);
        thread.Hand(LayoutTestSteps(1, 3, 100));
        thread.Hand(LayoutTestSteps(4, 2, 100));
        thread.Finish();
    }
    EXPECT_NE(layout.LaidOutOn(), nullptr);
    EXPECT_NE(layout.LaidOutOn(), QThread::currentThreadId());
    const QList<TPreparedPage> pages = layout.TakePages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(LayoutTestTexts(pages.at(0)), (QStringList{S("1"), S("2")}));
    EXPECT_EQ(LayoutTestTexts(pages.at(1)), (QStringList{S("3"), S("4")}));
    EXPECT_EQ(LayoutTestTexts(pages.at(2)), QStringList{S("5")});
    EXPECT_EQ(pages.at(1).Items.at(0).Rect.top(), 5);
    EXPECT_EQ(pages.at(1).ReportCaption, S("Blocks"));
}

TEST(PageLayoutThread, AStopLeavesTheStepsLaidOutSoFarInOrder)
{
    // A stopped preparation cancels the thread; an exception on the
    // preparing side leaves it to its owner's end with work still handed.
    for (const bool cancel : {true, false}) {
        TPageLayout layout(QSizeF(210, 297), QMarginsF(5, 5, 5, 5), S("Blocks"));
        {
            TPageLayoutThread thread(layout);
            thread.Hand(LayoutTestSteps(1, 2000, 10));
            if (cancel) {
                thread.Cancel();
                EXPECT_TRUE(thread.Thread()->isFinished());
            }
        }
        int expected = 1;
        for (const TPreparedPage &page : layout.TakePages()) {
            for (const TPreparedItem &item : page.Items)
                EXPECT_EQ(item.Text, QString::number(expected++)) << cancel;
        }
        EXPECT_LE(expected, 2001) << cancel;
    }
}

TEST(ReportPreparerThreads, RowsAreReadOnThePreparingThreadAndPagesLaidOutOnAnother)
{
    const QByteArray xml = R"(<Report Name="Rows" Orientation="Portrait" Margins="5 5 5 5">
  <Style Name="Row" Font="DejaVu Sans" Size="9"/>
  <Band Kind="MasterData" Dataset="DS_Rows" Height="6">
    <Cell Rect="0 0 40 6" Style="Row" Wrap="true"><Text>[DS_Rows."Text"]</Text></Cell>
  </Band>
</Report>)";
    QBuffer source;
    source.setData(xml);
    source.open(QIODevice::ReadOnly);
    TReportDefinition definition;
    QString error;
    ASSERT_TRUE(definition.Load(source, &error)) << error.toStdString();

    QThread *const preparing = QThread::currentThread();
    int otherThreadReads = 0;
    TWindowReportDataset rows([&](int record, const QString &) {
        if (QThread::currentThread() != preparing)
            ++otherThreadReads;
        // Every fifth row wraps onto three lines of its 40 mm.
        return QVariant(record % 5 == 0 ? S("a note long enough to wrap onto three lines of the cell")
                                        : QString::number(record));
    });
    rows.RecordCount = 400;
    TPreparedPages pages;
    TReportPreparer preparer(pages);
    preparer.Scope.Datasets.insert(S("DS_Rows"), &rows);
    int served = 0;
    preparer.Serve = [&served] {
        ++served;
        return true;
    };

    ASSERT_TRUE(preparer.Prepare(definition, S("Rows")));

    EXPECT_EQ(otherThreadReads, 0);
    EXPECT_EQ(served, 400); // a turn of the caller's loop may come after every row
    EXPECT_NE(preparer.LayoutThreadId(), nullptr);
    EXPECT_NE(preparer.LayoutThreadId(), QThread::currentThreadId());
    // The wrapped rows were measured where they were laid out: their cells
    // are taller than a row of one line.
    int tall = 0;
    int texts = 0;
    for (const TPreparedPage &page : pages.Pages) {
        for (const TPreparedItem &item : page.Items) {
            ++texts;
            if (item.Rect.height() > 7)
                ++tall;
        }
    }
    EXPECT_EQ(texts, 400);
    EXPECT_EQ(tall, 80);
    EXPECT_GT(pages.Pages.size(), 1);
}

TEST(ServedThread, TheWorkRunsElsewhereWhileTheEventLoopIsServed)
{
    // The work ends only when a call queued on this thread has run: the
    // wait serves the loop, or this never ends.
    std::atomic<bool> served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    Qt::HANDLE workedOn = nullptr;
    RunServed([&] {
        workedOn = QThread::currentThreadId();
        while (!served)
            QThread::msleep(1);
    });
    EXPECT_TRUE(served);
    EXPECT_NE(workedOn, nullptr);
    EXPECT_NE(workedOn, QThread::currentThreadId());
}

TEST(ServedThread, AFailureOfTheWorkIsThrownToTheCaller)
{
    EXPECT_THROW(RunServed([] { throw std::runtime_error("disk gone"); }), std::runtime_error);
}
