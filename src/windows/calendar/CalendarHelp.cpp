// The calendar window's "Help", "Support" and "Find" commands.

#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"
#include "windows/calendar/CalendarFind.h"


void TCalendarForm::HelpExecute()
{
    // The hook is optional: while none is set, the command does nothing.
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, CalendarHelpContext);
}

void TCalendarForm::SupportExecute()
{
    OpenURL(SupportUrlOf(host_.Services()));
}

void TCalendarForm::FindExecute()
{
    ShowCalendarFindWindow(host_);
}

bool TCalendarForm::FindWindowActive() const
{
    // The pointer is null whenever no find window exists, so it is tested before the window is
    // asked.
    return CalendarFindForm && CalendarFindForm->isActiveWindow();
}

void TCalendarForm::ResetFindPosition()
{
    // Needed after the list is rebuilt, since the stored position is a row number.
    ResetCalendarFind();
}
