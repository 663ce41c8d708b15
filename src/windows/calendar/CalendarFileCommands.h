#pragma once
// The calendar kept in files: the window's "Load from file...", "Merge
// with file...", "Save to file..." and "Save selected to file..."
// (TCalendarFileCommands, over the window's ICalendarEntryContext), and
// the main window's Calendar menu routines that do the same for any phone
// without the window.
//
// A file is read whole before anything of the calendar is replaced: a
// missing, damaged or foreign file is reported and the calendar stays as
// it was. On phones that keep their to-dos apart from the calendar the
// to-dos of a file go to the phone's to-do list, after a question.

#include <QString>

class ICalendarEntryContext;
class ICalendarFileDialogs;
class IPhone;

// The dialogs' filters, in Qt's form; the load filter's order gives the
// index the window reads the file by.
QString CalendarLoadFilters();
QString CalendarSaveFilters();
// The main menu's filter: calendar files and all files.
QString CalendarMenuFilters();

// "Error loading <file> :" and the reason; the same for saving.
QString CalendarLoadError(const QString &fileName, const QString &reason);
QString CalendarSaveError(const QString &fileName, const QString &reason);

class TCalendarFileCommands
{
public:
    TCalendarFileCommands(ICalendarEntryContext &context, ICalendarFileDialogs &dialogs)
        : Context(context), Dialogs(dialogs)
    {
    }

    // "Load from file..." replaces the calendar, "Merge with file..."
    // adds to it; entries read here lose their phone identity.
    void Load() { LoadOrMerge(false); }
    void Merge() { LoadOrMerge(true); }
    // The tool button: merges or loads as the calendar options say.
    void LoadButton(bool loadNewRecords);
    void Save();
    // The entries of the selected planner items on the planner pages, else
    // of the selected rows; no dialog when there are none.
    void SaveSelected();

private:
    void LoadOrMerge(bool merge);

    ICalendarEntryContext &Context;
    ICalendarFileDialogs &Dialogs;
};

// The main menu's routines; nothing for no phone. Loading keeps the
// entries' phone identities.
void LoadCalendarFile(IPhone *phone, ICalendarFileDialogs &dialogs, bool loadNewRecords);
void SaveCalendarFile(IPhone *phone, ICalendarFileDialogs &dialogs);
