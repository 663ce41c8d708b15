#pragma once
// The sound players live in a module beside the program (sound/), loaded
// the first time a sound plays or a window asks for a sound device: Qt
// Multimedia and the desktop's sound stack it brings cost every start some
// milliseconds while most sessions never play a sound. Without the module
// nothing plays, as on a machine without a sound device.

// Whether the machine has a sound output to play on.
bool HasSoundOutput();
