/*
 * Works out the state of each item in the folder tree's popup menu from a snapshot of the focused
 * node. The node's kind chooses between two sets of texts and pictures, one for files and one for
 * everything else, and the media kind fills in the wording from a table. Later states build on
 * earlier ones: a new folder needs what reading files needs, and deleting follows renaming.
 * Nothing here touches the phone or a widget, so the result depends on the snapshot and the
 * current translation.
 */
#include "windows/gallery/GalleryFolderMenuRules.h"

#include "link/phone/FileManager.h"
#include "link/phone/FileTree.h"
#include "windows/gallery/GalleryTexts.h"

#include <QtGlobal>

namespace {

// Per media kind: images, melodies, videos.
struct TFolderMenuKindTexts
{
    // Holds the untranslated source text; it is translated each time the states are made, so the
    // menu follows a change of language.
    const char *AddFiles;
    int AddImage;
    const char *ReadCurrent;
};

// Indexed by media kind, so the order of the rows must stay images, melodies, videos.
const TFolderMenuKindTexts FolderMenuKindTexts[3] = {
    {QT_TRANSLATE_NOOP("TGalleryForm", "Add new image"), 264, QT_TRANSLATE_NOOP("TGalleryForm", "Read current image")},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Add new melody"), 273,
     QT_TRANSLATE_NOOP("TGalleryForm", "Read current melody")},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Add new video"), 347, QT_TRANSLATE_NOOP("TGalleryForm", "Read current video")},
};

constexpr int OpenFolderImage = 335;
constexpr int PreviewFileImage = 350;

} // namespace

// With no focused node (NodeKind 0) only AddFiles and Properties come out enabled. For a folder on
// the ROM drive with the phone ready, opening and both reading items are enabled, while NewFolder,
// Rename and Delete are not.
TGalleryFolderMenuStates GalleryFolderMenuStates(const TGalleryFolderMenuSnapshot &s)
{
    TGalleryFolderMenuStates m;
    const bool container = s.NodeKind == tikDrive || s.NodeKind == tikFolder;
    const bool file = s.NodeKind == tikFile;
    // A media kind outside the table, such as 3 for all kinds, gives null, and the items then keep
    // the captions and pictures they have.
    const TFolderMenuKindTexts *texts =
        s.MediaKind >= 0 && s.MediaKind <= 2 ? &FolderMenuKindTexts[s.MediaKind] : nullptr;

    m.ReadFolderFiles.Enabled = s.Ready && container;
    m.AddFiles.Enabled = true;
    if (texts) {
        m.AddFiles.Caption = GalleryFormTexts::tr(texts->AddFiles);
        m.AddFiles.Image = texts->AddImage;
    }
    if (file) {
        m.OpenFolder.Caption = GalleryFormTexts::tr("Preview");
        m.OpenFolder.Image = PreviewFileImage;
        m.OpenFolder.Enabled = s.FileRead;
        // Reading and previewing exclude each other for a file: without a local copy it can only
        // be read, with one only previewed, and the preview needs no phone.
        m.ReadFolderInfo.Enabled = s.Ready && !s.FileRead;
        if (texts)
            m.ReadFolderInfo.Caption = GalleryFormTexts::tr(texts->ReadCurrent);
    } else {
        m.OpenFolder.Caption = GalleryFormTexts::tr("Open");
        m.OpenFolder.Image = OpenFolderImage;
        m.OpenFolder.Enabled = s.Ready && container;
        m.ReadFolderInfo.Caption = GalleryFormTexts::tr("Read folder information");
        m.ReadFolderInfo.Enabled = s.Ready && container;
    }
    const bool changeable = s.DriveKind != dkROM;
    m.NewFolder.Enabled = m.ReadFolderFiles.Enabled && changeable;
    // Drives are left out: only folders and files can be renamed or deleted.
    m.Rename.Enabled = s.Ready && (s.NodeKind == tikFolder || file) && changeable && s.CanModify;
    m.Delete.Enabled = m.Rename.Enabled;
    m.Properties.Enabled = true;
    return m;
}
