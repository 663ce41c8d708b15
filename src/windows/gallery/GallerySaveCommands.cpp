/*
 * Copies files already read from the phone to the computer, using a save dialog for one file and a
 * folder choice for several. SaveFiles turns the rows into phone paths and hands them to
 * SaveFilesToFolder, which passes images to SaveImageItem and other kinds to WriteLocalBody. Paths
 * are carried between the steps rather than rows or tree items, since a dialog or message may let
 * the tree change. For the same reason a QPointer to the dialog parent is tested after such waits,
 * before the context is used again.
 */
#include "windows/gallery/GallerySaveCommands.h"

#include "link/core/LocalFiles.h"
#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "link/media/PictureFiles.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryContext.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace {

// A linear search by exact path, giving the first match or null. The result points at a row of the
// model, so it is looked up again after a wait rather than kept over one.
const TFileRec *SavedRowOfPath(const TGalleryFilesModel &rows, const QString &path)
{
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Row(row)->Path == path)
            return rows.Row(row);
    return nullptr;
}

QString SavedCountText(int fileModelKind, int saved, int count)
{
    // QT_TRANSLATE_NOOP only marks the literals for the translator; the lookup happens in tr(text)
    // below. With 3 saved of 5, the image text reads "3 of 5 images saved successfully."
    const char *text = fileModelKind == pmkSounds
        ? QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 melodies saved successfully")
        : fileModelKind == pmkVideos ? QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 videos saved successfully")
                                     : QT_TRANSLATE_NOOP("TGalleryForm", "%1 of %2 images saved successfully.");
    return GalleryFormTexts::tr(text).arg(saved).arg(count);
}

// "Error saving a.png :" and, when there is one, the reason after a blank.
QString SaveErrorText(const QString &name, const QString &reason)
{
    const QString text = GalleryFormTexts::tr("Error saving %1 :").arg(name);
    return reason.isEmpty() ? text : text + u' ' + reason;
}

} // namespace

TGallerySaveCommands::TGallerySaveCommands(IGalleryContext &context) : context_(context)
{
}

// Returns the member itself, not a copy, so the file name and filter entry set for one save are
// still there at the next one of the same kind.
TFileDialogSetup &TGallerySaveCommands::SaveDialogOfKind(int fileModelKind)
{
    return fileModelKind == pmkSounds ? SaveMelodyDialog : fileModelKind == pmkVideos ? SaveVideoDialog
                                                                                      : SaveImageDialog;
}

void TGallerySaveCommands::SaveFiles(bool all)
{
    if (context_.IsBusy() || !context_.Files())
        return;
    // "All" takes every row in either view, even with nothing selected.
    if (!all && context_.SelectedRows().isEmpty())
        return;
    // A name being typed is stored first, so that the files are saved under
    // it; the rename waits on the phone.
    const QPointer<QWidget> self(context_.DialogParent());
    // The window may be gone when this returns; self is then null and the method leaves without
    // using the context again.
    context_.EndNameEdit();
    if (!self)
        return;
    // Rows and selection are read only now, after the rename, so that the paths collected below
    // are the current ones.
    const TGalleryFilesModel &fileRows = context_.FileRows();
    QList<int> rows;
    if (all)
        for (int row = 0; row < fileRows.RowCount(); ++row)
            rows << row;
    else
        rows = context_.SelectedRows();
    QStringList paths;
    for (int row : std::as_const(rows))
        if (const TFileRec *rec = fileRows.Row(row))
            paths << rec->Path;
    SaveFilesToFolder(paths);
}

void TGallerySaveCommands::SaveFilesToFolder(const QStringList &paths)
{
    const int kind = FileModelKind(context_.ShownMediaKind());
    // The view of all kinds is media kind 3, which FileModelKind turns into 4, above pmkVideos, so
    // nothing is saved from it.
    if (paths.isEmpty() || kind < pmkImages || kind > pmkVideos)
        return;
    const QPointer<QWidget> self(context_.DialogParent());
    TFileDialogSetup &dialog = SaveDialogOfKind(kind);

    if (paths.size() == 1) {
        const QString local = GalleryLocalCopy(context_.Files(), paths.constFirst());
        const TFileRec *rec = SavedRowOfPath(context_.FileRows(), paths.constFirst());
        const TMobileFile *file = rec ? RowFile(context_.Files(), *rec) : nullptr;
        // A file that was not read, or whose row or tree item is gone, ends the save before any
        // dialog opens.
        if (local.isEmpty() || !file)
            return;
        dialog.FileName = SafeFileName(file->GetName().trimmed());
        // For a melody of unknown format the filter entry stays where the last melody save left
        // it. The row is used only before the dialog opens; afterwards just the path is passed on.
        if (kind == pmkSounds)
            dialog.FilterIndex = SoundSaveFilterIndex(rec->SoundFormat, dialog.FilterIndex);
        const QStringList chosen = ExecSaveDialog(context_.DialogParent(), dialog, context_.Host().Services().FileDialog);
        if (chosen.isEmpty() || !self)
            return;
        // No question is asked for the image, because the save dialog has its overwrite prompt on.
        if (kind == pmkImages)
            SaveImageItem(paths.constFirst(), chosen.constFirst(), false);
        else
            SaveMediaItem(paths.constFirst(), chosen.constFirst());
        return;
    }

    const char *caption = kind == pmkSounds ? QT_TRANSLATE_NOOP("TGalleryForm", "Select directory to save melodies")
        : kind == pmkVideos                 ? QT_TRANSLATE_NOOP("TGalleryForm", "Select directory to save videos")
                                            : QT_TRANSLATE_NOOP("TGalleryForm", "Select directory to save images");
    const QString startFolder = dialog.FileName.isEmpty() ? dialog.InitialDir
                                                          : QFileInfo(dialog.FileName).absolutePath();
    const QString folder =
        SelectDirectory(context_.DialogParent(), GalleryFormTexts::tr(caption), startFolder, context_.Host().Services().FileDialog);
    if (folder.isEmpty() || !self)
        return;

    int saved = 0;
    for (const QString &path : paths) {
        // The try block stands inside the loop, so an exception from one file is logged and the
        // next file still gets its turn. The failed file is not counted as saved.
        try {
            // Rows are found again by path: a question's wait may rescan.
            const TFileRec *rec = SavedRowOfPath(context_.FileRows(), path);
            const TMobileFile *file = rec ? RowFile(context_.Files(), *rec) : nullptr;
            if (!file)
                continue;
            // Two phone files from different folders can lead to the same target. The second then
            // finds the first one's copy there, and the user is asked before it is replaced.
            const QString target = GallerySaveTarget(folder, file->GetName(), kind);
            if (target.isEmpty())
                continue;
            if (kind == pmkImages) {
                // A row without a picture, such as a thumbnail still waiting to be loaded, is
                // passed over with no message.
                if (rec->Picture.isNull())
                    continue;
                if (SaveImageItem(path, target, true))
                    ++saved;
            } else {
                if (GalleryLocalCopy(context_.Files(), path).isEmpty())
                    continue;
                // WriteLocalBody replaces a target without asking, so the question for melodies
                // and videos is put here. Images are asked about inside SaveImageItem.
                if (QFileInfo::exists(target)
                    && context_.Host().ShowMessageBox(
                           QMessageBox::Warning,
                           GalleryFormTexts::tr("%1 already exists. Do you want to replace it?").arg(target),
                           QMessageBox::Yes | QMessageBox::No)
                        != QMessageBox::Yes)
                    continue;
                if (!self)
                    return;
                if (WriteLocalBody(path, target))
                    ++saved;
            }
            if (!self)
                return;
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.SaveFilesToFolder - ") + QString::fromUtf8(error.what()));
        }
    }
    // The total is the number of paths asked for, not of files tried: with 5 paths, one without a
    // local copy and one refused by the user, the text says 3 of 5.
    context_.Host().ShowMessageBox(QMessageBox::Information, SavedCountText(kind, saved, int(paths.size())),
                         QMessageBox::Ok);
}

bool TGallerySaveCommands::WriteLocalBody(const QString &path, const QString &target)
{
    const TFileTreeItem *item = context_.Files() ? context_.Files()->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    QByteArray body;
    QString error;
    // The chain stops at the first failure. Only the write step is given the error text, so a
    // missing file or an unreadable local copy shows the message without a reason.
    const bool written = file && LoadLocalBody(file, body) && WriteSavedData(body, target, &error);
    if (!written) {
        context_.Host().ShowMessageBox(QMessageBox::Critical,
                             SaveErrorText(QFileInfo(target).fileName(), error),
                             QMessageBox::Ok);
        return false;
    }
    // Set after the write, which would otherwise leave the time of saving on the file.
    SetFileDateTime(target, file->Date);
    return true;
}

bool TGallerySaveCommands::SaveImageItem(const QString &path, const QString &target, bool ask)
{
    const QPointer<QWidget> self(context_.DialogParent());
    if (ask && QFileInfo::exists(target)
        && context_.Host().ShowMessageBox(QMessageBox::Warning,
                                GalleryFormTexts::tr("%1 already exists. Do you want to replace it?").arg(target),
                                QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (!self)
        return false;
    // The item is looked up after the question, not before, since a rescan during the wait may
    // free tree items.
    const TFileTreeItem *item = context_.Files() ? context_.Files()->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    if (!file)
        return false;
    const QString local = GalleryLocalCopy(context_.Files(), path);
    // Upper case makes "JPG" and "jpg" agree, and the bytes are then copied without a new
    // encoding. The comparison is by text alone: "jpeg" and "jpg" differ and lead to re-encoding.
    const auto extension = [](const QString &name) { return QFileInfo(name).suffix().toUpper(); };
    bool written = false;
    QString error;
    if (!local.isEmpty() && extension(local) == extension(target)) {
        QByteArray body;
        written = LoadLocalBody(file, body) && WriteSavedData(body, target, &error);
    } else {
        // The row's picture may be the view's small copy: the whole local
        // copy is what is re-encoded.
        QImage picture;
        // When there is no local copy, or it does not decode, the row's own picture is used, even
        // if it is only the view's size. If the row is gone too, the picture is null.
        if (local.isEmpty() || !LoadBitmapFromFile(picture, local)) {
            const TFileRec *rec = SavedRowOfPath(context_.FileRows(), path);
            picture = rec ? rec->Picture : QImage();
        }
        // This way gives no reason for a failure, so the message below then shows the file name
        // only.
        written = SaveGraphicToFile(picture, target);
    }
    if (!written) {
        context_.Host().ShowMessageBox(QMessageBox::Critical,
                             SaveErrorText(QFileInfo(target).fileName(), error),
                             QMessageBox::Ok);
        return false;
    }
    SetFileDateTime(target, file->Date);
    return true;
}

void TGallerySaveCommands::SaveMediaItem(const QString &path, const QString &target)
{
    // Only success is reported here; WriteLocalBody has already shown its own message when it
    // fails.
    if (WriteLocalBody(path, target))
        context_.Host().ShowMessageBox(QMessageBox::Information,
                             GalleryFormTexts::tr("File %1 is saved successfully").arg(QFileInfo(target).fileName()),
                             QMessageBox::Ok);
}
