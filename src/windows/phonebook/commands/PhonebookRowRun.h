#pragma once
// TPhonebookRowRun: a change over the grid's shown rows, from a row on, a
// slice of rows at a time, so that the window stays live over tens of
// thousands of contacts (the rest of a "Yes to All" replacement, a prefix
// added to or taken off every number). A run may walk another list of
// contacts instead (the whole book, shown or not), by its own ContactAt.
//
// Each slice changes the contacts it reaches and tells the view of them as
// one change; what a slice changed stays changed whether or not another one
// follows. The contacts are looked up anew by their place at each slice, so
// the list may change between slices (the run then simply goes on over
// those there are).

class TPhonebookGridModel;
class TSymbianPhonebookEntry;

class TPhonebookRowRun
{
public:
    TPhonebookRowRun(TPhonebookGridModel &model, int startRow);
    virtual ~TPhonebookRowRun() = default;
    TPhonebookRowRun(const TPhonebookRowRun &) = delete;
    TPhonebookRowRun &operator=(const TPhonebookRowRun &) = delete;

    // Changes rows until `budgetMs` has passed (at least one row); false
    // once no row is left.
    bool Step(int budgetMs);
    bool Done() const;

    // Contacts walked of those to walk, for a progress bar.
    int Position() const { return row_; }
    int Total() const;
    // Fields whose value changed.
    int Changed() const { return changed_; }

protected:
    // Changes the contact at the place (the shown row, unless ContactAt is
    // another's); the number of its fields whose value changed.
    virtual int ChangeContact(int row, TSymbianPhonebookEntry &contact) = 0;

    // The contacts to walk, by place: those of the shown rows, in their
    // order, unless a run walks others.
    virtual int Count() const;
    virtual TSymbianPhonebookEntry *ContactAt(int place) const;

private:
    TPhonebookGridModel &model_;
    int row_;
    int changed_ = 0;
};
