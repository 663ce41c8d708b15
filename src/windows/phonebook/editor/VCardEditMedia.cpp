// The contact editor's ringing tone, picture path and photo.

#include "windows/phonebook/editor/VCardEdit.h"

#include "ui_VCardEdit.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/TraceLog.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "link/media/PictureFiles.h"
#include "link/media/PictureFitting.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "shell/controls/ExImage.h"
#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/ShellHost.h"
#include "windows/phonebook/editor/ContactMediaFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolButton>

#include <functional>

namespace {

// Photos of more pixels than this slow the phone's contacts down.
constexpr qint64 BigPhotoPixels = 0x18000;

// Asks for a file name and writes the picture there; a failed write is
// told, not passed over as a save that worked.
void SavePictureAs(TVCardEditForm &editor, TFileDialogSetup &dialog, const TFileDialogHook &hook,
                   const QImage &picture)
{
    // An exception from the dialog ends the save like a cancelled dialog: no names, no message.
    // Only a name that was chosen and could not be written brings up the error box.
    QStringList names;
    try {
        names = ExecSaveDialog(&editor, dialog, hook);
    } catch (...) {
        return;
    }
    if (!names.isEmpty() && !SaveGraphicToFile(picture, names.first()))
        editor.AskUser(
            QMessageBox::Critical,
            QCoreApplication::translate("TVCardEditForm", "Cannot save the picture to \"%1\".").arg(names.first()),
            QMessageBox::Ok);
}

// Runs `handler` for the events of the widgets it is installed on; true
// from the handler ends an event there.
class TEventHook : public QObject
{
public:
    // The parent owns the hook, so no one has to delete it. The handler can still be called while
    // the parent's children are being destroyed, so it must not reach for parts that may be gone
    // by then.
    TEventHook(QObject *parent, std::function<bool(QObject *, QEvent *)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> handler_;
};

// Filling is set while the lists are rebuilt, so that their changes mark
// nothing modified; the old value comes back on every exit.
class TFillingScope
{
public:
    // The old value is kept instead of assuming false, so scopes can be nested: an inner one
    // started while Filling is true puts true back, and only the outermost ends the filling.
    explicit TFillingScope(bool &filling) : filling_(filling), old_(filling) { filling_ = true; }
    ~TFillingScope() { filling_ = old_; }
    TFillingScope(const TFillingScope &) = delete;
    TFillingScope &operator=(const TFillingScope &) = delete;

private:
    // Held by reference, so the flag must outlive the scope.
    bool &filling_;
    bool old_;
};

// A photo larger than its panel is fitted in with its proportions kept;
// a smaller one is shown at its own size in the middle.
void FitPhotoPanel(TExImage *panel)
{
    // One side too large is enough: in a panel of 100 by 80, a picture of 120 by 60 is fitted in
    // and one of 50 by 40 keeps its size. The answer depends on the panel's size, so the event
    // hook calls this again after each resize.
    const QImage &picture = panel->Picture();
    panel->AspectRatio = picture.width() > panel->width() || picture.height() > panel->height();
    panel->SetCenter(true);
    panel->update();
}

// "Bell.mid <C:\Sounds\>".
QString ComboItemText(const QString &path)
{
    return ExtractPhoneFileName(path) + QStringLiteral(" <") + ExtractParentFolder(path) + u'>';
}

void FillMediaCombo(QComboBox *combo, const QString &none, const IContactMediaFiles *files,
                    const QList<TFileTreeItem *> &nodes)
{
    // The chosen path is read before clear() throws the items away. Entry 0 is the "none" entry
    // without a path, so only an index above 0 has something to keep.
    const QString kept = combo->currentIndex() > 0
                             ? combo->itemData(combo->currentIndex(), TVCardEditForm::ComboPathRole).toString()
                             : QString();
    combo->clear();
    combo->addItem(none);
    for (const TFileTreeItem *node : nodes) {
        const QString path = node ? node->GetPath() : QString();
        // The path goes in as item data beside the readable text. addItem stores it under
        // Qt::UserRole, so ComboPathRole has to be that role for the lookups to find it.
        if (!path.isEmpty())
            combo->addItem(ComboItemText(path), path);
    }
    // The "none" entry counts as one, so a list needs at least two entries, that is one real file,
    // to be enabled.
    combo->setEnabled(files && combo->count() > 1);
    // FindComboItem gives -1 when the kept file is no longer listed or nothing was chosen; the
    // maximum with 0 turns that into the "none" entry.
    combo->setCurrentIndex(std::max(TVCardEditForm::FindComboItem(combo, kept), 0));
}

// The local copy of the list's chosen file when it is on this computer.
QString ChosenLocalCopy(const IPhone *phone, const QComboBox *combo)
{
    // A disabled list, no choice (-1) and the "none" entry (0) all give an empty path, which the
    // callers read as nothing to play or show.
    if (!combo->isEnabled() || combo->currentIndex() < 1)
        return {};
    const auto files = ContactMediaFilesOf(phone);
    if (!files)
        return {};
    const QString path = combo->itemData(combo->currentIndex(), TVCardEditForm::ComboPathRole).toString();
    return ExistingLocalCopy(*files, files->FindItem(path));
}

// Every picture format this computer reads, all of them first.
QString PictureOpenFilter()
{
    QStringList patterns;
    QStringList single;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        // For the format "png" the pattern is "*.png" and the single entry "PNG (*.png)|*.png": a
        // caption and its pattern, parted by a bar.
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        patterns << pattern;
        single << QString::fromLatin1(format).toUpper() + QStringLiteral(" (") + pattern + QStringLiteral(")|")
                      + pattern;
    }
    const QString all = patterns.join(u';');
    // With png and bmp the result is "All (*.png;*.bmp)|*.png;*.bmp|PNG (*.png)|*.png|BMP
    // (*.bmp)|*.bmp". Patterns within an entry are parted by semicolons, everything else by bars,
    // so captions and patterns must keep alternating.
    return QStringList{QStringLiteral("All (") + all + QStringLiteral(")|") + all, single.join(u'|')}.join(u'|');
}

} // namespace

// ---- set-up ----

void TVCardEditForm::CreateMediaControls()
{
    auto &u = *ui_;
    connect(u.PhotoLoadButton, &QToolButton::clicked, this, [this] { PhotoLoadButtonClick(); });
    connect(u.PhotoSaveButton, &QToolButton::clicked, this, [this] { PhotoSaveButtonClick(); });
    connect(u.PhotoCopyButton, &QToolButton::clicked, this, [this] { PhotoCopyButtonClick(); });
    connect(u.PhotoPasteButton, &QToolButton::clicked, this, [this] { PhotoPasteButtonClick(); });
    connect(u.PhotoClearButton, &QToolButton::clicked, this, [this] { PhotoClearButtonClick(); });
    connect(u.StretchPhotoButton, &QToolButton::clicked, this, [this] { StretchPhotoButtonClick(); });
    connect(u.PlayMelodyButton, &QToolButton::clicked, this, [this] { PlayMelodyButtonClick(); });
    connect(u.ShowBigPictureButton, &QToolButton::clicked, this, [this] { ShowBigPictureButtonClick(); });
    // Loading and pasting need no photo in the editor, so they are enabled once here. Save, copy
    // and clear follow the photo and are switched in SetContactImage.
    u.PhotoLoadButton->setEnabled(true);
    u.PhotoPasteButton->setEnabled(true);

    PicturePopupMenu = new QMenu(this);
    PicturePopupMenu->setObjectName(QStringLiteral("PicturePopupMenu"));
    // Each row ties a menu item to the member that will hold its action and to its handler.
    // QT_TR_NOOP only marks the caption for translation; tr() in the loop does the translating.
    const struct
    {
        const char *Name;
        const char *Caption;
        QAction *TVCardEditForm::*Item;
        void (TVCardEditForm::*Handler)();
    } items[] = {
        {"PictureShowItem", QT_TR_NOOP("Show"), &TVCardEditForm::PictureShowItem,
         &TVCardEditForm::PictureShowItemClick},
        {"PictureSaveItem", QT_TR_NOOP("Save to file..."), &TVCardEditForm::PictureSaveItem,
         &TVCardEditForm::PictureSaveItemClick},
    };
    for (const auto &item : items) {
        QAction *action = PicturePopupMenu->addAction(tr(item.Caption));
        action->setObjectName(QLatin1String(item.Name));
        // The handler is copied into the lambda, because `item` refers to a local table that is
        // gone when the user clicks.
        connect(action, &QAction::triggered, this, [this, handler = item.Handler] { (this->*handler)(); });
        this->*item.Item = action;
    }
    // Needs the loop above to have filled PictureShowItem.
    PicturePopupMenu->setDefaultAction(PictureShowItem);

    // The hook holds the label itself: while the window's children are torn
    // down the form's own parts may be gone already.
    auto *hook = new TEventHook(this, [this, label = u.PicturePathLabel](QObject *watched, QEvent *event) {
        // A left click opens the menu but still goes on to the label, while a context menu event
        // ends here, so the label's own menu does not follow. Under the PreventContextMenu policy
        // set for a disconnected phone the second branch does not act.
        if (watched == label) {
            if (event->type() == QEvent::MouseButtonRelease) {
                const auto *mouse = static_cast<QMouseEvent *>(event);
                if (mouse->button() == Qt::LeftButton)
                    PicturePathLabelClick(mouse->globalPosition().toPoint());
            } else if (event->type() == QEvent::ContextMenu
                       && label->contextMenuPolicy() == Qt::DefaultContextMenu) {
                PicturePathLabelClick(static_cast<QContextMenuEvent *>(event)->globalPos());
                return true;
            }
        } else if (event->type() == QEvent::Resize) {
            // The cast relies on the hook being installed on the path label and the two photo
            // panels only. A widget of another type added below would need a branch of its own.
            FitPhotoPanel(static_cast<TExImage *>(watched));
        }
        return false;
    });
    u.PicturePathLabel->installEventFilter(hook);
    u.PhotoImage->installEventFilter(hook);
    u.PersPhotoImage->installEventFilter(hook);
    SetPicturePathMenu(false);

    OpenImageDialog.Kind = TFileDialogSetup::Open;
    OpenImageDialog.Title = tr("Open Image");
    OpenImageDialog.DefaultExt = QStringLiteral("jpg");
    OpenImageDialog.Filter = PictureOpenFilter();
    OpenImageDialog.MustExist = true;
    SaveImageDialog.Kind = TFileDialogSetup::Save;
    SaveImageDialog.Title = tr("Save Image");
    SaveImageDialog.DefaultExt = QStringLiteral("jpg");
    SaveImageDialog.Filter = tr("All (*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;"
                                "*.bmp|CompuServe GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|"
                                "*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    SaveImageDialog.OverwritePrompt = true;

    // Brings the photo controls into their empty state. Without the scope, SetContactImage would
    // count this as a change by the user and mark a freshly opened contact as modified.
    const TFillingScope filling(Filling);
    SetContactImage(nullptr);
}

// ---- the lists ----

void TVCardEditForm::FillRingtoneCombo()
{
    // The scope lasts to the end of the method, so the handler called below refreshes the buttons
    // without marking the contact as modified. Without media files the list holds just its "none"
    // entry and is disabled.
    const TFillingScope filling(Filling);
    const auto files = ContactMediaFilesOf(Phone);
    FillMediaCombo(ui_->RingtoneCombo, tr("<No personal ringing tone>"), files.get(),
                   files ? files->GetSoundFiles() : QList<TFileTreeItem *>());
    RingtoneComboClick();
}

// Works like FillRingtoneCombo, with the phone's image files. The picture chosen before is chosen
// again if it is still among them.
void TVCardEditForm::FillPictureCombo()
{
    const TFillingScope filling(Filling);
    const auto files = ContactMediaFilesOf(Phone);
    FillMediaCombo(ui_->BigPictureCombo, tr("<No contact picture>"), files.get(),
                   files ? files->GetImageFiles() : QList<TFileTreeItem *>());
    BigPictureComboClick();
}

// Returns the index of the entry with this path, or -1. Case is ignored, so "C:\Sounds\Bell.mid"
// finds "c:\sounds\bell.mid".
int TVCardEditForm::FindComboItem(const QComboBox *combo, const QString &path)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QString itemPath = combo->itemData(i, ComboPathRole).toString();
        // Entries without a path are passed over, so an empty `path` gives -1 and does not find
        // the "none" entry.
        if (!itemPath.isEmpty() && itemPath.compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Called for the user's choice and by FillRingtoneCombo; Filling tells the two apart, and only the
// first counts as a change. The buttons need the update in both cases.
void TVCardEditForm::RingtoneComboClick()
{
    if (!Filling)
        SetModified(true);
    UpdateMediaButtons();
}

void TVCardEditForm::BigPictureComboClick()
{
    if (!Filling)
        SetModified(true);
    UpdateMediaButtons();
}

// Both buttons work on a file on this computer, so a choice that exists only on the phone leaves
// its button grey. The state is worked out from the present choice and has to be refreshed
// whenever a list or its choice changes.
void TVCardEditForm::UpdateMediaButtons()
{
    auto &u = *ui_;
    u.PlayMelodyButton->setEnabled(!ChosenLocalCopy(Phone, u.RingtoneCombo).isEmpty());
    u.ShowBigPictureButton->setEnabled(!ChosenLocalCopy(Phone, u.BigPictureCombo).isEmpty());
}

// The local copy is looked up again at the click, since the file may have gone after the button
// was enabled; an empty path then does nothing.
void TVCardEditForm::PlayMelodyButtonClick()
{
    const QString local = ChosenLocalCopy(Phone, ui_->RingtoneCombo);
    if (!local.isEmpty())
        OpenURL(local);
}

void TVCardEditForm::ShowBigPictureButtonClick()
{
    const QString local = ChosenLocalCopy(Phone, ui_->BigPictureCombo);
    if (!local.isEmpty())
        OpenURL(local);
}

// ---- the picture path ----

void TVCardEditForm::SetPicturePathMenu(bool connected)
{
    // The label's own context menu would offer copying to a disconnected
    // user; the picture menu alone is offered, and only while connected.
    ui_->PicturePathLabel->setContextMenuPolicy(connected ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

// The event hook calls this for left clicks whatever the connection, so the checks stand here: no
// phone, no connection or no path means no menu.
void TVCardEditForm::PicturePathLabelClick(QPoint globalPos)
{
    if (!Phone || !Phone->IsConnected() || ui_->PicturePathLabel->text().isEmpty())
        return;
    // Naming PictureShowItem places the menu with that item under the pointer.
    PicturePopupMenu->popup(globalPos, PictureShowItem);
}

// Opens only a copy that is already on this computer and downloads nothing; fetching from the
// phone is left to PictureSaveItemClick, through LoadPhonePicture.
void TVCardEditForm::PictureShowItemClick()
{
    const auto files = ContactMediaFilesOf(Phone);
    if (!files)
        return;
    const QString local = ExistingLocalCopy(*files, files->FindItem(ui_->PicturePathLabel->text()));
    if (!local.isEmpty())
        OpenURL(local);
}

void TVCardEditForm::PictureSaveItemClick()
{
    const QString path = ui_->PicturePathLabel->text();
    // False means the picture could not be fetched, and the save ends without a message. True does
    // not promise a picture, so the result is checked below.
    if (path.isEmpty() || !LoadPhonePicture(path))
        return;
    const QImage picture = PhonePicture ? BitmapToImage(*PhonePicture) : QImage();
    if (picture.isNull()) {
        // Asking for a file name only to write nothing would look like a
        // save that worked.
        AskUser(QMessageBox::Critical, tr("The picture \"%1\" could not be read from the phone.").arg(path),
                QMessageBox::Ok);
        return;
    }
    SavePictureAs(*this, SaveImageDialog, host_.Services().FileDialog, picture);
}

// Leaves the picture of `path` in PhonePicture: from the local copy if that can be read, else
// after a download. True can come with no picture, for a path the phone's files do not have or a
// downloaded file that cannot be read; the caller has to look at PhonePicture.
bool TVCardEditForm::LoadPhonePicture(const QString &path)
{
    const auto files = ContactMediaFilesOf(Phone);
    TFileTreeItem *node = files ? files->FindItem(path) : nullptr;
    if (!node) {
        // What was fetched for another path must not pass for this one.
        PhonePicture.reset();
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor back on every way out, exceptions included. Override cursors
    // are stacked, so each one set needs its restore.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // An empty bitmap replaces the earlier picture at once, so a failed read or download cannot
    // leave the old one to be saved under the new path.
    PhonePicture = std::make_unique<TBitmap>();
    const auto readLocalCopy = [&] {
        // Looked up inside the lambda, because the second call comes after the download, when a
        // local copy may exist that was not there the first time.
        const QString local = ExistingLocalCopy(*files, node);
        QImage picture;
        if (local.isEmpty() || !LoadBitmapFromFile(picture, local) || picture.width() <= 0
            || picture.height() <= 0)
            return false;
        *PhonePicture = ImageToBitmap(picture);
        return true;
    };
    if (readLocalCopy())
        return true;
    if (!Phone->IsConnected() || !files->DownloadFile(node))
        return false;
    // The result is not needed: if the read fails, PhonePicture stays the empty bitmap made above,
    // which the caller finds out for itself.
    readLocalCopy();
    return true;
}

// ---- the photo ----

void TVCardEditForm::SetContactImage(const TBitmap *bitmap)
{
    auto &u = *ui_;
    CallLogger.Log("VCardEditForm.SetContactImage - Start");
    // Every change of the photo comes through here. Filling separates photos set by the program
    // from those set by the user, and only the latter raise the two flags.
    if (!Filling) {
        SetModified(true);
        PictureChanged = true;
    }
    // No bitmap and a bitmap without pixels are treated alike: both lead to the empty state below.
    const QImage image = bitmap ? BitmapToImage(*bitmap) : QImage();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        CallLogger.Log("VCardEditForm.SetContactImage - nil");
        u.PhotoImage->SetPicture(QImage());
        u.PersPhotoImage->SetPicture(QImage());
        u.PhotoImage->hide();
        u.NoImageLabel->show();
        for (QToolButton *button : {u.PhotoSaveButton, u.PhotoCopyButton, u.PhotoClearButton})
            button->setEnabled(false);
        // Nothing is left to stretch or to warn about.
        u.StretchPhotoButton->hide();
        u.BigImageLabel->hide();
        u.ImageSizePanel->hide();
        return;
    }

    u.PhotoImage->SetPicture(image);
    FitPhotoPanel(u.PhotoImage);
    u.PhotoImage->show();
    u.NoImageLabel->hide();
    CallLogger.Log("VCardEditForm.SetContactImage - 1");
    // This second panel is also the store of the current photo: saving, copying and stretching
    // read their picture from it, so it must be set along with the first one.
    u.PersPhotoImage->SetPicture(image);
    FitPhotoPanel(u.PersPhotoImage);
    CallLogger.Log("VCardEditForm.SetContactImage - 2");

    for (QToolButton *button : {u.PhotoSaveButton, u.PhotoCopyButton, u.PhotoClearButton})
        button->setEnabled(true);
    const QSize standard = StandardPhotoSize();
    // Stretching needs the phonebook, and one side over the standard size is enough to offer it.
    u.StretchPhotoButton->setVisible(Phonebook
                                     && (image.width() > standard.width() || image.height() > standard.height()));
    u.ImageSizePanel->setText(GetBitmapInfoText(image));
    u.ImageSizePanel->show();
    // The limit is 98304 pixels and must be exceeded: 384 by 256 is exactly that and gives no
    // warning, 400 by 300 is 120000 and does. The product is taken in 64 bits, since 50000 by
    // 50000 would overflow an int.
    u.BigImageLabel->setVisible(qint64(image.width()) * image.height() > BigPhotoPixels);
    update();
    CallLogger.Log("VCardEditForm.SetContactImage - 3");
    CallLogger.Log("VCardEditForm.SetContactImage - Finish");
}

// The model comes from the first source that knows it: the phonebook's contacts, then the form's
// ModelNumber, then the phone. If none does, the sizes are asked for model 0.
QSize TVCardEditForm::StandardPhotoSize() const
{
    int model = Phonebook ? Phonebook->Contacts().ModelNumber() : 0;
    if (model == 0)
        model = ModelNumber != 0 ? ModelNumber : (Phone ? int(Phone->GetModelNumber()) : 0);
    return QSize(GetContactPictureWidth(model), GetContactPictureHeight(model));
}

void TVCardEditForm::PhotoLoadButtonClick()
{
    QStringList names;
    try {
        names = ExecOpenDialog(this, OpenImageDialog, host_.Services().FileDialog);
    } catch (...) {
        return;
    }
    if (names.isEmpty())
        return;
    QImage picture;
    // The picture is read before anything is changed, so a file that cannot be read leaves the
    // present photo in place.
    if (!LoadBitmapFromFile(picture, names.first())) {
        AskUser(QMessageBox::Critical, tr("The file \"%1\" holds no picture that can be read.").arg(names.first()),
                QMessageBox::Ok);
        return;
    }
    const TBitmap bitmap = ImageToBitmap(picture);
    SetContactImage(&bitmap);
}

void TVCardEditForm::PhotoSaveButtonClick()
{
    // Saves the photo as the editor holds it now, including one that was loaded, pasted or
    // stretched and not yet stored in the contact.
    const QImage picture = ui_->PersPhotoImage->Picture();
    if (picture.isNull())
        return;
    SavePictureAs(*this, SaveImageDialog, host_.Services().FileDialog, picture);
}

void TVCardEditForm::PhotoCopyButtonClick()
{
    const QImage picture = ui_->PersPhotoImage->Picture();
    if (QClipboard *clipboard = QGuiApplication::clipboard(); clipboard && !picture.isNull())
        clipboard->setImage(picture);
}

void TVCardEditForm::PhotoPasteButtonClick()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasImage())
        return;
    // RGB888 has no alpha channel, so transparency in the clipboard picture is not kept. An image
    // that could not be taken over stays null through the conversion and is caught below.
    const QImage picture = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB888);
    if (picture.isNull())
        return;
    const TBitmap bitmap = ImageToBitmap(picture);
    SetContactImage(&bitmap);
}

void TVCardEditForm::PhotoClearButtonClick()
{
    // Called outside any filling, so clearing counts as a change of the picture.
    SetContactImage(nullptr);
}

void TVCardEditForm::StretchPhotoButtonClick()
{
    const QImage photo = ui_->PersPhotoImage->Picture();
    if (!Phonebook || photo.isNull())
        return;
    // FitBitmapProportional gives the target the scaled size: a wide photo
    // stays wide instead of being padded to the standard shape.
    QImage fitted(StandardPhotoSize(), QImage::Format_RGB888);
    // `fitted` goes in with the largest allowed size and comes out holding the scaled photo.
    FitBitmapProportional(photo, fitted);
    if (fitted.isNull())
        return;
    const TBitmap bitmap = ImageToBitmap(fitted);
    // Going through SetContactImage marks the change and refreshes the size text, the warning and
    // the stretch button for the new size.
    SetContactImage(&bitmap);
}
