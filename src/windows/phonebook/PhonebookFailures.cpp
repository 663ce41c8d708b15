/*
 * Writes caught failures to the trace log; the overload without a message belongs inside a catch
 * block and logs "exception" when the text is empty.
 */
#include "windows/phonebook/PhonebookFailures.h"

#include "link/core/TraceLog.h"
#include "platform/Exception.h"

void LogFailure(const char *where)
{
    const QString message = Zandrel::CurrentExceptionMessage();
    LogFailure(where, message.isEmpty() ? QStringLiteral("exception") : message);
}

void LogFailure(const char *where, const QString &message)
{
    CallLogger.Log(QStringLiteral("TPhonebookForm.%1 - %2").arg(QLatin1String(where), message));
}
