// The contacts window's command states and a read of the phone's contacts
// through it, with the real main window showing the window for a phone's
// "Phonebook" node (the window recomputes its commands only while it is the
// section shown).
//
// - BM_PhonebookUpdateActions, BM_UpdatePopupMenu: one recompute of the toolbar's and
//   window's commands with the status bar, and of the context menu's, over
//   10,000 contacts of 1 to 4 numbers, with one row selected and with 5,000
//   (a block, or every other row). The focus moves to another row and column
//   before every pass, so each pass meets a new contact and field; only the
//   recompute itself is timed. "ms" is the time of one recompute, to hold
//   under "target_ms" (the window recomputes on every focus change).
// - BM_ReadContactsThroughWindow: the window's "Read all contacts" against
//   the simulated agent over a pseudo-terminal, 2,000 and 10,000 contacts of
//   five fields: "total_ms" for the whole command (read, refill until the
//   grid has every row, status bar, menus) and "max_gap_ms", the longest the
//   event loop waited during it, which should stay under 50 ms.
// - BM_PhonebookOpenWindow: a click on the phone's "Phonebook" node, coming from the
//   phone's own node, over the 10,000 contacts: "filled_ms" until the grid
//   lists them all (to hold under 300 ms) and "max_gap_ms", the longest
//   event-loop pass until the window has settled (50 ms).

#include "BenchContacts.h"
#include "BenchShell.h"
#include "BenchSimulatedPhone.h"
#include "BenchSmoke.h"
#include "LoopGapMeter.h"

#include "contacts/ContactsRegistration.h"
#include "contacts/phone/n7650pbk.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/ComReader.h"
#include "phonesim/PhoneSim.h"
#include "shell/Main.h"
#include "shell/PhoneArrival.h"
#include "shell/MainIntf.h"
#include "support/widgets/FormControl.h"
#include "windows/phonebook/Phonebook.h"
#include "windows/phonebook/grid/PhonebookColumns.h"
#include "windows/phonebook/grid/PhonebookGrid.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ZANDREL_BENCH_FILE {

using namespace BenchContacts;
namespace Tag = PhonebookColumnTag;

const int kBookContacts = BenchSize(10000, 200);
constexpr double kUpdateActionsTargetMs = 2.0;
constexpr double kPopupMenuTargetMs = 20.0;
// Each run makes its own book and window (seconds), so it runs a fixed
// number of passes once rather than being probed for a count.
constexpr int kPasses = 200;
const QString kIMEI = QStringLiteral("352099001761481");

enum TSelectionShape : int { OneRow = 0, Block = 1, EveryOtherRow = 2 };

// Shows the main window and, once the section switch has run and the grid
// has all its rows, the window for the node.
bool ShowNode(TMainForm &form, TTreeNode *node)
{
    if (!BenchShell::ShowSection(form, node) || !PhonebookForm
        || form.SectionSwitcher->ActiveSectionForm() != PhonebookForm.data())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (PhonebookForm && PhonebookForm->GridFilling() && clock.elapsed() < 60000)
        QCoreApplication::processEvents();
    return PhonebookForm && !PhonebookForm->GridFilling();
}

// The main window over one stored phone of 10,000 generated contacts (none
// deleted, one in five kept on the computer only), showing its phonebook.
class TWindowRig
{
public:
    TWindowRig()
    {
        RegisterContactsService();
        RegisterPhonebookWindow();
        phone_ = BenchShell::AddStoredPhone(phones_, kIMEI, QStringLiteral("Mine"));
        if (!phone_)
            return;
        T7650Phonebook *book = PhoneContacts(*phone_);
        QRandomGenerator random(kBookContacts);
        for (int i = 0; i < kBookContacts; ++i)
            book->AddEntry(MakeGridBenchContact(i, random, QByteArray()), true);
        phone_->SetDataLoaded();

        window_ = std::make_unique<BenchShell::TBenchMainWindow>(phones_, [](TShellServices &services) {
            services.AskConfirmation = [](QWidget *, const QString &) { return false; };
            services.ShowError = [](QWidget *, const QString &) {};
        });
        ok_ = ShowNode(window_->Form(), phone_->Nodes().PhonebookNode)
              && PhonebookForm->GridModel()->rowCount() == kBookContacts;
    }
    ~TWindowRig()
    {
        if (window_)
            window_->Form().close();
        window_.reset();
    }

    bool Ok() const { return ok_; }
    TPhonebookForm &Window() const { return *PhonebookForm; }
    TMainForm &Form() const { return window_->Form(); }
    const TPhoneNodes &Nodes() const { return phone_->Nodes(); }

private:
    BenchShell::TStoredPhones phones_;
    std::unique_ptr<BenchShell::TBenchMainWindow> window_;
    TSymbianPhone *phone_ = nullptr;
    bool ok_ = false;
};

// Selects the rows of the shape; returns the rows the focus may move over
// without changing the selection.
std::vector<int> Select(TPhonebookForm &window, TSelectionShape shape)
{
    TPhonebookGridModel *model = window.GridModel();
    QItemSelectionModel *selection = FormControl<TPhonebookGrid>(window, "PBGrid")->selectionModel();
    const int lastColumn = model->columnCount() - 1;
    std::vector<int> rows;
    QItemSelection wanted;
    switch (shape) {
    case OneRow:
        // Every focus move selects its row alone, as a click does.
        for (int row = 0; row < model->rowCount(); row += 97)
            rows.push_back(row);
        return rows;
    case Block:
        // The middle half of the book.
        for (int row = kBookContacts / 4; row < kBookContacts / 4 + kBookContacts / 2; ++row)
            rows.push_back(row);
        wanted.select(model->index(rows.front(), 0), model->index(rows.back(), lastColumn));
        break;
    case EveryOtherRow:
        for (int row = 0; row < kBookContacts; row += 2) {
            rows.push_back(row);
            wanted.append(QItemSelectionRange(model->index(row, 0), model->index(row, lastColumn)));
        }
        break;
    }
    selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return rows;
}

// Times `recompute` after each focus move; reports the time of one.
void RecomputeBench(benchmark::State &state, double targetMs, const std::function<void(TPhonebookForm &)> &recompute)
{
    const TWindowRig rig;
    if (!rig.Ok()) {
        state.SkipWithError("the contacts window did not show the generated phonebook");
        return;
    }
    TPhonebookForm &window = rig.Window();
    const auto shape = TSelectionShape(state.range(0));
    FormControl<TPhonebookGrid>(window, "PBGrid")->clearSelection();
    const std::vector<int> rows = Select(window, shape);
    // The focus visits the name and the number columns, so the focused
    // field changes kind as well as contact.
    const int columns[] = {ColumnIndexOfTag(Tag::Name), ColumnIndexOfTag(Tag::Mobile),
                           ColumnIndexOfTag(Tag::General), ColumnIndexOfTag(Tag::Fax)};
    const QItemSelectionModel::SelectionFlags move = shape == OneRow
                                                         ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                         : QItemSelectionModel::NoUpdate;
    size_t step = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const int row = rows[(step * 37) % rows.size()];
        const int column = columns[step % std::size(columns)];
        ++step;
        FormControl<TPhonebookGrid>(window, "PBGrid")
            ->selectionModel()
            ->setCurrentIndex(window.GridModel()->index(row, column), move);
        const auto start = std::chrono::steady_clock::now();
        recompute(window);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        totalMs += took.count() * 1000.0;
    }
    const int selected = FormControl<TPhonebookGrid>(window, "PBGrid")->SelectedRowCount();
    if (selected != (shape == OneRow ? 1 : kBookContacts / 2))
        state.SkipWithError("the selection changed while the focus moved");
    state.counters["selected"] = double(selected);
    state.counters["ms"] = totalMs / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["target_ms"] = targetMs;
}

void BM_PhonebookUpdateActions(benchmark::State &state)
{
    RecomputeBench(state, kUpdateActionsTargetMs, [](TPhonebookForm &window) { window.UpdateActions(); });
}
BENCHMARK(BM_PhonebookUpdateActions)
    ->ArgName("selection")
    ->Arg(OneRow)
    ->Arg(Block)
    ->Arg(EveryOtherRow)
    ->Iterations(BenchSize(kPasses, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_UpdatePopupMenu(benchmark::State &state)
{
    RecomputeBench(state, kPopupMenuTargetMs, [](TPhonebookForm &window) { window.UpdatePopupMenu(); });
}
BENCHMARK(BM_UpdatePopupMenu)
    ->ArgName("selection")
    ->Arg(OneRow)
    ->Arg(Block)
    ->Arg(EveryOtherRow)
    ->Iterations(BenchSize(kPasses, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PhonebookOpenWindow(benchmark::State &state)
{
    const TWindowRig rig;
    if (!rig.Ok()) {
        state.SkipWithError("the contacts window did not show the generated phonebook");
        return;
    }
    const auto filled = [] {
        return PhonebookForm && !PhonebookForm->GridFilling()
               && PhonebookForm->GridModel()->rowCount() == kBookContacts;
    };
    BenchShell::SectionOpenBench(state, rig.Form(), rig.Nodes().PhoneNode, rig.Nodes().PhonebookNode, filled,
                                 filled);
}
BENCHMARK(BM_PhonebookOpenWindow)->Iterations(BenchSize(5, 1))->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int kFieldsPerContact = 5;

void BM_ReadContactsThroughWindow(benchmark::State &state)
{
    const int contacts = BenchSize(int(state.range(0)), 50);
    RegisterContactsService();
    RegisterPhonebookWindow();
    PhoneSim sim;
    sim.WithPhone([contacts](PhoneDescription &phone) {
        SimContactsGeneration generation;
        generation.count = contacts;
        generation.fieldsPerContact = kFieldsPerContact;
        phone.contacts.Generate(generation);
    });
    if (!sim.Start(0)) {
        state.SkipWithError("the simulated agent did not start");
        return;
    }
    QStringList errors;
    TSymbianPhoneList phones;
    TShellServices services;
    services.Phones = &phones;
    services.AskConfirmation = [](QWidget *, const QString &) { return false; };
    services.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
    services.MessageBox = [&errors](QWidget *, int, const QString &text, int) {
        errors << text;
        return int(QMessageBox::Ok);
    };
    {
        TMainForm form(services);
        form.resize(1280, 900);
        form.show();
        QCoreApplication::processEvents();

        // The phone arrives as the finder hands it over.
        auto *link = new TComReader;
        IPhone *phone = BenchShell::ArriveOnWindow(form, phones, link, sim.SlavePath());
        if (!phone) {
            state.SkipWithError("the simulated phone did not connect");
        } else if (!ShowNode(form, phone->Nodes().PhonebookNode)) {
            state.SkipWithError("the contacts window did not show");
        } else {
            TPhonebookForm *window = PhonebookForm;
            TLoopGapMeter meter;
            std::vector<qint64> gaps;
            qint64 elapsed = 0;
            QElapsedTimer clock;
            for (auto _ : state) {
                errors.clear();
                meter.Start();
                clock.start();
                window->ReadContactsFromPhone();
                // The grid may take its rows a slice per pass after the read.
                while (window->GridFilling() && clock.elapsed() < 600000)
                    QCoreApplication::processEvents();
                elapsed += clock.elapsed();
                gaps.push_back(meter.Stop());
                if (!errors.isEmpty() || window->GridModel()->rowCount() != contacts) {
                    const std::string why =
                        ("the read failed: " + errors.join(QLatin1Char('|'))).toStdString();
                    state.SkipWithError(why.c_str());
                    break;
                }
            }
            state.counters["total_ms"] = double(elapsed) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
            ReportGaps(state, gaps);
        }
        form.close();
    }
    sim.Stop();
}
BENCHMARK(BM_ReadContactsThroughWindow)
    ->ArgName("contacts")
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(BenchSize(3, 1))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
