/*
 * Sets up the save dialog for a media kind, builds the local path a phone file is saved under, and
 * writes bytes to a device or file. No function here keeps state: the caller holds the dialog
 * setup and passes it on, and SoundSaveFilterIndex only makes sense against the filter text built
 * by GallerySaveDialog, because it returns positions in that list.
 */
#include "windows/gallery/GallerySave.h"

#include "link/core/SafeFileName.h"
#include "platform/AtomicFile.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryTexts.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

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
    // Takes images and also any kind that is neither melodies nor videos. Like videos, it leaves
    // DefaultExt as the setup had it.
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
    // The table holds positions in the melody filter above, counted from 1, so a change to the
    // order of that filter needs a change here. Format 4 (.mp3) gives entry 7; formats 3 (.amr)
    // and 5 (.awb) share entry 6. An unknown extension has format 11, one past the last index, and
    // falls out here.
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
    // Only a name without an extension gets one: the melody "tune" becomes "tune.mid", while
    // "tune.amr" stays as it is.
    if (QFileInfo(name).suffix().isEmpty()) {
        name += fileModelKind == pmkSounds   ? QStringLiteral(".mid")
                : fileModelKind == pmkVideos ? QStringLiteral(".3gp")
                                             : QStringLiteral(".jpg");
    }
    return QDir(folder).filePath(name);
}

bool WriteDataToDevice(QIODevice &device, const QByteArray &data)
{
    // QIODevice::write returns the number of bytes taken, or -1 on error, so a short write and an
    // error both fail the comparison. Empty data succeeds with 0 == 0.
    return device.write(data) == data.size();
}

bool WriteDataToFile(const QByteArray &data, const QString &target, QString *error)
{
    const auto write = [&data](QIODevice &device, QString *reason) { return Zandrel::WriteAllTo(device, data, reason); };
    return Zandrel::SaveFileAtomically(target, write, error) == Zandrel::SaveResult::Saved;
}
