// The contacts window's commands that change many contacts at once, over a
// phone book of 10,000, each from its dialog to its closing box:
//
// - BM_PhonebookReplaceAll: "Find and Replace..." answered "Yes to All" at
//   the first match; 2,000 fields hold the text, half of them in another
//   case ("Load01" for "load01").
// - BM_PhonebookReplacePrefix: "Replace prefix..." of "+49" by "0049" (every
//   contact has a number starting with it).
// - BM_PhonebookAddRemovePrefix: "Add/Remove prefix..." adding "0" to the
//   numbers of every type.
//
// The figure is "max_gap_ms", the longest the event loop waited in the
// longest of the runs, and "median_gap_ms", that of the middle run: every
// pass should stay under 50 ms. "changed" counts the fields the command
// changed in the last run. The window stands alone on the offscreen
// platform, shown; its boxes go to the stand-in shell, answered at once.

#include "BenchContacts.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhoneNumber.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ModalDialogs.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/dialogs/PBPrefix.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/commands/PhonebookSearch.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"
#include "windows/phonebook/dialogs/PhonebookReplaceForm.h"
#include "windows/phonebook/dialogs/ReplacePrefix.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;

const int kContacts = BenchSize(10000, 100);
// After the command the loop runs this long, so that the view's own passes
// (layout, paint) that the command left behind are measured too.
constexpr int kSettleMs = 150;

struct TBulkEditBench
{
    TBulkEditBench()
    {
        form = std::make_unique<TPhonebookForm>(shell);
        form->resize(1280, 800);
        form->show();
        QApplication::processEvents();
    }

    // A fresh phone book in the grid: every contact has its generated
    // numbers ("+49..."); one in ten an e-mail "Load01.<n>@example.org" and
    // another one in ten a note "load01 <n>".
    bool Prepare()
    {
        form->Phonebook = nullptr;
        form->RebuildGrid();
        book = std::make_unique<T7650Phonebook>();
        QRandomGenerator random(kContacts);
        for (int i = 0; i < kContacts; ++i) {
            std::unique_ptr<TSymbianPhonebookEntry> contact = MakeGridBenchContact(i, random, QByteArray());
            if (i % 10 == 3)
                contact->Fields().AddNewField(-1, QString(), QStringLiteral("Load01.%1@example.org").arg(i), 0,
                                              FieldKind::Email, FieldLocation::General, false, 0);
            if (i % 10 == 7)
                contact->Fields().AddNewField(-1, QString(), QStringLiteral("load01 %1").arg(i), 0, FieldKind::Note,
                                              FieldLocation::General, false, 0);
            contact->Changed = false;
            book->AddEntry(std::move(contact), true);
        }
        form->Phonebook = book.get();
        form->RebuildGrid();
        QElapsedTimer clock;
        clock.start();
        while (form->GridFilling() && clock.elapsed() < 60000)
            QApplication::processEvents();
        QApplication::processEvents();
        return form->GridModel()->rowCount() == kContacts;
    }

    // Fields whose value changed since Prepare.
    int ChangedFields() const
    {
        int changed = 0;
        for (int i = 0; i < book->Count(); ++i) {
            const TSymbianPhoneNumberList &fields = book->GetEntry(i)->Fields();
            for (int f = 0; f < fields.Count(); ++f) {
                const QString &value = fields.GetField(f)->ValueText();
                changed += value.startsWith(u'0') || value.contains(QLatin1String("load02"), Qt::CaseInsensitive);
            }
        }
        return changed;
    }

    TFakeShellHost shell;
    std::unique_ptr<T7650Phonebook> book;
    std::unique_ptr<TPhonebookForm> form;
};

// Made once and never freed: its window must not outlive the application
// object, which goes before the program's statics do.
TBulkEditBench &Bench()
{
    static TBulkEditBench *const bench = new TBulkEditBench;
    return *bench;
}

// Runs `command` on a fresh book each iteration, the loop measured from
// before the command until kSettleMs after it.
void BulkEditBench(benchmark::State &state, const std::function<void(TPhonebookForm &)> &command)
{
    TBulkEditBench &bench = Bench();
    TLoopGapMeter meter;
    std::vector<qint64> gaps;
    for (auto _ : state) {
        state.PauseTiming();
        if (!bench.Prepare()) {
            state.SkipWithError("the grid did not show the generated phone book");
            return;
        }
        state.ResumeTiming();
        meter.Start();
        command(*bench.form);
        QEventLoop settle;
        QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
        settle.exec();
        gaps.push_back(meter.Stop());
    }
    ReportGaps(state, gaps);
    state.counters["changed"] = double(bench.ChangedFields());
}

void BM_PhonebookReplaceAll(benchmark::State &state)
{
    BulkEditBench(state, [](TPhonebookForm &form) {
        form.Search().FindText = QStringLiteral("load01");
        form.Search().ReplaceText = QStringLiteral("load02");
        form.Search().FindCaseSensitive = false;
        // The question's answer; the closing box takes it as its OK.
        Bench().shell.BoxAnswer = QMessageBox::YesToAll;
        form.Search().ReplaceNext(-1, false, -1);
        Bench().shell.BoxAnswer = QMessageBox::NoButton;
    });
}
BENCHMARK(BM_PhonebookReplaceAll)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond);

void BM_PhonebookReplacePrefix(benchmark::State &state)
{
    BulkEditBench(state, [](TPhonebookForm &form) {
        OnModal([](QDialog &dialog) {
            FormControl<QLineEdit>(dialog, "OldPrefixEdit")->setText(QStringLiteral("+49"));
            FormControl<QLineEdit>(dialog, "NewPrefixEdit")->setText(QStringLiteral("0049"));
            static_cast<TReplacePrefixForm &>(dialog).OkButtonClick();
        });
        form.Search().ReplacePrefixItemClick();
    });
}
BENCHMARK(BM_PhonebookReplacePrefix)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond);

void BM_PhonebookAddRemovePrefix(benchmark::State &state)
{
    BulkEditBench(state, [](TPhonebookForm &form) {
        OnModal([](QDialog &dialog) {
            FormControl<QLineEdit>(dialog, "PrefixEdit")->setText(QStringLiteral("0"));
            auto *types = FormControl<QListWidget>(dialog, "NumberTypesCheckList");
            for (int i = 0; i < types->count(); ++i)
                types->item(i)->setCheckState(Qt::Checked);
            static_cast<TPBPrefixForm &>(dialog).OkButtonClick();
        });
        form.Search().AddRemovePrefixItemClick();
    });
}
BENCHMARK(BM_PhonebookAddRemovePrefix)->Iterations(BenchSize(3, 1))->Unit(benchmark::kMillisecond);

} // namespace
