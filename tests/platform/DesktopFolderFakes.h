#pragma once
// What the desktop exchange folders' tests share: a folder chooser that
// answers as the test says (and, through support/PythonModule.h, Debian's
// Python with a given reader module).

#include "platform/DesktopContacts.h"
#include "support/PythonModule.h"

#include <QString>
#include <QStringList>

class FakeChooser : public IDesktopFolderChooser
{
public:
    QString ChooseFolder(const QStringList &folders) override
    {
        offered = folders;
        return answer;
    }
    bool Selection(QString &folder, QStringList &fileNames) override
    {
        folder = selectionFolder;
        fileNames = selection;
        return active;
    }

    QString answer;
    QStringList offered;
    bool active = false;
    QString selectionFolder;
    QStringList selection;
};
