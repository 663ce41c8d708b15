/*
 * Builds the file dialogs for adding images, melodies or videos and runs them through the hook the
 * caller supplies. GalleryOpenDialog fills a setup once for a kind and returns it by value;
 * Execute can then be run on that object repeatedly. Each run replaces the list of chosen files,
 * and the caller reads the list from the same object afterwards.
 */
#include "windows/gallery/GalleryOpenDialogs.h"

#include "windows/gallery/GalleryTexts.h"

bool TGalleryOpenDialog::Execute(QWidget *owner, const TFileDialogHook &hook)
{
    // The old list is overwritten even on a cancel, so files of an earlier run cannot be added a
    // second time.
    Files = ExecOpenDialog(owner, Setup, hook);
    return !Files.isEmpty();
}

TGalleryOpenDialog GalleryOpenDialog(int fileModelKind)
{
    TGalleryOpenDialog dialog;
    TFileDialogSetup &setup = dialog.Setup;
    setup.Kind = TFileDialogSetup::Open;
    setup.MustExist = true;
    setup.MultiSelect = true;
    // Any kind other than 2 and 3 gets the image dialog, not just kind 1.
    switch (fileModelKind) {
    case 2:
        setup.Title = GalleryFormTexts::tr("Open melody file");
        setup.DefaultExt = QStringLiteral("mid");
        // The "All Sounds" patterns leave ".ra" out although its label
        // names it; kept so, as users know the list.
        setup.Filter = GalleryFormTexts::tr(
            "All Files (*.*)|*.*|All Sounds (*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.ra;*.wma;*.mxmf)|"
            "*.rng;*.mid;*.wav;*.amr;*.awb;*.aac;*.mp3;*.au;*.wma;*.mxmf|Binary ringtones (*.rng)|*.rng|"
            "MIDI files (*.mid)|*.mid|Wave files (*.wav)|*.wav|Adaptive Multi-Rate Wideband files (*.amr;*.awb)|"
            "*.amr;*.awb|MP3 files (*.mp3)|*.mp3|Advanced Audio Coding (*.aac)|*.aac|Audio files (*.au)|*.au|"
            "RealMedia audio (*.ra)|*.ra|MPEG-4 Audio Layer (*.ma4;*.m4a)|*.ma4;*.m4a|"
            "Windows Media Audio File (*.wma)|*.wma|Mobile XMF File Format (*.mxmf)|*.mxmf");
        break;
    case 3:
        setup.Title = GalleryFormTexts::tr("Open video file");
        setup.DefaultExt = QStringLiteral("3gp");
        setup.Filter = GalleryFormTexts::tr("All Files (*.*)|*.*|All Videos (*.3gp;*.avi;*.mpg;*.ram;*.rm)|"
                                            "*.3gp;*.avi;*.mpg;*ram;*rm|3GP videos (*.3gp)|*.3gp|"
                                            "AVI files (*.avi)|*.avi|"
                                            "MPEG files (*.mpg;*.mp4)|*.mpg;*.mp4|RAM (*.ram)|*.ram|RM (*.rm)|*.rm");
        break;
    default:
        setup.Title = GalleryFormTexts::tr("Open image file");
        setup.DefaultExt = QStringLiteral("jpg");
        // Labels and patterns alternate between the bars. FilterIndex below counts these pairs
        // from one, so 2 means "All Picture Files"; putting a pair in front of it would change the
        // filter the dialog starts with.
        setup.Filter = GalleryFormTexts::tr(
            "All Files (*.*)|*.*|All Picture Files (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|"
            "*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|CompuServe GIF Image (*.gif)|*.gif|"
            "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
            "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
            "Nokia Operator Logo (*.nol)|*.nol|Nokia Group Graphic (*.ngg)|*.ngg|"
            "Over The Air Graphic (*.ota)|*.ota");
        // The pictures the phone shows, not every file.
        setup.FilterIndex = 2;
        break;
    }
    return dialog;
}
