#pragma once
// The dispatch's two to-do procedures: they preset the phone family's to-do
// editor for a new to-do or from the edited one, run it and, after OK,
// write it into the to-do (a new one is then added to the calendar), mark
// the to-do changed and the calendar as no longer the copy on disk. A
// failure while a new to-do is filled discards it; nothing is reported.

#include <QDialog>

#include <functional>

class IPhone;
class QWidget;
class TSymbianCalendar;
struct TEntryEditRequest;

// UIQ 3 phones (TEditTaskForm), and all other phones (TTaskEditForm).
void RunUIQ3ToDoEditor(IPhone &phone, TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent);
void RunOtherToDoEditor(IPhone &phone, TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent);

// Puts both into the dispatch's table of editors.
void RegisterToDoEditors();

// How a to-do editor is run: modally, unless a test answers for the user
// (it returns QDialog::Accepted or Rejected).
std::function<int(QDialog &editor)> &ToDoEditorRunner();
// Runs the editor through the runner.
int RunToDoEditorDialog(QDialog &editor);
// The program's main font as the editor's owner window keeps it; the
// application's font without one.
QFont ToDoEditorFont(QWidget *parent);
