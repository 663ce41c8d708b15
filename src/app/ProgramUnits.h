#pragma once
// What the program's units register before its main block: the data
// services every phone owns, the section windows, the report module, the
// report cursors, each service's step of "Read all data" and the
// mobile-device back end. The program and the screenshot tool
// (tools/screenshots) start the same way.

void RegisterProgramUnits();
