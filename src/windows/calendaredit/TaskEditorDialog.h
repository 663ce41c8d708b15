#pragma once
// TTaskEditorDialog: what the two to-do editors share. The dispatch presets
// either for a new to-do or from the edited one and, after Save, writes it
// into the to-do through this one interface; both keep their three
// priorities in one radio group.

#include "link/core/DateTimeValue.h"

#include <QDateTime>
#include <QDialog>

class QButtonGroup;
class T7650CalendarToDo;
struct TEntryEditRequest;

class TTaskEditorDialog : public QDialog
{
    Q_OBJECT

public:
    // The priority radio group's item: 0 high, 1 normal, 2 low.
    int PriorityIndex() const;
    void SetPriorityIndex(int index);

    // A new to-do's presets for the routine of `request`, `now` being now.
    virtual void PresetNew(const TEntryEditRequest &request, const QDateTime &now) = 0;
    // An edited to-do's presets.
    virtual void PresetFrom(T7650CalendarToDo &entry, const QDateTime &now) = 0;
    // The controls into the to-do, in the order the phone's setters expect.
    virtual void StoreInto(T7650CalendarToDo &target, TDateTime now) const = 0;

protected:
    explicit TTaskEditorDialog(QWidget *parent) : QDialog(parent) {}

    // Made by the editor with its form's three priority buttons.
    QButtonGroup *PriorityGroup = nullptr;
};
