#pragma once
// TPhoneRemoval: "Remove phone..." takes the current phone out of the list
// and the tree and deletes its cache folder, only the folder named by its
// own valid IMEI. The phone object itself goes a moment later, once the
// queued calls that may still name it have run (the main window's
// RemovePhoneTimer). Part of the main window, which owns it and keeps its
// entry points.

#include <QCoreApplication>

class TMainForm;

class TPhoneRemoval
{
    // The texts are the main window's.
    Q_DECLARE_TR_FUNCTIONS(TMainForm)
public:
    explicit TPhoneRemoval(TMainForm &form);

    // After the user's yes: nothing while a removal waits, the tree's
    // events are held or a section switch runs.
    void RemoveCurrentPhone();
    // The removed phone goes; the list of phone folders is read again.
    void FreeRemovedPhone();

private:
    TMainForm &form_;
};
