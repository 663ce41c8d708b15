#pragma once
// TPhonebookGridFiller: fills the contacts grid's model a slice of rows per
// event-loop pass, so that opening the window on tens of thousands of
// contacts shows the first rows at once and never holds the event loop
// for long while the rest come. The model keeps its rows sorted and
// filtered at every step; the filler paces the slices, counts the same
// contacts for the status bar on the way, and says when the last one is in.

#include "shell/EventLoopPasses.h"
#include "windows/phonebook/PhonebookStatusTexts.h"

#include <QObject>

class TPhonebookGridModel;

class TPhonebookGridFiller : public QObject
{
    Q_OBJECT

public:
    // A book of up to this many contacts fills at once, and no pass takes
    // more rows than this.
    static constexpr int RowsPerPass = 1000;
    // A pass takes as many rows as fit in about this long at the pace the
    // pass before it showed, so that a slow or busy machine takes fewer: the
    // same pass also paints what the slice before it brought.
    static constexpr int SliceMs = 8;
    // The first slice's rows, before any pace is known, and the fewest any
    // slice takes.
    static constexpr int FirstSliceRows = RowsPerPass / 10;
    static constexpr int FewestSliceRows = 50;

    explicit TPhonebookGridFiller(TPhonebookGridModel &model, QObject *parent = nullptr);

    // The model's rows are made anew (TPhonebookGridModel::BeginFill comes
    // first): a book of one slice at once, with Filled before Run returns;
    // a bigger one a slice per pass from the next pass on, so that the
    // pass that asked for the rows ends soon.
    void Run();
    // Between Run and Filled, or until another fill of the model replaced
    // this one (then no Filled comes).
    bool Running() const { return Pass.Active(); }
    // The remaining rows at once, then Filled; nothing when none remain.
    void Finish();
    // The status bar's counts of the phonebook's contacts, complete once
    // Filled has come.
    const TPhonebookCounts &Counts() const { return Tally; }

Q_SIGNALS:
    // A slice of rows came in a pass of its own; more may follow.
    void Progressed();
    // Every contact has its row.
    void Filled();

private:
    void NextSlice();
    void CountSlice(int count);

    TPhonebookGridModel &Model;
    // One slice a pass, whatever else the loop runs meanwhile.
    TEventLoopPasses Pass;
    // The model's fill this one paces.
    quint64 Paced = 0;
    TPhonebookCounts Tally;
    int Counted = 0;
    int SliceRows = FirstSliceRows;
};
