#pragma once
// TRecurForm: the dialog in which the user sets how an entry repeats. It
// works on plain values and a list of day rules and knows nothing of
// entries or phones; ShowRecurrence runs it for an editor.

#include "link/core/DateTimeValue.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;
class TRecDays;

namespace Ui {
class TRecurForm;
}

// The values the dialog edits. Type: 1 daily, 2 weekly, 3 monthly on a
// day, 4 monthly on the nth weekday, 5 yearly on a date, 6 yearly on the
// nth weekday of a month. Start is read, never changed.
struct TRecurrenceValues
{
    int Type = 1;
    qint32 Interval = 1;
    TDateTime Start = 0;
    bool Forever = true;
    TDateTime End = 0;
};

class TRecurForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRecurForm(QWidget *parent = nullptr);
    ~TRecurForm() override;

    // Shows the values; `days` may be null.
    void LoadValues(const TRecurrenceValues &values, const TRecDays *days);
    // The values as the controls show them; `days` is refilled with the
    // pattern's rules.
    void ReadValues(TRecurrenceValues &values, TRecDays &days) const;

    // The end date is open only while "Repeat until" is chosen.
    void UpdateEndDate();
    // Checks the pattern (and its sub-option, when given) and shows the page.
    void SelectPatternPage(QAbstractButton *pattern, QAbstractButton *option, int page);

private:
    void FillLists();
    void rbDailyClick(QAbstractButton *pattern);

    std::unique_ptr<Ui::TRecurForm> ui_;
    // As given to LoadValues: what Save returns for a pattern that does not
    // say otherwise.
    TRecurrenceValues Given;
};

// Runs the dialog on the values; true after Save, with the edited values
// written back. False after Cancel or a failure, the values untouched.
bool ShowRecurrence(TRecurrenceValues &values, TRecDays &days, QWidget *parent = nullptr);

// How the dialog is run; tests replace it to answer without a user.
using TRecurFormRunner = std::function<int(TRecurForm &form)>;
void SetRecurFormRunner(TRecurFormRunner runner);
