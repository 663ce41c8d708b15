// The calendar window's "Help" and "Support" commands.

#include "shell/DesktopHandoff.h"
#include "shell/MainIntf.h"
#include "shell/SharedDialogs.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"

namespace {
// The calendar window's help topic.
constexpr int CalendarHelpContext = 42000;
} // namespace

void TCalendarForm::HelpExecute()
{
    if (TWMessageForm::HelpHook)
        TWMessageForm::HelpHook(this, CalendarHelpContext);
}

void TCalendarForm::SupportExecute()
{
    OpenURL(SupportUrlOf(host_.Services()));
}
