// The main window's word on caches that could not be read: the phone's load
// set them aside (under their ".err" names) and goes on without them, so
// the user learns once which they were, where they are kept, and that a
// read of the phone makes them anew.

#include "shell/Main.h"

#include "link/phone/Phone.h"

#include <QDir>
#include <QMessageBox>

void TMainForm::TellSetAsideCaches(IPhone &phone)
{
    const QList<TSetAsideFile> files = phone.TakeSetAsideFiles();
    if (files.isEmpty())
        return;
    QStringList lines;
    for (const TSetAsideFile &file : files)
        lines << tr("The cache file \"%1\" could not be read. It is kept as \"%2\".")
                     .arg(QDir::toNativeSeparators(file.FileName), QDir::toNativeSeparators(file.KeptAs));
    lines << tr("Reading the phone again rebuilds what it held.");
    ShowMessageBox(QMessageBox::Warning, lines.join(QLatin1Char('\n')), QMessageBox::Ok);
}

void TMainForm::TellSetAsideCaches()
{
    if (!services_.Phones)
        return;
    for (int i = 0; i < services_.Phones->Count(); ++i) {
        if (IPhone *phone = services_.Phones->GetPhone(i))
            TellSetAsideCaches(*phone);
    }
}
