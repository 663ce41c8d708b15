#pragma once
// The media folders' step of "Read all data" (one of the extras): the
// phone's folders that hold pictures, sounds and videos, shown on the
// progress window's folder-scan page. The program registers it at start;
// tests do too. Registering again changes nothing.

void RegisterFilesReadSteps();
