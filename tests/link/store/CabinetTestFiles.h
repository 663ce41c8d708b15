#pragma once
// Cabinets built for the tests straight through libgcab, whatever names they
// hold, and the outside cabinet lister used to check ours.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Writes a cabinet holding `files` (name as stored, contents); compression 0
// none, 1 MSZIP. False when libgcab refused.
bool WriteTestCabinet(const QString &path, const QList<QPair<QByteArray, QByteArray>> &files, int compression = 0);

// The output of "cabextract -l <path>", or nothing when the tool is missing.
std::optional<QString> CabextractList(const QString &path);

// Every file below `folder` as "relative/path" -> contents.
QList<QPair<QString, QByteArray>> FolderFiles(const QString &folder);
