#pragma once
// The calendar window's commands that carry entries out of it and into it
// (files, the clipboard, other phones, the phonebook's birthdays, the
// desktop calendar), gathered so that the window holds them as one
// part, with the dialogs they ask through.

#include "windows/calendar/CalendarBirthdays.h"
#include "windows/calendar/CalendarClipboard.h"
#include "windows/calendar/CalendarCopyCommands.h"
#include "windows/calendar/CalendarExchangeCommands.h"
#include "windows/calendar/CalendarFileCommands.h"
#include "windows/calendar/CalendarFileDialogs.h"

#include <functional>
#include <memory>

class IShellHost;
class QWidget;

// Makes the dialogs of a window; tests put in their own answers. By
// default Qt's file dialogs and the shell's message boxes.
using TCalendarDialogsFactory = std::function<std::unique_ptr<ICalendarFileDialogs>(IShellHost &host, QWidget *parent)>;
TCalendarDialogsFactory &CalendarDialogsFactory();
std::unique_ptr<ICalendarFileDialogs> MakeCalendarDialogs(IShellHost &host, QWidget *parent);
// The desktop calendar store's version the exchange commands ask; tests
// put in their own answer. By default GetOutlookVersion.
std::function<int()> &CalendarStoreVersion();

class TCalendarTransfer
{
public:
    TCalendarTransfer(ICalendarEntryContext &context, IShellHost &host, QWidget *parent);

    ICalendarFileDialogs &Dialogs() { return *DialogsOwned; }

private:
    std::unique_ptr<ICalendarFileDialogs> DialogsOwned;

public:
    TCalendarFileCommands Files;
    TCalendarClipboardCommands Clipboard;
    TCalendarCopyCommands Copies;
    TCalendarBirthdayCommands Birthdays;
    TCalendarExchangeCommands Exchange;
};
