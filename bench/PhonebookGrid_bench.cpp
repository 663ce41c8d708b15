// The contacts grid's whole-grid steps over a phone book of generated
// contacts: filling (rows, line counts, heights, grey pictures; with the
// contacts' own caches warm or not), sorting by
// name and by the Mobile column (the first sort of a column makes its keys,
// later ones reuse them), filtering by location and by caller group, and
// repainting the grid's viewport as it scrolls (a frame is 16 ms).

#include "BenchContacts.h"
#include "BenchSmoke.h"

#include "contacts/model/Phonebook.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;
namespace Tag = PhonebookColumnTag;

QByteArray SmallPicture()
{
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 38; ++x)
            image.setPixel(x, y, qRgb(250, 220, 0));
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, 90);
}

// A phone book held for the run: one in fifty contacts marked deleted.
TSymbianPhonebook &Book(int count)
{
    static std::map<int, std::unique_ptr<TSymbianPhonebook>> books;
    std::unique_ptr<TSymbianPhonebook> &book = books[count];
    if (!book) {
        book = std::make_unique<TSymbianPhonebook>();
        QRandomGenerator random(count);
        const QByteArray picture = SmallPicture();
        for (int i = 0; i < count; ++i) {
            TSymbianPhonebookEntry *entry = book->AddEntry(MakeGridBenchContact(i, random, picture), true);
            if (i % 50 == 7)
                book->MarkDeleted(entry);
        }
    }
    return *book;
}

// The benchmark's count of contacts.
int BookSize(const benchmark::State &state)
{
    return BenchSize(int(state.range(0)), 100);
}

void FilledModel(TPhonebookGridModel &model, int count)
{
    model.SetPhonebook(&Book(count));
    model.FillGrid();
}

void BM_PhonebookGridFill(benchmark::State &state)
{
    TPhonebookGridModel model;
    model.SetPhonebook(&Book(BookSize(state)));
    for (auto _ : state) {
        model.FillGrid();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PhonebookGridFill)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first fill after the contacts were loaded: their addresses, texts and
// pictures are read for the first time.
void BM_PhonebookGridFillFresh(benchmark::State &state)
{
    TSymbianPhonebook &book = Book(BookSize(state));
    TPhonebookGridModel model;
    model.SetPhonebook(&book);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < book.Count(); ++i)
            book.GetEntry(i)->ResetCache();
        state.ResumeTiming();
        model.FillGrid();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PhonebookGridFillFresh)->Arg(10000)->Unit(benchmark::kMillisecond);

// The first sort after filling makes every row's keys of the column.
void SortFresh(benchmark::State &state, int tag)
{
    TPhonebookGridModel model;
    for (auto _ : state) {
        state.PauseTiming();
        FilledModel(model, BookSize(state));
        state.ResumeTiming();
        model.sort(ColumnIndexOfTag(tag), Qt::AscendingOrder);
    }
}

// Header clicks flipping the direction: the keys are made already.
void SortAgain(benchmark::State &state, int tag)
{
    TPhonebookGridModel model;
    FilledModel(model, BookSize(state));
    model.sort(ColumnIndexOfTag(tag));
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        model.sort(ColumnIndexOfTag(tag), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
}

void BM_PhonebookGridSortByNameFresh(benchmark::State &state)
{
    SortFresh(state, Tag::Name);
}
BENCHMARK(BM_PhonebookGridSortByNameFresh)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PhonebookGridSortByName(benchmark::State &state)
{
    SortAgain(state, Tag::Name);
}
BENCHMARK(BM_PhonebookGridSortByName)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PhonebookGridSortByMobileFresh(benchmark::State &state)
{
    SortFresh(state, Tag::Mobile);
}
BENCHMARK(BM_PhonebookGridSortByMobileFresh)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PhonebookGridSortByMobile(benchmark::State &state)
{
    SortAgain(state, Tag::Mobile);
}
BENCHMARK(BM_PhonebookGridSortByMobile)->Arg(10000)->Unit(benchmark::kMillisecond);

void Filter(benchmark::State &state, const TPhonebookFilter &filter)
{
    TPhonebookGridModel model;
    FilledModel(model, BookSize(state));
    model.sort(ColumnIndexOfTag(Tag::Name));
    bool on = false;
    for (auto _ : state) {
        // Between the filter and none, so every pass changes the rows.
        on = !on;
        model.SetFilter(on ? filter : TPhonebookFilter{});
        model.FilterRows();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_PhonebookGridFilterByLocation(benchmark::State &state)
{
    Filter(state, {.Location = TLocationFilter::DiskContactsOnly});
}
BENCHMARK(BM_PhonebookGridFilterByLocation)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PhonebookGridFilterByGroup(benchmark::State &state)
{
    Filter(state, {.GroupFilter = 3});
}
BENCHMARK(BM_PhonebookGridFilterByGroup)->Arg(10000)->Unit(benchmark::kMillisecond);

// One repaint of the grid's viewport at each of 50 scroll positions spread
// over the whole book, rendered into an image of the viewport's size (no
// display: the offscreen platform). Reported per repaint.
void BM_PhonebookGridRepaint(benchmark::State &state)
{
    TPhonebookGridModel model;
    FilledModel(model, BookSize(state));
    model.sort(ColumnIndexOfTag(Tag::Name));
    model.ApplyFilter();
    TPhonebookGrid grid;
    grid.SetGridModel(&model);
    grid.resize(1280, 800);
    grid.show();
    QApplication::processEvents();
    grid.setCurrentIndex(model.index(0, ColumnIndexOfTag(Tag::Mobile)));

    constexpr int Positions = 50;
    QScrollBar *bar = grid.verticalScrollBar();
    QWidget *viewport = grid.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<int> values;
    for (int i = 0; i < Positions; ++i)
        values.push_back(bar->minimum() + int(qint64(bar->maximum() - bar->minimum()) * i / (Positions - 1)));
    qint64 repaints = 0;
    for (auto _ : state) {
        for (int value : values) {
            bar->setValue(value);
            QPainter painter(&image);
            viewport->render(&painter);
            painter.end();
            ++repaints;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    // Time per repaint, not per pass over the 50 positions (shown as "ms").
    state.counters["per_repaint"] =
        benchmark::Counter(double(repaints), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhonebookGridRepaint)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
