// The progress callbacks the gallery hands to the file service: a
// transfer's parts in the progress window and a delete's item in the wait
// window.

#include "windows/gallery/GalleryUnit.h"

#include "shell/controls/Wait2.h"
#include "shell/controls/WaitAnim.h"
#include "windows/gallery/GalleryTexts.h"
#include "windows/gallery/GalleryTransfers.h"

#include <QCoreApplication>

void TGalleryForm::ShowPartProgress(int fileModelKind, const QString &name, int part, int parts, int operation,
                                    bool &cancel)
{
    if (parts < 0)
        parts = 1;
    if (part < 0)
        part = 0;
    if (WaitForm2) {
        WaitForm2->SetCurrentRange(0, parts);
        WaitForm2->SetCurrentText(GalleryPartText(operation, fileModelKind, name, part, parts));
        WaitForm2->SetCurrentPosition(part);
    }
    QCoreApplication::processEvents();
    cancel = WaitForm2 && WaitForm2->Cancelled;
}

void TGalleryForm::ShowDeleteProgress(const QString &path)
{
    if (!WaitAnimForm)
        return;
    QString shown = path;
    if (shown.endsWith(u'\\'))
        shown.chop(1);
    WaitAnimForm->SetWaitText(GalleryFormTexts::tr("Deleting item \"%1\"").arg(shown));
    TWaitAnimForm::ShowForm();
    QCoreApplication::processEvents();
}
