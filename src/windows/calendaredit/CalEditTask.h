#pragma once
// TEditTaskForm: the to-do editor of UIQ 3 phones, with start and due
// dates, a note and three priorities. Its check boxes keep each other
// honest: start and due date are on or off together, and an alarm rings
// only for a dated task that is still open. It is no TEditEntryForm: the
// dispatch's to-do procedure (ToDoEditors.h) presets it from the request
// or the entry and, after Save, writes it into the to-do in this order.

#include "windows/calendaredit/TaskEditorDialog.h"

#include <functional>
#include <memory>

class QIcon;
class T7650CalendarToDo;
struct TEntryEditRequest;

namespace Ui {
class TEditTaskForm;
}

class TEditTaskForm : public TTaskEditorDialog
{
    Q_OBJECT

public:
    explicit TEditTaskForm(QWidget *parent = nullptr);
    ~TEditTaskForm() override;

    // The task text is read-only and struck out while the task is
    // complete; each date control works only while its box is checked.
    void UpdateTaskControls();
    // Both texts take the family of the program's main font.
    void ApplyTaskFonts(const QFont &mainFont);
    // The priorities' pictures, by the main window's tree-picture numbers.
    void SetPriorityImages(const std::function<QIcon(int index)> &images);

    // The boxes' handlers (run on every change of their state).
    void CheckCompletedClick();
    void CheckStartDateClick();
    void CheckDueDateClick();
    void CheckAlarmClick();

    void PresetNew(const TEntryEditRequest &request, const QDateTime &now) override;
    void PresetFrom(T7650CalendarToDo &entry, const QDateTime &now) override;
    void StoreInto(T7650CalendarToDo &target, TDateTime now) const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TEditTaskForm> ui_;
};
