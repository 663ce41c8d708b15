#pragma once
// The date filter's dialog: a lower and an upper bound, each with a switch,
// a date and a time of day.

#include "windows/calllog/CallLogFilter.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFilterByDuration;
}

class TFilterByDuration : public QDialog
{
    Q_OBJECT
public:
    explicit TFilterByDuration(QWidget *parent = nullptr);
    ~TFilterByDuration() override;

    void SetBounds(const TCallLogFilter &filter);
    // Copies switches and bounds (picker date with the picker's time).
    void GetBounds(TCallLogFilter &filter) const;

    std::unique_ptr<Ui::TFilterByDuration> ui;
};

// True for OK, the filter's switches and bounds then taken from the dialog.
bool ExecuteDateFilterDialog(QWidget *parent, TCallLogFilter &filter);
