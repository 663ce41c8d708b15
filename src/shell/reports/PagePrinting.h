#pragma once
// Printing prepared pages: on a printer chosen in the print dialog, or on
// one a caller has set up. Qt's print support lives in a module beside the
// program (print/), loaded with the first print: linked into the program, it
// was loaded and relocated at every start.

#include "shell/reports/PreparedPages.h"

class QPrinter;
class QWidget;

// Draws every page on `printer`, each on a sheet of its own size; false when
// the printer could not be started or the module is missing.
bool PrintPreparedPages(const TPreparedPages &pages, QPrinter &printer);
// The print dialog, then the pages; false when cancelled or failed. Without
// the module the user is told that nothing was printed.
bool AskAndPrintPreparedPages(const TPreparedPages &pages, QWidget *parent);
