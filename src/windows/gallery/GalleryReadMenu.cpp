// The Read button's drop-down: the listing of the folder and the reads of
// the current, the selected or every file, enabled by the window's rules
// each time it opens.

#include "windows/gallery/GalleryUnit.h"

#include "shell/controls/BarControls.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void TGalleryForm::CreateReadMenu()
{
    ReadMenu = new QMenu(this);
    ReadMenu->setObjectName(QStringLiteral("ReadMenu"));
    ReadMenu->setAccessibleName(tr("Read"));
    for (const char *name : {"ReadButton", "ReadCurrentFileItem", "ReadSelectedFilesItem", "ReadAllFilesItem"})
        ReadMenu->addAction(Action(name));
    connect(ReadMenu, &QMenu::aboutToShow, this, &TGalleryForm::UpdateActionTexts);
    SetBarDropDown(FilesToolBar, Action("ReadButton"), ReadMenu);
}
