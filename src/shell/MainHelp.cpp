// The main window's help and its way back from the tray.

#include "shell/Main.h"

#include "shell/HelpViewer.h"

#include <QSystemTrayIcon>

void TMainForm::ShowHelpContext(int context)
{
    if (!ShowHelpTopic(helpFile_, context, this))
        ShowError(tr("The help files are not installed."));
}

void TMainForm::ZDLTrayIconDblClick()
{
    if (ZDLTrayIcon)
        ZDLTrayIcon->hide();
    // Straight back to the window as it was before it went to the tray:
    // showing it minimised first would send it to the tray again. Leaving
    // the minimised state restores the application (ApplicationRestore).
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}
