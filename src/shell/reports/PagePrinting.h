#pragma once
// Printing prepared pages: on a printer chosen in the print dialog, or on
// one a caller has set up.

#include "shell/reports/PreparedPages.h"

class QPrinter;
class QWidget;

// Draws every page on `printer`, each on a sheet of its own size; false when
// the printer could not be started.
bool PrintPreparedPages(const TPreparedPages &pages, QPrinter &printer);
// The print dialog, then the pages; false when cancelled or failed.
bool AskAndPrintPreparedPages(const TPreparedPages &pages, QWidget *parent);
