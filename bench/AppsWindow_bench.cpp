// The applications window over 500 applications with icons.
//
// - BM_FillList: the list filled from the service, every icon fitted once;
//   should stay under 200 ms.
// - BM_AppsSortColumn/<column>: one sort of the rows by that column; should stay
//   under 20 ms each.
// - BM_UpdateStatusText: the status line with every row selected; sizes are
//   kept per row, so it should stay under 1 ms.

#include "link/phone/n7650Phone.h"
#include "services/applications/ApplicationsPhoneService.h"
#include "services/applications/n7650App.h"
#include "support/shell/FakeShellHost.h"
#include "windows/applications/AppManUnit.h"
#include "windows/applications/AppsRows.h"

#include <QBuffer>
#include <QImage>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

// Both the number of applications listed and the modulus that scatters their titles, so a new
// value must share no factor with 7919 or titles will repeat.
constexpr int kBenchApplications = 500;

// Owns the window under test together with the host and phone it is given; the constructor fills
// the phone's list before the form is handed the phone.
struct TAppsBenchRig
{
    TAppsBenchRig()
    {
        RegisterApplicationsService();
        phone = std::make_unique<TSymbianPhone>();
        QImage icon(44, 44, QImage::Format_RGB32);
        icon.fill(Qt::darkGreen);
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "BMP");
        TApplicationsList &list = PhoneApplications(*phone)->Applications();
        for (int i = 0; i < kBenchApplications; ++i) {
            TOneApplication *app = list.Add();
            // 7919 and 500 share no factor, so each number from 0 to 499 appears once but out of
            // order: rows 0, 1 and 2 get 0, 419 and 338. A sort by title therefore has real work
            // to do.
            app->Title = QStringLiteral("Application %1").arg((i * 7919) % kBenchApplications);
            app->Kind = quint8(i % 2);
            app->Storage = quint8(1 + i % 4);
            app->PathToRun = QStringLiteral("C:\\System\\Apps\\A%1\\A%1.app").arg(i);
            app->RunFiles = {QStringLiteral("A%1.app").arg(i), QStringLiteral("A%1.rsc").arg(i)};
            app->Icon = bmp;
        }
        form = CreateSectionForm<TAppManForm>(nullptr, host);
        form->resize(1000, 700);
        form->SetPhone(phone.get());
    }
    // The destructor body runs before the members are destroyed, so the form goes while its phone
    // and host still exist.
    ~TAppsBenchRig() { delete form; }

    TFakeShellHost host;
    std::unique_ptr<TSymbianPhone> phone;
    TAppManForm *form = nullptr;
};

TAppsBenchRig &AppsRig()
{
    // Built on the first call and then shared; the benchmarks call this ahead of their loops,
    // which keeps the setup out of the measured time.
    static TAppsBenchRig rig;
    return rig;
}

void BM_FillList(benchmark::State &state)
{
    TAppManForm &form = *AppsRig().form;
    for (auto _ : state)
        form.FillList();
    state.counters["rows"] = form.Rows->rowCount();
    state.counters["images"] = double(form.Rows->Images().size());
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);

void BM_AppsSortColumn(benchmark::State &state)
{
    TAppManForm &form = *AppsRig().form;
    form.FillList();
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // Flipped before each sort, so the first is descending and no pass repeats the order of
        // the one before.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        form.Rows->Sort(column, order);
    }
}
// DenseRange includes both ends, hence the last column is the count less one.
BENCHMARK(BM_AppsSortColumn)->DenseRange(0, AppsColumnCount - 1)->Unit(benchmark::kMillisecond);

void BM_UpdateStatusText(benchmark::State &state)
{
    TAppManForm &form = *AppsRig().form;
    form.FillList();
    // Selected once, outside the loop, so only the text update is timed.
    form.AppsList->selectAll();
    for (auto _ : state)
        form.UpdateStatusText();
}
BENCHMARK(BM_UpdateStatusText)->Unit(benchmark::kMicrosecond);

} // namespace
