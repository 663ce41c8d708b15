// Playing a melody or video of the Files page with the desktop's player.
// Only the local copy is handed over, and only through the desktop handoff,
// which opens pictures, sounds and videos by content and never runs a file.

#include "windows/gallery/GalleryUnit.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "services/files/n7650files.h"
#include "shell/DesktopHandoff.h"
#include "shell/ShellHost.h"
#include "shell/controls/SoundModule.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QFileInfo>
#include <QMessageBox>

QString TGalleryForm::LocalCopyOf(const QString &path) const
{
    return GalleryLocalCopy(files_, path);
}

void TGalleryForm::PlayItemClick()
{
    const bool sound = HasSoundOutput ? HasSoundOutput() : ::HasSoundOutput();
    if (MediaKind == 1 && !sound) {
        host_.ShowMessageBox(QMessageBox::Warning, GalleryFormTexts::tr("No sound devices are present in the system!"),
                             QMessageBox::Ok);
        return;
    }
    const int row = FocusedFileRow();
    const TFileRec *rec = row >= 0 ? FilesRows->Row(row) : nullptr;
    if (!rec)
        return;
    const QString path = rec->Path;
    const QPointer<TGalleryForm> self(this);
    QString local = LocalCopyOf(path);
    if (local.isEmpty() && IsPhoneConnected()) {
        const char *question = MediaKind == 2
                                   ? "To playback the video you need read it from the phone. Proceed?"
                                   : "To playback the melody you need read it from the phone. Proceed?";
        if (host_.ShowMessageBox(QMessageBox::Question, GalleryFormTexts::tr(question),
                                 QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (!self)
            return;
        // The focused file is read, whether or not it is selected: the
        // selection may not hold it, and asking again would loop.
        ReadCurrentBodyItemClick();
        if (!self)
            return;
        local = LocalCopyOf(path);
    }
    if (local.isEmpty())
        return;
    OpenLocalCopy(local);
    UpdateActionTexts();
}
