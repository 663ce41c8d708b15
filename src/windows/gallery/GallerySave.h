#pragma once
// Saving the gallery's read files into a folder of the computer: the save
// dialogs of the three kinds, the melody dialog's filter by sound format,
// the local name a phone file gets, and the atomic write of a body.

#include "shell/FileDialogs.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The save dialog of file-model kind 1 (images), 2 (melodies) or 3 (videos);
// each asks before it replaces a file.
TFileDialogSetup GallerySaveDialog(int fileModelKind);

// The melody dialog's filter entry (from 1) that lists the extension of a
// sound format (MelodyFormatIndex); ".mxmf" has no entry of its own and
// shows every file; an unknown format keeps `previous`.
int SoundSaveFilterIndex(int soundFormat, int previous);

// `folder` joined with the phone file's name reduced to one safe component,
// the kind's extension (".jpg", ".mid", ".3gp") added when it has none.
// Empty for a name that is blank.
QString GallerySaveTarget(const QString &folder, const QString &phoneName, int fileModelKind);

// Writes the bytes to the device; false when it refuses any.
bool WriteDataToDevice(QIODevice &device, const QByteArray &data);
// Writes the bytes to `target` atomically: a failure leaves an existing file
// whole and says why in `error`.
bool WriteDataToFile(const QByteArray &data, const QString &target, QString *error = nullptr);
