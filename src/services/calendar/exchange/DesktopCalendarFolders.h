#pragma once
// Inside the desktop calendar exchange (not for use outside it): the store
// and folders an import or export works on, and the files they passed over.
//
// Failures: a store that cannot be had is null; a folder that cannot be
// opened or picked is a false answer (the callers make exNoCalendarFolder of
// it).

#include "services/calendar/exchange/DesktopCalendarExchange.h"

#include <QString>

#include <memory>

// The desktop's calendar store, taking only files of safe names.
std::unique_ptr<IDesktopCalendarStore> OpenSafeCalendarStore();

// The folder's items; none without a folder.
int ItemCountOf(IDesktopCalendarFolder *folder);

// The files a folder passed over, each a line of the exchange's report
// (which the window shows the user) and of the trace log.
void ReportSkippedFiles(IDesktopCalendarFolder *folder, const TDesktopCalendarErrorText &report,
                        const QString &exchange = QStringLiteral("Calendar import"));
