#pragma once
// What a test needs to reach the main window's Designer controls by their
// names (FormControl): the window and the types of its controls.

#include "shell/Main.h"
#include "support/widgets/FormControl.h"
#include "shell/controls/HTMLStatusBar.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QString>
#include <QToolButton>
