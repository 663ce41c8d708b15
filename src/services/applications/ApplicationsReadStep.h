#pragma once
// The applications' step of "Read all data" (one of the extras), with its
// progress texts. The program registers it at start; tests do too.
// Registering again changes nothing.

#include "services/applications/n7650App.h"

class IReadAllProgress;

void RegisterApplicationsReadSteps();

// The list's progress as the overall line ("Reading applications:" and the
// name, on a scale of 200), and the current item's files as the current line.
T7650AppMan::TAppProgress ApplicationsReadProgress(IReadAllProgress &progress);
TFilePartProgress ApplicationItemProgress(IReadAllProgress &progress);
