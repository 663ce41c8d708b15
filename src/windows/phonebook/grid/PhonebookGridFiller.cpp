#include "windows/phonebook/grid/PhonebookGridFiller.h"

#include "contacts/model/Phonebook.h"
#include "windows/phonebook/grid/PhonebookGridModel.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

TPhonebookGridFiller::TPhonebookGridFiller(TPhonebookGridModel &model, QObject *parent)
    : QObject(parent)
    , Model(model)
    , Pass([this] { NextSlice(); })
{
}

void TPhonebookGridFiller::Run()
{
    Pass.Stop();
    Paced = Model.FillNumber();
    Tally = {};
    Counted = 0;
    SliceRows = FirstSliceRows;
    if (Model.PendingRowCount() <= RowsPerPass) {
        Model.FillSlice(RowsPerPass);
        CountSlice(std::numeric_limits<int>::max());
        Q_EMIT Filled();
        return;
    }
    Pass.Start();
}

void TPhonebookGridFiller::Finish()
{
    if (!Running())
        return;
    Pass.Stop();
    if (Model.FillNumber() != Paced)
        return;
    Model.FinishFill();
    CountSlice(std::numeric_limits<int>::max());
    Q_EMIT Filled();
}

void TPhonebookGridFiller::NextSlice()
{
    if (Model.FillNumber() != Paced) {
        // The model was filled anew by other means: that fill is not ours
        // to report.
        Pass.Stop();
        return;
    }
    // The last rows came in the pass before, or someone finished the
    // model's fill meanwhile (a command that needed every row): this pass
    // only reports it. The fill's end (counts, tabs, birthdays, commands)
    // then never shares a pass with a slice.
    if (!Model.Filling()) {
        Pass.Stop();
        CountSlice(std::numeric_limits<int>::max());
        Q_EMIT Filled();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const int rows = SliceRows;
    CountSlice(rows);
    Model.FillSlice(rows);
    const qint64 tookUs = std::max<qint64>(1, clock.nsecsElapsed() / 1000);
    SliceRows = int(std::clamp<qint64>(qint64(rows) * SliceMs * 1000 / tookUs, FewestSliceRows, RowsPerPass));
    Q_EMIT Progressed();
}

void TPhonebookGridFiller::CountSlice(int count)
{
    const TSymbianPhonebook *book = Model.Phonebook();
    const int total = book ? book->Count() : 0;
    const int end = Counted + std::min(count, total - Counted);
    for (; Counted < end; ++Counted)
        CountContact(book->GetEntry(Counted), Tally);
}
