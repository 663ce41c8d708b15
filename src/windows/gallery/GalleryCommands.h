#pragma once
// Texts of the gallery's commands that depend only on their numbers, so the
// commands and their tests share one wording.

#include <QString>

// The report after adding files of file-model kind 1 to 3: `written` of
// `chosen`; empty when nothing was written, for then no report is shown.
QString GalleryAddedText(int fileModelKind, int written, int chosen);

// Why a delete of `status` failed: "The file locked or already in use." for
// 14 and 22, else "Unknown error."; empty for a success (0 or 1).
QString GalleryDeleteReason(int status);
// The progress text of a delete of several items.
QString GalleryDeleteProgressText(int processed, int count, int deleted);

// The error box of a folder the phone would not make at `path`: the drive
// for 18 and 21, the bad-name text for 28, else "Cannot create" with
// "Unknown error."; empty for a success (0 or 11).
QString GalleryCreateErrorText(int status, const QString &path);
