// The dialog's values are laid out here; the rename it asks for goes to the
// file service.

#include "windows/gallery/GalleryTreeProperties.h"

#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryContext.h"

#include "link/core/TraceLog.h"
#include "link/phone/FileTree.h"
#include "link/phone/Phone.h"
#include "link/phone/n7650sys.h"
#include "services/files/n7650files.h"
#include "windows/gallery/GalleryFolders.h"
#include "windows/gallery/GalleryIcons.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/ItemProperties.h"
#include "windows/gallery/panes/GalleryPreview.h"

#include <QCheckBox>
#include <QFileIconProvider>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <QWidget>

#include <exception>

// Puts a space before each group of three digits counted from the right: for 1234567 the remaining
// length is 6 at index 1 and 3 at index 4, giving "1 234 567". The sign is taken off first so that
// it is not counted as a digit, and no space leads the number.
QString GroupDigits(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits[i];
    }
    return value < 0 ? QLatin1Char('-') + grouped : grouped;
}

namespace {

constexpr int PropertiesIconSize = 32;

// The format has no transparency, so the background is filled in first and shows through the clear
// parts of the icon.
QImage IconImageOf(const QIcon &icon, const QColor &background)
{
    QImage image(PropertiesIconSize, PropertiesIconSize, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    return image;
}

} // namespace

TGalleryTreeProperties::TGalleryTreeProperties(IGalleryContext &context, IGalleryFolderTree &tree)
    : context_(context), tree_(tree)
{
}

// Fills the dialog from the focused item, renames if a new name was accepted, then rebuilds the
// tree. Path, name and kind are copied up front because the item may not outlive the dialog; the
// reference to its entry is read only before the dialog runs.
void TGalleryTreeProperties::PropertiesFolderItemClick()
{
    TFileTreeItem *item = tree_.FocusedFolderItem();
    TFileManager *files = context_.Files();
    if (!files)
        return;
    if (!item || !item->Entry())
        return;
    const QString path = item->GetPath();
    const QString oldName = item->GetName();
    const TreeItemKind kind = item->GetKind();
    const TMobileFile &file = *item->Entry();
    // The window may go while the dialog is open; this command group goes
    // with it.
    const QPointer<QWidget> window(context_.DialogParent());

    TPropertiesForm dialog(window);
    // The order of the tests matters: the window comes first, as the context goes with it, and the
    // connection is checked before the phone is used.
    dialog.ReadyToApply = [window, this] {
        return window && context_.PhoneConnected() && !context_.IsBusy() && !context_.Phone()->IsBusy();
    };
    dialog.edItemName()->setText(oldName);
    QIcon icon;
    QString type;
    QString location;
    qint64 size = 0;
    int count = 1;
    if (kind == tikFile) {
        location = path;
        const QString extension = QFileInfo(oldName).suffix().toUpper();
        type = GalleryFormTexts::tr("%1 Image").arg(extension);
        size = file.Size;
        icon = !file.LocalPath.isEmpty() && QFileInfo::exists(file.LocalPath)
                   ? QFileIconProvider().icon(QFileInfo(file.LocalPath))
                   : GalleryIcon(TGalleryIcon::File);
    } else {
        // A drive's or folder's size and count are asked of the file service, while a file uses
        // its own size and the count of 1 set above.
        size = files->GetTotalSize(item, 0, files->CardVolumeId);
        count = files->CountFiles(item, 0, files->CardVolumeId);
        if (kind == tikDrive) {
            location = path.toUpper();
            type = files->GetDriveKind(path) == dkMemoryCard ? GalleryFormTexts::tr("Flash Disk")
                                                              : GalleryFormTexts::tr("Mobile Disk");
            icon = QFileIconProvider().icon(QFileIconProvider::Drive);
            // A drive cannot be renamed; the test after the dialog excludes it as well.
            dialog.edItemName()->setEnabled(false);
        } else {
            // Shown without the closing separator: "E:\Images\" becomes "E:\Images". A drive keeps
            // its own, in capitals.
            location = path.endsWith(u'\\') ? path.chopped(1) : path;
            type = GalleryFormTexts::tr("Folder");
            icon = GalleryIcon(TGalleryIcon::Folder);
        }
    }
    dialog.IconBitmap = IconImageOf(icon, dialog.palette().color(QPalette::Window));
    dialog.Value("lbItemType")->setText(type);
    dialog.Value("lbLocation")->setText(location);
    dialog.Value("lbItemSize")->setText(GalleryFormTexts::tr("%1 bytes").arg(GroupDigits(size)));
    dialog.Value("lbItemTotalFiles")->setText(QString::number(count));
    dialog.Value("lbItemDateTime")->setText(PreviewDateText(file.Date));
    dialog.Attribute("cbReadOnly")->setChecked(file.IsReadOnly);
    dialog.Attribute("cbHidden")->setChecked(file.IsHidden);
    dialog.Attribute("cbSystem")->setChecked(file.IsSystem);
    // Comes after the fields are filled, so whatever those calls set off cannot leave the button
    // enabled on opening.
    if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOK")))
        ok->setEnabled(false);

    if (dialog.exec() != QDialog::Accepted || !window || !(files = context_.Files()))
        return;
    const QString typed = dialog.edItemName()->text().trimmed();
    // Found again by path, since the item taken before the dialog may have been replaced. If it is
    // gone, the rename is skipped and the tree is still rebuilt.
    item = files->FindItem(path);
    QString shown = path;
    if (item && kind != tikDrive && !typed.isEmpty() && typed != oldName) {
        int status = fsNoReply;
        try {
            status = kind == tikFile ? files->RenameFile(item, typed, true) : files->RenameFolder(item, typed, true);
        } catch (const std::exception &error) {
            CallLogger.Log(QStringLiteral("GalleryForm.PropertiesFolderItemClick - ")
                           + QString::fromUtf8(error.what()));
        }
        if (!window || !(files = context_.Files()))
            return;
        // A folder's closing separator is cut before its parent is taken and added again after the
        // name: "E:\Images\Old\" with "New" gives "E:\Images\New\". With another status the old
        // path stays and the old item keeps the focus.
        if (status == fsDone)
            shown = ExtractParentFolder(kind == tikFile ? path : path.chopped(1)) + typed
                    + (kind == tikFile ? QString() : QStringLiteral("\\"));
    }
    // Runs after an accepted dialog even when no rename took place. The focus is set before the
    // tree is filled, as the fill relies on it.
    if (TFileTreeItem *now = files->FindItem(shown))
        tree_.SetCurrentFolder(now);
    tree_.FillTreeView();
    context_.RefreshPhoneTree();
}
