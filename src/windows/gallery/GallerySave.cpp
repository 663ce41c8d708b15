// Saving read gallery files into a folder of the computer.

#include "windows/gallery/GallerySave.h"

#include "link/core/LocalFiles.h"
#include "link/core/SafeFileName.h"
#include "link/core/TraceLog.h"
#include "link/media/PictureFiles.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/gallery/GalleryFilesModel.h"
#include "windows/gallery/GalleryRows.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>

#include <exception>

TFileDialogSetup GallerySaveDialog(int fileModelKind)
{
    TFileDialogSetup setup;
    setup.Kind = TFileDialogSetup::Save;
    setup.OverwritePrompt = true;
    switch (fileModelKind) {
    case pmkSounds:
        setup.Title = GalleryFormTexts::tr("Save melody to file");
        setup.DefaultExt = QStringLiteral("mid");
        setup.Filter = GalleryFormTexts::tr(
            "All Files (*.*)|*.*|All Sounds (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma)|"
            "*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma|Binary ringtones (*.rng)|*.rng|"
            "MIDI files (*.mid)|*.mid|Wave files (*.wav)|*.wav|Adaptive Multi-Rate Wideband files (*.amr;*.awb)|"
            "*.amr;*.awb|MP3 files (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audio files (*.au)|*.au|"
            "RealMedia audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|"
            "Windows Media Audio File (*.wma)|*.wma");
        break;
    case pmkVideos:
        setup.Title = GalleryFormTexts::tr("Save video to file");
        setup.Filter = GalleryFormTexts::tr("All Files (*.*)|*.*|3GP videos (*.3gp)|*.3gp|MPEG-4 videos (*.mp4)|*.mp4");
        break;
    default:
        setup.Title = GalleryFormTexts::tr("Save image to file");
        setup.Filter = GalleryFormTexts::tr("All Files (*.*)|*.*|JPEG Image File (*.jpg)|*.jpg|"
                                            "CompuServe GIF Image (*.gif)|*.gif|Bitmaps (*.bmp)|*.bmp");
        break;
    }
    return setup;
}

int SoundSaveFilterIndex(int soundFormat, int previous)
{
    // By MelodyFormatIndex: .rng .mid .wav .amr .mp3 .awb .aac .au .ra .wma .mxmf
    static constexpr int entries[] = {3, 4, 5, 6, 7, 6, 8, 9, 10, 12, 1};
    if (soundFormat < 0 || soundFormat >= int(std::size(entries)))
        return previous;
    return entries[soundFormat];
}

QString GallerySaveTarget(const QString &folder, const QString &phoneName, int fileModelKind)
{
    const QString trimmed = phoneName.trimmed();
    if (trimmed.isEmpty())
        return {};
    QString name = SafeFileName(trimmed);
    if (QFileInfo(name).suffix().isEmpty()) {
        name += fileModelKind == pmkSounds   ? QStringLiteral(".mid")
                : fileModelKind == pmkVideos ? QStringLiteral(".3gp")
                                             : QStringLiteral(".jpg");
    }
    return QDir(folder).filePath(name);
}

bool WriteDataToDevice(QIODevice &device, const QByteArray &data)
{
    return device.write(data) == data.size();
}

bool WriteDataToFile(const QByteArray &data, const QString &target, QString *error)
{
    QSaveFile file(target);
    const bool written = file.open(QIODevice::WriteOnly) && WriteDataToDevice(file, data) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

namespace {

const TFileRec *SavedRowOfPath(const TGalleryFilesModel &rows, const QString &path)
{
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Row(row)->Path == path)
            return rows.Row(row);
    return nullptr;
}

QString SavedCountText(int fileModelKind, int saved, int count)
{
    const char *text = fileModelKind == pmkSounds   ? "%1 of %2 melodies saved successfully"
                       : fileModelKind == pmkVideos ? "%1 of %2 videos saved successfully"
                                                    : "%1 of %2 images saved successfully.";
    return GalleryFormTexts::tr(text).arg(saved).arg(count);
}

// "Error saving a.png :" and, when there is one, the reason after a blank.
QString SaveErrorText(const QString &name, const QString &reason)
{
    const QString text = GalleryFormTexts::tr("Error saving %1 :").arg(name);
    return reason.isEmpty() ? text : text + u' ' + reason;
}

} // namespace

TFileDialogSetup &TGalleryForm::SaveDialogOfKind(int fileModelKind)
{
    return fileModelKind == pmkSounds ? SaveMelodyDialog : fileModelKind == pmkVideos ? SaveVideoDialog
                                                                                      : SaveImageDialog;
}

void TGalleryForm::SaveFiles(bool all)
{
    if (Busy || !files_)
        return;
    // "All" takes every row in either view, even with nothing selected.
    if (!all && SelectedRows().isEmpty())
        return;
    // A name being typed is stored first, so that the files are saved under
    // it; the rename waits on the phone.
    const QPointer<TGalleryForm> self(this);
    EndNameEdit();
    if (!self)
        return;
    QList<int> rows;
    if (all)
        for (int row = 0; row < FilesRows->RowCount(); ++row)
            rows << row;
    else
        rows = SelectedRows();
    QStringList paths;
    for (int row : std::as_const(rows))
        if (const TFileRec *rec = FilesRows->Row(row))
            paths << rec->Path;
    SaveFilesToFolder(paths);
}

void TGalleryForm::SaveFilesToFolder(const QStringList &paths)
{
    const int kind = FileModelKind(MediaKind);
    if (paths.isEmpty() || kind < pmkImages || kind > pmkVideos)
        return;
    const QPointer<TGalleryForm> self(this);
    TFileDialogSetup &dialog = SaveDialogOfKind(kind);

    if (paths.size() == 1) {
        const QString local = LocalCopyOf(paths.constFirst());
        const TFileRec *rec = SavedRowOfPath(*FilesRows, paths.constFirst());
        const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
        if (local.isEmpty() || !file)
            return;
        dialog.FileName = SafeFileName(file->GetName().trimmed());
        if (kind == pmkSounds)
            dialog.FilterIndex = SoundSaveFilterIndex(rec->SoundFormat, dialog.FilterIndex);
        const QStringList chosen = ExecSaveDialog(this, dialog, host_.Services().FileDialog);
        if (chosen.isEmpty() || !self)
            return;
        if (kind == pmkImages)
            SaveImageItem(paths.constFirst(), chosen.constFirst(), false);
        else
            SaveMediaItem(paths.constFirst(), chosen.constFirst());
        return;
    }

    const char *caption = kind == pmkSounds   ? "Select directory to save melodies"
                          : kind == pmkVideos ? "Select directory to save videos"
                                              : "Select directory to save images";
    const QString startFolder = dialog.FileName.isEmpty() ? dialog.InitialDir
                                                          : QFileInfo(dialog.FileName).absolutePath();
    const QString folder =
        SelectDirectory(this, GalleryFormTexts::tr(caption), startFolder, host_.Services().FileDialog);
    if (folder.isEmpty() || !self)
        return;

    int saved = 0;
    for (const QString &path : paths) {
        try {
            // Rows are found again by path: a question's wait may rescan.
            const TFileRec *rec = SavedRowOfPath(*FilesRows, path);
            const TMobileFile *file = rec ? RowFile(files_, *rec) : nullptr;
            if (!file)
                continue;
            const QString target = GallerySaveTarget(folder, file->GetName(), kind);
            if (target.isEmpty())
                continue;
            if (kind == pmkImages) {
                if (rec->Picture.isNull())
                    continue;
                if (SaveImageItem(path, target, true))
                    ++saved;
            } else {
                if (LocalCopyOf(path).isEmpty())
                    continue;
                if (QFileInfo::exists(target)
                    && host_.ShowMessageBox(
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
    host_.ShowMessageBox(QMessageBox::Information, SavedCountText(kind, saved, int(paths.size())),
                         QMessageBox::Ok);
}

bool TGalleryForm::WriteLocalBody(const QString &path, const QString &target)
{
    const TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    QByteArray body;
    QString error;
    const bool written = file && LoadLocalBody(file, body) && WriteSavedData(body, target, &error);
    if (!written) {
        host_.ShowMessageBox(QMessageBox::Critical,
                             SaveErrorText(QFileInfo(target).fileName(), error),
                             QMessageBox::Ok);
        return false;
    }
    SetFileDateTime(target, file->Date);
    return true;
}

bool TGalleryForm::SaveImageItem(const QString &path, const QString &target, bool ask)
{
    const QPointer<TGalleryForm> self(this);
    if (ask && QFileInfo::exists(target)
        && host_.ShowMessageBox(QMessageBox::Warning,
                                GalleryFormTexts::tr("%1 already exists. Do you want to replace it?").arg(target),
                                QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    if (!self)
        return false;
    const TFileTreeItem *item = files_ ? files_->FindItem(path) : nullptr;
    const TMobileFile *file = item ? item->Entry() : nullptr;
    if (!file)
        return false;
    const QString local = LocalCopyOf(path);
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
        if (local.isEmpty() || !LoadBitmapFromFile(picture, local)) {
            const TFileRec *rec = SavedRowOfPath(*FilesRows, path);
            picture = rec ? rec->Picture : QImage();
        }
        written = SaveGraphicToFile(picture, target);
    }
    if (!written) {
        host_.ShowMessageBox(QMessageBox::Critical,
                             SaveErrorText(QFileInfo(target).fileName(), error),
                             QMessageBox::Ok);
        return false;
    }
    SetFileDateTime(target, file->Date);
    return true;
}

void TGalleryForm::SaveMediaItem(const QString &path, const QString &target)
{
    if (WriteLocalBody(path, target))
        host_.ShowMessageBox(QMessageBox::Information,
                             GalleryFormTexts::tr("File %1 is saved sucessfully").arg(QFileInfo(target).fileName()),
                             QMessageBox::Ok);
}
