/*
 * Builds the messages of a file transfer and holds the window state that surrounds it. The text
 * functions pick a translated template by operation and media kind, bringing values outside the
 * tables back into range before indexing. The rename helpers settle the final name beforehand and
 * turn the resulting status into a message. Two guard objects work by lifetime: one keeps the busy
 * phase, wait cursor and optional progress window, the other holds back a view's painting, and
 * both undo their changes when destroyed.
 */
#include "windows/gallery/GalleryTransfers.h"

#include "link/core/DisplayTexts.h"
#include "link/phone/n7650sys.h"
#include "shell/ShellHost.h"
#include "shell/controls/Wait2.h"
#include "windows/gallery/GalleryCommands.h"
#include "windows/gallery/GalleryTexts.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

namespace {

// Rows by operation, columns by file-model kind 1 to 3.
constexpr const char *TransferPartTexts[3][3] = {
    {QT_TRANSLATE_NOOP("TGalleryForm", "Reading image \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Reading melody \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Reading video \"%1\", part %2 of %3")},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Writing image \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Writing melody \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Writing video \"%1\", part %2 of %3")},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Deleting image \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Deleting melody \"%1\", part %2 of %3"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Deleting video \"%1\", part %2 of %3")},
};

constexpr const char *TransferOverallTexts[2][3] = {
    {QT_TRANSLATE_NOOP("TGalleryForm", "Reading images (%1 of %2)"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Reading melodies (%1 of %2)"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Reading videos (%1 of %2)")},
    {QT_TRANSLATE_NOOP("TGalleryForm", "Writing images (%1 of %2)"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Writing melodies (%1 of %2)"),
     QT_TRANSLATE_NOOP("TGalleryForm", "Writing videos (%1 of %2)")},
};

// Kinds outside 1 to 3 read as images, the gallery's first kind.
int KindColumn(int fileModelKind)
{
    // Kind 3 gives column 2; kinds 0 and 7 both give column 0.
    return fileModelKind >= 1 && fileModelKind <= 3 ? fileModelKind - 1 : 0;
}

} // namespace

QString GalleryOverallText(int operation, int fileModelKind, int index, int count)
{
    const int row = operation == gtoWrite ? 1 : 0;
    return GalleryFormTexts::tr(TransferOverallTexts[row][KindColumn(fileModelKind)]).arg(index).arg(count);
}

QString GalleryPartText(int operation, int fileModelKind, const QString &name, int part, int parts)
{
    // The clamp keeps the row inside the table. Part numbers are tidied below as well: part -1 of
    // -1 reads "part 0 of 1".
    const int row = qBound(0, operation, 2);
    return GalleryFormTexts::tr(TransferPartTexts[row][KindColumn(fileModelKind)])
        .arg(ShrinkPath(name, 50))
        .arg(qMax(part, 0))
        .arg(parts < 0 ? 1 : parts);
}

// Extensions are what follows the last dot. Renaming "b.jpg" to "a" gives "a.jpg", to "a.txt"
// gives "a.txt.jpg", and to "a.JPG" gives "a.JPG.jpg".
QString AdjustRenameTarget(const QString &newName, const QString &oldName)
{
    const QString oldExt = QFileInfo(oldName).suffix();
    const QString newExt = QFileInfo(newName).suffix();
    if (oldExt.isEmpty())
        return newName;
    if (newExt.isEmpty())
        return newName + u'.' + oldExt;
    if (newExt != oldExt)
        return newName + u'.' + oldExt;
    return newName;
}

QString RenameErrorText(int status, const QString &oldName, const QString &path)
{
    switch (status) {
    case 0:
    case 1:
        return {};
    case 11:
        // Both values go in with one arg call, so a "%2" inside the file name is not taken for the
        // second placeholder.
        return GalleryFormTexts::tr("Cannot rename \"%1\": %2")
            .arg(oldName, GalleryFormTexts::tr("A file with the name you specified already exists. Specify a different "
                                               "filename."));
    case 28:
        // This reason is shown alone, without the "Cannot rename" frame and without the path.
        return GalleryStatusReason(status, QString());
    default:
        return GalleryFormTexts::tr("Cannot rename \"%1\": %2").arg(oldName, GalleryStatusReason(status, path));
    }
}

TGalleryTransferScope::TGalleryTransferScope(IShellHost &host) : host_(host)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host_.BeginBusy(true);
}

// Once the delegated constructor has finished, the destructor runs even if this body throws, so
// the busy phase and the cursor are still undone.
TGalleryTransferScope::TGalleryTransferScope(IShellHost &host, const QString &overallText, int count)
    : TGalleryTransferScope(host)
{
    progressWindow_ = true;
    CreateWaitForm();
    if (WaitForm2) {
        WaitForm2->SetFullText(overallText);
        WaitForm2->SetFullPosition(0);
        WaitForm2->SetFullRange(0, count);
        WaitForm2->SetCurrentPosition(0);
    }
    ShowWaitFormEx(true, false);
}

TGalleryTransferScope::~TGalleryTransferScope()
{
    host_.EndBusy();
    // Qt stacks override cursors and this removes one, so scopes may nest as long as each sets and
    // restores exactly one.
    QApplication::restoreOverrideCursor();
    if (progressWindow_)
        HideWaitForm();
}

TTransferPaintPacer::TTransferPaintPacer(QWidget *view, int intervalMs) : view_(view), intervalMs_(intervalMs)
{
    if (view_) {
        // A view whose updates were already off stays off: Step then never paints, and the
        // destructor puts back the same state.
        wasEnabled_ = view_->updatesEnabled();
        view_->setUpdatesEnabled(false);
    }
    sincePaint_.start();
}

TTransferPaintPacer::~TTransferPaintPacer()
{
    if (view_)
        view_->setUpdatesEnabled(wasEnabled_);
}

void TTransferPaintPacer::Step()
{
    if (!view_ || !wasEnabled_ || sincePaint_.elapsed() < intervalMs_)
        return;
    view_->setUpdatesEnabled(true);
    // repaint draws at once, without waiting for the event loop, which may not run between two
    // files. The timer restarts afterwards, so the painting time does not count towards the next
    // interval.
    view_->repaint();
    view_->setUpdatesEnabled(false);
    sincePaint_.restart();
}
