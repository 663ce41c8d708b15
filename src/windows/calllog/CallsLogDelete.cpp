#include "windows/calllog/CallsLogDelete.h"

#include "services/log/n7650log.h"
#include "windows/calllog/CallsLogContext.h"
#include "windows/calllog/CallsLogModel.h"

#include <QCoreApplication>
#include <QStringList>

int TCallsLogDelete::DeleteEvents(bool alsoLocal, const QList<int> &rows)
{
    const int total = int(rows.size());
    int handled = 0;
    for (int i = total - 1; i >= 0; --i) {
        DeleteEventRow(rows.at(i), alsoLocal);
        ++handled;
        // Nothing more reaches a phone that has gone.
        if (linkLost_ || context_.DeleteProgress(total, total - 1 - i))
            break;
    }
    context_.LogRows().Reindex();
    return handled;
}

bool TCallsLogDelete::DeleteEventRow(int row, bool alsoLocal)
{
    TCallsLogModel &rows = context_.LogRows();
    TLogEventRecord *event = rows.EventAt(row);
    if (!event) {
        // Its event left the log already (a read under the grid).
        rows.RemoveRowAt(row);
        return true;
    }
    const bool wasGone = event->NotOnPhone;
    const bool connected = context_.PhoneConnected();
    T7650Log *log = event->Log;
    bool deleted = false;
    if (connected || wasGone)
        deleted = event->DeleteFromPhone(alsoLocal);
    // With `alsoLocal` a successful delete freed the event; a gone one
    // always leaves the list. A link that went during the request took the
    // phone's answer: the event may be gone, but it is kept as the phone's
    // until a read says otherwise.
    if (!wasGone && !deleted) {
        if (connected && !context_.PhoneConnected()) {
            linkLost_ = true;
        } else {
            ++refused_;
            if (connected && log && (log->LastDeleteRefusal == 14 || log->LastDeleteRefusal == 22))
                ++refusedInUse_;
        }
    }
    const bool rowGoes = wasGone || (deleted && alsoLocal);
    if (rowGoes)
        rows.RemoveRowAt(row);
    else if (deleted)
        rows.RowsChanged();
    return rowGoes;
}

QString CallsLogDeleteRefusedText(int refused, int total)
{
    if (refused <= 0)
        return {};
    return QCoreApplication::translate("TCallsLogForm",
                                       "%1 of %2 events could not be deleted from the phone; they stay in the log.")
        .arg(refused)
        .arg(total);
}

QString CallsLogDeleteReport(const TCallsLogDelete &deletes, int handled, int total)
{
    QStringList lines;
    if (deletes.LinkLost()) {
        lines << QCoreApplication::translate("TCallsLogForm",
                                             "Connection lost. The phone may have deleted one event before its answer "
                                             "was lost; read the log again once the phone is connected.");
        if (const int notSent = total - handled; notSent > 0)
            lines << QCoreApplication::translate("TCallsLogForm",
                                                 "%1 of %2 events were not deleted from the phone; they stay in the log.")
                         .arg(notSent)
                         .arg(total);
    }
    if (const QString refused = CallsLogDeleteRefusedText(deletes.Refused(), handled); !refused.isEmpty())
        lines << refused;
    // The phone's own reason, where it gave one.
    if (const int inUse = deletes.RefusedInUse(); inUse > 0)
        lines << (inUse == deletes.Refused()
                      ? QCoreApplication::translate("TCallsLogForm",
                                                    "The phone's log was locked or in use. Try again later.")
                      : QCoreApplication::translate(
                            "TCallsLogForm", "%1 of them: the phone's log was locked or in use. Try again later.")
                            .arg(inUse));
    return lines.join(u'\n');
}
