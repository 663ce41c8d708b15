#pragma once
// TBirthdayPane: the birthdays pane beside the contacts grid, a one-month
// calendar above the list of contacts with a birthday (TBirthdayCentre
// fills and sorts them). The window shows or hides it and asks for a
// refill after a change of contacts; a contact the user picks in it is
// told by the pane's signal.

#include "windows/phonebook/panes/BirthdayCentre.h"

#include <QFrame>

#include <functional>
#include <memory>

class IPhonebookContext;
class TSymbianPhonebookEntry;
namespace Ui {
class TBirthdayPane;
}

class TBirthdayPane : public QFrame
{
    Q_OBJECT
public:
    // Made by the window's form on this month's page; the list is filled
    // only after Attach.
    explicit TBirthdayPane(QWidget *parent = nullptr);
    ~TBirthdayPane() override;

    // The list shows the contacts `context` shows; the header's clicks
    // count only while `windowShown` holds. Both outlive the pane.
    void Attach(IPhonebookContext &context, std::function<bool()> windowShown);
    TBirthdayCentre &Centre() const { return *centre_; }
    // The list, for holding its repaints over a long change.
    QWidget *List() const;
    // The list's date column, kept between runs.
    int DateColumnWidth() const;
    void SetDateColumnWidth(int width);
    // The control under a hint is one of the pane's.
    bool HoldsHintControl(const QWidget *control) const;

public Q_SLOTS:
    // Refilled while the pane shows; a hidden pane is filled when shown.
    void Refresh();
    // The list takes the main font's family and size, the calendar the
    // week's first day from the calendar options.
    void TakeFont(const QFont &main);
    void ApplyWeekStart();
    void Retranslate();
    // The list empties at once, ahead of a change that frees contacts it
    // shows; the next Refresh fills it again.
    void Clear();
    void RepaintList();

Q_SIGNALS:
    // The user asked for a listed contact in the grid.
    void ContactChosen(const TSymbianPhonebookEntry *entry);

private:
    std::unique_ptr<Ui::TBirthdayPane> ui_;
    TBirthdayCentre *centre_ = nullptr;
};
