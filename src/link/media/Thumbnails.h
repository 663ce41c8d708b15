#pragma once
// The gallery's thumbnails: small JPEG copies of the pictures the phone's
// file tree keeps local copies of.

#include <QString>

// Writes a JPEG of `picture` whose longer side is `size` to `target`
// (atomically; white where the picture is transparent). False when the file
// is no picture, is no larger than that already, or the thumbnail could not
// be written.
bool WriteThumbnail(const QString &picture, const QString &target, int size);
