#pragma once
// The call and event log's step of "Read all data" (one of the extras), with
// its progress text. The program registers it at start; tests do too.
// Registering again changes nothing.

#include "services/log/n7650log.h"

class IReadAllProgress;

void RegisterLogReadSteps();

// The log's progress as the overall line of the progress window: "Reading
// log records (n of total)"; a report of another kind than the read's is
// passed over.
TLogReadProgress LogReadProgress(IReadAllProgress &progress);
