// Deleting and restoring many contacts in the contacts window: 5,000 of
// 10,000 contacts selected (every other row, so the selection is as broken
// up as it gets) are marked deleted while deleted contacts are not shown,
// so their rows leave the grid; and 5,000 marked contacts are restored in
// the deleted-items view, where their rows leave too. The window stands
// alone on the offscreen platform, shown, with no question asked.

#include "BenchContacts.h"
#include "BenchSmoke.h"

#include "contacts/phone/n7650pbk.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "options/OptionsModel.h"
#include "support/shell/FakeShellHost.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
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

QByteArray SmallPicture()
{
    QImage image(48, 64, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const TBitmap bitmap = ImageToBitmap(image);
    return SaveBitmapToData(&bitmap, 90);
}

// The contacts window over a phone book of generated contacts (one in five
// kept on the computer only, which a delete takes out at once).
struct TDeleteBench
{
    TDeleteBench()
    {
        OptionsModel().Phonebook.WarnPhonebookContactDelete = false;
        form = std::make_unique<TPhonebookForm>(shell);
        form->Options.ShowDeletedContacts = false;
        form->resize(1280, 800);
        form->show();
        QApplication::processEvents();
    }

    // A fresh phone book, every other contact marked deleted or none, and
    // the grid filled for the view.
    void Prepare(bool marked, bool deletedView)
    {
        // The old rows point into the old book.
        form->Phonebook = nullptr;
        form->RebuildGrid();
        book = std::make_unique<T7650Phonebook>();
        QRandomGenerator random(ContactCount);
        for (int i = 0; i < ContactCount; ++i) {
            TSymbianPhonebookEntry *entry = book->AddEntry(MakeGridBenchContact(i, random, picture), true);
            if (marked && i % 2 == 0)
                book->MarkDeleted(entry);
        }
        TPhonebookGridModel *model = form->GridModel();
        book->OnDelete = [model](TSymbianPhonebook *, TSymbianPhonebookEntry *entry) {
            model->RemoveEntryRows(entry);
        };
        // Without a phone, showing the window took its contacts away.
        form->Phonebook = book.get();
        form->DeletedView = deletedView;
        form->RebuildGrid();
        QApplication::processEvents();
    }

    void SelectEveryOtherRow()
    {
        TPhonebookGridModel *model = form->GridModel();
        QItemSelection rows;
        for (int row = 0; row < model->rowCount(); row += 2)
            rows.select(model->index(row, 0), model->index(row, 0));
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
TDeleteBench &Bench()
{
    static TDeleteBench *const bench = new TDeleteBench;
    return *bench;
}

void BM_PhonebookDeleteHalfOfTheContacts(benchmark::State &state)
{
    TDeleteBench &bench = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare(false, false);
        bench.SelectEveryOtherRow();
        state.ResumeTiming();
        bench.form->DeleteSelectedContacts(false);
        QApplication::processEvents();
        if (bench.form->GridModel()->rowCount() != ContactCount / 2 || bench.book->Count() == ContactCount) {
            state.SkipWithError("the marked rows did not leave the grid");
            break;
        }
    }
}
BENCHMARK(BM_PhonebookDeleteHalfOfTheContacts)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

void BM_PhonebookRestoreInTheDeletedView(benchmark::State &state)
{
    TDeleteBench &bench = Bench();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare(true, true);
        FormControl<TPhonebookGrid>(*bench.form, "PBGrid")->selectAll();
        state.ResumeTiming();
        bench.form->Deletes().RestoreFromDeletedButtonClick();
        QApplication::processEvents();
        if (bench.form->GridModel()->rowCount() != 0) {
            state.SkipWithError("the restored rows did not leave the deleted-items view");
            break;
        }
    }
}
BENCHMARK(BM_PhonebookRestoreInTheDeletedView)->Unit(benchmark::kMillisecond)->Iterations(BenchSize(5, 1));

} // namespace
