#pragma once
// Saving the gallery's read files to the computer: the selected or all
// files of the view, one through its kind's save dialog, several into a
// chosen folder under their phone names made safe, with a count at the end.
// Rows are found again by path after every question, so a rescan meanwhile
// only skips what left the tree.

#include "shell/FileDialogs.h"
#include "windows/gallery/GallerySave.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class IGalleryContext;

class TGallerySaveCommands
{
public:
    explicit TGallerySaveCommands(IGalleryContext &context);

    // The selected files, or all files of the view whether any is
    // selected or not.
    void SaveFiles(bool all);
    // One read file through its kind's save dialog; several into a chosen
    // folder, each under its phone name made safe, with a count at the end.
    void SaveFilesToFolder(const QStringList &paths);
    // The picture at `target`: the local copy as it is when the extensions
    // agree, else the whole local picture re-encoded; with `ask` an existing
    // target is asked about. False when nothing was written.
    bool SaveImageItem(const QString &path, const QString &target, bool ask);
    // The melody's or video's local copy at `target`, with its result shown.
    void SaveMediaItem(const QString &path, const QString &target);

    TFileDialogSetup SaveImageDialog = GallerySaveDialog(1);
    TFileDialogSetup SaveMelodyDialog = GallerySaveDialog(2);
    TFileDialogSetup SaveVideoDialog = GallerySaveDialog(3);
    // Writes a saved body; WriteDataToFile unless a test puts a failing
    // device in between.
    std::function<bool(const QByteArray &data, const QString &target, QString *error)> WriteSavedData =
        WriteDataToFile;

private:
    TFileDialogSetup &SaveDialogOfKind(int fileModelKind);
    // The local copy of the file at `path` written to `target` with the
    // phone file's date; an error shown when it fails.
    bool WriteLocalBody(const QString &path, const QString &target);

    IGalleryContext &context_;
};
