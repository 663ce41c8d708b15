#pragma once
// Texts of the gallery's commands that depend only on their numbers, so the
// commands and their tests share one wording.

#include <QString>

// The report after adding files of file-model kind 1 to 3: `written` of
// `chosen`; empty when nothing was written, for then no report is shown.
QString GalleryAddedText(int fileModelKind, int written, int chosen);
