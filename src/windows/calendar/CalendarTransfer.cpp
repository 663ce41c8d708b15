/*
 * Builds the window's transfer commands around one shared set of dialogs and routes the form's
 * copy and move requests to them. The dialog factory is read once, when the transfer part is
 * constructed.
 */
#include "windows/calendar/CalendarTransfer.h"

#include "contacts/exchange/ImportOptions.h"
#include "shell/MainIntf.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/calendar/Calendar.h"
#include "ui_Calendar.h"

TCalendarDialogsFactory &CalendarDialogsFactory()
{
    // Empty until someone assigns through the returned reference; MakeCalendarDialogs takes empty
    // as the call for the default dialogs.
    static TCalendarDialogsFactory factory;
    return factory;
}

std::function<int()> &CalendarStoreVersion()
{
    static std::function<int()> version;
    return version;
}

std::unique_ptr<ICalendarFileDialogs> MakeCalendarDialogs(IShellHost &host, QWidget *parent)
{
    if (const TCalendarDialogsFactory &factory = CalendarDialogsFactory())
        return factory(host, parent);
    return std::make_unique<TCalendarFileDialogs>(host, parent);
}

// DialogsOwned is declared ahead of the commands, so it exists before they receive it and outlives
// them. The lambdas hold host by reference and look up the phone list and store version anew at
// each call.
TCalendarTransfer::TCalendarTransfer(ICalendarEntryContext &context, IShellHost &host, QWidget *parent)
    : DialogsOwned(MakeCalendarDialogs(host, parent)), Files(context, *DialogsOwned),
      Clipboard(context, *DialogsOwned),
      Copies(context, *DialogsOwned, [&host] { return static_cast<const IPhoneList *>(host.Services().Phones); },
             [&host](IPhone *phone) { host.Tree().LoadPhoneDataFromDisk(phone); }),
      Birthdays(context, *DialogsOwned),
      Exchange(context, host, [] { return CalendarStoreVersion() ? CalendarStoreVersion()() : GetOutlookVersion(); })
{
}

// The form's answers to the tree's drop live with the commands they run.
QObject *TCalendarForm::DropSource() const
{
    return ui_->TreeEvents;
}

void TCalendarForm::CopySelectedToPhone(IPhone *target)
{
    Transfer().Copies.CopySelectedToPhone(target);
}

void TCalendarForm::MoveSelectedToPhone(IPhone *target)
{
    Transfer().Copies.MoveSelectedToPhone(target);
}
