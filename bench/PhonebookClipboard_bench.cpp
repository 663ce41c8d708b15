// Copying 1,000 contacts of a phone book of 10,000 to the clipboard and
// pasting them back into it (each one the same person as one held, so each
// paste renames "Copy of ..."), and a "Find next" that walks all 10,000
// contacts without a match. The window stands alone on the offscreen
// platform, shown; without a main window no box is shown.

#include "BenchContacts.h"
#include "BenchSmoke.h"

#include "contacts/phone/n7650pbk.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QApplication>
#include <QImage>
#include <QItemSelection>

#include <benchmark/benchmark.h>

#include <memory>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int ContactCount = BenchSize(10000, 100);
const int CopiedCount = BenchSize(1000, 10);

QByteArray SmallPicture()
{
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, 90);
}

struct TClipboardBench
{
    TClipboardBench()
    {
        form = std::make_unique<TPhonebookForm>(shell);
        form->resize(1280, 800);
        form->show();
        QApplication::processEvents();
    }

    // A fresh phone book in the grid, the first CopiedCount rows selected.
    void Prepare()
    {
        form->Phonebook = nullptr;
        form->RebuildGrid();
        book = std::make_unique<T7650Phonebook>();
        QRandomGenerator random(ContactCount);
        for (int i = 0; i < ContactCount; ++i)
            book->AddEntry(MakeGridBenchContact(i, random, picture), true);
        TPhonebookGridModel *model = form->GridModel();
        book->OnDelete = [model](TSymbianPhonebook *, TSymbianPhonebookEntry *entry) {
            model->RemoveEntryRows(entry);
        };
        form->Phonebook = book.get();
        form->RebuildGrid();
        QApplication::processEvents();
        QItemSelection rows;
        rows.select(model->index(0, 0), model->index(CopiedCount - 1, 0));
        FormControl<TPhonebookGrid>(*form, "PBGrid")
            ->selectionModel()
            ->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    const QByteArray picture = SmallPicture();
    std::unique_ptr<T7650Phonebook> book;
    TFakeShellHost shell;
    std::unique_ptr<TPhonebookForm> form;
};

// Made once and never freed: its window must not outlive the application
// object, which goes before the program's statics do.
TClipboardBench &Bench()
{
    static TClipboardBench *const bench = new TClipboardBench;
    return *bench;
}

void BM_PhonebookCopyContacts(benchmark::State &state)
{
    TClipboardBench &bench = Bench();
    bench.Prepare();
    for (auto _ : state)
        bench.form->ContactClipboard().CopyContactItemClick();
}
BENCHMARK(BM_PhonebookCopyContacts)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

void BM_PhonebookCopyAndPasteContacts(benchmark::State &state)
{
    TClipboardBench &bench = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare();
        state.ResumeTiming();
        bench.form->ContactClipboard().CopyContactItemClick();
        bench.form->ContactClipboard().PasteContactItemClick();
        QApplication::processEvents();
        if (bench.book->Count() != ContactCount + CopiedCount
            || bench.form->GridModel()->rowCount() != ContactCount + CopiedCount) {
            state.SkipWithError("the pasted contacts did not all arrive");
            break;
        }
    }
}
BENCHMARK(BM_PhonebookCopyAndPasteContacts)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

void BM_PhonebookFindNextWithoutMatch(benchmark::State &state)
{
    TClipboardBench &bench = Bench();
    bench.Prepare();
    bench.form->Search().FindText = QStringLiteral("no such text anywhere");
    for (auto _ : state) {
        int index = -1;
        if (bench.form->Search().FindNext(-1, index)) {
            state.SkipWithError("found a match");
            break;
        }
    }
}
BENCHMARK(BM_PhonebookFindNextWithoutMatch)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(20, 1));

} // namespace
