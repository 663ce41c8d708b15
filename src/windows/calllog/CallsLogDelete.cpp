#include "windows/calllog/CallsLogDelete.h"

#include "services/log/n7650log.h"
#include "windows/calllog/CallsLogContext.h"
#include "windows/calllog/CallsLogModel.h"

#include <QCoreApplication>

int TCallsLogDelete::DeleteEvents(bool alsoLocal, const QList<int> &rows)
{
    const int total = int(rows.size());
    int handled = 0;
    for (int i = total - 1; i >= 0; --i) {
        DeleteEventRow(rows.at(i), alsoLocal);
        ++handled;
        if (context_.DeleteProgress(total, total - 1 - i))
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
    bool deleted = false;
    if (context_.PhoneConnected() || wasGone)
        deleted = event->DeleteFromPhone(alsoLocal);
    // With `alsoLocal` a successful delete freed the event; a gone one
    // always leaves the list.
    if (!wasGone && !deleted)
        ++refused_;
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
