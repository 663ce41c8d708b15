#pragma once
// TPlannerPane: the controls of the calendar window's planner page: the
// month calendar with the to-do list below it, the day planner, and the
// details panel below that. The window fills and wires them
// (CalendarPlannerPage); it makes the pane in a pass after its first frame,
// or sooner when it needs the page: the month calendar is many controls,
// and each is one more object for a screen reader's bridge to learn of.

#include <QWidget>

#include <memory>

namespace Ui {
class TPlannerPane;
}

class TPlannerPane : public QWidget
{
    Q_OBJECT
public:
    explicit TPlannerPane(QWidget *parent = nullptr);
    ~TPlannerPane() override;

    // The controls, by the names the form gives them.
    Ui::TPlannerPane &Controls() const { return *ui_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TPlannerPane> ui_;
};
