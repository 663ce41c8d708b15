#pragma once
// The reseller's logo "Data/rlogo.jpg", shown by the splash, the known-phones
// page and the About window. It is read through the kept-file guard: a FIFO
// under its name would hold the start before the first window, and a picture
// of many megabytes is no logo.

#include <QPixmap>

// The logo; null when there is none, or what stands there is no regular file
// of the program's, too big or no picture (traced).
QPixmap ReadResellerLogo();
