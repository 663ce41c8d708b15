#pragma once
// When the to-do window's commands are enabled and which storage its
// Location items mark, and what its status bar says, from a snapshot of the
// window's state that holds no widget: the rules run on every focus change,
// and are tested as tables.

#include "services/calendar/files/ToDoText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The text may be the to-do list's own: its first line is the marker. (The
// paste itself takes only text whose marker ends with a carriage return.)
bool IsToDoText(const QString &text);

struct TToDoSnapshot
{
    bool Connected = false;
    // The to-do list has changes the phone has not got.
    bool Modified = false;
    bool DeletedView = false;
    // The phone numbers its priorities 1 to 9.
    bool SonyEricsson = false;
    int Rows = 0;
    bool HasFocusedRow = false;
    // Of the focused row's entry; 0 and false without one.
    int FocusedPriority = 0;
    bool FocusedDeleted = false;
    int Selected = 0;
    // The storage the selected entries share (0 phone memory, 1 disk); -1
    // when none is selected or they differ.
    int SelectedStorage = -1;
    // The clipboard holds the to-do list's text.
    bool ClipboardHasToDos = false;
    // Items of the "Copy to" menu: the other known phones.
    int OtherPhones = 0;
};

struct TToDoActionStates
{
    // By the command's name; every command of the window is named.
    QHash<QByteArray, bool> Enabled;
    bool LocPhoneChecked = false;
    bool LocDiskChecked = false;

    bool IsEnabled(const QByteArray &name) const { return Enabled.value(name); }
};
TToDoActionStates ToDoActionStates(const TToDoSnapshot &snapshot);

// The counts of the listed entries the status bar shows.
struct TToDoCounts
{
    int PhoneMemory = 0;
    int Disk = 0;
    int High = 0;
    int Normal = 0;
    int Low = 0;
};

// Panel 0 of the status bar: the focused row (counting from 0, -1 without
// one) and the number of rows.
QString ToDoPositionText(int focusedRow, int rows);
// Panels 1 to 5; the priority panels are empty on phones that number their
// priorities 1 to 9.
QStringList ToDoCountTexts(const TToDoCounts &counts, bool sonyEricsson);
