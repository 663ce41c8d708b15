#include "windows/messages/MessageReadProgress.h"

#include "shell/controls/Wait2.h"

#include <QCoreApplication>

void TMessageReadProgress::Show()
{
    ResetWaitForm();
    ShowWaitFormEx(true, false);
}

void TMessageReadProgress::Hide()
{
    HideWaitForm();
}

void TMessageReadProgress::SetOverall(const QString &text, int position, int maximum)
{
    // Serving events may free the window at the end of the program: it is
    // looked up at every step.
    if (!WaitForm2)
        return;
    WaitForm2->SetFullText(text);
    WaitForm2->SetFullRange(0, maximum);
    WaitForm2->SetFullPosition(position);
}

void TMessageReadProgress::SetCurrentPosition(int position)
{
    if (WaitForm2)
        WaitForm2->SetCurrentPosition(position);
}

void TMessageReadProgress::ServeEvents()
{
    QCoreApplication::processEvents();
}

TFilePartProgress TMessageReadProgress::PartProgress()
{
    return [](const QString &name, qint32 part, qint32 parts, quint8, bool &cancel) {
        if (WaitForm2) {
            WaitForm2->SetCurrentText(QCoreApplication::translate("TMainForm", "Reading file \"%1\", part %2 of %3")
                                          .arg(name)
                                          .arg(qMax(part, 0))
                                          .arg(parts < 0 ? 1 : parts));
            WaitForm2->SetCurrentRange(0, parts < 1 ? 1 : parts);
            WaitForm2->SetCurrentPosition(qMax(part, 0));
        }
        QCoreApplication::processEvents();
        // These reads are not stopped from the window: a part is whole or
        // not read at all.
        cancel = false;
    };
}
