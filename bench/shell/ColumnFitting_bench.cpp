// Columns fitted to their contents when a large list first shows.
//
// - BM_FitFourColumns: four columns of a 20,000-row list measured and
//   widened, as a call log or a calendar list does on its first show; it
//   runs in one event-loop pass, so it should stay well under 50 ms.

#include "shell/controls/ColumnFitting.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace ZANDREL_BENCH_FILE {

constexpr int kFittedRows = 20000;

void BM_FitFourColumns(benchmark::State &state)
{
    QStandardItemModel model(kFittedRows, 5);
    for (int row = 0; row < kFittedRows; ++row) {
        model.setItem(row, 0, new QStandardItem(QStringLiteral("+4477009%1").arg(row, 5, 10, QLatin1Char('0'))));
        model.setItem(row, 1, new QStandardItem(QStringLiteral("Name of caller %1").arg(row % 700)));
        model.setItem(row, 2, new QStandardItem(QStringLiteral("24.12.2026 %1:%2").arg(row % 24).arg(row % 60)));
        model.setItem(row, 3, new QStandardItem(QStringLiteral("%1:%2").arg(row % 90).arg(row % 60)));
        model.setItem(row, 4, new QStandardItem(QStringLiteral("Every week until 31.12.2027")));
    }
    QTreeView view;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    for (auto _ : state) {
        state.PauseTiming();
        for (int column = 0; column < 5; ++column)
            view.header()->resizeSection(column, 20);
        state.ResumeTiming();
        FitColumnsToContents(&view, {0, 1, 2, 4});
    }
    state.counters["rows"] = kFittedRows;
}
BENCHMARK(BM_FitFourColumns)->Unit(benchmark::kMillisecond);

} // namespace
