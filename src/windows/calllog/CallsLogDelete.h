#pragma once
// Deleting events from the call-log grid: on the phone (the event stays in
// the cache, marked as gone) or also from the cache. A row leaves the grid
// only when its event left the log or was already gone from the phone, so a
// delete the phone refused never hides an event that is still there.

#include <QList>
#include <QString>

class ICallsLogContext;

class TCallsLogDelete
{
public:
    explicit TCallsLogDelete(ICallsLogContext &context) : context_(context) {}

    // The rows (top first) from the last to the first, reporting each; stops
    // after the row during which the user asked to stop. The number handled.
    int DeleteEvents(bool alsoLocal, const QList<int> &rows);
    // True when the row left the grid.
    bool DeleteEventRow(int row, bool alsoLocal);
    // The rows whose event the phone did not delete (refused, or no phone)
    // since the group was made.
    int Refused() const { return refused_; }
    // Of those, the events the phone refused because its log was in use.
    int RefusedInUse() const { return refusedInUse_; }
    // The link went during a delete: the phone's answer to it was lost, and
    // the rows after it were not sent.
    bool LinkLost() const { return linkLost_; }

private:
    ICallsLogContext &context_;
    int refused_ = 0;
    int refusedInUse_ = 0;
    bool linkLost_ = false;
};

// The box after a delete whose `refused` of `total` events stayed on the
// phone; empty when none did.
QString CallsLogDeleteRefusedText(int refused, int total);
// The box after a delete of `total` rows that handled `handled`: a lost link
// (the delete it cut may be done, the rest not sent) and the refusals;
// empty when all went well.
QString CallsLogDeleteReport(const TCallsLogDelete &deletes, int handled, int total);
