#pragma once
// TTaskEditForm: the to-do editor of the phones other than UIQ 3, and the
// to-do window's own task editor. Its due date is compulsory for the
// dispatch (the box is hidden behind a plain label); the to-do window shows
// the box and, on phones that number their priorities 1 to 9, the page
// with the priority list instead of the three priorities. An alarm rings
// only for a dated task that is still open.

#include "windows/calendaredit/TaskEditorDialog.h"

#include <memory>

class T7650CalendarToDo;
struct TEntryEditRequest;

namespace Ui {
class TTaskEditForm;
}

class TTaskEditForm : public TTaskEditorDialog
{
    Q_OBJECT

public:
    // The pages of the priority notebook.
    enum TPriorityPage { NokiaPage = 0, SonyEricssonPage = 1 };

    explicit TTaskEditForm(QWidget *parent = nullptr);
    ~TTaskEditForm() override;

    // The task text is read-only and struck out while the task is
    // complete; the due date works while its box is checked, the alarm's
    // fields while the alarm's is.
    void UpdateTaskEditControls();
    // The task text takes the program's main font's family and size.
    void ApplyTaskFont(const QFont &mainFont);
    // The due date cannot be switched off: its box stays checked behind
    // the label.
    void MakeDueDateCompulsory();

    // The boxes' handlers (run on every change of their state).
    void chbDueDateClick();
    void chbAlarmClick();

    // The dispatch's save dates the to-do on the due date.
    void PresetNew(const TEntryEditRequest &request, const QDateTime &now) override;
    void PresetFrom(T7650CalendarToDo &entry, const QDateTime &now) override;
    void StoreInto(T7650CalendarToDo &target, TDateTime now) const override;
    // The to-do list's edit: the editor filled from the to-do, for a phone
    // whose priorities run 1 to 9 when `ninePriorities`, and stored back in
    // the order the to-do's setters expect.
    void LoadTask(T7650CalendarToDo &entry, bool ninePriorities);
    void StoreTask(T7650CalendarToDo &entry, bool ninePriorities) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TTaskEditForm> ui_;
};
