#pragma once
// The main window's Designer controls, found by their names as a test
// reaches them: the window itself holds them only in its form.

#include "shell/Main.h"
#include "shell/controls/HTMLStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QString>
#include <QToolButton>

template <class TControl>
TControl *MainFormControl(const TMainForm &form, const char *name)
{
    return form.findChild<TControl *>(QString::fromLatin1(name));
}
